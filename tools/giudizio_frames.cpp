// giudizio_frames: what the program shows on the headless console for a
// script of keys, in the forms the tests and the bench compare a front-end
// with: the RGBA frames the browser tests compare the page with, the scaled
// picture the window test compares the window with, the text screens the
// bench counts each key's changes from.
//
//   giudizio_frames [--clock HH:MM:SS.hh] [--rgba DIR] [--text FILE] [--screens]
//                   [--picture WIDTHxHEIGHT pc43|square FILE] [--script] [--words FILE] [KEY...]
//
// Each KEY is what arrives at one wait, named as the browser page gets it:
// the key value (one character such as "a" or "è", or a name: Enter, Escape,
// Backspace, Tab, ArrowUp, F1...), after "Ctrl+" or "Alt+" for those; or
// "text:CHARACTERS", each character (UTF-8) one key. --script reads more
// such characters from standard input, after the KEYs. The clock stands at
// --clock (12:00:00.00 unless given) all along.
//
// --rgba: DIR/frame-N.rgba is the 640 x 350 screen the program showed when it
// waited for key N (N from 0); the frame after the last key is written too.
// --text: the last text screen shown, as 25 lines of UTF-8. --screens: before
// each key, a line "screen N" and the screen as 25 rows of characters and 25
// rows of foreground colours (hex digits), or "graphics". --picture: the last
// screen shown, scaled into that size as the window scales it, as a binary
// PPM. The last line of standard output says how the run stopped: "ended
// STATUS" or "waiting". --words: a teacher's words file in place of the
// built-in lists, as the program's --words gives it.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.h"
#include "frontends/web/web_keys.h"
#include "present/picture.h"
#include "programs/headless/headless_program.h"
#include "words/words_file.h"

namespace giudizio {
namespace {

// A key as the page sends it: its key value, after "Ctrl+" or "Alt+" for
// those modifiers.
std::optional<KeyStroke> KeyNamed(std::string_view name) {
  unsigned modifiers = modifier::kNone;
  for (;;) {
    if (name.size() > 5 && name.substr(0, 5) == "Ctrl+") {
      modifiers |= modifier::kCtrl;
      name.remove_prefix(5);
    } else if (name.size() > 4 && name.substr(0, 4) == "Alt+") {
      modifiers |= modifier::kAlt;
      name.remove_prefix(4);
    } else {
      break;
    }
  }
  const WebKey key = TranslateWebKey(name, modifiers);
  if (key.kind != WebKey::Kind::kStroke) return std::nullopt;
  return key.stroke;
}

std::optional<TimeOfDay> ParseClock(const std::string& text) {
  TimeOfDay t;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d:%d:%d.%d%c", &t.hours, &t.minutes, &t.seconds, &t.hundredths, &end) != 4)
    return std::nullopt;
  if (t.hours < 0 || t.hours > 23 || t.minutes < 0 || t.minutes > 59 || t.seconds < 0 || t.seconds > 59 ||
      t.hundredths < 0 || t.hundredths > 99)
    return std::nullopt;
  return t;
}

struct PictureRequest {
  int width = 0;
  int height = 0;
  PixelAspect aspect = PixelAspect::kPc43;
  std::string path;
};

// Writes what each blocking wait shows, in the forms asked for.
class FrameFrontEnd : public HeadlessFrontEnd {
 public:
  FrameFrontEnd(std::string rgba_dir, bool screens) : rgba_dir_(std::move(rgba_dir)), screens_(screens) {}
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override {
    // Every blocking wait takes one key of the script.
    if (timeout_ms != 0) {
      WriteFrame();
      if (screens_) DumpScreen();
    }
    HeadlessFrontEnd::WaitForKeys(keyboard, timeout_ms);
  }
  void WriteFrame() {
    if (rgba_dir_.empty()) return;
    const std::vector<std::uint32_t> rgba =
        ToRgba(DrawPicture(last_shown() ? *last_shown() : Screens{}), PixelOrder::kRgbaBytes);
    const std::string path = rgba_dir_ + "/frame-" + std::to_string(frames_++) + ".rgba";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size() * 4));
    if (!out) throw std::runtime_error("cannot write " + path);
  }

 private:
  void DumpScreen() {
    std::cout << "screen " << screens_dumped_++ << '\n';
    const Screens* shown = last_shown();
    if (shown == nullptr || shown->mode != ScreenMode::kText) {
      std::cout << "graphics\n";
      return;
    }
    std::cout << shown->text.ToUtf8();
    static constexpr char kHex[] = "0123456789abcdef";
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      std::string colours;
      for (int column = 1; column <= TextScreen::kColumns; ++column)
        colours.push_back(kHex[shown->text.At(row, column).foreground & 15]);
      std::cout << colours << '\n';
    }
  }

  std::string rgba_dir_;
  bool screens_;
  int frames_ = 0;
  int screens_dumped_ = 0;
};

bool WritePicture(const Screens& shown, const PictureRequest& request) {
  const Picture picture = DrawPicture(shown);
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(request.width) * static_cast<std::size_t>(request.height));
  ScalePicture(picture, FitPicture(request.width, request.height, request.aspect), PixelOrder::kArgb, pixels.data(),
               request.width, request.height, request.width);
  std::string out = "P6\n" + std::to_string(request.width) + " " + std::to_string(request.height) + "\n255\n";
  out.reserve(out.size() + pixels.size() * 3);
  for (const std::uint32_t p : pixels) {
    out += static_cast<char>(p >> 16 & 0xFF);
    out += static_cast<char>(p >> 8 & 0xFF);
    out += static_cast<char>(p & 0xFF);
  }
  std::ofstream file(request.path, std::ios::binary);
  file << out;
  return static_cast<bool>(file.flush());
}

int Fail(const std::string& message) {
  std::cerr << "giudizio_frames: " << message << "\n";
  return 2;
}

int Main(std::vector<std::string> args) {
  TimeOfDay clock{12, 0, 0, 0};
  std::string rgba_dir, text_file;
  bool screens = false, script = false;
  std::optional<PictureRequest> picture;
  std::optional<WordLists> words;
  std::vector<KeyStroke> keys;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    if (arg == "--clock" && has_value) {
      const auto parsed = ParseClock(args[++i]);
      if (!parsed) return Fail("the clock is HH:MM:SS.hh, not " + args[i]);
      clock = *parsed;
    } else if (arg == "--rgba" && has_value) {
      rgba_dir = args[++i];
    } else if (arg == "--text" && has_value) {
      text_file = args[++i];
    } else if (arg == "--screens") {
      screens = true;
    } else if (arg == "--script") {
      script = true;
    } else if (arg == "--words" && has_value) {
      std::ifstream file(args[++i], std::ios::binary);
      const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      WordsFile read = ReadWordsFile(bytes, args[i], WordsUse::kScreen);
      if (!file || !read.errors.empty()) return Fail("the words file cannot be used: " + WordsErrorReport(read));
      words = std::move(read.lists);
    } else if (arg == "--picture" && i + 3 < args.size()) {
      PictureRequest request;
      char x = 0;
      if (std::sscanf(args[i + 1].c_str(), "%d%c%d", &request.width, &x, &request.height) != 3 || x != 'x' ||
          request.width < 1 || request.height < 1 || (args[i + 2] != "pc43" && args[i + 2] != "square"))
        return Fail("--picture WIDTHxHEIGHT pc43|square FILE");
      request.aspect = args[i + 2] == "pc43" ? PixelAspect::kPc43 : PixelAspect::kSquare;
      request.path = args[i + 3];
      picture = request;
      i += 3;
    } else if (arg.starts_with("text:")) {
      const std::vector<KeyStroke> typed = Keys(arg.substr(5));
      keys.insert(keys.end(), typed.begin(), typed.end());
    } else if (const auto key = arg.starts_with("--") ? std::nullopt : KeyNamed(arg)) {
      keys.push_back(*key);
    } else {
      return Fail("no such key or option: " + arg);
    }
  }
  if (script) {
    const std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    const std::vector<KeyStroke> typed = Keys(text);
    keys.insert(keys.end(), typed.begin(), typed.end());
  }
  FrameFrontEnd front_end(rgba_dir, screens);
  front_end.SetClock(clock);
  front_end.Type(keys);
  RandomState random_state;
  std::string outcome;
  try {
    const int status = RunHeadlessProgram(front_end, random_state, words ? &*words : nullptr);
    front_end.WriteFrame();
    outcome = "ended " + std::to_string(status);
  } catch (const ScriptExhausted&) {
    outcome = "waiting";
  } catch (const std::exception& e) {
    std::cerr << "giudizio_frames: " << e.what() << "\n";
    return 1;
  }
  if (!text_file.empty() && front_end.last_shown() != nullptr) {
    std::ofstream out(text_file);
    out << front_end.last_shown()->text.ToUtf8();
    if (!out) {
      std::cerr << "giudizio_frames: cannot write " << text_file << "\n";
      return 1;
    }
  }
  if (picture) {
    if (front_end.last_shown() == nullptr) {
      std::cerr << "giudizio_frames: nothing was shown\n";
      return 1;
    }
    if (!WritePicture(*front_end.last_shown(), *picture)) {
      std::cerr << "giudizio_frames: cannot write " << picture->path << "\n";
      return 1;
    }
  }
  std::cout << outcome << "\n";
  return 0;
}

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) { return giudizio::Main(std::vector<std::string>(argv + 1, argv + argc)); }
