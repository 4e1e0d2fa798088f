// The page's key events as PC key strokes: the browser's key value (the
// event's `key`: a character, or a name such as "F1" or "ArrowUp") and its
// modifiers in, the key stroke the PC would give out.
#pragma once

#include <optional>
#include <string_view>

#include "console/keyboard.h"

namespace giudizio {

// The modifiers of a key event, as the page sends them.
namespace web_modifier {
inline constexpr int kShift = 1, kCtrl = 2, kAlt = 4;
}

// What a key event is to the program.
struct WebKey {
  enum class Kind {
    kNone,    // nothing the PC would deliver (a lone Shift, a dead key, a character CP437 lacks)
    kStroke,  // the key stroke in `stroke`
    kBreak,   // Ctrl+Pause
  };
  Kind kind = Kind::kNone;
  KeyStroke stroke{};
};

WebKey TranslateWebKey(std::string_view key, int modifiers);

}  // namespace giudizio
