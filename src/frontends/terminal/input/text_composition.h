// Typed text in composed form (NFC): e and a combining grave are è, however
// the terminal sent them.
#pragma once

#include <cstddef>
#include <string>

namespace giudizio {

class TextComposition {
 public:
  // The most characters composed together (a letter and its marks; Unicode's
  // stream-safe text has at most 30 marks in a row).
  static constexpr std::size_t kLongestComposition = 32;

  // What a typed character does to the characters typed before it that
  // still wait: the last `replaced` of them go, `characters` follow.
  struct Step {
    std::size_t replaced = 0;
    std::u32string characters;
  };
  // A character is composed with the characters typed before it that still
  // wait, back to the last one below U+0300 (no character there composes
  // with what precedes it), at most kLongestComposition of them. Each
  // character is taken in turn, so the result does not depend on how the
  // bytes were read.
  Step Add(char32_t ch);
  // What waits can no longer be composed with: it was taken, or a key that
  // is no text came after it.
  void Clear() { tail_.clear(); }

 private:
  // The characters typed last, composed, still waiting.
  std::u32string tail_;
};

}  // namespace giudizio
