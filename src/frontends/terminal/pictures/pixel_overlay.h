// The pixel output's place in the front-end: the graphics screen it last
// showed, kept for repaints, and whether its image is on the terminal now
// (so that it is taken away before anything else is drawn over it).
#pragma once

#include <memory>

#include "console/graphics_screen.h"
#include "frontends/terminal/terminal_interfaces.h"

namespace giudizio {

class PixelOverlay {
 public:
  void SetOutput(std::unique_ptr<PixelOutput> output) { output_ = std::move(output); }
  // Whether the graphics screen is shown as pixels at all.
  bool Active() const { return output_ != nullptr; }
  bool Shown() const { return shown_; }

  // Where the frame's top-left cell is (0-based row and column).
  void SetOrigin(int top, int left) {
    top_ = top;
    left_ = left;
  }
  // The frame to show at the next Show.
  void Keep(const GraphicsScreen& screen);
  // Shows the kept frame over the cells (already up to date; rewritten:
  // those written since the last frame); false when there is none or no
  // output.
  bool Show(int out_fd, const CellMask& rewritten);
  // Takes the image away, if it is shown.
  void Hide(int out_fd);

 private:
  std::unique_ptr<PixelOutput> output_;
  std::unique_ptr<GraphicsScreen> screen_;
  bool shown_ = false;
  int top_ = 0;
  int left_ = 0;
};

}  // namespace giudizio
