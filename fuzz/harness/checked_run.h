// The whole program on the headless front-end, with the rules that must hold
// every time it waits for a key checked at each wait. The fuzzers, their
// regression cases and the soak all run the program this way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "console/console.h"
#include "frontends/headless/headless_front_end.h"
#include "vocabulary/random.h"

namespace giudizio::hardening {

// The first rule the program breaks at a wait for a key, or "" when every
// rule holds: nothing written on row 25, MenuVisible 0 or -1, every line of panel 1 at most 46 characters and of panel 2 at most
// 22, the panel frames whole beside the text, no more keys waiting than the
// keyboard holds.
std::string CheckAtWait(Console& console, const ProgramState& state);

// A headless front-end that checks the rules before every wait and takes its
// keys from a source as the program asks for them, so that a run of a million
// keys never holds them all.
class CheckingFrontEnd final : public HeadlessFrontEnd {
 public:
  // The next keys, arriving together at one wait; an empty group ends the keys.
  using KeySource = std::function<std::vector<KeyStroke>()>;

  void SetKeySource(KeySource source) { source_ = std::move(source); }
  void Watch(Console* console, const ProgramState* state) {
    console_ = console;
    state_ = state;
  }
  long keys_taken() const { return keys_taken_; }
  // The mode of the screen last shown.
  ScreenMode shown_mode() const { return shown_mode_; }

  // Frames of the graphics screen are counted, not kept: copying each of them
  // would take most of a fuzz case.
  void Show(const Screens& screens) override;
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override;

 private:
  KeySource source_;
  Console* console_ = nullptr;
  const ProgramState* state_ = nullptr;
  long keys_taken_ = 0;
  ScreenMode shown_mode_ = ScreenMode::kText;
};

struct CheckedRunResult {
  bool finished = false;  // ended itself through FINISCO, with status 0 and the screen cleared
  std::string fault;      // the first fault found, "" when none
};

// Runs the program from the title on front_end until it ends or its keys run
// out. Any other end is a fault: a broken rule, a fatal error, another
// exception, an exit status other than 0, a screen left uncleared by FINISCO.
CheckedRunResult RunChecked(CheckingFrontEnd& front_end, RandomState& random_state);

}  // namespace giudizio::hardening
