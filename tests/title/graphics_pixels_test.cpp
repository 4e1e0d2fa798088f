// Pixels for sixel and kitty terminals: the answers to the queries, the
// choice, the encoders checked by decoding what they wrote.
#include "frontends/terminal/graphics_pixels.h"
#include "present/picture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sixel.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace giudizio {
namespace {

TEST(GraphicsPixels, AnswersOfTheTerminalAreRead) {
  struct Case {
    const char* name;
    std::string bytes;
    bool kitty, sixel, complete;
    int cell_width, cell_height;
  };
  const Case cases[] = {
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;20;10t\x1b[?62;c", true, false, true, 10, 20},
      {"kitty refusing", "\x1b_Gi=31;ENOTSUPPORTED:no\x1b\\\x1b[?62;c", false, false, true, 0, 0},
      {"xterm as VT340", "\x1b[6;13;6t\x1b[?63;1;2;4;6;9;15;22c", false, true, true, 6, 13},
      {"tmux", "\x1b[?1;2c", false, false, true, 0, 0},
      {"foot", "\x1b[?62;4;22c", false, true, true, 0, 0},
      {"a 4 inside another number", "\x1b[?62;14;24c", false, false, true, 0, 0},
      {"keys typed meanwhile", "ab\x1b[Ax\x1b[?62;4c", false, true, true, 0, 0},
      {"no answer yet", "\x1b[?62;4", false, false, false, 0, 0},
      {"nothing", "", false, false, false, 0, 0},
      {"an unfinished APC", "\x1b_Gi=31;OK", false, false, false, 0, 0},
      {"a bad cell size", "\x1b[6;0;9t\x1b[?62c", false, false, true, 0, 0},
  };
  for (const Case& k : cases) {
    const TerminalReplies r = ParseTerminalReplies(k.bytes);
    EXPECT_EQ(r.kitty_graphics, k.kitty) << k.name;
    EXPECT_EQ(r.sixel, k.sixel) << k.name;
    EXPECT_EQ(r.attributes_seen, k.complete) << k.name;
    EXPECT_EQ(r.cell_width_px, k.cell_width) << k.name;
    EXPECT_EQ(r.cell_height_px, k.cell_height) << k.name;
  }
  // kitty's keyboard protocol: its reply comes before the device attributes.
  EXPECT_TRUE(ParseTerminalReplies("\x1b[?0u\x1b[?62;c").key_reports);
  EXPECT_FALSE(ParseTerminalReplies("\x1b[?62;c").key_reports);
  EXPECT_FALSE(ParseTerminalReplies("\x1b[12u\x1b[?62;c").key_reports);  // a key, not the reply
  TerminalReplies both;
  both.kitty_graphics = both.sixel = true;
  EXPECT_EQ(ProtocolFromReplies(both), PixelProtocol::kKitty);
  EXPECT_EQ(ProtocolFromReplies(ParseTerminalReplies("\x1b[?62;4c")), PixelProtocol::kSixel);
  EXPECT_EQ(ProtocolFromReplies({}), PixelProtocol::kSymbols);
}

TEST(GraphicsPixels, GraphicsSettingTakesTheEnglishNameFirstAndTheItalianValues) {
  struct Case {
    const char* graphics;  // GIUDIZIO_GRAPHICS
    const char* grafica;   // GIUDIZIO_GRAFICA
    const char* setting;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr},       {"symbols", nullptr, "symbols"}, {"simboli", nullptr, "symbols"},
      {nullptr, "simboli", "symbols"},   {nullptr, "blocchi", "blocks"},  {"blocks", nullptr, "blocks"},
      {"sixel", "blocchi", "sixel"},     {"", "blocchi", ""},             {nullptr, "kitty", "kitty"},
      {"auto", nullptr, "auto"},         {"Simboli", nullptr, "Simboli"}, {nullptr, "sestanti", "sextants"},
  };
  for (const Case& k : cases) {
    const char* setting = GraphicsSetting(k.graphics, k.grafica);
    if (k.setting == nullptr) {
      EXPECT_EQ(setting, nullptr);
    } else {
      ASSERT_NE(setting, nullptr) << k.setting;
      EXPECT_STREQ(setting, k.setting) << (k.graphics ? k.graphics : "-") << " " << (k.grafica ? k.grafica : "-");
    }
  }
}

TEST(GraphicsPixels, SettingsForceSymbolsOrAProtocol) {
  struct Case {
    PixelSettings settings;
    PixelDecision decision;
  };
  const Case cases[] = {
      {{false, nullptr, nullptr, "xterm-256color"}, PixelDecision::kAsk},
      {{true, nullptr, nullptr, "xterm-256color"}, PixelDecision::kSymbols},
      {{false, "symbols", nullptr, "xterm"}, PixelDecision::kSymbols},
      {{false, "blocks", nullptr, "xterm"}, PixelDecision::kSymbols},
      {{true, "sixel", nullptr, "xterm"}, PixelDecision::kSymbols},  // the option wins
      {{false, "sixel", "/tmp/tmux-0/default,1,0", "tmux-256color"}, PixelDecision::kSixel},
      {{false, "kitty", nullptr, "xterm-kitty"}, PixelDecision::kKitty},
      {{false, "auto", nullptr, "xterm"}, PixelDecision::kAsk},
      {{false, nullptr, "/tmp/tmux-0/default,1,0", "xterm"}, PixelDecision::kSymbols},
      {{false, nullptr, "", "tmux-256color"}, PixelDecision::kSymbols},
      {{false, nullptr, nullptr, "screen.xterm-256color"}, PixelDecision::kSymbols},
      {{false, nullptr, nullptr, nullptr}, PixelDecision::kAsk},
  };
  for (const Case& k : cases)
    EXPECT_EQ(DecideFromSettings(k.settings), k.decision)
        << (k.settings.graphics ? k.settings.graphics : "-") << " " << (k.settings.term ? k.settings.term : "-");
}

// A pseudo-terminal whose other end answers the queries as told.
class FakeTerminal {
 public:
  explicit FakeTerminal(std::string answer) : answer_(std::move(answer)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    terminal_ = std::thread([this] {
      std::string got;
      char buffer[256];
      while (got.find("\x1b[c") == std::string::npos) {
        pollfd in{master_, POLLIN, 0};
        if (poll(&in, 1, 2000) <= 0) return;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        got.append(buffer, static_cast<std::size_t>(n));
      }
      queries_ = got;
      if (!answer_.empty()) (void)!write(master_, answer_.data(), answer_.size());
    });
  }
  ~FakeTerminal() {
    if (terminal_.joinable()) terminal_.join();
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  std::string queries() {
    if (terminal_.joinable()) terminal_.join();
    return queries_;
  }

 private:
  std::string answer_;
  int master_ = -1;
  int slave_ = -1;
  std::string queries_;
  std::thread terminal_;
};

TEST(GraphicsPixels, TheTerminalsNameIsRead) {
  EXPECT_EQ(ParseTerminalReplies("\x1bP>|XTerm(379)\x1b\\\x1b[?63;1;4c").version, "XTerm(379)");
  EXPECT_EQ(ParseTerminalReplies("\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;c").version, "kitty(0.26.5)");
  EXPECT_EQ(ParseTerminalReplies("\x1b[?1;2c").version, "");
  EXPECT_EQ(ParseTerminalReplies("\x1bP>|no end yet").version, "");
  EXPECT_NE(std::string(kPixelQueries).find("\x1b[>0q"), std::string::npos);
}

TEST(GraphicsPixels, QueryAsksTheTerminalAndReadsItsAnswer) {
  FakeTerminal terminal("\x1b[6;16;8t\x1b[?62;4;22c");
  const TerminalReplies r = QueryTerminal(terminal.slave(), terminal.slave(), 2000);
  EXPECT_TRUE(r.sixel);
  EXPECT_FALSE(r.kitty_graphics);
  EXPECT_EQ(r.cell_width_px, 8);
  EXPECT_EQ(r.cell_height_px, 16);
  EXPECT_NE(terminal.queries().find(std::string(kPixelQueries)), std::string::npos);
}

TEST(GraphicsPixels, ASilentTerminalGivesSymbolsAfterTheTimeout) {
  FakeTerminal terminal("");
  const TerminalReplies r = QueryTerminal(terminal.slave(), terminal.slave(), 100);
  EXPECT_EQ(ProtocolFromReplies(r), PixelProtocol::kSymbols);
  EXPECT_FALSE(r.attributes_seen);
}

TEST(GraphicsPixels, NoTerminalIsNotAsked) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  const TerminalReplies r = QueryTerminal(pipe_fds[0], pipe_fds[1], 1000);
  EXPECT_FALSE(r.attributes_seen);
  pollfd in{pipe_fds[0], POLLIN, 0};
  EXPECT_EQ(poll(&in, 1, 0), 0);  // nothing was written
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

GraphicsScreen Sample() {
  GraphicsScreen g;
  g.FloodFill(0, 0, 2, 3);
  g.FillRectangle(100, 50, 300, 200, 4);
  g.Rectangle(101, 51, 299, 199, 0);
  g.SetForeground(10);
  g.DrawText(8, 20, "Prova");
  g.SetPixel(639, 349, 15);
  g.SetDisplayColour0(kStandardPalette[4]);
  return g;
}

TEST(GraphicsPixels, SixelDecodesToTheScaledScreenInItsDisplayColours) {
  const GraphicsScreen g = Sample();
  for (auto [w, h] : {std::pair{640, 350}, {480, 325}}) {
    std::string sixel = EncodeSixel(g, w, h);
    // Transparent background: the rows of the last band below the picture
    // (325 is not whole bands of six) are not painted.
    ASSERT_EQ(sixel.substr(0, 8), "\x1bP0;1;0q");
    unsigned char* pixels = nullptr;
    unsigned char* palette = nullptr;
    int width = 0, height = 0, ncolors = 0;
    ASSERT_TRUE(SIXEL_SUCCEEDED(sixel_decode_raw(reinterpret_cast<unsigned char*>(sixel.data()),
                                                 static_cast<int>(sixel.size()), &pixels, &width, &height, &palette,
                                                 &ncolors, nullptr)));
    ASSERT_EQ(width, w);
    ASSERT_EQ(height, h);
    const std::vector<std::uint8_t> expected = ScaleIndexes(g.Pixels(), w, h);
    int wrong = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Rgb want = g.DisplayColour(expected[i]);
      // Sixel colours are percentages: 0xAA comes back as 171.
      const unsigned char* got = palette + 3 * pixels[i];
      wrong += std::abs(got[0] - want.r) > 3 || std::abs(got[1] - want.g) > 3 || std::abs(got[2] - want.b) > 3;
    }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
    std::free(pixels);
    std::free(palette);
  }
}

std::string Unbase64(std::string_view text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<std::uint32_t>(kAlphabet.find(c));
    if ((count += 6) >= 8) {
      count -= 8;
      out += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  return out;
}

TEST(GraphicsPixels, KittyImageIsCompressedRgbInChunks) {
  const GraphicsScreen g = Sample();
  const std::string image = EncodeKitty(g, 7);
  std::string payload;
  std::size_t at = 0;
  int chunks = 0;
  bool last_seen = false;
  while (at < image.size()) {
    ASSERT_FALSE(last_seen) << "a chunk after m=0";
    ASSERT_EQ(image.substr(at, 3), "\x1b_G");
    const std::size_t end = image.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string body = image.substr(at + 3, end - at - 3);
    const std::size_t semicolon = body.find(';');
    const std::string keys = body.substr(0, semicolon);
    const std::string data = body.substr(semicolon + 1);
    EXPECT_LE(data.size(), 4096u);
    if (chunks == 0) {
      for (const char* key : {"a=T", "f=24", "o=z", "s=640", "v=350", "i=7", "c=80", "r=25", "C=1"})
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
    last_seen = keys.find("m=0") != std::string::npos;
    payload += data;
    ++chunks;
    at = end + 2;
  }
  EXPECT_TRUE(last_seen);
  const std::string packed = Unbase64(payload);
  std::string rgb(640 * 350 * 3, '\0');
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  ASSERT_EQ(size, rgb.size());
  int wrong = 0;
  for (std::size_t i = 0; i < g.Pixels().size(); ++i) {
    const Rgb want = g.DisplayColour(g.Pixels()[i]);
    wrong += static_cast<unsigned char>(rgb[3 * i]) != want.r || static_cast<unsigned char>(rgb[3 * i + 1]) != want.g ||
             static_cast<unsigned char>(rgb[3 * i + 2]) != want.b;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(KittyDelete(7), "\x1b_Ga=d,d=I,i=7,q=2\x1b\\");
}

TEST(GraphicsPixels, OutputsExistForThePixelProtocolsOnly) {
  EXPECT_EQ(MakePixelOutput({PixelProtocol::kSymbols}), nullptr);
  EXPECT_NE(MakePixelOutput({PixelProtocol::kSixel, 8, 16}), nullptr);
  EXPECT_NE(MakePixelOutput({PixelProtocol::kKitty}), nullptr);
}

TEST(GraphicsPixels, ImagesAreWrittenAtTheTopLeftAndTheCursorPutBack) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  const GraphicsScreen g = Sample();
  auto read_all = [&] {
    std::string out;
    char buffer[65536];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  };
  std::thread reader;
  std::string written;
  reader = std::thread([&] {
    pollfd in{pipe_fds[0], POLLIN, 0};
    while (poll(&in, 1, 500) > 0) {
      const std::string part = read_all();
      if (part.empty()) break;
      written += part;
    }
  });
  MakePixelOutput({PixelProtocol::kKitty})->Show(g, pipe_fds[1], 3, 10);  // a frame centred in 100 x 31
  reader.join();
  EXPECT_EQ(written.substr(0, 9), "\x1b" "7\x1b[4;11H");
  EXPECT_EQ(written.substr(written.size() - 2), "\x1b" "8");
  EXPECT_NE(written.find(EncodeKitty(g, 6437)), std::string::npos);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace giudizio
