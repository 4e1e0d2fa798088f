// The picture of the screens, as a window or a page pays for it on every
// changed frame: the text screen through the font, the graphics screen, and
// the frame scaled into a full-HD target at the PC's 4:3 shape.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "present/picture.h"

namespace giudizio {
namespace {

Screens FullTextScreen() {
  Screens screens;
  for (int row = 1; row <= 24; ++row) {
    screens.text.MoveCursor(row, 1);
    screens.text.SetForeground(row % 16);
    screens.text.WriteText(std::string(80, static_cast<char>('A' + row)));
  }
  return screens;
}

void BM_DrawPictureText(benchmark::State& state) {
  const Screens screens = FullTextScreen();
  Picture picture;
  for (auto _ : state) {
    DrawPicture(screens, picture);
    benchmark::DoNotOptimize(picture.indexes.data());
  }
}
BENCHMARK(BM_DrawPictureText);

void BM_DrawPictureGraphics(benchmark::State& state) {
  Screens screens;
  screens.mode = ScreenMode::kGraphics;
  screens.graphics.FillRectangle(100, 100, 500, 300, 4);
  Picture picture;
  for (auto _ : state) {
    DrawPicture(screens, picture);
    benchmark::DoNotOptimize(picture.indexes.data());
  }
}
BENCHMARK(BM_DrawPictureGraphics);

void BM_ScalePictureFullHd43(benchmark::State& state) {
  const Picture picture = DrawPicture(FullTextScreen());
  constexpr int kW = 1920, kH = 1080;
  std::vector<std::uint32_t> target(std::size_t{kW} * kH);
  const PicturePlacement at = FitPicture(kW, kH, PixelAspect::kPc43);
  for (auto _ : state) {
    ScalePicture(picture, at, PixelOrder::kArgb, target.data(), kW, kH, kW);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK(BM_ScalePictureFullHd43);

void BM_ToRgba(benchmark::State& state) {
  const Picture picture = DrawPicture(FullTextScreen());
  for (auto _ : state) benchmark::DoNotOptimize(ToRgba(picture, PixelOrder::kRgbaBytes));
}
BENCHMARK(BM_ToRgba);

}  // namespace
}  // namespace giudizio

BENCHMARK_MAIN();
