// The printed and the plain forms of a judgment: a hand-made panel shows the
// paragraph rule, and real judgments of long and short values keep every word
// of the printed form in the plain one.
#include "batch/judgment_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "console/cp437.h"

namespace giudizio {
namespace {

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

TEST(JudgmentText, ThePlainFormPutsEachParagraphOnOneLine) {
  Composer composer;
  const std::vector<std::string> lines = {
      "      Ah, Rossi, Rossi!",                        // an indented paragraph of one line
      "      Questa  vagabonda diventer\x85 qualcuno.",  // runs of blanks become one
      "Anzi,   a volte \x8A carente",                   // a cut line goes on the paragraph
      "di sintesi.   ",
      "",
      "Come dice",  // after an empty line, a paragraph without indent
      "Tolstoj:",
  };
  for (std::size_t i = 0; i < lines.size(); ++i) composer.PanelLines(1, static_cast<int>(i + 1)) = lines[i];
  composer.PanelLines(1, 9) = "left over from a longer judgment";
  composer.narrative_last_line = static_cast<std::int16_t>(lines.size());
  std::string plain;
  AppendPlainNarrative(plain, composer);
  EXPECT_EQ(plain,
            "Ah, Rossi, Rossi!\n"
            "Questa vagabonda diventerà qualcuno. Anzi, a volte è carente di sintesi.\n"
            "Come dice Tolstoj:\n");
}

TEST(JudgmentText, ThePlainFormKeepsEveryWordOfThePrintedOne) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  const std::vector<StudentRecord> students = {
      {"Mario", "Rossi", "m", "storia"},
      {"Mariachiarafrancesca", "Dell'Acquafredda", "f", "lingua e letteratura latina"},
  };
  Composer composer;
  SyntheticVariables synthetic;
  for (const StudentRecord& student : students) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
      RunningRandom random(seed * 7919);
      std::string printed, plain;
      ComposeNarrativeText(composer, lists, student, random);
      AppendNarrative(printed, composer);
      AppendPlainNarrative(plain, composer);
      ComposeSyntheticText(composer, synthetic, lists, student, random);
      AppendSynthetic(printed, composer);
      AppendPlainSynthetic(plain, composer);
      ASSERT_EQ(Words(plain), Words(printed)) << student.first_name << " " << seed;
      EXPECT_THAT(plain, ::testing::Not(::testing::HasSubstr("  ")));
      EXPECT_THAT(plain, ::testing::Not(::testing::HasSubstr("\n\n")));
      EXPECT_THAT(plain, ::testing::Not(::testing::HasSubstr(" \n")));
      EXPECT_THAT(plain, ::testing::Not(::testing::HasSubstr("\n ")));
      EXPECT_NE(plain.front(), ' ');
      EXPECT_EQ(plain.back(), '\n');
    }
  }
}

}  // namespace
}  // namespace giudizio
