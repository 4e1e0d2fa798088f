// The console on the headless front-end: shows before waits, keys from a
// script, the end of a run.
#include "console/console.h"

#include <gtest/gtest.h>

#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

// A small routine: writes a prompt, reads keys until Enter, echoes them.
std::string Echo(Console& c) {
  c.SetTextScreen();
  c.SetForeground(2);
  c.WriteText("> ");
  std::string got;
  for (std::uint8_t k = c.ReadKey(); k != 13; k = c.ReadKey()) {
    got += static_cast<char>(k);
    c.WriteText(std::string(1, static_cast<char>(k)));
  }
  return got;
}

TEST(Console, HeadlessRunsARoutineFromAKeyScript) {
  HeadlessFrontEnd fe;
  Console c(fe);
  fe.Type(Keys("ciao\r"));
  EXPECT_EQ(Echo(c), "ciao");
  EXPECT_EQ(c.Text().RowUtf8(1).substr(0, 6), "> ciao");
  ASSERT_NE(fe.last_shown(), nullptr);
  // Shown before each of the five waits, the last one with every echo.
  EXPECT_EQ(fe.shows(), 5);
  EXPECT_EQ(fe.last_shown()->text.RowUtf8(1).substr(0, 6), "> ciao");
}

TEST(Console, ScriptRunningOutStopsTheRun) {
  HeadlessFrontEnd fe;
  Console c(fe);
  fe.Type(Keys("ab"));
  EXPECT_THROW(Echo(c), ScriptExhausted);
  EXPECT_EQ(c.Text().RowUtf8(1).substr(0, 4), "> ab");
}

TEST(Console, DiscardDropsKeysTypedAheadButNotLaterOnes) {
  HeadlessFrontEnd fe;
  Console c(fe);
  fe.TypeAhead(Keys("xyz"));
  fe.Type(Keys("a"));
  c.DiscardKeys();
  EXPECT_EQ(c.ReadKey(), 'a');
}

TEST(Console, KeysArrivingTogetherStayForTheNextRead) {
  HeadlessFrontEnd fe;
  Console c(fe);
  fe.TypeTogether(Keys("pq"));
  EXPECT_EQ(c.ReadKey(), 'p');
  EXPECT_EQ(c.PollKey(), "q");
  EXPECT_EQ(fe.waits(), 1);
}

TEST(Console, F1WithText1GivesOneToReadAndPoll) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetFunctionKeyText(1, "1");
  fe.Type({KeyStroke::Function(1), KeyStroke::Function(1), KeyStroke::Scan(scan::kUp)});
  EXPECT_EQ(c.ReadKey(), '1');
  EXPECT_EQ(c.PollKey(), "1");
  EXPECT_EQ(c.PollKey(), std::string("\0\x48", 2));
}

TEST(Console, BellShowsTheScreenFirst) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetTextScreen();
  c.WriteText("x");
  int shows_at_bell = -1;
  fe.OnBell([&] { shows_at_bell = fe.shows(); });
  c.Bell();
  EXPECT_EQ(fe.bells(), 1);
  EXPECT_EQ(shows_at_bell, 1);
  c.WriteText("\x07");  // a written bell rings too
  EXPECT_EQ(fe.bells(), 2);
}

TEST(Console, EndProgramClearsAndCarriesTheStatus) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetTextScreen();
  c.WriteText("bye");
  try {
    c.EndProgram(0);
    FAIL();
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(fe.last_shown()->text.RowUtf8(1), std::string(80, ' '));
}

TEST(Console, FatalErrorNamesItsPlace) {
  std::string report;
  try {
    Fatal("lista troppo lunga");
  } catch (const FatalError& e) {
    report = e.Report();
  }
  // A line end, the message, where it happened, a line end.
  ASSERT_FALSE(report.empty()) << "Fatal did not throw";
  EXPECT_EQ(report.front(), '\n');
  EXPECT_EQ(report.back(), '\n');
  EXPECT_EQ(report.find("lista troppo lunga"), 1u);
  EXPECT_NE(report.find("console_test.cpp:"), std::string::npos);
}

}  // namespace
}  // namespace giudizio
