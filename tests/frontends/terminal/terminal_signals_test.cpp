// The signal guard's SIGPIPE: the one a write of the process causes is the
// write's EPIPE, the one another process sends ends the process by itself.
#include "frontends/terminal/terminal_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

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

}  // namespace
}  // namespace giudizio
