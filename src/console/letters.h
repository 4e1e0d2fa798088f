// Letters of every alphabet as Unicode's tables know them (through utf8proc,
// in the library giudizio_nfc): what is a letter, what is a mark that joins
// the letter before it, and each letter's capital and small forms. The page
// takes the browser's own tables (letters_web.cpp).
#pragma once

#include <cstddef>
#include <string_view>

#include "console/utf8.h"

namespace giudizio {

// A letter of any alphabet (Unicode's letters: capital, small, title case,
// modifier and other letters).
bool IsLetter(char32_t ch);
// A combining mark (nonspacing, spacing or enclosing), which belongs to the
// character before it: after NFC, the accents no letter is made with.
bool IsCombiningMark(char32_t ch);
// A space of any width (Unicode's space separators: the blank, the no-break
// space, the em space...).
bool IsSpaceSeparator(char32_t ch);
// An invisible format character (a zero-width space, a direction mark, a
// soft hyphen, a byte-order mark), which a message names by its code.
bool IsFormatCharacter(char32_t ch);
// Whether a character takes two columns in a monospace font (小, 한, most
// emoji) rather than one.
bool IsDoubleWidth(char32_t ch);
// Whether a letter is a capital (or a title-case letter such as ǅ).
bool IsCapitalLetter(char32_t ch);
// The small form of a letter, and the form it takes at the start of a word
// (its title case: ǆ gives ǅ, é gives É); any other character as it is.
char32_t SmallLetter(char32_t ch);
char32_t WordStartLetter(char32_t ch);

// The bytes of the first character of UTF-8 text: its code point and the
// combining marks after it (for bytes that are not UTF-8, the bad ones; 0
// for no text).
inline std::size_t CharacterLength(std::string_view utf8) {
  const Utf8Step first = DecodeUtf8(utf8);
  if (!first.code_point) return first.used;
  std::size_t length = first.used;
  while (length < utf8.size()) {
    const Utf8Step next = DecodeUtf8(utf8.substr(length));
    if (!next.code_point || !IsCombiningMark(*next.code_point)) break;
    length += next.used;
  }
  return length;
}

}  // namespace giudizio
