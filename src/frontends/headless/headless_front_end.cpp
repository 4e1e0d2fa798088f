// The headless front-end.
#include "frontends/headless/headless_front_end.h"

#include "console/cp437.h"

namespace giudizio {

void HeadlessFrontEnd::Type(const std::vector<KeyStroke>& keys) {
  for (const KeyStroke& key : keys) script_.push_back({key});
}

void HeadlessFrontEnd::TypeTogether(const std::vector<KeyStroke>& keys) { script_.push_back(keys); }

void HeadlessFrontEnd::TypeAhead(const std::vector<KeyStroke>& keys) {
  ahead_.insert(ahead_.end(), keys.begin(), keys.end());
}

std::size_t HeadlessFrontEnd::KeysLeft() const {
  std::size_t n = ahead_.size();
  for (const auto& group : script_) n += group.size();
  return n;
}

void HeadlessFrontEnd::Show(const Screens& screens) {
  last_shown_ = screens;
  shown_ = true;
  ++shows_;
  if (on_show_) on_show_(screens);
}

void HeadlessFrontEnd::WaitForKeys(Keyboard& keyboard, int timeout_ms) {
  if (!ahead_.empty()) {
    for (const KeyStroke& key : ahead_) keyboard.Push(key);
    ahead_.clear();
    return;
  }
  if (timeout_ms == 0) return;
  ++waits_;
  if (script_.empty()) throw ScriptExhausted();
  for (const KeyStroke& key : script_.front()) keyboard.Push(key);
  script_.pop_front();
}

void HeadlessFrontEnd::Bell() {
  ++bells_;
  if (on_bell_) on_bell_();
}

std::vector<KeyStroke> Keys(std::string_view utf8) {
  std::vector<KeyStroke> keys;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    utf8.remove_prefix(step.used == 0 ? 1 : step.used);
    if (!step.code_point) continue;
    const char32_t cp = *step.code_point;
    // Control characters stand for their own keys (Enter, Esc, Backspace...).
    if (cp < 0x20 || cp == 0x7F) {
      if (cp != 0) keys.push_back(KeyStroke::Character(static_cast<std::uint8_t>(cp)));
      continue;
    }
    if (const auto code = UnicodeToCp437(cp)) keys.push_back(KeyStroke::Character(*code));
  }
  return keys;
}

}  // namespace giudizio
