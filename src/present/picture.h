// The picture of the screens as the PC's monitor showed it: the current
// screen as a 640 × 350 frame of colour indexes with its 16 display colours,
// those colours as 32-bit pixels, and the frame scaled sharply into a target
// of any size. Every front-end that shows exact pixels (the window, the
// browser page, the PNG tool, the terminal's sixel and kitty images) draws
// through these functions, so that all show the same pixels.
//
//   Picture picture = DrawPicture(screens);            // indexes + colours
//   PicturePlacement at = FitPicture(w, h, PixelAspect::kPc43);
//   ScalePicture(picture, at, PixelOrder::kArgb, target, w, h, w);
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/front_end.h"
#include "console/graphics_screen.h"

namespace giudizio {

inline constexpr int kPictureWidth = GraphicsScreen::kWidth;    // 640
inline constexpr int kPictureHeight = GraphicsScreen::kHeight;  // 350

// One frame: kPictureWidth × kPictureHeight colour indexes 0 to 15, row by
// row from the top left, and the colour each index shows.
struct Picture {
  std::vector<std::uint8_t> indexes = std::vector<std::uint8_t>(std::size_t{kPictureWidth} * kPictureHeight, 0);
  std::array<Rgb, 16> colours = kStandardPalette;

  std::uint8_t Index(int x, int y) const { return indexes[static_cast<std::size_t>(y * kPictureWidth + x)]; }
  Rgb Colour(int x, int y) const { return colours[Index(x, y) & 15]; }
  friend bool operator==(const Picture&, const Picture&) = default;
};

// The colours the current screen shows: in graphics mode the graphics
// screen's display colours (colour 0 as DisplayColour(0) says, which the title
// turns red), in text mode the standard palette.
std::array<Rgb, 16> PictureColours(const Screens& screens);

// The current screen (the one screens.mode names) as a picture: the text
// screen drawn cell by cell through the 8 × 14 font (row 25 included, the
// cursor not drawn, as RenderTextScreen draws it), or the graphics screen's
// pixels. The second form reuses the picture's storage, for front-ends that
// draw every changed frame.
Picture DrawPicture(const Screens& screens);
void DrawPicture(const Screens& screens, Picture& out);
// A graphics screen alone as a picture, with its display colours.
Picture PictureOf(const GraphicsScreen& graphics);

// How a 32-bit pixel holds its colour.
enum class PixelOrder {
  kArgb,       // the word 0xAARRGGBB (SDL_PIXELFORMAT_ARGB8888)
  kRgbaBytes,  // the bytes R, G, B, A in memory, whatever the machine's byte
               // order (a canvas's ImageData, PNG's RGBA)
};
// The pixel of a colour, fully opaque.
std::uint32_t PixelOf(Rgb colour, PixelOrder order);
// The 16 colours as pixels, for a lookup per index.
std::array<std::uint32_t, 16> PixelColours(const std::array<Rgb, 16>& colours, PixelOrder order);
// The whole picture as kPictureWidth × kPictureHeight pixels.
std::vector<std::uint32_t> ToRgba(const Picture& picture, PixelOrder order);

// The shape the picture is shown at.
enum class PixelAspect {
  kPc43,    // the PC monitor's: 640 × 350 fills a 4:3 screen, each pixel
            // 480/350 (about 1.37) times as tall as it is wide
  kSquare,  // square pixels: 640 × 350 as it is
};

// Where the picture goes inside a target of width × height pixels: x, y of
// its top-left corner and its size; the rest of the target is border.
struct PicturePlacement {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const PicturePlacement&, const PicturePlacement&) = default;
};

// The largest placement of the picture's shape (640 × 350 square, or 640 × 480
// at the PC's aspect) that fits the target, centred. Where the target holds
// at least one whole shape, the size is the largest whole multiple of it
// (1280 × 960 in a 1920 × 1080 target), so that every picture column is the
// same number of target columns; a smaller target gets the shape scaled down
// to fit. Never smaller than 1 × 1; a target of no pixels gets 0 × 0.
PicturePlacement FitPicture(int target_width, int target_height, PixelAspect aspect);

// The picture's indexes scaled to width × height (nearest pixel: each target
// pixel takes the picture pixel under its centre), row by row.
std::vector<std::uint8_t> ScaleIndexes(const std::vector<std::uint8_t>& indexes, int width, int height);

// Draws the picture into a target of target_width × target_height pixels,
// pitch_pixels apart from row to row: the picture scaled to the placement
// (nearest pixel, as ScaleIndexes), every other pixel opaque black. The
// placement is clipped to the target.
void ScalePicture(const Picture& picture, const PicturePlacement& placement, PixelOrder order,
                  std::uint32_t* target, int target_width, int target_height, int pitch_pixels);

}  // namespace giudizio
