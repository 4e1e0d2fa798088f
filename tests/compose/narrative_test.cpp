// The narrative judgment: the worked example as buffer and as screen, the
// female and male forms, the draws in order, and the limits of the panel.
#include "compose/narrative.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compose/justify.h"
#include "compose_support.h"
#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

using namespace testing_support;
using namespace word_list;

// The worked example's draws, in the order the judgment makes them.
std::vector<std::pair<int, std::string_view>> WorkedExampleEntries(std::string_view connective = " ma") {
  // The order matters: the female endings test swaps entries by position, the epithet at 0 and the
  // endowment at 3, and the behaviours list is drawn twice, second and last. The connective brings
  // its own leading blank, because none is added before it.
  return {{kEpithets, "somarello"},     {kBehaviours, "si applica"},
          {kConnectives, connective},   {kEndowments, "è povero"},
          {kFaculties, "senso critico"}, {kRemarks, "Statemi a sentire."},
          {kTimeOpeners, "Un giorno"},  {kCircumstances, "pioveva"},
          {kSchoolCircumstances, "stavo spiegando"}, {kPlaces, "in corridoio"},
          {kQuestions, "hai il libro di"}, {kAnswers, "Non lo so."},
          {kBehaviours, "fa quello che può"}};
}

// Lines are cut at a blank so that none passes 46 characters. The second has 45 with its indent of
// six, and the next word "di" would make it 48.
const std::vector<std::string> kWorkedExampleLines = {
    "      Ah, Caio, Caio!",
    "      Questa somarella si applica ma è povera",
    "di senso critico.",
    "      Statemi a sentire. Un giorno (pioveva e",
    "stavo spiegando), ci trovavamo in corridoio e",
    "naturalmente le chiesi: «Tizia, hai il libro",
    "di storia?»",
    "      Allora Tizia rispose «Non lo so.»",
    "      Fu così che capii che Tizia Caio fa",
    "quello che può.",
};

// Gaps between words are widened to reach 46 characters; the indent is not a gap, and a
// paragraph's last line stays as it is. The line from "Fu" to "fa" has 41 characters with its
// indent, so five of its seven gaps are doubled.
const std::vector<std::string> kWorkedExampleRows = {
    "      Ah, Caio, Caio!",
    "      Questa  somarella si applica ma è povera",
    "di senso critico.",
    "      Statemi  a sentire. Un giorno (pioveva e",
    "stavo  spiegando), ci trovavamo in corridoio e",
    "naturalmente  le chiesi: «Tizia, hai il  libro",
    "di storia?»",
    "      Allora Tizia rispose «Non lo so.»",
    "      Fu  così  che  capii che Tizia  Caio  fa",
    "quello che può.",
};

// Takes the draws by value, so the caller's set is not used up. A judgment that makes too few
// draws fails here through left(). The result has all 20 lines, with empty strings below the text.
std::vector<std::string> Compose(const StudentRecord& student, ForcedDraws draws) {
  Composer composer;
  ComposeNarrativeText(composer, BuiltInLists(), student, draws);
  EXPECT_EQ(draws.left(), 0u);
  return PanelText(composer, 1, 1, 20);
}

// The lines joined again by the blanks the cuts removed: the text as written.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    // Empty lines below the text would add trailing blanks and break the EndsWith check. A
    // paragraph's own six blanks are kept.
    if (line.empty()) continue;
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

TEST(Narrative, TheWorkedExampleAsComposed) {
  std::vector<std::string> expected = kWorkedExampleLines;
  expected.resize(20);
  EXPECT_EQ(Compose(Student("Tizia", "Caio", "f", "storia"), ForcedDraws::Entries(WorkedExampleEntries())),
            expected);
}

TEST(Narrative, TheWorkedExampleAsShownOnTheScreen) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  Composer composer;
  ForcedDraws draws = ForcedDraws::Entries(WorkedExampleEntries());
  ComposeNarrative(console, composer, BuiltInLists(), Student("Tizia", "Caio", "f", "storia"), draws);

  const TextScreen& screen = console.Text();
  for (int row = 1; row <= 25; ++row) {
    // For rows 1 to 3 the difference is negative and wraps to a huge index, so row >= 4 is tested
    // before k is used. Row 4 gives k = 0 and row 13 gives k = 9, the last line.
    const std::size_t k = static_cast<std::size_t>(row - 4);
    const std::string expected = row >= 4 && k < kWorkedExampleRows.size() ? "  " + kWorkedExampleRows[k] : "";
    EXPECT_EQ(TrimRight(screen.RowUtf8(row)), expected) << "row " << row;
  }
  // Rows 4 to 19, columns 3 to 48 are written in colour 6 (the blanks too),
  // and nothing else.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool area = row >= 4 && row <= 19 && column >= 3 && column <= 48;
      EXPECT_EQ(screen.At(row, column).foreground, area ? 6 : 7) << row << "," << column;
    }
  }
  EXPECT_EQ(screen.Foreground(), 6);
  EXPECT_FALSE(screen.Row25Written());
  // The buffer keeps the text unjustified.
  EXPECT_EQ(PanelText(composer, 1, 1, 10), kWorkedExampleLines);
}

TEST(Narrative, AShorterJudgmentLeavesTheRowsBelowItBlank) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  Composer composer;
  for (int line = 1; line <= 20; ++line) composer.PanelLines(1, line) = std::string(46, 'x');
  console.MoveCursor(19, 3);
  console.WriteText(std::string(46, 'x'));
  ForcedDraws draws = ForcedDraws::Entries(WorkedExampleEntries());
  ComposeNarrative(console, composer, BuiltInLists(), Student("Tizia", "Caio", "f", "storia"), draws);
  // Ten lines fill rows 4 to 13, so rows 14 to 19 must be blanked, row 19 above all, where the
  // older text stood.
  for (int row = 14; row <= 19; ++row) EXPECT_EQ(TrimRight(console.Text().RowUtf8(row)), "") << row;
  // Lines 11 to 17 are emptied, 18 to 20 are left as they were.
  EXPECT_EQ(PanelText(composer, 1, 11, 17), std::vector<std::string>(7, ""));
  EXPECT_EQ(PanelText(composer, 1, 18, 20), std::vector<std::string>(3, std::string(46, 'x')));
}

TEST(Narrative, TheMaleFormsOfTheSameDraws) {
  std::vector<std::string> expected = kWorkedExampleLines;
  expected[1] = "      Questo somarello si applica ma è povero";
  expected[5] = "naturalmente gli chiesi: «Tizia, hai il libro";
  expected.resize(20);
  EXPECT_EQ(Compose(Student("Tizia", "Caio", "m", "storia"), ForcedDraws::Entries(WorkedExampleEntries())),
            expected);
}

TEST(Narrative, FemaleEndingsOfEpithetsAndEndowments) {
  struct Case {
    std::string_view sex, epithet, endowment, expected;
  };
  // "fanciullone" gives "fanciullona" and "è dotato" gives "è dotata", but "adorabile", "manca",
  // "è carente" and "dà prova" stay as drawn. A rule that replaced each final vowel would fail
  // here.
  const Case cases[] = {
      {"f", "somarello", "è dotato", "Questa somarella si applica ma è dotata di senso critico."},
      {"f", "fanciullone", "è poco dotato", "Questa fanciullona si applica ma è poco dotata di senso critico."},
      {"f", "adorabile furfantello", "manca", "Questa adorabile furfantella si applica ma manca di senso critico."},
      {"f", "piccino", "è carente", "Questa piccina si applica ma è carente di senso critico."},
      {"f", "disgraziato", "dà prova", "Questa disgraziata si applica ma dà prova di senso critico."},
      {"m", "somarello", "è dotato", "Questo somarello si applica ma è dotato di senso critico."},
      {"m", "adorabile furfantello", "è poco dotato",
       "Questo adorabile furfantello si applica ma è poco dotato di senso critico."},
      // Any other value of the sex gives the forms without "female".
      {"x", "somarello", "è dotato", "Questo somarello si applica ma è dotato di senso critico."},
  };
  for (const Case& c : cases) {
    auto entries = WorkedExampleEntries();
    entries[0].second = c.epithet;
    entries[3].second = c.endowment;
    // The epithets differ in length and move the cuts, so the sentence is looked for in the joined
    // text, not line by line.
    const std::string text = Joined(Compose(Student("Tizia", "Caio", c.sex, "storia"), ForcedDraws::Entries(entries)));
    EXPECT_THAT(text, ::testing::HasSubstr(std::string(c.expected))) << c.sex << " " << c.epithet;
    EXPECT_THAT(text, ::testing::HasSubstr(c.sex == "f" ? " le chiesi: «Tizia, " : " gli chiesi: «Tizia, "));
  }
}

TEST(Narrative, TheFirstConnectiveLeavesTwoBlanksSideBySide) {
  // This connective ends in a blank of its own and the judgment adds another before the endowment,
  // hence two. It begins with a full stop and so follows "applica" directly.
  auto entries = WorkedExampleEntries(". Forse è perché ");
  const std::vector<std::string> lines =
      Compose(Student("Tizia", "Caio", "f", "storia"), ForcedDraws::Entries(entries));
  EXPECT_EQ(lines[1], "      Questa somarella si applica. Forse è");
  EXPECT_EQ(lines[2], "perché  è povera di senso critico.");
  // Both blanks are gaps of the justified line.
  Composer composer;
  composer.PanelLines(1, 2) = Cp(lines[1]);
  composer.PanelLines(1, 3) = Cp("perché  è povera di senso critico.");
  // In the judgment this line ends its paragraph and would be left alone. A following line without
  // the six blanks makes it a middle line, which is stretched.
  composer.PanelLines(1, 4) = Cp("and on");
  std::string shown = composer.PanelLines(1, 3);
  // The line has 34 characters and needs 12 more blanks. The double blank counts as two gaps,
  // which makes six gaps gaining two each: six blanks after "perché" and three between the other
  // words.
  JustifyLine(shown, 3, composer);
  EXPECT_EQ(Cp437ToUtf8(shown), "perché      è   povera   di   senso   critico.");
}

TEST(Narrative, PiecesOfTheStudentRecordStandWhereTheyBelong) {
  const std::string text = Joined(Compose(Student("Mario", "De Luca", "m", "latino"),
                                          ForcedDraws::Entries(WorkedExampleEntries())));
  EXPECT_THAT(text, ::testing::StartsWith("      Ah, De Luca, De Luca!"));
  EXPECT_THAT(text, ::testing::HasSubstr("«Mario, hai il libro di latino?»"));
  EXPECT_THAT(text, ::testing::HasSubstr("      Allora Mario rispose «Non lo so.»"));
  EXPECT_THAT(text, ::testing::EndsWith("      Fu così che capii che Mario De Luca fa quello che può."));
}

TEST(Narrative, ALongSurnamePushesTheVerdictToLineThree) {
  const std::vector<std::string> lines = Compose(Student("Mario", "Abcdefghijklmnopqrstu", "m", "storia"),
                                                 ForcedDraws::Entries(WorkedExampleEntries()));
  // The indent, "Ah," and the first surname with its comma take 32 characters. The second with its
  // mark would bring that to 55, so it moves to the next line.
  EXPECT_EQ(lines[0], "      Ah, Abcdefghijklmnopqrstu,");
  EXPECT_EQ(lines[1], "Abcdefghijklmnopqrstu!");
  EXPECT_EQ(lines[2], "      Questo somarello si applica ma è povero");
}

TEST(Narrative, ALongJudgmentShowsSixteenLinesAndLineSixteenUnjustified) {
  // The longest entries and long names run the text past line 16.
  StudentRecord student = Student("Abcdefghij Klmnopqrst", "Abcdefghij Klmnopqrst", "m", "abcdefghijklmno");
  std::vector<std::pair<int, std::string_view>> entries = {
      {kEpithets, "adorabile furfantello"},
      {kBehaviours, "non riesco proprio a capire perché viene a scuola"},
      {kConnectives, ". Nelle materie per cui prova interesse"},
      {kEndowments, "è troppo dotato"},
      {kFaculties, "capacità di esprimersi con proprietà"},
      {kRemarks, "A proposito, vi voglio raccontare un aneddoto."},
      {kTimeOpeners, "La prima volta che ci siamo visti"},
      {kCircumstances, "si sentiva il fischio del treno in lontananza"},
      {kSchoolCircumstances, "capii subito che la lezione aveva annoiato tutti"},
      {kPlaces, "all'entrata della scuola"},
      {kQuestions, "anche nelle altre materie studi con tanto interesse come in"},
      {kAnswers, "Quello che mi chiede è contro i diritti dello studente."},
      {kBehaviours, "non riesco proprio a capire perché viene a scuola"},
  };
  HeadlessFrontEnd front_end;
  Console console(front_end);
  Composer composer;
  ForcedDraws draws = ForcedDraws::Entries(entries);
  ComposeNarrative(console, composer, BuiltInLists(), student, draws);
  ASSERT_FALSE(composer.PanelLines(1, 17).empty()) << "the text should reach line 17";
  for (int line = 1; line <= 20; ++line) EXPECT_LE(composer.PanelLines(1, line).size(), 46u) << line;
  // Line 16 is shown as it is, though the text goes on.
  EXPECT_EQ(TrimRight(ScreenText(console.Text(), 19, 3, 48)), Cp437ToUtf8(composer.PanelLines(1, 16)));
  EXPECT_EQ(TrimRight(console.Text().RowUtf8(20)), "");
}

TEST(Narrative, DrawsComeFromTheListsInTheirOrder) {
  ForcedDraws draws = ForcedDraws::Entries(WorkedExampleEntries());
  Composer composer;
  ComposeNarrativeText(composer, BuiltInLists(), Student("Tizia", "Caio", "f", "storia"), draws);
  // asked() gives the size of the list behind each draw: 27 epithets, 32 behaviours, 15
  // connectives and so on. 32 returns at the end because the closing sentence draws from the
  // behaviours again. A word added to one of these lists changes its number here.
  EXPECT_THAT(draws.asked(), ::testing::ElementsAre(27, 32, 15, 14, 23, 15, 13, 21, 18, 15, 17, 33, 32));
  EXPECT_EQ(composer.panel_no, 1);
  EXPECT_EQ(composer.list_no, kBehaviours);
  EXPECT_EQ(composer.draw_index, IndexOf(kBehaviours, "fa quello che può"));
}

TEST(Narrative, AnyDrawsAndNamesStayInsideThePanel) {
  // Names of many one-letter words make the most lines and gaps; long words
  // the longest runs without a blank.
  const StudentRecord students[] = {
      Student("Mario", "Rossi", "m", "storia"),
      Student("A B C D E F G H I J K", "A B C D E F G H I J K", "f", "a b c d e f g h"),
      Student("Abcdefghijklmnopqrstu", "Abcdefghijklmnopqrstu", "m", "abcdefghijklmno"),
  };
  RandomState state;
  TimeSourceRandom random(state, SteppingClock());
  for (const StudentRecord& student : students) {
    for (int round = 0; round < 300; ++round) {
      Composer composer;
      composer.PanelLines(2, 1) = "the other panel";
      ComposeNarrativeText(composer, BuiltInLists(), student, random);
      ASSERT_EQ(composer.PanelLines(1, 0), "");
      ASSERT_EQ(composer.PanelLines(2, 1), "the other panel");
      ASSERT_LE(composer.past_last_line.size(), 46u);
      for (int i = 1; i <= 20; ++i) ASSERT_LE(composer.PanelLines(1, i).size(), 46u) << student.surname << " " << i;
      for (int i = 1; i <= 16; ++i) {
        const std::string shown = NarrativeDisplayLine(composer, i);
        // A shown line has two permitted forms: stretched to exactly 46 characters, or the
        // buffer's line unchanged. One widened part of the way fails.
        ASSERT_TRUE(shown.size() == 46 || shown == composer.PanelLines(1, i)) << student.surname << " " << i;
        std::string words = shown, original = composer.PanelLines(1, i);
        std::erase(words, ' ');
        std::erase(original, ' ');
        ASSERT_EQ(words, original) << "justification keeps every character";
      }
    }
  }
}

}  // namespace
}  // namespace giudizio
