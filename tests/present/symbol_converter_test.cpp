// The graphics screen as terminal symbols: the texts of the title read as
// text, one-pixel lines survive, colour 0 shows as it is displayed.
#include "present/symbol_converter.h"

#include <gtest/gtest.h>

#include "support/screen_testing.h"
#include "console/cp437.h"
#include "title/intro_text.h"
#include "tools/title_frames.h"

namespace giudizio {
namespace {

const SymbolCell& At(const SymbolFrame& f, int row, int column) {
  return f[static_cast<std::size_t>((row - 1) * 80 + (column - 1))];
}

// The characters of the frame from the cell on, as UTF-8; fg and bg must be
// the colours of every one of them.
::testing::AssertionResult ReadsAs(const SymbolFrame& f, int row, int column, std::string_view cp437, int fg, int bg) {
  std::string got;
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    const SymbolCell& cell = At(f, row, column + static_cast<int>(i));
    AppendUtf8(got, cell.glyph);
    if (cell.glyph != U' ' && (cell.foreground != fg || cell.background != bg))
      return ::testing::AssertionFailure() << "cell " << row << "," << column + static_cast<int>(i) << " in colours "
                                           << int{cell.foreground} << " on " << int{cell.background};
    if (cell.glyph == U' ' && cell.background != bg)
      return ::testing::AssertionFailure() << "blank " << row << "," << column + static_cast<int>(i) << " on "
                                           << int{cell.background};
  }
  if (got != Cp437ToUtf8(cp437)) return ::testing::AssertionFailure() << "reads \"" << got << "\"";
  return ::testing::AssertionSuccess();
}

TEST(SymbolConverter, TheCreditReadsAsText) {
  SymbolFrame f;
  SymbolConverter().Render(RunTitleFrames().credit, f);
  EXPECT_TRUE(ReadsAs(f, 12, 32, "Lorvano", 10, 0));
  EXPECT_TRUE(ReadsAs(f, 14, 33, "Vask ", 10, 0));
  EXPECT_TRUE(ReadsAs(f, 13, 43, "presenta:", 10, 0));
}

TEST(SymbolConverter, TheTitleAndThePresentationReadLightGreenOnRed) {
  SymbolFrame f;
  SymbolConverter().Render(RunTitleFrames().last, f);
  EXPECT_TRUE(ReadsAs(f, 18, 39, "Il", 10, 4));
  EXPECT_TRUE(ReadsAs(f, 20, 32, "Giudizio Sapientoso", 10, 4));
  for (std::size_t i = 0; i < kIntroLines.size(); ++i)
    EXPECT_TRUE(ReadsAs(f, 7 + static_cast<int>(i), 18, kIntroLines[i], 10, 4)) << "row " << 7 + i;
  // Colour 0 shows red: the inside of the title box is red, not black.
  EXPECT_EQ(At(f, 19, 30).glyph, U' ');
  EXPECT_EQ(At(f, 19, 30).background, 4);
  // The green background stays green.
  EXPECT_EQ(At(f, 25, 40), (SymbolCell{U' ', 2, 2}));
}

TEST(SymbolConverter, TheBlockSetKeepsToSymbolsEveryFontHas) {
  const TitleFrames frames = RunTitleFrames();
  SymbolConverter full, blocks(SymbolSet::kBlocks);
  SymbolFrame with_all, with_blocks;
  full.Render(frames.credit, with_all);
  blocks.Render(frames.credit, with_blocks);
  int legacy = 0;
  for (std::size_t i = 0; i < with_all.size(); ++i) {
    legacy += with_all[i].glyph >= 0x1FB00;
    EXPECT_LT(with_blocks[i].glyph, char32_t{0x1FB00}) << "cell " << i;
  }
  EXPECT_GT(legacy, 0);  // the trails do use them when they may
  EXPECT_TRUE(ReadsAs(with_blocks, 12, 32, "Lorvano", 10, 0));
  EXPECT_TRUE(ReadsAs(with_blocks, 13, 43, "presenta:", 10, 0));
}

TEST(SymbolConverter, TheLastFrameAsAWhole) {
  SymbolFrame f;
  SymbolConverter().Render(RunTitleFrames().last, f);
  std::string text, colours;
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      AppendUtf8(text, At(f, row, column).glyph);
      colours += kHex[At(f, row, column).foreground];
      colours += kHex[At(f, row, column).background];
    }
    text += '\n';
    colours += '\n';
  }
  testing::ExpectGolden("title_symbols.txt", text + colours);
}

// Whether every foreground pixel of the symbol lies within two pixels of a
// pixel of the line, and the line's colour is shown.
TEST(SymbolConverter, OnePixelLinesSurviveNearWhereTheyAre) {
  struct Line {
    bool horizontal;
    int offset;
  };
  std::vector<Line> lines;
  for (int y = 0; y < 14; ++y) lines.push_back({true, y});
  for (int x = 0; x < 8; ++x) lines.push_back({false, x});
  for (const Line& line : lines) {
    GraphicsScreen g;
    g.FillRectangle(0, 0, 639, 349, 1);
    // One line through cell (row 5, column 10) and on through its neighbours.
    if (line.horizontal) {
      g.FillRectangle(64, 56 + line.offset, 87, 56 + line.offset, 15);
    } else {
      g.FillRectangle(72 + line.offset, 42, 72 + line.offset, 83, 15);
    }
    SymbolConverter converter;
    SymbolFrame f;
    converter.Render(g, f);
    const SymbolCell& cell = At(f, 5, 10);
    const char* what = line.horizontal ? "row " : "column ";
    ASSERT_NE(cell.glyph, U' ') << what << line.offset;
    ASSERT_TRUE(cell.foreground == 15 || cell.background == 15) << what << line.offset;
    // Where the symbol shows white, the line is near.
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 8; ++x) {
        const bool white = SymbolPixel(cell.glyph, x, y) ? cell.foreground == 15 : cell.background == 15;
        if (!white) continue;
        const int away = line.horizontal ? std::abs(y - line.offset) : std::abs(x - line.offset);
        EXPECT_LE(away, 2) << what << line.offset << ": white at " << x << "," << y;
      }
  }
}

TEST(SymbolConverter, AGlyphInEitherPolarityShowsAsItsCharacter) {
  GraphicsScreen g;
  g.DrawCharacter(3, 3, 'A', 14, 1);
  g.DrawCharacter(3, 4, 'A', 1, 14);
  g.DrawCharacter(3, 5, 133, 12, 0);  // à
  SymbolFrame f;
  SymbolConverter().Render(g, f);
  EXPECT_EQ(At(f, 3, 3), (SymbolCell{U'A', 14, 1}));
  EXPECT_EQ(At(f, 3, 4), (SymbolCell{U'A', 1, 14}));
  EXPECT_EQ(At(f, 3, 5), (SymbolCell{U'à', 12, 0}));
  // Drawn back, the text cells are exact.
  const GraphicsScreen back = DrawSymbols(f);
  for (int y = 28; y < 42; ++y)
    for (int x = 16; x < 40; ++x) ASSERT_EQ(back.Pixel(x, y), g.Pixel(x, y)) << x << "," << y;
}

TEST(SymbolConverter, AGlyphTheTerminalCannotWriteShowsAsWhatItIsWrittenAs) {
  // A terminal without accents: è written as e; ☺ not at all, so drawn as a symbol.
  GraphicsScreen g;
  g.DrawCharacter(3, 3, 138, 14, 1);  // è
  g.DrawCharacter(3, 4, 1, 14, 1);    // ☺
  SymbolFrame f;
  SymbolConverter(SymbolSet::kPlain, [](char32_t ch) -> std::optional<char32_t> {
    if (ch < 0x80) return ch;
    if (ch == U'è') return U'e';
    return std::nullopt;
  }).Render(g, f);
  EXPECT_EQ(At(f, 3, 3), (SymbolCell{U'e', 14, 1}));
  EXPECT_NE(At(f, 3, 4).glyph, U'☺');
  EXPECT_TRUE(At(f, 3, 4).glyph == U' ' || (At(f, 3, 4).glyph >= 0x2500 && At(f, 3, 4).glyph < 0x2580));
}

TEST(SymbolConverter, ColourZeroTakesItsDisplayedIndex) {
  GraphicsScreen g;
  EXPECT_EQ(DisplayedIndexes(g)[0], 0);
  g.SetDisplayColour0(kStandardPalette[4]);
  EXPECT_EQ(DisplayedIndexes(g)[0], 4);
  g.SetDisplayColour0(Rgb{0x50, 0x50, 0xF8});  // no palette colour: the nearest
  EXPECT_EQ(DisplayedIndexes(g)[0], 9);
  EXPECT_EQ(DisplayedIndexes(g)[7], 7);
}

TEST(SymbolConverter, TheCacheGivesWhatAFreshConversionGives) {
  const TitleFrames frames = RunTitleFrames();
  SymbolConverter shared;
  SymbolFrame first, again, fresh;
  shared.Render(frames.credit, first);
  shared.Render(frames.last, again);
  SymbolConverter other;
  other.Render(frames.last, fresh);
  EXPECT_EQ(again, fresh);
  shared.Render(frames.credit, again);
  EXPECT_EQ(again, first);
}

}  // namespace
}  // namespace giudizio
