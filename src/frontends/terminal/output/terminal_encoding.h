// How characters reach the terminal: the locale, and each character, code page 437 code and line-drawing piece as the bytes
// that draw it in one cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "frontends/terminal/output/frame_writer.h"
#include "frontends/terminal/start/terminal_features.h"
#include "frontends/terminal/output/terminal_style.h"

namespace giudizio {

// The program's locale from the environment (setlocale(LC_ALL, "")), and
// its character set.
Codeset TakeLocaleFromEnvironment();
// Whether the C.UTF-8 locale exists; the program's locale stays as it is.
bool Utf8LocaleAvailable();
// Takes the character type of C.UTF-8 (LC_CTYPE), for a terminal that shows
// UTF-8 while the locale does not say so; false, with the locale as it
// was, where it could not.
bool SwitchToUtf8CharacterType();

// Whether the locale (for kLatin1, Latin-1) writes ch as one character one
// column wide.
bool LocalePrintable(char32_t ch, GlyphSet set);

// What each byte 128 to 255 stands for in the locale's 8-bit set.
std::array<char32_t, 128> EightBitInputTable();
// Bytes 128 to 255 read as Latin-1: 0xA0 to 0xFF their own characters, the
// C1 controls none (U+FFFD).
std::array<char32_t, 128> Latin1InputTable();

inline constexpr std::size_t kLinePieces = static_cast<std::size_t>(LinePiece::kDiamond) + 1;

// The cells of the line pieces for a terminal whose alternate character set
// holds what acsc (the terminal's capability) says: a piece it has is its
// character inside smacs/rmacs, one it lacks an ASCII stand-in.
std::array<PaintCell, kLinePieces> PieceCellsFromAcsc(std::string_view acsc);
// The pieces as a UTF-8 terminal shows them (box drawing, arrows, signs).
std::array<PaintCell, kLinePieces> UnicodePieceCells();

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
