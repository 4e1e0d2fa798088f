// The forms a class's judgments are written in: plain text as --print writes
// it, a spreadsheet (CSV), JSON for scripts, and one printable HTML page with
// a card per pupil. Plain data in, UTF-8 pieces out: no files, no options.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compose/student_record.h"

namespace giudizio {

enum class BatchFormat { kText, kCsv, kJson, kHtml };

// What a run writes, as the command line or the page describes it.
struct BatchOutput {
  BatchFormat format = BatchFormat::kText;
  bool narrative = true;
  bool synthetic = true;
  std::uint64_t count = 1;  // rounds for each pupil, each with fresh draws
  // Whether the text form names each pupil before the judgments (a class
  // does; one pupil on its own does not, so that it prints as it always has).
  bool headings = true;
  char separator = ';';  // between the CSV's cells
  std::string title;     // the HTML page's title, UTF-8
};

// One round of judgments for one pupil, in UTF-8 as printed: each line
// ending in a line feed; empty when that judgment was not asked for.
struct PupilJudgments {
  std::string narrative;
  std::string synthetic;
};

class ClassWriter {
 public:
  ClassWriter(const BatchOutput& output, std::size_t pupils);

  void Begin(std::string& out);
  // A pupil's round `round` (from 0); the student record is in code page 437.
  void Add(const StudentRecord& student, std::size_t round, const PupilJudgments& judgments, std::string& out);
  void End(std::string& out);

 private:
  void AddText(const StudentRecord& student, std::size_t round, const PupilJudgments& judgments, std::string& out);
  void AddCsv(const StudentRecord& student, const PupilJudgments& judgments, std::string& out);
  void AddJson(const StudentRecord& student, const PupilJudgments& judgments, std::string& out);
  void AddHtml(const StudentRecord& student, const PupilJudgments& judgments, std::string& out);
  void CsvCell(std::string_view utf8, bool last, std::string& out) const;

  const BatchOutput& output_;
  std::size_t pupils_;
  bool first_ = true;
};

// Text escaped for HTML: & < > " and ' as character references.
std::string EscapeHtml(std::string_view utf8);

}  // namespace giudizio
