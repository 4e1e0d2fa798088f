/*
 * Puts a question to the terminal and gathers the raw bytes that come back, leaving their meaning
 * to the caller's answered function. AskTerminal sends the question and its repeats through
 * WriteAll and measures its waits with MonotonicNs. Echo is off before the question goes out, and
 * the saved settings return once the waiting ends.
 */
#include "frontends/terminal/start/terminal_query.h"

#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace giudizio {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else if (n < 0 && errno == EAGAIN) {
      // Waits up to 100 ms for room, then tries the write again, rather than spinning on a full
      // terminal.
      pollfd writable{fd, POLLOUT, 0};
      poll(&writable, 1, 100);
    } else if (n < 0 && (errno == EPIPE || errno == EIO)) {
      return false;
    } else {
      return true;  // nothing more can be done about it
    }
  }
  return true;
}

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

std::string AskTerminal(int in_fd, int out_fd, std::string_view question, int timeout_ms,
                        const std::function<bool(std::string_view)>& answered, std::string_view again,
                        int again_every_ms) {
  termios saved{};
  if (!isatty(in_fd) || !isatty(out_fd) || tcgetattr(in_fd, &saved) != 0) return {};
  termios quiet = saved;
  // Replies carry no line end, so line mode would hold them back, and echo would show them on the
  // screen.
  quiet.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
  quiet.c_cc[VMIN] = 0;
  quiet.c_cc[VTIME] = 0;
  if (tcsetattr(in_fd, TCSANOW, &quiet) != 0) return {};
  std::string answer;
  if (WriteAll(out_fd, question)) {
    // The time counted is at least the time poll was asked to wait when
    // nothing came, so that a clock that stands still (a test's frozen
    // clock) cannot hold the wait.
    constexpr std::int64_t kMs = 1'000'000;
    const bool repeats = !again.empty() && again_every_ms > 0;
    const std::int64_t deadline = std::int64_t{timeout_ms} * kMs;
    std::int64_t waited = 0;
    std::int64_t next_again = std::int64_t{again_every_ms} * kMs;
    while (waited < deadline) {
      if (repeats && waited >= next_again) {
        if (!WriteAll(out_fd, again)) break;
        // Counted from now, not from the missed moment: a repeat sent at 250 ms puts the next at
        // 350, without a burst.
        next_again = waited + std::int64_t{again_every_ms} * kMs;
      }
      const std::int64_t until = repeats ? std::min(deadline, next_again) : deadline;
      // Rounded up: 0.4 ms left becomes 1, where 0 would make poll return at once.
      const int wait_ms = static_cast<int>((until - waited + kMs - 1) / kMs);
      pollfd in{in_fd, POLLIN, 0};
      const std::int64_t before = MonotonicNs();
      const int ready = poll(&in, 1, wait_ms);
      const std::int64_t elapsed = MonotonicNs() - before;
      waited += ready == 0 ? std::max(elapsed, std::int64_t{wait_ms} * kMs) : std::max<std::int64_t>(elapsed, 0);
      if (ready < 0 && errno == EINTR) continue;
      if (ready <= 0) continue;
      char buffer[512];
      const ssize_t n = read(in_fd, buffer, sizeof buffer);
      if (n <= 0) break;
      answer.append(buffer, static_cast<std::size_t>(n));
      // answered sees everything gathered so far, so a reply split between two reads is still
      // recognised.
      if (answered(answer) || answer.size() > 64 * 1024) break;  // past 64 KiB: no terminal answering
    }
  }
  tcsetattr(in_fd, TCSANOW, &saved);
  return answer;
}

}  // namespace giudizio
