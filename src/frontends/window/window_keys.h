// The window's keys: SDL's key and text events turned into the PC's key
// strokes through the console's key table. Characters come from text input
// (the keyboard layout, dead keys and compositions have done their work
// there); the keys without a character, and any key with Ctrl or Alt, come
// from key-down events. A printable key gives both events: its key-down is
// ignored unless Ctrl or Alt is held, and then its text is ignored.
#pragma once

#include <SDL_keycode.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/keyboard.h"
#include "console/pc_keys.h"

namespace giudizio {

// The PC key of an SDL key code, whatever the modifiers: the cursor, editing
// and function keys, Enter, Esc, Backspace, Tab, the keypad (its digits as
// cursor and editing keys when Num Lock is off), and the keys of printable
// ASCII characters as the layout names them. nullopt for any other key.
std::optional<PcKey> PcKeyOfSdl(SDL_Keycode key, bool num_lock);

// The console's modifier bits for SDL's. Only the left Alt counts as Alt:
// the right one is AltGr on most layouts, which types characters.
unsigned PcModifiers(Uint16 sdl_modifiers);

// What the window does with a key-down other than a key stroke.
enum class WindowCommand {
  kNone,
  kToggleFullscreen,  // F11, or Alt+Enter
  kBreak,             // Ctrl+Pause: the run ends as after SIGINT
};
WindowCommand CommandOfKey(SDL_Keycode key, Uint16 sdl_modifiers);

// The translation, with the one piece of state it needs: whether the text
// event that follows a key-down belongs to a key already delivered.
class WindowKeys {
 public:
  // The key stroke of a key-down (repeats included), if it gives one.
  std::optional<KeyStroke> KeyDown(SDL_Keycode key, Uint16 sdl_modifiers);
  // The key strokes of a text event's UTF-8 characters, each by its CP437
  // code; a character CP437 lacks is a key without a character.
  std::vector<KeyStroke> Text(std::string_view utf8);
  // A key went up: any text that comes now was typed on its own (a
  // composed or pasted character arrives with no key-down).
  void KeyUp() { text_taken_ = false; }

 private:
  bool text_taken_ = false;  // the key-down before gave the key already
};

}  // namespace giudizio
