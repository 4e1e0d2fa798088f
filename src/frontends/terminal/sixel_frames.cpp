#include "frontends/terminal/sixel_frames.h"

#include <algorithm>
#include <cstdlib>

namespace giudizio {
namespace {

std::string Percent(int v) { return std::to_string((v * 100 + 127) / 255); }

std::size_t At(int row, int column) { return static_cast<std::size_t>(row * kSixelColumns + column); }

// The cursor to the terminal's 0-based row and column.
std::string MoveTo(int row, int column) { return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H"; }

}  // namespace

std::vector<CellRectangle> ChangedRectangles(const CellMask& changed, int gap) {
  std::vector<CellRectangle> done;
  std::vector<CellRectangle> open;  // those that reach the row above
  for (int row = 0; row < kSixelRows; ++row) {
    // This row's runs, near ones joined.
    std::vector<std::pair<int, int>> runs;
    for (int column = 0; column < kSixelColumns; ++column) {
      if (!changed[At(row, column)]) continue;
      if (!runs.empty() && column - runs.back().second < gap) {
        runs.back().second = column + 1;
      } else {
        runs.emplace_back(column, column + 1);
      }
    }
    std::vector<CellRectangle> next;
    for (const auto& run : runs) {
      // Named, not bound: clang 14 does not let a lambda capture a
      // structured binding.
      const auto left = run.first;
      const auto right = run.second;
      // A run continues the rectangle above where their columns nearly
      // agree; an outline (the rows of its sides far apart) stays as its
      // edges rather than the whole box it bounds.
      auto same = std::find_if(open.begin(), open.end(), [left, right, gap](const CellRectangle& r) {
        return std::abs(r.left - left) + std::abs(r.right - right) <= gap;
      });
      if (same != open.end()) {
        next.push_back({same->top, std::min(same->left, left), row + 1, std::max(same->right, right)});
        open.erase(same);
      } else {
        next.push_back({row, left, row + 1, right});
      }
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  // A rectangle widened may have come to cover part of another: join such
  // pairs until none overlap.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < done.size() && !merged; ++i) {
      for (std::size_t j = i + 1; j < done.size() && !merged; ++j) {
        const CellRectangle& a = done[i];
        const CellRectangle& b = done[j];
        if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
          done[i] = {std::min(a.top, b.top), std::min(a.left, b.left), std::max(a.bottom, b.bottom),
                     std::max(a.right, b.right)};
          done.erase(done.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
        }
      }
    }
  }
  std::sort(done.begin(), done.end(),
            [](const CellRectangle& a, const CellRectangle& b) { return a.top != b.top ? a.top < b.top : a.left < b.left; });
  return done;
}

std::string EncodeSixelRectangle(const std::vector<std::uint8_t>& indexes, int stride,
                                 const std::array<Rgb, 16>& colours, int x, int y, int width, int height) {
  std::array<bool, 16> used{};
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) used[indexes[static_cast<std::size_t>((y + r) * stride + x + c)] & 15] = true;
  // P2 = 1: the pixels of the last band below the image stay as they are;
  // the raster attributes give the exact size (square pixels).
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int i = 0; i < 16; ++i) {
    if (!used[static_cast<std::size_t>(i)]) continue;
    const Rgb& c = colours[static_cast<std::size_t>(i)];
    out += "#" + std::to_string(i) + ";2;" + Percent(c.r) + ";" + Percent(c.g) + ";" + Percent(c.b);
  }
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * static_cast<std::size_t>(width));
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
  for (int band = 0; band * 6 < height; ++band) {
    std::fill(bits.begin(), bits.end(), 0);
    std::array<int, 16> count{};
    const int rows = std::min(6, height - band * 6);
    for (int r = 0; r < rows; ++r) {
      const std::uint8_t* row = indexes.data() + static_cast<std::size_t>(y + band * 6 + r) * static_cast<std::size_t>(stride) +
                                static_cast<std::size_t>(x);
      for (int c = 0; c < width; ++c) {
        const int colour = row[c] & 15;
        bits[static_cast<std::size_t>(colour * width + c)] |= static_cast<std::uint8_t>(1 << r);
        ++count[static_cast<std::size_t>(colour)];
      }
    }
    // The band's commonest colour first, over the whole band; the others
    // paint over it where they are.
    const int most = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
    const std::uint8_t all = static_cast<std::uint8_t>((1 << rows) - 1);
    std::fill_n(bits.begin() + static_cast<std::ptrdiff_t>(most * width), width, all);
    out += "#" + std::to_string(most);
    line_of(bits.data() + static_cast<std::size_t>(most * width));
    for (int colour = 0; colour < 16; ++colour) {
      if (colour == most || count[static_cast<std::size_t>(colour)] == 0) continue;
      out += "$#" + std::to_string(colour);  // back to the band's start for the next colour
      line_of(bits.data() + static_cast<std::size_t>(colour * width));
    }
    if ((band + 1) * 6 < height) out += '-';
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

  CellMask changed = rewritten;
  const bool whole = !shown_ || width != width_ || height != height_;
  if (whole) {
    changed.fill(true);
  } else {
    for (int row = 0; row < kSixelRows; ++row) {
      for (int column = 0; column < kSixelColumns; ++column) {
        bool& cell = changed[At(row, column)];
        for (int y = row * cell_height; y < (row + 1) * cell_height && !cell; ++y) {
          const std::size_t from = static_cast<std::size_t>(y * width + column * cell_width);
          for (std::size_t i = from; i < from + static_cast<std::size_t>(cell_width); ++i) {
            if (colours_[indexes_[i] & 15] != picture.colours[indexes[i] & 15]) {
              cell = true;
              break;
            }
          }
        }
      }
    }
  }
  shown_ = true;
  width_ = width;
  height_ = height;
  colours_ = picture.colours;
  indexes_ = std::move(indexes);

  const std::vector<CellRectangle> rectangles = ChangedRectangles(changed);
  if (rectangles.empty()) return {};
  // The attributes go off before ESC 7 saves them with the cursor (a
  // terminal may restore that state on leaving the alternate screen); the
  // cursor is hidden again after the images (some terminals show it).
  std::string out = "\x1b[m\x1b" "7";
  const bool at_corner = top == 0 && left == 0;
  const bool reaches_bottom = std::any_of(rectangles.begin(), rectangles.end(),
                                          [](const CellRectangle& r) { return r.bottom == kSixelRows; });
  if (at_corner && reaches_bottom) {
    // Sixel display mode: the image starts at the top-left corner and the
    // screen does not scroll under it, so it reaches down to the last row of
    // a terminal of exactly 25 rows; the whole frame, which covers every
    // rectangle.
    out += MoveTo(0, 0) + "\x1b[?80h";
    out += EncodeSixelRectangle(indexes_, width, colours_, 0, 0, width, height);
    out += "\x1b[?80l";
  } else {
    // Each rectangle at its cell. The cursor then stays beside the image's
    // last row (8452) rather than below it, so a picture that ends on the
    // terminal's last row does not scroll the screen.
    bool first = true;
    for (const CellRectangle& r : rectangles) {
      out += MoveTo(top + r.top, left + r.left);
      if (first) out += "\x1b[?8452h";
      first = false;
      out += EncodeSixelRectangle(indexes_, width, colours_, r.left * cell_width, r.top * cell_height,
                                  (r.right - r.left) * cell_width, (r.bottom - r.top) * cell_height);
    }
    out += "\x1b[?8452l";
  }
  out += "\x1b" "8\x1b[?25l";
  return out;
}

}  // namespace giudizio
