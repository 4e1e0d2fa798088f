// The icon is drawn at each size on its own pixel grid (no scaling of a big
// picture), so the frame stays one line and the letter stays whole at 16 × 16.
#include "tools/icon.h"

#include <algorithm>
#include <stdexcept>

#include "console/font.h"

namespace giudizio {
namespace {

// The title's colours: the field, the box, its frame and its text.
constexpr std::uint8_t kField = 2;
constexpr std::uint8_t kBox = 4;
constexpr std::uint8_t kFrame = 10;
constexpr std::uint8_t kLetter = 10;

class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size * size), kField) {}

  void Set(int x, int y, std::uint8_t colour) {
    if (x >= 0 && y >= 0 && x < size_ && y < size_) pixels_[static_cast<std::size_t>(y * size_ + x)] = colour;
  }
  void Fill(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) Set(x, y, colour);
  }
  void Outline(int x1, int y1, int x2, int y2, std::uint8_t colour) {
    for (int x = x1; x <= x2; ++x) Set(x, y1, colour), Set(x, y2, colour);
    for (int y = y1; y <= y2; ++y) Set(x1, y, colour), Set(x2, y, colour);
  }
  std::vector<std::uint8_t> Take() { return std::move(pixels_); }

 private:
  int size_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace

std::vector<std::uint8_t> DrawIcon(int size) {
  if (size < kSmallestIcon || size > kLargestIcon) throw std::invalid_argument("DrawIcon: size out of range");
  Canvas canvas(size);

  // Above 16 × 16 the trails run from the two top corners towards the
  // middle, squares growing as they go, in the sixteen colours in turn as in
  // the title; the box fills the rest.
  const int margin = std::max(1, size / 16);
  int top = margin;
  if (size >= 32) {
    const int trail = size / 4;
    for (int d = 0; d <= trail; ++d) {
      const int y = d / 3;
      const int side = std::max(1, d / 3);
      const auto colour = static_cast<std::uint8_t>(d % 16);
      canvas.Outline(d, y, d + side, y + side, colour);
      canvas.Outline(size - 1 - d - side, y, size - 1 - d, y + side, colour);
    }
    top = size / 4 + margin;
  }

  // The box's frame is one line of light green (thicker on big icons).
  const int x1 = margin, x2 = size - 1 - margin, y1 = top, y2 = size - 1 - margin;
  const int line = std::max(1, size / 64);
  canvas.Fill(x1, y1, x2, y2, kFrame);
  canvas.Fill(x1 + line, y1 + line, x2 - line, y2 - line, kBox);

  // The "G"'s drawn pixels (the glyph's blank rows and columns left out),
  // scaled by whole pixels to three quarters of the box's height where
  // the box is large, to the most it holds where it is small.
  constexpr std::uint8_t kInitial = 'G';
  int ink_x1 = kGlyphWidth, ink_x2 = -1, ink_y1 = kGlyphHeight, ink_y2 = -1;
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x)
      if (GlyphPixel(kInitial, x, y))
        ink_x1 = std::min(ink_x1, x), ink_x2 = std::max(ink_x2, x), ink_y1 = std::min(ink_y1, y),
        ink_y2 = std::max(ink_y2, y);
  const int ink_w = ink_x2 - ink_x1 + 1, ink_h = ink_y2 - ink_y1 + 1;
  const int inside_w = x2 - x1 + 1 - 2 * line, inside_h = y2 - y1 + 1 - 2 * line;
  const int fit = std::min((inside_w - 2) / ink_w, (inside_h - 2) / ink_h);
  const int scale = fit >= 4 ? fit * 3 / 4 : std::max(1, fit);
  const int gx = x1 + line + (inside_w - ink_w * scale) / 2;
  const int gy = y1 + line + (inside_h - ink_h * scale) / 2;
  for (int y = ink_y1; y <= ink_y2; ++y)
    for (int x = ink_x1; x <= ink_x2; ++x)
      if (GlyphPixel(kInitial, x, y)) {
        const int px = gx + (x - ink_x1) * scale, py = gy + (y - ink_y1) * scale;
        canvas.Fill(px, py, px + scale - 1, py + scale - 1, kLetter);
      }
  return canvas.Take();
}

}  // namespace giudizio
