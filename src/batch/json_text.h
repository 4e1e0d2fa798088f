// Text as JSON, for the JSON form and for the tools and the page that hand
// a roster's rows to tests.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/roster_rows.h"

namespace giudizio {

// A JSON string appended to `out`: the quote, the backslash and the control
// characters escaped; the rest, UTF-8 already, as it is.
void JsonString(std::string_view utf8, std::string& out);

// Rows as a JSON list of [line, cell, cell...], a row a line.
std::string RowsJson(const std::vector<RosterRow>& rows);

}  // namespace giudizio
