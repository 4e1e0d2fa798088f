// What curses itself knows of the terminal's line-drawing pieces, for a
// terminal that curses has set up (newterm).
#pragma once

#include <array>

#include "frontends/terminal/terminal_encoding.h"
#include "frontends/terminal/terminal_style.h"

namespace giudizio {

// Each piece as curses draws it: the terminal's own character for it (acsc)
// inside the alternate set, a Unicode line piece, or curses' ASCII stand-in.
std::array<PaintCell, kLinePieces> CursesPieceCells(const GlyphEncoder& encoder);

}  // namespace giudizio
