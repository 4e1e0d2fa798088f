// The text screen drawn with the 8 × 14 font.
#include "console/font.h"

namespace giudizio {

GraphicsScreen RenderTextScreen(const TextScreen& text) {
  GraphicsScreen screen;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = text.At(row, column);
      screen.DrawCharacter(row, column, cell.code, cell.foreground, cell.background);
    }
  }
  return screen;
}

}  // namespace giudizio
