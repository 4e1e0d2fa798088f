// The graphics screen shown as text: each of the 80 × 25 character cells
// shows the 8 × 14 pixels it covers as one symbol in two colours.
#pragma once

#include <array>
#include <cstdint>

#include "console/graphics_screen.h"

namespace giudizio {

struct SymbolCell {
  char32_t glyph = U' ';
  std::uint8_t foreground = 7;  // PC colour indexes of what the cell shows
  std::uint8_t background = 0;
  friend bool operator==(const SymbolCell&, const SymbolCell&) = default;
};

using SymbolFrame = std::array<SymbolCell, 80 * 25>;

void RenderSymbols(const GraphicsScreen& screen, SymbolFrame& out);

}  // namespace giudizio
