// The way main runs the program in a terminal: the checks, what the terminal
// is, the front-end, and every way the run can end, each with the terminal
// given back first.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/run.h"
#include "frontends/terminal/terminal_check.h"
#include "frontends/terminal/terminal_features.h"
#include "frontends/terminal/terminal_front_end.h"

namespace giudizio {

// What the command line asks of the terminal.
struct TerminalOptions {
  // ASCII stand-ins and line pieces even where the terminal could show every
  // glyph (for terminals whose font lacks them).
  bool ascii = false;
  // The graphics screen in symbols even where the terminal could show its
  // pixels (--symbols).
  bool symbols = false;
};

// The program's locale taken from the environment, and what the options,
// the environment and the locale say of the terminal: the one place the
// environment is read.
TerminalEnvironment ReadTerminalEnvironment(const TerminalOptions& options);

// The terminal's replies to StartQuestion, asked on standard input and
// output before curses takes the terminal. Every terminal answers the device
// attributes, which end the wait; the timeout is for one that has not
// finished starting (kitty with software rendering took over 200 ms).
TerminalReplies AskTerminalAtStart(const TerminalEnvironment& environment, int timeout_ms = 1000);

// Checks the terminal, takes it, runs program on a console shown there
// (RunOnFrontEnd, console/run.h: every ending with its status and its message
// on stderr once the terminal is back; a terminal whose input closed is
// TerminalLost, kFatalErrorStatus) and returns the exit status; or
// kUnusableStatus, with the one-line message on stderr, when the
// terminal cannot be used (nothing is drawn then). Signals are answered by
// the front-end itself (see terminal_signals.h).
int RunWithTerminal(const std::function<int(Console&)>& program, TerminalOptions options = {});

}  // namespace giudizio
