// The title and the presentation text run on the headless console, with the
// frames a terminal would be shown: for pictures, quality figures and tests.
#pragma once

#include <vector>

#include "console/graphics_screen.h"

namespace giudizio {

struct TitleFrames {
  GraphicsScreen credit;  // shown at the credit's key wait
  GraphicsScreen last;    // with the presentation text, the lists loaded
  std::vector<GraphicsScreen> all;  // every frame shown, when asked for
};

// Runs TitleSequence with one key for the credit's wait, then IntroText.
TitleFrames RunTitleFrames(bool keep_every_frame = false);

}  // namespace giudizio
