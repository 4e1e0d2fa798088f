// The PC keyboard's codes: what the BIOS gives for each key alone and with
// Shift, Ctrl or Alt, as one table, and the key stroke of a typed Unicode
// character. Every front-end turns its own input into a key and modifiers
// (the terminal from bytes, a window or a page from key events) and looks the
// code up here, so that all of them give the program the same codes.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "console/keyboard.h"

namespace giudizio {

// A key of the PC keyboard (US layout). A key that types a character on its
// own is named by that character, lowercase: PcKeyOf('a'), PcKeyOf('1'),
// PcKeyOf('-'), PcKeyOf(' '). The others have names of their own.
enum class PcKey : std::uint8_t {
  kEnter = 128,
  kEscape,
  kBackspace,
  kTab,
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kF1,  // F1 to F12 follow in order
  kF12 = kF1 + 11,
};

// The key of a printable ASCII character's key: the character itself for a
// lowercase letter, digit, space or unshifted sign; an uppercase letter names
// its letter's key; a shifted sign ('!', '_', ...) the key it is typed with.
// nullopt for any other character.
std::optional<PcKey> PcKeyOf(char c);
// Function key n, 1 to 12.
constexpr PcKey FunctionPcKey(int n) { return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + n - 1); }

// Modifier bits, as xterm numbers them (its parameter is 1 + these bits).
namespace modifier {
inline constexpr unsigned kNone = 0, kShift = 1, kAlt = 2, kCtrl = 4;
}

// One row of the table: the key stroke of the key alone and with each
// modifier; a key stroke of scan::kNone where the PC gives nothing.
struct PcKeyCodes {
  PcKey key;
  KeyStroke plain, shift, ctrl, alt;
};
// Every key of the table, in the order of PcKey (character keys first).
std::span<const PcKeyCodes> PcKeyTable();

// The key stroke of a key with modifiers. With several modifiers Ctrl counts
// before Alt and Alt before Shift (Ctrl+Shift+A is Ctrl+A). A key outside
// the table gives scan::kNone.
KeyStroke PcKeyStroke(PcKey key, unsigned modifiers = modifier::kNone);

// The scan code Alt gives with the key of an ASCII character (Alt+A 30,
// Alt+1 120, Alt+Space 57...), or scan::kNone.
std::uint8_t AltScanCode(char c);

// A character typed as text (through the keyboard layout, dead keys and
// compositions included) as the key stroke the PC gives: its CP437 code, or
// a key without a character (scan::kNone) where CP437 lacks it or where it
// is a control character (the program would take it for a control). A
// capital CP437 lacks whose small letter it has (À È Ì Ò Ù...) gives that
// small letter.
KeyStroke TextKeyStroke(char32_t code_point);

}  // namespace giudizio
