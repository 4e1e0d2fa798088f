// The picture of the screens on the models: a text screen and a graphics
// screen to indexes, colour 0's display colour, the pixels and the scaler.
#include "present/picture.h"

#include <gtest/gtest.h>

#include "console/font.h"

namespace giudizio {
namespace {

TEST(Picture, TextScreenIsDrawnThroughTheFontCellByCell) {
  Screens screens;
  screens.text.MoveCursor(1, 1);
  screens.text.SetForeground(14);
  screens.text.WriteText("A");
  screens.text.MoveCursor(25, 80);
  screens.text.SetForeground(4);
  screens.text.WriteText("\xdb");  // █ in the last cell: the bottom-right pixel is drawn
  const Picture picture = DrawPicture(screens);
  ASSERT_EQ(picture.indexes.size(), std::size_t{640} * 350);
  EXPECT_EQ(picture.indexes, RenderTextScreen(screens.text).Pixels());
  EXPECT_EQ(picture.Index(639, 349), 4);
  // The glyph of A in colour 14 on 0 in the top-left cell.
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(picture.Index(x, y), GlyphPixel('A', x, y) ? 14 : 0) << x << "," << y;
  EXPECT_EQ(picture.colours, kStandardPalette);
}

TEST(Picture, GraphicsScreenGivesItsPixelsAndColourZerosDisplayColour) {
  Screens screens;
  screens.mode = ScreenMode::kGraphics;
  screens.graphics.FillRectangle(10, 20, 30, 40, 9);
  screens.graphics.SetDisplayColour0(kStandardPalette[4]);
  const Picture picture = DrawPicture(screens);
  EXPECT_EQ(picture.indexes, screens.graphics.Pixels());
  EXPECT_EQ(picture.Index(10, 20), 9);
  EXPECT_EQ(picture.Colour(0, 0), kStandardPalette[4]);  // colour 0 shows red
  EXPECT_EQ(picture.Colour(30, 40), kStandardPalette[9]);
  EXPECT_EQ(PictureOf(screens.graphics), picture);
  // The text screen shows the standard colours whatever the graphics screen holds.
  screens.mode = ScreenMode::kText;
  EXPECT_EQ(PictureColours(screens)[0], (Rgb{0, 0, 0}));
}

TEST(Picture, DrawingIntoAPictureReplacesAllOfIt) {
  Screens graphics;
  graphics.mode = ScreenMode::kGraphics;
  graphics.graphics.FillRectangle(0, 0, 639, 349, 5);
  graphics.graphics.SetDisplayColour0({1, 2, 3});
  Picture picture = DrawPicture(graphics);
  const Screens text;
  DrawPicture(text, picture);
  EXPECT_EQ(picture, DrawPicture(text));
}

TEST(Picture, PixelsHoldTheirColourInTheOrderAsked) {
  const Rgb orange{0xAA, 0x55, 0x00};
  EXPECT_EQ(PixelOf(orange, PixelOrder::kArgb), 0xFFAA5500u);
  const std::uint32_t rgba = PixelOf(orange, PixelOrder::kRgbaBytes);
  const auto* bytes = reinterpret_cast<const unsigned char*>(&rgba);
  EXPECT_EQ(bytes[0], 0xAA);
  EXPECT_EQ(bytes[1], 0x55);
  EXPECT_EQ(bytes[2], 0x00);
  EXPECT_EQ(bytes[3], 0xFF);

  Screens screens;
  screens.mode = ScreenMode::kGraphics;
  screens.graphics.SetPixel(5, 7, 6);
  screens.graphics.SetDisplayColour0(kStandardPalette[4]);
  const std::vector<std::uint32_t> pixels = ToRgba(DrawPicture(screens), PixelOrder::kArgb);
  EXPECT_EQ(pixels[7 * 640 + 5], 0xFFAA5500u);
  EXPECT_EQ(pixels[0], 0xFFAA0000u);  // colour 0 as it shows
}

TEST(Picture, FitsWholeMultiplesWhereTheTargetAllowsElseScalesDown) {
  struct Case {
    int width, height;
    PixelAspect aspect;
    PicturePlacement want;
  };
  const Case cases[] = {
      {640, 350, PixelAspect::kSquare, {0, 0, 640, 350}},
      {1920, 1080, PixelAspect::kSquare, {0, 15, 1920, 1050}},
      {1300, 800, PixelAspect::kSquare, {10, 50, 1280, 700}},
      {640, 480, PixelAspect::kPc43, {0, 0, 640, 480}},
      {1920, 1080, PixelAspect::kPc43, {320, 60, 1280, 960}},
      {1280, 1024, PixelAspect::kPc43, {0, 32, 1280, 960}},
      // Smaller than one whole shape: scaled down to fit, centred.
      {320, 400, PixelAspect::kSquare, {0, 112, 320, 175}},
      {800, 300, PixelAspect::kSquare, {125, 0, 549, 300}},
      {400, 600, PixelAspect::kPc43, {0, 150, 400, 300}},
      {1, 1, PixelAspect::kPc43, {0, 0, 1, 1}},
      {0, 100, PixelAspect::kPc43, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    const PicturePlacement got = FitPicture(c.width, c.height, c.aspect);
    EXPECT_EQ(got, c.want) << c.width << "x" << c.height << (c.aspect == PixelAspect::kPc43 ? " 4:3" : " square")
                           << ": got " << got.x << "," << got.y << " " << got.width << "x" << got.height;
  }
}

TEST(Picture, ScalesByWholeMultiplesWithBlackBorders) {
  Screens screens;
  screens.mode = ScreenMode::kGraphics;
  screens.graphics.SetPixel(0, 0, 15);
  screens.graphics.SetPixel(639, 349, 12);
  screens.graphics.SetDisplayColour0(kStandardPalette[1]);
  const Picture picture = DrawPicture(screens);
  constexpr int kW = 1300, kH = 720, kPitch = 1310;
  std::vector<std::uint32_t> target(std::size_t{kPitch} * kH, 0x12345678u);
  const PicturePlacement at = FitPicture(kW, kH, PixelAspect::kSquare);
  ASSERT_EQ(at, (PicturePlacement{10, 10, 1280, 700}));
  ScalePicture(picture, at, PixelOrder::kArgb, target.data(), kW, kH, kPitch);
  auto pixel = [&](int x, int y) { return target[static_cast<std::size_t>(y * kPitch + x)]; };
  const std::uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu, blue = 0xFF0000AAu, red = 0xFFFF5555u;
  EXPECT_EQ(pixel(0, 0), black);
  EXPECT_EQ(pixel(9, 10), black);
  EXPECT_EQ(pixel(10, 9), black);
  EXPECT_EQ(pixel(1299, 719), black);
  // Each picture pixel is 2 × 2 target pixels.
  for (auto [x, y] : {std::pair{10, 10}, {11, 10}, {10, 11}, {11, 11}}) EXPECT_EQ(pixel(x, y), white) << x << "," << y;
  EXPECT_EQ(pixel(12, 10), blue);
  EXPECT_EQ(pixel(10, 12), blue);
  for (auto [x, y] : {std::pair{1288, 708}, {1289, 708}, {1288, 709}, {1289, 709}}) EXPECT_EQ(pixel(x, y), red);
  EXPECT_EQ(pixel(1287, 709), blue);
  EXPECT_EQ(pixel(1290, 709), black);
  EXPECT_EQ(pixel(1300, 0), 0x12345678u);  // beyond the row's width: untouched
}

TEST(Picture, ScalesAtThePcAspectWithRowsTallerThanColumnsAreWide) {
  Screens screens;
  screens.mode = ScreenMode::kGraphics;
  for (int y = 0; y < 350; y += 2) screens.graphics.FillRectangle(0, y, 639, y, 15);  // stripes
  const Picture picture = DrawPicture(screens);
  const PicturePlacement at = FitPicture(640, 480, PixelAspect::kPc43);
  std::vector<std::uint32_t> target(std::size_t{640} * 480);
  ScalePicture(picture, at, PixelOrder::kArgb, target.data(), 640, 480, 640);
  // 480 rows from 350: every picture row shows as 1 or 2 rows, 480 in all.
  int runs = 0, rows_white = 0;
  for (int y = 0; y < 480; ++y) {
    const bool white = target[static_cast<std::size_t>(y * 640)] == 0xFFFFFFFFu;
    rows_white += white;
    if (y == 0 || white != (target[static_cast<std::size_t>((y - 1) * 640)] == 0xFFFFFFFFu)) ++runs;
  }
  EXPECT_EQ(runs, 350);
  EXPECT_NEAR(rows_white, 240, 2);
  // The same pixels as ScaleIndexes gives for that size.
  const std::vector<std::uint8_t> indexes = ScaleIndexes(picture.indexes, 640, 480);
  for (int y = 0; y < 480; ++y)
    ASSERT_EQ(target[static_cast<std::size_t>(y * 640)] == 0xFFFFFFFFu, indexes[static_cast<std::size_t>(y * 640)] == 15) << y;
}

TEST(Picture, ScaleIndexesTakesThePixelUnderEachCentre) {
  std::vector<std::uint8_t> indexes(std::size_t{640} * 350, 0);
  // Row 1 holds 0 to 15 over and over; the other rows 0.
  for (int x = 0; x < 640; ++x) indexes[static_cast<std::size_t>(640 + x)] = static_cast<std::uint8_t>(x % 16);
  const std::vector<std::uint8_t> half = ScaleIndexes(indexes, 320, 175);
  ASSERT_EQ(half.size(), std::size_t{320} * 175);
  // Target pixel (x, 0) has its centre over picture pixel (2x + 1, 1).
  for (int x = 0; x < 320; ++x) EXPECT_EQ(half[static_cast<std::size_t>(x)], (2 * x + 1) % 16) << x;
  EXPECT_EQ(half[320 + 1], 0);  // row 1 comes from picture row 3
  const std::vector<std::uint8_t> same = ScaleIndexes(indexes, 640, 350);
  EXPECT_EQ(same, indexes);
}

}  // namespace
}  // namespace giudizio
