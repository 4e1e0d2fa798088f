// The way main runs the program in a terminal: the checks, the front-end,
// and every way the run can end, each with the terminal given back first.
#pragma once

#include <functional>

#include "console/console.h"
#include "frontends/terminal/terminal_check.h"
#include "frontends/terminal/terminal_front_end.h"

namespace giudizio {

// Exit statuses besides the program's own and kTerminalUnusableStatus (2).
inline constexpr int kFatalErrorStatus = 1;      // a fatal error, or the terminal went away
inline constexpr int kInternalErrorStatus = 70;  // an exception nobody expected (EX_SOFTWARE)

// Checks the terminal, takes it, runs program on a console shown there and
// returns the exit status:
// - what program returns, or the status of the ProgramEnd it throws;
// - kTerminalUnusableStatus, with the one-line message on stderr, when the
//   terminal cannot be used (nothing is drawn then);
// - kFatalErrorStatus for a FatalError (its Report() goes to stderr once the
//   terminal is back) or a terminal whose input closed;
// - kInternalErrorStatus for any other exception, with a one-line message.
// Signals are answered by the front-end itself (see terminal_signals.h).
int RunWithTerminal(const std::function<int(Console&)>& program, TerminalOptions options = {});

}  // namespace giudizio
