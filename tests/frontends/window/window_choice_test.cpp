// When a run without options opens the window, and on which of SDL's drivers.
#include <gtest/gtest.h>

#include "frontends/window/window_front_end.h"

namespace giudizio {
namespace {

TEST(WindowChoice, WhenAndWhere) {
  struct Case {
    bool terminal;
    const char* display;
    const char* wayland;
    bool window;
    const char* drivers;
  };
  const Case cases[] = {
      {true, ":0", "wayland-0", false, "x11,wayland"},  // a terminal: the terminal
      {false, ":0", nullptr, true, "x11"},              // a launcher on X
      {false, nullptr, "wayland-0", true, "wayland"},   // ...on Wayland
      {false, ":0", "wayland-0", true, "x11,wayland"},
      {false, nullptr, nullptr, false, ""},  // neither: the terminal's refusal
      {false, "", "", false, ""},            // set but empty is not set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WindowWanted(c.terminal, c.display, c.wayland), c.window)
        << c.terminal << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
    EXPECT_EQ(VideoDrivers(c.display, c.wayland), c.drivers);
  }
}

}  // namespace
}  // namespace giudizio
