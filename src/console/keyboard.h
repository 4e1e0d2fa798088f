// The keyboard as a model: a queue of key strokes as the PC delivers them and
// the function-key texts, with the ReadKey and PollKey views of the queue.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace giudizio {

// PC scan codes of keys without a character (console/pc_keys.h has them all).
namespace scan {
inline constexpr std::uint8_t kNone = 0;  // a key the PC has no code for
inline constexpr std::uint8_t kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75, kRight = 77, kEnd = 79, kDown = 80,
                              kPageDown = 81, kInsert = 82, kDelete = 83;
inline constexpr std::uint8_t kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF11 = 133, kF12 = 134;
}  // namespace scan

struct KeyStroke {
  enum class Kind : std::uint8_t {
    kCharacter,    // code: the character, 1 to 255
    kNoCharacter,  // code: the scan code
    kFunction,     // code: the function key, 1 to 10
  };
  Kind kind = Kind::kCharacter;
  std::uint8_t code = 0;

  static constexpr KeyStroke Character(std::uint8_t c) { return {Kind::kCharacter, c}; }
  static constexpr KeyStroke Scan(std::uint8_t s) { return {Kind::kNoCharacter, s}; }
  static constexpr KeyStroke Function(int n) { return {Kind::kFunction, static_cast<std::uint8_t>(n)}; }
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

std::string Describe(const KeyStroke& key);  // for test messages: "'a'", "scan 72", "F1"

class Keyboard {
 public:
  static constexpr int kFunctionKeys = 10;
  static constexpr std::size_t kFunctionTextLength = 15;
  // Keys beyond this many waiting are dropped, as a full type-ahead buffer does.
  static constexpr std::size_t kQueueLimit = 256;

  void Push(KeyStroke key);
  // Whether a character is waiting for ReadKey or PollKey.
  bool HasKey() const { return !typing_.empty() || !queue_.empty(); }
  std::size_t Waiting() const { return typing_.size() + queue_.size(); }

  // The next key as ReadKey gives it: one character; 0 for a key without a
  // character, whose scan code is dropped. Requires HasKey().
  std::uint8_t TakeForRead();
  // The next key as PollKey gives it: "" when none is waiting, one character,
  // or code 0 and the scan code for a key without a character.
  std::string TakeForPoll();
  // Drops every waiting key, the rest of a function-key text included.
  void Discard();

  void SetFunctionKeyText(int key, std::string_view cp437);  // key 1 to 10; cut to 15 characters
  const std::string& FunctionKeyText(int key) const;

 private:
  // Turns a function key at the front of the queue into the text it types,
  // or into its scan code when it has no text.
  void ExpandFront();

  std::deque<KeyStroke> queue_;
  std::string typing_;  // the rest of a function-key text being typed
  std::array<std::string, kFunctionKeys + 1> function_texts_{};
};

}  // namespace giudizio
