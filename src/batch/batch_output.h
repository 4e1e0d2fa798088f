// What a class run writes, as plain data: the form and its choices, filled by
// the command line or by the page, and one round's judgments of one pupil.
#pragma once

#include <cstdint>
#include <string>

namespace giudizio {

enum class BatchFormat { kText, kCsv, kJson, kHtml, kXlsx };

struct BatchOutput {
  BatchFormat format = BatchFormat::kText;
  bool narrative = true;
  bool synthetic = true;
  // The plain form (paragraphs on one line each, for an electronic register)
  // in place of the panel form, in the text and the HTML forms. CSV, JSON and
  // the spreadsheet carry both forms whatever `plain` says.
  bool plain = false;
  std::uint64_t count = 1;  // rounds for each pupil, each with fresh draws
  // Whether the text form names each pupil before the judgments (a class
  // does; one pupil on its own does not, so that it prints as it always has).
  bool headings = true;
  char separator = ';';  // between the CSV's cells
  std::string title;     // the HTML page's title, UTF-8
};

// Whether the run writes each judgment's panel form, and its plain form.
bool WantsPanelForm(const BatchOutput& output);
bool WantsPlainForm(const BatchOutput& output);

// One round of judgments for one pupil, in UTF-8: each line ending in a line
// feed; empty when that judgment or that form was not asked for.
struct PupilJudgments {
  std::string narrative, synthetic;              // the panel form
  std::string plain_narrative, plain_synthetic;  // the plain form
};

}  // namespace giudizio
