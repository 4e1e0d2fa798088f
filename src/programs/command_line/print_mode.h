// giudizio --print: the command line of the class layer (batch/), for one
// pupil or a whole class: the options read, the roster loaded, the judgments
// written to standard output or atomically to a file.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "programs/command_line/print_options.h"

namespace giudizio {

// What a batch run takes from the system: standard input (for --class -) and
// the generator's start when no --seed is given. Tests fix both.
struct PrintEnvironment {
  std::istream* in = nullptr;                       // nullptr: std::cin
  // The descriptor `in` reads, for the check that --output is not the roster
  // itself; -1 when it reads none. Standard input when `in` is nullptr.
  int input_fd = -1;
  // The descriptor `out` writes to, for the check that a spreadsheet does not
  // go to a terminal; -1 when it writes to none.
  int out_fd = -1;
  std::function<std::uint32_t()> random_start;      // empty: SystemRandomStart
};

// 24 bits from the system's random source (getrandom), so that runs started
// in the same instant draw differently.
std::uint32_t SystemRandomStart();

// The exit status when memory runs out (EX_SOFTWARE, as for any other
// failure of the program itself).
inline constexpr int kOutOfMemoryStatus = 70;

// Runs the print mode on the whole command line (argv[0] is the program's
// name, "--print" stands among the rest). Returns the exit status: 0 when
// the judgments are written (or the help), 2 when an option is wrong or
// missing or the roster has bad lines (nothing is written then), 1 when the
// output cannot be written, kOutOfMemoryStatus when memory runs out (nothing
// is written to --output then). The generator starts from --seed, or from the
// system's random source, and runs on without reseeding. The first form
// runs on the process's standard input and output.
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err);
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err, const PrintEnvironment& environment);

}  // namespace giudizio
