/*
 * Finds out which character set the locale uses and turns characters, code page codes and line
 * pieces into cells of bytes. The locale functions come first in use, since the printable test,
 * the 8-bit table and the encoder all ask the C library about the current LC_CTYPE. GlyphEncoder
 * then builds its glyph table, encodes the 256 codes ahead of time and caches other symbols as
 * they are asked for; UsePieces renews both when the line pieces change.
 */
#include "frontends/terminal/output/terminal_encoding.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <clocale>
#include <climits>
#include <cstring>
#include <cwchar>
#include <string>

#include "console/cp437.h"

namespace giudizio {
namespace {

bool LocaleIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0;
}

}  // namespace

Codeset TakeLocaleFromEnvironment() {
  // nl_langinfo describes the current locale, so this must come before the checks. If the
  // environment names an unusable locale, the call fails and the old one stays in force.
  std::setlocale(LC_ALL, "");
  if (LocaleIsUtf8()) return Codeset::kUtf8;
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) return Codeset::kAscii;
  return Codeset::kEightBit;
}

bool Utf8LocaleAvailable() {
  // Builds a separate locale object just to see whether that works; it is never installed, and is
  // freed again.
  const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  if (utf8 == static_cast<locale_t>(nullptr)) return false;
  freelocale(utf8);
  return true;
}

bool SwitchToUtf8CharacterType() {
  // The codeset is checked as well, because a successful setlocale alone does not prove UTF-8. On
  // failure LC_CTYPE is taken from the environment again.
  if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr && LocaleIsUtf8()) return true;
  std::setlocale(LC_CTYPE, "");
  return false;
}

namespace {

struct Piece {
  LinePiece piece;
  char vt100;        // its character in the VT100's line-drawing set, as acsc names it
  char stand_in;     // where the terminal lacks it
  char32_t unicode;  // as a UTF-8 terminal shows it
};
// The order of the rows is free, as both functions below store each cell under its piece. A piece
// without a row keeps the default blank.
constexpr Piece kPieces[] = {
    {LinePiece::kVertical, 'x', '|', U'\u2502'},     {LinePiece::kHorizontal, 'q', '-', U'\u2500'},
    {LinePiece::kUpperLeft, 'l', '+', U'\u250C'},    {LinePiece::kUpperRight, 'k', '+', U'\u2510'},
    {LinePiece::kLowerLeft, 'm', '+', U'\u2514'},    {LinePiece::kLowerRight, 'j', '+', U'\u2518'},
    {LinePiece::kTeeRight, 't', '+', U'\u251C'},     {LinePiece::kTeeLeft, 'u', '+', U'\u2524'},
    {LinePiece::kTeeDown, 'w', '+', U'\u252C'},      {LinePiece::kTeeUp, 'v', '+', U'\u2534'},
    {LinePiece::kCross, 'n', '+', U'\u253C'},        {LinePiece::kBlock, '0', '#', U'\u25AE'},
    {LinePiece::kBoard, 'h', '#', U'\u2591'},        {LinePiece::kCheckerBoard, 'a', ':', U'\u2592'},
    {LinePiece::kArrowRight, '+', '>', U'\u2192'},   {LinePiece::kArrowLeft, ',', '<', U'\u2190'},
    {LinePiece::kArrowUp, '-', '^', U'\u2191'},      {LinePiece::kArrowDown, '.', 'v', U'\u2193'},
    {LinePiece::kBullet, '~', 'o', U'\u00B7'},       {LinePiece::kDegree, 'f', '\'', U'\u00B0'},
    {LinePiece::kPlusMinus, 'g', '#', U'\u00B1'},    {LinePiece::kPi, '{', '*', U'\u03C0'},
    {LinePiece::kLessEqual, 'y', '<', U'\u2264'},    {LinePiece::kGreaterEqual, 'z', '>', U'\u2265'},
    {LinePiece::kSterling, '}', 'f', U'\u00A3'},     {LinePiece::kDiamond, '`', '+', U'\u25C6'},
};

}  // namespace

// The code points here need two or three bytes in UTF-8, within a cell's four: U+2502 becomes E2
// 94 82.
std::array<PaintCell, kLinePieces> UnicodePieceCells() {
  std::array<PaintCell, kLinePieces> cells{};
  for (const Piece& p : kPieces) {
    std::string bytes;
    AppendUtf8(bytes, p.unicode);
    cells[static_cast<std::size_t>(p.piece)] = GlyphCell(bytes);
  }
  return cells;
}

std::array<PaintCell, kLinePieces> PieceCellsFromAcsc(std::string_view acsc) {
  std::array<PaintCell, kLinePieces> cells{};
  for (const Piece& p : kPieces) {
    PaintCell cell = GlyphCell(std::string_view(&p.stand_in, 1));
    // acsc: pairs of the VT100's character and the terminal's own for it.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      const char shown = acsc[i + 1];
      if (acsc[i] == p.vt100 && shown > 0x20 && shown < 0x7F) {
        cell = GlyphCell(std::string_view(&shown, 1), true);
        break;
      }
    }
    cells[static_cast<std::size_t>(p.piece)] = cell;
  }
  return cells;
}

bool LocalePrintable(char32_t ch, GlyphSet set) {
  // Controls are refused before any set is considered, the C1 range 0x80 to 0x9F included.
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return false;
  if (set == GlyphSet::kLatin1) return ch <= 0xFF;
  // wcwidth gives 0 for combining characters, 2 for wide ones and -1 for unprintable ones, none of
  // which fill exactly one cell.
  if (wcwidth(static_cast<wchar_t>(ch)) != 1) return false;
  if (set == GlyphSet::kEightBit) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) == 1;
  }
  return set == GlyphSet::kUnicode;
}

std::array<char32_t, 128> Latin1InputTable() {
  std::array<char32_t, 128> table{};
  // The index is the byte less 0x80: byte 0xE9 is entry 0x69 and gives U+00E9, while byte 0x85
  // gives U+FFFD.
  for (std::size_t b = 0; b < table.size(); ++b) table[b] = b < 0x20 ? U'\xFFFD' : static_cast<char32_t>(0x80 + b);
  return table;
}

std::array<char32_t, 128> EightBitInputTable() {
  std::array<char32_t, 128> table{};
  for (int b = 128; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide = 0;
    // A fresh state for each byte keeps an incomplete sequence from affecting the next. A byte
    // that is no whole character by itself becomes U+FFFD.
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
    table[static_cast<std::size_t>(b - 128)] = used == 1 ? static_cast<char32_t>(wide) : U'\xFFFD';
  }
  return table;
}

GlyphEncoder::GlyphEncoder(GlyphSet set) : set_(set) {
  glyphs_ = MakeGlyphTable(set, [set](char32_t ch) { return LocalePrintable(ch, set); });
  // Until the real pieces arrive, each one is drawn as +; entry 0 stays blank. glyphs_ must be
  // filled before UsePieces encodes from it.
  for (std::size_t p = 1; p < pieces_.size(); ++p) pieces_[p] = GlyphCell("+");
  UsePieces(pieces_);
}

void GlyphEncoder::UsePieces(const std::array<PaintCell, kLinePieces>& pieces) {
  pieces_ = pieces;
  for (int code = 0; code < 256; ++code)
    code_cells_[static_cast<std::size_t>(code)] = Encode(glyphs_[static_cast<std::size_t>(code)]);
  // Cached symbols may hold the old pieces. Clearing them also ends the life of the references
  // SymbolCell has returned.
  symbol_cells_.clear();
}

PaintCell GlyphEncoder::Encode(char32_t ch) const {
  // No byte of a cell may be taken for a control (the glyph tables never
  // give one: this holds whatever they give).
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return GlyphCell("?");
  if (set_ == GlyphSet::kUnicode) {
    std::string bytes;
    AppendUtf8(bytes, ch);
    return GlyphCell(bytes);
  }
  if (set_ == GlyphSet::kLatin1) {
    const char byte = static_cast<char>(ch);
    return ch <= 0xFF ? GlyphCell(std::string_view(&byte, 1)) : GlyphCell("?");
  }
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state);
  // wcrtomb returns -1 for a character the locale lacks, and a cell has room for four bytes.
  if (length == static_cast<std::size_t>(-1) || length == 0 || length > 4) return GlyphCell("?");
  for (std::size_t k = 0; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    // A lone byte from 0x80 to 0x9F could act as a C1 control, but within a longer sequence it is
    // part of a character. Windows-1252 writes the euro sign as 0x80, so it becomes "?".
    if (b < 0x20 || b == 0x7F || (length == 1 && b >= 0x80 && b < 0xA0)) return GlyphCell("?");
  }
  return GlyphCell(std::string_view(bytes, length));
}

PaintCell GlyphEncoder::Encode(const Glyph& glyph) const {
  // The piece takes precedence over the glyph's character.
  if (glyph.piece != LinePiece::kNone) return pieces_[static_cast<std::size_t>(glyph.piece)];
  return Encode(glyph.unicode);
}

// Each symbol is worked out once. Adding further symbols leaves earlier references valid, since
// unordered_map does not move its elements.
const PaintCell& GlyphEncoder::SymbolCell(char32_t ch) {
  if (const auto found = symbol_cells_.find(ch); found != symbol_cells_.end()) return found->second;
  Glyph glyph;  // a blank where nothing fits
  // Only the Unicode set tries the character itself; otherwise its code page 437 glyph is used,
  // which may be a line piece.
  if (set_ == GlyphSet::kUnicode && LocalePrintable(ch, set_)) {
    glyph.unicode = ch;
  } else if (const auto code = UnicodeToCp437(ch)) {
    glyph = glyphs_[*code];
  }
  return symbol_cells_.emplace(ch, Encode(glyph)).first->second;
}

}  // namespace giudizio
