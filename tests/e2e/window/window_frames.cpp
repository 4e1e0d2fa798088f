// window_frames: the picture the window must show after some keys, made on
// the headless console with the same keys and the same frozen clock (noon),
// scaled into a window of the given size as the window scales it. The end-
// to-end window test compares its screenshots with these pixel for pixel.
//
//   window_frames WIDTHxHEIGHT pc43|square OUT.ppm [KEY...]
//
// Each KEY is "text:CHARACTERS" (UTF-8, each character its CP437 key) or
// "key:NAME" with an X key name: Return, Escape, BackSpace, Tab, space, Up,
// Down, Left, Right, F1 to F10. The picture is the screen the program waits
// on once the keys are used up. OUT.ppm is a binary PPM (P6).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_program.h"
#include "present/picture.h"

namespace giudizio {
namespace {

std::optional<KeyStroke> NamedKey(const std::string& name) {
  if (name == "Return") return KeyStroke::Character(13);
  if (name == "Escape") return KeyStroke::Character(27);
  if (name == "BackSpace") return KeyStroke::Character(8);
  if (name == "Tab") return KeyStroke::Character(9);
  if (name == "space") return KeyStroke::Character(' ');
  if (name == "Up") return KeyStroke::Scan(scan::kUp);
  if (name == "Down") return KeyStroke::Scan(scan::kDown);
  if (name == "Left") return KeyStroke::Scan(scan::kLeft);
  if (name == "Right") return KeyStroke::Scan(scan::kRight);
  for (int n = 1; n <= 10; ++n)
    if (name == "F" + std::to_string(n)) return KeyStroke::Function(n);
  return std::nullopt;
}

int Main(const std::vector<std::string>& args) {
  int width = 0, height = 0;
  char x = 0;
  if (args.size() < 3 || std::sscanf(args[0].c_str(), "%d%c%d", &width, &x, &height) != 3 || x != 'x' ||
      width < 1 || height < 1 || (args[1] != "pc43" && args[1] != "square")) {
    std::cerr << "usage: window_frames WIDTHxHEIGHT pc43|square OUT.ppm [text:CHARACTERS|key:NAME]...\n";
    return 2;
  }
  HeadlessFrontEnd front_end;
  front_end.SetClock(TimeOfDay{12, 0, 0, 0});
  for (std::size_t i = 3; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.starts_with("text:")) {
      front_end.Type(Keys(arg.substr(5)));
    } else if (const auto key = arg.starts_with("key:") ? NamedKey(arg.substr(4)) : std::nullopt) {
      front_end.Type({*key});
    } else {
      std::cerr << "window_frames: not a key: " << arg << "\n";
      return 2;
    }
  }
  RandomState random_state;
  try {
    RunHeadlessProgram(front_end, random_state);
  } catch (const ScriptExhausted&) {
  }
  if (front_end.last_shown() == nullptr) {
    std::cerr << "window_frames: nothing was shown\n";
    return 1;
  }
  const Picture picture = DrawPicture(*front_end.last_shown());
  const PixelAspect aspect = args[1] == "pc43" ? PixelAspect::kPc43 : PixelAspect::kSquare;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  ScalePicture(picture, FitPicture(width, height, aspect), PixelOrder::kArgb, pixels.data(), width, height, width);
  std::string out = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
  out.reserve(out.size() + pixels.size() * 3);
  for (const std::uint32_t p : pixels) {
    out += static_cast<char>(p >> 16 & 0xFF);
    out += static_cast<char>(p >> 8 & 0xFF);
    out += static_cast<char>(p & 0xFF);
  }
  std::ofstream file(args[2], std::ios::binary);
  file << out;
  if (!file.flush()) {
    std::cerr << "window_frames: cannot write " << args[2] << "\n";
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) { return giudizio::Main(std::vector<std::string>(argv + 1, argv + argc)); }
