// The template: the built-in lists in the words file's form.
#include "words/words_template.h"

#include <string_view>

#include "console/cp437.h"
#include "vocabulary/word_lists.h"
#include "words/word_list_table.h"

namespace giudizio {

namespace {

// Writes the built-in lists as text that the words file's reader can take back. WordsTemplate puts
// this head first, then for each list a wrapped note, the heading in brackets and one line an
// entry. Each line of the head and of the notes must begin with #, or the reader would take it for
// an entry. EntryLine quotes the entries that the reader would otherwise change or mistake.
constexpr std::string_view kHead =
    "# Le parole dei giudizi.\n"
    "#\n"
    "# Ogni lista comincia con il suo titolo tra parentesi quadre, per esempio [Epiteti],\n"
    "# e sotto il titolo ha una voce per riga. Una lista scritta in questo file prende il\n"
    "# posto di quella originale; con il titolo segnato da un più, per esempio [Epiteti +],\n"
    "# le voci si aggiungono a quelle originali; una lista che il file non nomina tiene le\n"
    "# voci originali. Le righe che cominciano con # sono commenti, le righe vuote non\n"
    "# contano. Una voce tra virgolette tiene gli spazi all'inizio e alla fine.\n"
    "# Ogni lista ha da 1 a 1000 voci.\n"
    "#\n"
    "# Il file si usa con giudizio --words FILE, oppure si mette in\n"
    "# ~/.config/giudizio/parole.txt, e allora vale ogni volta.\n";

// The note wrapped at about 80 columns, each line a comment.
void AppendNote(std::string& out, std::string_view note) {
  constexpr std::size_t kWidth = 78;
  std::string line = "#";
  std::size_t columns = 1;
  for (std::size_t start = 0; start < note.size();) {
    std::size_t end = note.find(' ', start);
    if (end == std::string_view::npos) end = note.size();
    const std::string_view word = note.substr(start, end - start);
    std::size_t word_columns = 0;
    // Counts the bytes that begin a character and passes over UTF-8 continuation bytes (10xxxxxx),
    // so "è" is two bytes but one column.
    for (const char c : word) word_columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    // At column 70 a word of 7 still fits (70 + 1 + 7 = 78) and one of 8 goes to the next line. A
    // word too long for any line is put on its own, without a bare # before it.
    if (columns + 1 + word_columns > kWidth && columns > 1) {
      out += line + "\n";
      line = "#";
      columns = 1;
    }
    line += ' ';
    line += word;
    columns += 1 + word_columns;
    start = end + 1;
  }
  out += line + "\n";
}

// An entry as a line: between quotes where the plain form would lose its
// blanks or be read as a comment, a heading or a quoted entry.
std::string EntryLine(const std::string& cp437) {
  const std::string utf8 = Cp437ToUtf8(cp437);
  // Reads the first and last characters, so the entry must not be empty. A quote at the end alone
  // needs no quoting, as the reader looks at the first character to decide.
  const bool quoted = utf8.front() == ' ' || utf8.back() == ' ' || utf8.front() == '#' || utf8.front() == '[' ||
                      utf8.front() == '"';
  return quoted ? "\"" + utf8 + "\"" : utf8;
}

}  // namespace

std::string WordsTemplate() {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  std::string out(kHead);
  for (int k = 1; k <= word_list::kLists; ++k) {
    const WordListInfo& info = ListInfo(k);
    out += "\n";
    std::string note(info.about);
    if (k != word_list::kSuffixes)
      note += " Al massimo " + std::to_string(info.max_characters) + " caratteri una voce" +
              (info.panel == ListPanel::kNarrative
                   ? ", e " + std::to_string(kMaxNarrativeWord) + " una parola (la colonna del giudizio è larga 46)."
                   : " (la colonna di destra è larga 22).");
    // These are the six rhyme lists; list kActions + 1 takes the first ending, kActions + 2 the
    // second, and so on.
    if (k > word_list::kActions && k < word_list::kSuffixes)
      note += " Ogni parola finisce con la sua desinenza, -" + lists(word_list::kSuffixes, k - word_list::kActions) + ".";
    AppendNote(out, note);
    out += "[" + std::string(info.heading) + "]\n";
    for (int i = 1; i <= lists.count[static_cast<std::size_t>(k)]; ++i) out += EntryLine(lists(k, i)) + "\n";
  }
  return out;
}

}  // namespace giudizio
