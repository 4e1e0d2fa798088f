// How a cell of the PC's screen is written to a terminal: its colours as the
// terminal's colour pairs and attributes, its glyph as a Unicode character, a
// line-drawing piece or an ASCII stand-in. Pure tables, no curses: the front-end
// turns them into curses calls.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace giudizio {

// The PC's colour numbers (1 blue, 4 red, 6 brown...) in the terminal's
// order (4 blue, 1 red, 3 brown...).
inline constexpr std::array<std::uint8_t, 16> kPcToAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

struct CellStyle {
  short pair = 0;        // the colour pair, 0 where the terminal has no colours
  bool bold = false;     // a bright foreground on a terminal of 8 colours
  bool reverse = false;  // colours swapped (the one pair an 8-colour terminal lacks)
  bool blank = false;    // draw a blank instead of the glyph: it could not be seen
  friend bool operator==(const CellStyle&, const CellStyle&) = default;
};

// The colour pairs a terminal of `colours` colours and `pairs` pairs needs,
// and the style of each foreground and background.
class ColourPlan {
 public:
  struct Pair {
    short number;
    short foreground;  // the terminal's colour numbers
    short background;
  };

  ColourPlan(int colours, int pairs);

  // The pairs to set up, in order.
  const std::vector<Pair>& Pairs() const { return pairs_; }
  CellStyle Style(int foreground, int background) const {
    return styles_[static_cast<std::size_t>((foreground & 15) * 16 + (background & 15))];
  }
  // 16, 8 or 0 (no colours: brightness as bold, a background as reverse).
  int Colours() const { return colours_; }

 private:
  int colours_;
  std::vector<Pair> pairs_;
  std::array<CellStyle, 256> styles_{};
};

// One of the terminal's line-drawing pieces (curses' ACS set).
enum class LinePiece : std::uint8_t {
  kNone, kVertical, kHorizontal, kUpperLeft, kUpperRight, kLowerLeft, kLowerRight, kTeeRight, kTeeLeft,
  kTeeDown, kTeeUp, kCross, kBlock, kBoard, kCheckerBoard, kArrowRight, kArrowLeft, kArrowUp, kArrowDown,
  kBullet, kDegree, kPlusMinus, kPi, kLessEqual, kGreaterEqual, kSterling, kDiamond,
};

// How one code page 437 code is written.
struct Glyph {
  char32_t unicode = U' ';  // written as this character when piece is kNone
  LinePiece piece = LinePiece::kNone;
  char ascii = ' ';  // the ASCII stand-in where neither is available
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

enum class GlyphSet {
  kUnicode,   // a UTF-8 terminal: every code as its own glyph
  kEightBit,  // an 8-bit locale: what it can encode as itself, lines as pieces
  kAscii,     // ASCII and line pieces: accents dropped, signs as look-alikes
  // The C locale in a terminal taken as Latin-1 (it said it is not UTF-8,
  // and its keys come as Latin-1): Latin-1's characters as their bytes,
  // whatever the locale, lines as pieces.
  kLatin1,
};

// The ASCII stand-in for a code page 437 code (à → a, « → <, ┼ → +, ☺ → o).
char AsciiStandIn(std::uint8_t code);
// The line-drawing piece closest to a code page 437 code, or kNone.
LinePiece LinePieceFor(std::uint8_t code);

// The 256 glyphs for a glyph set. `printable(ch)` tells whether the terminal's
// locale writes ch as one character of one column (wcwidth 1, and for 8-bit
// locales, encodable); where it cannot, a piece or a stand-in is used. No
// entry is ever a control character.
std::array<Glyph, 256> MakeGlyphTable(GlyphSet set, const std::function<bool(char32_t)>& printable);

}  // namespace giudizio
