// The keys' side of the terminal: one poll(2) on the terminal's input and a
// wake-up descriptor (the signal pipe), read(2) of what arrived into the key
// decoder, and the clock the decoder's timeouts run on. Nothing here needs a
// terminal: any readable descriptors and any clock will do.
#pragma once

#include <cstdint>
#include <functional>

#include "console/keyboard.h"
#include "frontends/terminal/input/key_decoder.h"
#include "frontends/terminal/start/terminal_query.h"

namespace giudizio {

class InputPump {
 public:
  using Clock = std::function<std::int64_t()>;  // nanoseconds, never going back

  explicit InputPump(int in_fd, Clock clock = MonotonicNs);

  // A descriptor to wait on besides the input; when it is readable, on_wake
  // runs (it must drain it).
  void SetWakeFd(int fd, std::function<void()> on_wake);

  KeyDecoder& Decoder() { return decoder_; }

  // While set, the keys that arrive are dropped as they are decoded (no one
  // can see what they would act on).
  void SetDiscarding(bool discarding) { discarding_ = discarding; }

  // Waits at most timeout_ms (-1: for ever) for input or a wake-up, reads
  // what arrived and advances the decoder's clock. Returns the time counted,
  // which is at least the time waited when nothing arrived, so that a clock
  // that stands still (a test's fixed clock) cannot hold a wait or an Esc
  // forever. Throws TerminalLost when the input has closed.
  std::int64_t Pump(int timeout_ms);

  // Moves the decoded keys into keyboard; whether there were any.
  bool Deliver(Keyboard& keyboard);

  // Delivers keys already decoded, else waits up to timeout_ms (-1: for
  // ever; 0: only what has already arrived) for the first ones.
  void WaitForKeys(Keyboard& keyboard, int timeout_ms);

  // Sleeps delay_ms, decoding the keys that arrive meanwhile for the next
  // WaitForKeys. (The console keeps an animation's pace: Console::ShowFrame.)
  void Pause(int delay_ms);

 private:
  void ReadInput();
  std::int64_t DecoderMs() const { return clock_ns_ / 1'000'000; }

  int in_fd_;
  Clock clock_;
  int wake_fd_ = -1;
  std::function<void()> on_wake_;
  KeyDecoder decoder_;
  bool discarding_ = false;
  std::int64_t clock_ns_ = 0;  // the decoder's clock: real time, or at least the time waited
};

}  // namespace giudizio
