// Finding, reading and checking the teacher's words file.
#include "programs/command_line/teacher_words.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

#include "batch/quoted.h"
#include "batch_native/roster_file.h"
#include "words/words_place.h"

namespace giudizio {

namespace {

// Settles which words file a run uses and turns it into word lists, or into error lines ready to
// print. LoadTeacherWords chooses the place, reads the bytes and has them parsed, and stops at the
// first step that fails; EachLine then puts the program's name before each line of the message.
// When neither lists nor error is set, the built-in lists apply.
std::string EachLine(const std::string& lines) {
  std::string out;
  // A last line without its newline still counts: "a\nb" gives two lines, "a\n" one, and empty
  // text none.
  for (std::size_t start = 0; start < lines.size();) {
    std::size_t end = lines.find('\n', start);
    if (end == std::string::npos) end = lines.size();
    out += "giudizio: " + lines.substr(start, end - start) + "\n";
    start = end + 1;
  }
  return out;
}

}  // namespace

TeacherWords LoadTeacherWords(const std::optional<std::string>& option, WordsUse use) {
  TeacherWords words;
  const std::optional<WordsPlace> place =
      ChooseWordsFile(option, std::getenv("GIUDIZIO_WORDS"), std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
  if (!place) return words;
  // A file that is not required may be absent. Any other failure of stat, such as a folder that
  // can't be searched, goes on to the reading, so that it isn't passed over in silence.
  if (!place->required) {
    struct stat status {};
    // The configuration folder's file counts only where there is one.
    if (::stat(place->path.c_str(), &status) != 0 && (errno == ENOENT || errno == ENOTDIR)) return words;
  }
  const std::string name = Visible(place->path, 4096);
  const RosterBytes bytes = LoadFileBytes(place->path, kMaxWordsFileBytes, name,
                                          name + ": il file è troppo grande per un file di parole (al massimo " +
                                              std::to_string(kMaxWordsFileBytes >> 20) + " MiB).");
  if (!bytes.error.empty()) {
    words.error = EachLine(bytes.error);
    return words;
  }
  WordsFile file = ReadWordsFile(bytes.bytes, place->path, use);
  if (!file.errors.empty()) {
    words.error = EachLine(WordsErrorReport(file));
    return words;
  }
  words.lists = std::move(file.lists);
  return words;
}

}  // namespace giudizio
