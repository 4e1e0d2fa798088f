// The command line. Without arguments the program runs in the terminal; the
// options are for asking what it is, and for the judgments on standard
// output, which have their own options.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

struct Options {
  enum class Action {
    kRun,      // the interactive program in the terminal
    kPrint,    // --print: the judgments on standard output (RunPrintMode)
    kHelp,     // --help
    kVersion,  // --version
    kWordsTemplate,  // --words-template: the built-in lists as a words file
    kError,    // an argument that is not an option of ours
  };
  Action action = Action::kRun;
  bool symbols = false;  // --symbols (or --simboli): the title's graphics as text symbols
  bool window = false;   // --window: the program in a desktop window
  bool square_pixels = false;  // --square-pixels: the window's picture with square pixels
  std::optional<std::string> words;  // --words (or --parole): the teacher's words file; empty for none
  std::string wrong_argument;  // for kError
  std::string error;           // for kError: what is wrong, when it is not an unknown argument
};

// Reads the arguments after the program's name. --print anywhere hands the
// whole command line to the print mode; otherwise the first of --help and
// --version wins, and an unknown argument is an error.
Options ParseOptions(const std::vector<std::string_view>& arguments);
Options ParseOptions(int argc, char** argv);

std::string HelpText();
std::string VersionText();
// "giudizio: opzione sconosciuta: «--x»." and the hint to --help.
std::string ErrorText(const Options& options);

// Answers --help, --version, --words-template and the errors: writes the
// text and returns the exit status (0, 0, 0 and 2). Requires an action other than kRun and kPrint.
int AnswerOptions(const Options& options, std::ostream& out, std::ostream& err);

}  // namespace giudizio
