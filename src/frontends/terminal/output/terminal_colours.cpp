/*
 * Works out once how each of the 256 PC colour combinations looks on this terminal, so that
 * painting a cell is a table lookup. The constructor resolves the plan's styles and pairs into
 * looks_ and blank_looks_, and Paint puts such a look on a glyph. UseTrueColours is separate: it
 * changes the strings sent for the colour numbers, not the numbers.
 */
#include "frontends/terminal/output/terminal_colours.h"

#include "console/graphics_screen.h"

#include <algorithm>
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

namespace giudizio {

TerminalColours::TerminalColours(const ColourPlan& plan, int pairs) {
  // Each colour pair's colours, to write them without curses: only the pairs
  // the plan sets (a terminal may have 65,536).
  int most = 0;
  for (const ColourPlan::Pair& pair : plan.Pairs()) most = std::max(most, static_cast<int>(pair.number));
  // The table ends at the highest pair the plan sets or at the terminal's limit, and has at least
  // one entry. Pairs outside it get the default colours, -1.
  std::vector<std::pair<int, int>> pair_colours(static_cast<std::size_t>(std::max(std::min(pairs, most + 1), 1)),
                                                {-1, -1});
  for (const ColourPlan::Pair& pair : plan.Pairs())
    if (pair.number >= 0 && static_cast<std::size_t>(pair.number) < pair_colours.size())
      pair_colours[static_cast<std::size_t>(pair.number)] = {pair.foreground, pair.background};
  for (int look = 0; look < 256; ++look) {
    // Look 116 is foreground 7 on background 4, the same index that Paint computes.
    const CellStyle style = plan.Style(look / 16, look % 16);
    PaintCell& cell = looks_[static_cast<std::size_t>(look)];
    const auto [foreground, background] =
        static_cast<std::size_t>(style.pair) < pair_colours.size() ? pair_colours[static_cast<std::size_t>(style.pair)]
                                                                   : std::pair<int, int>{-1, -1};
    cell.foreground = static_cast<std::int8_t>(foreground);
    cell.background = static_cast<std::int8_t>(background);
    cell.bold = style.bold;
    cell.reverse = style.reverse;
    blank_looks_[static_cast<std::size_t>(look)] = style.blank;
  }
}

PaintCell TerminalColours::Paint(const PaintCell& glyph, int foreground, int background) const {
  const auto look = static_cast<std::size_t>((foreground & 15) * 16 + (background & 15));
  // A look marked blank swaps the glyph for a space outside the line-drawing set; colours and
  // attributes are applied either way.
  PaintCell cell = blank_looks_[look] ? PaintCell{} : glyph;
  const PaintCell& colours_of = looks_[look];
  cell.foreground = colours_of.foreground;
  cell.background = colours_of.background;
  cell.bold = colours_of.bold;
  cell.reverse = colours_of.reverse;
  return cell;
}

// FrameWriter keeps its own controls, so this has to run before they are handed to it. The longer
// strings are still plain SGR sequences, which AppendMerged can join.
void UseTrueColours(TerminalControls& controls) {
  for (std::size_t ansi = 0; ansi < 16; ++ansi) {
    // The terminal's colour numbers are the ANSI order; the PC's swap red
    // and blue, and the swap is its own inverse.
    const Rgb& c = kStandardPalette[kPcToAnsi[ansi]];
    const std::string rgb = std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
    controls.foreground[ansi] = "\x1b[38;2;" + rgb;
    controls.background[ansi] = "\x1b[48;2;" + rgb;
  }
}

}  // namespace giudizio
