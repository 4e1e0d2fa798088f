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

// Every record of `text`. A record that is only empty fields (a blank line,
// or ";;;" as spreadsheets write an empty row) is left out.
std::vector<CsvRecord> ReadCsv(std::string_view text, char separator);

}  // namespace giudizio
