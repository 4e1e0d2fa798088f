// The 8 × 14 font converted from the console fonts, and the text screen drawn
// with it.
#include "console/font.h"

#include <gtest/gtest.h>

#include "console/cp437.h"

namespace giudizio {
namespace {

int SetPixels(std::uint8_t code) {
  int n = 0;
  for (std::uint8_t row : FontGlyph(code)) n += __builtin_popcount(row);
  return n;
}

TEST(Font, EveryGlyphTheProgramShowsIsDrawn) {
  std::string needed;
  for (int c = 33; c < 127; ++c) needed += static_cast<char>(c);
  needed += "àèéìòù«»→"_cp;
  needed += "│╢║╗╝─╟╚╔═╧╤"_cp;
  for (char ch : needed) {
    const auto code = static_cast<std::uint8_t>(ch);
    EXPECT_GT(SetPixels(code), 0) << "code " << int{code};
  }
  EXPECT_EQ(SetPixels(' '), 0);
  EXPECT_EQ(SetPixels(0), 0);
}

TEST(Font, AccentedLettersDifferFromTheirBaseLetters) {
  const std::pair<std::string_view, char> pairs[] = {
      {"à"_cp, 'a'}, {"è"_cp, 'e'}, {"é"_cp, 'e'}, {"ì"_cp, 'i'}, {"ò"_cp, 'o'}, {"ù"_cp, 'u'}};
  for (auto [accented, base] : pairs) {
    EXPECT_NE(FontGlyph(static_cast<std::uint8_t>(accented[0])), FontGlyph(static_cast<std::uint8_t>(base)));
  }
  EXPECT_NE(FontGlyph(130), FontGlyph(138));  // é and è lean apart
}

TEST(Font, BlocksAndLinesHaveTheirShapes) {
  EXPECT_EQ(SetPixels(219), 8 * 14);  // █
  // ▀ fills the upper half, ▌ the left half.
  for (int y = 0; y < 14; ++y) {
    EXPECT_EQ(FontGlyph(223)[static_cast<std::size_t>(y)], y < 7 ? 0xFF : 0x00) << y;
    EXPECT_EQ(FontGlyph(221)[static_cast<std::size_t>(y)], 0xF0) << y;
  }
  // ─ has one full row, │ one column from top to bottom.
  int full_rows = 0;
  for (std::uint8_t row : FontGlyph(196)) full_rows += row == 0xFF;
  EXPECT_GE(full_rows, 1);
  std::uint8_t all = 0xFF;
  for (std::uint8_t row : FontGlyph(179)) all &= row;
  EXPECT_NE(all, 0);
}

TEST(Font, DoubleFrameLinesAreDoubleAndApartFromTheSingleOnes) {
  // ═ has two full rows, ║ two separate strokes from top to bottom; neither
  // is drawn as ─ or │.
  int full_rows = 0;
  for (std::uint8_t row : FontGlyph(205)) full_rows += row == 0xFF;
  EXPECT_EQ(full_rows, 2);
  std::uint8_t columns = 0xFF;
  for (std::uint8_t row : FontGlyph(186)) columns &= row;
  int strokes = 0;
  for (int bit = 7; bit >= 0; --bit)
    if (((columns >> bit) & 1) != 0 && (bit == 7 || ((columns >> (bit + 1)) & 1) == 0)) ++strokes;
  EXPECT_EQ(strokes, 2);
  const std::pair<int, int> double_and_single[] = {{205, 196}, {186, 179}, {201, 218}, {187, 191},
                                                   {200, 192}, {188, 217}, {199, 195}, {182, 180},
                                                   {209, 194}, {207, 193}};
  for (auto [twin, single] : double_and_single)
    EXPECT_NE(FontGlyph(static_cast<std::uint8_t>(twin)), FontGlyph(static_cast<std::uint8_t>(single))) << twin;
}

TEST(Font, GlyphsMissingFromTheFontsFallBack) {
  // ► and ◄ come from ▶ and ◀, ⌐ is ¬ mirrored; ₧ ∞ ∩ ≡ are blank.
  EXPECT_GT(SetPixels(16), 0);
  EXPECT_GT(SetPixels(17), 0);
  for (int y = 0; y < 14; ++y) {
    const std::uint8_t r = FontGlyph(170)[static_cast<std::size_t>(y)];
    std::uint8_t mirrored = 0;
    for (int b = 0; b < 8; ++b) mirrored |= static_cast<std::uint8_t>(((r >> b) & 1) << (7 - b));
    EXPECT_EQ(FontGlyph(169)[static_cast<std::size_t>(y)], mirrored);
  }
  for (int code : {158, 236, 239, 240}) EXPECT_EQ(SetPixels(static_cast<std::uint8_t>(code)), 0) << code;
}

TEST(Font, TextScreenIsDrawnCellByCellInItsColours) {
  TextScreen text;
  text.SetForeground(6);
  text.MoveCursor(4, 3);
  text.WriteText("Fu così"_cp);
  const GraphicsScreen g = RenderTextScreen(text);
  for (int column = 1; column <= 80; ++column) {
    const Cell& cell = text.At(4, column);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 8; ++x) {
        const int expected = GlyphPixel(cell.code, x, y) ? cell.foreground : cell.background;
        ASSERT_EQ(g.Pixel((column - 1) * 8 + x, 3 * 14 + y), expected) << column;
      }
  }
  EXPECT_GT(SetPixels(141), 0);
  // Blank rows stay colour 0.
  for (int x = 0; x < 640; ++x) ASSERT_EQ(g.Pixel(x, 0), 0);
}

}  // namespace
}  // namespace giudizio
