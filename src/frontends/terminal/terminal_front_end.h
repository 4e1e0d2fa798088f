// The terminal front-end: the text screen in the top-left 80 × 25 cells of a
// terminal through ncursesw, the graphics screen as symbol cells (or, where a
// pixel output is given, as pixels), the keys decoded from what the terminal
// sends, the bell, the clock. It takes the terminal when it is made and gives
// it back when it is destroyed, at Restore() and on every signal that ends
// the run.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/front_end.h"
#include "console/run.h"
#include "frontends/terminal/sixel_frames.h"
#include "frontends/terminal/terminal_features.h"

namespace giudizio {

// The terminal cannot be used (newterm failed...): what() is the one-line
// Italian message; the run ends with kUnusableStatus.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The terminal went away while the program ran (its input closed): what() is
// the Italian message; the run ends with kFatalErrorStatus.
struct TerminalLost : FrontEndEnding {
  explicit TerminalLost(const std::string& message) : FrontEndEnding(kFatalErrorStatus, message) {}
};

// Exact pixels for the graphics screen, for terminals that can show them
// (sixel, kitty). The front-end draws the symbol cells first, then hands the
// frame to the pixel output, which writes over the cells.
class PixelOutput {
 public:
  virtual ~PixelOutput() = default;
  // Shows the frame over the 80 × 25 cells whose top-left cell is the
  // terminal's row top and column left (0-based); out_fd is the terminal,
  // already up to date with the cells; rewritten: the cells written since
  // the last frame.
  virtual void Show(const GraphicsScreen& screen, int out_fd, int top, int left, const CellMask& rewritten) = 0;
  // The graphics screen is left, or the terminal is about to be repainted or
  // given back: the image must go.
  virtual void Hide(int out_fd) = 0;
};

class TerminalFrontEnd : public FrontEnd {
 public:
  // Takes the terminal on standard input and output, as the features that
  // the environment and the replies make say it is (see terminal_features.h;
  // where they say so, the character type becomes C.UTF-8's). Throws
  // TerminalUnusable.
  explicit TerminalFrontEnd(TerminalEnvironment environment = {}, TerminalReplies replies = {});
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void Show(const Screens& screens) override;
  // Blocks in poll(2) until a key, the timeout, or nothing more to read (0).
  // Throws TerminalLost when the terminal's input has closed.
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override;
  void Bell() override;
  TimeOfDay Now() override;
  // Sleeps in poll(2), reading the keys that arrive meanwhile into a buffer
  // that the next WaitForKeys delivers, and repainting after a resize.
  void Pause(int delay_ms) override;
  // Gives the terminal back; afterwards Show does nothing and WaitForKeys
  // throws TerminalLost. Idempotent.
  void Restore() override;

  // What the terminal offers, as found at start (for tests and tools).
  int Colours() const;  // 16, 8 or 0
  bool UnicodeGlyphs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace giudizio
