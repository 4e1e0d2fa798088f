// The graphics screen shown as text: each of the 80 × 25 character cells
// shows the 8 × 14 pixels it covers as one symbol in two colours.
//
// A cell of one or two colours that is a glyph of the font (in either
// polarity) shows that very character, so text drawn on the graphics screen
// reads as text in the terminal. Any other cell shows the two-colour symbol
// (blank, block elements, quadrants, sextants, one-eighth bars and blocks of
// U+1FB70 to U+1FB8B, light box pieces) that keeps
// most of its pixels and its colours: the error forgives a pixel or two of
// shift and weighs rare colours up, so one-pixel outlines survive.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "console/graphics_screen.h"

namespace giudizio {

struct SymbolCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  // PC colour indexes of what the cell shows
  std::uint8_t background = 0;
  friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};

using SymbolFrame = std::array<SymbolCell, 80 * 25>;

// The PC colour index that shows as pixel index i does: i itself, but colour
// 0 as the index whose palette colour equals its display colour (4 once
// colour 0 shows red), or the nearest one.
std::array<std::uint8_t, 16> DisplayedIndexes(const GraphicsScreen& screen);

// The pixels of one cell with a ring of one pixel of its neighbours around
// it, row by row (10 × 16), as displayed PC indexes; kNoPixel past the edges
// of the screen. A colour that goes on across the cell's edge is forgiven
// near the edge, as the neighbour shows it.
inline constexpr int kPatchWidth = 10;
inline constexpr int kPatchHeight = 16;
inline constexpr std::uint8_t kNoPixel = 0xFF;
using CellPatch = std::array<std::uint8_t, kPatchWidth * kPatchHeight>;

// Which symbols a converter may choose: all of them, or only those that any
// terminal font has (block elements, quadrants, light box pieces), for a
// terminal whose font lacks the sextants and eighth bars of U+1FB00 on.
// kPlain: the blank and the light box pieces alone, for a terminal that is
// not in UTF-8.
enum class SymbolSet { kFull, kBlocks, kPlain };

// Converts cells, remembering the result for each cell content seen, so an
// unchanged cell of the next frame costs a lookup.
class SymbolConverter {
 public:
  // written(ch): the character a cell that is the font's glyph ch shows as
  // (ch itself, or a look-alike), or nothing when the terminal cannot write
  // it and the cell is drawn as a symbol; every glyph as itself when not
  // given.
  using Written = std::function<std::optional<char32_t>(char32_t)>;
  explicit SymbolConverter(SymbolSet set = SymbolSet::kFull, Written written = {});
  ~SymbolConverter();
  SymbolConverter(const SymbolConverter&) = delete;
  SymbolConverter& operator=(const SymbolConverter&) = delete;

  SymbolCell Convert(const CellPatch& patch);
  void Render(const GraphicsScreen& screen, SymbolFrame& out);

 private:
  struct Cache;
  SymbolSet set_;
  Written written_;
  std::unique_ptr<Cache> cache_;
};

// How the symbol draws in the 8 × 14 cell: true where the foreground shows.
// Font glyphs by the font, block elements and sextants by their shapes;
// false for anything else.
bool SymbolPixel(char32_t glyph, int x, int y);

// The symbol frame drawn back into pixels with SymbolPixel, for pictures and
// for measuring what the conversion keeps.
GraphicsScreen DrawSymbols(const SymbolFrame& frame);

}  // namespace giudizio
