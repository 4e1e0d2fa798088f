// The teacher's words the page puts in place: each view takes the file only
// where it has no fault for that view, and the built-in lists otherwise.
#include "programs/page/page_words.h"

#include <gtest/gtest.h>

#include <string>
#include "support/built_in_lists.h"

namespace giudizio {
namespace {

struct Case {
  const char* what;
  std::string bytes;
  int taken;                 // SetPageWords' answer
  const char* text_epithet;  // the class view's first epithet
  const char* screen_epithet;
};

TEST(PageWords, EachViewTakesTheFileWhereItHasNoFault) {
  const WordLists built_in = BuiltInWordLists();
  const std::string first = built_in(word_list::kEpithets, 1);
  const Case cases[] = {
      {"no file", "", 0, first.c_str(), first.c_str()},
      {"right for both", "[Epiteti]\nzucconissimo\n", 3, "zucconissimo", "zucconissimo"},
      {"a letter the screen lacks", "[Epiteti]\nzucc\xC5\x8Dne\n", 1, nullptr, first.c_str()},
      {"a fault", "[Epitetti]\nzucconissimo\n", 0, first.c_str(), first.c_str()},
  };
  // The objects stay the same, so the program's pointer sees each change.
  const WordLists* text = &PageWordLists(WordsUse::kText);
  const WordLists* screen = &PageWordLists(WordsUse::kScreen);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SetPageWords(c.bytes), c.taken);
    EXPECT_EQ(&PageWordLists(WordsUse::kText), text);
    EXPECT_EQ(&PageWordLists(WordsUse::kScreen), screen);
    if (c.text_epithet) {
      EXPECT_EQ((*text)(word_list::kEpithets, 1), c.text_epithet);
    }
    EXPECT_EQ((*screen)(word_list::kEpithets, 1), c.screen_epithet);
    if (c.taken == 0) {
      EXPECT_EQ(*text, built_in);
      EXPECT_EQ(*screen, built_in);
    }
  }
}

}  // namespace
}  // namespace giudizio
