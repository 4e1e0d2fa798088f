// The graphics screen model: fill, rectangles, clipping, text cells, the
// display colour of colour 0.
#include "console/graphics_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "console/font.h"

namespace giudizio {
namespace {

int CountColour(const GraphicsScreen& g, int colour) {
  return static_cast<int>(std::count(g.Pixels().begin(), g.Pixels().end(), colour));
}

// Every pixel inside the box (both corners included) has colour inside, every
// other pixel colour outside.
void ExpectBox(const GraphicsScreen& g, int x1, int y1, int x2, int y2, int inside, int outside) {
  int wrong = 0;
  for (int y = 0; y < GraphicsScreen::kHeight; ++y)
    for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
      const bool in = x >= x1 && x <= x2 && y >= y1 && y <= y2;
      if (g.Pixel(x, y) != (in ? inside : outside)) ++wrong;
    }
  EXPECT_EQ(wrong, 0) << "box " << x1 << "," << y1 << " - " << x2 << "," << y2;
}

TEST(GraphicsScreen, StartsClearedWithForeground15) {
  GraphicsScreen g;
  EXPECT_EQ(CountColour(g, 0), 640 * 350);
  EXPECT_EQ(g.Foreground(), 15);
}

TEST(GraphicsScreen, FloodFillOfTheClearedScreenColoursEveryPixel) {
  GraphicsScreen g;
  g.FloodFill(1, 100, 2, 3);
  EXPECT_EQ(CountColour(g, 2), 640 * 350);
}

TEST(GraphicsScreen, FloodFillStopsAtTheBorderColourOnly) {
  GraphicsScreen g;
  g.Rectangle(100, 50, 200, 150, 3);
  // Lines of other colours inside, one of them already the fill colour: the
  // fill runs over them.
  g.Rectangle(120, 60, 120, 140, 5);
  g.Rectangle(150, 60, 150, 140, 9);
  g.FloodFill(110, 100, 9, 3);
  EXPECT_EQ(CountColour(g, 9), 99 * 99);
  EXPECT_EQ(CountColour(g, 3), 4 * 100);
  EXPECT_EQ(g.Pixel(99, 100), 0);
  EXPECT_EQ(g.Pixel(201, 100), 0);
  EXPECT_EQ(g.Pixel(0, 0), 0);
}

TEST(GraphicsScreen, FloodFillFollowsWindingPaths) {
  // A comb of border lines open at alternating ends: the region is one long
  // path, which a fill with a bounded stack must still cover.
  GraphicsScreen g;
  for (int x = 2; x < 640; x += 2) {
    if ((x / 2) % 2 == 0) {
      g.Rectangle(x, 1, x, 349, 3);
    } else {
      g.Rectangle(x, 0, x, 348, 3);
    }
  }
  g.FloodFill(0, 0, 6, 3);
  EXPECT_EQ(CountColour(g, 0), 0);
  EXPECT_EQ(CountColour(g, 6) + CountColour(g, 3), 640 * 350);
}

// The pixels a fill from (x, y) must reach: every pixel not of the border
// colour joined to it through its four neighbours, found one pixel at a time.
std::vector<bool> Reachable(const GraphicsScreen& g, int x, int y, int border) {
  constexpr int w = GraphicsScreen::kWidth, h = GraphicsScreen::kHeight;
  std::vector<bool> reached(static_cast<std::size_t>(w * h), false);
  std::vector<std::pair<int, int>> todo{{x, y}};
  while (!todo.empty()) {
    const auto [px, py] = todo.back();
    todo.pop_back();
    if (px < 0 || py < 0 || px >= w || py >= h) continue;
    const auto i = static_cast<std::size_t>(py * w + px);
    if (reached[i] || g.Pixel(px, py) == border) continue;
    reached[i] = true;
    todo.insert(todo.end(), {{px - 1, py}, {px + 1, py}, {px, py - 1}, {px, py + 1}});
  }
  return reached;
}

TEST(GraphicsScreen, FloodFillReachesExactlyTheJoinedPixelsOfScatteredBorders) {
  // Borders in runs of every length across the fill's eight-byte steps, some
  // pixels already of the fill colour; several densities and seeds.
  std::mt19937 random(7);
  for (const int density : {5, 30, 55}) {
    GraphicsScreen g;
    for (int y = 0; y < GraphicsScreen::kHeight; ++y)
      for (int x = 0; x < GraphicsScreen::kWidth;) {
        const int run = 1 + static_cast<int>(random() % 13);
        const int colour = static_cast<int>(random() % 100) < density ? 3 : static_cast<int>(random() % 3 == 0 ? 9 : 0);
        for (int k = 0; k < run && x < GraphicsScreen::kWidth; ++k, ++x) g.SetPixel(x, y, colour);
      }
    GraphicsScreen before = g;
    int sx = 0, sy = 0;
    do {
      sx = static_cast<int>(random() % GraphicsScreen::kWidth);
      sy = static_cast<int>(random() % GraphicsScreen::kHeight);
    } while (g.Pixel(sx, sy) == 3);
    const std::vector<bool> reached = Reachable(g, sx, sy, 3);
    g.FloodFill(sx, sy, 9, 3);
    int wrong = 0;
    for (int y = 0; y < GraphicsScreen::kHeight; ++y)
      for (int x = 0; x < GraphicsScreen::kWidth; ++x) {
        const int want = reached[static_cast<std::size_t>(y * GraphicsScreen::kWidth + x)] ? 9 : before.Pixel(x, y);
        if (g.Pixel(x, y) != want) ++wrong;
      }
    EXPECT_EQ(wrong, 0) << "density " << density << "%, seed " << sx << "," << sy;
  }
}

TEST(GraphicsScreen, FloodFillFromTheBorderOrOutsideFillsNothing) {
  GraphicsScreen g;
  g.Rectangle(10, 10, 20, 20, 3);
  const GraphicsScreen before = g;
  g.FloodFill(10, 15, 2, 3);
  g.FloodFill(-1, 5, 2, 3);
  g.FloodFill(640, 5, 2, 3);
  g.FloodFill(5, 350, 2, 3);
  EXPECT_EQ(g, before);
}

TEST(GraphicsScreen, RectangleOutlineIncludesItsCornersInAnyOrder) {
  GraphicsScreen a;
  a.Rectangle(44, 25, 64, 45, 12);
  GraphicsScreen b;
  b.Rectangle(64, 45, 44, 25, 12);
  EXPECT_EQ(a, b);
  EXPECT_EQ(CountColour(a, 12), 4 * 20);
  for (auto [x, y] : {std::pair{44, 25}, {64, 25}, {44, 45}, {64, 45}, {54, 25}, {44, 35}}) EXPECT_EQ(a.Pixel(x, y), 12);
  EXPECT_EQ(a.Pixel(45, 26), 0);
  EXPECT_EQ(a.Pixel(43, 25), 0);
}

TEST(GraphicsScreen, DegenerateRectanglesArePointsAndLines) {
  GraphicsScreen g;
  g.Rectangle(0, 0, 0, 0, 7);
  EXPECT_EQ(CountColour(g, 7), 1);
  g.Rectangle(5, 9, 14, 9, 8);
  EXPECT_EQ(CountColour(g, 8), 10);
}

TEST(GraphicsScreen, FilledRectangleInAColourOrTheForeground) {
  GraphicsScreen g;
  g.FillRectangle(221, 126, 319, 224, 4);
  ExpectBox(g, 221, 126, 319, 224, 4, 0);
  GraphicsScreen f;
  f.SetForeground(10);
  f.FillRectangle(439, 301, 200, 227);
  ExpectBox(f, 200, 227, 439, 301, 10, 0);
}

TEST(GraphicsScreen, DrawingIsClippedAtTheEdges) {
  struct Case {
    int x1, y1, x2, y2;
    int filled;  // pixels a filled rectangle leaves on the screen
    int outline;
  };
  const Case cases[] = {
      {640, 0, 640, 0, 0, 0},          // the right trail's point of d = 0
      {-10, -10, -1, -1, 0, 0},        // wholly outside
      {-5, -5, 4, 4, 25, 0},           // the outline's edges lie outside but two
      {630, 340, 700, 400, 100, 19},   // past the bottom right
      {-1000, 10, 1000, 10, 640, 640}, // a line across
  };
  for (const Case& k : cases) {
    GraphicsScreen f;
    f.FillRectangle(k.x1, k.y1, k.x2, k.y2, 5);
    EXPECT_EQ(CountColour(f, 5), k.filled) << k.x1 << "," << k.y1;
    GraphicsScreen o;
    o.Rectangle(k.x1, k.y1, k.x2, k.y2, 5);
    if (k.x1 == -5) {
      // The right and bottom edges (x = 4, y = 4) of the clipped outline.
      EXPECT_EQ(CountColour(o, 5), 9);
    } else {
      EXPECT_EQ(CountColour(o, 5), k.outline) << k.x1 << "," << k.y1;
    }
  }
  GraphicsScreen p;
  p.SetPixel(-1, 0, 5);
  p.SetPixel(0, 350, 5);
  EXPECT_EQ(CountColour(p, 5), 0);
}

TEST(GraphicsScreen, ColourZeroChangesItsDisplayColourForTheWholeScreen) {
  GraphicsScreen g;
  g.FillRectangle(0, 0, 9, 9, 4);
  g.SetDisplayColour0(kStandardPalette[4]);
  // The indexes stay; every pixel of colour 0 now shows red.
  EXPECT_EQ(g.Pixel(20, 20), 0);
  EXPECT_EQ(g.DisplayColour(g.Pixel(20, 20)), (Rgb{0xAA, 0, 0}));
  EXPECT_EQ(g.DisplayColour(g.Pixel(5, 5)), (Rgb{0xAA, 0, 0}));
  EXPECT_EQ(g.DisplayColour(10), (Rgb{0x55, 0xFF, 0x55}));
  g.Reset();
  EXPECT_EQ(g.DisplayColour(0), (Rgb{0, 0, 0}));
  EXPECT_EQ(g.Pixel(5, 5), 0);
}

TEST(GraphicsScreen, CharacterCellsLieOnTheGridOf8By14) {
  GraphicsScreen g;
  g.FillRectangle(0, 0, 639, 349, 4);
  g.DrawCharacter(12, 32, 'L', 10, 0);
  // Row 12, column 32: x = 248 to 255, y = 154 to 167, the whole cell drawn.
  for (int y = 150; y < 172; ++y)
    for (int x = 244; x < 260; ++x) {
      const bool in = x >= 248 && x <= 255 && y >= 154 && y <= 167;
      const int expected = !in ? 4 : GlyphPixel('L', x - 248, y - 154) ? 10 : 0;
      ASSERT_EQ(g.Pixel(x, y), expected) << x << "," << y;
    }
  g.DrawCharacter(25, 80, 219, 1, 0);  // the last cell, a full block
  EXPECT_EQ(g.Pixel(639, 349), 1);
  EXPECT_EQ(g.Pixel(632, 336), 1);
  const GraphicsScreen before = g;
  g.DrawCharacter(26, 1, 'x', 1, 0);
  g.DrawCharacter(1, 81, 'x', 1, 0);
  g.DrawCharacter(0, 1, 'x', 1, 0);
  EXPECT_EQ(g, before);
}

TEST(GraphicsScreen, TextIsInTheForegroundAndCutAtColumn80) {
  GraphicsScreen g;
  g.SetForeground(14);
  g.DrawText(1, 79, "ABC");
  EXPECT_GT(CountColour(g, 14), 0);
  GraphicsScreen expected;
  expected.DrawCharacter(1, 79, 'A', 14, 0);
  expected.DrawCharacter(1, 80, 'B', 14, 0);
  expected.SetForeground(14);
  EXPECT_EQ(g, expected);
}

TEST(GraphicsScreen, ScrollMovesCharacterRowsUpAndBlanksTheLast) {
  GraphicsScreen g;
  g.FillRectangle(0, 14, 639, 27, 6);    // row 2
  g.FillRectangle(0, 322, 639, 335, 5);  // row 24
  g.FillRectangle(0, 336, 639, 349, 9);  // row 25, outside the scroll area
  g.ScrollCharacterRows(1, 24);
  GraphicsScreen expected;
  expected.FillRectangle(0, 0, 639, 13, 6);
  expected.FillRectangle(0, 308, 639, 321, 5);
  expected.FillRectangle(0, 336, 639, 349, 9);
  EXPECT_EQ(g, expected);
}

}  // namespace
}  // namespace giudizio
