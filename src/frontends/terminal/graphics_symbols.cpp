// Placeholder converter: every cell shows the colour most of its pixels have.
#include "frontends/terminal/graphics_symbols.h"

namespace giudizio {

void RenderSymbols(const GraphicsScreen& screen, SymbolFrame& out) {
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) {
      std::array<int, 16> counts{};
      for (int y = 0; y < GraphicsScreen::kCellHeight; ++y)
        for (int x = 0; x < GraphicsScreen::kCellWidth; ++x)
          ++counts[screen.Pixel(col * 8 + x, row * 14 + y)];
      int best = 0;
      for (int c = 1; c < 16; ++c)
        if (counts[static_cast<std::size_t>(c)] > counts[static_cast<std::size_t>(best)]) best = c;
      out[static_cast<std::size_t>(row * 80 + col)] = SymbolCell{U' ', 7, static_cast<std::uint8_t>(best)};
    }
  }
}

}  // namespace giudizio
