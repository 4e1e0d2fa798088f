// A million random keys on the whole headless program: the run goes through
// the title, the dialogs, the main loop, the exit dialog, restarts and ends,
// again and again, and every rule is checked at every wait. Keys come mostly
// from the ones that move the program along, the rest from every key there is.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>
#include <vector>

#include "fuzz/harness/checked_run.h"

namespace giudizio::hardening {
namespace {

long FromEnvironment(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != 0 ? std::strtol(value, nullptr, 10) : fallback;
}

class RandomKeys {
 public:
  explicit RandomKeys(std::uint64_t seed) : engine_(seed) {}

  KeyStroke One() {
    static constexpr std::uint8_t kCommon[] = {'\r', 27, 8,   ' ', 'm', 'f', 'M', 'F', '1', '2', '3', '4', 'c',
                                               'C',  'r', 'R', 'a', 'e', 'o', 's', 138, 133, '\'', '-', 1,  4};
    static constexpr std::uint8_t kScans[] = {scan::kUp,  scan::kDown, scan::kLeft,   scan::kRight,    scan::kHome,
                                              scan::kEnd, scan::kPageUp, scan::kPageDown, scan::kInsert, scan::kDelete};
    const int kind = Below(100);
    if (kind < 60) return KeyStroke::Character(kCommon[Below(sizeof kCommon)]);
    if (kind < 85) return KeyStroke::Character(static_cast<std::uint8_t>(1 + Below(255)));
    if (kind < 95) return KeyStroke::Scan(kScans[Below(sizeof kScans)]);
    return KeyStroke::Function(1 + Below(10));
  }

  // Mostly one key a wait; now and then a burst typed while the program was busy.
  std::vector<KeyStroke> Group() {
    std::vector<KeyStroke> keys{One()};
    if (Below(20) == 0) {
      for (int n = Below(12); n > 0; --n) keys.push_back(One());
    }
    return keys;
  }

 private:
  int Below(std::size_t n) { return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_)); }
  std::mt19937_64 engine_;
};

TEST(Soak, AMillionRandomKeysBreakNoRule) {
  const long total_keys = FromEnvironment("GIUDIZIO_SOAK_KEYS", 1'000'000);
  RandomKeys random_keys(static_cast<std::uint64_t>(FromEnvironment("GIUDIZIO_SOAK_SEED", 20261230)));
  RandomState random_state;  // one process: the generator runs on across runs

  long keys_sent = 0;
  long runs = 0;
  long finished = 0;
  long starts = 0;         // main screens set up: every run and every restart
  long main_loop_waits = 0;  // waits with both panels on the screen
  const auto started_at = std::chrono::steady_clock::now();
  while (keys_sent < total_keys) {
    CheckingFrontEnd front_end;
    front_end.OnBell([&starts, &front_end] {
      // The bell after the presentation, on the graphics screen.
      if (front_end.shown_mode() == ScreenMode::kGraphics) ++starts;
    });
    front_end.OnShow([&main_loop_waits](const Screens& screens) {
      if (screens.mode == ScreenMode::kText && screens.text.At(1, 1).code == 201 && screens.text.At(1, 52).code == 201)
        ++main_loop_waits;
    });
    const long left = total_keys - keys_sent;
    front_end.SetKeySource([&random_keys, &front_end, left] {
      return front_end.keys_taken() >= left ? std::vector<KeyStroke>{} : random_keys.Group();
    });
    const CheckedRunResult result = RunChecked(front_end, random_state);
    keys_sent += front_end.keys_taken();
    ++runs;
    ASSERT_EQ(result.fault, "") << "run " << runs << ", after " << keys_sent << " keys in all";
    if (result.finished) ++finished;
    // A run that took no key at all would loop for ever.
    ASSERT_GT(front_end.keys_taken(), 0);
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started_at).count();
  std::cout << "soak: " << keys_sent << " keys, " << runs << " runs (" << finished << " ended by FINISCO), " << starts
            << " main screens set up, " << main_loop_waits << " screens shown with both panels, " << seconds
            << " s\n";
  // The stream must have reached every part of the program, not stalled in one dialog.
  EXPECT_GT(finished, 0);
  EXPECT_GT(starts, runs);  // restarts happened
  EXPECT_GT(main_loop_waits, keys_sent / 100);
}

}  // namespace
}  // namespace giudizio::hardening
