// The 640 × 350 graphics screen as a model: a framebuffer of colour indexes
// 0 to 15, the palette, the display colour of colour 0, and the drawing
// operations of the title (clear, flood fill, rectangles, text in the 80 × 25
// grid of 8 × 14 cells). Pixels count from 0 at the top left; everything is
// clipped at the edges. The model keeps indexes only: a change of colour 0's
// display colour acts on every pixel of colour 0 at once, through
// DisplayColour.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace giudizio {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The sixteen colours of the PC's palette.
inline constexpr std::array<Rgb, 16> kStandardPalette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

class GraphicsScreen {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 350;
  static constexpr int kCellWidth = 8;
  static constexpr int kCellHeight = 14;

  GraphicsScreen() : pixels_(static_cast<std::size_t>(kWidth * kHeight), 0) {}

  // The mode set anew: every pixel 0, the standard palette, foreground 15.
  void Reset();

  std::uint8_t Pixel(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  // The colour a pixel index shows: the palette, with colour 0 as changed.
  Rgb DisplayColour(int index) const { return index == 0 ? colour0_ : kStandardPalette[static_cast<std::size_t>(index & 15)]; }
  void SetDisplayColour0(Rgb rgb) { colour0_ = rgb; }

  int Foreground() const { return foreground_; }
  void SetForeground(int colour) { foreground_ = static_cast<std::uint8_t>(colour & 15); }

  // Drawing (clipped at the edges). Rectangles take two opposite corners,
  // both included, in any order.
  void Clear();
  void SetPixel(int x, int y, int colour);
  // Fills the 4-connected region around (x, y) that holds no pixel of the
  // border colour with the fill colour; a seed outside the screen or on the
  // border colour fills nothing.
  void FloodFill(int x, int y, int fill, int border);
  void Rectangle(int x1, int y1, int x2, int y2, int colour);  // the outline
  void FillRectangle(int x1, int y1, int x2, int y2, int colour);
  void FillRectangle(int x1, int y1, int x2, int y2) { FillRectangle(x1, y1, x2, y2, foreground_); }

  // Text in the 80 × 25 grid: row r, column c (1-based) covers x = 8(c − 1)
  // to 8c − 1 and y = 14(r − 1) to 14r − 1. A character is drawn as its
  // whole cell: the glyph's pixels in the foreground colour, the others in the
  // background colour, as the PC's graphics modes draw text.
  void DrawCharacter(int row, int column, std::uint8_t code, int foreground, int background);
  // The text from the cell on, in the current foreground colour on colour 0;
  // what passes column 80 is cut.
  void DrawText(int row, int column, std::string_view cp437);
  // Moves the pixel rows of character rows first + 1 to last up by one cell
  // and fills character row last with colour 0, as text scrolls.
  void ScrollCharacterRows(int first, int last);

  friend bool operator==(const GraphicsScreen&, const GraphicsScreen&) = default;

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }

  std::vector<std::uint8_t> pixels_;
  Rgb colour0_ = kStandardPalette[0];
  std::uint8_t foreground_ = 15;
};

}  // namespace giudizio
