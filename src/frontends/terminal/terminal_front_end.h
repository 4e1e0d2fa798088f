// The terminal front-end: the text screen in the top-left 80 × 25 cells of a
// terminal through ncursesw, the graphics screen as symbol cells (or, where a
// pixel output is given, as pixels), the keys decoded from what the terminal
// sends, the bell, the clock. It takes the terminal when it is made and gives
// it back when it is destroyed, at Restore() and on every signal that ends
// the run.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "console/front_end.h"
#include "console/run.h"
#include "frontends/terminal/graphics_symbols.h"
#include "frontends/terminal/terminal_encoding.h"

namespace giudizio {

// The terminal cannot be used (newterm failed...): what() is the one-line
// Italian message; the run ends with kTerminalUnusableStatus.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The terminal went away while the program ran (its input closed): what() is
// the Italian message; the run ends with kFatalErrorStatus.
struct TerminalLost : FrontEndEnding {
  explicit TerminalLost(const std::string& message) : FrontEndEnding(kFatalErrorStatus, message) {}
};

struct TerminalOptions {
  // ASCII stand-ins and line pieces even where the terminal could show every
  // glyph (for terminals whose font lacks them).
  bool ascii = false;
  // The graphics screen in symbols even where the terminal could show its
  // pixels (--symbols).
  bool symbols = false;
  // The symbols the graphics screen may be drawn with (GIUDIZIO_GRAPHICS) on
  // a UTF-8 terminal.
  SymbolSet symbol_set = SymbolSet::kFull;
  // The characters' encoding (GIUDIZIO_CHARSET), and how long a terminal
  // whose locale is not UTF-8 is given to answer whether it shows UTF-8.
  Charset charset = Charset::kAsk;
  int probe_timeout_ms = 1000;
  // The terminal answered for kitty's keyboard protocol: its unambiguous key
  // reports are switched on while the program runs (Esc without a wait).
  bool key_reports = false;
  // Inside tmux or screen, with the symbol set not fixed by the setting: the
  // question (XTVERSION wrapped for the multiplexer) that asks the terminal
  // it runs in for its name, sent once curses has the terminal; the name,
  // when it comes with the keys, chooses the symbol set in place of
  // symbol_set. Empty: nothing is asked.
  std::string outer_name_query;
};

// Exact pixels for the graphics screen, for terminals that can show them
// (sixel, kitty). The front-end draws the symbol cells first, then hands the
// frame to the pixel output, which writes over the cells.
class PixelOutput {
 public:
  virtual ~PixelOutput() = default;
  // Shows the frame over the 80 × 25 cells whose top-left cell is the
  // terminal's row top and column left (0-based); out_fd is the terminal,
  // already up to date with the cells.
  virtual void Show(const GraphicsScreen& screen, int out_fd, int top, int left) = 0;
  // The graphics screen is left, or the terminal is about to be repainted or
  // given back: the image must go.
  virtual void Hide(int out_fd) = 0;
};

class TerminalFrontEnd : public FrontEnd {
 public:
  // Takes the terminal on standard input and output. Throws TerminalUnusable.
  explicit TerminalFrontEnd(TerminalOptions options = {});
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

  void SetPixelOutput(std::unique_ptr<PixelOutput> output);

  // What the terminal offers, as found at start (for tests and tools).
  int Colours() const;  // 16, 8 or 0
  bool UnicodeGlyphs() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace giudizio
