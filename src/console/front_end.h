// What a front-end does for the console: show the screen models, deliver the
// keys that arrive, ring the bell, tell the time and pace the title. It holds
// no behaviour of the program.
#pragma once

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
  // Lets about delay_ms pass between two steps of an animation.
  virtual void Pause(int delay_ms) = 0;
  // Gives the terminal back before a fatal message is written; idempotent.
  virtual void Restore() {}
};

}  // namespace giudizio
