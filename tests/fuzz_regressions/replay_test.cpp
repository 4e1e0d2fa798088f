// Every input the fuzzers saved, the crashes they found included, replayed
// through the fuzz cases: each must hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/harness/checked_run.h"
#include "fuzz/harness/fuzz_cases.h"
#include "screens/layout.h"

namespace giudizio::hardening {
namespace {

namespace fs = std::filesystem;
using FuzzCase = std::string (*)(const std::uint8_t*, std::size_t);

std::vector<fs::path> SavedInputs(const std::string& target) {
  std::vector<fs::path> files;
  for (const char* folder : {"corpus", "regressions"}) {
    const fs::path dir = fs::path(GIUDIZIO_FUZZ_DIR) / folder / target;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

void ReplayAll(const std::string& target, FuzzCase fuzz_case) {
  const std::vector<fs::path> files = SavedInputs(target);
  ASSERT_FALSE(files.empty()) << "no saved inputs for " << target << " under " << GIUDIZIO_FUZZ_DIR;
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string fault = fuzz_case(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(fault, "") << file;
  }
}

TEST(FuzzRegressions, EverySavedProgramInputHolds) { ReplayAll("program", FuzzProgramCase); }

TEST(FuzzRegressions, EverySavedKeyDecoderInputHolds) { ReplayAll("key_decoder", FuzzKeyDecoderCase); }

TEST(FuzzRegressions, EverySavedRosterInputHolds) { ReplayAll("roster", FuzzRosterCase); }
TEST(FuzzRegressions, EverySavedSpreadsheetInputHolds) { ReplayAll("spreadsheet", FuzzSpreadsheetCase); }

// The checks must see each broken rule; a sound state passes.
TEST(FuzzRegressions, TheChecksCatchEachBrokenRule) {
  struct Case {
    const char* name;
    void (*breaks)(Console&, ProgramState&);
    const char* fault_starts;
  };
  const Case cases[] = {
      {"sound", [](Console&, ProgramState&) {}, ""},
      {"row 25", [](Console& c, ProgramState&) { c.MoveCursor(25, 1), c.WriteText("x"); }, "a cell of row 25"},
      {"menu flag", [](Console&, ProgramState& s) { s.loop.menu_visible = 1; }, "MenuVisible is 1"},
      {"panel 1", [](Console&, ProgramState& s) { s.composer.PanelLines(1, 16) = std::string(47, 'a'); },
       "panel 1 line 16 has 47"},
      {"panel 2", [](Console&, ProgramState& s) { s.composer.PanelLines(2, 3) = std::string(23, 'a'); },
       "panel 2 line 3 has 23"},
      {"frame", [](Console& c, ProgramState&) { DrawPanels(c), c.MoveCursor(7, 50), c.WriteText("x"); },
       "panel 1's frame is broken at row 7, column 50"},
      {"keys", [](Console& c, ProgramState&) {
         for (int i = 0; i < 300; ++i) c.keyboard().Push(KeyStroke::Character('a'));
       }, ""},  // the queue drops what it cannot hold
  };
  for (const Case& test : cases) {
    HeadlessFrontEnd front_end;
    Console console(front_end);
    ProgramState state;
    test.breaks(console, state);
    const std::string fault = CheckAtWait(console, state);
    EXPECT_EQ(fault.substr(0, std::string(test.fault_starts).size()), test.fault_starts) << test.name << ": " << fault;
    if (*test.fault_starts == 0) {
      EXPECT_EQ(fault, "") << test.name;
    }
  }
}

}  // namespace
}  // namespace giudizio::hardening
