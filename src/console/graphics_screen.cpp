// Drawing on the graphics screen.
#include "console/graphics_screen.h"

#include <algorithm>

namespace giudizio {

void GraphicsScreen::Reset() {
  Clear();
  colour0_ = kStandardPalette[0];
  foreground_ = 15;
}

void GraphicsScreen::Clear() { std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0}); }

void GraphicsScreen::SetPixel(int x, int y, int colour) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  pixels_[Index(x, y)] = static_cast<std::uint8_t>(colour & 15);
}

}  // namespace giudizio
