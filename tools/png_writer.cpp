// PNG written by hand: signature, IHDR, PLTE, one zlib IDAT, IEND.
#include "tools/png_writer.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

namespace giudizio {
namespace {

void PutBigEndian(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void PutChunk(std::string& out, const char type[5], const std::string& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::string body = std::string(type, 4) + data;
  out += body;
  const auto crc = crc32(0L, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::string EncodePng(const std::vector<std::uint8_t>& indexes, int width, int height,
                      const std::array<Rgb, 16>& palette) {
  if (width <= 0 || height <= 0 || indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("EncodePng: the pixels do not match the size");
  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string("\x08\x03\x00\x00\x00", 5);  // 8 bits, indexed, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  std::string plte;
  for (const Rgb& c : palette) {
    plte += static_cast<char>(c.r);
    plte += static_cast<char>(c.g);
    plte += static_cast<char>(c.b);
  }
  PutChunk(out, "PLTE", plte);
  // Each row starts with filter type 0.
  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * static_cast<std::size_t>(width + 1));
  for (int y = 0; y < height; ++y) {
    raw += '\0';
    for (int x = 0; x < width; ++x)
      raw += static_cast<char>(indexes[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                       static_cast<std::size_t>(x)] &
                               15);
  }
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  std::string packed(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
                static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw std::runtime_error("EncodePng: zlib failed");
  packed.resize(size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", "");
  return out;
}

std::string EncodePng(const GraphicsScreen& screen) {
  std::array<Rgb, 16> palette{};
  for (int i = 0; i < 16; ++i) palette[static_cast<std::size_t>(i)] = screen.DisplayColour(i);
  return EncodePng(screen.Pixels(), GraphicsScreen::kWidth, GraphicsScreen::kHeight, palette);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace giudizio
