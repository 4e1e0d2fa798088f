// The browser's key values turned into PC key strokes.
#include "frontends/web/web_keys.h"

#include <optional>

#include "console/cp437.h"
#include "console/pc_keys.h"

namespace giudizio {
namespace {

// The browser's names of the keys without a character.
std::optional<PcKey> NamedKey(std::string_view key) {
  struct Named {
    std::string_view name;
    PcKey key;
  };
  static constexpr Named kNamed[] = {
      {"Enter", PcKey::kEnter},   {"Escape", PcKey::kEscape},     {"Backspace", PcKey::kBackspace},
      {"Tab", PcKey::kTab},       {"ArrowUp", PcKey::kUp},        {"ArrowDown", PcKey::kDown},
      {"ArrowLeft", PcKey::kLeft}, {"ArrowRight", PcKey::kRight}, {"Home", PcKey::kHome},
      {"End", PcKey::kEnd},       {"PageUp", PcKey::kPageUp},     {"PageDown", PcKey::kPageDown},
      {"Insert", PcKey::kInsert}, {"Delete", PcKey::kDelete},
  };
  for (const Named& n : kNamed)
    if (n.name == key) return n.key;
  // "F1" to "F12".
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
    int n = 0;
    for (const char c : key.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n >= 1 && n <= 12) return FunctionPcKey(n);
  }
  return std::nullopt;
}

}  // namespace

WebKey TranslateWebKey(std::string_view key, unsigned modifiers) {
  const bool ctrl = (modifiers & modifier::kCtrl) != 0;
  const bool alt = (modifiers & modifier::kAlt) != 0;
  // Ctrl+Pause is "Cancel" in most browsers, "Pause" in some.
  if (ctrl && (key == "Pause" || key == "Cancel")) return {WebKey::Kind::kBreak};
  if (const auto named = NamedKey(key)) return {WebKey::Kind::kStroke, PcKeyStroke(*named, modifiers)};

  const Utf8Step step = DecodeUtf8(key);
  if (!step.code_point || step.used != key.size()) return {};
  const char32_t cp = *step.code_point;
  // With Ctrl or Alt the key counts, not the character it would type.
  if ((ctrl || alt) && cp < 0x80) {
    if (const auto pc_key = PcKeyOf(static_cast<char>(cp))) {
      return {WebKey::Kind::kStroke, PcKeyStroke(*pc_key, modifiers)};
    }
  }
  // The character as typed, through the layout, a dead key or a composition.
  return {WebKey::Kind::kStroke, TextKeyStroke(cp)};
}

}  // namespace giudizio
