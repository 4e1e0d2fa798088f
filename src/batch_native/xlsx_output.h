// The class as an .xlsx spreadsheet (libxlsxwriter): a header row, then a row
// for each pupil with the roster's own columns and the judgments of each
// round in wrapped cells, columns wide enough to read.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "batch/batch_output.h"
#include "batch/roster.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// The most columns a sheet may have.
inline constexpr std::size_t kXlsxMaxColumns = 16384;

// Composes the roster's judgments and hands the spreadsheet's bytes to
// `write` in pieces (stopping when it returns false). The workbook is made in
// an unnamed temporary file. Returns "" or the Italian message of what failed.
std::string WriteXlsx(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                      const std::function<bool(std::string_view)>& write);

}  // namespace giudizio
