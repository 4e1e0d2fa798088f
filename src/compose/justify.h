// Full justification of the narrative panel's lines as they are shown.
#pragma once

#include <string>

#include "compose/composer.h"

namespace giudizio {

inline constexpr int kShownNarrativeLines = 16;

// Widens `display_line`, the copy of line i (1 to 16) of panel 1, to 46
// columns (Columns: a code of the composer's `double_width` takes two) by
// adding blanks to its gaps, unless it is 46 long already, is
// line 16, or ends its paragraph or the text (line i + 1 empty or indented).
// Only line i + 1 of panel 1 is read. The blanks added go evenly to the gaps
// (every blank from column 7 on a paragraph's first line, from column 1
// elsewhere), the ones left over to the outer gaps first, left then right.
void JustifyLine(std::string& display_line, int i, const Composer& composer);

// The same rule for a text shown down to line `last` (16 on the screen; the
// judgments written out whole show every line the text fills):
// line `last` is never widened, and no line after it is read.
void JustifyLine(std::string& display_line, int i, const Composer& composer, int last);

}  // namespace giudizio
