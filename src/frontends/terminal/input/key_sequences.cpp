// What the keys' control bytes and CSI and SS3 sequences stand for.
#include "frontends/terminal/input/key_sequences.h"

#include <algorithm>

namespace giudizio {
namespace {

using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;

KeyPress Key(PcKey key, unsigned modifiers = modifier::kNone) { return {key, modifiers}; }
KeyPress Letter(char c, unsigned modifiers) { return {*PcKeyOf(c), modifiers}; }

// Parameters of a CSI sequence: the first number and the modifier bits of
// the second (1 + bits; the lock keys' bits 64 and 128 left out).
struct CsiParameters {
  int first = 1;
  unsigned modifiers = 0;
};

CsiParameters ReadParameters(std::string_view params) {
  CsiParameters out;
  int index = 0;
  int value = -1;
  auto finish = [&] {
    if (index == 0 && value >= 0) out.first = value;
    if (index == 1 && value >= 1) out.modifiers = static_cast<unsigned>(value - 1) & 7;
    ++index;
    value = -1;
  };
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      finish();
    } else {
      out.first = -1;  // private parameters (<, =, >, ?): a report, not a key
      return out;
    }
  }
  finish();
  return out;
}

// The keys sent as CSI sequences, as xterm and its kin send them: a final
// letter (CSI A, or CSI 1 ; modifier A), or a number before ~ (CSI 5 ~, or
// CSI 5 ; modifier ~). The modifier is the second parameter of every one of
// them (tmux's tty-keys.c writes these as "\033[1;_A" templates); number 0
// stands for any number.
struct CsiKey {
  char final;
  int number;
  PcKey key;
};
constexpr CsiKey kCsiKeys[] = {
    {'A', 0, PcKey::kUp},        {'B', 0, PcKey::kDown},         {'C', 0, PcKey::kRight},
    {'D', 0, PcKey::kLeft},      {'H', 0, PcKey::kHome},         {'F', 0, PcKey::kEnd},
    {'P', 0, FunctionPcKey(1)},  {'Q', 0, FunctionPcKey(2)},     {'S', 0, FunctionPcKey(4)},
    {'~', 1, PcKey::kHome},      {'~', 7, PcKey::kHome},         {'~', 2, PcKey::kInsert},
    {'~', 3, PcKey::kDelete},    {'~', 4, PcKey::kEnd},          {'~', 8, PcKey::kEnd},
    {'~', 5, PcKey::kPageUp},    {'~', 6, PcKey::kPageDown},     {'~', 11, FunctionPcKey(1)},
    {'~', 12, FunctionPcKey(2)}, {'~', 13, FunctionPcKey(3)},    {'~', 14, FunctionPcKey(4)},
    {'~', 15, FunctionPcKey(5)}, {'~', 17, FunctionPcKey(6)},    {'~', 18, FunctionPcKey(7)},
    {'~', 19, FunctionPcKey(8)}, {'~', 20, FunctionPcKey(9)},    {'~', 21, FunctionPcKey(10)},
    {'~', 23, FunctionPcKey(11)}, {'~', 24, FunctionPcKey(12)},
};

}  // namespace

// The key a control byte typed alone comes from: Enter, Backspace and Tab
// whatever the terminal's habit (13 or 10, 127 or 8), else Ctrl with the key
// of the byte (Ctrl+A is 1, Ctrl+@ is Ctrl+2, Ctrl+\ is 28).
KeyPress ControlPress(std::uint8_t b) {
  switch (b) {
    case 8: case 127: return Key(PcKey::kBackspace);
    case 9: return Key(PcKey::kTab);
    case 10: case 13: return Key(PcKey::kEnter);
    case 27: return Key(PcKey::kEscape);
    case 0: return Letter('2', kCtrl);
    case 28: return Letter('\\', kCtrl);
    case 29: return Letter(']', kCtrl);
    case 30: return Letter('6', kCtrl);
    case 31: return Letter('-', kCtrl);
    default: return Letter(static_cast<char>('a' + b - 1), kCtrl);
  }
}

// Alt with a control byte: Alt+Enter, Alt+Backspace, Alt+Tab, and Alt with
// the letter of Ctrl+letter (a terminal sends Ctrl+Alt+A as Esc, 1).
std::optional<KeyPress> AltControlPress(std::uint8_t b) {
  switch (b) {
    case 8: case 127: return Key(PcKey::kBackspace, kAlt);
    case 9: return Key(PcKey::kTab, kAlt);
    case 10: case 13: return Key(PcKey::kEnter, kAlt);
    default:
      if (b >= 1 && b <= 26) return Letter(static_cast<char>('a' + b - 1), kAlt);
      return std::nullopt;
  }
}

// The key of a complete CSI sequence, by its final byte and parameters.
// key_reports: the terminal reports keys unambiguously (kitty's protocol),
// so nothing asks for the cursor's place.
std::optional<KeyPress> CsiPress(char final, std::string_view params, bool key_reports) {
  const CsiParameters p = ReadParameters(params);
  if (p.first < 0) return std::nullopt;
  if (final == 'Z') return Key(PcKey::kTab, kShift);
  if (final == 'R') {
    // CSI R is F3 (kitty's keyboard protocol sends it so), CSI 1 ; m R
    // Shift/Ctrl+F3 (with key reports, whatever the modifiers, the lock keys
    // among them); any other R is a cursor report (CSI row ; column R).
    if (params.empty()) return Key(FunctionPcKey(3));
    if (params.find(';') != std::string_view::npos && p.first == 1 && (p.modifiers != 0 || key_reports))
      return Key(FunctionPcKey(3), p.modifiers);
    return std::nullopt;
  }
  for (const CsiKey& k : kCsiKeys)
    if (k.final == final && (k.number == 0 || k.number == p.first)) return Key(k.key, p.modifiers);
  return std::nullopt;
}

// What an SS3 sequence stands for: cursor keys in application mode, F1 to F4,
// the numeric keypad in application mode (its signs as typed text).

Ss3Meaning Ss3Key(char final, unsigned modifiers) {
  switch (final) {
    case 'A': return {Key(PcKey::kUp, modifiers)};
    case 'B': return {Key(PcKey::kDown, modifiers)};
    case 'C': return {Key(PcKey::kRight, modifiers)};
    case 'D': return {Key(PcKey::kLeft, modifiers)};
    case 'H': return {Key(PcKey::kHome, modifiers)};
    case 'F': return {Key(PcKey::kEnd, modifiers)};
    case 'P': return {Key(FunctionPcKey(1), modifiers)};
    case 'Q': return {Key(FunctionPcKey(2), modifiers)};
    case 'R': return {Key(FunctionPcKey(3), modifiers)};
    case 'S': return {Key(FunctionPcKey(4), modifiers)};
    case 'M': return {Key(PcKey::kEnter)};
    case 'X': return {std::nullopt, U'='};
    default: break;
  }
  if (final >= 'j' && final <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return {std::nullopt, static_cast<char32_t>(kKeypad[final - 'j'])};
  }
  return {};
}

}  // namespace giudizio
