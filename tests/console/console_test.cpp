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

namespace giudizio {
namespace {

// A front-end whose clock moves by the time each show takes and each pause.
class TimedFrontEnd : public HeadlessFrontEnd {
 public:
  void Show(const Screens& screens) override {
    HeadlessFrontEnd::Show(screens);
    now_ns += show_ns;
  }
  void Pause(int delay_ms) override {
    pauses.push_back(delay_ms);
    now_ns += std::int64_t{delay_ms} * 1'000'000 + pause_late_ns;
  }
  std::int64_t SteadyClockNs() override { return now_ns; }
  std::int64_t now_ns = 1'000'000'000;
  std::int64_t show_ns = 0;
  std::int64_t pause_late_ns = 0;  // how much later than asked each pause ends
  std::vector<int> pauses;
};

TEST(ConsolePace, TheTimeSpentShowingAFrameCountsTowardsItsPause) {
  TimedFrontEnd fe;
  Console c(fe);
  c.SetGraphicsScreen();
  fe.show_ns = 5'000'000;
  c.ShowFrame(18);  // the first frame: nothing before it to count
  c.Graphics().SetPixel(0, 0, 1);
  c.ShowFrame(18);  // 5 ms showing: 13 ms left
  c.Graphics().SetPixel(0, 0, 2);
  fe.show_ns = 30'000'000;
  c.ShowFrame(18);  // showing took longer than the frame: no pause
  c.Graphics().SetPixel(0, 0, 3);
  fe.show_ns = 5'400'000;
  c.ShowFrame(18);  // 12.6 ms left: 13
  fe.now_ns += 300'000'000;  // a key wait between: the whole delay
  c.Graphics().SetPixel(0, 0, 4);
  c.ShowFrame(18);
  EXPECT_EQ(fe.pauses, (std::vector<int>{18, 13, 13, 18}));
}

TEST(ConsolePace, PausesThatEndLateDoNotSlowTheAnimation) {
  // Each frame takes 5.4 ms to show and each pause ends 0.3 ms late: counted
  // from when each pause ended, 40 frames would take 40 x 17.7 ms.
  TimedFrontEnd fe;
  Console c(fe);
  c.SetGraphicsScreen();
  fe.show_ns = 5'400'000;
  fe.pause_late_ns = 300'000;
  const std::int64_t start_ns = fe.now_ns;
  for (int i = 0; i < 40; ++i) {
    c.Graphics().SetPixel(i, 0, 1);
    c.ShowFrame(17);
  }
  const std::int64_t elapsed_ns = fe.now_ns - start_ns;
  EXPECT_GE(elapsed_ns, 40 * 17'000'000 + 5'400'000 - 1'000'000);
  EXPECT_LE(elapsed_ns, 40 * 17'000'000 + 5'400'000 + 1'000'000);
}

TEST(ConsolePace, HeadlessPausesAreTheWholeDelays) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetGraphicsScreen();
  for (int i = 0; i < 5; ++i) {
    c.Graphics().SetPixel(i, 0, 1);
    c.ShowFrame(17);
  }
  EXPECT_EQ(fe.paused_ms(), 5 * 17);
}

}  // namespace
}  // namespace giudizio
