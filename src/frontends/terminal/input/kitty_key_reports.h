// kitty's keyboard protocol: its key reports (CSI code ; modifiers u), read
// and turned into PC keys or typed text.
#pragma once

#include <optional>
#include <string_view>

#include "frontends/terminal/input/key_sequences.h"

namespace giudizio {

// The fields of a report: the key's code, the modifier bits (the lock keys
// left out) and whether it is a release; nullopt for what is no key report
// (the terminal's reply CSI ? flags u).
struct KeyReport {
  int code = -1;
  unsigned modifiers = 0;
  bool release = false;
};
std::optional<KeyReport> ReadKeyReport(std::string_view params);

// What a key report stands for: a key with modifiers, a typed character, or
// nothing the PC has (modifier keys alone, media keys, F13 and beyond).
struct ReportMeaning {
  std::optional<KeyPress> press = std::nullopt;
  std::optional<char32_t> text = std::nullopt;
  bool no_pc_key = false;  // a key the PC has no code for
};
ReportMeaning ReportedKey(int code, unsigned modifiers);

}  // namespace giudizio
