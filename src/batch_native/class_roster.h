// A roster file's pupils, whatever the file is: CSV or tab-separated text,
// an .xlsx or .ods spreadsheet, or a file that is no roster, told apart by
// its first bytes (batch/file_kind.h).
#pragma once

#include <string_view>

#include "batch/roster.h"

namespace giudizio {

// The pupils of the roster `bytes`, named `name` in the messages; `sheet` is
// the spreadsheet's sheet to read (its name or number, empty for the first);
// text is one sheet, so any other than the first is an error there.
Roster ReadClassRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs,
                       std::string_view sheet);

}  // namespace giudizio
