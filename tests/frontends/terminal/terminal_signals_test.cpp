// The signal guard: a signal that ends the run, arriving in each of the
// input pump's waits, gives the terminal back (its bytes, its settings) and
// ends the process as a shell expects (128 + n; SIGINT "*Break*" and 130);
// the SIGPIPE a write of the process causes is the write's EPIPE, the one
// another process sends ends the process by itself.
#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <string>

#include "console/console.h"
#include "frontends/terminal/input/input_pump.h"

namespace giudizio {
namespace {

struct NullTerminal {
  NullTerminal() : fd(open("/dev/null", O_WRONLY | O_CLOEXEC)) {}
  ~NullTerminal() { close(fd); }
  int fd;
};

TEST(SignalGuard, AWriteToAClosedReaderFailsWithEpipeInsteadOfEndingTheProcess) {
  NullTerminal terminal;
  SignalGuard guard(terminal.fd, termios{});
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  close(fds[0]);
  errno = 0;
  EXPECT_EQ(write(fds[1], "x", 1), -1);
  EXPECT_EQ(errno, EPIPE);
  close(fds[1]);
}

TEST(SignalGuard, ASigpipeSentByAnotherProcessEndsTheProcessByIt) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    NullTerminal terminal;
    SignalGuard guard(terminal.fd, termios{});
    const char go = 'g';
    if (write(ready[1], &go, 1) != 1) _exit(3);
    for (int i = 0; i < 500; ++i) usleep(10'000);
    _exit(0);  // the signal did not end it
  }
  close(ready[1]);
  char go = 0;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
  close(ready[0]);
  ASSERT_EQ(kill(child, SIGPIPE), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGPIPE);
}

// The shapes of the console's waits, as the input pump sees them.
using Wait = std::function<void(InputPump&, Keyboard&)>;
const Wait kAnimationPause = [](InputPump& pump, Keyboard&) { pump.Pause(10'000); };
const Wait kKeyWait = [](InputPump& pump, Keyboard& keyboard) { pump.WaitForKeys(keyboard, -1); };
const Wait kDialogPolls = [](InputPump& pump, Keyboard& keyboard) {
  for (int i = 0; i < 50; ++i) pump.WaitForKeys(keyboard, Console::kPollWaitMs);
};

struct EndingCase {
  const char* name;
  int signal_number;
  Wait wait;
};

class EndingSignal : public testing::TestWithParam<EndingCase> {};

constexpr char kGivenBack[] = "<given back>";

// Everything the pseudo-terminal's master can read within a short while.
std::string Drain(int master) {
  std::string out;
  pollfd readable{master, POLLIN, 0};
  while (poll(&readable, 1, out.empty() ? 2000 : 100) > 0) {
    char buffer[256];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

TEST_P(EndingSignal, GivesTheTerminalBackAndEndsAsAShellExpects) {
  const EndingCase& c = GetParam();
  int master = -1, slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  termios cooked{};
  ASSERT_EQ(tcgetattr(slave, &cooked), 0);
  ASSERT_NE(cooked.c_lflag & ICANON, 0u);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(master);
    SignalGuard guard(slave, cooked);
    guard.SetRestoreBytes(kGivenBack);
    termios raw = cooked;
    cfmakeraw(&raw);
    if (tcsetattr(slave, TCSANOW, &raw) != 0) _exit(3);
    InputPump pump(slave);
    pump.SetWakeFd(guard.WakeFd(), [&guard] { guard.TakeEvents(); });
    Keyboard keyboard;
    const char go = 'g';
    if (write(ready[1], &go, 1) != 1) _exit(3);
    c.wait(pump, keyboard);
    _exit(0);  // the signal did not end the wait
  }
  close(ready[1]);
  char go = 0;
  ASSERT_EQ(read(ready[0], &go, 1), 1);
  close(ready[0]);
  usleep(20'000);  // into the wait's poll(2)
  ASSERT_EQ(kill(child, c.signal_number), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const std::string shown = Drain(master);
  if (c.signal_number == SIGINT) {
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 130);
    // The line end goes through the given-back settings' output processing.
    EXPECT_EQ(shown.substr(0, sizeof kGivenBack - 1 + 7), std::string(kGivenBack) + "*Break*");
  } else {
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signal_number);
    EXPECT_EQ(shown, kGivenBack);
  }
  termios after{};
  ASSERT_EQ(tcgetattr(slave, &after), 0);
  EXPECT_EQ(after.c_lflag, cooked.c_lflag);
  EXPECT_EQ(after.c_iflag, cooked.c_iflag);
  EXPECT_EQ(after.c_oflag, cooked.c_oflag);
  close(master);
  close(slave);
}

// SIGTERM, SIGHUP and SIGINT in each kind of wait; in the key wait, every
// other signal whose default action ends a process.
INSTANTIATE_TEST_SUITE_P(
    EachWait, EndingSignal,
    testing::Values(EndingCase{"SIGTERM_in_a_pause", SIGTERM, kAnimationPause},
                    EndingCase{"SIGHUP_in_a_pause", SIGHUP, kAnimationPause},
                    EndingCase{"SIGINT_in_a_pause", SIGINT, kAnimationPause},
                    EndingCase{"SIGTERM_in_a_key_wait", SIGTERM, kKeyWait},
                    EndingCase{"SIGHUP_in_a_key_wait", SIGHUP, kKeyWait},
                    EndingCase{"SIGINT_in_a_key_wait", SIGINT, kKeyWait},
                    EndingCase{"SIGTERM_in_polls", SIGTERM, kDialogPolls},
                    EndingCase{"SIGHUP_in_polls", SIGHUP, kDialogPolls},
                    EndingCase{"SIGINT_in_polls", SIGINT, kDialogPolls},
                    EndingCase{"SIGQUIT", SIGQUIT, kKeyWait}, EndingCase{"SIGUSR1", SIGUSR1, kKeyWait},
                    EndingCase{"SIGUSR2", SIGUSR2, kKeyWait}, EndingCase{"SIGALRM", SIGALRM, kKeyWait},
                    EndingCase{"SIGVTALRM", SIGVTALRM, kKeyWait}, EndingCase{"SIGPROF", SIGPROF, kKeyWait},
                    EndingCase{"SIGXCPU", SIGXCPU, kKeyWait}, EndingCase{"SIGXFSZ", SIGXFSZ, kKeyWait},
                    EndingCase{"SIGTRAP", SIGTRAP, kKeyWait}, EndingCase{"SIGSYS", SIGSYS, kKeyWait},
                    EndingCase{"SIGPWR", SIGPWR, kKeyWait}, EndingCase{"SIGSTKFLT", SIGSTKFLT, kKeyWait},
                    EndingCase{"SIGPIPE", SIGPIPE, kKeyWait}, EndingCase{"SIGIO", SIGIO, kKeyWait},
                    EndingCase{"SIGABRT", SIGABRT, kKeyWait}, EndingCase{"SIGSEGV", SIGSEGV, kKeyWait},
                    EndingCase{"SIGBUS", SIGBUS, kKeyWait}, EndingCase{"SIGFPE", SIGFPE, kKeyWait},
                    EndingCase{"SIGILL", SIGILL, kKeyWait}),
    [](const testing::TestParamInfo<EndingCase>& param) { return std::string(param.param.name); });

TEST(EndingSignalRealTime, TheFirstAndLastRealTimeSignalsEndTheRunToo) {
  // SIGRTMIN and SIGRTMAX are not constants: a table of their own.
  for (const int signal_number : {SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(signal_number);
    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(master);
      SignalGuard guard(slave, termios{});
      guard.SetRestoreBytes(kGivenBack);
      InputPump pump(slave);
      Keyboard keyboard;
      kill(getpid(), signal_number);
      kKeyWait(pump, keyboard);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(Drain(master), kGivenBack);
    close(master);
    close(slave);
  }
}

}  // namespace
}  // namespace giudizio
