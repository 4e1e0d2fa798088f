// The options of the judgments on standard output (giudizio --print): what
// they are, how they are read and checked, and the help that explains them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/batch_output.h"
#include "compose/student_record.h"

namespace giudizio {

struct PrintOptions {
  StudentRecord student;  // in UTF-8, in the batch form (one pupil)
  std::optional<std::string> subject;  // --subject as given (UTF-8): with --class, for pupils without one
  bool narrative = true;
  bool synthetic = true;
  bool plain = false;  // --plain: the judgments as plain paragraphs, for an electronic register
  std::uint64_t count = 1;  // rounds, each with fresh draws
  bool help = false;
  std::optional<std::string> class_file;  // --class: the roster's path, "-" for standard input
  std::string sheet;                      // --sheet: the spreadsheet's sheet, by name or number; empty for the first
  BatchFormat format = BatchFormat::kText;
  bool picture = false;  // --format png: the main screen of the pupil's judgments as a picture
  std::optional<char> separator;       // --separator, for --format csv
  std::optional<std::string> title;    // --title, for --format html (UTF-8)
  std::optional<std::string> output;   // --output: the file written atomically
  std::optional<std::uint32_t> seed;   // --seed: the generator's start, for a run that can be repeated
  std::optional<std::string> words;    // --words: the teacher's words file; empty for the built-in lists alone
};

// The options read from the arguments, or the Italian message (UTF-8) of the
// first thing wrong with them.
struct PrintOptionsResult {
  PrintOptions options;
  std::string error;  // empty when the options are good
};

// Reads the arguments after the program's name. "--print" itself may stand
// anywhere among them. Names and subject go through the batch rules
// (pupil_values.h): a value they refuse is an error naming the option; the
// subject only where a judgment uses it.
PrintOptionsResult ReadPrintOptions(const std::vector<std::string_view>& arguments);

// The help text of --print, in Italian (UTF-8).
std::string_view PrintHelp();

}  // namespace giudizio
