// The start questions against terminals that answer all, part or nothing:
// every wait ends, and the features are what the answers that came say.
#include "frontends/terminal/run_with_terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace giudizio {
namespace {

// A pseudo-terminal whose other end reads what the program writes and
// answers each piece it reads (each question comes in one write) as
// respond says.
class ScriptedTerminal {
 public:
  using Respond = std::function<std::string(const std::string& piece)>;

  explicit ScriptedTerminal(Respond respond) : respond_(std::move(respond)) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    grantpt(master_);
    unlockpt(master_);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
    terminal_ = std::thread([this] {
      char buffer[1024];
      while (!stop_) {
        pollfd in{master_, POLLIN, 0};
        if (poll(&in, 1, 10) <= 0) continue;
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        const std::string piece(buffer, static_cast<std::size_t>(n));
        read_ += piece;
        const std::string answer = respond_(piece);
        if (!answer.empty()) (void)!write(master_, answer.data(), answer.size());
      }
    });
  }
  ~ScriptedTerminal() {
    Stop();
    close(slave_);
    close(master_);
  }
  int slave() const { return slave_; }
  // Everything the program wrote, once the terminal has stopped.
  std::string Read() {
    Stop();
    return read_;
  }

 private:
  // The program's last questions may not have been read when it is told to
  // stop: they are read to the end (a pause of 200 ms once the program has
  // returned; the pseudo-terminal hands over what was written at once).
  void Stop() {
    stop_ = true;
    if (!terminal_.joinable()) return;
    terminal_.join();
    char buffer[1024];
    pollfd in{master_, POLLIN, 0};
    while (poll(&in, 1, 200) > 0) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) break;
      read_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  Respond respond_;
  int master_ = -1;
  int slave_ = -1;
  std::string read_;
  std::atomic<bool> stop_{false};
  std::thread terminal_;
};

constexpr std::string_view kTmuxPassthrough = "\x1bPtmux;";

std::size_t Count(std::string_view text, std::string_view part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TerminalEnvironment Xterm() {
  TerminalEnvironment e;
  e.term = "xterm-256color";
  return e;
}

TerminalEnvironment Tmux() {
  TerminalEnvironment e;
  e.term = "tmux-256color";
  e.tmux = "/tmp/tmux-0/default,1,0";
  return e;
}

// tmux answering for itself: its own device attributes, nothing passed on.
std::string TmuxPassingNothingOn(const std::string& piece) {
  if (piece.find("\x1b[c") != std::string::npos && piece.find(kTmuxPassthrough) == std::string::npos)
    return "\x1b[?1;2c";
  return "";
}

// The time limit of the tests: a silent terminal is given up after it. Long
// enough for the question inside tmux to go again, every 100 ms, on a busy
// machine too.
constexpr int kLimitMs = 1000;

TEST(StartQuestions, ASilentTerminalIsGivenUpAndTheProgramGoesOn) {
  ScriptedTerminal silent([](const std::string&) { return std::string(); });
  const TerminalReplies replies = AskTerminalAtStart(Xterm(), silent.slave(), silent.slave(), kLimitMs);
  EXPECT_FALSE(replies.attributes_seen);
  const TerminalFeatures f = FeaturesOf(Xterm(), replies);
  EXPECT_EQ(f.pixels, PixelProtocol::kSymbols);
  EXPECT_EQ(f.symbol_set, SymbolSet::kBlocks);
  EXPECT_FALSE(f.key_reports);
  // Asked once: only the outer question inside tmux or screen goes again.
  EXPECT_EQ(Count(silent.Read(), "\x1b[c"), 1u);
}

TEST(StartQuestions, ATerminalThatAnswersOnlyTheAttributesEndsTheWait) {
  ScriptedTerminal terminal([](const std::string& piece) {
    return piece.find("\x1b[c") != std::string::npos ? std::string("\x1b[?62;22c") : std::string();
  });
  // A limit no test waits out: the answer ends the wait.
  const TerminalReplies replies = AskTerminalAtStart(Xterm(), terminal.slave(), terminal.slave(), 60'000);
  EXPECT_TRUE(replies.attributes_seen);
  const TerminalFeatures f = FeaturesOf(Xterm(), replies);
  EXPECT_EQ(f.pixels, PixelProtocol::kSymbols);
  EXPECT_EQ(f.name, "");
  EXPECT_EQ(f.cell_width_px, 0);
}

TEST(StartQuestions, TmuxPassingNothingOnIsGivenUpWithTheBlockSymbols) {
  // With the setting asking for sixel too: tmux cannot show it.
  TerminalEnvironment tmux = Tmux();
  tmux.graphics = "sixel";
  ScriptedTerminal terminal(TmuxPassingNothingOn);
  const TerminalReplies replies = AskTerminalAtStart(tmux, terminal.slave(), terminal.slave(), kLimitMs);
  const TerminalFeatures f = FeaturesOf(tmux, replies);
  EXPECT_EQ(f.pixels, PixelProtocol::kSymbols);
  EXPECT_EQ(f.symbol_set, SymbolSet::kBlocks);
  EXPECT_EQ(f.name, "");
  // The outer question went again while no answer came, and only it:
  // tmux's own answers say nothing of the terminal.
  const std::string read = terminal.Read();
  EXPECT_GE(Count(read, kTmuxPassthrough), 2u);
  EXPECT_EQ(Count(read, "\x1b[c"), Count(read, "\x1b\x1b[c"));  // every one inside the passthrough
}

TEST(StartQuestions, TmuxPassingTheAnswersOnOnceItsClientIsThere) {
  // The first question is lost (no client attached yet); the next one
  // reaches kitty, whose answers come back.
  int asked = 0;
  ScriptedTerminal terminal([&asked](const std::string& piece) -> std::string {
    if (piece.find("\x1b\x1b[c\x1b\\") == std::string::npos || ++asked < 2) return "";
    return "\x1bP>|kitty(0.26.5)\x1b\\\x1b[?62;4;22c";
  });
  const TerminalReplies replies = AskTerminalAtStart(Tmux(), terminal.slave(), terminal.slave(), 60'000);
  const TerminalFeatures f = FeaturesOf(Tmux(), replies);
  EXPECT_EQ(f.name, "kitty(0.26.5)");
  EXPECT_EQ(f.symbol_set, SymbolSet::kFull);
  EXPECT_EQ(f.pixels, PixelProtocol::kSymbols);  // its pixels are not tmux's
  EXPECT_EQ(Count(terminal.Read(), kTmuxPassthrough), 2u);
}

}  // namespace
}  // namespace giudizio
