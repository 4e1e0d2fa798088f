// How characters reach the terminal: the glyph set the locale allows, and
// each character, code page 437 code and line-drawing piece as the bytes
// that draw it in one cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "frontends/terminal/frame_writer.h"
#include "frontends/terminal/terminal_style.h"

namespace giudizio {

// Sets the program's locale from the environment and chooses the glyph set
// it allows. A process started with no locale at all (codeset ASCII) most
// likely runs in a UTF-8 terminal nonetheless: C.UTF-8 is tried for it. An
// 8-bit locale is respected. `ascii` asks for ASCII stand-ins and pieces.
GlyphSet ChooseGlyphSet(bool ascii);

// Whether the locale writes ch as one character one column wide.
bool LocalePrintable(char32_t ch, GlyphSet set);

// What each byte 128 to 255 stands for in the locale's 8-bit set.
std::array<char32_t, 128> EightBitInputTable();

inline constexpr std::size_t kLinePieces = static_cast<std::size_t>(LinePiece::kDiamond) + 1;

// The cells of the code page, of characters and of pieces, in the locale's
// bytes. The pieces are those curses draws (the terminal's acsc inside
// smacs/rmacs, or its stand-ins): UsePieces once curses has started.
class GlyphEncoder {
 public:
  explicit GlyphEncoder(GlyphSet set = GlyphSet::kUnicode);

  GlyphSet Set() const { return set_; }
  const Glyph& GlyphOf(std::uint8_t code) const { return glyphs_[code]; }
  void UsePieces(const std::array<PaintCell, kLinePieces>& pieces);

  // One character's bytes; "?" where the locale cannot write it as one cell.
  PaintCell Encode(char32_t ch) const;
  PaintCell Encode(const Glyph& glyph) const;
  // The cell of a code page code.
  const PaintCell& CodeCell(std::uint8_t code) const { return code_cells_[code]; }
  // A character of the graphics screen's symbols, itself where the locale
  // shows it, else its code page glyph, else a blank.
  const PaintCell& SymbolCell(char32_t ch);

 private:
  GlyphSet set_;
  std::array<Glyph, 256> glyphs_{};
  std::array<PaintCell, kLinePieces> pieces_{};
  std::array<PaintCell, 256> code_cells_{};
  std::unordered_map<char32_t, PaintCell> symbol_cells_;
};

}  // namespace giudizio
