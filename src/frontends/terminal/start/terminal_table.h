// The terminals the program knows, one row each, and which of them it runs
// in: named once, by the name the terminal gives when asked (XTVERSION),
// else by what its environment says. Inside tmux or screen the terminal is
// the one they run in.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace giudizio {

enum class TerminalKind {
  kUnknown,
  kXterm,
  kKitty,
  kFoot,
  kWezTerm,
  kVte,  // GNOME Terminal, Terminator, Tilix and the other VTE terminals
  kKonsole,
  kAlacritty,
  kMlterm,
  kWindowsTerminal,
  kRxvt,
  kLinuxConsole,
};

// A capability a terminal has from a version on (the version as its name
// or environment gives it: 379 for xterm 379, 6800 for VTE 0.68);
// kAlways whatever the version, kNever not at all.
inline constexpr int kAlways = 0;
inline constexpr int kNever = 1 << 30;

struct TerminalRow {
  TerminalKind kind;
  std::string_view name;       // as people call it
  std::string_view xtversion;  // how its XTVERSION answer begins (any case), empty where it gives none
  int true_colour_from;        // draws 24-bit colours (CSI 38;2;r;g;b m) exactly
  int sextants_from;           // draws the sextants and eighth bars of U+1FB00 itself, whatever its font
  int repeats_from;            // repeats any character it has written (REP, CSI n b), not only ASCII
};

// Every row, the unknown terminal's first.
std::span<const TerminalRow> TerminalTable();
const TerminalRow& RowOf(TerminalKind kind);

// The terminal and its version (0 where unknown).
struct KnownTerminal {
  TerminalKind kind = TerminalKind::kUnknown;
  int version = 0;
  bool Has(int from) const { return from == kAlways || (from != kNever && version >= from); }
};

// What names the terminal: its XTVERSION answer, and its environment.
struct TerminalClues {
  std::string xtversion;         // empty where it gave none
  bool inside_multiplexer = false;  // TERM and TERM_PROGRAM are then tmux's or screen's
  std::string term;
  std::string term_program;
  std::string xterm_version;     // XTERM_VERSION, "XTerm(379)"
  std::string vte_version;       // VTE_VERSION, "6800"
  std::string kitty_window_id;   // KITTY_WINDOW_ID
  std::string wt_session;        // WT_SESSION
  std::string konsole_version;   // KONSOLE_VERSION, "221203"
  std::string alacritty_window;  // ALACRITTY_WINDOW_ID
};

// A name the terminal gave decides (an unknown one is the unknown
// terminal); without one, its environment: the variables a terminal sets
// for its programs, which stay through tmux and screen, and outside them
// TERM and TERM_PROGRAM.
KnownTerminal NameTerminal(const TerminalClues& clues);

}  // namespace giudizio
