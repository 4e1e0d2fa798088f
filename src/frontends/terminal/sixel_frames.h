// The title as sixel images, one frame after the other, sending only what
// changed: the picture scaled to the terminal's cell area is compared with
// the one shown, pixel by pixel in the colours they show, and the cells
// that changed (or that the cell output has written over, which takes the
// image away there in many terminals) are grouped into rectangles of whole
// cells; each rectangle is an opaque sixel image of its own, placed with the
// cursor. Pure: pictures in, bytes out.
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

// A rectangle of whole cells, rows [top, bottom), columns [left, right).
struct CellRectangle {
  int top = 0, left = 0, bottom = 0, right = 0;
  friend bool operator==(const CellRectangle&, const CellRectangle&) = default;
};

// The rectangles that cover every changed cell: the changed cells of each
// row in runs (runs less than `gap` cells apart joined), runs that overlap
// the rectangle above widened into it. Every changed cell is in exactly one
// rectangle; rectangles do not overlap.
std::vector<CellRectangle> ChangedRectangles(const CellMask& changed, int gap = 4);

// A sixel image of the pixels [x, x + width) × [y, y + height) of an image
// of stride pixels a row (colour indexes), with the colours it uses as its
// palette. P2 = 1: the rows of its last band below the rectangle are left as
// the terminal has them. Only the DCS sequence.
std::string EncodeSixelRectangle(const std::vector<std::uint8_t>& indexes, int stride,
                                 const std::array<Rgb, 16>& colours, int x, int y, int width, int height);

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
