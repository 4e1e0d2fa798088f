// giudizio --print: the judgments composed without the interactive screens,
// for one pupil or a whole class, written in UTF-8 as the panels would show
// them (plain text, CSV, JSON or an HTML page) to standard output or a file.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/print/print_options.h"
#include "compose/composer.h"
#include "compose/student_record.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// What a batch run takes from the system: standard input (for --class -) and
// the generator's start when no --seed is given. Tests fix both.
struct PrintEnvironment {
  std::istream* in = nullptr;                       // nullptr: std::cin
  std::function<std::uint32_t()> random_start;      // empty: SystemRandomStart
};

// 24 bits from the system's random source (getrandom), so that runs started
// in the same instant draw differently.
std::uint32_t SystemRandomStart();

// Runs the print mode on the whole command line (argv[0] is the program's
// name, "--print" stands among the rest). Returns the exit status: 0 when
// the judgments are written (or the help), 2 when an option is wrong or
// missing or the roster has bad lines (nothing is written then), 1 when the
// output cannot be written. The generator starts from --seed, or from the
// system's random source, and runs on without reseeding.
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err);
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err, const PrintEnvironment& environment);

// The pupils' judgments in the options' format: options.count rounds for
// each pupil (the narrative, then the synthetic of each, as the options
// ask), handed to `write` in pieces; stops when `write` returns false.
// `headings` and `title` as for ClassWriter.
void WriteJudgments(const PrintOptions& options, const std::vector<StudentRecord>& pupils, bool headings,
                    const std::string& title, const WordLists& lists, IndexSource& random,
                    const std::function<bool(std::string_view)>& write);

// One judgment as printed, appended to `text` in UTF-8: the panel's lines
// as shown (the narrative justified, and whole even where it runs past the
// 16 lines the screen shows), without trailing blanks and without the empty
// lines at its end, each ending in a line feed.
void AppendNarrative(std::string& text, const Composer& composer);
void AppendSynthetic(std::string& text, const Composer& composer);

}  // namespace giudizio
