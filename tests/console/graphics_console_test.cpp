// The console in graphics mode: the text cursor keeps the text screen's
// rules, and every character written is drawn with the font.
#include <gtest/gtest.h>

#include "console/console.h"
#include "console/cp437.h"
#include "console/font.h"
#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

// The cell's pixels are the glyph of code in fg on colour 0.
::testing::AssertionResult CellShows(const GraphicsScreen& g, int row, int column, std::uint8_t code, int fg) {
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) {
      const int expected = GlyphPixel(code, x, y) ? fg : 0;
      const int got = g.Pixel((column - 1) * 8 + x, (row - 1) * 14 + y);
      if (got != expected)
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << x << "," << y
                                             << " is " << got << ", not " << expected;
    }
  return ::testing::AssertionSuccess();
}

TEST(GraphicsConsole, WriteLineDrawsAtTheCursorAndEndsTheLine) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetGraphicsScreen();
  c.Graphics().FillRectangle(0, 0, 639, 349, 4);
  c.SetForeground(10);
  c.MoveCursor(7, 18);
  c.WriteLine("Qui");
  c.WriteText("è"_cp);
  EXPECT_TRUE(CellShows(c.screens().graphics, 7, 18, 'Q', 10));
  EXPECT_TRUE(CellShows(c.screens().graphics, 7, 20, 'i', 10));
  // The line end took the cursor to column 1 of row 8.
  EXPECT_TRUE(CellShows(c.screens().graphics, 8, 1, 138, 10));
  EXPECT_EQ(c.screens().graphics.Pixel(8, 98), 4);  // row 8, column 2 untouched
  EXPECT_EQ(c.Text().CursorRow(), 8);
  EXPECT_EQ(c.Text().CursorColumn(), 2);
}

TEST(GraphicsConsole, ColumnEightyAndTheScrollFollowTheTextRules) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetGraphicsScreen();
  c.SetForeground(14);
  c.MoveCursor(24, 78);
  c.WriteText("abcd");  // too long for the rest of row 24: starts on a new row
  // Row 24 scrolled up to row 23 (it was blank), and "abc" stands on row 24.
  EXPECT_TRUE(CellShows(c.screens().graphics, 24, 1, 'a', 14));
  EXPECT_TRUE(CellShows(c.screens().graphics, 24, 4, 'd', 14));
  c.MoveCursor(1, 80);
  c.WriteLine("z");  // a line end after column 80 goes one row down only
  EXPECT_TRUE(CellShows(c.screens().graphics, 1, 80, 'z', 14));
  EXPECT_EQ(c.Text().CursorRow(), 2);
  // A scroll at row 24 moves the pixels of rows 2 to 24 up by one cell.
  c.MoveCursor(24, 1);
  c.WriteLine("");
  EXPECT_TRUE(CellShows(c.screens().graphics, 23, 1, 'a', 14));
  EXPECT_TRUE(CellShows(c.screens().graphics, 24, 1, ' ', 14));
}

TEST(GraphicsConsole, ANewGraphicsScreenStartsItsCursorAtTheTop) {
  HeadlessFrontEnd fe;
  Console c(fe);
  c.SetTextScreen();
  c.MoveCursor(20, 40);
  c.WriteText("testo");
  c.SetGraphicsScreen();
  EXPECT_EQ(c.Text().CursorRow(), 1);
  EXPECT_EQ(c.Text().CursorColumn(), 1);
  c.WriteText("X");
  EXPECT_TRUE(CellShows(c.screens().graphics, 1, 1, 'X', 15));
  // Back on the text screen, nothing of the graphics text is there.
  c.SetTextScreen();
  c.WriteText("Y");
  EXPECT_EQ(c.Text().RowUtf8(1).substr(0, 2), "Y ");
  EXPECT_EQ(c.screens().mode, ScreenMode::kText);
}

}  // namespace
}  // namespace giudizio
