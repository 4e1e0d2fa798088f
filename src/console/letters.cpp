// Letters through utf8proc's tables.
#include "console/letters.h"

#include <utf8proc.h>

namespace giudizio {

namespace {

utf8proc_category_t Category(char32_t ch) { return utf8proc_category(static_cast<utf8proc_int32_t>(ch)); }

// ASCII, most of every value, is answered without the tables.
constexpr bool IsAsciiLetter(char32_t ch) { return (ch >= U'a' && ch <= U'z') || (ch >= U'A' && ch <= U'Z'); }

}  // namespace

bool IsLetter(char32_t ch) {
  if (ch < 0x80) return IsAsciiLetter(ch);
  const utf8proc_category_t category = Category(ch);
  return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_LO;
}

bool IsCombiningMark(char32_t ch) {
  if (ch < 0x80) return false;
  const utf8proc_category_t category = Category(ch);
  return category >= UTF8PROC_CATEGORY_MN && category <= UTF8PROC_CATEGORY_ME;
}

bool IsSpaceSeparator(char32_t ch) {
  if (ch < 0x80) return ch == U' ';
  return Category(ch) == UTF8PROC_CATEGORY_ZS;
}

bool IsFormatCharacter(char32_t ch) {
  if (ch < 0x80) return false;
  return Category(ch) == UTF8PROC_CATEGORY_CF;
}

bool IsDoubleWidth(char32_t ch) {
  if (ch < 0x1100) return false;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(ch)) == 2;
}

bool IsCapitalLetter(char32_t ch) {
  if (ch < 0x80) return ch >= U'A' && ch <= U'Z';
  const utf8proc_category_t category = Category(ch);
  return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LT;
}

char32_t SmallLetter(char32_t ch) {
  if (ch < 0x80) return ch >= U'A' && ch <= U'Z' ? ch + 32 : ch;
  return static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(ch)));
}

char32_t WordStartLetter(char32_t ch) {
  if (ch < 0x80) return ch >= U'a' && ch <= U'z' ? ch - 32 : ch;
  return static_cast<char32_t>(utf8proc_totitle(static_cast<utf8proc_int32_t>(ch)));
}

}  // namespace giudizio
