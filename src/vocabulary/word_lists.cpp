// The reader of the list text: items quoted or plain, separated by commas.
#include "vocabulary/word_lists.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/errors.h"

namespace giudizio {

namespace {

constexpr std::string_view kListEnd = "fine";
constexpr std::string_view kWhere = "Errore nelle liste di parole: ";

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// The 1-based line and column of an offset, for the messages.
std::string PlaceOf(std::string_view source, std::size_t offset) {
  std::size_t line = 1, line_start = 0;
  for (std::size_t k = 0; k < offset && k < source.size(); ++k) {
    if (source[k] == '\n') {
      ++line;
      line_start = k + 1;
    }
  }
  return "riga " + std::to_string(line) + ", colonna " + std::to_string(offset - line_start + 1);
}

// Skips the blanks, tabs and line feeds before an item. False when the text
// has run out.
bool SkipToItem(std::string_view source, std::size_t& at) {
  while (at < source.size() && (IsSpace(source[at]) || source[at] == '\n')) ++at;
  return at < source.size();
}

// The item that begins at `at`, quoted or plain, and `at` moved past its
// comma or line end.
std::string TakeItem(std::string_view source, std::size_t& at) {
  const std::size_t line_end = std::min(source.find('\n', at), source.size());
  std::string text;
  if (source[at] == '"') {
    const std::size_t close = source.find('"', at + 1);
    if (close < line_end) {
      text = source.substr(at + 1, close - at - 1);
      at = close + 1;
    } else {
      // No closing quote on this line: the line end closes the item.
      text = source.substr(at + 1, line_end - at - 1);
      at = line_end;
    }
  } else {
    const std::size_t end = std::min(source.find(',', at), line_end);
    std::size_t stop = end;
    while (stop > at && source[stop - 1] == ' ') --stop;
    text = source.substr(at, stop - at);
    at = end;
  }
  // The comma or the line end must follow on the item's own line; only
  // blanks and tabs may stand between.
  while (at < line_end && IsSpace(source[at])) ++at;
  if (at < line_end && source[at] == ',') {
    ++at;
  } else if (at == line_end) {
    at = line_end < source.size() ? line_end + 1 : line_end;
  } else {
    Fatal(std::string(kWhere) + "dopo le virgolette di chiusura c'è «" + Cp437ToUtf8(source.substr(at, 1)) +
          "» invece di una virgola o della fine della riga (" + PlaceOf(source, at) + ").");
  }
  return text;
}

}  // namespace

std::string ReadItem(std::string_view source, ReadPosition& position) {
  std::size_t at = position.offset;
  if (!SkipToItem(source, at)) Fatal(std::string(kWhere) + "il testo finisce prima dell'ultima parola «fine».");
  std::string text = TakeItem(source, at);
  position.offset = at;
  return text;
}

void LoadWordLists(WordLists& lists, ReadPosition& position, std::string_view source) {
  for (int k = 1; k <= word_list::kLists; ++k) {
    std::int16_t n = 0;
    for (;;) {
      std::size_t at = position.offset;
      if (!SkipToItem(source, at))
        Fatal(std::string(kWhere) + "il testo finisce prima della parola «fine» che chiude la lista " +
              std::to_string(k) + ".");
      std::string item = ReadItem(source, position);
      if (item == kListEnd) break;
      if (n == word_list::kMaxEntries)
        Fatal(std::string(kWhere) + "la lista " + std::to_string(k) + " ha più di " +
              std::to_string(word_list::kMaxEntries) + " voci.");
      ++n;
      lists.entries[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)] = std::move(item);
    }
    lists.count[static_cast<std::size_t>(k)] = n;
  }
}

}  // namespace giudizio
