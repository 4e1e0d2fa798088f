// The 8 × 14 font of the graphics screen: one glyph for each of the 256
// code-page-437 codes, converted at build time from Debian's VGA console
// fonts (see font_NOTICE.txt), so that the binary needs no font file.
// The same font draws the text screen into pixels for pictures and for
// front-ends that show exact pixels.
#pragma once

#include <array>
#include <cstdint>

#include "console/graphics_screen.h"
#include "console/text_screen.h"

namespace giudizio {

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 14;

// A glyph's rows from top to bottom; bit 7 is the leftmost pixel.
using GlyphRows = std::array<std::uint8_t, kGlyphHeight>;

namespace font_data {
extern const std::array<GlyphRows, 256> kGlyphs;
}

inline const GlyphRows& FontGlyph(std::uint8_t code) { return font_data::kGlyphs[code]; }

// Whether pixel (x, y) of the glyph (x 0 to 7 from the left, y 0 to 13 from
// the top) is drawn in the foreground colour.
inline bool GlyphPixel(std::uint8_t code, int x, int y) {
  return ((FontGlyph(code)[static_cast<std::size_t>(y)] >> (7 - x)) & 1) != 0;
}

// The text screen drawn with the font into a graphics screen of the same
// size: each cell in its foreground colour on its background colour, row 25
// included, the cursor not drawn.
GraphicsScreen RenderTextScreen(const TextScreen& text);

}  // namespace giudizio
