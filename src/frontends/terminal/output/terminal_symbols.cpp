/*
 * Builds the graphics screen's symbol converter, unfiltered for UTF-8 and otherwise with a
 * callback that returns the character itself, a replacement or nothing.
 */
#include "frontends/terminal/output/terminal_symbols.h"

#include <cctype>
#include <cstdint>
#include <optional>

#include "console/cp437.h"
#include "frontends/terminal/output/terminal_encoding.h"

namespace giudizio {

std::unique_ptr<SymbolConverter> MakeSymbolConverter(GlyphSet glyphs, SymbolSet symbols) {
  if (glyphs == GlyphSet::kUnicode) return std::make_unique<SymbolConverter>(symbols);
  return std::make_unique<SymbolConverter>(symbols, [glyphs](char32_t ch) -> std::optional<char32_t> {
    if ((ch > 0x20 && ch < 0x7F) || (glyphs != GlyphSet::kAscii && LocalePrintable(ch, glyphs))) return ch;
    const std::optional<std::uint8_t> code = UnicodeToCp437(ch);
    if (!code) return std::nullopt;
    const char look_alike = AsciiStandIn(*code);
    // Only a letter or digit may stand in: è is code 138 and becomes e, while ┼ gives +, so it
    // returns nullopt.
    if (std::isalnum(static_cast<unsigned char>(look_alike))) return static_cast<char32_t>(look_alike);
    return std::nullopt;
  });
}

}  // namespace giudizio
