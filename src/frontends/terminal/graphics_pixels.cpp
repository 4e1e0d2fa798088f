// Sixel and kitty images of the graphics screen, and asking the terminal
// which of them it shows.
#include "frontends/terminal/graphics_pixels.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>
#include <zlib.h>

#include "present/picture.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace giudizio {
namespace {

// Writes all of bytes, retrying after a signal or a full pipe.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      return;  // the terminal is gone; the front-end finds out on its next read
    }
  }
}

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

std::vector<int> Numbers(std::string_view text) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
      any = true;
      if (value > 100000) value = 100000;
    } else {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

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

// Saves the cursor, goes to the frame's top-left cell, runs the image, and
// puts the cursor back.
std::string AtCell(int top, int left, std::string_view image) {
  std::string out = "\x1b" "7" "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(left + 1) + "H";
  out += image;
  out += "\x1b" "8";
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

TerminalReplies ParseTerminalReplies(std::string_view bytes) {
  TerminalReplies replies;
  std::size_t i = 0;
  while (i < bytes.size()) {
    if (bytes[i] != '\x1b' || i + 1 >= bytes.size()) {
      ++i;
      continue;
    }
    if (bytes[i + 1] == '_') {  // APC: the kitty answer "G...;OK"
      const std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;  // not all here yet
      const std::string_view body = bytes.substr(i + 2, end - i - 2);
      if (!body.empty() && body[0] == 'G') {
        const std::size_t semicolon = body.find(';');
        if (semicolon != std::string_view::npos && body.substr(semicolon + 1) == "OK") replies.kitty_graphics = true;
      }
      i = end + 2;
      continue;
    }
    if (bytes[i + 1] == 'P') {  // DCS: XTVERSION's ">|name(version)"
      const std::size_t end = bytes.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;  // not all here yet
      const std::string_view body = bytes.substr(i + 2, end - i - 2);
      if (body.starts_with(">|")) {
        replies.version.clear();
        for (char c : body.substr(2, 64))
          if (c >= 0x20 && c < 0x7F) replies.version += c;
      }
      i = end + 2;
      continue;
    }
    if (bytes[i + 1] == '[') {  // CSI: parameters up to the final byte
      std::size_t j = i + 2;
      while (j < bytes.size() && (static_cast<unsigned char>(bytes[j]) < 0x40 || bytes[j] > 0x7E)) ++j;
      if (j >= bytes.size()) break;
      const std::string_view params = bytes.substr(i + 2, j - i - 2);
      if (bytes[j] == 'c' && !params.empty() && params[0] == '?') {
        replies.attributes_seen = true;
        const std::vector<int> attributes = Numbers(params.substr(1));
        replies.sixel = std::find(attributes.begin() + 1, attributes.end(), 4) != attributes.end() ||
                        (attributes.size() == 1 && attributes[0] == 4);
      } else if (bytes[j] == 'u' && !params.empty() && params[0] == '?') {
        replies.key_reports = true;
      } else if (bytes[j] == 't') {
        const std::vector<int> n = Numbers(params);
        if (n.size() == 3 && n[0] == 6 && n[1] > 0 && n[2] > 0) {
          replies.cell_height_px = n[1];
          replies.cell_width_px = n[2];
        }
      }
      i = j + 1;
      continue;
    }
    ++i;
  }
  return replies;
}

namespace {

bool InsideMultiplexer(const PixelSettings& settings) {
  const std::string_view term = settings.term != nullptr ? settings.term : "";
  return (settings.tmux != nullptr && settings.tmux[0] != '\0') || term.starts_with("tmux") ||
         term.starts_with("screen");
}

}  // namespace

const char* GraphicsSetting(const char* graphics, const char* grafica) {
  const char* value = graphics != nullptr ? graphics : grafica;
  if (value == nullptr) return nullptr;
  const std::string_view setting = value;
  if (setting == "simboli") return "symbols";
  if (setting == "blocchi") return "blocks";
  if (setting == "sestanti") return "sextants";
  return value;
}

PixelDecision DecideFromSettings(const PixelSettings& settings) {
  const std::string_view graphics = settings.graphics != nullptr ? settings.graphics : "";
  if (settings.symbols_option || graphics == "symbols" || graphics == "blocks" || graphics == "sextants")
    return PixelDecision::kSymbols;
  if (graphics == "sixel") return PixelDecision::kSixel;
  if (graphics == "kitty") return PixelDecision::kKitty;
  if (InsideMultiplexer(settings)) return PixelDecision::kSymbols;
  return PixelDecision::kAsk;
}

PixelProtocol ProtocolFromReplies(const TerminalReplies& replies) {
  if (replies.kitty_graphics) return PixelProtocol::kKitty;
  if (replies.sixel) return PixelProtocol::kSixel;
  return PixelProtocol::kSymbols;
}

TerminalReplies QueryTerminal(int in_fd, int out_fd, int timeout_ms) {
  termios saved{};
  if (!isatty(in_fd) || !isatty(out_fd) || tcgetattr(in_fd, &saved) != 0) return {};
  termios quiet = saved;
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSANOW, &quiet) != 0) return {};
  WriteAll(out_fd, kPixelQueries);
  std::string answers;
  TerminalReplies replies;
  const std::int64_t deadline = NowMs() + timeout_ms;
  for (std::int64_t left = timeout_ms; left > 0 && !replies.attributes_seen; left = deadline - NowMs()) {
    pollfd in{in_fd, POLLIN, 0};
    const int ready = poll(&in, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[512];
    const ssize_t n = read(in_fd, buffer, sizeof buffer);
    if (n <= 0) break;
    answers.append(buffer, static_cast<std::size_t>(n));
    if (answers.size() > 64 * 1024) break;  // not a terminal answering
    replies = ParseTerminalReplies(answers);
  }
  tcsetattr(in_fd, TCSANOW, &saved);
  return replies;
}

PixelChoice ChoosePixelProtocol(const PixelSettings& settings, int timeout_ms) {
  const PixelDecision decision = DecideFromSettings(settings);
  PixelChoice choice;
  if (decision == PixelDecision::kAsk || !InsideMultiplexer(settings)) {
    const TerminalReplies replies = QueryTerminal(STDIN_FILENO, STDOUT_FILENO, timeout_ms);
    choice = {ProtocolFromReplies(replies), replies.cell_width_px, replies.cell_height_px, replies.key_reports,
              replies.version};
  }
  if (decision == PixelDecision::kSymbols) choice.protocol = PixelProtocol::kSymbols;
  if (decision == PixelDecision::kSixel) choice.protocol = PixelProtocol::kSixel;
  if (decision == PixelDecision::kKitty) choice.protocol = PixelProtocol::kKitty;
  return choice;
}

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

std::unique_ptr<PixelOutput> MakePixelOutput(const PixelChoice& choice) {
  switch (choice.protocol) {
    case PixelProtocol::kSixel: return std::make_unique<SixelOutput>(choice.cell_width_px, choice.cell_height_px);
    case PixelProtocol::kKitty: return std::make_unique<KittyOutput>();
    case PixelProtocol::kSymbols: break;
  }
  return nullptr;
}

}  // namespace giudizio
