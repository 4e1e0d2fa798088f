// SDL's key and text events as the PC's key strokes: the rows the window
// adds to the console's key table, and the rule that a printable key counts
// once although SDL gives it twice (key-down and text).
#include "frontends/window/window_keys.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace giudizio {
namespace {

constexpr Uint16 kNone = KMOD_NONE;
const std::optional<KeyStroke> kNoKey = std::nullopt;
std::optional<KeyStroke> C(int code) { return KeyStroke::Character(static_cast<std::uint8_t>(code)); }
std::optional<KeyStroke> S(int code) { return KeyStroke::Scan(static_cast<std::uint8_t>(code)); }
std::optional<KeyStroke> F(int n) { return KeyStroke::Function(n); }

std::string Show(const std::optional<KeyStroke>& key) { return key ? Describe(*key) : "no key"; }

TEST(WindowKeys, KeyDownRows) {
  struct Case {
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<KeyStroke> want;
  };
  const Case cases[] = {
      // Keys without a character, alone and with modifiers, as the table says.
      {SDLK_RETURN, kNone, C(13)},
      {SDLK_KP_ENTER, kNone, C(13)},
      {SDLK_ESCAPE, kNone, C(27)},
      {SDLK_BACKSPACE, kNone, C(8)},
      {SDLK_TAB, kNone, C(9)},
      {SDLK_TAB, KMOD_LSHIFT, S(scan::kShiftTab)},
      {SDLK_UP, kNone, S(scan::kUp)},
      {SDLK_DOWN, KMOD_RSHIFT, S(scan::kDown)},
      {SDLK_LEFT, KMOD_LCTRL, S(115)},
      {SDLK_RIGHT, KMOD_LALT, S(157)},
      {SDLK_HOME, kNone, S(scan::kHome)},
      {SDLK_END, kNone, S(scan::kEnd)},
      {SDLK_PAGEUP, kNone, S(scan::kPageUp)},
      {SDLK_PAGEDOWN, kNone, S(scan::kPageDown)},
      {SDLK_INSERT, kNone, S(scan::kInsert)},
      {SDLK_DELETE, kNone, S(scan::kDelete)},
      {SDLK_F1, kNone, F(1)},
      {SDLK_F4, KMOD_LSHIFT, S(87)},
      {SDLK_F10, KMOD_LCTRL, S(103)},
      {SDLK_F12, kNone, S(scan::kF12)},
      // The keypad: cursor and editing keys with Num Lock off; with it on
      // its digits type themselves, as text.
      {SDLK_KP_8, kNone, S(scan::kUp)},
      {SDLK_KP_1, kNone, S(scan::kEnd)},
      {SDLK_KP_0, kNone, S(scan::kInsert)},
      {SDLK_KP_PERIOD, kNone, S(scan::kDelete)},
      {SDLK_KP_8, KMOD_NUM, kNoKey},
      {SDLK_KP_5, kNone, kNoKey},
      // Printable keys give their characters through text input only...
      {SDLK_a, kNone, kNoKey},
      {SDLK_a, KMOD_LSHIFT, kNoKey},
      {SDLK_1, kNone, kNoKey},
      {SDLK_SPACE, kNone, kNoKey},
      // ...unless Ctrl or Alt is held: Ctrl+letter is 1 to 26, Ctrl+C stays
      // code 3, Alt+letter a key without a character.
      {SDLK_a, KMOD_LCTRL, C(1)},
      {SDLK_c, KMOD_RCTRL, C(3)},
      {SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, C(26)},
      {SDLK_a, KMOD_LALT, S(30)},
      {SDLK_1, KMOD_LALT, S(120)},
      // The right Alt is AltGr: its characters come as text.
      {SDLK_e, KMOD_RALT, kNoKey},
      // A combination the PC has no code for is no key; so is a key it lacks.
      {SDLK_1, KMOD_LCTRL, kNoKey},
      {SDLK_CAPSLOCK, kNone, kNoKey},
      {SDLK_LSHIFT, KMOD_LSHIFT, kNoKey},
      {static_cast<SDL_Keycode>(0xE8), kNone, kNoKey},  // è's key on an Italian layout
  };
  for (const Case& c : cases) {
    WindowKeys keys;
    EXPECT_EQ(keys.KeyDown(c.key, c.modifiers), c.want)
        << "key " << c.key << " with modifiers " << c.modifiers << ": got " << Show(keys.KeyDown(c.key, c.modifiers))
        << ", want " << Show(c.want);
  }
}

TEST(WindowKeys, TextAsCp437) {
  WindowKeys keys;
  EXPECT_EQ(keys.Text("a"), std::vector<KeyStroke>{KeyStroke::Character('a')});
  // The Italian letters, as their CP437 codes; of their capitals CP437 has É.
  EXPECT_EQ(keys.Text("àèéìòùÉ"),
            (std::vector<KeyStroke>{KeyStroke::Character(133), KeyStroke::Character(138), KeyStroke::Character(130),
                                    KeyStroke::Character(141), KeyStroke::Character(149), KeyStroke::Character(151),
                                    KeyStroke::Character(144)}));
  // The capitals CP437 lacks type their small letters.
  EXPECT_EQ(keys.Text("ÀÈÌÒÙ"),
            (std::vector<KeyStroke>{KeyStroke::Character(133), KeyStroke::Character(138), KeyStroke::Character(141),
                                    KeyStroke::Character(149), KeyStroke::Character(151)}));
  // A character CP437 lacks is a key without a character.
  EXPECT_EQ(keys.Text("Ł€"), (std::vector<KeyStroke>{KeyStroke::Scan(scan::kNone), KeyStroke::Scan(scan::kNone)}));
}

TEST(WindowKeys, APrintableKeyCountsOnce) {
  WindowKeys keys;
  // Plain: the key-down gives nothing, the text the character.
  EXPECT_EQ(keys.KeyDown(SDLK_m, kNone), kNoKey);
  EXPECT_EQ(keys.Text("m"), std::vector<KeyStroke>{KeyStroke::Character('m')});
  keys.KeyUp();
  // Alt: the key-down gives the key, the text that follows is dropped.
  EXPECT_EQ(keys.KeyDown(SDLK_m, KMOD_LALT), S(50));
  EXPECT_TRUE(keys.Text("m").empty());
  keys.KeyUp();
  // Ctrl gives no text; a character composed afterwards (which comes with
  // no key-down of its own) is not taken for the Ctrl key's.
  EXPECT_EQ(keys.KeyDown(SDLK_a, KMOD_LCTRL), C(1));
  keys.KeyUp();
  EXPECT_EQ(keys.Text("è"), std::vector<KeyStroke>{KeyStroke::Character(138)});
  // A key without a character leaves the next text alone.
  EXPECT_EQ(keys.KeyDown(SDLK_RETURN, kNone), C(13));
  EXPECT_EQ(keys.Text("x"), std::vector<KeyStroke>{KeyStroke::Character('x')});
}

TEST(WindowKeys, Commands) {
  EXPECT_EQ(CommandOfKey(SDLK_F11, kNone), WindowCommand::kToggleFullscreen);
  EXPECT_EQ(CommandOfKey(SDLK_RETURN, KMOD_LALT), WindowCommand::kToggleFullscreen);
  EXPECT_EQ(CommandOfKey(SDLK_KP_ENTER, KMOD_RALT), WindowCommand::kToggleFullscreen);
  EXPECT_EQ(CommandOfKey(SDLK_PAUSE, KMOD_LCTRL), WindowCommand::kBreak);
  EXPECT_EQ(CommandOfKey(SDLK_PAUSE, kNone), WindowCommand::kNone);
  EXPECT_EQ(CommandOfKey(SDLK_c, KMOD_LCTRL), WindowCommand::kNone);
  EXPECT_EQ(CommandOfKey(SDLK_RETURN, kNone), WindowCommand::kNone);
  EXPECT_EQ(CommandOfKey(SDLK_F11, KMOD_LSHIFT), WindowCommand::kNone);
}

}  // namespace
}  // namespace giudizio
