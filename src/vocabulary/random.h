// The random draw: a linear congruential generator modulo 2^24, reseeded from
// the clock before every draw in the interactive program; the batch runs let
// the same generator run on from one start, never reseeded.
#pragma once

#include <cstdint>
#include <functional>

#include "console/clock.h"

namespace giudizio {

class Console;

// The generator's state, 24 bits. It lives for the whole process: the
// restart from the exit dialog clears the program's state but not this.
struct RandomState {
  std::uint32_t value = 0x050000;
};

// The time of day in seconds since midnight, to the hundredth, as the nearest
// single-precision value (43200.05 becomes 43200.05078125).
float ClockSeconds(const TimeOfDay& time);

// Replaces bits 8 to 23 of the state with the two high 16-bit words of the
// seed's bits XORed together; bits 0 to 7 keep their value.
void Reseed(RandomState& state, double seed);

// One step of the generator; returns the new state / 2^24, from 0 to 1 - 2^-24.
float NextRandom(RandomState& state);

// The index 1 to n that a state just made by NextRandom gives: the integer
// part of state / 2^24 × n, plus 1 (1 when n is 0 or less).
std::int16_t ScaleToIndex(std::uint32_t state, std::int16_t n);

// A draw of 1 to n: reseeds from the time, advances, scales.
std::int16_t RandomIndex(RandomState& state, const TimeOfDay& time, std::int16_t n);

// What the composing routines draw their indexes from. The program always
// uses the clock; tests put in the indexes they need.
class IndexSource {
 public:
  virtual ~IndexSource() = default;
  virtual std::int16_t RandomIndex(std::int16_t n) = 0;
};

// The program's draws: the console's clock is read before every draw.
class ClockRandom final : public IndexSource {
 public:
  ClockRandom(RandomState& state, Console& console) : state_(state), console_(console) {}
  std::int16_t RandomIndex(std::int16_t n) override;

 private:
  RandomState& state_;
  Console& console_;
};

// The same draws without a console, for the judgments on standard output:
// the given clock (the machine's local time unless a caller fixes it) is read
// before every draw.
class TimeSourceRandom final : public IndexSource {
 public:
  using TimeSource = std::function<TimeOfDay()>;
  explicit TimeSourceRandom(RandomState& state, TimeSource clock = LocalTimeOfDay)
      : state_(state), clock_(std::move(clock)) {}
  std::int16_t RandomIndex(std::int16_t n) override;

 private:
  RandomState& state_;
  TimeSource clock_;
};

// The largest seed of the batch runs (--seed, the page's Seme): the
// generator's state has 24 bits.
inline constexpr std::uint32_t kMaxSeed = 0xFFFFFF;

// The batch runs' draws (--print, the whole class): the same generator and
// the same scaling, started once and then left to run without reseeding, so
// that no two draws of a run come from the same state until 2^24 draws have
// passed. The clock's seed bits change only every 1/16 s, which thousands of
// judgments of one run, and many runs started within one second, would share.
class RunningRandom final : public IndexSource {
 public:
  explicit RunningRandom(std::uint32_t start) { state_.value = start & 0xFFFFFF; }
  std::int16_t RandomIndex(std::int16_t n) override;

 private:
  RandomState state_;
};

}  // namespace giudizio
