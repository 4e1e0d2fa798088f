// The options of the judgments on standard output (giudizio --print): what
// they are, how they are read and checked, and the help that explains them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compose/student_record.h"

namespace giudizio {

struct PrintOptions {
  StudentRecord student;  // in code page 437, as the field editor would leave it
  bool narrative = true;
  bool synthetic = true;
  std::uint64_t count = 1;  // rounds, each with fresh draws
  bool help = false;
};

// The options read from the arguments, or the Italian message (UTF-8) of the
// first thing wrong with them.
struct PrintOptionsResult {
  PrintOptions options;
  std::string error;  // empty when the options are good
};

// Reads the arguments after the program's name. "--print" itself may stand
// anywhere among them. Names and subject go through the field editor's
// rules: an option that the editor would refuse, cut or leave empty is an
// error naming the option.
PrintOptionsResult ReadPrintOptions(const std::vector<std::string_view>& arguments);

// The help text of --print, in Italian (UTF-8).
std::string_view PrintHelp();

}  // namespace giudizio
