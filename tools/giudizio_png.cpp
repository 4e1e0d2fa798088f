// giudizio_png: PNG pictures of the program's screens, drawn on the headless
// console with the program's own font.
//
//   giudizio_png --title OUT.png           the title with the presentation text
//   giudizio_png --credit OUT.png          the title at the credit's key wait
//   giudizio_png --text-dump FILE OUT.png  a text screen saved as 25 lines of
//                                          text, optionally followed by 25
//                                          lines of foreground colours in hex
//                                          ('.' for a blank), as TextScreen::Dump
//                                          writes them
//   giudizio_png --icon SIZE OUT.png       the program's icon, SIZE × SIZE
//   --scale WxH (before the others)        the picture scaled to W × H pixels
//                                          (nearest pixel), as a sixel
//                                          terminal shows it
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "present/picture.h"
#include "tools/icon.h"
#include "picture_file/png_file.h"
#include "tools/title_frames.h"

namespace giudizio {
namespace {

constexpr const char* kUsage =
    "usage: giudizio_png [--scale WxH] --title OUT.png | --credit OUT.png | --text-dump FILE OUT.png\n"
    "       giudizio_png --icon SIZE OUT.png\n";

bool IsControl(std::uint8_t code) { return code == 7 || (code >= 9 && code <= 13) || (code >= 28 && code <= 31); }

std::optional<TextScreen> ReadTextDump(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.size() < 25) {
    error = path + ": fewer than 25 lines";
    return std::nullopt;
  }
  const bool coloured = lines.size() >= 50;
  TextScreen text;
  for (int row = 1; row <= 25; ++row) {
    const auto cp437 = Utf8ToCp437(lines[static_cast<std::size_t>(row - 1)]);
    if (!cp437) {
      error = path + ": line " + std::to_string(row) + " is not code page 437 text";
      return std::nullopt;
    }
    const std::string& colours = coloured ? lines[static_cast<std::size_t>(row + 24)] : std::string();
    for (int column = 1; column <= 80 && column <= static_cast<int>(cp437->size()); ++column) {
      auto code = static_cast<std::uint8_t>((*cp437)[static_cast<std::size_t>(column - 1)]);
      if (IsControl(code)) code = ' ';  // these codes would act when written
      int colour = 7;
      if (column <= static_cast<int>(colours.size())) {
        const char h = colours[static_cast<std::size_t>(column - 1)];
        if (h >= '0' && h <= '9') colour = h - '0';
        if (h >= 'A' && h <= 'F') colour = h - 'A' + 10;
      }
      text.MoveCursor(row, column);
      text.SetForeground(colour);
      text.WriteText(std::string(1, static_cast<char>(code)));
    }
  }
  return text;
}

// The picture as a PNG, scaled to width × height unless width is 0.
std::string PicturePng(const Picture& picture, int width, int height) {
  if (width == 0) return EncodePng(picture);
  return EncodePng(ScaleIndexes(picture.indexes, width, height), width, height, picture.colours);
}

int WriteIcon(const std::string& size_text, const std::string& out) {
  int size = 0;
  std::istringstream in(size_text);
  if (!(in >> size) || !in.eof() || size < kSmallestIcon || size > kLargestIcon) {
    std::cerr << "giudizio_png: --icon wants a size from " << kSmallestIcon << " to " << kLargestIcon << "\n";
    return 2;
  }
  if (!WriteFile(out, EncodePng(DrawIcon(size), size, size, kStandardPalette))) {
    std::cerr << "giudizio_png: " << out << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}

int Main(std::vector<std::string> args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() == 3 && args[0] == "--icon") return WriteIcon(args[1], args[2]);
  int width = 0, height = 0;
  if (args.size() >= 2 && args[0] == "--scale") {
    char x = 0;
    std::istringstream size(args[1]);
    if (!(size >> width >> x >> height) || x != 'x' || width < 1 || height < 1 || width > 8000 || height > 8000) {
      std::cerr << "giudizio_png: --scale wants WxH, such as 480x318\n";
      return 2;
    }
    args.erase(args.begin(), args.begin() + 2);
  }
  Picture picture;
  std::string out;
  if (args.size() == 2 && (args[0] == "--title" || args[0] == "--credit")) {
    const TitleFrames frames = RunTitleFrames();
    picture = PictureOf(args[0] == "--credit" ? frames.credit : frames.last);
    out = args[1];
  } else if (args.size() == 3 && args[0] == "--text-dump") {
    std::string error;
    const auto text = ReadTextDump(args[1], error);
    if (!text) {
      std::cerr << "giudizio_png: " << error << "\n";
      return 1;
    }
    Screens screens;
    screens.text = *text;
    picture = DrawPicture(screens);
    out = args[2];
  } else {
    std::cerr << kUsage;
    return 2;
  }
  if (!WriteFile(out, PicturePng(picture, width, height))) {
    std::cerr << "giudizio_png: " << out << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) { return giudizio::Main(std::vector<std::string>(argv + 1, argv + argc)); }
