// The rows of a sheet as its reader meets the cells: empty cells and rows
// take no room, the limits of a roster's sheet are kept as it grows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/roster_rows.h"

namespace giudizio {

class SheetBuilder {
 public:
  // The cell at row `line` (from 1) and column `column` (from 0), given in
  // reading order; an empty text is an empty cell. Returns false once a
  // limit is passed (then error() says which).
  bool Cell(std::size_t line, std::size_t column, std::string text);

  // The row at `line` is hidden in the sheet: noted when it holds anything.
  void Hidden(std::size_t line) {
    if (!rows_.empty() && rows_.back().line == line && (hidden_.empty() || hidden_.back() != line))
      hidden_.push_back(line);
  }

  std::vector<std::size_t> TakeHidden() { return std::move(hidden_); }
  std::vector<RosterRow> TakeRows() {
    if (!rows_.empty()) rows_.back().cells.shrink_to_fit();
    return std::move(rows_);
  }
  const std::string& error() const { return error_; }

 private:
  std::vector<RosterRow> rows_;
  std::vector<std::size_t> hidden_;
  std::size_t cells_ = 0;
  std::size_t text_bytes_ = 0;
  std::string error_;
};

}  // namespace giudizio

namespace giudizio {

// Which of the sheets `names` (in the file's order) `wanted` means: its name
// (in any case), or its number from 1; the first when empty. Returns the
// index, or -1 and the Italian message that lists the sheets.
int ChooseSheet(const std::vector<std::string>& names, std::string_view wanted, std::string& error);

}  // namespace giudizio
