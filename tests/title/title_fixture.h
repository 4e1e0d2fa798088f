// A headless console that keeps the frame shown at the title's key wait.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "console/console.h"
#include "console/font.h"
#include "frontends/headless/headless_front_end.h"

namespace giudizio {

// The headless front-end, keeping the screens and the paused time of the
// first blocking wait: the credit's wait in the title.
class TitleFrontEnd : public HeadlessFrontEnd {
 public:
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override {
    if (timeout_ms != 0 && !at_first_wait && last_shown() != nullptr) {
      at_first_wait = *last_shown();
      paused_at_first_wait = paused_ms();
      shows_at_first_wait = shows();
    }
    HeadlessFrontEnd::WaitForKeys(keyboard, timeout_ms);
  }
  std::optional<Screens> at_first_wait;
  int paused_at_first_wait = 0;
  int shows_at_first_wait = 0;
};

// Whether the cell shows the glyph of code in fg on bg.
inline ::testing::AssertionResult CellShows(const GraphicsScreen& g, int row, int column, std::uint8_t code, int fg,
                                            int bg) {
  for (int y = 0; y < kGlyphHeight; ++y)
    for (int x = 0; x < kGlyphWidth; ++x) {
      const int expected = GlyphPixel(code, x, y) ? fg : bg;
      const int got = g.Pixel((column - 1) * 8 + x, (row - 1) * 14 + y);
      if (got != expected)
        return ::testing::AssertionFailure() << "cell " << row << "," << column << " pixel " << x << "," << y
                                             << " is " << got << ", not " << expected;
    }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult TextShows(const GraphicsScreen& g, int row, int column, std::string_view cp437,
                                            int fg, int bg) {
  for (char ch : cp437) {
    auto r = CellShows(g, row, column++, static_cast<std::uint8_t>(ch), fg, bg);
    if (!r) return r;
  }
  return ::testing::AssertionSuccess();
}

}  // namespace giudizio
