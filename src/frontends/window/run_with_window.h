// The way main runs the program in a window: the front-end, and every way
// the run can end, each with the window closed first.
#pragma once

#include <functional>

#include "console/console.h"
#include "frontends/window/window_front_end.h"

namespace giudizio {

// Opens the window, runs program on a console shown there and returns the
// exit status: what program returns or its ProgramEnd's; 2 with the message
// on stderr when the window cannot be opened; WindowEnd's status (0 when the
// window is closed, 130 after Ctrl+Break, with its message); 1 after a
// FatalError (its report on stderr once the window is closed); 70 after any
// other exception.
int RunWithWindow(const std::function<int(Console&)>& program, WindowOptions options = {});

}  // namespace giudizio
