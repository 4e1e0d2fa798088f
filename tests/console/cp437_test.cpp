// Code page 437 to Unicode and back.
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace giudizio {
namespace {

TEST(Cp437, GlyphsTheProgramUses) {
  struct Case {
    std::uint8_t code;
    char32_t glyph;
  };
  const Case cases[] = {{26, U'→'},  {127, U'⌂'}, {133, U'à'}, {138, U'è'}, {130, U'é'}, {141, U'ì'},
                        {149, U'ò'}, {151, U'ù'}, {174, U'«'}, {175, U'»'}, {179, U'│'}, {182, U'╢'},
                        {186, U'║'}, {187, U'╗'}, {188, U'╝'}, {196, U'─'}, {199, U'╟'}, {200, U'╚'},
                        {201, U'╔'}, {205, U'═'}, {207, U'╧'}, {209, U'╤'}, {65, U'A'},  {32, U' '}};
  for (const Case& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(c.code), c.glyph) << int(c.code);
    EXPECT_EQ(UnicodeToCp437(c.glyph), c.code) << int(c.code);
  }
}

TEST(Cp437, EveryCodeHasItsOwnGlyphAndComesBack) {
  std::set<char32_t> seen;
  for (int code = 1; code < 256; ++code) {
    const char32_t g = Cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(seen.insert(g).second) << code;
    EXPECT_EQ(UnicodeToCp437(g), code) << code;
  }
}

TEST(Cp437, ControlsAndMissingCharactersHaveNoCode) {
  EXPECT_FALSE(UnicodeToCp437(U'\x1b'));
  EXPECT_FALSE(UnicodeToCp437(U'€'));
  EXPECT_FALSE(UnicodeToCp437(U'ł'));
}

TEST(Cp437, LiteralsConvertAtCompileTime) {
  constexpr std::string_view s = "così «è»"_cp;
  static_assert(s.size() == 8);
  EXPECT_EQ(s, "cos\x8d \xae\x8a\xaf");
}

TEST(Cp437, Utf8BothWays) {
  EXPECT_EQ(Cp437ToUtf8("\xc9\xcd\xbb pi\x97"), "╔═╗ più");
  EXPECT_EQ(Utf8ToCp437("╔═╗ più"), "\xc9\xcd\xbb pi\x97");
  EXPECT_FALSE(Utf8ToCp437("\xff"));
  EXPECT_FALSE(Utf8ToCp437("\xc3"));        // cut short
  EXPECT_FALSE(Utf8ToCp437("\xc0\x80"));    // overlong
  EXPECT_FALSE(Utf8ToCp437("\xed\xa0\x80"));  // surrogate
  EXPECT_FALSE(Utf8ToCp437("€"));
}

}  // namespace
}  // namespace giudizio
