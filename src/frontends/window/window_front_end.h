// The window front-end: both screens in a desktop window through SDL2, in
// the PC's exact pixels (the 640 × 350 picture at the 4:3 shape of its
// monitor, or with square pixels), the keys from SDL's key and text events,
// the bell as a tone. The window is opened when the front-end is made and
// closed at Restore() or when it is destroyed.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/front_end.h"
#include "console/run.h"
#include "present/picture.h"

namespace giudizio {

// The window cannot be opened (no display, no video driver...): what() is
// the one-line Italian message; the run ends with kUnusableStatus.
struct WindowUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The status of an unusable terminal: no window is no screen at all.

// The window ended the run: closed by the teacher (status 0, no message) or
// Ctrl+Break (130, "*Break*", as SIGINT ends a run in the terminal).
struct WindowEnd : FrontEndEnding {
  using FrontEndEnding::FrontEndEnding;
};
inline constexpr int kWindowClosedStatus = 0;

struct WindowOptions {
  PixelAspect aspect = PixelAspect::kPc43;  // --square-pixels: kSquare
};

// Whether a run with no option asking for a front-end should open the
// window: when standard input is not a terminal (a launcher or a file manager
// started the program) and a display is there to open it on.
bool WindowWanted(bool stdin_is_terminal, const char* display, const char* wayland_display);
// SDL's video drivers for the displays the environment names (DISPLAY: x11,
// WAYLAND_DISPLAY: wayland), in SDL's list form; empty when it names none.
std::string VideoDrivers(const char* display, const char* wayland_display);

class WindowFrontEnd : public FrontEnd {
 public:
  // Opens the window. Throws WindowUnusable.
  explicit WindowFrontEnd(WindowOptions options = {});
  ~WindowFrontEnd() override;
  WindowFrontEnd(const WindowFrontEnd&) = delete;
  WindowFrontEnd& operator=(const WindowFrontEnd&) = delete;

  void Show(const Screens& screens) override;
  // Blocks in SDL's event wait until a key, the timeout, or (0) only takes
  // what has arrived. Repaints when the system asks. Throws WindowEnd.
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override;
  void Bell() override;
  TimeOfDay Now() override;
  // Waits delay_ms in SDL's event wait, keeping the keys that arrive for the
  // next WaitForKeys and repainting when the system asks.
  void Pause(int delay_ms) override;
  // Closes the window; afterwards Show does nothing and WaitForKeys throws
  // WindowEnd. Idempotent.
  void Restore() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace giudizio
