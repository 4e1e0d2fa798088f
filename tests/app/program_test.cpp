// The program's flow on the headless console: the set-up of the main screen,
// the main loop's commands and menu, the restart and the end.
#include "app/program.h"

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "programs/headless/headless_program.h"
#include "screens/layout.h"

namespace giudizio {
namespace {

using testing::Flow;
using testing::operator+;
using testing::F;
using testing::Scan;
using testing::kEnter;
using testing::kEsc;

TEST(SetUpMainScreen, AsksThePupilAndSubjectThenComposesBothJudgments) {
  Flow flow;
  flow.front_end.SetClock(TimeOfDay{10, 30, 15, 25});
  // The dialogs run on a screen that shows only the status frame.
  int dialog_shows = 0;
  flow.front_end.OnShow([&](const Screens& s) {
    for (int row = 1; row <= 20; ++row) {
      for (int column = 1; column <= 80; ++column) {
        if (s.text.At(row, column).code != ' ') {
          ADD_FAILURE() << "row " << row << " column " << column << " written during the dialogs";
          return;
        }
      }
    }
    ++dialog_shows;
  });
  flow.SetUp();
  EXPECT_GE(dialog_shows, 5);
  EXPECT_EQ(flow.state->student.first_name, "Mario");
  EXPECT_EQ(flow.state->student.surname, "Rossi");
  EXPECT_EQ(flow.state->student.sex, "m");
  EXPECT_EQ(flow.state->student.subject, "storia");
  EXPECT_EQ(flow.front_end.bells(), 1 + 2 + 2);  // the set-up's, the two prompts', the sex box's
  EXPECT_FALSE(flow.MenuShown());
  EXPECT_EQ(flow.Cells(4, 3, 10), "      Ah");  // the narrative judgment's first line
  testing::ExpectGolden("main_screen_judgments.txt", flow.console.Text().Dump());
}

TEST(SetUpMainScreen, AKeyTypedDuringThePresentationAnswersTheWaitAtOnce) {
  Flow flow;
  flow.front_end.TypeAhead(Keys("z"));
  flow.front_end.Type(Keys("mario\rrossi\rmstoria\r"));
  SetUpMainScreen(flow.console, *flow.state, flow.random);
  EXPECT_EQ(flow.state->student.subject, "storia");
  EXPECT_EQ(flow.front_end.KeysLeft(), 0u);
}

TEST(SetUpMainScreen, TheBellAndTheKeyComeOnThePresentationScreen) {
  // No key: the set-up stops at its first wait, the one for the key after
  // the bell, with the presentation still on the screen.
  Flow flow;
  flow.console.SetGraphicsScreen();
  flow.console.WriteText("presentazione");
  EXPECT_THROW(SetUpMainScreen(flow.console, *flow.state, flow.random), ScriptExhausted);
  EXPECT_EQ(flow.front_end.bells(), 1);
  EXPECT_EQ(flow.front_end.waits(), 1);
  ASSERT_NE(flow.front_end.last_shown(), nullptr);
  EXPECT_EQ(flow.front_end.last_shown()->mode, ScreenMode::kGraphics);
  EXPECT_EQ(flow.console.screens().mode, ScreenMode::kGraphics);
}

// The menu box and the commands after one pass or a few, for every kind of key.
TEST(MainLoop, MenuAndCommands) {
  struct Case {
    const char* name;
    std::vector<KeyStroke> keys;
    bool menu_shown;
    bool narrative;  // composed again
    bool synthetic;
  };
  const std::vector<KeyStroke> pupil = Keys("\r\rx");  // keeps Mario Rossi
  const Case cases[] = {
      {"another key shows the menu", Keys("x"), true, false, false},
      {"and the next hides it", Keys("xy"), false, false, false},
      {"a third shows it again", Keys("xyz"), true, false, false},
      {"Enter, Space, Backspace, Tab, digits", Keys("\r \b\t05"), false, false, false},
      {"cursor up", Scan(scan::kUp), true, false, false},
      {"cursor keys, F5, F10, Alt+A", Scan(scan::kUp) + Scan(scan::kLeft) + F(5) + F(10) + Scan(30), true, false,
       false},
      {"Ctrl+A", Keys("\x01"), false, false, false},
      {"Ctrl+B after the menu was shown", Keys("x\x02"), false, false, false},
      {"Ctrl+C, Ctrl+D", Keys("\x03\x04"), false, false, false},
      {"Ctrl+E is another key", Keys("\x05"), true, false, false},
      {"1", Keys("1"), false, true, false},
      {"1 with the menu shown", Keys("x1"), false, true, false},
      {"F1", F(1), false, true, false},
      {"2", Keys("2"), false, false, true},
      {"F2 with the menu shown", Keys("x") + F(2), false, false, true},
      {"3", Keys("3") + pupil, true, false, false},
      {"F3 with the menu shown", Keys("x") + F(3) + pupil, true, false, false},
      {"4", Keys("4") + kEnter, true, false, false},
      {"F4", F(4) + kEnter, true, false, false},
      {"Esc, then CONTINUO", kEsc + Keys("c"), false, false, false},
      {"Esc, then CONTINUO with the menu shown", Keys("x") + kEsc + Keys("c"), false, false, false},
      {"Esc, down, down, Enter", kEsc + Scan(scan::kDown) + Scan(scan::kDown) + kEnter, false, false, false},
  };
  for (const Case& c : cases) {
    Flow flow;
    flow.SetUp();
    // Marks in both text areas show whether a judgment was composed again.
    flow.console.MoveCursor(4, 3);
    flow.console.WriteText("#");
    flow.console.MoveCursor(6, 55);
    flow.console.WriteText("#");
    flow.Loop(c.keys);
    EXPECT_EQ(flow.MenuShown(), c.menu_shown) << c.name;
    EXPECT_EQ(flow.state->loop.menu_visible, c.menu_shown ? -1 : 0) << c.name;
    EXPECT_EQ(flow.Cells(4, 3, 3) != "#", c.narrative) << c.name;
    EXPECT_EQ(flow.Cells(6, 55, 55) != "#", c.synthetic) << c.name;
    EXPECT_EQ(flow.state->loop.restart_flag, 0) << c.name;
    if (!c.menu_shown) {
      for (int row = 14; row <= 19; ++row) EXPECT_EQ(flow.Cells(row, 52, 80), "║" + std::string(27, ' ') + "║") << c.name;
    }
  }
}

TEST(MainLoop, KeyCodeIsTheCharacterOrZero) {
  struct Case {
    std::vector<KeyStroke> key;
    std::int16_t code;
  };
  const Case cases[] = {{Keys("x"), 'x'}, {Scan(scan::kUp), 0}, {F(7), 0}, {Keys("à"), 133}, {Keys("\x05"), 5}};
  for (const Case& c : cases) {
    Flow flow;
    flow.SetUp();
    flow.Loop(c.key);
    EXPECT_EQ(flow.state->loop.key_code, c.code) << Describe(c.key.front());
  }
}

TEST(MainLoop, KeysTypedWhileACommandRunsAreDropped) {
  // One press of 1, and four keys arriving together, the last of which would
  // show the menu: both compose once (the clock is read once a draw).
  Flow once;
  once.SetUp();
  const long set_up_reads = once.clock_hundredths;
  once.Loop(Keys("1"));
  Flow together;
  together.SetUp();
  together.front_end.TypeTogether(Keys("111x"));
  EXPECT_THROW(MainLoop(together.console, *together.state, together.random), ScriptExhausted);
  EXPECT_FALSE(together.MenuShown());
  EXPECT_EQ(together.front_end.KeysLeft(), 0u);
  EXPECT_GT(once.clock_hundredths, set_up_reads);
  EXPECT_EQ(together.clock_hundredths, once.clock_hundredths);
}

TEST(MainLoop, ChangingThePupilComposesNothing) {
  Flow flow;
  flow.SetUp();
  flow.Loop(Keys("3anna\rbianchi\rf"));
  EXPECT_EQ(flow.state->student.first_name, "Anna");
  EXPECT_EQ(flow.state->student.surname, "Bianchi");
  EXPECT_EQ(flow.state->student.sex, "f");
  EXPECT_EQ(flow.Cells(22, 3, 20), "Nome:    Anna     ");
  EXPECT_TRUE(flow.MenuShown());
  // The judgments still name Mario Rossi.
  EXPECT_NE(flow.Cells(4, 3, 48).find("Rossi"), std::string::npos);
}

// Whom each panel was composed for follows the compositions, not the pupil
// dialog: after a change of pupil and "1" the panels hold two pupils'.
TEST(MainLoop, EachPanelKeepsWhomItWasComposedFor) {
  Flow flow;
  flow.SetUp();
  const ComposedFor& composed = flow.state->composed_for;
  EXPECT_EQ(composed.narratives, 1u);
  EXPECT_EQ(composed.synthetics, 1u);
  EXPECT_EQ(composed.narrative.surname, "Rossi");
  flow.Loop(Keys("3anna\rbianchi\rf"));
  EXPECT_EQ(composed.narrative.surname, "Rossi");
  EXPECT_EQ(composed.synthetic.surname, "Rossi");
  flow.Loop(Keys("1"));
  EXPECT_EQ(composed.narrative.first_name, "Anna");
  EXPECT_EQ(composed.narrative.surname, "Bianchi");
  EXPECT_EQ(composed.narrative.subject, "storia");
  EXPECT_EQ(composed.synthetic.surname, "Rossi");
  EXPECT_EQ(composed.narratives, 2u);
  flow.Loop(Keys("4arte\r2"));
  EXPECT_EQ(composed.synthetic.surname, "Bianchi");
  EXPECT_EQ(composed.synthetic.subject, "arte");
  EXPECT_EQ(composed.synthetics, 2u);
  EXPECT_EQ(composed.narrative.subject, "storia");
}

TEST(MainLoop, RicominciaReturnsWithTheExitBoxStillShown) {
  Flow flow;
  flow.SetUp();
  flow.front_end.Type(kEsc + Keys("r"));
  MainLoop(flow.console, *flow.state, flow.random);
  EXPECT_EQ(flow.state->loop.restart_flag, 1);
  EXPECT_EQ(flow.state->loop.menu_visible, 0);
  EXPECT_EQ(flow.Cells(18, 57, 66), "RICOMINCIO");
}

TEST(MainLoop, ExitDialogOpensOverAHiddenMenu) {
  // The menu is shown when Esc comes: it is hidden before the dialog draws
  // its box, so no menu line shows through the dialog.
  Flow flow;
  flow.SetUp();
  std::vector<TextScreen> at_waits;
  flow.front_end.OnShow([&](const Screens& s) { at_waits.push_back(s.text); });
  flow.Loop(Keys("x") + kEsc);
  // The waits: for "x", for Esc with the menu shown, the dialog's first poll.
  ASSERT_EQ(at_waits.size(), 3u);
  EXPECT_EQ(testing::Cells(at_waits[1], 15, 54, 73), "1 - GIUD. SAPIENTOSO");
  const TextScreen& dialog = at_waits[2];
  const std::string blank = "║" + std::string(27, ' ') + "║";
  EXPECT_EQ(testing::Cells(dialog, 14, 52, 80), blank);
  EXPECT_EQ(testing::Cells(dialog, 15, 52, 80), blank);
  EXPECT_EQ(testing::Cells(dialog, 16, 52, 80), "╟───────────────────────────╢");
  EXPECT_EQ(testing::Cells(dialog, 17, 52, 80), "║  → FINISCO                ║");
  EXPECT_EQ(testing::Cells(dialog, 18, 52, 80), "║    RICOMINCIO             ║");
  EXPECT_EQ(testing::Cells(dialog, 19, 52, 80), "║    CONTINUO               ║");
}

TEST(MainLoop, AKeyArrivingWithEscIsTheDialogsFirstKey) {
  for (const char* key : {"r", "c"}) {
    Flow flow;
    flow.SetUp();
    flow.front_end.TypeTogether(kEsc + Keys(key));
    if (std::string(key) == "r") {
      MainLoop(flow.console, *flow.state, flow.random);
      EXPECT_EQ(flow.state->loop.restart_flag, 1);
    } else {
      EXPECT_THROW(MainLoop(flow.console, *flow.state, flow.random), ScriptExhausted);
      EXPECT_EQ(flow.state->loop.restart_flag, 0);
      EXPECT_FALSE(flow.MenuShown());
    }
    EXPECT_EQ(flow.front_end.KeysLeft(), 0u) << key;
  }
}

TEST(MainLoop, EscEscEndsWithStatusZeroOnAClearedScreen) {
  Flow flow;
  flow.SetUp();
  flow.front_end.Type(kEsc + kEsc);
  try {
    MainLoop(flow.console, *flow.state, flow.random);
    ADD_FAILURE() << "the loop returned";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 0);
  }
  EXPECT_EQ(flow.console.Text().ToUtf8(), TextScreen().ToUtf8());
  EXPECT_EQ(flow.front_end.last_shown()->text.ToUtf8(), TextScreen().ToUtf8());
}

// The whole program: the title's key, the key after the presentation, the
// set-up; then `keys`.
std::vector<KeyStroke> FirstRun(const std::vector<KeyStroke>& keys) {
  return Keys(" ") + testing::FirstSetUpKeys() + keys;
}

TEST(RunHeadlessProgram, FromTheTitleToFinisco) {
  HeadlessFrontEnd front_end;
  front_end.SetClock(TimeOfDay{9, 0, 0, 0});
  RandomState random_state;
  front_end.Type(FirstRun(Keys("12x") + F(1) + kEsc + kEsc));
  EXPECT_EQ(RunHeadlessProgram(front_end, random_state), 0);
  EXPECT_EQ(front_end.KeysLeft(), 0u);
  ASSERT_NE(front_end.last_shown(), nullptr);
  EXPECT_EQ(front_end.last_shown()->mode, ScreenMode::kText);
  EXPECT_EQ(front_end.last_shown()->text.ToUtf8(), TextScreen().ToUtf8());
  EXPECT_FALSE(front_end.last_shown()->key_line_visible);
  EXPECT_NE(random_state.value, RandomState{}.value);
}

TEST(RunHeadlessProgram, ScriptRunningOutIsReported) {
  HeadlessFrontEnd front_end;
  RandomState random_state;
  front_end.Type(FirstRun(Keys("1")));
  EXPECT_THROW(RunHeadlessProgram(front_end, random_state), ScriptExhausted);
  ASSERT_NE(front_end.last_shown(), nullptr);
  EXPECT_EQ(front_end.last_shown()->text.RowUtf8(2).substr(0, 3), "║");
}

// Runs RunProgram on `keys` until the script runs out.
void RunUntilScriptEnds(Flow& flow, const std::vector<KeyStroke>& keys) {
  flow.front_end.Type(keys);
  EXPECT_THROW(RunProgram(flow.console, *flow.state, flow.random_state), ScriptExhausted);
}

TEST(RunProgram, RestartClearsTheStateButNotTheRandomGenerator) {
  // The same first run, once to its main loop and once on to a restart that
  // stops at the first name's field.
  Flow first(Flow::Start::kAtTheTitle);
  RunUntilScriptEnds(first, FirstRun({}));
  ASSERT_EQ(first.state->student.subject, "storia");

  Flow again(Flow::Start::kAtTheTitle);
  // Each play of the title begins with a graphics screen shown after the text
  // screen (or first of all).
  int titles = 0;
  ScreenMode last_mode = ScreenMode::kText;
  again.front_end.OnShow([&](const Screens& s) {
    titles += s.mode == ScreenMode::kGraphics && last_mode == ScreenMode::kText;
    last_mode = s.mode;
  });
  RunUntilScriptEnds(again, FirstRun(kEsc + Keys("r") + Keys(" q") + kEnter));
  EXPECT_EQ(titles, 2);  // the title played again after RICOMINCIO

  ProgramState fresh;
  LoadWordLists(fresh.lists, fresh.read_position);
  EXPECT_EQ(again.state->lists, fresh.lists);
  EXPECT_EQ(again.state->read_position.offset, fresh.read_position.offset);
  EXPECT_EQ(again.state->student.first_name, "");  // Enter kept the empty name: asked again
  EXPECT_EQ(again.state->student.surname, "");
  EXPECT_EQ(again.state->student.subject, "");
  EXPECT_EQ(again.state->composer, Composer{});
  EXPECT_EQ(again.state->loop, MainLoopState{});
  EXPECT_EQ(again.state->composed_for, ComposedFor{});
  EXPECT_EQ(again.state->edit_result, "");
  // Nothing was drawn since the restart, and the generator went on from
  // where the first run left it.
  EXPECT_EQ(again.random_state.value, first.random_state.value);
  EXPECT_NE(again.random_state.value, RandomState{}.value);
}

TEST(RunProgram, AfterARestartEscAndContinuoGoesOn) {
  HeadlessFrontEnd front_end;
  RandomState random_state;
  front_end.Type(FirstRun(kEsc + Keys("r")) + FirstRun(kEsc + Keys("c") + Keys("x") + kEsc + kEsc));
  EXPECT_EQ(RunHeadlessProgram(front_end, random_state), 0);
  EXPECT_EQ(front_end.KeysLeft(), 0u);
}

}  // namespace
}  // namespace giudizio
