// The synthetic judgment: the rhyme forms of the surname, the lines of the
// panel and the screen, and the draws in order.
#include "compose/synthetic.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compose_support.h"
#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

using namespace testing_support;
using namespace word_list;

constexpr std::int16_t kNoDraw = 0;

struct RhymeCase {
  std::string_view surname;
  std::int16_t suffix;  // the entry of list 20 drawn, or kNoDraw
  std::string_view rhymed;
  std::int16_t rhyme_list;
};

const RhymeCase kRhymeCases[] = {
    // The worked examples.
    {"Rocca", 5, "Rocchetti", 18},
    {"Rocca", 1, "Rocconi", 14},
    {"Lago", 4, "Laghini", 17},
    {"Lago", 2, "Lagucci", 15},
    {"Bracci", 1, "Braccioni", 14},
    {"Bracci", 6, "Braccelli", 19},
    {"Marchi", 3, "Marchiani", 16},
    {"Marchi", 5, "Marchetti", 18},
    {"Verde", 2, "Verducci", 15},
    {"Zorzig", 5, "Zorzighetti", 18},
    {"Zorzig", 1, "Zorzigoni", 14},
    {"Martin", 6, "Martinelli", 19},
    {"Rossini", kNoDraw, "Rossini", 17},
    // Surnames that rhyme already, and one that only seems to.
    {"Rossetti", kNoDraw, "Rossetti", 18},
    {"Morelli", kNoDraw, "Morelli", 19},
    {"Mangiapani", kNoDraw, "Mangiapani", 16},
    {"Gianni", 4, "Giannini", 17},
    {"Gianni", 1, "Giannoni", 14},
    // Only small letters match the rules; accented letters fall through.
    {"B", 3, "Bani", 16},
    {"Falù", 1, "Falùoni", 14},
    {"Righe", 1, "Righeoni", 14},
    {"Righe", 4, "Righini", 17},
    {"Ca", 5, "Cetti", 18},  // a two-letter surname: P is its capital first letter, which matches no rule
    {"Zucchi", 2, "Zucchiucci", 15},
    {"Degli Esposito", 6, "Degli Espositelli", 19},
};

TEST(RhymeSuffix, TheTableOfRhymeForms) {
  for (const RhymeCase& c : kRhymeCases) {
    Composer composer;
    SyntheticVariables synthetic;
    ForcedDraws draws;
    if (c.suffix != kNoDraw) draws.Then(6, c.suffix);
    RhymeSuffix(composer, synthetic, BuiltInLists(), Student("Mario", c.surname, "m", "storia"), draws);
    EXPECT_EQ(Cp437ToUtf8(synthetic.rhymed_surname), c.rhymed) << c.surname;
    EXPECT_EQ(synthetic.rhyme_list_no, c.rhyme_list) << c.surname;
    EXPECT_EQ(draws.left(), 0u) << c.surname;
    if (c.suffix == kNoDraw) {
      EXPECT_TRUE(draws.asked().empty()) << c.surname << " needs no suffix";
    } else {
      EXPECT_EQ(composer.draw_index, c.suffix) << c.surname;
      EXPECT_EQ(synthetic.drawn_suffix, BuiltInLists()(kSuffixes, c.suffix)) << c.surname;
      EXPECT_EQ(synthetic.suffix_group, c.suffix < 4 ? 1 : 2) << c.surname;
    }
  }
}

TEST(RhymeSuffix, AnEmptySurnameBecomesTheBareSuffix) {
  Composer composer;
  SyntheticVariables synthetic;
  ForcedDraws draws({{6, 2}});
  RhymeSuffix(composer, synthetic, BuiltInLists(), StudentRecord{"Mario", "", "m", "storia"}, draws);
  EXPECT_EQ(synthetic.rhymed_surname, "ucci");
}

// Composes with the suffix (if any), the authority, the action and the rhyme
// word given, and returns lines 1 to 16 of panel 2.
std::vector<std::string> Compose(const StudentRecord& student, ForcedDraws draws) {
  Composer composer;
  SyntheticVariables synthetic;
  ComposeSyntheticText(composer, synthetic, BuiltInLists(), student, draws);
  EXPECT_EQ(draws.left(), 0u);
  return PanelText(composer, 2, 1, 16);
}

std::vector<std::string> Lines(std::vector<std::string> first) {
  first.resize(16);
  return first;
}

// The suffix drawn first (entry k of list 20), then the given entries.
ForcedDraws SuffixThen(std::int16_t suffix, const std::vector<std::pair<int, std::string_view>>& entries) {
  ForcedDraws draws({{6, suffix}});
  for (const auto& draw : ForcedDraws::Entries(entries).Draws()) draws.Then(draw.count, draw.index);
  return draws;
}

TEST(Synthetic, TheTypicalResultOnTheScreen) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetForeground(3);
  for (int row = 6; row <= 19; ++row) {
    console.MoveCursor(row, 55);
    console.WriteText(std::string(22, 'x'));  // an older judgment
  }
  Composer composer;
  composer.PanelLines(1, 1) = "the other panel";
  // An older, longer judgment in every line of the panel.
  for (int line = 1; line <= 20; ++line) composer.PanelLines(2, line) = "old " + std::to_string(line);
  SyntheticVariables synthetic;
  ForcedDraws draws = SuffixThen(5, {{kAuthorities, "il saggio"}, {kActions, "ama i"},
                                                {kRhymesEtti, "confetti"}});
  ComposeSynthetic(console, composer, synthetic, BuiltInLists(), Student("Mario", "Rocca", "m", "storia"), draws);

  const std::vector<std::string> rows = {"Come dice", "il saggio:", "", "Mario Rocchetti", "che ama i", "confetti."};
  for (int row = 1; row <= 25; ++row) {
    const std::size_t k = static_cast<std::size_t>(row - 6);
    const std::string expected = row >= 6 && k < rows.size() ? TrimRight(std::string(54, ' ') + rows[k]) : "";
    EXPECT_EQ(TrimRight(console.Text().RowUtf8(row)), expected) << "row " << row;
  }
  // The text area is written in colour 6, the blanks too, and nothing else is.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const bool area = row >= 6 && row <= 19 && column >= 55 && column <= 76;
      EXPECT_EQ(console.Text().At(row, column).foreground, area ? 6 : 7) << row << "," << column;
    }
  EXPECT_FALSE(console.Text().Row25Written());
  EXPECT_EQ(console.Text().Foreground(), 6);
  EXPECT_EQ(composer.panel_no, 2);
  EXPECT_EQ(composer.line_no, 6);  // the line of the rhyme word
  EXPECT_EQ(composer.PanelLines(1, 1), "the other panel");
  EXPECT_EQ(PanelText(composer, 2, 1, 16), Lines({"Come dice", "il saggio:", "", "Mario Rocchetti", "che ama i",
                                                 "confetti."}));
  // Lines 1 to 16 are rebuilt; 17 to 20 are not the panel's.
  EXPECT_EQ(PanelText(composer, 2, 17, 20), (std::vector<std::string>{"old 17", "old 18", "old 19", "old 20"}));
}

TEST(Synthetic, ARhymingSurnameMakesThreeDrawsFromItsList) {
  ForcedDraws draws = ForcedDraws::Entries(
      {{kAuthorities, "Mike Bongiorno"}, {kActions, "va in giro con i"}, {kRhymesIni, "cioccolatini"}});
  const auto lines = Compose(Student("Anna", "Rossini", "f", "storia"), draws);
  EXPECT_EQ(lines, Lines({"Come dice", "Mike Bongiorno:", "", "Anna Rossini", "che va in giro con i",
                          "cioccolatini."}));
}

TEST(Synthetic, LongNamesAreCutBetweenTheNames) {
  ForcedDraws draws = SuffixThen(5, {{kAuthorities, "Schopenhauer"}, {kActions, "fa sognare i"},
                                                {kRhymesEtti, "calamaretti"}});
  // A first name of 21 characters puts the blank in column 22.
  const auto lines = Compose(Student("Mariangelagiuseppinaa", "Rocca", "m", "storia"), draws);
  EXPECT_EQ(lines, Lines({"Come dice", "Schopenhauer:", "", "Mariangelagiuseppinaa", "Rocchetti",
                          "che fa sognare i", "calamaretti."}));
}

TEST(Synthetic, ALongRhymedSurnameWithoutABlankKeepsEveryCharacter) {
  ForcedDraws draws = SuffixThen(5, {{kAuthorities, "il poeta"}, {kActions, "ha mille"}, {kRhymesEtti, "tetti"}});
  const auto lines = Compose(Student("Mario", "Abcdefghijklmnopqrstu", "m", "storia"), draws);
  // Abcdefghijklmnopqrst + etti: 24 characters, cut after 21.
  EXPECT_EQ(lines, Lines({"Come dice", "il poeta:", "", "Mario", "Abcdefghijklmnopqrste", "tti", "che ha mille",
                          "tetti."}));
}

TEST(Synthetic, TheLineAfterTheAuthorityIsAlwaysEmptyAndAllLinesFit) {
  // Every authority with every rhyme list, by the clock: line 3 stays empty,
  // no line passes 22 characters and the text ends by line 8.
  const StudentRecord students[] = {
      Student("Mario", "Rossi", "m", "storia"),
      Student("Mariangelagiuseppinaa", "Abcdefghijklmnopqrstu", "f", "storia"),
      Student("A B C D E F G H I J K", "A B C D E F G H I J K", "m", "storia"),
      Student("Abcdefghij Klmnopqrst", "Abcdefghijk Lmnopqrsc", "m", "storia"),
  };
  RandomState state;
  TimeSourceRandom random(state, SteppingClock());
  for (const StudentRecord& student : students) {
    for (int round = 0; round < 500; ++round) {
      Composer composer;
      SyntheticVariables synthetic;
      ComposeSyntheticText(composer, synthetic, BuiltInLists(), student, random);
      ASSERT_EQ(composer.PanelLines(2, 3), "") << student.surname;
      for (int line = 1; line <= 16; ++line) {
        ASSERT_LE(composer.PanelLines(2, line).size(), 22u) << student.surname << " line " << line;
        if (line > 8) {
          ASSERT_EQ(composer.PanelLines(2, line), "") << student.surname << " line " << line;
        }
      }
      ASSERT_GE(synthetic.rhyme_list_no, 14);
      ASSERT_LE(synthetic.rhyme_list_no, 19);
    }
  }
}

}  // namespace
}  // namespace giudizio
