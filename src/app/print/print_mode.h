// giudizio --print: the judgments composed without the interactive screens
// and written to standard output in UTF-8, as the panels would show them.
#pragma once

#include <iosfwd>
#include <string>

#include "app/print/print_options.h"
#include "compose/composer.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// Runs the print mode on the whole command line (argv[0] is the program's
// name, "--print" stands among the rest). Returns the exit status: 0 when
// the judgments are written (or the help), 2 when an option is wrong or
// missing, 1 when the output cannot be written. The draws start from the
// generator's state at process start and read the clock before every draw,
// as the program does.
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err);
// The same with the clock that the draws read; tests fix it.
int RunPrintMode(int argc, char** argv, std::ostream& out, std::ostream& err, TimeSourceRandom::TimeSource clock);

// Composes options.count rounds (the narrative, then the synthetic judgment
// of each, as the options ask) and writes them to `out`.
void WriteJudgments(const PrintOptions& options, const WordLists& lists, IndexSource& random, std::ostream& out);

// One judgment as printed, appended to `text` in UTF-8: lines 1 to 16 of the
// panel as shown (the narrative justified), without trailing blanks and
// without the empty lines at its end, each ending in a line feed.
void AppendNarrative(std::string& text, const Composer& composer);
void AppendSynthetic(std::string& text, const Composer& composer);

}  // namespace giudizio
