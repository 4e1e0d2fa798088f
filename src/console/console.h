// The console: the one object the program's routines call for the screens,
// the keyboard, the bell and the clock. It applies each operation to the
// models and asks its front-end to show them whenever the program is about to
// wait for a key, at each bell and at each frame of an animation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/errors.h"
#include "console/front_end.h"

namespace giudizio {

class Console {
 public:
  // How long an empty poll may wait for a key: the exit dialog polls in a
  // loop, and this keeps the loop from spinning. A key ends the wait at once,
  // so the length only sets how often an idle dialog wakes up: every 20 ms
  // cost about 3 ms of CPU a second, every 200 ms costs a tenth of that.
  static constexpr int kPollWaitMs = 200;

  explicit Console(FrontEnd& front_end) : front_end_(front_end) {}

  // Text screen.
  void SetTextScreen();
  void ClearScreen();
  void MoveCursor(int row, int column);
  void SetForeground(int colour);
  void WriteText(std::string_view cp437);
  void WriteLine(std::string_view cp437);

  // Keyboard.
  std::uint8_t ReadKey();
  std::string PollKey();
  void DiscardKeys();
  void Bell();
  void HideKeyLine();
  void SetFunctionKeyText(int key, std::string_view cp437);

  // Clock.
  TimeOfDay Clock() { return front_end_.Now(); }

  // Graphics screen: the mode switch here, the drawing on the model.
  void SetGraphicsScreen();
  GraphicsScreen& Graphics() {
    changed_ = true;
    return screens_.graphics;
  }
  // Shows the current frame of an animation, then lets delay_ms pass since the
  // previous frame's pause was due to end: the time spent drawing and showing
  // since then, and the time by which that pause ended late, count towards
  // it, so that frames keep their pace however long a front-end takes to show
  // them and however late its waits end. A pause that comes more than
  // kPaceWindowNs after the previous one (after a key wait) waits its whole
  // delay.
  void ShowFrame(int delay_ms);
  static constexpr std::int64_t kPaceWindowNs = 250'000'000;

  // The end of the program: the screen is cleared and the run ends with status.
  [[noreturn]] void EndProgram(int status);

  const Screens& screens() const { return screens_; }
  const TextScreen& Text() const { return screens_.text; }
  Keyboard& keyboard() { return keyboard_; }

 private:
  void ShowIfChanged();
  // In graphics mode the text cursor and its rules are the text screen's, and
  // what a write puts into the grid is drawn onto the graphics screen.
  void DrawWrittenText();

  FrontEnd& front_end_;
  Screens screens_;
  Keyboard keyboard_;
  bool changed_ = true;
  std::optional<std::int64_t> pause_end_ns_;  // when the last frame's pause was due to end
};

}  // namespace giudizio
