// The generator's worked values, bit for bit, and the range of its draws.
#include "vocabulary/random.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "frontends/headless/headless_front_end.h"

namespace giudizio {
namespace {

constexpr TimeOfDay kNoon{12, 0, 0, 0};

TEST(Random, ClockSecondsIsTheNearestSinglePrecisionValue) {
  EXPECT_EQ(ClockSeconds(kNoon), 43200.0f);
  EXPECT_EQ(ClockSeconds({12, 0, 0, 5}), 43200.05078125f);
  EXPECT_EQ(ClockSeconds({0, 0, 0, 0}), 0.0f);
  EXPECT_EQ(ClockSeconds({0, 0, 0, 1}), 0.01f);
  EXPECT_EQ(ClockSeconds({23, 59, 59, 99}), 86399.99f);
  EXPECT_EQ(static_cast<double>(ClockSeconds({23, 59, 59, 99})), 86399.9921875);
}

TEST(Random, TheWorkedValuesAtNoon) {
  RandomState state;
  EXPECT_EQ(state.value, 0x050000u);
  Reseed(state, static_cast<double>(ClockSeconds(kNoon)));
  EXPECT_EQ(state.value, 0x58E500u);
  const float r = NextRandom(state);
  EXPECT_EQ(state.value, 0x8CEFC3u);
  EXPECT_EQ(static_cast<double>(r), 0.5505334734916687);

  RandomState drawn;
  EXPECT_EQ(RandomIndex(drawn, kNoon, 27), 15);
  EXPECT_EQ(drawn.value, 0x8CEFC3u);
  // The second draw under the same reading: the reseed keeps the low byte C3.
  RandomState second = drawn;
  Reseed(second, static_cast<double>(ClockSeconds(kNoon)));
  EXPECT_EQ(second.value, 0x58E5C3u);
  EXPECT_EQ(RandomIndex(drawn, kNoon, 27), 13);
  EXPECT_EQ(drawn.value, 0x77B97Au);
}

TEST(Random, ReseedReplacesOnlyBits8To23) {
  RandomState state{0x000000};
  Reseed(state, static_cast<double>(ClockSeconds({12, 0, 0, 5})));
  EXPECT_EQ(state.value, 0x58E400u);
  state.value = 0xABCDEF;
  Reseed(state, static_cast<double>(ClockSeconds({12, 0, 0, 5})));
  EXPECT_EQ(state.value, 0x58E4EFu);
  // The sign, the exponent and the top 20 fraction bits make the seed; the
  // lowest bits of a double do not.
  state.value = 0x12;
  Reseed(state, 43200.0 + 1e-9);
  EXPECT_EQ(state.value, 0x58E512u);
}

TEST(Random, CountsZeroAndOneGiveOneAndStillAdvance) {
  RandomState state;
  EXPECT_EQ(RandomIndex(state, kNoon, 0), 1);
  EXPECT_EQ(state.value, 0x8CEFC3u);
  EXPECT_EQ(RandomIndex(state, kNoon, 1), 1);
  EXPECT_EQ(state.value, 0x77B97Au);
}

TEST(Random, NoDrawFallsOutsideOneToN) {
  // The extremes of the state: r = 0 gives 1, r = 1 - 2^-24 gives n.
  for (std::int16_t n = 1; n <= 45; ++n) {
    EXPECT_EQ(ScaleToIndex(0, n), 1);
    EXPECT_EQ(ScaleToIndex(0xFFFFFF, n), n);
  }
  EXPECT_EQ(ScaleToIndex(0xFFFFFF, 32767), 32767);
  // Draws over a stretch of clock readings, each reading drawn from twice.
  RandomState state;
  for (int hundredths = 0; hundredths < 20000; ++hundredths) {
    const TimeOfDay time{hundredths / 360000, hundredths / 6000 % 60, hundredths / 100 % 60, hundredths % 100};
    for (std::int16_t n = 1; n <= 45; n = static_cast<std::int16_t>(n + 4)) {
      const std::int16_t k = RandomIndex(state, time, n);
      ASSERT_GE(k, 1) << n;
      ASSERT_LE(k, n) << n;
    }
  }
}

TEST(Random, DrawsWithinOneReadingRunThroughAllLowBytes) {
  RandomState state;
  std::vector<bool> seen(256, false);
  for (int k = 0; k < 256; ++k) {
    RandomIndex(state, kNoon, 27);
    seen[state.value & 0xFF] = true;
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 256);
}

TEST(Random, ClockRandomReadsTheConsoleClockBeforeEveryDraw) {
  HeadlessFrontEnd front_end;
  int reads = 0;
  front_end.SetClock([&reads] {
    ++reads;
    return kNoon;
  });
  Console console(front_end);
  RandomState state;
  ClockRandom random(state, console);
  EXPECT_EQ(random.RandomIndex(27), 15);
  EXPECT_EQ(random.RandomIndex(27), 13);
  EXPECT_EQ(reads, 2);
  EXPECT_EQ(state.value, 0x77B97Au);
}

TEST(Random, TimeSourceRandomDrawsAsTheConsoleDoes) {
  RandomState state;
  int reads = 0;
  TimeSourceRandom random(state, [&reads] {
    ++reads;
    return kNoon;
  });
  EXPECT_EQ(random.RandomIndex(27), 15);
  EXPECT_EQ(random.RandomIndex(27), 13);
  EXPECT_EQ(reads, 2);
}

}  // namespace
}  // namespace giudizio
