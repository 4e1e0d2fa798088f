// Bytes for the whole terminal, whatever its size, beyond the 80 × 25 frame
// that FrameWriter keeps: the clear that leaves every cell blank in the
// given colours, and the notice shown while the terminal is too small. Each
// starts from a known state (attributes off, the cursor placed by an
// absolute move), so nothing depends on what was written before, and no
// cell is left to the terminal's own erase in a background colour, which
// terminals without back-colour-erase (screen, tmux) do not honour. Pure:
// controls in, bytes out.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frontends/terminal/output/frame_writer.h"

namespace giudizio {

struct WholeTerminalControls {
  std::function<std::string(int row, int column)> move_to;  // cup, to any cell
  std::string clear;                                        // clear: blank with the default colours
  bool back_colour_erase = false;                           // bce: clear fills with the background colour
  bool wraps_early = false;                                 // auto margins without the delayed wrap
  TerminalControls looks;  // reset, bold, reverse, colours, acs (not the moves)
};

// Every cell of a rows × columns terminal blank in the look of `blank`,
// attributes off at the end.
std::string ClearBytes(const WholeTerminalControls& controls, int rows, int columns, const PaintCell& blank);

// The notice's text cut into lines no wider than columns, word by word (a
// word longer than a line is cut), at most rows lines.
std::vector<std::u32string> NoticeLines(const std::u32string& text, int columns, int rows);

// The terminal cleared to `blank`, then each line from the first row's first
// column, each cell drawn as `paint` gives it; attributes off at the end.
std::string NoticeBytes(const WholeTerminalControls& controls, int rows, int columns, const PaintCell& blank,
                        const std::vector<std::u32string>& lines, const std::function<PaintCell(char32_t)>& paint);

}  // namespace giudizio
