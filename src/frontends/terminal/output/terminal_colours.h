// The sixteen PC colours as the terminal writes them: for each foreground ×
// background, the terminal's colour numbers and attributes of the colour
// pair the plan gives it, and whether the cell must show as a blank.
#pragma once

#include <array>
#include <cstddef>

#include "console/colours.h"
#include "frontends/terminal/output/frame_writer.h"
#include "frontends/terminal/output/terminal_style.h"

namespace giudizio {

class TerminalColours {
 public:
  // `pairs` is how many colour pairs the terminal has (COLOR_PAIRS).
  TerminalColours(const ColourPlan& plan, int pairs);

  // The glyph in PC colours foreground on background.
  PaintCell Paint(const PaintCell& glyph, int foreground, int background) const;
  // What the terminal's clear leaves in every cell: light grey on black.
  PaintCell Cleared() const { return Paint(PaintCell{}, colour::kLightGrey, colour::kBlack); }

 private:
  std::array<PaintCell, 256> looks_{};       // the colours and attributes of fg × 16 + bg
  std::array<bool, 256> blank_looks_{};      // ...drawn as a blank
};

// The sixteen colours written as the PC shows them, in 24-bit colour
// (CSI 38;2;r;g;b m and 48;2), for terminals that say they have it: a
// terminal's theme recolours its sixteen numbered colours, never these.
void UseTrueColours(TerminalControls& controls);

}  // namespace giudizio
