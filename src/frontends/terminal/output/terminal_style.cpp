// Colour pairs and glyphs for the terminal front-end.
#include "frontends/terminal/output/terminal_style.h"

#include <string_view>

#include "console/cp437.h"

namespace giudizio {

ColourPlan::ColourPlan(int colours, int pairs) {
  if (colours >= 16 && pairs >= 256) {
    // Pair fg × 16 + bg, shifted by one where the terminal has a pair to
    // spare: pair 0 is the terminal's default colours and cannot be set.
    colours_ = 16;
    const int offset = pairs > 256 ? 1 : 0;
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 16; ++bg) {
        const int number = fg * 16 + bg + offset;
        CellStyle& style = styles_[static_cast<std::size_t>(fg * 16 + bg)];
        if (number == 0) {
          // Black on black: a blank in any pair with a black background.
          style.pair = static_cast<short>(7 * 16 + offset);
          style.blank = true;
          continue;
        }
        pairs_.push_back({static_cast<short>(number), kPcToAnsi[static_cast<std::size_t>(fg)],
                          kPcToAnsi[static_cast<std::size_t>(bg)]});
        style.pair = static_cast<short>(number);
      }
    }
    return;
  }
  if (colours >= 8 && pairs >= 64) {
    // Eight colours: a bright foreground is bold with the dim colour, a bright
    // background shows as the dim one. With no pair to spare, the pair that
    // is missing is black on light grey, drawn as light grey on black reversed.
    colours_ = 8;
    const int offset = pairs > 64 ? 1 : 0;
    auto number_of = [offset](int fg, int bg) { return offset ? fg * 8 + bg + 1 : fg * 8 + (bg + 1) % 8; };
    for (int fg = 0; fg < 8; ++fg) {
      for (int bg = 0; bg < 8; ++bg) {
        const int number = number_of(fg, bg);
        if (number == 0) continue;
        pairs_.push_back({static_cast<short>(number), kPcToAnsi[static_cast<std::size_t>(fg)],
                          kPcToAnsi[static_cast<std::size_t>(bg)]});
      }
    }
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = 0; bg < 16; ++bg) {
        CellStyle& style = styles_[static_cast<std::size_t>(fg * 16 + bg)];
        const int number = number_of(fg & 7, bg & 7);
        style.bold = fg >= 8;
        if (number == 0) {
          style.pair = static_cast<short>(number_of(bg & 7, fg & 7));
          style.reverse = true;
        } else {
          style.pair = static_cast<short>(number);
        }
      }
    }
    return;
  }
  // No colours: brightness as bold, a coloured background on black as reverse.
  colours_ = 0;
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 16; ++bg) {
      CellStyle& style = styles_[static_cast<std::size_t>(fg * 16 + bg)];
      style.bold = fg >= 8;
      style.reverse = bg != 0 && fg == 0;
      style.blank = fg == bg;
    }
  }
}

char AsciiStandIn(std::uint8_t code) {
  // Codes 0 to 31, then 127, then 128 to 255, each by a look-alike.
  static constexpr std::string_view kLow = " oov****#o#mfdd*><|!PS_|^v><L-^v";
  static constexpr std::string_view kHigh =
      "CueaaaaceeeiiiAA"  // 128 Ç ü é â ä à å ç ê ë è ï î ì Ä Å
      "EaAooouuyOUcLYPf"  // 144 É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
      "aiounNao?--%%!<>"  // 160 á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
      "###|++++++|+++++"  // 176 ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
      "++++-++++++++=++"  // 192 └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
      "+++++++++++#####"  // 208 ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
      "aBGpSsutFOOd8fen"  // 224 α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
      "=+><||/~o..vn2# "; // 240 ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ nbsp
  static_assert(kLow.size() == 32 && kHigh.size() == 128);
  if (code < 32) return kLow[code];
  if (code == 127) return '^';
  if (code < 127) return static_cast<char>(code);
  return kHigh[static_cast<std::size_t>(code - 128)];
}

LinePiece LinePieceFor(std::uint8_t code) {
  switch (code) {
    case 179: case 186: return LinePiece::kVertical;
    case 196: case 205: return LinePiece::kHorizontal;
    case 201: case 213: case 214: case 218: return LinePiece::kUpperLeft;
    case 183: case 184: case 187: case 191: return LinePiece::kUpperRight;
    case 192: case 200: case 211: case 212: return LinePiece::kLowerLeft;
    case 188: case 189: case 190: case 217: return LinePiece::kLowerRight;
    case 195: case 198: case 199: case 204: return LinePiece::kTeeRight;
    case 180: case 181: case 182: case 185: return LinePiece::kTeeLeft;
    case 194: case 203: case 209: case 210: return LinePiece::kTeeDown;
    case 193: case 202: case 207: case 208: return LinePiece::kTeeUp;
    case 197: case 206: case 215: case 216: return LinePiece::kCross;
    case 219: case 220: case 221: case 222: case 223: return LinePiece::kBlock;
    case 176: return LinePiece::kBoard;
    case 177: case 178: return LinePiece::kCheckerBoard;
    case 16: case 26: return LinePiece::kArrowRight;
    case 17: case 27: return LinePiece::kArrowLeft;
    case 24: case 30: return LinePiece::kArrowUp;
    case 25: case 31: return LinePiece::kArrowDown;
    case 7: case 249: case 250: return LinePiece::kBullet;
    case 248: return LinePiece::kDegree;
    case 241: return LinePiece::kPlusMinus;
    case 227: return LinePiece::kPi;
    case 243: return LinePiece::kLessEqual;
    case 242: return LinePiece::kGreaterEqual;
    case 156: return LinePiece::kSterling;
    case 4: return LinePiece::kDiamond;
    default: return LinePiece::kNone;
  }
}

std::array<Glyph, 256> MakeGlyphTable(GlyphSet set, const std::function<bool(char32_t)>& printable) {
  std::array<Glyph, 256> table{};
  for (int i = 0; i < 256; ++i) {
    const auto code = static_cast<std::uint8_t>(i);
    const char ascii = AsciiStandIn(code);
    Glyph& glyph = table[static_cast<std::size_t>(i)];
    glyph.ascii = ascii;
    if (code >= 0x20 && code < 0x7F) {
      glyph.unicode = static_cast<char32_t>(code);
      continue;
    }
    // Code 0 and 255 show a blank on the PC.
    const char32_t unicode = (code == 0 || code == 255) ? U' ' : Cp437ToUnicode(code);
    const bool control = unicode < 0x20 || (unicode >= 0x7F && unicode < 0xA0);
    if (set != GlyphSet::kAscii && !control && printable(unicode)) {
      glyph.unicode = unicode;
      continue;
    }
    glyph.piece = LinePieceFor(code);
    glyph.unicode = static_cast<char32_t>(static_cast<unsigned char>(ascii));
  }
  return table;
}

}  // namespace giudizio
