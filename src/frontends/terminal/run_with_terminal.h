// The way main runs the program in a terminal: the checks, what the terminal
// is, the front-end, and every way the run can end, each with the terminal
// given back first.
#pragma once

#include <unistd.h>

#include <functional>

#include "console/console.h"
#include "console/run.h"
#include "frontends/terminal/start/terminal_check.h"
#include "frontends/terminal/start/terminal_features.h"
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

// The terminal's replies to StartQuestion, asked on in_fd and out_fd (the
// terminal) before curses takes it. The device attributes asked last end the
// wait; without them it ends after timeout_ms, and the program goes on with
// what it knows. Inside tmux or screen the outer question goes again while
// none has come (kOuterQuestionAgainMs).
TerminalReplies AskTerminalAtStart(const TerminalEnvironment& environment, int in_fd = STDIN_FILENO, int out_fd = STDOUT_FILENO,
                                   int timeout_ms = kStartWaitMs);

// Checks the terminal, takes it, runs program on a console shown there
// (RunOnFrontEnd, console/run.h: every ending with its status and its message
// on stderr once the terminal is back; a terminal whose input closed is
// TerminalLost, kFatalErrorStatus) and returns the exit status; or
// kUnusableStatus, with the one-line message on stderr, when the
// terminal cannot be used (nothing is drawn then). Signals are answered by
// the front-end itself (see terminal_signals.h).
int RunWithTerminal(const std::function<int(Console&)>& program, TerminalOptions options = {});

}  // namespace giudizio
