// What the terminal front-end's parts share without the front-end itself:
// how a run in the terminal ends when the terminal fails, and the pixel
// output that draws the graphics screen's exact pixels.
#pragma once

#include <stdexcept>
#include <string>

#include "console/graphics_screen.h"
#include "console/run.h"
#include "frontends/terminal/pictures/sixel_frames.h"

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

}  // namespace giudizio
