// giudizio --print: the output matches the panels of the screen for the same
// draws, its form, the options' refusals and the help.
#include "programs/command_line/print_mode.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <pty.h>
#include <unistd.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "batch/pupil_values.h"
#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "console/console.h"
#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"
#include "print_run.h"
#include "support/screen_testing.h"

namespace giudizio {
namespace {

using testing::AreaText;

using ::testing::HasSubstr;

// The generator's start every run of these tests takes unless it says otherwise.
constexpr std::uint32_t kStart = 0x123456;

using Outcome = PrintRun;

// Replaces the system's random source with a fixed start, so that a run without --seed can be
// repeated and compared with ScreenJudgments. A --seed among the arguments takes precedence over
// this start.
Outcome Print(std::vector<std::string> arguments, const std::string& input = "", std::uint32_t start = kStart) {
  PrintEnvironment environment;
  // Captured by value: the environment is moved away in the next statement, and the function
  // inside it has to carry its own copy of the start.
  environment.random_start = [start] { return start; };
  return RunPrint(std::move(arguments), input, std::move(environment));
}

// The values are in mixed case on purpose: after the batch form they must equal the StudentRecord
// in ScreenJudgments (Tizia, Caio, f, storia). Change one and the other has to follow. As an
// option given twice is refused, With can add options to this list but cannot override one of
// these.
const std::vector<std::string> kPupil = {"--print", "--first-name", "tizia", "--surname", "CAIO", "--sex", "F",
                                         "--subject", "Storia"};

// The cast makes the result unsigned, like the 46u and 22u it is compared with.
std::size_t Columns(const std::string& utf8) { return static_cast<std::size_t>(ValueLength(utf8)); }

// Takes the list by value, so the shared kPupil stays as it is. The additions go last, which is
// what lets a lone "--count" stand at the end with no value after it.
std::vector<std::string> With(std::vector<std::string> arguments, const std::vector<std::string>& more) {
  arguments.insert(arguments.end(), more.begin(), more.end());
  return arguments;
}

// What the main screen shows for `rounds` presses of 1 and 2, the screens'
// routines drawing from the batch runs' generator started at `start`.
std::string ScreenJudgments(int rounds, bool narrative, bool synthetic, std::uint32_t start = kStart) {
  // Everything from here to the record is built once per call and kept through all rounds. The
  // generator above all must run on from one round to the next, as it does within one --print run
  // with --count; built anew inside the loop, it would start each round from the same state.
  HeadlessFrontEnd front_end;
  Console console(front_end);
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  RunningRandom random(start);
  Composer composer;
  SyntheticVariables variables;
  const StudentRecord student{"Tizia", "Caio", "f", "storia"};
  std::vector<std::string> judgments;
  // Within a round the narrative comes first. Both kinds draw from the same generator, so the
  // other order would give both of them different draws and the texts would no longer match the
  // output.
  for (int round = 0; round < rounds; ++round) {
    if (narrative) {
      ComposeNarrative(console, composer, lists, student, random);
      // Read at once, before the next round composes into the same panel. Rows 4 to 19 and columns
      // 3 to 48 are 16 lines of 46 columns, the measures the test of the longest values uses.
      judgments.push_back(AreaText(console.Text(), 4, 19, 3, 48));
    }
    if (synthetic) {
      ComposeSynthetic(console, composer, variables, lists, student, random);
      // The right-hand panel: rows 6 to 21 and columns 55 to 76, that is 16 lines of 22 columns.
      judgments.push_back(AreaText(console.Text(), 6, 21, 55, 76));
    }
  }
  std::string text;
  // Each text already ends its own last line, so the one line end put between two of them makes
  // one empty line. None is added before the first or after the last.
  for (std::size_t k = 0; k < judgments.size(); ++k) text += (k ? "\n" : "") + judgments[k];
  return text;
}

// Five rounds rather than one, so that the match also covers the draws carried over from round to
// round and the separators between judgments.
TEST(PrintMode, TheOutputIsWhatTheScreenShowsForTheSameDraws) {
  const Outcome run = Print(With(kPupil, {"--count", "5"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, ScreenJudgments(5, true, true));
  // --seed N starts the generator at N instead of the system's random source.
  EXPECT_EQ(Print(With(kPupil, {"--count", "3", "--seed", "4242"})).out, ScreenJudgments(3, true, true, 4242));
}

TEST(PrintMode, TheGeneratorRunsOnWithoutRepeatingAJudgment) {
  // Under the clock-seeded draw, thousands of judgments within one clock
  // reading repeat after 256 draws; the batch generator does not.
  const Outcome run = Print(With(kPupil, {"--narrative", "--count", "3000"}));
  ASSERT_EQ(run.status, 0) << run.err;
  std::set<std::string> distinct;
  std::size_t total = 0;
  // Cuts the output at each narrative's opening. A piece begins at the six blanks before "Ah, ",
  // after the two line ends searched for, so the search from there finds the next opening and not
  // its own. The last piece runs to the end of the output.
  for (std::size_t at = 0, next; at < run.out.size(); at = next) {
    next = run.out.find("\n\n      Ah, ", at);
    next = next == std::string::npos ? run.out.size() : next + 2;
    distinct.insert(run.out.substr(at, next - at));
    ++total;
  }
  EXPECT_EQ(total, 3000u);
  // Leaves room for three chance repeats among 3000. A draw with a cycle of 256 would fall far
  // below this.
  EXPECT_GE(distinct.size(), 2997u);
}

TEST(PrintMode, TheSameSeedGivesTheSameTextsAndAnotherSeedOthers) {
  // The first two runs share the seed but not the system's start (1 and 2), so equal texts show
  // that --seed alone decides. The third shares its start with the first, so its difference can
  // come only from the seed. The second also covers the --seed=77 spelling.
  const Outcome one = Print(With(kPupil, {"--seed", "77", "--count", "4"}), "", 1);
  const Outcome again = Print(With(kPupil, {"--seed=77", "--count", "4"}), "", 2);
  const Outcome other = Print(With(kPupil, {"--seed", "78", "--count", "4"}), "", 1);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.out, again.out);
  EXPECT_NE(one.out, other.out);
  // Without --seed the start comes from the system, run by run.
  EXPECT_NE(Print(kPupil, "", 1).out, Print(kPupil, "", 2).out);
}

TEST(PrintMode, OneKindOfJudgmentAlone) {
  const Outcome narrative = Print(With(kPupil, {"--narrative", "--count", "2"}));
  ASSERT_EQ(narrative.status, 0) << narrative.err;
  EXPECT_EQ(narrative.out, ScreenJudgments(2, true, false));
  // "Come dice" opens each synthetic judgment, so its absence shows that none slipped in.
  EXPECT_THAT(narrative.out, ::testing::Not(HasSubstr("Come dice")));

  // Written out instead of taken from kPupil, which would supply the sex and the subject this run
  // has to do without.
  const Outcome synthetic = Print({"--print", "--first-name", "Mario", "--surname", "Rocca", "--synthetic"});
  ASSERT_EQ(synthetic.status, 0) << synthetic.err;  // no sex and no subject needed
  EXPECT_THAT(synthetic.out, ::testing::StartsWith("Come dice\n"));
  EXPECT_THAT(synthetic.out, HasSubstr(":\n\nMario Ro"));

  // Naming both kinds is the same as naming neither, and the order of the two options does not
  // change the order of the texts.
  const Outcome both = Print(With(kPupil, {"--synthetic", "--narrative"}));
  EXPECT_EQ(both.out, Print(kPupil).out);
}

TEST(PrintMode, EachJudgmentEndsCleanlyAndOneEmptyLineSeparatesThem) {
  const Outcome run = Print(With(kPupil, {"--count", "50"}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr(" \n")));
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("\n\n\n")));
  EXPECT_THAT(run.out, ::testing::EndsWith(".\n"));
  EXPECT_THAT(run.out, ::testing::Not(::testing::EndsWith("\n\n")));
  // Every narrative but the first follows a synthetic judgment's last line
  // ("....") and one empty line.
  std::size_t narratives = 0, separated = 0;
  // Starting again at `at + 1` moves the search past the opening just found; from `at` it would
  // find the same one forever.
  for (std::size_t at = run.out.find("      Ah, "); at != std::string::npos; at = run.out.find("      Ah, ", at + 1)) {
    ++narratives;
    // The first narrative stands at position 0, where the unsigned `at - 3` would wrap round to a
    // huge position. The check on `at` comes first and keeps compare from being called with it.
    if (at >= 3 && run.out.compare(at - 3, 3, ".\n\n") == 0) ++separated;
  }
  EXPECT_EQ(narratives, 50u);
  // One fewer than the narratives: the first has nothing before it.
  EXPECT_EQ(separated, 49u);
  // The first "Come dice" anywhere must be the one after an empty line; the 2 steps over the two
  // line ends. If neither were found the check would still fail, since npos + 2 wraps round to 1.
  EXPECT_EQ(run.out.find("Come dice"), run.out.find("\n\nCome dice") + 2);
}

TEST(PrintMode, NamesAndSubjectTakeTheBatchForm) {
  // Blanks at the ends trimmed, runs of blanks made one, each word capitalised.
  const Outcome run = Print({"--print", "--first-name= mARIA  luisa ", "--surname=de luca", "--sex=f",
                         "--subject=STORIA", "--narrative"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, ::testing::StartsWith("      Ah, De Luca, De Luca!\n"));
  EXPECT_THAT(run.out, HasSubstr("Maria Luisa"));
  EXPECT_THAT(run.out, HasSubstr("storia?»"));
  // The feminine form, which follows from --sex=f.
  EXPECT_THAT(run.out, HasSubstr("Questa "));
}

TEST(PrintMode, WrongOptionsAreRefusedWithAMessageAndStatusTwo) {
  // `message` is what follows "giudizio: " on the error stream. It is looked for as a part, so a
  // row may give only the beginning of a long message.
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // Some rows sit just past a limit: 16777216 is one above the highest seed, and the long surname
  // has 26 letters, a blank and 14 more, 41 characters, though its last 14 take two bytes each.
  // "--count -3" is refused for its value, while "--count --narrative" counts as a missing value.
  // --titolo after --title is a repeat, because both name the same option. The byte FF cannot
  // occur in UTF-8.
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
      {{"--print", "--first-name", "Mario", "--surname", "Abcdefghijklmnopqrstuvwxyz Łłłłłłłłłłłłłł", "--sex", "m",
        "--subject", "st"},
       "--surname: il valore è troppo lungo (41 caratteri, al massimo 40)"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject",
        "storia; geografia"},
       "--subject: il carattere «;» non è ammesso (si possono usare lettere di ogni alfabeto, cifre, spazi, "
       "apostrofi, trattini, parentesi, barre, punti, virgole, due punti e &)"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject",
        "lingua e letteratura italiana / storia e geografia / matematica"},
       "--subject: il valore è troppo lungo (63 caratteri, al massimo 60)"},
      {{"--print", "--first-name", "Mario", "--surname", "-Rossi", "--sex", "m", "--subject", "storia"},
       "--surname: il valore deve cominciare con una lettera"},
      {{"--print", "--first-name", "Mario", "--surname", "Ro$$i", "--sex", "m", "--subject", "storia"},
       "--surname: il carattere «$» non è ammesso (si possono usare lettere di ogni alfabeto, spazi, apostrofi e "
       "trattini)"},
      {With(kPupil, {"--seed", "16777216"}), "--seed: il valore dev'essere un numero intero da 0 a 16.777.215, non "
                                              "«16777216»"},
      {With(kPupil, {"--seed=-1"}), "--seed: il valore dev'essere un numero intero da 0 a 16.777.215, non «-1»"},
      {With(kPupil, {"--format", "pdf"}),
       "--format: il formato dev'essere testo, csv, json, html, xlsx oppure png, non «pdf»"},
      {With(kPupil, {"--title", "3B"}), "--title vale solo con --format html"},
      {With(kPupil, {"--format", "html", "--title", "3B", "--titolo", "3C"}),
       "--titolo: l'opzione è data più di una volta"},
      {{"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m", "--subject", "st$ria"},
       "--subject: il carattere «$» non è ammesso"},
      {With(kPupil, {"--format", "csv", "--separator", "|"}),
       "--separator: il separatore dev'essere ; , oppure tab, non «|»"},
      {With(kPupil, {"--separator", ","}), "--separator vale solo con --format csv"},
      {With(kPupil, {"--sheet", "2"}), "--sheet vale solo con --class, per un elenco .xlsx o .ods"},
      {{"--print", "--class", "3B.xlsx", "--sheet", ""}, "--sheet: manca il nome o il numero del foglio"},
      {{"--print", "--class", "-", "--surname", "Rossi"},
       "--surname non si usa con --class: nome, cognome e sesso vengono dall'elenco"},
      {{"--print", "--class"}, "--class: manca il valore"},
      {{"--print", "--first-name", "", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il valore è vuoto"},
      {{"--print", "--first-name=", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il valore è vuoto"},
      {{"--print", "--first-name", "Łukasz€", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il carattere «€» non è ammesso"},
      {{"--print", "--first-name", "Mario\xFF", "--surname", "Rossi", "--sex", "m", "--subject", "storia"},
       "--first-name: il testo non è in UTF-8 valido"},
      {With(kPupil, {"--colour"}), "opzione sconosciuta: «--colour»"},
      {With(kPupil, {"Rossi"}), "argomento inatteso: «Rossi»"},
  };
  // A refusal leaves the output empty, with no part of a judgment written, and points to the help.
  // The message is added to the first two checks so that a failure tells which row it came from.
  for (const Case& c : cases) {
    const Outcome run = Print(c.arguments);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    EXPECT_THAT(run.err, HasSubstr("giudizio: " + c.message));
    EXPECT_THAT(run.err, HasSubstr("giudizio --print --help"));
  }
}

TEST(PrintMode, TheSubjectIsCheckedOnlyWhereAJudgmentUsesIt) {
  // The same subject is refused in the table above, where a narrative is asked for too. The
  // synthetic judgment does without it, and without the sex.
  const Outcome run = Print({"--print", "--first-name", "Mario", "--surname", "Rossi", "--subject", "st$ria",
                             "--synthetic", "--seed", "1"});
  EXPECT_EQ(run.status, 0) << run.err;
}

TEST(PrintMode, NamesAndSubjectsAsRegistersHoldThemAreTaken) {
  // 21 and 30 characters fit; apostrophes, hyphens and capitals as registers
  // write them; a blank at the end is dropped.
  const Outcome run = Print({"--print", "--first-name", "anna-maria", "--surname", "DELL'ACQUA ", "--sex", "f",
                             "--subject", "Lingua e Letteratura Italiana", "--narrative"});
  EXPECT_EQ(run.status, 0) << run.err;
  // A capital follows the apostrophe as well as the start of the word, and the next check shows
  // the same after a hyphen. The subject goes the other way, to small letters.
  EXPECT_THAT(run.out, ::testing::StartsWith("      Ah, Dell'Acqua, Dell'Acqua!\n"));
  EXPECT_THAT(run.out, HasSubstr("Anna-Maria"));
  EXPECT_THAT(run.out, HasSubstr("letteratura italiana?»"));
}

// The text of a judgment read as prose: line ends and runs of blanks as one blank.
std::string Prose(const std::string& text) {
  std::string prose;
  for (const char c : text) {
    // A line end becomes a blank before the test for a run, so "Ah,\n  De" gives "Ah, De": the
    // line end is added as a blank and the two blanks after it are skipped. Going byte by byte
    // cannot split a letter, as no byte of a longer UTF-8 sequence equals a blank or a line end.
    const char d = c == '\n' ? ' ' : c;
    if (d == ' ' && !prose.empty() && prose.back() == ' ') continue;
    prose += d;
  }
  return prose;
}

TEST(PrintMode, TheLongestValuesFitBothPanelsAndNothingIsLost) {
  // 40-character names in letters of many alphabets, one with an
  // apostrophe, and a 60-character subject without a blank: every line within
  // its panel's width, every narrative whole to its full stop (past the 16
  // lines the screen shows, when it needs them), every name and the subject
  // in full.
  const std::string first = "Ștefan Łukasz Nguyễn Văn Ólafur Zoë Anăa", surname = "Dell'Ñañez Çelik Wójcik Munteanu Ăăăăăăă";
  // Sixty characters without a blank cannot fit in a line of 46, so the text has to break inside
  // the word.
  const std::string subject = "abcdefghijklmnopqrstuvwxyzàèéìòùłżźćńśąęőűøåæœşţșțăâîąęěščřž";
  for (const char* sex : {"m", "f"}) {
    const Outcome run = Print({"--print", "--first-name", first, "--surname", surname, "--sex", sex, "--subject",
                               subject, "--count", "400"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t narratives = 0, synthetics = 0, longer_than_the_panel = 0;
    std::size_t at = 0;
    while (at < run.out.size()) {
      // Each pass takes one narrative and the synthetic judgment after it. For "X.\n\nCome dice\n"
      // the match is at 2: the narrative is the first 3 bytes, its line end included, and the
      // rhyme starts at 4.
      const std::size_t synthetic = run.out.find("\n\nCome dice\n", at);
      // Has to stop the test here: the positions below are reckoned from this one, and npos + 1
      // would wrap round to 0.
      ASSERT_NE(synthetic, std::string::npos);
      const std::string narrative = run.out.substr(at, synthetic + 1 - at);
      std::size_t end = run.out.find("\n\n      Ah, ", synthetic + 2);
      // Keeps the rhyme's own line end and leaves out the one that makes the empty line.
      end = end == std::string::npos ? run.out.size() : end + 1;
      const std::string rhyme = run.out.substr(synthetic + 2, end - synthetic - 2);
      // Skips that empty line. After the last rhyme this is one past the size, which ends the
      // loop.
      at = end + 1;
      ++narratives;
      ++synthetics;
      std::size_t lines = 0;
      std::istringstream narrative_lines(narrative);
      for (std::string line; std::getline(narrative_lines, line); ++lines) EXPECT_LE(Columns(line), 46u) << line;
      if (lines > 16) ++longer_than_the_panel;
      EXPECT_THAT(narrative, ::testing::EndsWith(".\n"));
      const std::string prose = Prose(narrative);
      EXPECT_THAT(prose, HasSubstr("Ah, " + surname + ", " + surname + "!"));
      EXPECT_THAT(prose, HasSubstr("«" + first + ", "));
      // A subject longer than a line goes on at the start of the next.
      std::string unbroken = prose;
      // A subject broken over two lines has a blank inside it in the prose. With every blank
      // removed it is whole again, and it can be compared as it stands because it has none of its
      // own.
      std::erase(unbroken, ' ');
      EXPECT_THAT(unbroken, HasSubstr(subject + "?»"));
      EXPECT_THAT(prose, HasSubstr("capii che " + first + " " + surname + " "));
      std::istringstream rhyme_lines(rhyme);
      for (std::string line; std::getline(rhyme_lines, line);) EXPECT_LE(Columns(line), 22u) << line;
      // Only the start of the surname is required here. The 5 counts bytes: they are exactly
      // "Dell'", so the cut falls before the two-byte Ñ and not inside it.
      EXPECT_THAT(Prose(rhyme), HasSubstr(first + " " + surname.substr(0, 5)));
      EXPECT_THAT(rhyme, ::testing::EndsWith(".\n"));
    }
    EXPECT_EQ(narratives, 400u);
    EXPECT_EQ(synthetics, 400u);
    // Makes sure that narratives of more than 16 lines did occur; otherwise the checks above would
    // say nothing about them.
    EXPECT_GT(longer_than_the_panel, 0u);
  }
}

TEST(PrintMode, TheHelpExplainsEveryOptionInItalian) {
  // "zero" is no valid count and would be refused by itself; --help takes precedence over the
  // wrong option and gives status 0.
  const Outcome run = Print({"--print", "--count", "zero", "--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  for (const char* option : {"--first-name", "--surname", "--sex", "--subject", "--narrative", "--synthetic",
                             "--count", "--help", "--class", "--format", "--separator", "--output", "--seed"})
    EXPECT_THAT(run.out, HasSubstr(option));
  EXPECT_THAT(run.out, HasSubstr("Esempi:"));
  EXPECT_THAT(run.out, HasSubstr("giudizio --print --first-name Mario --surname Rossi --sex m --subject storia"));
  // The class: its roster, with an example, and the formats.
  EXPECT_THAT(run.out, HasSubstr("  nome;cognome;sesso;materia\n  Mario;Rossi;m;storia\n"));
  // The blanks on both sides tie the match to the format's entry in the list, not to a mention
  // such as "--format html".
  for (const char* format : {"testo", "csv", "json", "html", "xlsx"}) EXPECT_THAT(run.out, HasSubstr("  " + std::string(format) + " "));
  EXPECT_THAT(run.out, HasSubstr("giudizio --print --class 3B.csv --format html --output 3B.html"));
  // It reads in a terminal of 80 columns, every line whole.
  std::istringstream lines(run.out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t columns = 0;
    // Counts the bytes that begin a character: continuation bytes have the form 10xxxxxx. So "è",
    // bytes C3 A8, adds 1 for the first and 0 for the second.
    for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    EXPECT_LE(columns, 80u) << line;
  }
  EXPECT_THAT(run.out, ::testing::Not(HasSubstr("standard input")));
}

TEST(PrintMode, AnOutputThatCannotBeWrittenIsAFailure) {
  // Held as strings because argv needs pointers to writable characters, which literals do not
  // give. The array has to outlive the call.
  std::string arguments[] = {"giudizio", "--print", "--first-name", "Mario", "--surname", "Rossi", "--synthetic"};
  char* argv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data(), arguments[3].data(),
                  arguments[4].data(), arguments[5].data(), arguments[6].data(), nullptr};
  std::ostringstream out, err;
  // With badbit set beforehand every write to the stream fails, as on a full disk.
  out.setstate(std::ios::badbit);
  // Called directly, with the streams of this test, so that the broken one reaches it. The 7
  // leaves out the closing null pointer. Status 1 marks a run that failed, against 2 for options
  // that are refused.
  EXPECT_EQ(RunPrintMode(7, argv, out, err, PrintEnvironment{}), 1);
  EXPECT_THAT(err.str(), HasSubstr("non riesco a scrivere"));
}

TEST(PrintMode, ASpreadsheetIsNeverWrittenOnATerminal) {
  int terminal = -1, other = -1;
  ASSERT_EQ(::openpty(&terminal, &other, nullptr, nullptr, nullptr), 0);
  PrintEnvironment environment;
  // One end of a pseudo-terminal, which the system reports as a terminal. Both ends stay open
  // until the run is over.
  environment.out_fd = other;
  const PrintRun run = RunPrint({"--print", "--first-name", "Mario", "--surname", "Rossi", "--synthetic", "--format",
                                 "xlsx"},
                                "", environment);
  ::close(terminal);
  ::close(other);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_THAT(run.err, HasSubstr("un foglio di calcolo non si scrive sul terminale: dai il file con --output"));
  // Elsewhere (a pipe, a file) it is written: a zip container.
  const PrintRun piped = RunPrint({"--print", "--first-name", "Mario", "--surname", "Rossi", "--synthetic",
                                   "--format", "xlsx"});
  EXPECT_EQ(piped.status, 0) << piped.err;
  // The four bytes that begin the first entry of a zip file.
  EXPECT_THAT(piped.out, ::testing::StartsWith("PK\x03\x04"));
  // More judgment columns than a sheet has: refused before anything is composed.
  const PrintRun wide = RunPrint({"--print", "--first-name", "Mario", "--surname", "Rossi", "--synthetic",
                                  "--format", "xlsx", "--count", "9000"});
  // The 9000 rounds alone are under the limit of 16,384; it is the sheet's total of 18,004 columns
  // that passes it. The options are well formed, so the status is 1 and not 2.
  EXPECT_EQ(wide.status, 1);
  EXPECT_EQ(wide.out, "");
  EXPECT_EQ(wide.err, "giudizio: il foglio di calcolo avrebbe 18.004 colonne, più delle 16.384 che può avere: "
                      "scegli un --count più piccolo.\n");
}

}  // namespace
}  // namespace giudizio
