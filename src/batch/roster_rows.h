// A roster as a table: each row with the line (or the sheet's row number) it
// comes from and its cells as UTF-8 text, as the spreadsheet shows them. CSV
// text, a spreadsheet read natively and a spreadsheet read by the browser
// page all become rows, and the same roster rules read the pupils from them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace giudizio {

struct RosterRow {
  std::size_t line = 0;            // from 1: the text's line, or the sheet's row
  std::vector<std::string> cells;  // UTF-8
  std::string problem;             // an Italian message when the row could not be read whole
};

// How large a sheet may be: a class never comes near, and a hostile file
// stops here before it fills the memory.
inline constexpr std::size_t kSheetMaxColumns = 1024;
inline constexpr std::size_t kSheetMaxCells = 1u << 19;
// 100,000 pupils, their header and ten title rows.
inline constexpr std::size_t kSheetMaxRows = 100011;
inline constexpr std::size_t kSheetMaxTextBytes = 16u << 20;

}  // namespace giudizio
