// Letters of every alphabet through the composer: the stand-ins' codes, and
// judgments of long names and subjects in letters code page 437 lacks,
// justified and whole.
#include "compose/stand_ins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "compose/justify.h"
#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "compose_support.h"

namespace giudizio {
namespace {

using namespace testing_support;

// A value in UTF-8, one code point a character, through the stand-ins.
std::string Encode(StandIns& stand_ins, std::string_view utf8) {
  // Goes one code point at a time, so a letter followed by a combining mark takes two codes here,
  // unlike a call of CodeOf with both together. A character without a code is reported and
  // replaced by '?', and the loop goes on.
  std::string cp437;
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Step step = DecodeUtf8(rest);
    const auto code = stand_ins.CodeOf(rest.substr(0, step.used));
    EXPECT_TRUE(code.has_value()) << utf8;
    cp437 += static_cast<char>(code.value_or('?'));
    rest.remove_prefix(step.used);
  }
  return cp437;
}

std::size_t Columns(std::string_view utf8) {
  std::size_t n = 0;
  for (std::string_view rest = utf8; !rest.empty(); ++n) rest.remove_prefix(DecodeUtf8(rest).used);
  return n;
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// `count` letters that code page 437 lacks, all different, from `first` on
// (Latin Extended-A and Cyrillic), in words of `word` letters.
std::string Letters(char32_t& next, int count, int word) {
  // The caller's next moves on, so successive calls give different letters. A blank takes one of
  // the count places without moving it: with count 40 and word 7, k = 7, 15, 23, 31 and 39 are
  // blanks, leaving 35 letters. With word 0 there are no blanks.
  std::string utf8;
  for (int k = 0; k < count; ++k) {
    if (word > 0 && k > 0 && k % (word + 1) == word) {
      utf8 += ' ';
      continue;
    }
    // Latin Extended-A runs from 0x100 to 0x17F, 128 letters; after them come Cyrillic ones from
    // 0x430.
    if (next == 0x180) next = 0x430;
    AppendUtf8(utf8, next++);
  }
  return utf8;
}

TEST(StandIns, TheJudgmentsOwnLettersStayEveryOtherCharacterGetsACodeOfItsOwn) {
  StandIns stand_ins;
  EXPECT_EQ(stand_ins.CodeOf("a"), 'a');
  EXPECT_EQ(stand_ins.CodeOf("'"), '\'');
  for (const std::string_view own : {"à", "è", "é", "ì", "ò", "ù", "«", "»"})
    EXPECT_EQ(stand_ins.CodeOf(own), static_cast<std::uint8_t>(Cp(own)[0])) << own;
  const auto s_comma = stand_ins.CodeOf("Ș");
  const auto l_stroke = stand_ins.CodeOf("Ł");
  const auto u_umlaut = stand_ins.CodeOf("ü");  // in code page 437, but no text of the judgments has it
  const auto n_with_mark = stand_ins.CodeOf("n\xCC\x88");  // n and a combining diaeresis: one character
  for (const auto& code : {s_comma, l_stroke, u_umlaut, n_with_mark}) {
    ASSERT_TRUE(code.has_value());
    EXPECT_TRUE(IsStandInCode(*code));
  }
  EXPECT_EQ(std::set({*s_comma, *l_stroke, *u_umlaut, *n_with_mark}).size(), 4u);
  EXPECT_EQ(stand_ins.CodeOf("Ș"), s_comma) << "the same character, the same code";
  // An empty value and a lone lead byte are not characters and get no code.
  EXPECT_EQ(stand_ins.CodeOf(""), std::nullopt);
  EXPECT_EQ(stand_ins.CodeOf("\xC3"), std::nullopt);

  const std::string line = Cp("«") + static_cast<char>(*s_comma) + "tefan " + Cp("è") + " " +
                           static_cast<char>(*n_with_mark) + static_cast<char>(*u_umlaut) + Cp("»");
  EXPECT_EQ(stand_ins.ToUtf8(line), "«Ștefan è n\xCC\x88ü»");
  stand_ins.Clear();
  EXPECT_EQ(stand_ins.ToUtf8(std::string(1, static_cast<char>(*s_comma))),
            Cp437ToUtf8(std::string(1, static_cast<char>(*s_comma))))
      << "a cleared code is code page 437 again";
}

TEST(StandIns, TwoNamesOfFortyAndASubjectOfSixtyDifferentLettersAllFit) {
  StandIns stand_ins;
  char32_t next = 0x100;
  // 40 + 40 + 60 letters: 128 from Latin Extended-A and 12 from Cyrillic.
  const std::string all = Letters(next, 140, 0);
  const std::string back = stand_ins.ToUtf8(Encode(stand_ins, all));
  EXPECT_EQ(back, all);
  // The codes run out only past kStandInCodes different characters.
  for (int k = 140; k < kStandInCodes; ++k) ASSERT_TRUE(stand_ins.CodeOf(Letters(next, 1, 0)).has_value());
  EXPECT_EQ(stand_ins.CodeOf(Letters(next, 1, 0)), std::nullopt);
  EXPECT_TRUE(stand_ins.CodeOf("a").has_value());
}

TEST(StandIns, NoFixedTextAndNoWordListHoldsAStandInCode) {
  const WordLists& lists = BuiltInLists();
  for (int k = 1; k <= 21; ++k)
    for (int i = 1; i <= lists.count[static_cast<std::size_t>(k)]; ++i)
      for (const char c : lists(k, i)) ASSERT_FALSE(IsStandInCode(static_cast<std::uint8_t>(c))) << k << " " << i;
  // The templates' own texts, through judgments of a plain pupil.
  RandomState state;
  TimeSourceRandom random(state, SteppingClock());
  const StudentRecord student = Student("Mario", "Rossi", "f", "storia");
  for (int round = 0; round < 200; ++round) {
    Composer composer;
    SyntheticVariables synthetic;
    ComposeNarrativeText(composer, lists, student, random);
    ComposeSyntheticText(composer, synthetic, lists, student, random);
    for (int panel = 1; panel <= 2; ++panel)
      for (int line = 1; line <= kPanelLines; ++line)
        for (const char c : composer.PanelLines(panel, line))
          ASSERT_FALSE(IsStandInCode(static_cast<std::uint8_t>(c))) << panel << " " << line;
  }
}

struct LongValues {
  std::string name;
  std::string first_name, surname, subject;  // UTF-8
  bool words;  // made of words that fit a line: then every line but a paragraph's last is full
};

std::vector<LongValues> LongCases() {
  char32_t next = 0x100;
  std::vector<LongValues> cases;
  // Braced values are evaluated left to right, so first name, surname and subject take their
  // letters from next in that order and share none.
  cases.push_back({"words of 7 letters", Letters(next, 40, 7), Letters(next, 40, 7), Letters(next, 60, 9), true});
  // Each case is encoded with a table of its own, so the letters may start again.
  next = 0x100;
  cases.push_back({"one word each", Letters(next, 40, 0), Letters(next, 40, 0), Letters(next, 60, 0), false});
  cases.push_back({"as schools write them", "Maria Chiara Francesca", "Nguyễn Văn Ștefănescu-Łukasiewicz",
                   "Tecnologie dell'informazione e della comunicazione", true});
  cases.push_back({"a subject of 60", "Zoë", "Çelik Ñañez", "religione cattolica/attività alternativa (lingua inglese - l2)",
                   true});
  return cases;
}

// The narrative as written out whole: every line, justified as the panel
// justifies it, in UTF-8.
std::vector<std::string> WrittenNarrative(const Composer& composer, const StandIns& stand_ins) {
  std::vector<std::string> lines;
  const int last = composer.narrative_last_line;
  for (int i = 1; i <= last; ++i) {
    std::string line = composer.PanelLines(1, i);
    // Stretching works on a copy, so the composer's line stays unjustified. It comes before ToUtf8
    // because a character is still one byte there, and the byte count is the width.
    JustifyLine(line, i, composer, last);
    lines.push_back(stand_ins.ToUtf8(line));
  }
  return lines;
}

TEST(StandIns, LongNamesAndSubjectsInAnyAlphabetAreJustifiedAndWhole) {
  RandomState state;
  TimeSourceRandom random(state, SteppingClock());
  for (const LongValues& c : LongCases()) {
    StandIns stand_ins;
    const StudentRecord student{Encode(stand_ins, c.first_name), Encode(stand_ins, c.surname), "f",
                                Encode(stand_ins, c.subject)};
    for (int round = 0; round < 300; ++round) {
      Composer composer;
      // Set before composing, since it bounds the lines the text may take; the checks below want
      // the last line short of it and nothing spilled over.
      composer.line_limit = kComposerLines;
      ComposeNarrativeText(composer, BuiltInLists(), student, random);
      ASSERT_LT(composer.narrative_last_line, kComposerLines) << c.name << ": room to spare";
      ASSERT_EQ(composer.past_last_line, "") << c.name;
      const std::vector<std::string> lines = WrittenNarrative(composer, stand_ins);
      std::string all;
      for (std::size_t k = 0; k < lines.size(); ++k) {
        const bool paragraph_end = k + 1 == lines.size() || lines[k + 1].starts_with("      ");
        ASSERT_FALSE(lines[k].empty()) << c.name << ", line " << k + 1;
        ASSERT_LE(Columns(lines[k]), 46u) << c.name << ": " << lines[k];
        // The search starts at 6 to pass over the indent. A line with no blank after that has no
        // gap to widen, as when a word of 40 letters stands alone, so it may stay short unless the
        // case promises words that fit.
        if (!paragraph_end && (c.words || lines[k].find(' ', 6) != std::string::npos)) {
          ASSERT_EQ(Columns(lines[k]), 46u) << c.name << ": " << lines[k];
        }
        all += lines[k];
      }
      all = WithoutBlanks(all);
      // Every value whole, where the template puts it.
      std::size_t at = 0;
      // The pieces follow the order of the template and each search starts where the last one
      // matched, so a value out of place fails. Blanks are removed on both sides, because cuts and
      // stretching change them.
      for (const std::string& piece :
           {"Ah," + c.surname + "," + c.surname + "!", "«" + c.first_name + ",", c.subject + "?»",
            "Allora" + c.first_name + "rispose«", "checapiiche" + c.first_name + c.surname}) {
        at = all.find(WithoutBlanks(piece), at);
        ASSERT_NE(at, std::string::npos) << c.name << ": " << piece << " in " << all;
      }
    }
  }
}

TEST(StandIns, LongNamesInAnyAlphabetFitTheSyntheticPanelWhole) {
  RandomState state;
  TimeSourceRandom random(state, SteppingClock());
  for (const LongValues& c : LongCases()) {
    StandIns stand_ins;
    const StudentRecord student{Encode(stand_ins, c.first_name), Encode(stand_ins, c.surname), "m",
                                Encode(stand_ins, c.subject)};
    for (int round = 0; round < 100; ++round) {
      Composer composer;
      composer.line_limit = kComposerLines;
      SyntheticVariables synthetic;
      ComposeSyntheticText(composer, synthetic, BuiltInLists(), student, random);
      ASSERT_EQ(composer.past_last_line, "") << c.name;
      // The text must end on a line that is shown, or the closing rhyme word would be lost from
      // view.
      ASSERT_LE(composer.line_no, kShownSyntheticLines) << c.name;
      std::string all;
      for (int line = 1; line <= kShownSyntheticLines; ++line) {
        const std::string text = stand_ins.ToUtf8(composer.PanelLines(2, line));
        ASSERT_LE(Columns(text), 22u) << c.name << ": " << text;
        all += text;
      }
      // The rhyme keeps the surname's letters it has no rule for.
      const std::string rhymed = stand_ins.ToUtf8(synthetic.rhymed_surname);
      // The suffix joins the whole surname, so the rhymed form starts with it. A surname in "a" is
      // let off because its ending is replaced, as Rocca gives Rocchetti.
      ASSERT_TRUE(rhymed.starts_with(c.surname) || c.surname.ends_with("a")) << rhymed;
      ASSERT_NE(WithoutBlanks(all).find(WithoutBlanks(c.first_name + rhymed)), std::string::npos) << c.name;
    }
  }
}

TEST(StandIns, TheRhymeTakesALetterWithoutARuleAsAnyOtherLetter) {
  // Ł, ș, ë and ă end a surname as a consonant without a rule does: the
  // suffix joins the whole surname (Martin + elli gives Martinelli).
  for (const std::string_view surname : {"Wójcikł", "Munteanș", "Zoë", "Ană"}) {
    StandIns stand_ins;
    const StudentRecord student{Encode(stand_ins, "Ana"), Encode(stand_ins, surname), "f", "storia"};
    Composer composer;
    SyntheticVariables synthetic;
    // One draw among six suffixes takes the sixth, "elli". The rhyme lists run in step with the
    // suffixes, from 14 for the first to 19 for the sixth.
    ForcedDraws draws({{6, 6}});
    RhymeSuffix(composer, synthetic, BuiltInLists(), student, draws);
    EXPECT_EQ(stand_ins.ToUtf8(synthetic.rhymed_surname), std::string(surname) + "elli");
    EXPECT_EQ(synthetic.rhyme_list_no, 19);
  }
}

}  // namespace
}  // namespace giudizio
