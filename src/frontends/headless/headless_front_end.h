// The headless front-end: keys from a script, a fixed clock, screens kept in
// memory. Tests and tools run any routine on it and read the screens back.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "console/front_end.h"

namespace giudizio {

// Thrown when the program waits for a key and the script has none left: the
// run stops there and the test looks at the screen.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the key script ran out") {}
};

class HeadlessFrontEnd : public FrontEnd {
 public:
  // Each key arrives at a wait of its own: one key per blocking read.
  void Type(const std::vector<KeyStroke>& keys);
  // The keys arrive together, at one wait.
  void TypeTogether(const std::vector<KeyStroke>& keys);
  // The keys are already waiting before the next look at the keyboard, so
  // that a discard drops them.
  void TypeAhead(const std::vector<KeyStroke>& keys);
  std::size_t KeysLeft() const;

  void SetClock(TimeOfDay time) {
    clock_ = [time] { return time; };
  }
  void SetClock(std::function<TimeOfDay()> clock) { clock_ = std::move(clock); }

  int bells() const { return bells_; }
  int shows() const { return shows_; }
  int waits() const { return waits_; }
  int paused_ms() const { return paused_ms_; }
  // The screens as last shown, or nullptr before the first show.
  const Screens* last_shown() const { return shown_ ? &last_shown_ : nullptr; }
  // Called at every show (for tests that look at each frame).
  void OnShow(std::function<void(const Screens&)> hook) { on_show_ = std::move(hook); }
  // Called at every bell.
  void OnBell(std::function<void()> hook) { on_bell_ = std::move(hook); }

  void Show(const Screens& screens) override;
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override;
  void Bell() override;
  TimeOfDay Now() override { return clock_(); }
  void Pause(int delay_ms) override { paused_ms_ += delay_ms; }
  // Only the pauses make time pass: the pace of the title is the same on
  // every run.
  std::int64_t SteadyClockNs() override { return std::int64_t{paused_ms_} * 1'000'000; }

 private:
  std::deque<std::vector<KeyStroke>> script_;
  std::vector<KeyStroke> ahead_;
  std::function<TimeOfDay()> clock_ = [] { return TimeOfDay{12, 0, 0, 0}; };
  std::function<void(const Screens&)> on_show_;
  std::function<void()> on_bell_;
  Screens last_shown_;
  bool shown_ = false;
  int bells_ = 0;
  int shows_ = 0;
  int waits_ = 0;
  int paused_ms_ = 0;
};

// Key strokes for the characters of a UTF-8 text, each by its CP437 code
// ("\r" is Enter, "\x1b" Esc, "\b" Backspace).
std::vector<KeyStroke> Keys(std::string_view utf8);

}  // namespace giudizio
