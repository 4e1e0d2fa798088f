// Signal handlers that give the terminal back.
#include "frontends/terminal/terminal_signals.h"

#include "console/run.h"
#include "frontends/terminal/start/terminal_query.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <stdexcept>

namespace giudizio {
namespace {

// What the handlers use, set up before they are installed. Plain static data:
// a handler may read it at any moment.
struct RestoreData {
  int tty_fd = -1;
  termios settings{};
  char bytes[512]{};
  std::size_t length = 0;
  int wake_write = -1;
};
RestoreData g_restore;
volatile sig_atomic_t g_active = 0;

// Every signal whose default action ends the process. The faults (and
// SIGABRT) are answered whatever came before; the others only when the
// program was not started with them ignored, as a shell's background job
// or nohup asks.
constexpr std::array kFaultSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};
constexpr std::array kOtherEndingSignals = {
    SIGTERM, SIGHUP, SIGQUIT, SIGINT, SIGPIPE, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ,
    SIGIO,
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr std::array kWakingSignals = {SIGWINCH, SIGCONT, SIGTSTP};
constexpr std::size_t kMostSignals = 128;

// The signals this guard answers, and what was there before it.
struct Installed {
  int signal_number;
  struct sigaction previous;
};
std::array<Installed, kMostSignals> g_installed{};
std::size_t g_installed_count = 0;
sigset_t g_ending_set;

void GiveTerminalBack() {
  WriteAll(g_restore.tty_fd, std::string_view(g_restore.bytes, g_restore.length));
  tcsetattr(g_restore.tty_fd, TCSANOW, &g_restore.settings);
}

void SetDefault(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void OnEndingSignal(int signal_number, siginfo_t* info, void*) {
  // A SIGPIPE the process caused itself (the kernel's for a write whose
  // reader is gone) is not an order to end: the write fails with EPIPE and
  // the front-end takes the terminal as lost. One sent by kill ends the run.
  if (signal_number == SIGPIPE && info != nullptr && info->si_code == SI_USER && info->si_pid == getpid()) return;
  if (g_active) {
    GiveTerminalBack();
    g_active = 0;
  }
  if (signal_number == SIGINT) {
    WriteAll(g_restore.tty_fd, kBreakText);
    WriteAll(g_restore.tty_fd, "\r\n");
    _exit(kBreakStatus);
  }
  // The signal is blocked while this runs: raised again with the default
  // action, it ends the process as soon as the handler returns (a fault
  // raises itself again by repeating the faulting instruction).
  SetDefault(signal_number);
  raise(signal_number);
}

void InstallWaking(int signal_number, struct sigaction* previous);

void Wake(char what) {
  if (g_restore.wake_write >= 0) {
    const ssize_t ignored = write(g_restore.wake_write, &what, 1);
    (void)ignored;
  }
}

void OnWakingSignal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number == SIGWINCH) {
    Wake('w');
  } else if (signal_number == SIGCONT) {
    // Back from a stop: the handler for the next stop, and the front-end
    // takes the terminal again.
    InstallWaking(SIGTSTP, nullptr);
    Wake('c');
  } else if (signal_number == SIGTSTP) {
    if (g_active) GiveTerminalBack();
    SetDefault(SIGTSTP);
    raise(SIGTSTP);  // stops the process once the handler returns
  }
  errno = saved_errno;
}

struct sigaction Action() {
  struct sigaction action {};
  // One handler at a time: a SIGHUP right after a SIGTERM waits for it.
  action.sa_mask = g_ending_set;
  action.sa_flags = SA_RESTART;
  return action;
}

void InstallWaking(int signal_number, struct sigaction* previous) {
  struct sigaction action = Action();
  action.sa_handler = OnWakingSignal;
  sigaction(signal_number, &action, previous);
}

void InstallEnding(int signal_number, bool unless_ignored) {
  struct sigaction previous {};
  if (sigaction(signal_number, nullptr, &previous) != 0) return;
  if (unless_ignored && (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler == SIG_IGN) return;
  struct sigaction action = Action();
  action.sa_sigaction = OnEndingSignal;
  action.sa_flags |= SA_SIGINFO;
  if (sigaction(signal_number, &action, nullptr) == 0 && g_installed_count < g_installed.size())
    g_installed[g_installed_count++] = {signal_number, previous};
}

template <typename Each>
void ForEachEndingSignal(Each each) {
  for (int s : kFaultSignals) each(s, false);
  for (int s : kOtherEndingSignals) each(s, true);
  // The real-time signals end a process too; those below SIGRTMIN belong to
  // the C library.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s, true);
}

}  // namespace

SignalGuard::SignalGuard(int tty_fd, const termios& settings) {
  if (g_active) throw std::logic_error("only one terminal front-end at a time");
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("pipe2");
  wake_read_ = fds[0];
  g_restore.tty_fd = tty_fd;
  g_restore.settings = settings;
  g_restore.length = 0;
  g_restore.wake_write = fds[1];
  g_active = 1;
  sigemptyset(&g_ending_set);
  ForEachEndingSignal([](int s, bool) { sigaddset(&g_ending_set, s); });
  g_installed_count = 0;
  ForEachEndingSignal(InstallEnding);
  for (int s : kWakingSignals) {
    struct sigaction previous {};
    InstallWaking(s, &previous);
    if (g_installed_count < g_installed.size()) g_installed[g_installed_count++] = {s, previous};
  }
}

SignalGuard::~SignalGuard() {
  for (std::size_t i = g_installed_count; i-- > 0;)
    sigaction(g_installed[i].signal_number, &g_installed[i].previous, nullptr);
  g_installed_count = 0;
  g_active = 0;
  const int wake_write = g_restore.wake_write;
  g_restore.wake_write = -1;
  close(wake_write);
  close(wake_read_);
}

void SignalGuard::SetRestoreBytes(const std::string& bytes) {
  // No handler may read the bytes while they change.
  sigset_t all, previous;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, &previous);
  g_restore.length = std::min(bytes.size(), sizeof g_restore.bytes);
  std::memcpy(g_restore.bytes, bytes.data(), g_restore.length);
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

SignalGuard::Events SignalGuard::TakeEvents() {
  Events events;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(wake_read_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t k = 0; k < n; ++k) {
      if (buffer[k] == 'w') events.resized = true;
      if (buffer[k] == 'c') events.continued = true;
    }
  }
  return events;
}

}  // namespace giudizio
