// giudizio_frames: the screens of a run on the headless console as 640 x 350
// RGBA frames, for comparing a front-end's pixels with the program's own.
//
//   giudizio_frames [--clock HH:MM:SS.hh] [--text FILE] OUT_DIR KEY...
//
// Each KEY is what arrives at one wait, named as the browser page gets it:
// the key value (one character such as "a" or "è", or a name: Enter, Escape,
// Backspace, Tab, ArrowUp, F1...), after "Ctrl+" or "Alt+" for those. OUT_DIR/frame-N.rgba
// is the screen the program showed when it waited for key N (N from 0);
// the frame after the last key is written too. --text writes the last text
// screen shown as 25 lines of UTF-8. The last line of standard output says
// how the run stopped: "ended STATUS" or "waiting".
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/headless_program.h"
#include "console/pc_keys.h"
#include "frontends/web/web_keys.h"
#include "present/picture.h"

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

// Writes the screen shown at each blocking wait.
class FrameFrontEnd : public HeadlessFrontEnd {
 public:
  explicit FrameFrontEnd(std::string dir) : dir_(std::move(dir)) {}
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override {
    // Every blocking wait takes one key of the script.
    if (timeout_ms != 0) WriteFrame();
    HeadlessFrontEnd::WaitForKeys(keyboard, timeout_ms);
  }
  void WriteFrame() {
    const std::vector<std::uint32_t> rgba =
        ToRgba(DrawPicture(last_shown() ? *last_shown() : Screens{}), PixelOrder::kRgbaBytes);
    const std::string path = dir_ + "/frame-" + std::to_string(frames_++) + ".rgba";
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(rgba.data()), static_cast<std::streamsize>(rgba.size() * 4));
    if (!out) throw std::runtime_error("cannot write " + path);
  }

 private:
  std::string dir_;
  int frames_ = 0;
};

}  // namespace
}  // namespace giudizio

int main(int argc, char** argv) {
  using namespace giudizio;
  std::vector<std::string> args(argv + 1, argv + argc);
  TimeOfDay clock{12, 0, 0, 0};
  if (args.size() >= 2 && args[0] == "--clock") {
    const auto parsed = ParseClock(args[1]);
    if (!parsed) {
      std::cerr << "giudizio_frames: the clock is HH:MM:SS.hh, not " << args[1] << "\n";
      return 2;
    }
    clock = *parsed;
    args.erase(args.begin(), args.begin() + 2);
  }
  std::string text_file;
  if (args.size() >= 2 && args[0] == "--text") {
    text_file = args[1];
    args.erase(args.begin(), args.begin() + 2);
  }
  if (args.empty()) {
    std::cerr << "usage: giudizio_frames [--clock HH:MM:SS.hh] OUT_DIR KEY...\n";
    return 2;
  }
  FrameFrontEnd front_end(args[0]);
  front_end.SetClock(clock);
  for (std::size_t i = 1; i < args.size(); ++i) {
    const auto key = KeyNamed(args[i]);
    if (!key) {
      std::cerr << "giudizio_frames: no such key: " << args[i] << "\n";
      return 2;
    }
    front_end.Type({*key});
  }
  RandomState random_state;
  std::string outcome;
  try {
    const int status = RunHeadlessProgram(front_end, random_state);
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
  std::cout << outcome << "\n";
  return 0;
}
