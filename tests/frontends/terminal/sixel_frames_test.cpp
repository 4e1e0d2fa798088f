// The title's sixel frames: only what changed is sent, and the terminal,
// given every frame's images over the last, shows exactly each frame.
#include "frontends/terminal/sixel_frames.h"

#include <gtest/gtest.h>
#include <sixel.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace giudizio {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kWidth = 80 * kCellWidth;
constexpr int kHeight = 25 * kCellHeight;

// What a terminal shows after each frame's bytes: the images pasted where
// the cursor stood, in the colours they define.
class Terminal {
 public:
  Terminal() : canvas_(static_cast<std::size_t>(kWidth * kHeight), Rgb{1, 2, 3}) {}

  // top, left: the frame's first cell on the terminal. Returns the images.
  int Apply(const std::string& bytes, int top, int left) {
    int row = -1, column = -1, images = 0;
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes.compare(i, 2, "\x1bP") == 0) {
        const std::size_t end = bytes.find("\x1b\\", i);
        EXPECT_NE(end, std::string::npos);
        std::string image = bytes.substr(i, end + 2 - i);
        Paste(image, (column - left) * kCellWidth, (row - top) * kCellHeight);
        ++images;
        i = end + 2;
      } else if (bytes.compare(i, 2, "\x1b[") == 0) {
        std::size_t j = i + 2;
        while (j < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';' || bytes[j] == '?')) ++j;
        const std::string params = bytes.substr(i + 2, j - i - 2);
        if (bytes[j] == 'H') {
          row = std::atoi(params.c_str()) - 1;
          column = std::atoi(params.substr(params.find(';') + 1).c_str()) - 1;
        }
        i = j + 1;
      } else {
        ++i;
      }
    }
    return images;
  }

  const std::vector<Rgb>& Canvas() const { return canvas_; }

 private:
  void Paste(std::string& image, int x0, int y0) {
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, ncolors = 0;
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(image.data()),
                                                 static_cast<int>(image.size()), &pixels, &width, &height, &palette,
                                                 &ncolors, nullptr)));
    ASSERT_GE(x0, 0);
    ASSERT_GE(y0, 0);
    ASSERT_LE(x0 + width, kWidth);
    ASSERT_LE(y0 + height, kHeight);
    // An image is opaque and covers whole cells.
    EXPECT_EQ(width % kCellWidth, 0);
    EXPECT_EQ(height % kCellHeight, 0);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        const unsigned char* c = palette + 3 * pixels[y * width + x];
        canvas_[static_cast<std::size_t>((y0 + y) * kWidth + x0 + x)] = Rgb{c[0], c[1], c[2]};
      }
    }
    std::free(pixels);
    std::free(palette);
  }

  std::vector<Rgb> canvas_;
};

// The frame as the terminal must show it (sixel colours are percentages:
// 0xAA comes back as 171).
int WrongPixels(const Terminal& terminal, const GraphicsScreen& screen) {
  const std::vector<std::uint8_t> expected = ScaleIndexes(screen.Pixels(), kWidth, kHeight);
  int wrong = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const Rgb want = screen.DisplayColour(expected[i]);
    const Rgb got = terminal.Canvas()[i];
    wrong += std::abs(got.r - want.r) > 3 || std::abs(got.g - want.g) > 3 || std::abs(got.b - want.b) > 3;
  }
  return wrong;
}

TEST(SixelFrames, EachFrameShowsExactlyAndOnlyWhatChangedIsSent) {
  // Frames shaped like the title's: a trail of outlined squares, a box
  // filled, colour 0 shown in another colour.
  for (const auto& [top, left] : {std::pair{0, 0}, {3, 10}}) {
    SCOPED_TRACE(std::to_string(top) + "," + std::to_string(left));
    SixelFrames frames;
    Terminal terminal;
    GraphicsScreen screen;
    // A background of many colours, which a whole frame pays for.
    for (int y = 0; y < 350; y += 7)
      for (int x = 0; x < 640; x += 10) screen.FillRectangle(x, y, x + 9, y + 6, (x / 10 + y / 7) % 16);
    for (int step = 0; step < 12; ++step) {
      if (step < 8) {
        const int d = step * 20;
        screen.Rectangle(d, d / 2, d + d / 3, d / 2 + d / 3, step % 16);
        screen.Rectangle(d + 1, d / 2 + 1, d + d / 3 - 1, d / 2 + d / 3 - 1, (step + 7) % 16);
      } else if (step == 8) {
        screen.FillRectangle(220, 125, 320, 225, 15);
      } else if (step == 9) {
        screen.SetDisplayColour0(kStandardPalette[4]);
      } else if (step == 10) {
        screen.SetPixel(639, 349, 14);  // the last cell: the corner's bottom row
      }
      const std::string bytes = frames.Next(screen, kCellWidth, kCellHeight, top, left, CellMask{});
      const int images = terminal.Apply(bytes, top, left);
      EXPECT_EQ(WrongPixels(terminal, screen), 0) << "step " << step;
      if (step == 11) {
        EXPECT_EQ(bytes, "") << "nothing changed";
      } else if (step > 0 && step != 9 && !(step == 10 && top == 0)) {
        const std::size_t whole = SixelFrames().Next(screen, kCellWidth, kCellHeight, top, left, CellMask{}).size();
        EXPECT_LT(bytes.size() * 3, whole) << "step " << step << ": the change, not the frame";
        EXPECT_GE(images, 1) << "step " << step;
      }
      // Once attributes off, one cursor save, the cursor put back hidden.
      if (!bytes.empty()) {
        EXPECT_EQ(bytes.substr(0, 5), "\x1b[m\x1b" "7");
        EXPECT_EQ(bytes.substr(bytes.size() - 8), "\x1b" "8\x1b[?25l");
      }
    }
  }
}

TEST(SixelFrames, TheLastRowAtTheCornerIsSentInDisplayModeAndForgettingSendsAll) {
  SixelFrames frames;
  GraphicsScreen screen;
  const std::string whole = frames.Next(screen, kCellWidth, kCellHeight, 0, 0, CellMask{});
  EXPECT_NE(whole.find("\x1b[?80h"), std::string::npos) << "the whole frame at the corner in sixel display mode";
  screen.SetPixel(10, 345, 4);
  const std::string bottom = frames.Next(screen, kCellWidth, kCellHeight, 0, 0, CellMask{});
  EXPECT_NE(bottom.find("\x1b[?80h"), std::string::npos);
  EXPECT_NE(bottom.find("\x1b[?80l"), std::string::npos) << "sixel scrolling given back";
  // Centred, the last row is an image at its cell like any other.
  SixelFrames centred;
  centred.Next(screen, kCellWidth, kCellHeight, 2, 10, CellMask{});
  screen.SetPixel(10, 345, 5);
  const std::string cell = centred.Next(screen, kCellWidth, kCellHeight, 2, 10, CellMask{});
  EXPECT_EQ(cell.find("\x1b[?80h"), std::string::npos);
  EXPECT_NE(cell.find("\x1b[27;12H"), std::string::npos);
  // Cells written over are sent again though their pixels did not change.
  CellMask rewritten{};
  rewritten[3 * 80 + 7] = true;
  Terminal terminal;
  EXPECT_EQ(terminal.Apply(centred.Next(screen, kCellWidth, kCellHeight, 2, 10, rewritten), 2, 10), 1);
  EXPECT_NE(centred.Next(screen, kCellWidth, kCellHeight, 2, 10, rewritten).find("\x1b[6;18H"), std::string::npos);
  centred.Forget();
  EXPECT_EQ(terminal.Apply(centred.Next(screen, kCellWidth, kCellHeight, 2, 10, CellMask{}), 2, 10), 1);
  EXPECT_EQ(WrongPixels(terminal, screen), 0);
}

TEST(SixelFrames, RectanglesCoverEveryChangedCellOnceAndKeepOutlinesAsEdges) {
  // An outlined box of 20 × 10 cells: its four edges, not the whole box.
  CellMask outline{};
  for (int column = 10; column < 30; ++column) outline[5 * 80 + column] = outline[14 * 80 + column] = true;
  for (int row = 5; row < 15; ++row) outline[row * 80 + 10] = outline[row * 80 + 29] = true;
  int area = 0;
  for (const CellRectangle& r : ChangedRectangles(outline)) area += (r.bottom - r.top) * (r.right - r.left);
  EXPECT_LT(area, 100);
  // Random masks: every changed cell in exactly one rectangle.
  std::mt19937 random(7);
  for (int round = 0; round < 200; ++round) {
    CellMask changed{};
    const int density = 1 + round % 20;
    for (bool& cell : changed) cell = static_cast<int>(random() % 100) < density;
    std::array<int, 2000> covered{};
    for (const CellRectangle& r : ChangedRectangles(changed)) {
      ASSERT_LT(r.top, r.bottom);
      ASSERT_LT(r.left, r.right);
      for (int row = r.top; row < r.bottom; ++row)
        for (int column = r.left; column < r.right; ++column) ++covered[static_cast<std::size_t>(row * 80 + column)];
    }
    for (std::size_t i = 0; i < changed.size(); ++i) {
      ASSERT_LE(covered[i], 1) << "round " << round << " cell " << i;
      if (changed[i]) {
        ASSERT_EQ(covered[i], 1) << "round " << round << " cell " << i;
      }
    }
  }
  EXPECT_TRUE(ChangedRectangles(CellMask{}).empty());
}

}  // namespace
}  // namespace giudizio
