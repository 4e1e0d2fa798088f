#include "frontends/terminal/terminal_encoding.h"

#include <langinfo.h>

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

GlyphSet ChooseGlyphSet(bool ascii) {
  std::setlocale(LC_ALL, "");
  if (!LocaleIsUtf8() && std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) {
    if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr || !LocaleIsUtf8()) std::setlocale(LC_CTYPE, "");
  }
  if (LocaleIsUtf8()) return ascii ? GlyphSet::kAscii : GlyphSet::kUnicode;
  if (std::strcmp(nl_langinfo(CODESET), "ANSI_X3.4-1968") == 0) return GlyphSet::kAscii;
  return ascii ? GlyphSet::kAscii : GlyphSet::kEightBit;
}

bool LocalePrintable(char32_t ch, GlyphSet set) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0)) return false;
  if (wcwidth(static_cast<wchar_t>(ch)) != 1) return false;
  if (set == GlyphSet::kEightBit) {
    char bytes[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state) == 1;
  }
  return set == GlyphSet::kUnicode;
}

std::array<char32_t, 128> EightBitInputTable() {
  std::array<char32_t, 128> table{};
  for (int b = 128; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide = 0;
    std::mbstate_t state{};
    const std::size_t used = std::mbrtowc(&wide, &byte, 1, &state);
    table[static_cast<std::size_t>(b - 128)] = used == 1 ? static_cast<char32_t>(wide) : U'\xFFFD';
  }
  return table;
}

GlyphEncoder::GlyphEncoder(GlyphSet set) : set_(set) {
  glyphs_ = MakeGlyphTable(set, [set](char32_t ch) { return LocalePrintable(ch, set); });
  for (std::size_t p = 1; p < pieces_.size(); ++p) pieces_[p] = GlyphCell("+");
  UsePieces(pieces_);
}

void GlyphEncoder::UsePieces(const std::array<PaintCell, kLinePieces>& pieces) {
  pieces_ = pieces;
  for (int code = 0; code < 256; ++code)
    code_cells_[static_cast<std::size_t>(code)] = Encode(glyphs_[static_cast<std::size_t>(code)]);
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
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(ch), &state);
  if (length == static_cast<std::size_t>(-1) || length == 0 || length > 4) return GlyphCell("?");
  for (std::size_t k = 0; k < length; ++k) {
    const auto b = static_cast<unsigned char>(bytes[k]);
    if (b < 0x20 || b == 0x7F || (length == 1 && b >= 0x80 && b < 0xA0)) return GlyphCell("?");
  }
  return GlyphCell(std::string_view(bytes, length));
}

PaintCell GlyphEncoder::Encode(const Glyph& glyph) const {
  if (glyph.piece != LinePiece::kNone) return pieces_[static_cast<std::size_t>(glyph.piece)];
  return Encode(glyph.unicode);
}

const PaintCell& GlyphEncoder::SymbolCell(char32_t ch) {
  if (const auto found = symbol_cells_.find(ch); found != symbol_cells_.end()) return found->second;
  Glyph glyph;  // a blank where nothing fits
  if (set_ == GlyphSet::kUnicode && LocalePrintable(ch, set_)) {
    glyph.unicode = ch;
  } else if (const auto code = UnicodeToCp437(ch)) {
    glyph = glyphs_[*code];
  }
  return symbol_cells_.emplace(ch, Encode(glyph)).first->second;
}

}  // namespace giudizio
