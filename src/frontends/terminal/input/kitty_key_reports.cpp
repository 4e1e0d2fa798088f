// kitty's key reports (CSI code ; modifiers u) as PC keys.
#include "frontends/terminal/input/kitty_key_reports.h"

#include <algorithm>

namespace giudizio {
namespace {

using modifier::kAlt;
using modifier::kCtrl;

KeyPress Key(PcKey key, unsigned modifiers = modifier::kNone) { return {key, modifiers}; }

// kitty's codes for the keys that have no character of their own lie in its
// private-use block; of them the PC has only the numeric keypad's, which
// give their signs (the PC's Enter for the keypad's), or without Num Lock
// the editing keys.
constexpr int kKittyFirstPrivateCode = 57344;
constexpr int kKittyLastPrivateCode = 63743;
struct KittyKeypadKey {
  int code;
  char32_t text;              // the sign typed, 0 for none
  std::optional<PcKey> key;   // else the key, or none for the PC (Begin)
};
constexpr KittyKeypadKey kKittyKeypad[] = {
    {57399, U'0', {}},  {57400, U'1', {}},  {57401, U'2', {}},  {57402, U'3', {}},  {57403, U'4', {}},
    {57404, U'5', {}},  {57405, U'6', {}},  {57406, U'7', {}},  {57407, U'8', {}},  {57408, U'9', {}},
    {57409, U'.', {}},  {57410, U'/', {}},  {57411, U'*', {}},  {57412, U'-', {}},  {57413, U'+', {}},
    {57414, U'\r', {}},  // Enter
    {57415, U'=', {}},  {57416, U',', {}},
    {57417, 0, PcKey::kLeft},    {57418, 0, PcKey::kRight},    {57419, 0, PcKey::kUp},
    {57420, 0, PcKey::kDown},    {57421, 0, PcKey::kPageUp},   {57422, 0, PcKey::kPageDown},
    {57423, 0, PcKey::kHome},    {57424, 0, PcKey::kEnd},      {57425, 0, PcKey::kInsert},
    {57426, 0, PcKey::kDelete},  {57427, 0, std::nullopt},  // Begin: the 5 without Num Lock
};

const KittyKeypadKey* FindKittyKeypadKey(int code) {
  for (const KittyKeypadKey& k : kKittyKeypad)
    if (k.code == code) return &k;
  return nullptr;
}

}  // namespace

// The fields of a CSI ... u key report: the key's code, the modifier bits
// (the lock keys left out) and whether it is a release.

std::optional<KeyReport> ReadKeyReport(std::string_view params) {
  // code[:alternates] ; modifiers[:event] ; text
  KeyReport report;
  int field = 0, sub = 0, value = -1;
  auto finish = [&] {
    if (field == 0 && sub == 0) report.code = value;
    if (field == 1 && sub == 0 && value >= 1) report.modifiers = static_cast<unsigned>(value - 1) & 7;
    if (field == 1 && sub == 1 && value == 3) report.release = true;
    value = -1;
  };
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 10'000'000);
    } else if (c == ':') {
      finish();
      ++sub;
    } else if (c == ';') {
      finish();
      ++field;
      sub = 0;
    } else {
      return std::nullopt;  // a reply (CSI ? flags u), not a key
    }
  }
  finish();
  if (report.code < 0) return std::nullopt;
  return report;
}

// What a key report stands for: a key with modifiers, a typed character, or
// nothing the PC has (modifier keys alone, media keys, F13 and beyond).

ReportMeaning ReportedKey(int code, unsigned modifiers) {
  // Ctrl with Alt is Alt, as the terminal's own Esc, Ctrl+letter says it.
  if ((modifiers & kAlt) != 0) modifiers &= ~kCtrl;
  switch (code) {
    case 27: return {Key(PcKey::kEscape, modifiers)};
    case 13: return {Key(PcKey::kEnter, modifiers)};
    case 9: return {Key(PcKey::kTab, modifiers)};
    case 8: case 127: return {Key(PcKey::kBackspace, modifiers)};
    default: break;
  }
  if (const KittyKeypadKey* keypad = FindKittyKeypadKey(code)) {
    if (keypad->text == U'\r') return {Key(PcKey::kEnter, modifiers)};
    if (keypad->text != 0) return {std::nullopt, keypad->text};
    if (keypad->key) return {Key(*keypad->key, modifiers)};
    return {std::nullopt, std::nullopt, true};  // the keypad's 5 without Num Lock
  }
  if (code >= kKittyFirstPrivateCode && code <= kKittyLastPrivateCode) return {};
  if (code < 0x20 || code > 0x10FFFF || (code >= 0x7F && code < 0xA0)) return {};
  if (code < 0x80) {
    if (const std::optional<PcKey> key = PcKeyOf(static_cast<char>(code))) {
      // A text key comes as text; reported with Shift alone it is its
      // shifted character as the PC keyboard has it.
      if (modifiers == 0) return {std::nullopt, static_cast<char32_t>(code)};
      return {Key(*key, modifiers)};
    }
  }
  if (modifiers & (kCtrl | kAlt)) return {std::nullopt, std::nullopt, true};
  return {std::nullopt, static_cast<char32_t>(code)};
}

}  // namespace giudizio
