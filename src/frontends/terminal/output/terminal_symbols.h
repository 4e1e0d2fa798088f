// The graphics screen's symbol converter for what the terminal can write.
#pragma once

#include <memory>

#include "frontends/terminal/output/terminal_style.h"
#include "present/symbol_converter.h"

namespace giudizio {

// In UTF-8 every glyph of the font as itself; in any other glyph set the
// characters the terminal can write as themselves, a letter it cannot as its
// ASCII look-alike (è as e), the rest as symbols.
std::unique_ptr<SymbolConverter> MakeSymbolConverter(GlyphSet glyphs, SymbolSet symbols);

}  // namespace giudizio
