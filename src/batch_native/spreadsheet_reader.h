// An .xlsx or .ods file read as the rows of one of its sheets, each cell as
// the spreadsheet shows it (batch/cell_text.h), for the roster rules.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/file_kind.h"
#include "batch/roster_rows.h"

namespace giudizio {

struct SheetRows {
  std::vector<RosterRow> rows;  // the rows that hold anything, with their row numbers
  std::string error;            // an Italian message when the file or the sheet cannot be read
};

// The rows of the sheet `sheet` (its name, or its number from 1; empty for
// the first) of a spreadsheet file. The kind, when the caller knows it
// (kXlsx or kOds), saves looking into the zip again; kZip lets the entries
// tell, and a zip that is no spreadsheet gets its NotARosterMessage.
SheetRows ReadSpreadsheet(std::string_view bytes, FileKind kind, std::string_view sheet);

}  // namespace giudizio
