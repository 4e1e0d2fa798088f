// The strings of the terminal description that curses has loaded (newterm):
// the controls the frames are written with, the keys' sequences, the bytes
// that give the terminal back.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "frontends/terminal/output/frame_writer.h"
#include "frontends/terminal/input/key_decoder.h"
#include "frontends/terminal/output/whole_terminal.h"

namespace giudizio {

// Every string taken from the description is written without its padding
// (the $<5> of terminals that needed time to act: a terminal emulator needs
// none, and the marker would show as text).
std::string WithoutPadding(std::string_view text);

// A capability's string, without padding; empty where absent.
std::string TerminalString(const char* name);

// A capability expanded with its arguments, without padding.
std::string Expand(const char* name, int first = 0, int second = 0);

// The controls of the 80 × 25 cells, in `colours` colours, for a frame whose
// top-left cell is the terminal's row top and column left (0-based).
TerminalControls TerminfoControls(int colours, int top = 0, int left = 0);

// The controls for the whole terminal, whatever its size.
WholeTerminalControls WholeControls(int colours);

// Whether writing the last column wraps at once (auto margins without the
// delayed wrap).
bool WrapsEarly();

// The sequences the description names for the PC's keys.
std::vector<std::pair<std::string, KeyStroke>> DescribedKeys();

// What puts the terminal back as it was found: attributes off, the screen
// cleared in the default colours, the cursor shown, the keypad in its normal
// mode, the alternate screen left, attributes off again.
std::string RestoreBytes();

// What takes the terminal again after RestoreBytes, as curses took it: the
// alternate screen, the keypad's program mode, the cursor hidden.
std::string RetakeBytes();

}  // namespace giudizio
