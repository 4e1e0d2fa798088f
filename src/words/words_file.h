// A teacher's words file, read over the built-in lists.
//
// Plain UTF-8 text, one entry a line. A heading between brackets names the
// list the lines below it fill ("[Epiteti]"): the list takes the place of
// the built-in one, or, marked as an addition ("[Epiteti +]"), follows its
// entries; a list the file does not name keeps the built-in entries. Lines
// that begin with "#" are comments, blank lines are skipped, and an entry
// between double quotes keeps its leading and trailing blanks. Every entry
// is checked against the rules the judgments make of its list; a file with
// any fault gives its messages and no lists.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vocabulary/word_lists.h"

namespace giudizio {

// Where the words are shown. The PC's screen has the characters of code
// page 437 only; the text written out (--print, the class) takes any
// character, as the pupils' names do.
enum class WordsUse : unsigned char { kScreen, kText };

// The largest words file read: 21 lists of 1,000 long entries, with their
// comments, take well under it.
inline constexpr std::size_t kMaxWordsFileBytes = 4u << 20;
// The messages given in full; the rest are counted.
inline constexpr std::size_t kShownWordsErrors = 20;
// How many different characters beyond ASCII and the judgments' own accented
// letters the words may use in the text written out: the stand-ins the
// pupils' values may need leave this many of their codes free.
inline constexpr int kMaxWordsCharacters = 12;

struct WordsFile {
  WordLists lists;                  // the built-in lists with the file's over them
  std::vector<std::string> errors;  // the first kShownWordsErrors messages, each one line
  std::size_t more_errors = 0;      // the messages past those
};

// The file's `bytes`, named `file_name` in the messages ("parole.txt, riga
// 12: ..."), read over the built-in lists for `use`.
WordsFile ReadWordsFile(std::string_view bytes, std::string_view file_name, WordsUse use);

// The messages one a line, then "… e altre N" when there were more.
std::string WordsErrorReport(const WordsFile& file);

}  // namespace giudizio
