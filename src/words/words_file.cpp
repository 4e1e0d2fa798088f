// The words file's reader: its lines, headings and entries, and the checks.
#include "words/words_file.h"

#include <algorithm>
#include <array>
#include <optional>

#include "batch/quoted.h"
#include "compose/stand_ins.h"
#include "console/cp437.h"
#include "console/letters.h"
#include "console/nfc.h"
#include "console/utf8.h"
#include "words/entry_rules.h"
#include "words/word_list_table.h"

namespace giudizio {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A list the file names, as read.
struct FileList {
  int heading_line = 0;
  bool addition = false;
  // Set at the first entry past the limit, so that a list far too long gives one message and not
  // one a line.
  bool too_many_told = false;
  int entry_lines = 0;   // the entries read, taken or refused: each one's place in the list
  bool refused = false;  // an entry had a fault, told at its line: the list's own checks wait for it to be mended
  std::vector<std::string> entries;  // code page 437, stand-ins where the text use takes them
  // Runs parallel to `entries`: both grow together in Entry, and CheckRhymes finds an entry's line
  // by the same index.
  std::vector<int> lines;            // each entry's line
};

// A carriage return counts as a blank here, so files with CRLF line ends read like the others.
// Text made of blanks alone gives an empty view.
std::string_view Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// U+2028 and U+2029, the line and paragraph separators, are held to be controls too. A tab is
// below 0x20 as well, so Coded tests for it first to give it its own message.
bool IsControl(char32_t ch) { return ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || ch == 0x2028 || ch == 0x2029; }

class Reader {
 public:
  Reader(std::string_view file_name, WordsUse use) : file_name_(Visible(file_name, 4096)), use_(use) {
    ReadPosition position;
    LoadWordLists(built_in_, position);
  }

  // Takes one line without its newline. NFC is applied only when a byte beyond ASCII is present,
  // since ASCII text is already normalised. The views passed on may point into `normalised`, which
  // lives only until this call ends, so Heading and Entry must not keep them.
  void Line(std::string_view raw, int number) {
    std::string normalised;
    std::string_view line = raw;
    if (std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
      if (!IsUtf8(raw)) {
        Error(number, "la riga non è testo UTF-8: salva il file come testo semplice in UTF-8.");
        // Only a positive `current_` has a FileList behind it; 0 and -1 have none to mark. The
        // mark keeps Finish from also calling the list empty when this was its one line.
        if (current_ > 0) lists_[static_cast<std::size_t>(current_)]->refused = true;
        return;
      }
      normalised = NormaliseNfc(raw);
      line = normalised;
    }
    const std::string_view text = Trimmed(line);
    // The test follows the trimming, so a comment may be indented. An entry that really begins
    // with # has to be quoted, since its first character is then the quote.
    if (text.empty() || text.front() == '#') return;
    if (text.front() == '[') {
      Heading(text, number);
    } else {
      Entry(text, number);
    }
  }

  // Lays the lists read over a copy of the built-in ones. Call it once, after the last line: the
  // entries and the messages are moved out of the reader.
  WordsFile Finish() {
    WordsFile file;
    file.lists = built_in_;
    for (int k = 1; k <= word_list::kLists; ++k) {
      std::optional<FileList>& read = lists_[static_cast<std::size_t>(k)];
      if (!read) continue;
      // A list whose entries were all refused is empty too, but its faults are already told at
      // their lines. An addition may be empty, as the built-in entries remain.
      if (!read->addition && read->entries.empty() && !read->refused) {
        Error(read->heading_line, "la lista «" + std::string(ListInfo(k).heading) +
                                      "» non ha voci: scrivi le voci sotto il titolo, una per riga, o togli il "
                                      "titolo per tenere le voci originali.");
        continue;
      }
      std::vector<std::string>& entries = file.lists.entries[static_cast<std::size_t>(k)];
      std::size_t count = read->addition ? static_cast<std::size_t>(built_in_.count[static_cast<std::size_t>(k)]) : 0;
      // Entries are counted from 1 and slot 0 is a filler. For a list that replaces, the resize to
      // 1 drops the built-in entries; for an addition to 30 entries it keeps slots 0 to 30, so the
      // file's first entry lands in slot 31.
      entries.resize(count + 1);
      entries.insert(entries.end(), std::make_move_iterator(read->entries.begin()),
                     std::make_move_iterator(read->entries.end()));
      // Moving the strings out leaves the vector's size as it was, so it can still be counted
      // here.
      count += read->entries.size();
      // Short lists are filled up with empty strings to kMaxEntries + 1 slots; longer ones keep
      // their size. `count` alone tells how many entries are real.
      if (entries.size() < word_list::kMaxEntries + 1) entries.resize(word_list::kMaxEntries + 1);
      file.lists.count[static_cast<std::size_t>(k)] = static_cast<std::int16_t>(count);
    }
    // Runs after the loop because it compares lists with each other as merged, and before
    // `errors_` is moved out because it may add messages.
    CheckRhymes(file.lists);
    file.lists.stand_ins = stand_ins_.Meanings();
    file.errors = std::move(errors_);
    file.more_errors = more_errors_;
    if (!file.errors.empty()) file.lists = WordLists{};
    return file;
  }

  void Error(int line, std::string message) {
    if (errors_.size() == kShownWordsErrors) {
      ++more_errors_;
      return;
    }
    errors_.push_back(file_name_ + (line > 0 ? ", riga " + std::to_string(line) : std::string()) + ": " +
                      std::move(message));
  }

 private:
  // Coded reads code points without testing that they are there, and relies on this check having
  // passed for the line.
  static bool IsUtf8(std::string_view text) {
    for (std::string_view rest = text; !rest.empty();) {
      const Utf8Step step = DecodeUtf8(rest);
      if (!step.code_point) return false;
      rest.remove_prefix(step.used);
    }
    return true;
  }

  void Heading(std::string_view text, int number) {
    current_ = -1;  // the lines under a faulty heading are passed over
    if (text.back() != ']') {
      Error(number, "un titolo finisce con «]»: scrivi per esempio [Epiteti].");
      return;
    }
    std::string_view name = Trimmed(text.substr(1, text.size() - 2));
    // "[Epiteti +]" gives the name "Epiteti +"; the plus goes, then the blank before it, and
    // "Epiteti" is looked up. The blank is optional.
    const bool addition = name.ends_with('+');
    if (addition) name = Trimmed(name.substr(0, name.size() - 1));
    const std::optional<int> list = ListNamed(name);
    if (!list) {
      Error(number, Quoted(name) +
                        " non è il nome di una lista: scrivi uno dei titoli del modello (giudizio --words-template), "
                        "per esempio [Epiteti].");
      return;
    }
    std::optional<FileList>& read = lists_[static_cast<std::size_t>(*list)];
    // A second heading for the same list is refused even if one of the two is an addition.
    // `current_` is still -1, so its entries are skipped while those under the first heading stay.
    if (read) {
      Error(number, "la lista «" + std::string(ListInfo(*list).heading) + "» ha già il suo titolo alla riga " +
                        std::to_string(read->heading_line) + ": scrivi le sue voci sotto un titolo solo.");
      return;
    }
    read.emplace();
    read->heading_line = number;
    read->addition = addition;
    current_ = *list;
  }

  void Entry(std::string_view text, int number) {
    if (current_ == 0) {
      Error(number, "una voce prima di ogni titolo: scrivi sopra le voci il titolo della loro lista, per esempio "
                    "[Epiteti].");
      // From here the state is that of a faulty heading, so a file without headings gets this
      // message once and not for each entry.
      current_ = -1;
      return;
    }
    if (current_ < 0) return;
    FileList& read = *lists_[static_cast<std::size_t>(current_)];
    // Counted before the checks, so that a refused entry still holds its place and the later ones
    // are judged at the position they will have once it is mended.
    ++read.entry_lines;
    if (text.front() == '"') {
      // A lone quote mark is both first and last character, hence the size test. Blanks after the
      // closing quote are already trimmed by Line.
      if (text.size() < 2 || text.back() != '"') {
        Error(number, "la voce comincia con le virgolette: chiudile alla fine della riga.");
        read.refused = true;
        return;
      }
      text = text.substr(1, text.size() - 2);
    }
    // Built-in entries come before an addition's. With 30 of them, the file's fifth entry is
    // judged at position 35 and the file may add 970 before the limit of 1000.
    const std::size_t before =
        read.addition ? static_cast<std::size_t>(built_in_.count[static_cast<std::size_t>(current_)]) : 0;
    if (before + static_cast<std::size_t>(read.entry_lines) > kMaxTeacherEntries) {
      if (!read.too_many_told)
        Error(number, "la lista «" + std::string(ListInfo(current_).heading) + "» ha più di " +
                          std::to_string(kMaxTeacherEntries) + " voci: tienine al massimo " +
                          std::to_string(kMaxTeacherEntries) + ".");
      read.too_many_told = true;
      return;
    }
    const std::optional<std::string> coded = Coded(text, number);
    if (!coded) {
      read.refused = true;
      return;
    }
    const int position = static_cast<int>(before) + read.entry_lines;
    if (const auto fault = EntryFault(current_, position, *coded, Shown())) {
      Error(number, *fault);
      read.refused = true;
      return;
    }
    read.entries.push_back(std::move(*coded));
    read.lines.push_back(number);
  }

  const StandIns& Shown() const { return use_ == WordsUse::kText ? stand_ins_ : NoStandIns(); }

  // The entry in code page 437, or nullopt once its fault is told.
  std::optional<std::string> Coded(std::string_view utf8, int number) {
    std::string coded;
    coded.reserve(utf8.size());
    for (std::string_view rest = utf8; !rest.empty();) {
      // A run of printable ASCII is code page 437 as it stands, taken whole
      // without the letter tables; its last character waits when a byte
      // beyond ASCII (a combining mark, maybe) follows it.
      std::size_t run = 0;
      // Tabs and 0x7F end the run as well, and so reach the checks below instead of being copied.
      while (run < rest.size() && static_cast<unsigned char>(rest[run]) >= 0x20 &&
             static_cast<unsigned char>(rest[run]) < 0x7F)
        ++run;
      if (run < rest.size() && static_cast<unsigned char>(rest[run]) >= 0x80 && run > 0) --run;
      if (run > 0) {
        coded.append(rest.data(), run);
        rest.remove_prefix(run);
        continue;
      }
      const std::size_t length = CharacterLength(rest);
      const std::string_view character = rest.substr(0, length);
      rest.remove_prefix(length);
      // The checks that follow look at the first code point of the character; marks that combine
      // with it come along in `character`.
      const char32_t ch = *DecodeUtf8(character).code_point;
      if (ch == '\t') {
        Error(number, "un tabulatore dentro la voce: scrivi uno spazio.");
        return std::nullopt;
      }
      if (IsControl(ch) || IsFormatCharacter(ch)) {
        Error(number, "la voce ha un carattere che non si vede, " + Quoted(character) + ": toglilo.");
        return std::nullopt;
      }
      if (ch != ' ' && IsSpaceSeparator(ch)) {
        Error(number, "uno spazio speciale, " + Quoted(character) + ": scrivi uno spazio normale.");
        return std::nullopt;
      }
      if (use_ == WordsUse::kScreen) {
        // A letter with combining marks takes more bytes than its first code point. It has no
        // single code on the screen, so it is refused.
        const std::optional<std::uint8_t> code =
            length == DecodeUtf8(character).used ? UnicodeToCp437(ch) : std::nullopt;
        if (!code) {
          Error(number, Quoted(character) +
                            " non è tra i caratteri dello schermo del PC: scrivi un'altra lettera (questi caratteri "
                            "vanno bene con --print e con la classe).");
          return std::nullopt;
        }
        coded += static_cast<char>(*code);
        continue;
      }
      // Catches the ASCII letter held back from a run when no mark followed it: in "caffè" the run
      // takes "caf", and the second "f" comes through here.
      if (length == 1 && ch < 0x7F) {
        coded += character[0];
        continue;
      }
      // The count before CodeOf is what to go back to. With 12 characters taken, a 13th makes the
      // size 13 and is given back at once; if it stayed, the size test would refuse even
      // characters taken earlier.
      const std::size_t taken = stand_ins_.Taken().size();
      const std::optional<std::uint8_t> code = stand_ins_.CodeOf(character);
      if (!code || stand_ins_.Taken().size() > static_cast<std::size_t>(kMaxWordsCharacters)) {
        if (code) Untake(taken);
        Error(number, Quoted(character) + " è il " + std::to_string(kMaxWordsCharacters + 1) +
                          "° carattere diverso oltre alle lettere accentate dei giudizi: il file ne può usare al "
                          "massimo " + std::to_string(kMaxWordsCharacters) + ".");
        return std::nullopt;
      }
      coded += static_cast<char>(*code);
    }
    return coded;
  }

  // Gives back the codes taken past the first `keep`.
  void Untake(std::size_t keep) {
    // The copy must be made before Clear empties the original. The kept characters go back in
    // their old order, because entries already coded hold their codes.
    auto taken = stand_ins_.Meanings();
    taken.resize(keep);
    stand_ins_.Clear();
    stand_ins_.Take(taken);
  }

  // The rhyme words end with their list's ending, and the six endings are
  // six and end no other.
  void CheckRhymes(const WordLists& lists) {
    const auto count = lists.count[word_list::kSuffixes];
    const std::optional<FileList>& endings_read = lists_[word_list::kSuffixes];
    const int endings_line = endings_read ? endings_read->heading_line : 0;
    // Rhymes measured against endings still to be mended would only raise messages that may vanish
    // with the correction.
    if (endings_read && endings_read->refused) return;
    if (count != 6) {
      if (endings_read && (endings_read->addition || !endings_read->entries.empty()))
        Error(endings_line, "la lista «Desinenze» ha " + std::to_string(count) +
                                " voci: ne ha sempre sei, una per ogni lista di rime.");
      return;
    }
    std::vector<std::string> endings;
    for (int j = 1; j <= 6; ++j) endings.push_back(lists(word_list::kSuffixes, j));
    if (const auto fault = EndingsFault(endings)) Error(endings_line, *fault);
    for (int j = 1; j <= 6; ++j) {
      // The six rhyme lists follow kActions in the order of the endings: ending j belongs to list
      // kActions + j and sits at endings[j - 1].
      const int k = word_list::kActions + j;
      const std::string& ending = endings[static_cast<std::size_t>(j - 1)];
      const std::optional<FileList>& read = lists_[static_cast<std::size_t>(k)];
      if (!read || read->addition) {
        // The built-in words, kept, must rhyme with an ending the file changed.
        const auto built = built_in_.count[static_cast<std::size_t>(k)];
        for (int i = 1; i <= built; ++i) {
          if (!RhymeFault(ending, built_in_(k, i), NoStandIns())) continue;
          Error(endings_line, "la lista «" + std::string(ListInfo(k).heading) +
                                  "» tiene le parole originali, che non finiscono in -" + ending +
                                  ": scrivi anche quella lista, con parole in -" + ending + ".");
          // One message covers the whole list, since the remedy, writing that list too, is the
          // same for each word.
          break;
        }
      }
      if (!read) continue;
      // The file's words, moved into `lists` after the built-in ones they follow.
      const int base = read->addition ? built_in_.count[static_cast<std::size_t>(k)] : 0;
      // The strings have moved from `read->entries` into `lists`, so the words are read there.
      // With 40 built-in words kept, e = 0 is word 41.
      for (std::size_t e = 0; e < read->lines.size(); ++e)
        if (const auto fault = RhymeFault(ending, lists(k, base + static_cast<int>(e) + 1), Shown()))
          Error(read->lines[e], *fault);
    }
  }

  std::string file_name_;
  WordsUse use_;
  // Never changed after the constructor: entry positions, additions and the rhyme check all rely
  // on its counts and words.
  WordLists built_in_;
  // Indexed by list number, with slot 0 unused. An empty optional means the file has no accepted
  // heading for that list.
  std::array<std::optional<FileList>, word_list::kLists + 1> lists_;
  int current_ = 0;  // the list being read; 0 before the first heading, -1 under a faulty one
  // Shared by all the lists, so kMaxWordsCharacters is a limit on the whole file and not on each
  // list.
  StandIns stand_ins_;
  std::vector<std::string> errors_;
  std::size_t more_errors_ = 0;
};

}  // namespace

WordsFile ReadWordsFile(std::string_view bytes, std::string_view file_name, WordsUse use) {
  Reader reader(file_name, use);
  // Tested before any line is read, so a huge file costs no parsing. Finish then returns this one
  // message and empty lists.
  if (bytes.size() > kMaxWordsFileBytes) {
    reader.Error(0, "il file è troppo grande per un file di parole (al massimo " +
                        std::to_string(kMaxWordsFileBytes >> 20) + " MiB).");
    WordsFile file = reader.Finish();
    return file;
  }
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  int number = 0;
  for (std::size_t start = 0; start < bytes.size();) {
    std::size_t end = bytes.find('\n', start);
    // The last line may lack its newline. A newline at the very end starts no further line, and
    // blank lines count, so the numbers match an editor's.
    if (end == std::string_view::npos) end = bytes.size();
    reader.Line(bytes.substr(start, end - start), ++number);
    start = end + 1;
  }
  return reader.Finish();
}

std::string WordsErrorReport(const WordsFile& file) {
  std::string report;
  for (const std::string& error : file.errors) report += error + "\n";
  if (file.more_errors > 0) report += "… e altre " + std::to_string(file.more_errors) + "\n";
  return report;
}

}  // namespace giudizio
