#include "frontends/terminal/start/terminal_table.h"

#include <array>
#include <cctype>

namespace giudizio {
namespace {

using K = TerminalKind;

// xterm draws 24-bit colours exactly from patch 331 (direct colour); VTE
// draws the sextants itself from 0.65. The sextants elsewhere are left to
// the font, which may lack them (xterm, the Linux console, most others).
// REP repeats any character in xterm and kitty, as tried here; many other
// terminals repeat only ASCII, or nothing (older VTE and konsole).
constexpr std::array<TerminalRow, 12> kRows = {{
    {K::kUnknown, "unknown", "", kNever, kNever, kNever},
    {K::kXterm, "xterm", "xterm(", 331, kNever, kAlways},
    {K::kKitty, "kitty", "kitty", kAlways, kAlways, kAlways},
    {K::kFoot, "foot", "foot", kAlways, kAlways, kNever},
    {K::kWezTerm, "WezTerm", "wezterm", kAlways, kAlways, kNever},
    {K::kVte, "VTE", "vte", kAlways, 6500, kNever},
    {K::kKonsole, "konsole", "konsole", kAlways, kNever, kNever},
    {K::kAlacritty, "alacritty", "alacritty", kAlways, kNever, kNever},
    {K::kMlterm, "mlterm", "mlterm", kAlways, kNever, kNever},
    {K::kWindowsTerminal, "Windows Terminal", "", kAlways, kAlways, kNever},
    {K::kRxvt, "rxvt-unicode", "", kNever, kNever, kNever},
    {K::kLinuxConsole, "Linux console", "", kNever, kNever, kNever},
}};

std::string Lower(std::string_view text) {
  std::string out;
  for (char c : text) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// The first number in text (379 of "XTerm(379)"), 0 for none.
int FirstNumber(std::string_view text) {
  int value = 0;
  bool in_number = false;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = value < 100'000'000 ? value * 10 + (c - '0') : value;
      in_number = true;
    } else if (in_number) {
      break;
    }
  }
  return value;
}

KnownTerminal ByEnvironment(const TerminalClues& c) {
  // What the terminal sets for its programs, which stays inside tmux and screen.
  if (!c.kitty_window_id.empty()) return {K::kKitty};
  if (!c.wt_session.empty()) return {K::kWindowsTerminal};
  if (!c.vte_version.empty()) return {K::kVte, FirstNumber(c.vte_version)};
  if (!c.konsole_version.empty()) return {K::kKonsole, FirstNumber(c.konsole_version)};
  if (!c.alacritty_window.empty()) return {K::kAlacritty};
  if (!c.xterm_version.empty()) return {K::kXterm, FirstNumber(c.xterm_version)};
  if (c.inside_multiplexer) return {};
  // TERM and TERM_PROGRAM, which tmux and screen set for themselves.
  struct TermName {
    std::string_view prefix;
    bool whole;  // the whole of TERM, not how it begins
    TerminalKind kind;
  };
  static constexpr TermName kTerms[] = {
      {"xterm-kitty", true, K::kKitty},   {"foot", false, K::kFoot},     {"wezterm", true, K::kWezTerm},
      {"alacritty", true, K::kAlacritty}, {"mlterm", false, K::kMlterm}, {"rxvt", false, K::kRxvt},
      {"linux", true, K::kLinuxConsole},
  };
  const std::string term = Lower(c.term);
  for (const TermName& t : kTerms)
    if (t.whole ? term == t.prefix : term.starts_with(t.prefix)) return {t.kind};
  if (Lower(c.term_program) == "wezterm") return {K::kWezTerm};
  return {};
}

}  // namespace

std::span<const TerminalRow> TerminalTable() { return kRows; }

const TerminalRow& RowOf(TerminalKind kind) {
  for (const TerminalRow& row : kRows)
    if (row.kind == kind) return row;
  return kRows[0];
}

KnownTerminal NameTerminal(const TerminalClues& clues) {
  if (clues.xtversion.empty()) return ByEnvironment(clues);
  const std::string name = Lower(clues.xtversion);
  for (const TerminalRow& row : kRows)
    if (!row.xtversion.empty() && name.starts_with(row.xtversion))
      return {row.kind, FirstNumber(std::string_view(clues.xtversion).substr(row.xtversion.size()))};
  return {};
}

}  // namespace giudizio
