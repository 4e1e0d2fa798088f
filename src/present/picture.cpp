// The picture of the screens, its pixels and its scaling.
#include "present/picture.h"

#include <algorithm>
#include <cstring>

#include "console/font.h"

namespace giudizio {
namespace {

// The source column or row under the centre of target pixel i of n.
int SourceOf(int i, int n, int source_size) {
  return static_cast<int>((static_cast<long>(i) * 2 + 1) * source_size / (2L * n));
}

std::vector<int> SourceColumns(int width) {
  std::vector<int> columns(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) columns[static_cast<std::size_t>(x)] = SourceOf(x, width, kPictureWidth);
  return columns;
}

void DrawText(const TextScreen& text, std::uint8_t* pixels) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      const Cell& cell = text.At(row, column);
      const auto fg = static_cast<std::uint8_t>(cell.foreground & 15);
      const auto bg = static_cast<std::uint8_t>(cell.background & 15);
      const GlyphRows& glyph = FontGlyph(cell.code);
      std::uint8_t* at = pixels + static_cast<std::size_t>((row - 1) * kGlyphHeight * kPictureWidth +
                                                           (column - 1) * kGlyphWidth);
      for (int y = 0; y < kGlyphHeight; ++y, at += kPictureWidth) {
        const std::uint8_t bits = glyph[static_cast<std::size_t>(y)];
        for (int x = 0; x < kGlyphWidth; ++x) at[x] = ((bits >> (7 - x)) & 1) != 0 ? fg : bg;
      }
    }
  }
}

}  // namespace

std::array<Rgb, 16> PictureColours(const Screens& screens) {
  if (screens.mode == ScreenMode::kText) return kStandardPalette;
  std::array<Rgb, 16> colours{};
  for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = screens.graphics.DisplayColour(i);
  return colours;
}

void DrawPicture(const Screens& screens, Picture& out) {
  out.indexes.resize(std::size_t{kPictureWidth} * kPictureHeight);
  out.colours = PictureColours(screens);
  if (screens.mode == ScreenMode::kText) {
    DrawText(screens.text, out.indexes.data());
  } else {
    std::copy(screens.graphics.Pixels().begin(), screens.graphics.Pixels().end(), out.indexes.begin());
  }
}

Picture DrawPicture(const Screens& screens) {
  Picture picture;
  DrawPicture(screens, picture);
  return picture;
}

Picture PictureOf(const GraphicsScreen& graphics) {
  Picture picture;
  picture.indexes = graphics.Pixels();
  for (int i = 0; i < 16; ++i) picture.colours[static_cast<std::size_t>(i)] = graphics.DisplayColour(i);
  return picture;
}

std::uint32_t PixelOf(Rgb colour, PixelOrder order) {
  if (order == PixelOrder::kArgb) return 0xFF000000u | std::uint32_t{colour.r} << 16 | std::uint32_t{colour.g} << 8 | colour.b;
  const unsigned char bytes[4] = {colour.r, colour.g, colour.b, 0xFF};
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, bytes, sizeof pixel);
  return pixel;
}

std::array<std::uint32_t, 16> PixelColours(const std::array<Rgb, 16>& colours, PixelOrder order) {
  std::array<std::uint32_t, 16> pixels{};
  for (std::size_t i = 0; i < 16; ++i) pixels[i] = PixelOf(colours[i], order);
  return pixels;
}

std::vector<std::uint32_t> ToRgba(const Picture& picture, PixelOrder order) {
  const std::array<std::uint32_t, 16> colours = PixelColours(picture.colours, order);
  std::vector<std::uint32_t> out(picture.indexes.size());
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = colours[picture.indexes[i] & 15];
  return out;
}

PicturePlacement FitPicture(int target_width, int target_height, PixelAspect aspect) {
  if (target_width <= 0 || target_height <= 0) return {};
  const int shape_width = kPictureWidth;
  const int shape_height = aspect == PixelAspect::kPc43 ? kPictureWidth * 3 / 4 : kPictureHeight;
  int width = 0, height = 0;
  if (const int multiple = std::min(target_width / shape_width, target_height / shape_height); multiple >= 1) {
    width = shape_width * multiple;
    height = shape_height * multiple;
  } else if (static_cast<long>(target_width) * shape_height <= static_cast<long>(target_height) * shape_width) {
    width = target_width;
    height = static_cast<int>((static_cast<long>(target_width) * shape_height + shape_width / 2) / shape_width);
  } else {
    height = target_height;
    width = static_cast<int>((static_cast<long>(target_height) * shape_width + shape_height / 2) / shape_height);
  }
  width = std::clamp(width, 1, target_width);
  height = std::clamp(height, 1, target_height);
  return {(target_width - width) / 2, (target_height - height) / 2, width, height};
}

std::vector<std::uint8_t> ScaleIndexes(const std::vector<std::uint8_t>& indexes, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const std::vector<int> source_x = SourceColumns(width);
  int last_sy = -1;
  for (int y = 0; y < height; ++y) {
    const int sy = SourceOf(y, height, kPictureHeight);
    std::uint8_t* row = out.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    if (sy == last_sy) {
      std::memcpy(row, row - width, static_cast<std::size_t>(width));
      continue;
    }
    const std::uint8_t* source = indexes.data() + static_cast<std::size_t>(sy) * kPictureWidth;
    for (int x = 0; x < width; ++x) row[x] = source[source_x[static_cast<std::size_t>(x)]];
    last_sy = sy;
  }
  return out;
}

void ScalePicture(const Picture& picture, const PicturePlacement& placement, PixelOrder order,
                  std::uint32_t* target, int target_width, int target_height, int pitch_pixels) {
  if (target_width <= 0 || target_height <= 0) return;
  const std::uint32_t black = PixelOf(Rgb{}, order);
  for (int y = 0; y < target_height; ++y)
    std::fill_n(target + static_cast<std::ptrdiff_t>(y) * pitch_pixels, target_width, black);
  if (placement.width <= 0 || placement.height <= 0) return;
  const std::array<std::uint32_t, 16> colours = PixelColours(picture.colours, order);
  const std::vector<int> source_x = SourceColumns(placement.width);
  // The visible part of the placement.
  const int x0 = std::max(placement.x, 0), x1 = std::min(placement.x + placement.width, target_width);
  const int y0 = std::max(placement.y, 0), y1 = std::min(placement.y + placement.height, target_height);
  int last_sy = -1;
  const std::uint32_t* last_row = nullptr;
  for (int y = y0; y < y1; ++y) {
    const int sy = SourceOf(y - placement.y, placement.height, kPictureHeight);
    std::uint32_t* row = target + static_cast<std::ptrdiff_t>(y) * pitch_pixels;
    if (sy == last_sy) {
      std::memcpy(row + x0, last_row + x0, static_cast<std::size_t>(x1 - x0) * sizeof(std::uint32_t));
      continue;
    }
    const std::uint8_t* source = picture.indexes.data() + static_cast<std::size_t>(sy) * kPictureWidth;
    for (int x = x0; x < x1; ++x) row[x] = colours[source[source_x[static_cast<std::size_t>(x - placement.x)]] & 15];
    last_sy = sy;
    last_row = row;
  }
}

}  // namespace giudizio
