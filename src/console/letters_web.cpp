// Letters in the browser: the page's own Unicode tables (the regular
// expressions' letter and mark classes, toLowerCase and toUpperCase) in
// place of utf8proc.
#include <emscripten.h>

#include <algorithm>

#include "console/double_width.h"
#include "console/letters.h"

namespace {

// clang-format off
// Whether the character is a letter (0), a combining mark (1), a capital
// (2), a space (3) or a format character (4). The classes' backslash is made from its code: a C string would take
// it for an escape.
EM_JS(int, WebCharacterIs, (int code_point, int what), {
  const p = String.fromCharCode(92) + 'p';
  const classes = [p + '{L}', p + '{M}', '[' + p + '{Lu}' + p + '{Lt}]', p + '{Zs}', p + '{Cf}'];
  return new RegExp('^' + classes[what] + String.fromCharCode(36), 'u').test(String.fromCodePoint(code_point)) ? 1 : 0;
});
// The character's small (0) or capital (1) form where it is one character,
// else the character itself.
EM_JS(int, WebCharacterCase, (int code_point, int capital), {
  const text = String.fromCodePoint(code_point);
  const mapped = capital ? text.toUpperCase() : text.toLowerCase();
  const first = mapped.codePointAt(0);
  return String.fromCodePoint(first) === mapped ? first : code_point;
});
// clang-format on

int Code(char32_t ch) { return static_cast<int>(ch); }

}  // namespace

namespace giudizio {

bool IsLetter(char32_t ch) { return WebCharacterIs(Code(ch), 0) != 0; }
bool IsCombiningMark(char32_t ch) { return WebCharacterIs(Code(ch), 1) != 0; }
bool IsCapitalLetter(char32_t ch) { return WebCharacterIs(Code(ch), 2) != 0; }
bool IsSpaceSeparator(char32_t ch) { return WebCharacterIs(Code(ch), 3) != 0; }
bool IsFormatCharacter(char32_t ch) { return WebCharacterIs(Code(ch), 4) != 0; }

bool IsDoubleWidth(char32_t ch) {
  const auto range = std::lower_bound(kDoubleWidthRanges.begin(), kDoubleWidthRanges.end(), ch,
                                      [](const CodePointRange& r, char32_t c) { return r.last < c; });
  return range != kDoubleWidthRanges.end() && range->first <= ch;
}
char32_t SmallLetter(char32_t ch) { return static_cast<char32_t>(WebCharacterCase(Code(ch), 0)); }

char32_t WordStartLetter(char32_t ch) {
  // The four digraphs have a title case between capital and small (ǅ), which
  // the browser does not give.
  for (const char32_t capital : {U'\u01C4', U'\u01C7', U'\u01CA', U'\u01F1'})
    if (ch >= capital && ch <= capital + 2) return capital + 1;
  return static_cast<char32_t>(WebCharacterCase(Code(ch), 1));
}

}  // namespace giudizio
