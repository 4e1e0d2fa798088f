// The 640 × 350 graphics screen as a model: a framebuffer of colour indexes
// 0 to 15, the palette, and the display colour of colour 0.
#pragma once

#include <array>
#include <cstdint>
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

  // Drawing (clipped at the edges): see graphics_screen.cpp.
  void Clear();
  void SetPixel(int x, int y, int colour);

  friend bool operator==(const GraphicsScreen&, const GraphicsScreen&) = default;

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kWidth + x); }

  std::vector<std::uint8_t> pixels_;
  Rgb colour0_ = kStandardPalette[0];
  std::uint8_t foreground_ = 15;
};

}  // namespace giudizio
