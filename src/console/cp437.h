// Code page 437: the one text encoding inside the program.
//
// Every text the program handles is a byte string, one byte a character and
// a screen cell. UTF-8 appears only at the edges (terminal, standard output,
// source literals); this file converts between the two.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/utf8.h"

namespace giudizio {

// The glyph each of the 256 codes shows on the screen. Codes 0 to 31 show the
// PC's symbols (26 is the arrow →), 127 is the house ⌂; code 0 shows a blank.
inline constexpr std::array<char32_t, 256> kCp437ToUnicode = {
    U'\x0000',  //   0 NUL
    U'\x263A',  //   1 ☺
    U'\x263B',  //   2 ☻
    U'\x2665',  //   3 ♥
    U'\x2666',  //   4 ♦
    U'\x2663',  //   5 ♣
    U'\x2660',  //   6 ♠
    U'\x2022',  //   7 •
    U'\x25D8',  //   8 ◘
    U'\x25CB',  //   9 ○
    U'\x25D9',  //  10 ◙
    U'\x2642',  //  11 ♂
    U'\x2640',  //  12 ♀
    U'\x266A',  //  13 ♪
    U'\x266B',  //  14 ♫
    U'\x263C',  //  15 ☼
    U'\x25BA',  //  16 ►
    U'\x25C4',  //  17 ◄
    U'\x2195',  //  18 ↕
    U'\x203C',  //  19 ‼
    U'\x00B6',  //  20 ¶
    U'\x00A7',  //  21 §
    U'\x25AC',  //  22 ▬
    U'\x21A8',  //  23 ↨
    U'\x2191',  //  24 ↑
    U'\x2193',  //  25 ↓
    U'\x2192',  //  26 →
    U'\x2190',  //  27 ←
    U'\x221F',  //  28 ∟
    U'\x2194',  //  29 ↔
    U'\x25B2',  //  30 ▲
    U'\x25BC',  //  31 ▼
    U'\x0020',  //  32  
    U'\x0021',  //  33 !
    U'\x0022',  //  34 "
    U'\x0023',  //  35 #
    U'\x0024',  //  36 $
    U'\x0025',  //  37 %
    U'\x0026',  //  38 &
    U'\x0027',  //  39 '
    U'\x0028',  //  40 (
    U'\x0029',  //  41 )
    U'\x002A',  //  42 *
    U'\x002B',  //  43 +
    U'\x002C',  //  44 ,
    U'\x002D',  //  45 -
    U'\x002E',  //  46 .
    U'\x002F',  //  47 /
    U'\x0030',  //  48 0
    U'\x0031',  //  49 1
    U'\x0032',  //  50 2
    U'\x0033',  //  51 3
    U'\x0034',  //  52 4
    U'\x0035',  //  53 5
    U'\x0036',  //  54 6
    U'\x0037',  //  55 7
    U'\x0038',  //  56 8
    U'\x0039',  //  57 9
    U'\x003A',  //  58 :
    U'\x003B',  //  59 ;
    U'\x003C',  //  60 <
    U'\x003D',  //  61 =
    U'\x003E',  //  62 >
    U'\x003F',  //  63 ?
    U'\x0040',  //  64 @
    U'\x0041',  //  65 A
    U'\x0042',  //  66 B
    U'\x0043',  //  67 C
    U'\x0044',  //  68 D
    U'\x0045',  //  69 E
    U'\x0046',  //  70 F
    U'\x0047',  //  71 G
    U'\x0048',  //  72 H
    U'\x0049',  //  73 I
    U'\x004A',  //  74 J
    U'\x004B',  //  75 K
    U'\x004C',  //  76 L
    U'\x004D',  //  77 M
    U'\x004E',  //  78 N
    U'\x004F',  //  79 O
    U'\x0050',  //  80 P
    U'\x0051',  //  81 Q
    U'\x0052',  //  82 R
    U'\x0053',  //  83 S
    U'\x0054',  //  84 T
    U'\x0055',  //  85 U
    U'\x0056',  //  86 V
    U'\x0057',  //  87 W
    U'\x0058',  //  88 X
    U'\x0059',  //  89 Y
    U'\x005A',  //  90 Z
    U'\x005B',  //  91 [
    U'\x005C',  //  92 backslash
    U'\x005D',  //  93 ]
    U'\x005E',  //  94 ^
    U'\x005F',  //  95 _
    U'\x0060',  //  96 `
    U'\x0061',  //  97 a
    U'\x0062',  //  98 b
    U'\x0063',  //  99 c
    U'\x0064',  // 100 d
    U'\x0065',  // 101 e
    U'\x0066',  // 102 f
    U'\x0067',  // 103 g
    U'\x0068',  // 104 h
    U'\x0069',  // 105 i
    U'\x006A',  // 106 j
    U'\x006B',  // 107 k
    U'\x006C',  // 108 l
    U'\x006D',  // 109 m
    U'\x006E',  // 110 n
    U'\x006F',  // 111 o
    U'\x0070',  // 112 p
    U'\x0071',  // 113 q
    U'\x0072',  // 114 r
    U'\x0073',  // 115 s
    U'\x0074',  // 116 t
    U'\x0075',  // 117 u
    U'\x0076',  // 118 v
    U'\x0077',  // 119 w
    U'\x0078',  // 120 x
    U'\x0079',  // 121 y
    U'\x007A',  // 122 z
    U'\x007B',  // 123 {
    U'\x007C',  // 124 |
    U'\x007D',  // 125 }
    U'\x007E',  // 126 ~
    U'\x2302',  // 127 ⌂
    U'\x00C7',  // 128 Ç
    U'\x00FC',  // 129 ü
    U'\x00E9',  // 130 é
    U'\x00E2',  // 131 â
    U'\x00E4',  // 132 ä
    U'\x00E0',  // 133 à
    U'\x00E5',  // 134 å
    U'\x00E7',  // 135 ç
    U'\x00EA',  // 136 ê
    U'\x00EB',  // 137 ë
    U'\x00E8',  // 138 è
    U'\x00EF',  // 139 ï
    U'\x00EE',  // 140 î
    U'\x00EC',  // 141 ì
    U'\x00C4',  // 142 Ä
    U'\x00C5',  // 143 Å
    U'\x00C9',  // 144 É
    U'\x00E6',  // 145 æ
    U'\x00C6',  // 146 Æ
    U'\x00F4',  // 147 ô
    U'\x00F6',  // 148 ö
    U'\x00F2',  // 149 ò
    U'\x00FB',  // 150 û
    U'\x00F9',  // 151 ù
    U'\x00FF',  // 152 ÿ
    U'\x00D6',  // 153 Ö
    U'\x00DC',  // 154 Ü
    U'\x00A2',  // 155 ¢
    U'\x00A3',  // 156 £
    U'\x00A5',  // 157 ¥
    U'\x20A7',  // 158 ₧
    U'\x0192',  // 159 ƒ
    U'\x00E1',  // 160 á
    U'\x00ED',  // 161 í
    U'\x00F3',  // 162 ó
    U'\x00FA',  // 163 ú
    U'\x00F1',  // 164 ñ
    U'\x00D1',  // 165 Ñ
    U'\x00AA',  // 166 ª
    U'\x00BA',  // 167 º
    U'\x00BF',  // 168 ¿
    U'\x2310',  // 169 ⌐
    U'\x00AC',  // 170 ¬
    U'\x00BD',  // 171 ½
    U'\x00BC',  // 172 ¼
    U'\x00A1',  // 173 ¡
    U'\x00AB',  // 174 «
    U'\x00BB',  // 175 »
    U'\x2591',  // 176 ░
    U'\x2592',  // 177 ▒
    U'\x2593',  // 178 ▓
    U'\x2502',  // 179 │
    U'\x2524',  // 180 ┤
    U'\x2561',  // 181 ╡
    U'\x2562',  // 182 ╢
    U'\x2556',  // 183 ╖
    U'\x2555',  // 184 ╕
    U'\x2563',  // 185 ╣
    U'\x2551',  // 186 ║
    U'\x2557',  // 187 ╗
    U'\x255D',  // 188 ╝
    U'\x255C',  // 189 ╜
    U'\x255B',  // 190 ╛
    U'\x2510',  // 191 ┐
    U'\x2514',  // 192 └
    U'\x2534',  // 193 ┴
    U'\x252C',  // 194 ┬
    U'\x251C',  // 195 ├
    U'\x2500',  // 196 ─
    U'\x253C',  // 197 ┼
    U'\x255E',  // 198 ╞
    U'\x255F',  // 199 ╟
    U'\x255A',  // 200 ╚
    U'\x2554',  // 201 ╔
    U'\x2569',  // 202 ╩
    U'\x2566',  // 203 ╦
    U'\x2560',  // 204 ╠
    U'\x2550',  // 205 ═
    U'\x256C',  // 206 ╬
    U'\x2567',  // 207 ╧
    U'\x2568',  // 208 ╨
    U'\x2564',  // 209 ╤
    U'\x2565',  // 210 ╥
    U'\x2559',  // 211 ╙
    U'\x2558',  // 212 ╘
    U'\x2552',  // 213 ╒
    U'\x2553',  // 214 ╓
    U'\x256B',  // 215 ╫
    U'\x256A',  // 216 ╪
    U'\x2518',  // 217 ┘
    U'\x250C',  // 218 ┌
    U'\x2588',  // 219 █
    U'\x2584',  // 220 ▄
    U'\x258C',  // 221 ▌
    U'\x2590',  // 222 ▐
    U'\x2580',  // 223 ▀
    U'\x03B1',  // 224 α
    U'\x00DF',  // 225 ß
    U'\x0393',  // 226 Γ
    U'\x03C0',  // 227 π
    U'\x03A3',  // 228 Σ
    U'\x03C3',  // 229 σ
    U'\x00B5',  // 230 µ
    U'\x03C4',  // 231 τ
    U'\x03A6',  // 232 Φ
    U'\x0398',  // 233 Θ
    U'\x03A9',  // 234 Ω
    U'\x03B4',  // 235 δ
    U'\x221E',  // 236 ∞
    U'\x03C6',  // 237 φ
    U'\x03B5',  // 238 ε
    U'\x2229',  // 239 ∩
    U'\x2261',  // 240 ≡
    U'\x00B1',  // 241 ±
    U'\x2265',  // 242 ≥
    U'\x2264',  // 243 ≤
    U'\x2320',  // 244 ⌠
    U'\x2321',  // 245 ⌡
    U'\x00F7',  // 246 ÷
    U'\x2248',  // 247 ≈
    U'\x00B0',  // 248 °
    U'\x2219',  // 249 ∙
    U'\x00B7',  // 250 ·
    U'\x221A',  // 251 √
    U'\x207F',  // 252 ⁿ
    U'\x00B2',  // 253 ²
    U'\x25A0',  // 254 ■
    U'\x00A0',  // 255  
};

constexpr char32_t Cp437ToUnicode(std::uint8_t code) { return kCp437ToUnicode[code]; }

// The code of a Unicode character in code page 437, if it has one. Codes 1 to
// 31 and 127 are found only through their glyphs (☺, →, ⌂...), never through
// the C0 controls; U+0000 maps to 0.
constexpr std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch >= 0x20 && ch < 0x7F) return static_cast<std::uint8_t>(ch);
  for (int code = 0; code < 256; ++code) {
    if (code >= 0x20 && code < 0x7F) continue;
    if (kCp437ToUnicode[static_cast<std::size_t>(code)] == ch) return static_cast<std::uint8_t>(code);
  }
  return std::nullopt;
}

// CP437 text to UTF-8, every byte by its glyph.
std::string Cp437ToUtf8(std::string_view cp437);

// UTF-8 text to CP437. Returns nullopt if the text is not valid UTF-8 or holds
// a character that code page 437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

namespace detail {

template <std::size_t N>
struct Utf8Literal {
  char bytes[N]{};
  constexpr Utf8Literal(const char (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) bytes[i] = s[i];
  }
};

template <std::size_t N>
struct Cp437Text {
  char bytes[N]{};
  std::size_t size = 0;
};

// Compile-time conversion of a source literal; a character outside code page
// 437, or bytes that are not UTF-8, make the conversion fail to compile
// (throw in a constant expression).
template <std::size_t N>
constexpr Cp437Text<N> ConvertLiteral(const Utf8Literal<N>& lit) {
  Cp437Text<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {
    const Utf8Step step = DecodeUtf8(std::string_view(lit.bytes + i, N - 1 - i));
    if (!step.code_point) throw "not UTF-8";
    const auto code = UnicodeToCp437(*step.code_point);
    if (!code) throw "character outside code page 437";
    out.bytes[out.size++] = static_cast<char>(*code);
    i += step.used;
  }
  return out;
}

template <Utf8Literal L>
struct Cp437Holder {
  static constexpr Cp437Text<sizeof(L.bytes)> value = ConvertLiteral(L);
};

}  // namespace detail

// "così"_cp is the CP437 text of a UTF-8 source literal, made at compile
// time: the code reads naturally and stores the single byte 141 for "ì".
template <detail::Utf8Literal L>
constexpr std::string_view operator""_cp() {
  return {detail::Cp437Holder<L>::value.bytes, detail::Cp437Holder<L>::value.size};
}

}  // namespace giudizio
