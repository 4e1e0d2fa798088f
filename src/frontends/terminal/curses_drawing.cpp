#include "frontends/terminal/curses_drawing.h"

#include <string_view>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace giudizio {
namespace {

const cchar_t* PieceChar(LinePiece piece) {
  switch (piece) {
    case LinePiece::kVertical: return WACS_VLINE;
    case LinePiece::kHorizontal: return WACS_HLINE;
    case LinePiece::kUpperLeft: return WACS_ULCORNER;
    case LinePiece::kUpperRight: return WACS_URCORNER;
    case LinePiece::kLowerLeft: return WACS_LLCORNER;
    case LinePiece::kLowerRight: return WACS_LRCORNER;
    case LinePiece::kTeeRight: return WACS_LTEE;
    case LinePiece::kTeeLeft: return WACS_RTEE;
    case LinePiece::kTeeDown: return WACS_TTEE;
    case LinePiece::kTeeUp: return WACS_BTEE;
    case LinePiece::kCross: return WACS_PLUS;
    case LinePiece::kBlock: return WACS_BLOCK;
    case LinePiece::kBoard: return WACS_BOARD;
    case LinePiece::kCheckerBoard: return WACS_CKBOARD;
    case LinePiece::kArrowRight: return WACS_RARROW;
    case LinePiece::kArrowLeft: return WACS_LARROW;
    case LinePiece::kArrowUp: return WACS_UARROW;
    case LinePiece::kArrowDown: return WACS_DARROW;
    case LinePiece::kBullet: return WACS_BULLET;
    case LinePiece::kDegree: return WACS_DEGREE;
    case LinePiece::kPlusMinus: return WACS_PLMINUS;
    case LinePiece::kPi: return WACS_PI;
    case LinePiece::kLessEqual: return WACS_LEQUAL;
    case LinePiece::kGreaterEqual: return WACS_GEQUAL;
    case LinePiece::kSterling: return WACS_STERLING;
    case LinePiece::kDiamond: return WACS_DIAMOND;
    case LinePiece::kNone: break;
  }
  return nullptr;
}

}  // namespace

std::array<PaintCell, kLinePieces> CursesPieceCells(const GlyphEncoder& encoder) {
  std::array<PaintCell, kLinePieces> cells{};
  for (std::size_t p = 1; p < cells.size(); ++p) {
    // Where curses draws a piece from the terminal's line-drawing set, so do we.
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    getcchar(PieceChar(static_cast<LinePiece>(p)), wide, &attrs, &pair, nullptr);
    if ((attrs & A_ALTCHARSET) == 0 || wide[0] <= 0 || wide[0] >= 128) {
      cells[p] = encoder.Encode(static_cast<char32_t>(wide[0]));
      continue;
    }
    // The terminal's own character for it (acsc), or curses' ASCII stand-in.
    const chtype mapped = NCURSES_ACS(wide[0]);
    const char shown = static_cast<char>(mapped & A_CHARTEXT);
    cells[p] = shown > 0x20 && shown < 0x7F ? GlyphCell(std::string_view(&shown, 1), (mapped & A_ALTCHARSET) != 0)
                                            : GlyphCell("+");
  }
  return cells;
}

}  // namespace giudizio
