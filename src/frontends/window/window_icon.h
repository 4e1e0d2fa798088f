// The window's icon: a small picture of the title, made at build time from
// the title's own frame (tools/window_icon.cpp).
#pragma once

#include <cstdint>

namespace giudizio {

struct WindowIcon {
  int size = 0;                          // size × size pixels
  const std::uint32_t* pixels = nullptr;  // 0xAARRGGBB, row by row
};

WindowIcon TitleIcon();

}  // namespace giudizio
