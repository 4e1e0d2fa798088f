// The way main runs the program in a window: the window opened, the run and
// its endings (console/run.h), SIGINT answered as Ctrl+Break.
#pragma once

#include <functional>

#include "console/console.h"
#include "frontends/window/window_front_end.h"

namespace giudizio {

// Opens the window, runs program on a console shown there and returns the
// exit status as RunOnFrontEnd gives it, its message on stderr once the
// window is closed: 0 when the window is closed, 130 and "*Break*" after
// Ctrl+Break or SIGINT. When the window cannot be opened:
// kUnusableStatus, with the one-line message on stderr.
int RunWithWindow(const std::function<int(Console&)>& program, WindowOptions options = {});

}  // namespace giudizio
