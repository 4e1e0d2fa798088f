// Signal handlers that give the terminal back.
#include "frontends/terminal/terminal_signals.h"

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

constexpr std::array kEndingSignals = {SIGTERM, SIGHUP, SIGQUIT, SIGABRT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGINT};
constexpr std::array kWakingSignals = {SIGWINCH, SIGCONT, SIGTSTP};
constexpr int kAllSignals = static_cast<int>(kEndingSignals.size() + kWakingSignals.size());
std::array<struct sigaction, kAllSignals> g_previous{};

void WriteAll(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, data, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    data += n;
    length -= static_cast<std::size_t>(n);
  }
}

void GiveTerminalBack() {
  WriteAll(g_restore.tty_fd, g_restore.bytes, g_restore.length);
  tcsetattr(g_restore.tty_fd, TCSANOW, &g_restore.settings);
}

void SetDefault(int signal_number) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

void OnEndingSignal(int signal_number) {
  if (g_active) {
    GiveTerminalBack();
    g_active = 0;
  }
  if (signal_number == SIGINT) {
    static constexpr char kBreak[] = "*Break*\r\n";
    WriteAll(g_restore.tty_fd, kBreak, sizeof kBreak - 1);
    _exit(130);
  }
  // The signal is blocked while this runs: raised again with the default
  // action, it ends the process as soon as the handler returns (a fault
  // raises itself again by repeating the faulting instruction).
  SetDefault(signal_number);
  raise(signal_number);
}

void InstallHandler(int signal_number, void (*handler)(int), struct sigaction* previous);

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
    InstallHandler(SIGTSTP, OnWakingSignal, nullptr);
    Wake('c');
  } else if (signal_number == SIGTSTP) {
    if (g_active) GiveTerminalBack();
    SetDefault(SIGTSTP);
    raise(SIGTSTP);  // stops the process once the handler returns
  }
  errno = saved_errno;
}

void InstallHandler(int signal_number, void (*handler)(int), struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // One handler at a time: a SIGHUP right after a SIGTERM waits for it.
  for (int s : kEndingSignals) sigaddset(&action.sa_mask, s);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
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
  std::size_t i = 0;
  for (int s : kEndingSignals) InstallHandler(s, OnEndingSignal, &g_previous[i++]);
  for (int s : kWakingSignals) InstallHandler(s, OnWakingSignal, &g_previous[i++]);
}

SignalGuard::~SignalGuard() {
  std::size_t i = 0;
  for (int s : kEndingSignals) sigaction(s, &g_previous[i++], nullptr);
  for (int s : kWakingSignals) sigaction(s, &g_previous[i++], nullptr);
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
