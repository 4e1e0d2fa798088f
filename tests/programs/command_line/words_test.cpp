// The teacher's words on the command line: --words, GIUDIZIO_WORDS, the
// configuration folder's parole.txt, and a bad file that writes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "print_run.h"

namespace giudizio {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Gives each test a folder and an environment of its own, so that the words of whoever runs the
// tests cannot change the results.
class PrintWords : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process number and test name together keep tests apart, also when they run at the same time.
    folder_ = std::filesystem::temp_directory_path() /
              ("giudizio-words-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_ / "config" / "giudizio");
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    ::unsetenv("GIUDIZIO_WORDS");
  }
  // The variables stay set after a test; the next SetUp puts them right again.
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // `name` may lead into a subfolder, but that must exist already, as config/giudizio does after
  // SetUp.
  std::string Write(const std::string& name, const std::string& text) {
    const std::filesystem::path path = folder_ / name;
    std::ofstream(path) << text;
    return path.string();
  }

  static PrintRun Print(std::vector<std::string> more) {
    // The fixed seed makes two outputs comparable as whole strings: a difference comes from the
    // words used.
    std::vector<std::string> arguments = {"--print", "--first-name", "Mario", "--surname", "Rossi", "--sex", "m",
                                          "--subject", "storia", "--narrative", "--plain", "--seed", "5"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return RunPrint(arguments);
  }

  std::filesystem::path folder_;
};

// A single entry, so the tests know which epithet to expect.
constexpr const char* kWords = "# un epiteto solo\n[Epiteti]\nżółwik\n";

TEST_F(PrintWords, TheOptionsFileGivesItsWordsWithLettersBeyondTheScreen) {
  const PrintRun run = Print({"--words", Write("mie.txt", kWords)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_THAT(run.out, HasSubstr("Questo żółwik "));
  EXPECT_EQ(Print({"--parole", Write("mie.txt", kWords)}).out, run.out);
}

TEST_F(PrintWords, TheVariableAndTheConfigurationFolderAndTheEmptyOption) {
  // Taken while no words file exists, as the measure for the two empty settings below.
  const std::string built_in = Print({}).out;
  Write("config/giudizio/parole.txt", kWords);
  EXPECT_THAT(Print({}).out, HasSubstr("Questo żółwik "));
  // An empty option goes back to the built-in words although parole.txt is there.
  EXPECT_EQ(Print({"--words", ""}).out, built_in);
  ::setenv("GIUDIZIO_WORDS", Write("altre.txt", "[Epiteti]\nsomarone\n").c_str(), 1);
  // The variable wins over parole.txt, which is still in place; set but empty, it also leads to
  // the built-in words.
  EXPECT_THAT(Print({}).out, HasSubstr("Questo somarone "));
  ::setenv("GIUDIZIO_WORDS", "", 1);
  EXPECT_EQ(Print({}).out, built_in);
}

TEST_F(PrintWords, ABadFileWritesNothingAndTellsEachFault) {
  const std::string path = Write("mie.txt", "[Epiteti]\n\"\"\n[Rime]\n");
  const PrintRun run = Print({"--words", path});
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "giudizio: " + path + ", riga 2: la voce è vuota: scrivi una parola o togli la riga.\n" +
                         "giudizio: " + path +
                         ", riga 3: «Rime» non è il nome di una lista: scrivi uno dei titoli del modello (giudizio "
                         "--words-template), per esempio [Epiteti].\n");
  const PrintRun missing = Print({"--words", (folder_ / "nessuno.txt").string()});
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err, "giudizio: " + (folder_ / "nessuno.txt").string() + ": il file non esiste.\n");
}

}  // namespace
}  // namespace giudizio
