// The program's icon, drawn from the title: the green field with its two
// trails of coloured squares, the title's red box in its light-green frame,
// and the initial of "Giudizio" in the 8 × 14 font.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "console/graphics_screen.h"

namespace giudizio {

inline constexpr int kSmallestIcon = 16;
inline constexpr int kLargestIcon = 1024;

// size × size colour indexes of the standard palette, row by row. Requires
// kSmallestIcon <= size <= kLargestIcon.
std::vector<std::uint8_t> DrawIcon(int size);

}  // namespace giudizio
