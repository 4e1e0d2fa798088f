// The line buffers of the two text panels and the small operations that fill
// them: append a fragment, append a drawn entry, append a blank, cut a line
// at the panel's width, move on to a fresh line.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

inline constexpr int kPanelLines = 20;
// The lines a composer has room for. The screen's panels use 20 of them; the
// judgments written out whole (long names and subjects) may use them all.
inline constexpr int kComposerLines = 32;
inline constexpr int kWideLimit = 46;    // panel 1's width
inline constexpr int kNarrowLimit = 22;  // panel 2's width

struct Composer {
  // [panel][line]: panels 1 (narrative) and 2 (synthetic), lines 1 to
  // `line_limit`; slot 0 of either index stays empty.
  std::array<std::array<std::string, kComposerLines + 1>, 3> panel_lines;
  // The last line a panel holds: 20 on the screen, kComposerLines for the
  // judgments written out whole, so that no text of theirs is dropped.
  std::int16_t line_limit = kPanelLines;
  std::int16_t panel_no = 0;
  std::int16_t line_no = 0;  // 1 to line_limit, or one more once the text has run past the panel
  // line_no at the end of the last narrative, which the synthetic judgment
  // moves on: the narrative is written out whole down to this line.
  std::int16_t narrative_last_line = 0;
  std::string current_word;
  std::int16_t list_no = 0;
  std::int16_t draw_index = 0;

  // Where the text goes once it runs past the last line: it is never shown,
  // and each cut or new line empties it, so the panel's lines are all there is.
  std::string past_last_line;

  // The codes that take two columns where the text is shown: the stand-ins
  // of wide characters (小明) in the judgments written out; none on the
  // screen. Wrapping and justifying count columns by it.
  std::array<bool, 256> double_width{};

  std::string& PanelLines(int panel, int line) {
    return panel_lines.at(static_cast<std::size_t>(panel)).at(static_cast<std::size_t>(line));
  }
  const std::string& PanelLines(int panel, int line) const {
    return panel_lines.at(static_cast<std::size_t>(panel)).at(static_cast<std::size_t>(line));
  }

  friend bool operator==(const Composer&, const Composer&) = default;
};

// The columns `line` takes (a code of `double_width` two).
std::size_t Columns(const Composer& composer, std::string_view line);
// How many bytes of `line` fit in `columns` columns.
std::size_t BytesWithin(const Composer& composer, std::string_view line, std::size_t columns);

// PanelLines(PanelNo, LineNo), or the discarded line past the panel.
std::string& CurrentLine(Composer& composer);

// Appends CurrentWord to the current line; never cuts.
void AppendWord(Composer& composer);
// Draws an entry of list ListNo into CurrentWord (DrawIndex keeps its index)
// and appends it; never cuts, so the line ends with the entry.
void DrawWord(Composer& composer, const WordLists& lists, IndexSource& random);
// Appends one blank, then WrapWide.
void AppendBlank(Composer& composer);
// Cuts the current line at the last blank at or before column 47, and each
// line the cut makes, moving LineNo along; the blank of each cut goes.
void WrapWide(Composer& composer);
// The same at 22 columns, the search starting at column 22.
void WrapNarrow(Composer& composer);
// LineNo moves on unless the current line is empty.
void NextLineIfUsed(Composer& composer);

// The composing routines' shorthands: CurrentWord = text and AppendWord;
// ListNo = list and DrawWord; the current line set to a whole text.
void Append(Composer& composer, std::string_view text);
void Draw(Composer& composer, std::int16_t list, const WordLists& lists, IndexSource& random);
void SetCurrentLine(Composer& composer, std::string_view text);
// LineNo = line, or the place past the panel for a line beyond the last.
void MoveToLine(Composer& composer, int line);

}  // namespace giudizio
