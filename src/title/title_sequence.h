// The opening of the program on the graphics screen: two trails of growing
// squares meet in the middle, the credit stands in the two boxes until a key
// is pressed, then the title box opens and a light-green field with a red
// panel covers the upper middle of the screen, ready for the presentation.
#pragma once

#include "console/console.h"

namespace giudizio {

// How fast the title runs. The steps follow at a fixed interval; several
// steps share one shown frame, so a terminal gets at most about 60 frames a
// second: the two trails take about 2 s, the title box, the field and the
// panel about 1.5 s.
struct TitlePace {
  static constexpr int kTrailStepsPerFrame = 4;  // 442 trail steps: 111 frames
  static constexpr int kTrailFrameMs = 18;
  static constexpr int kOpeningStepsPerFrame = 2;  // 178 steps: 89 frames
  static constexpr int kOpeningFrameMs = 17;
};

// Runs the title from the mode set to the red panel; leaves the graphics
// screen showing it and the foreground colour 10.
void TitleSequence(Console& console);

}  // namespace giudizio
