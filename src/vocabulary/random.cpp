// The generator, bit for bit: its constants and the seed taken from the clock.
#include "vocabulary/random.h"

#include <cstring>

#include "console/console.h"

namespace giudizio {

namespace {
constexpr std::uint32_t kMultiplier = 16598013;  // 0xFD43FD
constexpr std::uint32_t kIncrement = 12820163;   // 0xC39EC3
constexpr std::uint32_t kMask = 0xFFFFFF;        // modulus 2^24

// The bits of a double, as std::bit_cast gives them; the browser build's
// standard library has no std::bit_cast.
std::uint64_t BitsOf(double value) {
  static_assert(sizeof(std::uint64_t) == sizeof(double));
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}
}  // namespace

float ClockSeconds(const TimeOfDay& time) {
  // Whole hundredths first, in integers; one correctly rounded division then
  // gives the nearest single-precision value of N / 100.
  const std::int32_t hundredths = ((time.hours * 60 + time.minutes) * 60 + time.seconds) * 100 + time.hundredths;
  return static_cast<float>(hundredths) / 100.0f;
}

void Reseed(RandomState& state, double seed) {
  const std::uint64_t bits = BitsOf(seed);
  const auto w2 = static_cast<std::uint32_t>((bits >> 32) & 0xFFFF);
  const auto w3 = static_cast<std::uint32_t>((bits >> 48) & 0xFFFF);
  state.value = ((w2 ^ w3) << 8) | (state.value & 0xFF);
}

float NextRandom(RandomState& state) {
  // Unsigned arithmetic wraps modulo 2^32, and 2^24 divides 2^32.
  state.value = (state.value * kMultiplier + kIncrement) & kMask;
  return static_cast<float>(state.value) / 16777216.0f;
}

std::int16_t ScaleToIndex(std::uint32_t state, std::int16_t n) {
  if (n <= 0) return 1;
  // The integer form of floor(state / 2^24 × n) + 1: exact for every n.
  return static_cast<std::int16_t>(((static_cast<std::uint64_t>(state & kMask) * static_cast<std::uint64_t>(n)) >> 24) + 1);
}

std::int16_t RandomIndex(RandomState& state, const TimeOfDay& time, std::int16_t n) {
  Reseed(state, static_cast<double>(ClockSeconds(time)));
  NextRandom(state);
  return ScaleToIndex(state.value, n);
}

std::int16_t ClockRandom::RandomIndex(std::int16_t n) { return giudizio::RandomIndex(state_, console_.Clock(), n); }

std::int16_t TimeSourceRandom::RandomIndex(std::int16_t n) { return giudizio::RandomIndex(state_, clock_(), n); }

std::int16_t RunningRandom::RandomIndex(std::int16_t n) {
  NextRandom(state_);
  return ScaleToIndex(state_.value, n);
}

}  // namespace giudizio
