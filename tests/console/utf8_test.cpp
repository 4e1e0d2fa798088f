// The UTF-8 decoder, step by step, NFC, and the characters two columns wide.
#include "console/utf8.h"

#include <gtest/gtest.h>

#include "console/double_width.h"
#include "console/letters.h"
#include "console/nfc.h"

namespace giudizio {
namespace {

TEST(Utf8, DecodesOneSequenceOrTellsHowMuchIsBad) {
  struct Case {
    std::string_view bytes;
    std::optional<char32_t> code_point;
    std::size_t used;
    bool cut_short;
  };
  const Case cases[] = {
      {"a", U'a', 1, false},
      {"\xc3\xa8z", U'è', 2, false},
      {"\xe2\x94\x80", U'─', 3, false},
      {"\xf0\x9f\x98\x80", U'\U0001F600', 4, false},
      {"\xf4\x8f\xbf\xbf", U'\U0010FFFF', 4, false},
      {"", std::nullopt, 0, false},
      {"\x80", std::nullopt, 1, false},         // a continuation byte alone
      {"\xff", std::nullopt, 1, false},
      {"\xc0\x80", std::nullopt, 1, false},     // an overlong lead
      {"\xe0\x80\x80", std::nullopt, 3, false}, // overlong
      {"\xed\xa0\x80", std::nullopt, 3, false}, // a surrogate
      {"\xf4\x90\x80\x80", std::nullopt, 4, false},  // above U+10FFFF
      {"\xc3", std::nullopt, 1, true},          // more may follow
      {"\xe2\x94", std::nullopt, 2, true},
      {"\xe2\x94z", std::nullopt, 2, false},    // broken off by a character
  };
  for (const Case& c : cases) {
    const Utf8Step step = DecodeUtf8(c.bytes);
    EXPECT_EQ(step.code_point, c.code_point) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.used, c.used) << testing::PrintToString(c.bytes);
    EXPECT_EQ(step.cut_short, c.cut_short) << testing::PrintToString(c.bytes);
  }
  static_assert(DecodeUtf8("\xc3\xa0").code_point == U'à');  // usable at compile time
}

TEST(Utf8, EncodesAndDecodesWholeTexts) {
  const std::u32string text = U"più ╔═╗ \U0001F600";
  std::string utf8;
  for (char32_t c : text) AppendUtf8(utf8, c);
  EXPECT_EQ(utf8, "più ╔═╗ \xf0\x9f\x98\x80");
  EXPECT_EQ(DecodeUtf8Text(utf8), text);
  EXPECT_EQ(DecodeUtf8Text("ab\xc3"), std::nullopt);
  EXPECT_EQ(DecodeUtf8Text(""), std::u32string());
}

TEST(Nfc, ComposesLettersWithTheirAccents) {
  EXPECT_EQ(NormaliseNfc("e\xcc\x80"), "è");          // e + combining grave
  EXPECT_EQ(NormaliseNfc("Nicolo\xcc\x80 Cosi\xcc\x80"), "Nicolò Così");
  EXPECT_EQ(NormaliseNfc("E\xcc\x81"), "É");
  EXPECT_EQ(NormaliseNfc("già composto"), "già composto");
  EXPECT_EQ(NormaliseNfc("plain"), "plain");
  EXPECT_EQ(NormaliseNfc(""), "");
  EXPECT_EQ(NormaliseNfc("a\xff" "e\xcc\x80"), "a\xff" "e\xcc\x80");  // not UTF-8: as it came
}

TEST(Letters, ThePagesWidthTableIsUtf8procs) {
  // The page has no width table of its own and carries this one.
  std::size_t range = 0;
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    while (range < kDoubleWidthRanges.size() && kDoubleWidthRanges[range].last < c) ++range;
    const bool in_table = range < kDoubleWidthRanges.size() && kDoubleWidthRanges[range].first <= c;
    ASSERT_EQ(IsDoubleWidth(c), in_table) << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_TRUE(IsDoubleWidth(U'小'));
  EXPECT_FALSE(IsDoubleWidth(U'è'));
}

}  // namespace
}  // namespace giudizio
