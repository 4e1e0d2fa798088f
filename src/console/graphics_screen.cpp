// Drawing on the graphics screen.
#include "console/graphics_screen.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "console/font.h"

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

namespace {

// The first index from `from` up to `end` whose byte is not `value`, eight
// bytes at a time where it can: a fill's spans are mostly long.
int SkipWhile(const std::uint8_t* row, int from, int end, std::uint8_t value) {
  const std::uint64_t word = value * 0x0101010101010101ULL;
  while (from + 8 <= end) {
    std::uint64_t eight;
    std::memcpy(&eight, row + from, sizeof eight);
    if (eight != word) break;
    from += 8;
  }
  while (from < end && row[from] == value) ++from;
  return from;
}

}  // namespace

void GraphicsScreen::FloodFill(int x, int y, int fill, int border) {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  const auto border_colour = static_cast<std::uint8_t>(border & 15);
  const auto fill_colour = static_cast<std::uint8_t>(fill & 15);
  // A pixel already of the fill colour cannot tell "done" from "still to
  // fill", so the pixels closed to the fill (the border, and the spans
  // already filled) are kept apart, one byte each.
  std::vector<std::uint8_t> closed(pixels_.size());
  std::transform(pixels_.begin(), pixels_.end(), closed.begin(),
                 [border_colour](std::uint8_t p) { return static_cast<std::uint8_t>(p == border_colour); });
  if (closed[Index(x, y)] != 0) return;
  // Scanline fill with an explicit stack of seeds: each seed grows into its
  // whole horizontal span, and the rows above and below are searched for
  // new seeds. Its depth is bounded by the screen, never by recursion.
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    const auto [sx, sy] = seeds.back();
    seeds.pop_back();
    std::uint8_t* row = closed.data() + Index(0, sy);
    if (row[sx] != 0) continue;
    int left = sx;
    while (left > 0 && row[left - 1] == 0) --left;
    const int right = SkipWhile(row, sx, kWidth, 0) - 1;
    std::fill(row + left, row + right + 1, std::uint8_t{1});
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(left, sy)),
              pixels_.begin() + static_cast<std::ptrdiff_t>(Index(right, sy)) + 1, fill_colour);
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      // A seed at the start of each open run of the row's stretch.
      const std::uint8_t* next = closed.data() + Index(0, ny);
      for (int px = SkipWhile(next, left, right + 1, 1); px <= right; px = SkipWhile(next, px, right + 1, 1)) {
        seeds.emplace_back(px, ny);
        px = SkipWhile(next, px, right + 1, 0);
      }
    }
  }
}

void GraphicsScreen::Rectangle(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  for (int x = x1; x <= x2; ++x) {
    SetPixel(x, y1, colour);
    SetPixel(x, y2, colour);
  }
  for (int y = y1 + 1; y < y2; ++y) {
    SetPixel(x1, y, colour);
    SetPixel(x2, y, colour);
  }
}

void GraphicsScreen::FillRectangle(int x1, int y1, int x2, int y2, int colour) {
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  const auto c = static_cast<std::uint8_t>(colour & 15);
  for (int y = y1; y <= y2; ++y) {
    std::fill(pixels_.begin() + static_cast<std::ptrdiff_t>(Index(x1, y)),
              pixels_.begin() + static_cast<std::ptrdiff_t>(Index(x2, y)) + 1, c);
  }
}

void GraphicsScreen::DrawCharacter(int row, int column, std::uint8_t code, int foreground, int background) {
  if (row < 1 || row > kHeight / kCellHeight || column < 1 || column > kWidth / kCellWidth) return;
  const int left = (column - 1) * kCellWidth;
  const int top = (row - 1) * kCellHeight;
  const auto fg = static_cast<std::uint8_t>(foreground & 15);
  const auto bg = static_cast<std::uint8_t>(background & 15);
  const GlyphRows& glyph = FontGlyph(code);
  for (int y = 0; y < kCellHeight; ++y) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
    for (int x = 0; x < kCellWidth; ++x) {
      pixels_[Index(left + x, top + y)] = ((bits >> (7 - x)) & 1) != 0 ? fg : bg;
    }
  }
}

void GraphicsScreen::DrawText(int row, int column, std::string_view cp437) {
  for (char c : cp437) {
    if (column > kWidth / kCellWidth) break;
    DrawCharacter(row, column++, static_cast<std::uint8_t>(c), foreground_, 0);
  }
}

void GraphicsScreen::ScrollCharacterRows(int first, int last) {
  first = std::max(first, 1);
  last = std::min(last, kHeight / kCellHeight);
  if (first > last) return;
  const auto begin = pixels_.begin() + static_cast<std::ptrdiff_t>(Index(0, (first - 1) * kCellHeight));
  const auto end = pixels_.begin() + static_cast<std::ptrdiff_t>(Index(0, last * kCellHeight));
  const auto cell_row = static_cast<std::ptrdiff_t>(kWidth * kCellHeight);
  std::copy(begin + cell_row, end, begin);
  std::fill(end - cell_row, end, std::uint8_t{0});
}

}  // namespace giudizio
