// giudizio --print: the output matches the panels of the screen for the same
// draws, its form, the options' refusals and the help.
#include "app/print/print_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "console/console.h"
#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

using ::testing::HasSubstr;

// A clock that moves on by one hundredth at every reading, from 11:59:59.00.
struct SteppingClock {
  // Kept in the clock object itself, so a new SteppingClock starts again from the first reading.
  int readings = 0;
  TimeOfDay operator()() {
    // 4319900 hundredths are 43199 seconds, or 11:59:59. Reading 0 gives 11:59:59.00 and reading
    // 100 gives 12:00:00.00, so longer runs also cross a change of second, minute and hour.
    const int hundredths = 4319900 + readings++;
    return {hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100};
  }
};

struct Outcome {
  int status;
  std::string out, err;
};

// Runs the mode as a command line would, with both streams caught. The default clock is made anew
// at each call, so two calls with the same arguments see the same times.
Outcome Print(std::vector<std::string> arguments, TimeSourceRandom::TimeSource clock = SteppingClock{}) {
  arguments.insert(arguments.begin(), "giudizio");
  std::vector<char*> argv;
  // The pointers lead into the strings of `arguments`, so they are gathered after the insert,
  // which may move the strings.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  // Closes the array as for main; the count passed to RunPrintMode leaves it out.
  argv.push_back(nullptr);
  std::ostringstream out, err;
  const int status = RunPrintMode(static_cast<int>(arguments.size()), argv.data(), out, err, std::move(clock));
  return {status, out.str(), err.str()};
}

// The odd capitals are deliberate test data: ScreenJudgments composes for "Tizia", "Caio", "f" and
// "storia", so the comparison also needs the options to be brought to that form.
const std::vector<std::string> kPupil = {"--print", "--first-name", "tizia", "--surname", "CAIO", "--sex", "F",
                                         "--subject", "Storia"};

// Works on its own copy, so kPupil stays the same for the other tests.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// The text of a screen area, row by row, as the teacher reads it: trailing
// blanks and the empty rows at the end left out.
std::string AreaText(const TextScreen& screen, int first_row, int last_row, int first_column, int last_column) {
  std::vector<std::string> rows;
  for (int row = first_row; row <= last_row; ++row) {
    std::string cp437;
    for (int column = first_column; column <= last_column; ++column)
      cp437 += static_cast<char>(screen.At(row, column).code);
    // On a row of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
    // erased.
    cp437.erase(cp437.find_last_not_of(' ') + 1);
    rows.push_back(Cp437ToUtf8(cp437));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string text;
  for (const std::string& row : rows) text += row + "\n";
  return text;
}

// What the main screen shows for `rounds` presses of 1 and 2 from the start
// of the process, the clock stepping as in Print.
std::string ScreenJudgments(int rounds, bool narrative, bool synthetic, TimeSourceRandom::TimeSource clock) {
  // Everything here is new at each call, the random state included, because the draws must begin
  // where those of a fresh print run begin.
  HeadlessFrontEnd front_end;
  front_end.SetClock(std::move(clock));
  Console console(front_end);
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  RandomState state;
  ClockRandom random(state, console);
  Composer composer;
  SyntheticVariables variables;
  // Composing directly skips the input fields, so the values are written in the form the fields
  // would give them.
  const StudentRecord student{"Tizia", "Caio", "f", "storia"};
  std::vector<std::string> judgments;
  for (int round = 0; round < rounds; ++round) {
    // The narrative comes first in each round, and both kinds draw from the same `random`:
    // swapping them would change the words of both.
    if (narrative) {
      ComposeNarrative(console, composer, lists, student, random);
      // Columns 3 to 48 are the 46 of the left panel. The text is read at once, before the next
      // round writes over it.
      judgments.push_back(AreaText(console.Text(), 4, 19, 3, 48));
    }
    if (synthetic) {
      ComposeSynthetic(console, composer, variables, lists, student, random);
      // Columns 55 to 76 are the 22 of the right panel.
      judgments.push_back(AreaText(console.Text(), 6, 21, 55, 76));
    }
  }
  std::string text;
  // Each judgment already ends with a newline, so the one added between two of them makes a single
  // empty line.
  for (std::size_t k = 0; k < judgments.size(); ++k) text += (k ? "\n" : "") + judgments[k];
  return text;
}

TEST(PrintMode, TheOutputIsWhatTheScreenShowsForTheSameDraws) {
  const Outcome run = Print(With(kPupil, {"--count", "5"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  // Five rounds of both kinds make ten judgments. A single extra or missing clock reading in
  // either path would shift the later draws, so the comparison covers the order of the draws as
  // well as the layout.
  EXPECT_EQ(run.out, ScreenJudgments(5, true, true, SteppingClock{}));
  // Under one fixed reading every draw differs only by the generator's low byte.
  const auto noon = [] { return TimeOfDay{12, 0, 0, 0}; };
  EXPECT_EQ(Print(With(kPupil, {"--count", "3"}), noon).out, ScreenJudgments(3, true, true, noon));
}

TEST(PrintMode, OneKindOfJudgmentAlone) {
  const Outcome narrative = Print(With(kPupil, {"--narrative", "--count", "2"}));
  ASSERT_EQ(narrative.status, 0) << narrative.err;
  EXPECT_EQ(narrative.out, ScreenJudgments(2, true, false, SteppingClock{}));
  // "Come dice" is how a synthetic judgment opens, so its absence shows that none slipped in.
  EXPECT_THAT(narrative.out, ::testing::Not(HasSubstr("Come dice")));

  const Outcome synthetic = Print({"--print", "--first-name", "Mario", "--surname", "Rocca", "--synthetic"});
  ASSERT_EQ(synthetic.status, 0) << synthetic.err;  // no sex and no subject needed
  EXPECT_THAT(synthetic.out, ::testing::StartsWith("Come dice\n"));
  EXPECT_THAT(synthetic.out, HasSubstr(":\n\nMario Ro"));

  // Naming both kinds, in either order, must equal naming neither. The outputs can be compared
  // because each Print call has its own clock.
  const Outcome both = Print(With(kPupil, {"--synthetic", "--narrative"}));
  EXPECT_EQ(both.out, Print(kPupil).out);
}

TEST(PrintMode, EachJudgmentEndsCleanlyAndOneEmptyLineSeparatesThem) {
  const Outcome run = Print(With(kPupil, {"--count", "50"}));
  ASSERT_EQ(run.status, 0) << run.err;
  // A blank before a newline would be a panel's padding left in the output.
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr(" \n")));
  // Three newlines in a row would be two empty lines, where one is the most allowed.
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("\n\n\n")));
  EXPECT_THAT(run.out, ::testing::EndsWith(".\n"));
  EXPECT_THAT(run.out, ::testing::Not(::testing::EndsWith("\n\n")));
  // Every narrative but the first follows a synthetic judgment's last line
  // ("....") and one empty line.
  std::size_t narratives = 0, separated = 0;
  // The six blanks and "Ah, " open a narrative, so each match counts one judgment.
  for (std::size_t at = run.out.find("      Ah, "); at != std::string::npos; at = run.out.find("      Ah, ", at + 1)) {
    ++narratives;
    // The size test keeps `at - 3` from wrapping below zero for the narrative at position 0. That
    // first one has nothing before it, hence 49 separated out of 50.
    if (at >= 3 && run.out.compare(at - 3, 3, ".\n\n") == 0) ++separated;
  }
  EXPECT_EQ(narratives, 50u);
  EXPECT_EQ(separated, 49u);
  // Looks at the first synthetic judgment, which follows a narrative: the first "Come dice" must
  // sit just after two newlines. If no such pair existed, npos + 2 would wrap to 1 and the two
  // sides would differ.
  EXPECT_EQ(run.out.find("Come dice"), run.out.find("\n\nCome dice") + 2);
}

TEST(PrintMode, NamesAndSubjectTakeTheFieldsForm) {
  // Uses the "--option=value" form, where other tests give the value as the next argument. The two
  // blanks inside the first name must survive, while the capitals are set right.
  const Outcome run = Print({"--print", "--first-name=mARIA  luisa", "--surname=de luca", "--sex=f",
                         "--subject=STORIA", "--narrative"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::StartsWith("      Ah, De Luca, De Luca!\n"));
  EXPECT_THAT(run.out, HasSubstr("Maria  Luisa"));
  EXPECT_THAT(run.out, HasSubstr("storia?»"));
  EXPECT_THAT(run.out, HasSubstr("Questa "));
}

TEST(PrintMode, WrongOptionsAreRefusedWithAMessageAndStatusTwo) {
  struct Case {
    std::vector<std::string> arguments;
    // The start of the message, without the program's name. It is matched as a part of the error
    // text, so an entry may stop early, as the one for the number too large does.
    std::string message;
  };
  // Each case has one fault, so the message can have only one cause. Note the two values that
  // begin with a dash: "-3" is read as a value and refused as a number, while "--narrative" after
  // --count counts as the next option, which leaves the value missing.
  const std::vector<Case> cases = {
      {{"--print", "--surname", "Rossi", "--sex", "m", "--subject", "storia"}, "manca --first-name"},
      {{"--print", "--first-name", "Mario", "--sex", "m", "--subject", "storia"}, "manca --surname"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--subject", "storia"}, "manca --sex"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m"}, "manca --subject"},
      {With(kPupil, {"--count"}), "--count: manca il valore"},
      {With(kPupil, {"--count", "0"}), "--count: il valore dev'essere un numero intero da 1 in su, non «0»"},
      {With(kPupil, {"--count", "-3"}), "--count: il valore dev'essere un numero intero da 1 in su, non «-3»"},
      {With(kPupil, {"--count=tre"}), "--count: il valore dev'essere un numero intero da 1 in su, non «tre»"},
      {With(kPupil, {"--count", "5x"}), "--count: il valore dev'essere un numero intero da 1 in su, non «5x»"},
      {With(kPupil, {"--count", "--narrative"}), "--count: manca il valore"},
      {With(kPupil, {"--count", "99999999999999999999999"}), "--count: il valore dev'essere un numero intero"},
      {With(kPupil, {"--sex", "m"}), "--sex: l'opzione è data più di una volta"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "x", "--subject", "storia"},
       "--sex: il valore dev'essere m oppure f, non «x»"},
      {{"--print", "--first-name", "Mario2", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il carattere «2» non è ammesso"},
      {{"--print", "--first-name", "Mario", "--surname", "D'Amico", "--sex", "m", "--subject", "storia"},
       "--surname: il carattere «'» non è ammesso"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "storia dell'arte"},
       "--subject: il carattere «'» non è ammesso"},
      {{"--print", "--first-name", " Mario", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il valore non può cominciare con uno spazio"},
      {{"--print", "--first-name", "Mario", "--surname", "Abcdefghijklmnopqrstuv", "--sex", "m", "--subject", "st"},
       "--surname: il valore è troppo lungo (al massimo 21 caratteri)"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "educazione fisica"},
       "--subject: il valore è troppo lungo (al massimo 15 caratteri)"},
      {{"--print", "--first-name", "", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il valore è vuoto"},
      {{"--print", "--first-name=", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il valore è vuoto"},
      {{"--print", "--first-name", "Łukasz", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il carattere «Ł» non è ammesso"},
      {{"--print", "--first-name", "Mario\xFF", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il testo non è in UTF-8 valido"},
      {With(kPupil, {"--colour"}), "opzione sconosciuta: «--colour»"},
      {With(kPupil, {"Rossi"}), "argomento inatteso: «Rossi»"},
  };
  for (const Case& c : cases) {
    const Outcome run = Print(c.arguments);
    EXPECT_EQ(run.status, 2) << c.message;
    // A refusal must come before any judgment is written, so that nothing half done reaches the
    // output.
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_THAT(run.err, HasSubstr("giudizio: " + c.message));
    EXPECT_THAT(run.err, HasSubstr("giudizio --print --help"));
  }
}

TEST(PrintMode, NamesAtTheFieldsLimitsAreTaken) {
  // 21 and 15 characters fit; a blank at the end is dropped as the field drops it.
  const Outcome run = Print({"--print", "--first-name", "Abcdefghij Klmnopqrst", "--surname", "Rossi ", "--sex", "m",
                         "--subject", "storiadellartee", "--narrative"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The comma right after "Rossi" shows that the blank at the end of the surname is gone.
  EXPECT_THAT(run.out, ::testing::StartsWith("      Ah, Rossi, Rossi!\n"));
}

TEST(PrintMode, TheHelpExplainsEveryOptionInItalian) {
  // "zero" alone would be refused with status 2; asking for the help wins over the wrong value
  // before it.
  const Outcome run = Print({"--print", "--count", "zero", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option : {"--first-name", "--surname", "--sex", "--subject", "--narrative", "--synthetic",
                             "--count", "--help"})
    EXPECT_THAT(run.out, HasSubstr(option));
  EXPECT_THAT(run.out, HasSubstr("Esempi:"));
  EXPECT_THAT(run.out, HasSubstr("giudizio --print --first-name Mario --surname Rossi --sex m --subject storia"));
}

TEST(PrintMode, AnOutputThatCannotBeWrittenIsAFailure) {
  // Builds its own arguments because Print makes its own streams, and this test needs one that
  // fails. They are strings and not literals, since argv wants characters that may be changed.
  std::string arguments[] = {"giudizio", "--print", "--first-name", "Mario", "--surname", "Rossi", "--synthetic"};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                  arguments[4].data(), arguments[5].data(), arguments[6].data(), nullptr};
  std::ostringstream out, err;
  // With badbit set every write to the stream fails, much as on a full disk.
  out.setstate(std::ios::badbit);
  // Status 1 is for output that failed, apart from the 2 of refused options. The 7 leaves out the
  // closing null pointer.
  EXPECT_EQ(RunPrintMode(7, argv, out, err), 1);
  EXPECT_THAT(err.str(), HasSubstr("non riesco a scrivere"));
}

}  // namespace
}  // namespace giudizio
