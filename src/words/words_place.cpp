// The words file's place, by option, variable and configuration folder.
#include "words/words_place.h"

#include <string_view>

namespace giudizio {

std::optional<WordsPlace> ChooseWordsFile(const std::optional<std::string>& option, const char* words_variable,
                                          const char* config_home, const char* home) {
  if (option) {
    if (option->empty()) return std::nullopt;
    return WordsPlace{*option, true};
  }
  if (words_variable != nullptr) {
    if (*words_variable == '\0') return std::nullopt;
    return WordsPlace{words_variable, true};
  }
  // The configuration folder is XDG_CONFIG_HOME when it is an absolute path,
  // else ~/.config.
  std::string folder;
  if (config_home != nullptr && config_home[0] == '/') {
    folder = config_home;
  } else if (home != nullptr && home[0] != '\0') {
    folder = std::string(home) + "/.config";
  } else {
    return std::nullopt;
  }
  return WordsPlace{folder + "/giudizio/parole.txt", false};
}

}  // namespace giudizio
