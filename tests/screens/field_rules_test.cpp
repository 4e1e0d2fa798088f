// The field editor's rules on typed texts.
#include "screens/field_rules.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace giudizio {
namespace {

using Problem = FieldOutcome::Problem;

// Checks the rules as plain functions, with no console: TypeIntoField takes a whole text and stops
// at the first refused character, so "d'amico" gives "D". A text longer than the field is cut: 22
// letters in 21 places keep 21 and report kCut. A final blank may take the last place and is then
// trimmed without a problem, which leaves 20 letters.
TEST(FieldRules, TypedTexts) {
  struct Case {
    std::string_view typed;
    int length;
    std::string_view text;
    Problem problem;
  };
  const Case cases[] = {
      {"mario de luca", 21, "Mario De Luca", Problem::kNone},
      {"MARIO DE LUCA", 21, "Mario De Luca", Problem::kNone},
      {"mArIo dE lUcA", 21, "Mario De Luca", Problem::kNone},
      {"de  luca", 21, "De  Luca", Problem::kNone},
      {"rossi ", 21, "Rossi", Problem::kNone},
      {"èva"_cp, 21, "èva"_cp, Problem::kNone},  // an accented letter stays as typed
      {" mario", 21, "", Problem::kRefused},      // a blank cannot come first
      {"d'amico", 21, "D", Problem::kRefused},
      {"anna-maria", 21, "Anna", Problem::kRefused},
      {"mario2", 21, "Mario", Problem::kRefused},
      {"abcdefghijklmnopqrstu", 21, "Abcdefghijklmnopqrstu", Problem::kNone},
      {"abcdefghijklmnopqrstuv", 21, "Abcdefghijklmnopqrstu", Problem::kCut},
      {"abcdefghijklmnopqrst ", 21, "Abcdefghijklmnopqrst", Problem::kNone},
      {"", 21, "", Problem::kEmpty},
      {"storia", 15, "Storia", Problem::kNone},
  };
  for (const Case& c : cases) {
    const FieldOutcome got = TypeIntoField(c.typed, c.length);
    EXPECT_EQ(got.text, c.text) << c.typed;
    EXPECT_EQ(got.problem, c.problem) << c.typed;
  }
}

// The second argument is the text so far. Codes 65 to 165 pass whatever it holds, while a blank
// needs at least one character before it.
TEST(FieldRules, KeyFilterBounds) {
  EXPECT_FALSE(FieldTakesKey(64, "a"));
  EXPECT_TRUE(FieldTakesKey(65, ""));
  EXPECT_TRUE(FieldTakesKey(165, ""));
  EXPECT_FALSE(FieldTakesKey(166, "a"));
  EXPECT_FALSE(FieldTakesKey('1', "a"));
  EXPECT_FALSE(FieldTakesKey(0, "a"));
  EXPECT_FALSE(FieldTakesKey(' ', ""));
  EXPECT_TRUE(FieldTakesKey(' ', "a"));
  // Backspace, Enter and Esc pass even on an empty text.
  for (std::uint8_t k : {8, 13, 27}) EXPECT_TRUE(FieldTakesKey(k, ""));
}

TEST(FieldRules, SmallLettersLeaveAccentsAlone) {
  // \x90 is the capital É of code page 437, and it is not made small.
  EXPECT_EQ(SmallLetters("Storia Dellarte \x90"), "storia dellarte \x90");
}

}  // namespace
}  // namespace giudizio
