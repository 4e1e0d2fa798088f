// The records of a CSV text as spreadsheets and register exports write it
// (RFC 4180): fields split by one separator, quoted fields that may hold the
// separator, doubled quotes and line ends, records ending in LF or CRLF.
//
// Hand-written rather than taken from libcsv: every bad line of a roster must
// be reported with the line it starts on, and the reading must go on after
// one; libcsv's callbacks carry no position and its strict mode stops at the
// first error. The whole grammar is the state machine below.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

struct CsvRecord {
  std::size_t line = 0;  // the line, from 1, on which the record starts
  std::vector<std::string> fields;
  std::string problem;  // an Italian message when the record is malformed
};

// The separator of a roster: whichever of ; , and tab occurs most often
// outside quotes in its first line that is not blank (";" when none does,
// and on a tie in that order: ; tab ,).
char DetectSeparator(std::string_view text);

// The records of `text` one at a time, so that a roster is read without a
// copy of it in records. A record that is only empty fields (a blank line,
// or ";;;" as spreadsheets write an empty row) is left out. A record keeps
// at most kMaxFields fields: a line with more (a line of nothing but
// separators) is no roster's, and its record has only a problem that says so.
class CsvReader {
 public:
  static constexpr std::size_t kMaxFields = 1024;
  static constexpr std::size_t kMaxFieldBytes = 64 * 1024;

  CsvReader(std::string_view text, char separator) : text_(text), separator_(separator) {}

  // The next record, or false at the end of the text.
  bool Next(CsvRecord& record);
  // The line after the last record given (where the next one may start).
  std::size_t line() const { return line_; }

 private:
  std::size_t LineEnd(std::size_t at) const;
  bool ReadRecord(CsvRecord& record);
  std::size_t SkipFields(std::size_t at);

  std::string_view text_;
  char separator_;
  std::size_t at_ = 0;
  std::size_t line_ = 1;
  std::size_t fields_seen_ = 0;
  bool ended_ = false;
};

// Every record of `text`, as CsvReader gives them.
std::vector<CsvRecord> ReadCsv(std::string_view text, char separator);

}  // namespace giudizio
