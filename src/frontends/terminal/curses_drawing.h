// What curses itself knows and draws: the terminal's line-drawing pieces as
// curses writes them, and the notice shown while the terminal is too small.
// Only for a terminal that curses has set up (newterm).
#pragma once

#include <array>

#include "frontends/terminal/terminal_encoding.h"
#include "frontends/terminal/terminal_style.h"

namespace giudizio {

// Each piece as curses draws it: the terminal's own character for it (acsc)
// inside the alternate set, a Unicode line piece, or curses' ASCII stand-in.
std::array<PaintCell, kLinePieces> CursesPieceCells(const GlyphEncoder& encoder);

// Erases the curses screen and draws the notice that the terminal is smaller
// than 80 × 25, word by word, each line as long as the terminal is wide, in
// `style`; then updates the terminal.
void DrawCursesNotice(const GlyphEncoder& encoder, CellStyle style);

}  // namespace giudizio
