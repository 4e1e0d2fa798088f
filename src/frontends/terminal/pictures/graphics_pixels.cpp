// Sixel and kitty images of the graphics screen.
#include "frontends/terminal/pictures/graphics_pixels.h"

#include "frontends/terminal/pictures/sixel_frames.h"

#include <sys/ioctl.h>
#include <zlib.h>

#include "frontends/terminal/start/terminal_query.h"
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
  void Show(const GraphicsScreen& screen, int out_fd, int top, int left, const CellMask& rewritten) override {
    const PixelArea area = CellAreaPixels(out_fd, cell_width_, cell_height_);
    WriteAll(out_fd, frames_.Next(screen, area.width / kSixelColumns, area.height / kSixelRows, top, left, rewritten));
  }
  // Sixel pixels go with the cells they cover: the front-end's full repaint
  // after this wipes them, and the next frame is sent whole.
  void Hide(int) override { frames_.Forget(); }

 private:
  int cell_width_;
  int cell_height_;
  SixelFrames frames_;
};

class KittyOutput : public PixelOutput {
 public:
  static constexpr int kImageId = 6437;
  void Show(const GraphicsScreen& screen, int out_fd, int top, int left, const CellMask&) override {
    WriteAll(out_fd, AtCell(top, left, EncodeKitty(screen, kImageId)));
  }
  void Hide(int out_fd) override { WriteAll(out_fd, KittyDelete(kImageId)); }
};

}  // namespace

std::string EncodeSixel(const GraphicsScreen& screen, int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  const Picture picture = PictureOf(screen);
  return EncodeSixelRectangle(ScaleIndexes(picture.indexes, width, height), width, picture.colours, 0, 0, width, height);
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
