// UTF-8, the one decoder and encoder of the project. Text inside the program
// is CP437 (console/cp437.h); UTF-8 is read and written only at the edges:
// terminal input and output, the options of --print, source literals, tests.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace giudizio {

// One UTF-8 sequence decoded at the start of a text.
struct Utf8Step {
  std::optional<char32_t> code_point;  // nullopt: the bytes are no valid UTF-8
  // The bytes used: the sequence's length; for bytes that are not valid, the
  // length of the bad prefix, at least 1 (0 only for an empty text).
  std::size_t used = 0;
  // The text ended inside a sequence whose bytes so far are well formed: more
  // bytes may still complete it (a reader of a stream waits for them).
  bool cut_short = false;
};

// Decodes one sequence at the start of text: the shortest form only, no
// surrogate, nothing above U+10FFFF.
constexpr Utf8Step DecodeUtf8(std::string_view text) {
  if (text.empty()) return {std::nullopt, 0};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t cp = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07, least = 0x10000;
  } else {
    return {std::nullopt, 1};
  }
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= text.size()) return {std::nullopt, k, true};
    const auto b = static_cast<unsigned char>(text[k]);
    if ((b & 0xC0) != 0x80) return {std::nullopt, k};
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {std::nullopt, length};
  return {cp, length};
}

// Appends the UTF-8 form of one code point.
void AppendUtf8(std::string& out, char32_t ch);

// Every code point of a text, in order; nullopt if any bytes are not valid UTF-8.
std::optional<std::u32string> DecodeUtf8Text(std::string_view utf8);

}  // namespace giudizio
