// The command line: which action each argument list picks, and the texts.
#include "programs/command_line/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

namespace giudizio {
namespace {

using Action = Options::Action;

TEST(Options, ArgumentLists) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    bool symbols;
    std::string wrong;
  };
  const Case cases[] = {
      {{}, Action::kRun, false, ""},
      {{"--symbols"}, Action::kRun, true, ""},
      {{"--simboli"}, Action::kRun, true, ""},
      {{"--help"}, Action::kHelp, false, ""},
      {{"--version"}, Action::kVersion, false, ""},
      {{"--version", "--help"}, Action::kVersion, false, ""},
      {{"--symbols", "--help"}, Action::kHelp, true, ""},
      {{"--print"}, Action::kPrint, false, ""},
      {{"--print", "--help"}, Action::kPrint, false, ""},
      {{"--nome", "Mario", "--print"}, Action::kPrint, false, ""},
      {{"--aiuto"}, Action::kError, false, "--aiuto"},
      {{"--simboli", "-x", "--help"}, Action::kError, true, "-x"},
      {{"--symbol"}, Action::kError, false, "--symbol"},
      {{"mario"}, Action::kError, false, "mario"},
      {{"--help=1"}, Action::kError, false, "--help=1"},
      {{""}, Action::kError, false, ""},
  };
  for (const Case& c : cases) {
    const Options got = ParseOptions(c.arguments);
    std::string line;
    for (std::string_view a : c.arguments) line += std::string(a) + " ";
    EXPECT_EQ(got.action, c.action) << line;
    EXPECT_EQ(got.symbols, c.symbols) << line;
    EXPECT_EQ(got.wrong_argument, c.wrong) << line;
  }
}

TEST(Options, TheWordsFile) {
  struct Case {
    std::vector<std::string_view> arguments;
    Action action;
    std::optional<std::string> words;
    std::string error;
  };
  const Case cases[] = {
      {{"--words", "mie.txt"}, Action::kRun, "mie.txt", ""},
      {{"--window", "--parole=mie.txt"}, Action::kRun, "mie.txt", ""},
      {{"--words", ""}, Action::kRun, "", ""},
      {{"--words"}, Action::kError, std::nullopt, "--words: manca il nome del file."},
      {{"--parole", "--window"}, Action::kError, std::nullopt, "--parole: manca il nome del file."},
      {{"--words", "a", "--parole", "b"}, Action::kError, "a", "--parole: l'opzione è data due volte."},
      {{"--words-template"}, Action::kWordsTemplate, std::nullopt, ""},
  };
  for (const Case& c : cases) {
    const Options got = ParseOptions(c.arguments);
    EXPECT_EQ(got.action, c.action) << c.arguments.size();
    EXPECT_EQ(got.words, c.words) << c.arguments.size();
    EXPECT_EQ(got.error, c.error);
  }
  std::ostringstream out, err;
  EXPECT_EQ(AnswerOptions(ParseOptions(std::vector<std::string_view>{"--words"}), out, err), 2);
  EXPECT_EQ(err.str(), "giudizio: --words: manca il nome del file.\nPer l'elenco delle opzioni: giudizio --help\n");
}

TEST(Options, ArgcArgvSkipsTheProgramName) {
  char name[] = "giudizio";
  char help[] = "--help";
  char* argv[] = {name, help, nullptr};
  EXPECT_EQ(ParseOptions(1, argv).action, Action::kRun);
  EXPECT_EQ(ParseOptions(2, argv).action, Action::kHelp);
}

TEST(Options, HelpNamesEveryOption) {
  const std::string help = HelpText();
  for (const char* option : {"--print", "--print --help", "--symbols", "--simboli", "--help", "--version", "Esc", "F1",
                             "csv, json, html o xlsx"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
  EXPECT_TRUE(help.starts_with("Uso: giudizio"));
}

TEST(Options, Answers) {
  struct Case {
    std::vector<std::string_view> arguments;
    int status;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {{"--help"}, 0, HelpText(), ""},
      {{"--version"}, 0, VersionText(), ""},
      {{"--aiuto"}, 2, "",
       "giudizio: opzione sconosciuta: «--aiuto».\nPer l'elenco delle opzioni: giudizio --help\n"},
      {{"mario"}, 2, "", "giudizio: argomento inatteso: «mario».\nPer l'elenco delle opzioni: giudizio --help\n"},
      {{"--\x1B]0;x\x07\x1B[2J"}, 2, "",
       "giudizio: opzione sconosciuta: «--U+001B]0;xU+0007U+001B[2J».\nPer l'elenco delle opzioni: giudizio --help\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(AnswerOptions(ParseOptions(c.arguments), out, err), c.status);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), c.err);
  }
  EXPECT_TRUE(VersionText().starts_with("giudizio 1."));
}

TEST(Options, FailedWriteIsReported) {
  std::ostringstream out, err;
  out.setstate(std::ios::badbit);
  EXPECT_EQ(AnswerOptions(ParseOptions({"--help"}), out, err), 1);
  EXPECT_NE(err.str(), "");
}

}  // namespace
}  // namespace giudizio
