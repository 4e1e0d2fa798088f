// The terminal front-end: the text screen in the top-left 80 × 25 cells of a
// terminal through ncursesw, the graphics screen as symbol cells (or, where a
// pixel output is given, as pixels), the keys decoded from what the terminal
// sends, the bell, the clock. It takes the terminal when it is made and gives
// it back when it is destroyed, at Restore() and on every signal that ends
// the run.
#pragma once

#include <memory>

#include "console/front_end.h"
#include "frontends/terminal/start/terminal_features.h"
#include "frontends/terminal/terminal_interfaces.h"

namespace giudizio {

class TerminalFrontEnd : public FrontEnd {
 public:
  // Takes the terminal on standard input and output, as the features that
  // the environment and the replies make say it is (see terminal_features.h;
  // where they say so, the character type becomes C.UTF-8's). Throws
  // TerminalUnusable.
  explicit TerminalFrontEnd(TerminalEnvironment environment = {}, TerminalReplies replies = {});
  ~TerminalFrontEnd() override;
  TerminalFrontEnd(const TerminalFrontEnd&) = delete;
  TerminalFrontEnd& operator=(const TerminalFrontEnd&) = delete;

  void Show(const Screens& screens) override;
  // Blocks in poll(2) until a key, the timeout, or nothing more to read (0).
  // Throws TerminalLost when the terminal's input has closed.
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override;
  void Bell() override;
  TimeOfDay Now() override;
  // Sleeps in poll(2), reading the keys that arrive meanwhile into a buffer
  // that the next WaitForKeys delivers, and repainting after a resize.
  void Pause(int delay_ms) override;
  // Gives the terminal back; afterwards Show does nothing and WaitForKeys
  // throws TerminalLost. Idempotent.
  void Restore() override;

  // What the terminal offers, as found at start (for tests and tools).
  int Colours() const;  // 16, 8 or 0
  bool UnicodeGlyphs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace giudizio
