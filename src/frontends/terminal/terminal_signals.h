// The signals a run in a terminal must answer. While a SignalGuard lives:
// - SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE and SIGILL give the
//   terminal back (precomputed bytes, the saved terminal settings) and then end
//   the process by the signal itself, so a shell sees 128 + its number;
// - SIGINT from outside gives the terminal back, writes "*Break*" and exits 130
//   (Ctrl+C typed on the keyboard is a key in raw mode, not a signal);
// - SIGTSTP gives the terminal back and stops; SIGCONT and SIGWINCH wake the
//   front-end through a pipe, which then takes the terminal again or repaints.
// Only async-signal-safe calls are made in the handlers.
#pragma once

#include <termios.h>

#include <string>

namespace giudizio {

class SignalGuard {
 public:
  struct Events {
    bool resized = false;
    bool continued = false;
  };

  // tty_fd: where the restoring bytes go; settings: what tcsetattr gives back.
  // Made before curses starts, so that curses leaves these handlers alone.
  SignalGuard(int tty_fd, const termios& settings);
  ~SignalGuard();
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;

  // The bytes that take the terminal out of full-screen mode (sgr0, cnorm,
  // rmkx, rmcup), once the terminal's description is known.
  void SetRestoreBytes(const std::string& bytes);

  // Readable when an event is waiting (poll it beside the input).
  int WakeFd() const { return wake_read_; }
  // The events since the last call.
  Events TakeEvents();

 private:
  int wake_read_ = -1;
};

}  // namespace giudizio
