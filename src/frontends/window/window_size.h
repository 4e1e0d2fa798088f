// The window's first size: the picture at twice its size where that fits the
// screen's usable area, else at the largest whole multiple that fits, else
// scaled down to fit, always in the picture's shape.
#pragma once

#include "present/picture.h"

namespace giudizio {

struct WindowSize {
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowSize&, const WindowSize&) = default;
};

// Room kept free below the usable area's height for the window's title bar
// and frame, which the window manager adds around the size asked for.
inline constexpr int kWindowFrameRoom = 48;

// usable_width × usable_height: the display's usable area (without panels),
// in the units windows are sized in.
WindowSize ChooseWindowSize(int usable_width, int usable_height, PixelAspect aspect);

// The smallest the window may be made: half the picture's shape.
WindowSize MinimumWindowSize(PixelAspect aspect);

}  // namespace giudizio
