// The run of the program on a front-end and every way it ends, the same for
// every front-end: the front-end is given back (FrontEnd::Restore) before
// anything is said, and each ending has its exit status.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/console.h"

namespace giudizio {

// Exit statuses besides the program's own.
inline constexpr int kFatalErrorStatus = 1;      // a fatal error, or the terminal went away
inline constexpr int kUnusableStatus = 2;        // the run could not start: no usable terminal or window
inline constexpr int kInternalErrorStatus = 70;  // an exception nobody expected (EX_SOFTWARE)
// The break (Ctrl+C in the terminal, Ctrl+Break in the window, Ctrl+Pause in
// the page): the status a shell gives a run that SIGINT ended, and the text
// said once the front-end is given back.
inline constexpr int kBreakStatus = 130;
inline constexpr std::string_view kBreakText = "*Break*";

// A front-end's own end of the run, thrown from inside one of its calls: a
// terminal that went away, a window that was closed. what() is the Italian
// message for the user ("" for none); status() the exit status.
class FrontEndEnding : public std::runtime_error {
 public:
  FrontEndEnding(int status, const std::string& message) : std::runtime_error(message), status_(status) {}
  int status() const { return status_; }

 private:
  int status_;
};

// How a run ended: its exit status and the text to tell the user once the
// front-end is given back, exactly as it goes to standard error (line ends
// included; "" for nothing to tell).
struct RunEnding {
  int status = 0;
  std::string message;
  friend bool operator==(const RunEnding&, const RunEnding&) = default;
};

// Runs program on a console over front_end, gives the front-end back however
// the run ends, and says how it ended:
// - what program returns, or the status of the ProgramEnd it throws (FINISCO);
// - kFatalErrorStatus and the FatalError's Report() for a fatal error;
// - a FrontEndEnding's status, with its message on a line of its own;
// - kInternalErrorStatus and a one-line message for any other exception.
RunEnding RunOnFrontEnd(FrontEnd& front_end, const std::function<int(Console&)>& program);

// Writes a RunEnding's message to standard error.
void TellEnding(const RunEnding& ending);

}  // namespace giudizio
