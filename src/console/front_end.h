// What a front-end does for the console: show the screen models, deliver the
// keys that arrive, ring the bell, tell the time and wait between the title's
// frames. It holds no behaviour of the program.
#pragma once

#include <chrono>
#include <cstdint>

#include "console/clock.h"
#include "console/graphics_screen.h"
#include "console/keyboard.h"
#include "console/text_screen.h"

namespace giudizio {

enum class ScreenMode { kText, kGraphics };

// Everything a front-end shows.
struct Screens {
  ScreenMode mode = ScreenMode::kText;
  TextScreen text;
  GraphicsScreen graphics;
  bool key_line_visible = true;
};

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;

  // Shows the current screen (the one `screens.mode` names).
  virtual void Show(const Screens& screens) = 0;
  // Waits for keys for up to timeout_ms (-1: as long as it takes; 0: only
  // takes what has already arrived) and pushes every key that arrived.
  virtual void WaitForKeys(Keyboard& keyboard, int timeout_ms) = 0;
  virtual void Bell() = 0;
  virtual TimeOfDay Now() = 0;
  // Lets delay_ms pass (a plain wait; the console keeps the animation's pace).
  virtual void Pause(int delay_ms) = 0;
  // A clock that never goes back, in nanoseconds, for the console to count
  // the time spent drawing between two frames. A front-end whose time is not
  // real (the headless one) gives its own.
  virtual std::int64_t SteadyClockNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  // Gives the terminal back before a fatal message is written; idempotent.
  virtual void Restore() {}
};

}  // namespace giudizio
