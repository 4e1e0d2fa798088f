// Sixel and kitty images of the graphics screen.
#include "frontends/terminal/graphics_pixels.h"

#include <sys/ioctl.h>
#include <zlib.h>

#include "frontends/terminal/terminal_query.h"
#include "present/picture.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace giudizio {
namespace {

constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string Base64(std::string_view bytes) {
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    const auto v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16 |
                                              static_cast<unsigned char>(bytes[i + 1]) << 8 |
                                              static_cast<unsigned char>(bytes[i + 2]));
    for (int shift = 18; shift >= 0; shift -= 6) out += kBase64[(v >> shift) & 63];
  }
  if (i < bytes.size()) {
    std::uint32_t v = static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i]) << 16);
    if (i + 1 < bytes.size()) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1]) << 8);
    out += kBase64[(v >> 18) & 63];
    out += kBase64[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? kBase64[(v >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// Saves the cursor, goes to the frame's top-left cell, runs the image, puts
// the cursor back and hides it again. The attributes are turned off first:
// ESC 7 saves them too, and a terminal that restores that state on leaving
// the alternate screen (foot) would give them to the shell. Some terminals
// show the cursor after an image (mlterm).
std::string AtCell(int top, int left, std::string_view image) {
  std::string out = "\x1b[m" "\x1b" "7" "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(left + 1) + "H";
  out += image;
  out += "\x1b" "8" "\x1b[?25l";
  return out;
}

class SixelOutput : public PixelOutput {
 public:
  SixelOutput(int cell_width, int cell_height) : cell_width_(cell_width), cell_height_(cell_height) {}
  void Show(const GraphicsScreen& screen, int out_fd, int top, int left) override {
    const PixelArea area = CellAreaPixels(out_fd, cell_width_, cell_height_);
    // The whole cell area, exactly: the image's last band is cut to it by
    // its transparent background.
    const std::string image = EncodeSixel(screen, area.width, area.height);
    if (top == 0 && left == 0) {
      // Sixel display mode: the image starts at the top-left corner and the
      // screen does not scroll under it, whatever the size of the terminal.
      WriteAll(out_fd, AtCell(0, 0, "\x1b[?80h" + image + "\x1b[?80l"));
    } else {
      // At the cursor, which then stays beside the image's last row (8452)
      // rather than below it, so a picture that ends on the last row does
      // not scroll the screen.
      WriteAll(out_fd, AtCell(top, left, "\x1b[?8452h" + image + "\x1b[?8452l"));
    }
  }
  // Sixel pixels go with the cells they cover: the front-end's full repaint
  // after this wipes them.
  void Hide(int) override {}

 private:
  int cell_width_;
  int cell_height_;
};

class KittyOutput : public PixelOutput {
 public:
  static constexpr int kImageId = 6437;
  void Show(const GraphicsScreen& screen, int out_fd, int top, int left) override {
    WriteAll(out_fd, AtCell(top, left, EncodeKitty(screen, kImageId)));
  }
  void Hide(int out_fd) override { WriteAll(out_fd, KittyDelete(kImageId)); }
};

}  // namespace

std::string EncodeSixel(const GraphicsScreen& screen, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const Picture picture = PictureOf(screen);
  const std::vector<std::uint8_t> pixels = ScaleIndexes(picture.indexes, width, height);
  // P2 = 1: the pixels of the last band below the image stay as they are;
  // the raster attributes give the exact size (square pixels).
  std::string out = "\x1bP0;1;0q\"1;1;" + std::to_string(width) + ";" + std::to_string(height);
  for (int i = 0; i < 16; ++i) {
    const Rgb& c = picture.colours[static_cast<std::size_t>(i)];
    const auto percent = [](int v) { return std::to_string((v * 100 + 127) / 255); };
    out += "#" + std::to_string(i) + ";2;" + percent(c.r) + ";" + percent(c.g) + ";" + percent(c.b);
  }
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(16) * static_cast<std::size_t>(width));
  for (int band = 0; band * 6 < height; ++band) {
    std::fill(bits.begin(), bits.end(), 0);
    std::array<bool, 16> present{};
    for (int r = 0; r < 6 && band * 6 + r < height; ++r) {
      const std::uint8_t* row = pixels.data() + static_cast<std::size_t>(band * 6 + r) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x) {
        const int colour = row[x] & 15;
        bits[static_cast<std::size_t>(colour * width + x)] |= static_cast<std::uint8_t>(1 << r);
        present[static_cast<std::size_t>(colour)] = true;
      }
    }
    bool first = true;
    for (int colour = 0; colour < 16; ++colour) {
      if (!present[static_cast<std::size_t>(colour)]) continue;
      if (!first) out += '$';  // back to the band's start for the next colour
      first = false;
      out += "#" + std::to_string(colour);
      const std::uint8_t* line = bits.data() + static_cast<std::size_t>(colour * width);
      int end = width;
      while (end > 0 && line[end - 1] == 0) --end;  // nothing to draw after the last set pixel
      for (int x = 0; x < end;) {
        int run = 1;
        while (x + run < end && line[x + run] == line[x]) ++run;
        const char ch = static_cast<char>('?' + line[x]);
        if (run > 3) {
          out += "!" + std::to_string(run);
          out += ch;
        } else {
          out.append(static_cast<std::size_t>(run), ch);
        }
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string EncodeKitty(const GraphicsScreen& screen, int image_id, int columns, int rows) {
  constexpr int kW = kPictureWidth, kH = kPictureHeight;
  const Picture picture = PictureOf(screen);
  std::string rgb(static_cast<std::size_t>(kW * kH * 3), '\0');
  for (std::size_t i = 0; i < picture.indexes.size(); ++i) {
    const Rgb& c = picture.colours[picture.indexes[i] & 15];
    rgb[i * 3] = static_cast<char>(c.r);
    rgb[i * 3 + 1] = static_cast<char>(c.g);
    rgb[i * 3 + 2] = static_cast<char>(c.b);
  }
  uLongf size = compressBound(static_cast<uLong>(rgb.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(rgb.data()),
                static_cast<uLong>(rgb.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
    throw std::runtime_error("kitty: the image could not be compressed");
  packed.resize(size);
  const std::string payload = Base64(packed);
  constexpr std::size_t kChunk = 4096;
  std::string out;
  for (std::size_t at = 0; at < payload.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= payload.size();
    out += "\x1b_G";
    if (at == 0) {
      out += "a=T,f=24,o=z,s=" + std::to_string(kW) + ",v=" + std::to_string(kH) + ",i=" + std::to_string(image_id) +
             ",p=1,c=" + std::to_string(columns) + ",r=" + std::to_string(rows) + ",C=1,q=2,";
    }
    out += last ? "m=0;" : "m=1;";
    out += payload.substr(at, kChunk);
    out += "\x1b\\";
  }
  return out;
}

std::string KittyDelete(int image_id) { return "\x1b_Ga=d,d=I,i=" + std::to_string(image_id) + ",q=2\x1b\\"; }

PixelArea CellAreaPixels(int out_fd, int told_cell_width, int told_cell_height) {
  if (told_cell_width > 0 && told_cell_height > 0) return {80 * told_cell_width, 25 * told_cell_height};
  // Cells are whole pixels; TIOCGWINSZ counts xterm's inner border into the
  // window's pixels, which the division drops.
  winsize size{};
  if (ioctl(out_fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0 && size.ws_xpixel >= size.ws_col &&
      size.ws_ypixel >= size.ws_row)
    return {80 * (size.ws_xpixel / size.ws_col), 25 * (size.ws_ypixel / size.ws_row)};
  return {GraphicsScreen::kWidth, GraphicsScreen::kHeight};
}

std::unique_ptr<PixelOutput> MakePixelOutput(const TerminalFeatures& features) {
  switch (features.pixels) {
    case PixelProtocol::kSixel: return std::make_unique<SixelOutput>(features.cell_width_px, features.cell_height_px);
    case PixelProtocol::kKitty: return std::make_unique<KittyOutput>();
    case PixelProtocol::kSymbols: break;
  }
  return nullptr;
}

}  // namespace giudizio
