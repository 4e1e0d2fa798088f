#include "frontends/terminal/input/input_pump.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <utility>

#include "frontends/terminal/terminal_interfaces.h"

namespace giudizio {

InputPump::InputPump(int in_fd, Clock clock) : in_fd_(in_fd), clock_(std::move(clock)) { clock_ns_ = clock_(); }

void InputPump::SetWakeFd(int fd, std::function<void()> on_wake) {
  wake_fd_ = fd;
  on_wake_ = std::move(on_wake);
}

std::int64_t InputPump::Pump(int timeout_ms) {
  pollfd fds[2] = {{in_fd_, POLLIN, 0}, {wake_fd_, POLLIN, 0}};
  const std::int64_t start = clock_();
  const int ready = poll(fds, wake_fd_ >= 0 ? 2 : 1, timeout_ms);
  std::int64_t elapsed = clock_() - start;
  if (ready == 0) {
    elapsed = std::max<std::int64_t>(elapsed, std::int64_t{timeout_ms} * 1'000'000);
  } else if (timeout_ms > 0) {
    elapsed = std::max<std::int64_t>(elapsed, 100'000);
  }
  clock_ns_ += std::max<std::int64_t>(elapsed, 0);
  if (ready > 0) {
    if (wake_fd_ >= 0 && fds[1].revents != 0 && on_wake_) on_wake_();
    if (fds[0].revents != 0) ReadInput();
  }
  decoder_.Advance(DecoderMs());
  if (discarding_ && decoder_.HasKeys()) decoder_.TakeKeys();
  return elapsed;
}

void InputPump::ReadInput() {
  char buffer[4096];
  const ssize_t n = read(in_fd_, buffer, sizeof buffer);
  if (n > 0) {
    decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)), DecoderMs());
    // The terminal's signal keys that came as key reports: their signals go
    // to the process group, as the terminal would have sent them.
    for (const SignalKey key : decoder_.TakeSignalKeys())
      kill(0, key == SignalKey::kInterrupt ? SIGINT : key == SignalKey::kQuit ? SIGQUIT : SIGTSTP);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  throw TerminalLost("giudizio: il terminale è stato chiuso.");
}

bool InputPump::Deliver(Keyboard& keyboard) {
  if (!decoder_.HasKeys()) return false;
  for (const KeyStroke& key : decoder_.TakeKeys()) keyboard.Push(key);
  return true;
}

void InputPump::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  // Keys read during a pause come first.
  if (Deliver(keyboard)) return;
  if (timeout_ms == 0) {
    // Only what has already arrived.
    pollfd ready{in_fd_, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0) Pump(0);
    Pump(0);
    Deliver(keyboard);
    return;
  }
  // One poll per wake-up: input that is already there returns it at once.
  std::int64_t remaining_ns = std::int64_t{timeout_ms} * 1'000'000;
  for (;;) {
    int wait_ms = timeout_ms < 0 ? -1 : static_cast<int>((remaining_ns + 999'999) / 1'000'000);
    if (const auto deadline = decoder_.Deadline()) {
      const int until = static_cast<int>(std::max<std::int64_t>(*deadline - DecoderMs(), 0));
      wait_ms = wait_ms < 0 ? until : std::min(wait_ms, until);
    }
    const std::int64_t elapsed = Pump(wait_ms);
    if (Deliver(keyboard)) return;
    if (timeout_ms > 0) {
      remaining_ns -= elapsed;
      if (remaining_ns <= 0) return;
    }
  }
}

void InputPump::Pause(int delay_ms) {
  std::int64_t remaining_ns = std::int64_t{std::max(delay_ms, 0)} * 1'000'000;
  while (remaining_ns > 0) remaining_ns -= Pump(static_cast<int>((remaining_ns + 999'999) / 1'000'000));
}

}  // namespace giudizio
