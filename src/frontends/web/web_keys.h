// The page's key events as PC key strokes: the browser's key value (the
// event's `key`: one character, or a name such as "F1" or "ArrowUp") and its
// modifiers (the console's modifier bits) in, looked up in the PC key table.
#pragma once

#include <string_view>

#include "console/keyboard.h"

namespace giudizio {

// What a key event is to the program.
struct WebKey {
  enum class Kind {
    kNone,    // no key of the PC (a lone Shift, CapsLock, a name the table lacks)
    kStroke,  // the key stroke in `stroke`
    kBreak,   // Ctrl+Pause
  };
  Kind kind = Kind::kNone;
  KeyStroke stroke{};
  friend bool operator==(const WebKey&, const WebKey&) = default;
};

WebKey TranslateWebKey(std::string_view key, unsigned modifiers);

}  // namespace giudizio
