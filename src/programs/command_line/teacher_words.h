// The teacher's words file for a run from the command line: found by
// --words, GIUDIZIO_WORDS or the configuration folder, read and checked.
#pragma once

#include <optional>
#include <string>

#include "vocabulary/word_lists.h"
#include "words/words_file.h"

namespace giudizio {

struct TeacherWords {
  std::optional<WordLists> lists;  // nullopt: the built-in lists
  std::string error;               // why the file cannot be used, one "giudizio: ..." line a fault
};

// `option` is --words as given (nullopt when absent).
TeacherWords LoadTeacherWords(const std::optional<std::string>& option, WordsUse use);

}  // namespace giudizio
