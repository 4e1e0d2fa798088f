// Which words file a run reads.
#include "words/words_place.h"

#include <gtest/gtest.h>

namespace giudizio {
namespace {

// Runs a table of settings through ChooseWordsFile and checks which path wins and whether that
// file is required. A path from the option or the variable is required; one found in a
// configuration folder is not.
struct PlaceCase {
  std::optional<std::string> option;
  const char* variable;
  const char* config_home;
  const char* home;
  std::optional<std::string> path;  // nullopt: no file
  bool required;
};

TEST(WordsPlace, TheOptionThenTheVariableThenTheConfigurationFolder) {
  // Empty differs from absent: an empty option or variable ends the search with no file, while an
  // absent one passes it on. A relative config_home is skipped in favour of home.
  const PlaceCase cases[] = {
      {"mie.txt", "altre.txt", "/c", "/h", "mie.txt", true},
      {"", "altre.txt", "/c", "/h", std::nullopt, false},
      {std::nullopt, "altre.txt", "/c", "/h", "altre.txt", true},
      {std::nullopt, "", "/c", "/h", std::nullopt, false},
      {std::nullopt, nullptr, "/c", "/h", "/c/giudizio/parole.txt", false},
      {std::nullopt, nullptr, "relativa", "/h", "/h/.config/giudizio/parole.txt", false},
      {std::nullopt, nullptr, nullptr, "/h", "/h/.config/giudizio/parole.txt", false},
      {std::nullopt, nullptr, nullptr, nullptr, std::nullopt, false},
  };
  for (const PlaceCase& c : cases) {
    const auto place = ChooseWordsFile(c.option, c.variable, c.config_home, c.home);
    ASSERT_EQ(place.has_value(), c.path.has_value()) << c.option.value_or("-");
    if (!place) continue;
    EXPECT_EQ(place->path, *c.path);
    EXPECT_EQ(place->required, c.required);
  }
}

}  // namespace
}  // namespace giudizio
