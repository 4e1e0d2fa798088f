// The forms the judgments are written in (--format): plain text as --print
// writes it, a spreadsheet (CSV), JSON for scripts, and one printable HTML
// page with a card per pupil.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "app/print/print_options.h"
#include "compose/student_record.h"

namespace giudizio {

// One round of judgments for one pupil, in UTF-8 as printed: each line
// ending in a line feed; empty when that judgment was not asked for.
struct PupilJudgments {
  std::string narrative;
  std::string synthetic;
};

class ClassWriter {
 public:
  // `headings`: whether the text form names each pupil (a class does, one
  // pupil on its own does not, so that it prints as it always has).
  // `title` names the page of the HTML form (UTF-8).
  ClassWriter(const PrintOptions& options, bool headings, std::string title, std::size_t pupils);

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

  PrintFormat format_;
  bool narrative_, synthetic_;
  bool headings_;
  char separator_;
  std::string title_;
  std::size_t pupils_;
  bool first_ = true;
};

// Text escaped for HTML: & < > " and ' as character references.
std::string EscapeHtml(std::string_view utf8);

}  // namespace giudizio
