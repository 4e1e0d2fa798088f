// The screens of the end-to-end run of tests/e2e/flow, made on the headless
// console with the same keys and the same frozen clock. The tmux test
// compares the real terminal with these files, so the models are its oracle;
// here they are compared with the golden files like any other screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow_fixture.h"
#include "programs/headless/headless_program.h"

namespace giudizio {
namespace {

using testing::F;
using testing::operator+;
using testing::Scan;

// The steps of the end-to-end run; the name of each is the golden file of the
// screen at the wait after its keys.
struct Step {
  const char* golden;
  std::vector<KeyStroke> keys;
};

std::vector<Step> Steps() {
  return {
      {"flow_01_first_run.txt", Keys(" ") + Keys("q") + Keys("mario\rrossi\rm") + Keys("storia\r")},
      {"flow_02_key_1.txt", Keys("1")},
      {"flow_03_key_2.txt", Keys("2")},
      {"flow_04_key_f1.txt", F(1)},
      {"flow_05_key_3.txt", Keys("3") + Keys("anna\rbianchi\rf")},
      {"flow_06_key_4.txt", Keys("4") + Keys("matematica\r")},
      {"flow_07_female_narrative.txt", Keys("1")},
      {"flow_08_esc_c.txt", Keys("\x1b") + Keys("c")},
      {"flow_09_restart.txt", Keys("\x1b") + Scan(scan::kDown) + Keys("\r") + Keys(" ") + Keys("q") +
                                  Keys("luca\rverdi\rm") + Keys("arte\r")},
  };
}

TEST(FlowScreens, EachStepOfTheEndToEndRun) {
  std::vector<KeyStroke> keys;
  for (const Step& step : Steps()) {
    keys = keys + step.keys;
    HeadlessFrontEnd front_end;
    front_end.SetClock(TimeOfDay{12, 0, 0, 0});
    front_end.Type(keys);
    RandomState random_state;
    EXPECT_THROW(RunHeadlessProgram(front_end, random_state), ScriptExhausted) << step.golden;
    ASSERT_NE(front_end.last_shown(), nullptr);
    ASSERT_EQ(front_end.last_shown()->mode, ScreenMode::kText) << step.golden;
    testing::ExpectGolden(step.golden, front_end.last_shown()->text.Dump());
  }
}

TEST(FlowScreens, TheRunEndsWithEscEsc) {
  std::vector<KeyStroke> keys;
  for (const Step& step : Steps()) keys = keys + step.keys;
  HeadlessFrontEnd front_end;
  front_end.SetClock(TimeOfDay{12, 0, 0, 0});
  front_end.Type(keys + Keys("\x1b\x1b"));
  RandomState random_state;
  EXPECT_EQ(RunHeadlessProgram(front_end, random_state), 0);
  EXPECT_EQ(front_end.last_shown()->text.ToUtf8(), TextScreen().ToUtf8());
}

}  // namespace
}  // namespace giudizio
