// The exit dialog's box, its arrow and its key table.
#include "screens/exit_dialog.h"

#include <gtest/gtest.h>

#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"
#include "support/screen_testing.h"
#include "screens/layout.h"

namespace giudizio {
namespace {

// Names the three ways out of the dialog, which reach the caller differently: the end is a
// ProgramEnd exception, while restarting and continuing are ordinary returns told apart by a flag
// of 1 or 0. RunDialog turns them into one value, so a single table can cover every key. The other
// tests call ExitDialog directly, to look at the screen at each wait and at a key typed early.
enum class Outcome { kEnd, kRestart, kContinue };

using testing::Cells;
using testing::operator+;

const std::vector<KeyStroke> kDown = {KeyStroke::Scan(scan::kDown)}, kUp = {KeyStroke::Scan(scan::kUp)},
                             kLeft = {KeyStroke::Scan(scan::kLeft)}, kRight = {KeyStroke::Scan(scan::kRight)},
                             kF1 = {KeyStroke::Function(1)}, kF5 = {KeyStroke::Function(5)};

struct DialogRun {
  Outcome outcome;
  std::int16_t restart_flag;
  std::size_t keys_left;
  // Stays at -1 when the dialog returns, so it cannot be mistaken for the status 0 of a normal
  // end.
  int end_status = -1;
  std::string screen;  // after the dialog, or after the end
};

// The keys arrive one per poll; a trailing "x" shows that the dialog stops
// reading at the key that acts.
DialogRun RunDialog(const std::vector<KeyStroke>& keys) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  // With these texts F1 types "1", so the ignored keys include a function key that yields a
  // character.
  for (int key = 1; key <= 4; ++key) console.SetFunctionKeyText(key, std::to_string(key));
  DrawPanels(console);
  front_end.Type(keys + Keys("x"));
  std::int16_t restart_flag = 0;
  // The exception is caught while the console is still alive, so the screen left by the end can be
  // read.
  try {
    ExitDialog(console, restart_flag);
  } catch (const ProgramEnd& end) {
    return {Outcome::kEnd, restart_flag, front_end.KeysLeft(), end.status, console.Text().ToUtf8()};
  }
  // Reached only when the dialog returns; after an end the colour is not checked.
  EXPECT_EQ(console.Text().Foreground(), 6);
  return {restart_flag == 1 ? Outcome::kRestart : Outcome::kContinue, restart_flag, front_end.KeysLeft(), -1,
          console.Text().ToUtf8()};
}

TEST(ExitDialog, KeyTable) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    Outcome outcome;
  };
  // The arrow starts on the first of three rows and goes round both ways: three downs lead back to
  // the end, and a single up leads to the last row, to continue. Letters act at once in either
  // case, wherever the arrow stands.
  const Case cases[] = {
      {"Space at once", Keys(" "), Outcome::kEnd},
      {"Enter at once", Keys("\r"), Outcome::kEnd},
      {"down, Enter", kDown + Keys("\r"), Outcome::kRestart},
      {"down twice, Enter", kDown + kDown + Keys("\r"), Outcome::kContinue},
      {"down three times, Enter", kDown + kDown + kDown + Keys("\r"), Outcome::kEnd},
      {"up, Space", kUp + Keys(" "), Outcome::kContinue},
      {"up twice, Enter", kUp + kUp + Keys("\r"), Outcome::kRestart},
      {"c", Keys("c"), Outcome::kContinue},
      {"C", Keys("C"), Outcome::kContinue},
      {"r", Keys("r"), Outcome::kRestart},
      {"R", Keys("R"), Outcome::kRestart},
      {"f", Keys("f"), Outcome::kEnd},
      {"F", Keys("F"), Outcome::kEnd},
      {"Esc", Keys("\x1b"), Outcome::kEnd},
      {"a direct key whatever the arrow marks", kDown + kDown + Keys("f"), Outcome::kEnd},
      {"another direct key", kDown + Keys("c"), Outcome::kContinue},
      {"ignored keys", Keys("1") + kF1 + kLeft + kRight + kF5 + Keys("xq\b\t0") + kDown + Keys("\r"),
       Outcome::kRestart},
  };
  for (const Case& c : cases) {
    const DialogRun run = RunDialog(c.keys);
    EXPECT_EQ(run.outcome, c.outcome) << c.name;
    // Only the trailing "x" is left: 0 would mean that a key was read after the choice, 2 or more
    // that the dialog stopped too early.
    EXPECT_EQ(run.keys_left, 1u) << c.name;
    if (run.outcome == Outcome::kEnd) {
      EXPECT_EQ(run.end_status, 0) << c.name;
      // A new TextScreen is the blank screen to compare with.
      EXPECT_EQ(run.screen, TextScreen().ToUtf8()) << c.name << ": the screen is cleared";
    }
    if (run.outcome == Outcome::kContinue) {
      EXPECT_EQ(run.restart_flag, 0) << c.name;
    }
  }
}

TEST(ExitDialog, BoxAndArrow) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  DrawPanels(console);
  std::vector<TextScreen> at_polls;
  // Each screen is copied as it is shown, because the dialog goes on changing the console's own.
  front_end.OnShow([&](const Screens& s) { at_polls.push_back(s.text); });
  front_end.Type(kDown + kDown + kDown + kUp + Keys("c"));
  std::int16_t restart_flag = 0;
  ExitDialog(console, restart_flag);
  ASSERT_EQ(at_polls.size(), 5u);  // the arrow changed before every poll

  const TextScreen& first = at_polls[0];
  EXPECT_EQ(Cells(first, 16, 52, 80), "╟───────────────────────────╢");
  EXPECT_EQ(Cells(first, 17, 52, 80), "║  → FINISCO                ║");
  EXPECT_EQ(Cells(first, 18, 52, 80), "║    RICOMINCIO             ║");
  EXPECT_EQ(Cells(first, 19, 52, 80), "║    CONTINUO               ║");
  // The frame is in colour 4, and so is the F of FINISCO at column 57; the arrow at column 55 is
  // in colour 6.
  EXPECT_EQ(first.At(16, 60).foreground, 4);
  EXPECT_EQ(first.At(17, 57).foreground, 4);
  EXPECT_EQ(first.At(17, 55).foreground, 6);
  // Down, down, down goes round to FINISCO; up goes back to CONTINUO.
  const int arrow_rows[] = {17, 18, 19, 17, 19};
  for (std::size_t i = 0; i < at_polls.size(); ++i) {
    for (int row = 17; row <= 19; ++row) {
      // Code 26 is the right arrow in code page 437. All three rows are looked at each time, so an
      // arrow left behind on the old row fails.
      EXPECT_EQ(at_polls[i].At(row, 55).code, row == arrow_rows[i] ? 26 : ' ') << "poll " << i << " row " << row;
    }
  }
  EXPECT_EQ(restart_flag, 0);
}

TEST(ExitDialog, KeyTypedBeforeTheBoxIsDrawnIsTheFirstItActsOn) {
  HeadlessFrontEnd front_end;
  Console console(front_end);
  console.SetTextScreen();
  // TypeAhead queues the key before the dialog starts. The dialog must not empty the queue when it
  // opens, or the "r" would be lost.
  front_end.TypeAhead(Keys("r"));
  std::int16_t restart_flag = 0;
  ExitDialog(console, restart_flag);
  EXPECT_EQ(restart_flag, 1);
}

}  // namespace
}  // namespace giudizio
