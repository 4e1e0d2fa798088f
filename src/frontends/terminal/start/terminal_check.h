// Whether the program can run in the terminal it was started from: checked
// before anything is drawn, so that a wrong start ends with one clear line.
#pragma once

#include <optional>
#include <string>

namespace giudizio {

// nullopt when standard input and output are a terminal whose type has a
// description with cursor addressing; otherwise the one-line Italian message
// (UTF-8, no line end) that names the cause.
std::optional<std::string> CheckTerminal();

// What the terminfo description of term says of colours and line pieces
// (nothing where there is none).
struct TerminalDescription {
  int colours = 0;            // colors
  bool true_colour = false;   // the RGB flag, or tmux's Tc
  std::string acsc;           // its line-drawing set
};
TerminalDescription ReadTerminalDescription(const char* term);

// The value of TERM as it may appear in a message: at most 40 printable ASCII
// characters, anything else as '?'.
std::string ShownTerminalName(const char* term);

}  // namespace giudizio
