#include "frontends/terminal/curses_drawing.h"

#include <cstdio>
#include <string>

#include "console/cp437.h"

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

void PutCell(int row, int column, const Glyph& glyph, CellStyle style) {
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  cchar_t cell;
  if (!style.blank && glyph.piece != LinePiece::kNone) {
    wchar_t wide[CCHARW_MAX + 1] = {};
    attr_t piece_attrs = A_NORMAL;
    short piece_pair = 0;
    getcchar(PieceChar(glyph.piece), wide, &piece_attrs, &piece_pair, nullptr);
    setcchar(&cell, wide, attrs | piece_attrs, style.pair, nullptr);
  } else {
    const wchar_t wide[] = {style.blank ? L' ' : static_cast<wchar_t>(glyph.unicode), L'\0'};
    setcchar(&cell, wide, attrs, style.pair, nullptr);
  }
  // The bottom-right cell of the terminal draws but reports ERR: ignored.
  mvwadd_wch(stdscr, row, column, &cell);
}

void PutUnicode(const GlyphEncoder& encoder, int row, int column, char32_t ch, CellStyle style) {
  Glyph glyph;
  if ((ch >= 0x20 && ch < 0x7F) || LocalePrintable(ch, encoder.Set())) {
    glyph.unicode = ch;
  } else if (const auto code = UnicodeToCp437(ch)) {
    glyph = encoder.GlyphOf(*code);
  } else {
    glyph.unicode = ch == U'\u00D7' ? U'x' : U'?';  // the multiplication sign
  }
  PutCell(row, column, glyph, style);
}

std::u32string DecodeToUnicode(std::string_view utf8) {
  std::u32string out;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (step.code_point) out += *step.code_point;
    utf8.remove_prefix(std::max<std::size_t>(step.used, 1));
  }
  return out;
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

void DrawCursesNotice(const GlyphEncoder& encoder, CellStyle style) {
  werase(stdscr);
  const std::string utf8 = "Il terminale è troppo piccolo: servono almeno 80 colonne e 25 righe (ora " +
                           std::to_string(COLS) + " × " + std::to_string(LINES) + "). Ingrandisci la finestra.";
  const std::u32string notice = DecodeToUnicode(utf8);
  int row = 0;
  int column = 0;
  std::size_t i = 0;
  while (i < notice.size() && row < LINES && COLS > 0) {
    std::size_t end = notice.find(U' ', i);
    if (end == std::u32string::npos) end = notice.size();
    const int length = static_cast<int>(end - i);
    if (column > 0 && column + length > COLS) {
      ++row;
      column = 0;
      continue;
    }
    for (std::size_t k = i; k < end && column < COLS; ++k) PutUnicode(encoder, row, column++, notice[k], style);
    i = end + 1;
    if (column < COLS) ++column;  // the blank between two words
  }
  wnoutrefresh(stdscr);
  doupdate();
  std::fflush(stdout);
}

}  // namespace giudizio
