// Every way a run ends: its status, what the user is told, and the front-end
// given back before that.
#include "console/run.h"

#include <gtest/gtest.h>

#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

class RestoreCounting : public HeadlessFrontEnd {
 public:
  void Restore() override { ++restores; }
  int restores = 0;
};

TEST(Run, EveryEndingHasItsStatusAndMessage) {
  struct Case {
    const char* name;
    std::function<int(Console&)> program;
    RunEnding want;
  };
  const Case cases[] = {
      {"returns", [](Console&) { return 3; }, {3, ""}},
      {"FINISCO", [](Console& c) -> int { c.EndProgram(0); }, {0, ""}},
      {"a front-end's end with a message",
       [](Console&) -> int { throw FrontEndEnding(kFatalErrorStatus, "giudizio: il terminale è stato chiuso."); },
       {1, "giudizio: il terminale è stato chiuso.\n"}},
      {"a closed window", [](Console&) -> int { throw FrontEndEnding(0, ""); }, {0, ""}},
      {"an unexpected exception", [](Console&) -> int { throw std::logic_error("x"); },
       {kInternalErrorStatus, "giudizio: errore interno imprevisto: x\n"}},
      {"anything else thrown", [](Console&) -> int { throw 42; },
       {kInternalErrorStatus, "giudizio: errore interno imprevisto.\n"}},
  };
  for (const Case& c : cases) {
    RestoreCounting front_end;
    EXPECT_EQ(RunOnFrontEnd(front_end, c.program), c.want) << c.name;
    EXPECT_EQ(front_end.restores, 1) << c.name;
  }
}

TEST(Run, FatalErrorEndsWithItsReport) {
  RestoreCounting front_end;
  std::string report;
  const RunEnding ending = RunOnFrontEnd(front_end, [&report](Console&) -> int {
    try {
      Fatal("la lista 3 è vuota");
    } catch (const FatalError& e) {
      report = e.Report();
      throw;
    }
  });
  EXPECT_EQ(ending.status, kFatalErrorStatus);
  EXPECT_EQ(ending.message, report);
  EXPECT_NE(report.find("la lista 3 è vuota"), std::string::npos);
  EXPECT_EQ(front_end.restores, 1);
}

}  // namespace
}  // namespace giudizio
