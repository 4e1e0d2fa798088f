// The browser's key values turned into PC key strokes.
#include "frontends/web/web_keys.h"

#include "console/cp437.h"

namespace giudizio {

WebKey TranslateWebKey(std::string_view key, int modifiers) {
  const bool ctrl = (modifiers & web_modifier::kCtrl) != 0;
  if ((key == "Pause" || key == "Cancel") && ctrl) return {WebKey::Kind::kBreak};
  // INTERIM: replaced by the console's PC key table.
  struct Named {
    std::string_view name;
    KeyStroke stroke;
  };
  static constexpr Named kNamed[] = {
      {"Enter", KeyStroke::Character('\r')},     {"Escape", KeyStroke::Character(27)},
      {"Backspace", KeyStroke::Character(8)},    {"Tab", KeyStroke::Character(9)},
      {"ArrowUp", KeyStroke::Scan(scan::kUp)},   {"ArrowDown", KeyStroke::Scan(scan::kDown)},
      {"ArrowLeft", KeyStroke::Scan(scan::kLeft)}, {"ArrowRight", KeyStroke::Scan(scan::kRight)},
      {"Home", KeyStroke::Scan(scan::kHome)},    {"End", KeyStroke::Scan(scan::kEnd)},
      {"PageUp", KeyStroke::Scan(scan::kPageUp)}, {"PageDown", KeyStroke::Scan(scan::kPageDown)},
      {"Insert", KeyStroke::Scan(scan::kInsert)}, {"Delete", KeyStroke::Scan(scan::kDelete)},
  };
  for (const Named& n : kNamed)
    if (n.name == key) return {WebKey::Kind::kStroke, n.stroke};
  if (key.size() >= 2 && key[0] == 'F') {
    int n = 0;
    for (char c : key.substr(1)) n = (c >= '0' && c <= '9') ? n * 10 + (c - '0') : 100;
    if (n >= 1 && n <= 10) return {WebKey::Kind::kStroke, KeyStroke::Function(n)};
  }
  const Utf8Step step = DecodeUtf8(key);
  if (!step.code_point || step.used != key.size()) return {};
  const char32_t cp = *step.code_point;
  if (ctrl && ((cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z')))
    return {WebKey::Kind::kStroke, KeyStroke::Character(static_cast<std::uint8_t>((cp | 0x20) - 'a' + 1))};
  if (const auto code = UnicodeToCp437(cp)) return {WebKey::Kind::kStroke, KeyStroke::Character(*code)};
  return {};
}

}  // namespace giudizio
