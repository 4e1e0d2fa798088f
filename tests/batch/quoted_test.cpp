// Values quoted in messages: nothing a terminal acts on, nothing invisible,
// nothing longer than a line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/quoted.h"
#include "batch/roster.h"

namespace giudizio {
namespace {

// The limit of 80 counts the value's own characters, before they grow into codes. In the mixed row
// 40 x's and 40 of the 60 escapes are kept; each escape becomes the six characters of U+001B, so
// 80 characters are shown as 280 and the "…" follows.
TEST(Quoted, ControlCharactersAreShownAndLongValuesCut) {
  struct Case {
    std::string value, quoted;
  };
  const std::vector<Case> cases = {
      {"Rossi", "«Rossi»"},
      {"\x1B]0;titolo\x07\x1B[2J", "«U+001B]0;titoloU+0007U+001B[2J»"},
      {"due\nrighe\r\tqui", "«due righe  qui»"},
      {"\xC2\x9B" "31m", "«U+009B31m»"},
      {"abc\u202Efed", "«abcU+202Efed»"},
      {"a\u2028b", "«aU+2028b»"},
      {"ab\xFF" "c", "«ab\uFFFDc»"},
      {std::string(80, 'x'), "«" + std::string(80, 'x') + "»"},
      {std::string(81, 'x'), "«" + std::string(80, 'x') + "…»"},
      {std::string(40, 'x') + std::string(60, '\x1B'), "«" + std::string(40, 'x') + [] {
         std::string codes;
         for (int k = 0; k < 40; ++k) codes += "U+001B";
         return codes;
       }() + "…»"},
      {"Nicolò 小明", "«Nicolò 小明»"},
  };
  for (const Case& c : cases) EXPECT_EQ(Quoted(c.value), c.quoted) << c.value;
  // With npos as the limit nothing is cut, and Visible adds no quotes of its own.
  EXPECT_EQ(Visible(std::string(100, 'y'), std::string::npos), std::string(100, 'y'));
}

// Both rows fail for being one word, which makes the message echo the field. The file's name goes
// through the same conversion in RosterName, without quotes.
TEST(Quoted, EveryRosterMessageQuotesSo) {
  // A register's one column: the field echoed by the message is shown, not played.
  const Roster roster =
      ReadRoster("Alunno;Sesso\n\"\x1B]0;x\x07\x1B[2J\";m\n" + std::string(5000, 'Z') + ";m\n", "classe.csv", {false, {}});
  // Stops the test before errors[0] and errors[1] are read, should the count differ.
  ASSERT_EQ(roster.errors.size(), 2u);
  EXPECT_EQ(roster.errors[0], "classe.csv:2: «U+001B]0;xU+0007U+001B[2J» è una parola sola: servono cognome e nome.");
  EXPECT_EQ(roster.errors[1], "classe.csv:3: «" + std::string(80, 'Z') + "…» è una parola sola: servono cognome e nome.");
  EXPECT_EQ(RosterName("a\x1B[2Jb.csv"), "aU+001B[2Jb.csv");
}

}  // namespace
}  // namespace giudizio
