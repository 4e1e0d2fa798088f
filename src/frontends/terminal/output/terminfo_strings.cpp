#include "frontends/terminal/output/terminfo_strings.h"

#include <cctype>
#include <string>
#include <string_view>

#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace giudizio {
namespace {

constexpr int kRows = TerminalControls::kRows;
constexpr int kColumns = TerminalControls::kColumns;

// A cursor movement is usable when it cannot be taken for anything else: a
// line feed may become CR LF, a blank would overwrite a cell.
std::string Movement(std::string bytes) {
  if (bytes.find('\n') != std::string::npos || bytes.find(' ') != std::string::npos) return {};
  return bytes;
}

}  // namespace

std::string WithoutPadding(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '$' && i + 1 < text.size() && text[i + 1] == '<') {
      // $<5>, $<2.5*>, $<20/>: a number, then * and / in either order.
      std::size_t j = i + 2;
      bool digits = false;
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || text[j] == '.')) {
        digits = digits || text[j] != '.';
        ++j;
      }
      while (j < text.size() && (text[j] == '*' || text[j] == '/')) ++j;
      if (digits && j < text.size() && text[j] == '>') {
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

std::string TerminalString(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return WithoutPadding(value);
}

namespace {

// The cursor move of nearly every terminal, which is written here without
// going through tiparm: the tables take 2,000 of them at start.
constexpr std::string_view kAnsiMove = "\x1b[%i%p1%d;%p2%dH";

// format (already without padding) expanded with its arguments.
std::string ExpandFormat(const std::string& format, int first, int second) {
  if (format.empty()) return {};
  if (format == kAnsiMove && first >= 0 && second >= 0)
    return "\x1b[" + std::to_string(first + 1) + ";" + std::to_string(second + 1) + "H";
  const char* expanded = tiparm(format.c_str(), first, second);
  if (expanded == nullptr) return {};
  std::string out(expanded);
  return out.find("$<") == std::string::npos ? out : WithoutPadding(out);
}

// Every control of TerminalControls but the movements.
void AddLooks(TerminalControls& c, int colours) {
  // setf and setb count their colours in the PC's order (1 blue, 4 red).
  const std::string setaf = TerminalString("setaf");
  const bool ansi = !setaf.empty();
  const std::string foreground = ansi ? setaf : TerminalString("setf");
  const std::string background = TerminalString(ansi ? "setab" : "setb");
  for (int n = 0; n < 16 && n < colours; ++n) {
    const int pc = (n & ~5) | (n & 1) << 2 | (n & 4) >> 2;
    c.foreground[static_cast<std::size_t>(n)] = ExpandFormat(foreground, ansi ? n : pc, 0);
    c.background[static_cast<std::size_t>(n)] = ExpandFormat(background, ansi ? n : pc, 0);
  }
  c.reset = TerminalString("sgr0");
  c.bold = TerminalString("bold");
  c.reverse = TerminalString("rev");
  c.enter_acs = TerminalString("smacs");
  c.exit_acs = TerminalString("rmacs");
}

}  // namespace

std::string Expand(const char* name, int first, int second) { return ExpandFormat(TerminalString(name), first, second); }

TerminalControls TerminfoControls(int colours, int top, int left) {
  TerminalControls c;
  // Each format is looked up once: the tables take 2,000 cursor moves.
  const std::string cup = TerminalString("cup");
  c.move_to.reserve(kRows * kColumns);
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column) c.move_to.push_back(ExpandFormat(cup, top + row, left + column));
  if (const std::string home = Movement(TerminalString("home"));
      top == 0 && left == 0 && !home.empty() && home.size() < c.move_to[0].size())
    c.move_to[0] = home;
  const std::string hpa = TerminalString("hpa");
  for (int column = 0; column < kColumns; ++column) c.to_column.push_back(Movement(ExpandFormat(hpa, left + column, 0)));
  c.right.emplace_back();
  const std::string cuf = TerminalString("cuf");
  for (int n = 1; n < kColumns; ++n) {
    std::string right = Movement(ExpandFormat(cuf, n, 0));
    if (n == 1) {
      const std::string one = Movement(TerminalString("cuf1"));
      if (!one.empty() && (right.empty() || one.size() < right.size())) right = one;
    }
    c.right.push_back(right);
  }
  // A carriage return goes to the terminal's first column, the frame's only
  // when the frame starts there.
  if (left == 0) c.carriage_return = Movement(TerminalString("cr"));
  // rep writes its character and repeats it; what follows the character
  // repeats the one written before it, whatever its bytes.
  if (const std::string rep = TerminalString("rep"); !rep.empty()) {
    c.repeat.emplace_back();
    for (int n = 1; n < kColumns && c.repeat.size() == static_cast<std::size_t>(n); ++n) {
      const std::string expanded = ExpandFormat(rep, 'x', n + 1);
      if (expanded.size() > 1 && expanded[0] == 'x' && expanded.find('x', 1) == std::string::npos)
        c.repeat.push_back(expanded.substr(1));
    }
    if (c.repeat.size() != static_cast<std::size_t>(kColumns)) c.repeat.clear();
  }
  AddLooks(c, colours);
  return c;
}

WholeTerminalControls WholeControls(int colours) {
  WholeTerminalControls w;
  w.move_to = [](int row, int column) { return Expand("cup", row, column); };
  w.clear = TerminalString("clear");
  w.back_colour_erase = tigetflag("bce") > 0;
  w.wraps_early = WrapsEarly();
  AddLooks(w.looks, colours);
  return w;
}

bool WrapsEarly() { return tigetflag("am") > 0 && tigetflag("xenl") <= 0; }

std::vector<std::pair<std::string, KeyStroke>> DescribedKeys() {
  struct Named {
    const char* capability;
    KeyStroke key;
  };
  static const Named kKeys[] = {
      {"kcuu1", KeyStroke::Scan(scan::kUp)},       {"kcud1", KeyStroke::Scan(scan::kDown)},
      {"kcub1", KeyStroke::Scan(scan::kLeft)},     {"kcuf1", KeyStroke::Scan(scan::kRight)},
      {"khome", KeyStroke::Scan(scan::kHome)},     {"kend", KeyStroke::Scan(scan::kEnd)},
      {"kpp", KeyStroke::Scan(scan::kPageUp)},     {"knp", KeyStroke::Scan(scan::kPageDown)},
      {"kich1", KeyStroke::Scan(scan::kInsert)},   {"kdch1", KeyStroke::Scan(scan::kDelete)},
      {"kf1", KeyStroke::Function(1)},             {"kf2", KeyStroke::Function(2)},
      {"kf3", KeyStroke::Function(3)},             {"kf4", KeyStroke::Function(4)},
      {"kf5", KeyStroke::Function(5)},             {"kf6", KeyStroke::Function(6)},
      {"kf7", KeyStroke::Function(7)},             {"kf8", KeyStroke::Function(8)},
      {"kf9", KeyStroke::Function(9)},             {"kf10", KeyStroke::Function(10)},
      {"kf11", KeyStroke::Scan(scan::kF11)},       {"kf12", KeyStroke::Scan(scan::kF12)},
      {"kcbt", KeyStroke::Scan(scan::kShiftTab)},  {"kent", KeyStroke::Character(13)},
  };
  std::vector<std::pair<std::string, KeyStroke>> keys;
  for (const Named& named : kKeys) keys.emplace_back(TerminalString(named.capability), named.key);
  return keys;
}

std::string RestoreBytes() {
  // The clear, in the default colours, is what a terminal without an
  // alternate screen (linux, screen by default) keeps; leaving the alternate
  // screen may bring back attributes saved with the cursor (foot restores
  // those of the last ESC 7): they are turned off again after it.
  const std::string reset = TerminalString("sgr0");
  return reset + TerminalString("clear") + TerminalString("cnorm") + TerminalString("rmkx") +
         TerminalString("rmcup") + reset;
}

std::string RetakeBytes() { return TerminalString("smcup") + TerminalString("smkx") + TerminalString("civis"); }

}  // namespace giudizio
