// Asking the terminal: the question written, the answer read until it is
// whole or the time is up, nothing asked of what is no terminal.
#include "frontends/terminal/start/terminal_query.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <thread>

namespace giudizio {
namespace {

// Waits for an answer that comes: long enough for a loaded machine, and
// ended by the answer.
constexpr int kAnswerWaitMs = 60'000;

// A pseudo-terminal whose other end answers once the question's last byte
// (the device attributes' c) has come.
class FakeTerminal {
 public:
  explicit FakeTerminal(std::string answer) : answer_(std::move(answer)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    terminal_ = std::thread([this] {
      std::string got;
      char buffer[256];
      while (got.find("\x1b[c") == std::string::npos) {
        pollfd in{master_, POLLIN, 0};
        if (poll(&in, 1, kAnswerWaitMs) <= 0) return;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        got.append(buffer, static_cast<std::size_t>(n));
      }
      question_ = got;
      if (!answer_.empty()) (void)!write(master_, answer_.data(), answer_.size());
    });
  }
  ~FakeTerminal() {
    if (terminal_.joinable()) terminal_.join();
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  std::string question() {
    if (terminal_.joinable()) terminal_.join();
    return question_;
  }

 private:
  std::string answer_;
  int master_ = -1;
  int slave_ = -1;
  std::string question_;
  std::thread terminal_;
};

bool EndsWithC(std::string_view answer) { return answer.ends_with("c"); }

TEST(TerminalQuery, TheQuestionIsWrittenAndTheAnswerRead) {
  FakeTerminal terminal("\x1b[6;16;8t\x1b[?62;4;22c");
  EXPECT_EQ(AskTerminal(terminal.slave(), terminal.slave(), "\x1b[16t\x1b[c", kAnswerWaitMs, EndsWithC),
            "\x1b[6;16;8t\x1b[?62;4;22c");
  EXPECT_EQ(terminal.question(), "\x1b[16t\x1b[c");
}

TEST(TerminalQuery, ASilentTerminalIsGivenUpAfterTheTimeout) {
  FakeTerminal terminal("");
  EXPECT_EQ(AskTerminal(terminal.slave(), terminal.slave(), "\x1b[c", 100, EndsWithC), "");
}

TEST(TerminalQuery, TheTerminalsSettingsArePutBack) {
  FakeTerminal terminal("\x1b[?1;2c");
  termios before{};
  ASSERT_EQ(tcgetattr(terminal.slave(), &before), 0);
  AskTerminal(terminal.slave(), terminal.slave(), "\x1b[c", kAnswerWaitMs, EndsWithC);
  termios after{};
  ASSERT_EQ(tcgetattr(terminal.slave(), &after), 0);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
}

TEST(TerminalQuery, NoTerminalIsNotAsked) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  EXPECT_EQ(AskTerminal(pipe_fds[0], pipe_fds[1], "\x1b[c", 1000, EndsWithC), "");
  pollfd in{pipe_fds[0], POLLIN, 0};
  EXPECT_EQ(poll(&in, 1, 0), 0);  // nothing was written
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(TerminalQuery, WriteAllWritesPastAFullPipeAndTellsAGoneReader) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  fcntl(pipe_fds[1], F_SETFL, O_NONBLOCK);
  const std::string big(1 << 20, 'x');
  std::size_t read_bytes = 0;
  std::thread reader([&] {
    char buffer[65536];
    for (ssize_t n; read_bytes < big.size() && (n = read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
      read_bytes += static_cast<std::size_t>(n);
  });
  EXPECT_TRUE(WriteAll(pipe_fds[1], big));
  reader.join();
  EXPECT_EQ(read_bytes, big.size());
  close(pipe_fds[0]);
  const auto previous = signal(SIGPIPE, SIG_IGN);
  EXPECT_FALSE(WriteAll(pipe_fds[1], "x"));
  signal(SIGPIPE, previous);
  close(pipe_fds[1]);
}

}  // namespace
}  // namespace giudizio
