#include "frontends/terminal/pictures/sixel_frames.h"

#include <algorithm>
#include <cstdlib>

namespace giudizio {
namespace {

std::string Percent(int v) { return std::to_string((v * 100 + 127) / 255); }

std::size_t At(int row, int column) { return static_cast<std::size_t>(row * kSixelColumns + column); }

// The cursor to the terminal's 0-based row and column.
std::string MoveTo(int row, int column) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H"; }

}  // namespace

std::string EncodeSixelRectangle(const std::vector<std::uint8_t>& indexes, int stride,
                                 const std::array<Rgb, 16>& colours, int x, int y, int width, int height,
                                 const std::vector<std::uint8_t>* paint) {
  const auto painted = [paint, width](int r, int c) {
    return paint == nullptr || (*paint)[static_cast<std::size_t>(r * width + c)] != 0;
  };
  std::array<bool, 16> used{};
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      if (painted(r, c)) used[indexes[static_cast<std::size_t>((y + r) * stride + x + c)] & 15] = true;
  // P2 = 1: the pixels not drawn (those left out, and the rows of the last
  // band below the image) stay as they are; the raster attributes give the
  // exact size (square pixels).
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int i = 0; i < 16; ++i) {
    if (!used[static_cast<std::size_t>(i)]) continue;
    const Rgb& c = colours[static_cast<std::size_t>(i)];
    out += "#" + std::to_string(i) + ";2;" + Percent(c.r) + ";" + Percent(c.g) + ";" + Percent(c.b);
  }
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * static_cast<std::size_t>(width));
  std::vector<std::uint8_t> drawn(static_cast<std::size_t>(width));
  // Appends one colour's line of sixels up to its last set one, in runs.
  const auto line_of = [&out, width](const std::uint8_t* line) {
    int end = width;
    while (end > 0 && line[end - 1] == 0) --end;  // nothing to draw after the last set pixel
    for (int c = 0; c < end;) {
      int run = 1;
      while (c + run < end && line[c + run] == line[c]) ++run;
      const char ch = static_cast<char>('?' + line[c]);
      if (run > 3) {
        out += "!" + std::to_string(run);
        out += ch;
      } else {
        out.append(static_cast<std::size_t>(run), ch);
      }
      c += run;
    }
  };
  // Bands with nothing to draw are only their ends; the last ones not even
  // those.
  int pending_bands = 0;
  for (int band = 0; band * 6 < height; ++band) {
    std::fill(bits.begin(), bits.end(), 0);
    std::fill(drawn.begin(), drawn.end(), 0);
    std::array<int, 16> count{};
    const int rows = std::min(6, height - band * 6);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* row = indexes.data() + static_cast<std::size_t>(y + band * 6 + r) * static_cast<std::size_t>(stride) +
                                static_cast<std::size_t>(x);
      for (int c = 0; c < width; ++c) {
        if (!painted(band * 6 + r, c)) continue;
        const int colour = row[c] & 15;
        const auto bit = static_cast<std::uint8_t>(1 << r);
        bits[static_cast<std::size_t>(colour * width + c)] |= bit;
        drawn[static_cast<std::size_t>(c)] |= bit;
        ++count[static_cast<std::size_t>(colour)];
      }
    }
    const int most = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    if (count[static_cast<std::size_t>(most)] == 0) {
      ++pending_bands;
      continue;
    }
    out.append(static_cast<std::size_t>(pending_bands), '-');
    pending_bands = 1;  // this band's end, written before the next band drawn
    // The band's commonest colour first, over every pixel drawn in it; the
    // others paint over it where they are.
    std::copy(drawn.begin(), drawn.end(), bits.begin() + static_cast<std::ptrdiff_t>(most * width));
    out += "#" + std::to_string(most);
    line_of(bits.data() + static_cast<std::size_t>(most * width));
    for (int colour = 0; colour < 16; ++colour) {
      if (colour == most || count[static_cast<std::size_t>(colour)] == 0) continue;
      out += "$#" + std::to_string(colour);  // back to the band's start for the next colour
      line_of(bits.data() + static_cast<std::size_t>(colour * width));
    }
  }
  out += "\x1b\\";
  return out;
}

std::string SixelFrames::Next(const GraphicsScreen& screen, int cell_width, int cell_height, int top, int left,
                              const CellMask& rewritten) {
  cell_width = std::max(cell_width, 1);
  cell_height = std::max(cell_height, 1);
  const int width = kSixelColumns * cell_width;
  const int height = kSixelRows * cell_height;
  const Picture picture = PictureOf(screen);
  std::vector<std::uint8_t> indexes = ScaleIndexes(picture.indexes, width, height);

  // The pixels that must be drawn: those whose shown colour changed, and
  // every pixel of the cells written over; the rows and columns of cells
  // that hold them.
  const bool whole = !shown_ || width != width_ || height != height_;
  std::vector<std::uint8_t> needed(indexes.size(), 1);
  int first_row = kSixelRows, last_row = -1, first_column = kSixelColumns, last_column = -1;
  for (int y = 0; y < height; ++y) {
    const int row = y / cell_height;
    for (int x = 0; x < width; ++x) {
      const auto i = static_cast<std::size_t>(y * width + x);
      const int column = x / cell_width;
      if (!whole && !rewritten[At(row, column)] && colours_[indexes_[i] & 15] == picture.colours[indexes[i] & 15]) {
        needed[i] = 0;
        continue;
      }
      first_row = std::min(first_row, row);
      last_row = std::max(last_row, row);
      first_column = std::min(first_column, column);
      last_column = std::max(last_column, column);
    }
  }
  shown_ = true;
  width_ = width;
  height_ = height;
  colours_ = picture.colours;
  indexes_ = std::move(indexes);
  if (last_row < 0) return {};

  // The attributes go off before ESC 7 saves them with the cursor (a
  // terminal may restore that state on leaving the alternate screen); the
  // cursor is hidden again after the image (some terminals show it).
  std::string out = "\x1b[m\x1b" "7";
  if (top == 0 && left == 0 && last_row == kSixelRows - 1) {
    // Sixel display mode: the image starts at the top-left corner and the
    // screen does not scroll under it, so it reaches down to the last row of
    // a terminal of exactly 25 rows; the whole frame.
    out += MoveTo(0, 0) + "\x1b[?80h";
    out += EncodeSixelRectangle(indexes_, width, colours_, 0, 0, width, height);
    out += "\x1b[?80l";
  } else {
    // One image over the cells that changed, with one palette, that draws
    // only the pixels needed: the others, and its bands where nothing
    // changed, are left as the terminal shows them. The cursor then stays
    // beside the image's last row (8452) rather than below it, so a picture
    // that ends on the terminal's last row does not scroll the screen.
    const int x0 = first_column * cell_width;
    const int y0 = first_row * cell_height;
    const int image_width = (last_column + 1) * cell_width - x0;
    const int image_height = (last_row + 1) * cell_height - y0;
    std::vector<std::uint8_t> paint(static_cast<std::size_t>(image_width) * static_cast<std::size_t>(image_height));
    for (int y = 0; y < image_height; ++y) {
      const auto from = needed.begin() + static_cast<std::ptrdiff_t>((y0 + y) * width + x0);
      std::copy(from, from + image_width, paint.begin() + static_cast<std::ptrdiff_t>(y * image_width));
    }
    out += MoveTo(top + first_row, left + first_column) + "\x1b[?8452h";
    out += EncodeSixelRectangle(indexes_, width, colours_, x0, y0, image_width, image_height, &paint);
    out += "\x1b[?8452l";
  }
  out += "\x1b" "8\x1b[?25l";
  return out;
}

}  // namespace giudizio
