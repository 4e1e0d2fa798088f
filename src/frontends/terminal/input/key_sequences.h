// What terminals send for the keys of a PC keyboard: control bytes, and the
// CSI and SS3 sequences of xterm and its kin, VT220, rxvt, the Linux
// console, screen and tmux, each as a PC key with its modifier bits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/pc_keys.h"

namespace giudizio {

// A key of the PC keyboard with its modifier bits (modifier::kShift...).
struct KeyPress {
  PcKey key;
  unsigned modifiers = modifier::kNone;
};

// The key a control byte typed alone comes from.
KeyPress ControlPress(std::uint8_t b);
// Alt with a control byte (Esc, then the byte), where a PC key has it.
std::optional<KeyPress> AltControlPress(std::uint8_t b);

// The key of a complete CSI sequence (ESC [ params final), nullopt for none
// (a report of the terminal among them). key_reports: the terminal reports
// keys unambiguously (kitty's protocol), so that nothing asks for the
// cursor's place and CSI 1 ; m R is F3.
std::optional<KeyPress> CsiPress(char final, std::string_view params, bool key_reports);

// What an SS3 sequence (ESC O final, or ESC O modifier final) stands for:
// cursor keys in application mode, F1 to F4, the numeric keypad in
// application mode (its signs as typed text).
struct Ss3Meaning {
  std::optional<KeyPress> press = std::nullopt;
  std::optional<char32_t> text = std::nullopt;
};
Ss3Meaning Ss3Key(char final, unsigned modifiers);

}  // namespace giudizio
