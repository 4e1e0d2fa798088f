// Talking to the terminal outside curses: writing whole, the front-end's
// clock, and asking a question whose answer comes back on the terminal's
// input.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace giudizio {

// Writes all of bytes to fd, through interruptions and a full terminal;
// false when the terminal is gone. Safe in a signal handler.
bool WriteAll(int fd, std::string_view bytes);

// The front-end's clock: nanoseconds of CLOCK_MONOTONIC.
std::int64_t MonotonicNs();

// Writes question to out_fd, then reads from in_fd, switched to raw input
// without echo for the time, until answered(what arrived so far) or
// timeout_ms have passed; while it is not answered, again (if any) is
// written every again_every_ms. The terminal's settings are put back after.
// Returns what arrived; asks nothing (and returns nothing) when in_fd or
// out_fd is not a terminal.
std::string AskTerminal(int in_fd, int out_fd, std::string_view question, int timeout_ms,
                        const std::function<bool(std::string_view)>& answered, std::string_view again = {},
                        int again_every_ms = 0);

}  // namespace giudizio
