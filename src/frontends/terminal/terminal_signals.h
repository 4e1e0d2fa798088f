// The signals a run in a terminal must answer. While a SignalGuard lives:
// - every signal whose default action ends the process (SIGTERM, SIGHUP,
//   SIGQUIT, SIGUSR1, SIGALRM, SIGXCPU, the faults, the real-time signals...)
//   gives the terminal back (precomputed bytes, the saved terminal settings)
//   and then ends the process by the signal itself, so a shell sees 128 + its
//   number; one the program was started with ignored stays ignored, the
//   faults excepted;
// - SIGINT (the terminal's interrupt key, or kill) gives the terminal back,
//   writes "*Break*" and exits 130;
// - SIGPIPE that a write of the process itself caused is let through as the
//   write's EPIPE, for the front-end to take as a lost terminal;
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
