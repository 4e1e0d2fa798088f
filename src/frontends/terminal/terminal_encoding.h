// How characters reach the terminal: the glyph set the locale allows, and
// each character, code page 437 code and line-drawing piece as the bytes
// that draw it in one cell.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "frontends/terminal/frame_writer.h"
#include "frontends/terminal/terminal_style.h"

namespace giudizio {

// What GIUDIZIO_CHARSET asks for: "utf-8" (or "utf8", any case) UTF-8
// whatever the locale says, "ascii" ASCII and the terminal's line pieces,
// anything else (or nothing) what the locale and the terminal tell.
enum class Charset { kAsk, kUtf8, kAscii };
Charset CharsetFromSetting(const char* setting);

// Whether the terminal shows UTF-8, from its answer to kUtf8Probe: the
// cursor's column after a two-byte character written at the line's start
// (column 2: one character, UTF-8; column 3: two, an 8-bit terminal).
// Nothing while no cursor report is there.
inline constexpr std::string_view kUtf8Probe = "\r\xC3\xA9\x1b[6n";
inline constexpr std::string_view kUtf8ProbeErase = "\r\x1b[K";
std::optional<bool> Utf8FromReport(std::string_view answer);

// Writes kUtf8Probe to out_fd, reads the cursor report from in_fd for up to
// timeout_ms (in_fd switched to non-canonical input for the time), erases
// what the probe showed. Nothing when no answer came.
std::optional<bool> AskTerminalUtf8(int in_fd, int out_fd, int timeout_ms);

// Sets the program's locale from the environment and chooses the glyph set.
// In a locale whose codeset is not UTF-8 the terminal is asked
// (ask_terminal, called only then): one that shows UTF-8 gets it (the
// character type of C.UTF-8); otherwise the locale's own 8-bit set, or ASCII
// with the terminal's line pieces where the locale has no 8-bit set. `ascii`
// (--ascii) and `charset` (GIUDIZIO_CHARSET) decide before that.
GlyphSet ChooseGlyphSet(bool ascii, Charset charset, const std::function<std::optional<bool>()>& ask_terminal);

// Whether the locale writes ch as one character one column wide.
bool LocalePrintable(char32_t ch, GlyphSet set);

// What each byte 128 to 255 stands for in the locale's 8-bit set.
std::array<char32_t, 128> EightBitInputTable();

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
