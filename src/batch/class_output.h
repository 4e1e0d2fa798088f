// The forms a class's judgments are written in as text: plain text as --print
// writes it, a spreadsheet (CSV), JSON for scripts, and one printable HTML
// page with a card per pupil. Plain data in, UTF-8 pieces out: no files, no
// options. (The .xlsx spreadsheet is xlsx_output's.)
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_output.h"
#include "batch/roster.h"

namespace giudizio {

class ClassWriter {
 public:
  // `columns`: the roster's own columns, which the CSV and the JSON carry (Roster::columns).
  ClassWriter(const BatchOutput& output, const std::vector<std::string>& columns, std::size_t pupils);

  void Begin(std::string& out);
  // A pupil's round `round` (from 0 to output.count - 1, in order).
  void Add(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments, std::string& out);
  void End(std::string& out);

 private:
  void AddText(const StudentRecord& student, std::size_t round, const PupilJudgments& judgments, std::string& out);
  void AddCsv(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments, std::string& out);
  void AddJson(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments, std::string& out);
  void AddHtml(const StudentRecord& student, const PupilJudgments& judgments, std::string& out);
  void CsvCell(std::string_view utf8, bool last, std::string& out) const;

  const BatchOutput& output_;
  const std::vector<std::string>& columns_;
  std::size_t pupils_;
  std::vector<std::string_view> cells_;
  bool first_ = true;
};

// Whether a spreadsheet opening a CSV would take a cell beginning so for a
// formula (=, +, -, @, or a tab or carriage return before one); a signed
// number alone (-3) is a number, not a formula.
bool OpensAFormula(std::string_view cell);

// Text escaped for HTML: & < > " and ' as character references.
std::string EscapeHtml(std::string_view utf8);
void AppendEscapedHtml(std::string& out, std::string_view utf8);

}  // namespace giudizio
