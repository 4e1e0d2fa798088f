// A strict sixel decoder for the tests: an image's pixels painted onto a
// canvas as a terminal with transparent backgrounds (P2 = 1) does, leaving
// every pixel the image does not set as it was. Anything the program's
// images should never hold (a colour used before it is defined, a pixel set
// outside the raster size, an unknown command) is an error.
#pragma once

#include <cctype>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "present/picture.h"

namespace giudizio::testing {

struct SixelCanvas {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;  // rows of width

  SixelCanvas(int w, int h, Rgb fill) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), fill) {}
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

struct SixelImage {
  int width = 0;  // the raster size
  int height = 0;
  int colours_defined = 0;
  int pixels_set = 0;  // distinct pixels, however often each was painted
};

// Paints the image (the whole DCS sequence, ESC P ... ESC \) with its top-left
// pixel at (x0, y0). Returns an empty string, or what was wrong.
inline std::string PaintSixel(std::string_view dcs, SixelCanvas& canvas, int x0, int y0, SixelImage* info = nullptr) {
  SixelImage image;
  if (dcs.substr(0, 2) != "\x1bP" || dcs.size() < 4 || dcs.substr(dcs.size() - 2) != "\x1b\\")
    return "not a DCS sequence";
  std::string_view body = dcs.substr(2, dcs.size() - 4);
  const std::size_t q = body.find('q');
  if (q == std::string_view::npos) return "no sixel introducer";
  if (body.substr(0, q) != "0;1;0") return "parameters are not 0;1;0 (transparent background)";
  std::size_t i = q + 1;
  const auto number = [&body, &i]() {
    int n = 0;
    bool any = false;
    while (i < body.size() && std::isdigit(static_cast<unsigned char>(body[i]))) {
      n = n * 10 + (body[i++] - '0');
      any = true;
    }
    return any ? n : -1;
  };
  std::map<int, Rgb> palette;
  int colour = -1;
  int x = 0, band = 0;
  bool raster = false;
  std::vector<std::uint8_t> set;  // the image's pixels painted
  while (i < body.size()) {
    const char c = body[i];
    if (c == '"') {
      if (raster || colour >= 0) return "raster attributes not first";
      ++i;
      int values[4];
      for (int k = 0; k < 4; ++k) {
        values[k] = number();
        if (k < 3 && (i >= body.size() || body[i++] != ';')) return "short raster attributes";
      }
      if (values[0] != 1 || values[1] != 1) return "pixels are not square";
      image.width = values[2];
      image.height = values[3];
      raster = true;
      set.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
    } else if (c == '#') {
      ++i;
      const int n = number();
      if (n < 0 || n > 255) return "bad colour number";
      if (i < body.size() && body[i] == ';') {
        ++i;
        const int system = number();
        int rgb[3];
        for (int& v : rgb) {
          if (i >= body.size() || body[i++] != ';') return "short colour definition";
          v = number();
          if (v < 0 || v > 100) return "colour out of range";
        }
        if (system != 2) return "colour not in RGB";
        const auto scale = [](int percent) { return static_cast<std::uint8_t>((percent * 255 + 50) / 100); };
        palette[n] = Rgb{scale(rgb[0]), scale(rgb[1]), scale(rgb[2])};
        ++image.colours_defined;
      } else {
        if (palette.find(n) == palette.end()) return "colour " + std::to_string(n) + " used before it is defined";
      }
      colour = n;
    } else if (c == '$') {
      x = 0;
      ++i;
    } else if (c == '-') {
      x = 0;
      ++band;
      ++i;
    } else if (c == '!' || (c >= '?' && c <= '~')) {
      int repeat = 1;
      if (c == '!') {
        ++i;
        repeat = number();
        if (repeat < 1 || i >= body.size()) return "bad repeat";
      }
      const char sixel = body[i++];
      if (sixel < '?' || sixel > '~') return "repeat of no sixel";
      const int bits = sixel - '?';
      if (bits != 0 && colour < 0) return "pixels before any colour";
      for (int k = 0; k < repeat; ++k, ++x) {
        for (int r = 0; r < 6; ++r) {
          if ((bits >> r & 1) == 0) continue;
          const int y = band * 6 + r;
          if (!raster || x >= image.width || y >= image.height) return "pixel outside the raster size";
          const int cx = x0 + x, cy = y0 + y;
          if (cx < 0 || cy < 0 || cx >= canvas.width || cy >= canvas.height) return "pixel outside the canvas";
          canvas.pixels[static_cast<std::size_t>(cy * canvas.width + cx)] = palette[colour];
          auto& mark = set[static_cast<std::size_t>(y * image.width + x)];
          image.pixels_set += mark == 0;
          mark = 1;
        }
      }
    } else {
      return std::string("unknown byte ") + std::to_string(static_cast<unsigned char>(c));
    }
  }
  if (info != nullptr) *info = image;
  return "";
}

}  // namespace giudizio::testing
