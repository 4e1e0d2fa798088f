// A program state on the headless console with the lists loaded, a clock that
// moves on a hundredth at every reading, and the helpers the flow tests share.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/cp437.h"
#include "frontends/headless/headless_front_end.h"
#include "support/screen_testing.h"

namespace giudizio::testing {

inline const std::vector<KeyStroke> kEnter = Keys("\r"), kEsc = Keys("\x1b");
inline std::vector<KeyStroke> F(int n) { return {KeyStroke::Function(n)}; }
inline std::vector<KeyStroke> Scan(std::uint8_t code) { return {KeyStroke::Scan(code)}; }

// The keys of a first set-up: the key after the bell, Mario Rossi, male, storia.
inline std::vector<KeyStroke> FirstSetUpKeys() { return Keys("q" "mario\r" "rossi\r" "m" "storia\r"); }

// The time of day from a count of hundredths since midnight.
inline TimeOfDay TimeAt(long hundredths) {
  return {static_cast<int>(hundredths / 360000 % 24), static_cast<int>(hundredths / 6000 % 60),
          static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

struct Flow {
  enum class Start { kAtTheMainScreen, kAtTheTitle };

  // At the main screen the presentation's work is done: the lists are loaded
  // and F1 to F4 type the digits. At the title, RunProgram does it.
  explicit Flow(Start start = Start::kAtTheMainScreen) {
    front_end.SetClock([this] { return TimeAt(clock_hundredths++); });
    if (start == Start::kAtTheTitle) return;
    for (int key = 1; key <= 4; ++key) console.SetFunctionKeyText(key, std::to_string(key));
    LoadWordLists(state->lists, state->read_position);
  }

  // Sets up the main screen, with the keys of FirstSetUpKeys.
  void SetUp() {
    front_end.Type(FirstSetUpKeys());
    SetUpMainScreen(console, *state, random);
    ASSERT_EQ(front_end.KeysLeft(), 0u);
  }

  // Runs the main loop on `keys` until it waits for a key the script lacks.
  void Loop(const std::vector<KeyStroke>& keys) {
    front_end.Type(keys);
    EXPECT_THROW(MainLoop(console, *state, random), ScriptExhausted);
  }

  std::string Cells(int row, int first, int last) const { return testing::Cells(console.Text(), row, first, last); }
  bool MenuShown() const { return Cells(15, 54, 73) == "1 - GIUD. SAPIENTOSO"; }

  long clock_hundredths = 12 * 360000;
  HeadlessFrontEnd front_end;
  Console console{front_end};
  std::unique_ptr<ProgramState> state = std::make_unique<ProgramState>();
  RandomState random_state;
  ClockRandom random{random_state, console};
};

}  // namespace giudizio::testing
