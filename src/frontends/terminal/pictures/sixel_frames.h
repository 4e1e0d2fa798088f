// The title as sixel images, one frame after the other, sending only what
// changed: the picture scaled to the terminal's cell area is compared with
// the one shown, pixel by pixel in the colours they show; each frame is one
// image over the cells that changed (or that the cell output has written
// over, which takes the image away there in many terminals), placed with
// the cursor, that draws only the pixels that changed and every pixel of the
// cells written over, and leaves the rest as the terminal shows it (a
// transparent background). Pure: pictures in, bytes out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/graphics_screen.h"
#include "present/picture.h"

namespace giudizio {

inline constexpr int kSixelRows = 25;
inline constexpr int kSixelColumns = 80;
using CellMask = std::array<bool, static_cast<std::size_t>(kSixelRows * kSixelColumns)>;

// A sixel image of the pixels [x, x + width) × [y, y + height) of an image
// of stride pixels a row (colour indexes), with the colours it draws as its
// palette. Where paint is given (a flag for each pixel of the image, rows of
// width), only the pixels flagged are drawn. P2 = 1: the pixels not drawn,
// and the rows of its last band below the image, are left as the terminal
// has them. Only the DCS sequence.
std::string EncodeSixelRectangle(const std::vector<std::uint8_t>& indexes, int stride,
                                 const std::array<Rgb, 16>& colours, int x, int y, int width, int height,
                                 const std::vector<std::uint8_t>* paint = nullptr);

class SixelFrames {
 public:
  // The bytes that bring the terminal from the frame shown to this one:
  // the 80 × 25 cells of cell_width × cell_height pixels whose top-left cell
  // is the terminal's row top and column left (0-based); rewritten: the
  // cells written over since the last frame. Nothing when nothing changed.
  std::string Next(const GraphicsScreen& screen, int cell_width, int cell_height, int top, int left,
                   const CellMask& rewritten);
  // The terminal no longer shows the image: the next frame is sent whole.
  void Forget() { shown_ = false; }

 private:
  bool shown_ = false;
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> indexes_;
  std::array<Rgb, 16> colours_{};
};

}  // namespace giudizio
