// An .xlsx, .ods or flat .fods file read as the rows of one of its sheets
// (batch/sheet_reader.h), the zip opened and inflated by libzip.
#pragma once

#include <string_view>

#include "batch/file_kind.h"
#include "batch/sheet_reader.h"

namespace giudizio {

// The rows of the sheet `sheet` (its name, or its number from 1; empty for
// the first) of a spreadsheet file. The kind, when the caller knows it
// (kXlsx, kOds or kFlatOds), saves looking into the zip again; kZip lets
// the entries tell, and a zip that is no spreadsheet gets its
// NotARosterMessage.
SheetRows ReadSpreadsheet(std::string_view bytes, FileKind kind, std::string_view sheet);

}  // namespace giudizio
