// The class as an .xlsx spreadsheet, on the command line and in the page
// alike: the parts of batch/xlsx_parts in a zip (batch/zip_writer), the
// sheet's rows made, deflated and written as the judgments are composed, so
// that no more than a row of the sheet is ever held as XML.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "batch/batch_output.h"
#include "batch/roster.h"
#include "batch/zip_writer.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// Composes the roster's judgments and hands the spreadsheet's bytes to
// `write` in pieces (stopping when it returns false), each part deflated by
// `deflater` or, without one, stored. Returns "" or the Italian message of
// what made the spreadsheet impossible.
std::string WriteXlsx(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                      Deflater* deflater, const std::function<bool(std::string_view)>& write);

}  // namespace giudizio
