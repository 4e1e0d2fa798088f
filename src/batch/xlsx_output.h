// The class as an .xlsx spreadsheet, on the command line and in the page
// alike: the parts of batch/xlsx_parts in a zip (batch/zip_writer), the
// sheet's rows made, deflated and written as the judgments come, so that no
// more than a row of the sheet is ever held as XML.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_output.h"
#include "batch/roster.h"
#include "batch/xlsx_parts.h"
#include "batch/zip_writer.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// The spreadsheet of `roster`'s pupils, handed to `write` in pieces
// (stopping when it returns false), each part deflated by `deflater` or,
// without one, stored.
class XlsxWriter {
 public:
  XlsxWriter(const BatchOutput& output, const Roster& roster, Deflater* deflater,
             std::function<bool(std::string_view)> write);

  // The Italian message of why the class cannot be a spreadsheet (more
  // columns than a sheet has), or "": nothing is written with one.
  const std::string& Problem() const { return problem_; }
  // A pupil's round `round` (from 0 to output.count - 1, in order); returns
  // whether to go on.
  bool Add(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments);
  // The archive ended: "" or the Italian message of what made it impossible.
  std::string End();

 private:
  const BatchOutput& output_;
  const Roster& roster_;
  std::string problem_;
  ZipWriter zip_;
  XlsxSheetXml sheet_;
  std::string xml_;  // the sheet's rows not yet handed to the zip
  std::vector<std::string_view> cells_;
};

// Composes the roster's judgments from `random` and writes them as
// XlsxWriter does. Returns "" or the Italian message of what made the
// spreadsheet impossible.
std::string WriteXlsx(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                      Deflater* deflater, const std::function<bool(std::string_view)>& write);

}  // namespace giudizio
