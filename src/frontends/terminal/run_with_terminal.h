// The way main runs the program in a terminal: the checks, the front-end,
// and every way the run can end, each with the terminal given back first.
#pragma once

#include <functional>

#include "console/console.h"
#include "console/run.h"
#include "frontends/terminal/terminal_check.h"
#include "frontends/terminal/terminal_front_end.h"

namespace giudizio {

// Checks the terminal, takes it, runs program on a console shown there
// (RunOnFrontEnd, console/run.h: every ending with its status and its message
// on stderr once the terminal is back; a terminal whose input closed is
// TerminalLost, kFatalErrorStatus) and returns the exit status; or
// kTerminalUnusableStatus, with the one-line message on stderr, when the
// terminal cannot be used (nothing is drawn then). Signals are answered by
// the front-end itself (see terminal_signals.h).
int RunWithTerminal(const std::function<int(Console&)>& program, TerminalOptions options = {});

}  // namespace giudizio
