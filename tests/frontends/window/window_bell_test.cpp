// The bell's samples: a square wave of 800 Hz for a quarter of a second, then
// a short silence.
#include "frontends/window/window_bell.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace giudizio {
namespace {

TEST(WindowBell, SquareWave) {
  const std::vector<std::int16_t> samples = BellSamples();
  ASSERT_EQ(samples.size(), 48000u * 300 / 1000);
  const std::size_t tone = 48000 * 250 / 1000;
  int changes = 0;
  for (std::size_t i = 0; i < tone; ++i) {
    EXPECT_EQ(std::abs(samples[i]), BellSound::kAmplitude) << i;
    if (i > 0 && (samples[i] < 0) != (samples[i - 1] < 0)) ++changes;
  }
  // 800 Hz for 0.25 s: 200 periods, two changes each but the last.
  EXPECT_EQ(changes, 399);
  for (std::size_t i = tone; i < samples.size(); ++i) EXPECT_EQ(samples[i], 0) << i;
}

}  // namespace
}  // namespace giudizio
