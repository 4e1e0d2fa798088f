/*
 * Copies each frame handed in, so a repaint needs no live screen; without an output nothing is
 * kept or drawn.
 */
#include "frontends/terminal/pictures/pixel_overlay.h"

namespace giudizio {

void PixelOverlay::Keep(const GraphicsScreen& screen) {
  if (!output_) return;
  // Allocated once, at the first frame kept; later frames overwrite it.
  if (!screen_) screen_ = std::make_unique<GraphicsScreen>();
  *screen_ = screen;
}

bool PixelOverlay::Show(int out_fd, const CellMask& rewritten) {
  if (!output_ || !screen_) return false;
  output_->Show(*screen_, out_fd, top_, left_, rewritten);
  shown_ = true;
  return true;
}

void PixelOverlay::Hide(int out_fd) {
  if (output_ && shown_) output_->Hide(out_fd);
  shown_ = false;
}

}  // namespace giudizio
