// Pixels for sixel and kitty terminals: the encoders checked by decoding
// what they wrote, and the outputs.
#include "frontends/terminal/pictures/graphics_pixels.h"
#include "present/picture.h"

#include <gtest/gtest.h>
#include <sixel.h>
#include <stdlib.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace giudizio {
namespace {

// A screen with a fill, nested rectangles, text and a lone pixel, shared by the tests below so
// that each encoder meets both flat areas and fine detail.
GraphicsScreen Sample() {
  GraphicsScreen g;
  g.FloodFill(0, 0, 2, 3);
  g.FillRectangle(100, 50, 300, 200, 4);
  g.Rectangle(101, 51, 299, 199, 0);
  g.SetForeground(10);
  g.DrawText(8, 20, "Prova");
  // The bottom right pixel is the last one of the picture, so an encoder that stops short loses
  // it.
  g.SetPixel(639, 349, 15);
  // Changes how colour 0 is shown, not the indexes stored. An encoder that used the standard
  // palette instead of DisplayColour would get these pixels wrong.
  g.SetDisplayColour0(kStandardPalette[4]);
  return g;
}

TEST(GraphicsPixels, SixelDecodesToTheScaledScreenInItsDisplayColours) {
  const GraphicsScreen g = Sample();
  // The screen's own size, then one smaller both ways: cells of 6 x 13 pixels in 80 columns and 25
  // rows.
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
    // The sizes must match before the comparison, which walks the decoded pixels by the expected
    // picture's length.
    ASSERT_EQ(width, w);
    ASSERT_EQ(height, h);
    const std::vector<std::uint8_t> expected = ScaleIndexes(g.Pixels(), w, h);
    int wrong = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const Rgb want = g.DisplayColour(expected[i]);
      // Sixel colours are percentages: 0xAA comes back as 171.
      const unsigned char* got = palette + 3 * pixels[i];
      // Each channel is rounded to a percentage and back: 170 is 66.7%, sent as 67, which returns
      // as 171. The margin of 3 absorbs this. Wrong pixels are counted, so that a bad picture
      // gives one failure and not thousands.
      wrong += std::abs(got[0] - want.r) > 3 || std::abs(got[1] - want.g) > 3 || std::abs(got[2] - want.b) > 3;
    }
    EXPECT_EQ(wrong, 0) << w << "x" << h;
    // The decoder allocated both buffers, and they are the caller's to free.
    std::free(pixels);
    std::free(palette);
  }
}

// Each character adds six bits at the low end, and a byte is taken off whenever eight or more are
// waiting.
std::string Unbase64(std::string_view text) {
  static const std::string kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    if (c == '=') break;
    bits = bits << 6 | static_cast<std::uint32_t>(kAlphabet.find(c));
    // For "QUI=", Q is 16 and U is 20, giving 1044 in 12 bits. Shifting out the 4 spare bits
    // leaves 65, 'A', and those 4 wait for the next character.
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
  // Each round takes one escape sequence apart into keys and data, and moves on past its two-byte
  // terminator. Anything between or after the sequences fails the check of the opening bytes.
  while (at < image.size()) {
    ASSERT_FALSE(last_seen) << "a chunk after m=0";
    ASSERT_EQ(image.substr(at, 3), "\x1b_G");
    const std::size_t end = image.find("\x1b\\", at);
    ASSERT_NE(end, std::string::npos);
    const std::string body = image.substr(at + 3, end - at - 3);
    // Base64 has no semicolon, so the first one ends the keys.
    const std::size_t semicolon = body.find(';');
    const std::string keys = body.substr(0, semicolon);
    const std::string data = body.substr(semicolon + 1);
    EXPECT_LE(data.size(), 4096u);
    if (chunks == 0) {
      for (const char* key : {"a=T", "f=24", "o=z", "s=640", "v=350", "i=7", "c=80", "r=25", "C=1"})
        EXPECT_NE(keys.find(key), std::string::npos) << key;
    }
    last_seen = keys.find("m=0") != std::string::npos;
    // The chunks are pieces of one base64 text, so they are joined before decoding.
    payload += data;
    ++chunks;
    at = end + 2;
  }
  // This also fails for an empty image, for which the loop never runs.
  EXPECT_TRUE(last_seen);
  const std::string packed = Unbase64(payload);
  std::string rgb(640 * 350 * 3, '\0');
  // uncompress reads this as the room available and overwrites it with the bytes produced. The
  // later comparison thus shows that the data fill exactly 640 x 350 x 3 bytes.
  uLongf size = static_cast<uLongf>(rgb.size());
  ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(rgb.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                       static_cast<uLong>(packed.size())),
            Z_OK);
  ASSERT_EQ(size, rgb.size());
  int wrong = 0;
  for (std::size_t i = 0; i < g.Pixels().size(); ++i) {
    const Rgb want = g.DisplayColour(g.Pixels()[i]);
    // These bytes are not rounded as sixel's percentages are, so they must match exactly.
    wrong += static_cast<unsigned char>(rgb[3 * i]) != want.r || static_cast<unsigned char>(rgb[3 * i + 1]) != want.g ||
             static_cast<unsigned char>(rgb[3 * i + 2]) != want.b;
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(KittyDelete(7), "\x1b_Ga=d,d=I,i=7,q=2\x1b\\");
}

TEST(GraphicsPixels, OutputsExistForThePixelProtocolsOnly) {
  const auto with = [](PixelProtocol protocol) {
    TerminalFeatures features;
    features.pixels = protocol;
    return features;
  };
  EXPECT_EQ(MakePixelOutput(with(PixelProtocol::kSymbols)), nullptr);
  EXPECT_NE(MakePixelOutput(with(PixelProtocol::kSixel)), nullptr);
  EXPECT_NE(MakePixelOutput(with(PixelProtocol::kKitty)), nullptr);
}

// What Show writes to a pipe: read to its end, however slowly it comes.
std::string Shown(PixelOutput& output, const GraphicsScreen& g, int top, int left) {
  int pipe_fds[2];
  EXPECT_EQ(pipe(pipe_fds), 0);
  std::string written;
  // The reader runs beside Show because a pipe holds only a limited amount: a larger picture would
  // block the write for ever if it were read only afterwards.
  std::thread reader([&] {
    char buffer[65536];
    for (ssize_t n; (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
      written.append(buffer, static_cast<std::size_t>(n));
  });
  output.Show(g, pipe_fds[1], top, left, CellMask{});
  // The reader sees the end only once the write end is closed, so this must come before the join.
  close(pipe_fds[1]);
  reader.join();
  close(pipe_fds[0]);
  return written;
}

TEST(GraphicsPixels, ImagesAreWrittenAtTheTopLeftWithAttributesOffAndTheCursorPutBackHidden) {
  const GraphicsScreen g = Sample();
  // The attributes go off before ESC 7 saves them with the cursor (foot
  // restores that state on leaving the alternate screen); the cursor is
  // hidden again after the picture (mlterm shows it).
  for (const PixelProtocol protocol : {PixelProtocol::kKitty, PixelProtocol::kSixel}) {
    TerminalFeatures features;
    features.pixels = protocol;
    // Cells of 8 x 14 make 80 x 25 of them exactly 640 x 350.
    features.cell_width_px = 8;
    features.cell_height_px = 14;
    const std::string written = Shown(*MakePixelOutput(features), g, 3, 10);  // centred in 100 x 31
    // Three bytes turn attributes off, two save the cursor and seven move it. Positions count from
    // 1 in the sequence, so row 3, column 10 becomes 4;11. The literals are split because "\x1b7"
    // would read the 7 as part of the hexadecimal escape.
    EXPECT_EQ(written.substr(0, 12), "\x1b[m\x1b" "7\x1b[4;11H");
    EXPECT_EQ(written.substr(written.size() - 8), "\x1b" "8\x1b[?25l");
    if (protocol == PixelProtocol::kKitty) {
      EXPECT_NE(written.find(EncodeKitty(g, 6437)), std::string::npos);
    }
    // The search starts at byte 12, past the opening sequence that holds the one expected save.
    EXPECT_EQ(written.find("\x1b" "7", 12), std::string::npos) << "one save only";
  }
}

}  // namespace
}  // namespace giudizio
