// Which words file a run reads: --words, else GIUDIZIO_WORDS, else the
// teacher's own file in the configuration folder when there is one. An
// empty --words or GIUDIZIO_WORDS means the built-in lists alone.
#pragma once

#include <optional>
#include <string>

namespace giudizio {

struct WordsPlace {
  std::string path;
  bool required = true;  // false for the configuration folder's file: read only when it exists
};

// `option` is --words as given; the others are the environment's values
// (nullptr when unset). nullopt: no words file.
std::optional<WordsPlace> ChooseWordsFile(const std::optional<std::string>& option, const char* words_variable,
                                          const char* config_home, const char* home);

}  // namespace giudizio
