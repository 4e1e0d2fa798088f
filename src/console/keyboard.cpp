// The ReadKey and PollKey views of the key queue.
#include "console/keyboard.h"

namespace giudizio {

std::string Describe(const KeyStroke& key) {
  std::string text;
  switch (key.kind) {
    case KeyStroke::Kind::kCharacter:
      text = "char ";
      break;
    case KeyStroke::Kind::kNoCharacter:
      text = "scan ";
      break;
    case KeyStroke::Kind::kFunction:
      text = "F";
      break;
  }
  return text.append(std::to_string(key.code));
}

void Keyboard::Push(KeyStroke key) {
  if (queue_.size() >= kQueueLimit) return;
  if (key.kind == KeyStroke::Kind::kFunction && (key.code < 1 || key.code > kFunctionKeys)) return;
  if (key.kind == KeyStroke::Kind::kCharacter && key.code == 0) return;
  queue_.push_back(key);
}

void Keyboard::ExpandFront() {
  // A function key with a text types that text; one without a text is a key
  // without a character, with the scan code 59 to 68.
  while (typing_.empty() && !queue_.empty() && queue_.front().kind == KeyStroke::Kind::kFunction) {
    const int n = queue_.front().code;
    const std::string& text = function_texts_[static_cast<std::size_t>(n)];
    if (text.empty()) {
      queue_.front() = KeyStroke::Scan(static_cast<std::uint8_t>(scan::kF1 + n - 1));
      return;
    }
    typing_ = text;
    queue_.pop_front();
  }
}

std::uint8_t Keyboard::TakeForRead() {
  ExpandFront();
  if (!typing_.empty()) {
    const auto c = static_cast<std::uint8_t>(typing_.front());
    typing_.erase(0, 1);
    return c;
  }
  if (queue_.empty()) return 0;
  const KeyStroke key = queue_.front();
  queue_.pop_front();
  return key.kind == KeyStroke::Kind::kCharacter ? key.code : 0;
}

std::string Keyboard::TakeForPoll() {
  ExpandFront();
  if (!typing_.empty()) {
    std::string one(1, typing_.front());
    typing_.erase(0, 1);
    return one;
  }
  if (queue_.empty()) return {};
  const KeyStroke key = queue_.front();
  queue_.pop_front();
  if (key.kind == KeyStroke::Kind::kCharacter) return std::string(1, static_cast<char>(key.code));
  return std::string{'\0', static_cast<char>(key.code)};
}

void Keyboard::Discard() {
  queue_.clear();
  typing_.clear();
}

void Keyboard::SetFunctionKeyText(int key, std::string_view cp437) {
  if (key < 1 || key > kFunctionKeys) return;
  function_texts_[static_cast<std::size_t>(key)] = std::string(cp437.substr(0, kFunctionTextLength));
}

const std::string& Keyboard::FunctionKeyText(int key) const {
  static const std::string kNone;
  if (key < 1 || key > kFunctionKeys) return kNone;
  return function_texts_[static_cast<std::size_t>(key)];
}

}  // namespace giudizio
