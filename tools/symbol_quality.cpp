// giudizio_symbol_quality: how well the terminal's symbols show the title.
//
// Runs the title and the presentation text on the headless console, converts
// every shown frame to symbols and prints, for all frames and for the
// credit's and the last frame: the share of wrong pixels (the symbols drawn
// back into pixels against the frame), the share of each cell's colours kept,
// and the milliseconds a frame takes, with a fresh converter (cold) and with
// the one kept across frames (warm, as the terminal runs it). Then the bytes
// and milliseconds of a pixel frame in sixel (at 640 × 350) and kitty.
//
//   giudizio_symbol_quality [--png DIR]   DIR gets credit.png, credit-symbols.png,
//                                         title.png and title-symbols.png
#include <chrono>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "frontends/terminal/pictures/graphics_pixels.h"
#include "present/symbol_converter.h"
#include "picture_file/png_file.h"
#include "tools/title_frames.h"

namespace giudizio {
namespace {

struct Quality {
  double wrong_pixels = 0;  // share of the frame's pixels
  double colours_kept = 0;  // mean over the cells of the share of their colours kept
  double cells_all_kept = 0;
};

Quality Measure(const GraphicsScreen& screen, const SymbolFrame& frame) {
  const auto map = DisplayedIndexes(screen);
  const GraphicsScreen drawn = DrawSymbols(frame);
  long wrong = 0;
  double kept_sum = 0;
  int all_kept = 0;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      const SymbolCell& cell = frame[static_cast<std::size_t>(row * 80 + column)];
      bool shows_fg = false;
      unsigned colours = 0;
      for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 8; ++x) {
          const int px = column * 8 + x, py = row * 14 + y;
          const int truth = map[screen.Pixel(px, py)];
          colours |= 1u << truth;
          wrong += drawn.Pixel(px, py) != truth;
          shows_fg = shows_fg || SymbolPixel(cell.glyph, x, y);
        }
      unsigned shown = 1u << cell.background;
      if (shows_fg) shown |= 1u << cell.foreground;
      const double kept = static_cast<double>(__builtin_popcount(colours & shown)) / __builtin_popcount(colours);
      kept_sum += kept;
      all_kept += kept == 1.0;
    }
  return {static_cast<double>(wrong) / (640.0 * 350.0), kept_sum / 2000.0, all_kept / 2000.0};
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Print(const char* name, const Quality& q) {
  std::printf("%-12s wrong pixels %5.2f %%   colours kept %5.2f %%   cells with every colour %5.2f %%\n", name,
              100 * q.wrong_pixels, 100 * q.colours_kept, 100 * q.cells_all_kept);
}

int Main(int argc, char** argv) {
  std::string png_dir;
  if (argc == 3 && std::string(argv[1]) == "--png") {
    png_dir = argv[2];
  } else if (argc != 1) {
    std::cerr << "usage: giudizio_symbol_quality [--png DIR]\n";
    return 2;
  }
  const TitleFrames title = RunTitleFrames(true);
  const std::vector<GraphicsScreen>& frames = title.all;

  SymbolConverter warm;
  Quality total;
  double cold_ms = 0, warm_ms = 0, worst_cold_ms = 0, worst_warm_ms = 0;
  SymbolFrame frame;
  for (const GraphicsScreen& screen : frames) {
    SymbolConverter cold;
    auto t0 = std::chrono::steady_clock::now();
    cold.Render(screen, frame);
    auto t1 = std::chrono::steady_clock::now();
    warm.Render(screen, frame);
    auto t2 = std::chrono::steady_clock::now();
    cold_ms += Ms(t1 - t0);
    warm_ms += Ms(t2 - t1);
    worst_cold_ms = std::max(worst_cold_ms, Ms(t1 - t0));
    worst_warm_ms = std::max(worst_warm_ms, Ms(t2 - t1));
    const Quality q = Measure(screen, frame);
    total.wrong_pixels += q.wrong_pixels;
    total.colours_kept += q.colours_kept;
    total.cells_all_kept += q.cells_all_kept;
  }
  const double n = static_cast<double>(frames.size());
  std::printf("%zu frames of the title\n", frames.size());
  Print("all frames", {total.wrong_pixels / n, total.colours_kept / n, total.cells_all_kept / n});
  const GraphicsScreen& credit = title.credit;
  const GraphicsScreen& last = title.last;
  SymbolFrame credit_symbols, last_symbols;
  warm.Render(credit, credit_symbols);
  warm.Render(last, last_symbols);
  Print("credit", Measure(credit, credit_symbols));
  Print("last frame", Measure(last, last_symbols));
  std::printf("ms a frame: cold %.2f (worst %.2f), warm %.3f (worst %.2f)\n", cold_ms / n, worst_cold_ms, warm_ms / n,
              worst_warm_ms);
  // A frame that has not changed: every cell from the cache.
  const auto t0 = std::chrono::steady_clock::now();
  warm.Render(last, last_symbols);
  std::printf("ms for an unchanged frame: %.3f\n", Ms(std::chrono::steady_clock::now() - t0));
  // Pixel frames.
  std::size_t sixel_bytes = 0, kitty_bytes = 0;
  double sixel_ms = 0, kitty_ms = 0;
  for (const GraphicsScreen& screen : frames) {
    const auto start = std::chrono::steady_clock::now();
    sixel_bytes += EncodeSixel(screen, 640, 350).size();
    const auto sixel_done = std::chrono::steady_clock::now();
    kitty_bytes += EncodeKitty(screen, 1).size();
    sixel_ms += Ms(sixel_done - start);
    kitty_ms += Ms(std::chrono::steady_clock::now() - sixel_done);
  }
  std::printf("pixel frames: sixel %.0f bytes %.2f ms, kitty %.0f bytes %.2f ms (means)\n",
              static_cast<double>(sixel_bytes) / n, sixel_ms / n, static_cast<double>(kitty_bytes) / n, kitty_ms / n);
  if (!png_dir.empty()) {
    const bool ok = WriteFile(png_dir + "/credit.png", EncodePng(PictureOf(credit))) &&
                    WriteFile(png_dir + "/credit-symbols.png", EncodePng(PictureOf(DrawSymbols(credit_symbols)))) &&
                    WriteFile(png_dir + "/title.png", EncodePng(PictureOf(last))) &&
                    WriteFile(png_dir + "/title-symbols.png", EncodePng(PictureOf(DrawSymbols(last_symbols))));
    if (!ok) {
      std::perror(("giudizio_symbol_quality: " + png_dir).c_str());
      return 1;
    }
  }
  return 0;
}

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) { return giudizio::Main(argc, argv); }
