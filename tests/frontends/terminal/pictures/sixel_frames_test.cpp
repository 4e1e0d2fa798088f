// The title's sixel frames: only what changed is sent, and the terminal,
// given every frame's images over the last, shows exactly each frame.
#include "frontends/terminal/pictures/sixel_frames.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/sixel_decoder.h"

namespace giudizio {
namespace {

constexpr int kCellWidth = 8;
constexpr int kCellHeight = 14;
constexpr int kWidth = 80 * kCellWidth;
constexpr int kHeight = 25 * kCellHeight;

// What a terminal shows after each frame's bytes: the images pasted where
// the cursor stood, in the colours they define, over what was there.
class Terminal {
 public:
  // top, left: the frame's first cell on the terminal; rewritten: the cells
  // the cell output wrote over, which lose their pixels. Returns the images.
  int Apply(const std::string& bytes, int top, int left, const CellMask& rewritten = CellMask{}) {
    for (std::size_t cell = 0; cell < rewritten.size(); ++cell) {
      if (!rewritten[cell]) continue;
      const int x0 = static_cast<int>(cell % 80) * kCellWidth, y0 = static_cast<int>(cell / 80) * kCellHeight;
      for (int y = y0; y < y0 + kCellHeight; ++y)
        for (int x = x0; x < x0 + kCellWidth; ++x) canvas_.pixels[static_cast<std::size_t>(y * kWidth + x)] = kLost;
    }
    int row = -1, column = -1, images = 0;
    for (std::size_t i = 0; i < bytes.size();) {
      if (bytes.compare(i, 2, "\x1bP") == 0) {
        const std::size_t end = bytes.find("\x1b\\", i);
        EXPECT_NE(end, std::string::npos);
        testing::SixelImage image;
        EXPECT_EQ(testing::PaintSixel(std::string_view(bytes).substr(i, end + 2 - i), canvas_,
                                      (column - left) * kCellWidth, (row - top) * kCellHeight, &image),
                  "");
        // An image covers whole cells.
        EXPECT_EQ(image.width % kCellWidth, 0);
        EXPECT_EQ(image.height % kCellHeight, 0);
        last_ = image;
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

  const std::vector<Rgb>& Canvas() const { return canvas_.pixels; }
  const testing::SixelImage& LastImage() const { return last_; }

 private:
  static constexpr Rgb kLost{1, 2, 3};  // a colour no picture has
  testing::SixelCanvas canvas_{kWidth, kHeight, kLost};
  testing::SixelImage last_;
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
      // The cell output writes over a few cells, whose pixels are lost.
      CellMask rewritten{};
      if (step == 6) rewritten[4 * 80 + 3] = rewritten[4 * 80 + 4] = rewritten[20 * 80 + 70] = true;
      const std::string bytes = frames.Next(screen, kCellWidth, kCellHeight, top, left, rewritten);
      const int images = terminal.Apply(bytes, top, left, rewritten);
      EXPECT_EQ(WrongPixels(terminal, screen), 0) << "step " << step;
      if (step == 11) {
        EXPECT_EQ(bytes, "") << "nothing changed";
      } else if (step > 0 && step != 9 && !(step == 10 && top == 0)) {
        const std::size_t whole = SixelFrames().Next(screen, kCellWidth, kCellHeight, top, left, CellMask{}).size();
        EXPECT_LT(bytes.size() * 3, whole) << "step " << step << ": the change, not the frame";
        EXPECT_EQ(images, 1) << "step " << step << ": one image a frame";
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

TEST(SixelFrames, OnlyThePixelsNeededAreDrawnWithOnlyTheirColours) {
  GraphicsScreen screen;
  for (int y = 0; y < 350; y += 5) screen.FillRectangle(0, y, 639, y + 4, (y / 5) % 8 + 8);
  screen.FillRectangle(300, 100, 339, 139, 0);
  SixelFrames frames;
  Terminal terminal;
  terminal.Apply(frames.Next(screen, kCellWidth, kCellHeight, 1, 0, CellMask{}), 1, 0);
  struct Case {
    const char* what;
    void (*change)(GraphicsScreen&);
    CellMask rewritten;
    int pixels;   // drawn
    int colours;  // defined
  };
  CellMask one_cell{};
  one_cell[10 * 80 + 20] = true;
  const Case cases[] = {
      {"two pixels far apart, in two colours", [](GraphicsScreen& s) { s.SetPixel(3, 2, 1); s.SetPixel(630, 300, 2); },
       CellMask{}, 2, 2},
      {"a pixel in the middle of a cell's rows", [](GraphicsScreen& s) { s.SetPixel(100, 8 * 14 + 7, 4); }, CellMask{}, 1,
       1},
      {"colour 0 shown in another colour: its pixels only",
       [](GraphicsScreen& s) { s.SetDisplayColour0(kStandardPalette[4]); }, CellMask{}, 40 * 40, 1},
      {"a cell written over: the whole cell", [](GraphicsScreen&) {}, one_cell, kCellWidth * kCellHeight, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change(screen);
    const std::string bytes = frames.Next(screen, kCellWidth, kCellHeight, 1, 0, c.rewritten);
    EXPECT_EQ(terminal.Apply(bytes, 1, 0, c.rewritten), 1);
    EXPECT_EQ(WrongPixels(terminal, screen), 0);
    EXPECT_EQ(terminal.LastImage().pixels_set, c.pixels);
    EXPECT_EQ(terminal.LastImage().colours_defined, c.colours);
  }
}

}  // namespace
}  // namespace giudizio
