// The composer's operations on the current line of the current panel.
#include "compose/composer.h"

#include <algorithm>

namespace giudizio {

namespace {

int LastLine(const Composer& composer) { return std::clamp<int>(composer.line_limit, 1, kComposerLines); }

bool InPanel(const Composer& composer) {
  return composer.panel_no >= 1 && composer.panel_no <= 2 && composer.line_no >= 1 &&
         composer.line_no <= LastLine(composer);
}

// One cut of the current line: it keeps the characters before `cut` (0-based),
// the next line receives those from `rest` on and becomes the current line.
// A cut of the last line (20 on the screen) has no next line to go to: the
// rest is dropped, and the text that follows goes past the panel, where
// nobody reads it.
void Cut(Composer& composer, std::size_t cut, std::size_t rest) {
  if (!InPanel(composer)) {
    composer.past_last_line.clear();
    composer.line_no = static_cast<std::int16_t>(LastLine(composer) + 1);
    return;
  }
  std::string& line = CurrentLine(composer);
  if (composer.line_no == LastLine(composer)) {
    composer.past_last_line.clear();
  } else {
    composer.PanelLines(composer.panel_no, composer.line_no + 1).assign(line, rest);
  }
  line.resize(cut);
  composer.line_no = static_cast<std::int16_t>(composer.line_no + 1);
}

// Repeated cuts while the current line is longer than `limit`. The search
// for a blank starts at column `search_from` and goes left. A line with no
// blank there is cut after its last hyphen within `keep` characters (a
// double name from a class roster: Łukasiewicz-Wójcik), else after `keep`
// characters, keeping every character: the next line starts with the one
// that follows. No fixed text or word list holds a hyphen.
void Wrap(Composer& composer, std::size_t limit, std::size_t search_from, std::size_t keep) {
  for (;;) {
    std::string& line = CurrentLine(composer);
    if (Columns(composer, line) <= limit) return;
    // Columns are bytes but where a code takes two.
    const std::size_t search_bytes = BytesWithin(composer, line, search_from);
    const std::size_t keep_bytes = std::max<std::size_t>(BytesWithin(composer, line, keep), 1);
    const std::size_t blank = search_bytes == 0 ? std::string::npos : line.rfind(' ', search_bytes - 1);
    if (blank == std::string::npos) {
      const std::size_t hyphen = line.rfind('-', keep_bytes - 1);
      const std::size_t cut = hyphen == std::string::npos || hyphen == 0 ? keep_bytes : hyphen + 1;
      Cut(composer, cut, cut);
    } else {
      Cut(composer, blank, blank + 1);
    }
  }
}

}  // namespace

std::size_t Columns(const Composer& composer, std::string_view line) {
  std::size_t columns = line.size();
  for (const char c : line) columns += composer.double_width[static_cast<unsigned char>(c)] ? 1 : 0;
  return columns;
}

std::size_t BytesWithin(const Composer& composer, std::string_view line, std::size_t columns) {
  std::size_t used = 0, bytes = 0;
  for (const char c : line) {
    used += composer.double_width[static_cast<unsigned char>(c)] ? 2 : 1;
    if (used > columns) break;
    ++bytes;
  }
  return bytes;
}

std::string& CurrentLine(Composer& composer) {
  if (!InPanel(composer)) return composer.past_last_line;
  return composer.PanelLines(composer.panel_no, composer.line_no);
}

void AppendWord(Composer& composer) { CurrentLine(composer) += composer.current_word; }

void DrawWord(Composer& composer, const WordLists& lists, IndexSource& random) {
  const auto list = static_cast<std::size_t>(composer.list_no);
  composer.draw_index = random.RandomIndex(lists.count.at(list));
  composer.current_word = lists.entries.at(list).at(static_cast<std::size_t>(composer.draw_index));
  AppendWord(composer);
}

void AppendBlank(Composer& composer) {
  CurrentLine(composer) += ' ';
  WrapWide(composer);
}

// The blank found is the last at or before column 47; without one the line
// keeps its first 46 characters.
void WrapWide(Composer& composer) { Wrap(composer, kWideLimit, kWideLimit + 1, kWideLimit); }

// The search starts at column 22, so a cut line keeps at most 21 characters;
// without a blank in columns 1 to 22 the line keeps 21 and the next starts
// with the 22nd, so that no character is lost.
void WrapNarrow(Composer& composer) { Wrap(composer, kNarrowLimit, kNarrowLimit, kNarrowLimit - 1); }

void NextLineIfUsed(Composer& composer) {
  if (!CurrentLine(composer).empty()) MoveToLine(composer, composer.line_no + 1);
}

void Append(Composer& composer, std::string_view text) {
  composer.current_word = text;
  AppendWord(composer);
}

void Draw(Composer& composer, std::int16_t list, const WordLists& lists, IndexSource& random) {
  composer.list_no = list;
  DrawWord(composer, lists, random);
}

void SetCurrentLine(Composer& composer, std::string_view text) { CurrentLine(composer) = text; }

void MoveToLine(Composer& composer, int line) {
  if (line > LastLine(composer)) {
    composer.past_last_line.clear();
    line = LastLine(composer) + 1;
  }
  composer.line_no = static_cast<std::int16_t>(line);
}

}  // namespace giudizio
