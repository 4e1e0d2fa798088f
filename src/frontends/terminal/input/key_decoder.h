// Turns what a terminal sends for its keys into the PC's key strokes.
//
// The decoder is pure: bytes go in together with the time they arrived (any
// monotonic clock in milliseconds), key strokes come out. It knows the
// sequences of the common terminals (xterm and its kin, VT220, rxvt, the Linux
// console, screen, tmux) and takes the ones a terminal's description names on
// top, and kitty's key reports (CSI code ; modifiers u). Where the terminal
// does not report keys, a lone Esc is told from the start of a sequence by
// time alone: the rest of a sequence arrives with its Esc, a person's next
// key does not. Bytes become a PC key with modifiers, looked up in the
// console's PC key table, or typed text, put in composed form
// (text_composition.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/keyboard.h"
#include "console/pc_keys.h"
#include "frontends/terminal/input/key_sequences.h"
#include "frontends/terminal/input/text_composition.h"

namespace giudizio {

// The terminal's signal keys (stty intr, quit, susp) as control bytes; -1
// for one that is not set.
struct SignalKeys {
  int interrupt = -1;
  int quit = -1;
  int suspend = -1;
};
enum class SignalKey { kInterrupt, kQuit, kSuspend };

class KeyDecoder {
 public:
  // How long an Esc waits for the rest of a sequence before it is the Esc key.
  static constexpr std::int64_t kEscapeWaitMs = 25;
  // How long the start of a reply of the terminal (ESC P >, ESC _ G) waits
  // for its end: one that comes after the start's wait, from a terminal
  // behind tmux or screen, may come in pieces further apart.
  static constexpr std::int64_t kReplyWaitMs = 1000;
  // A sequence longer than this is noise and is dropped.
  static constexpr std::size_t kLongestSequence = 32;
  // Keys decoded but not yet taken beyond this many are dropped.
  static constexpr std::size_t kMaxWaitingKeys = 1024;

  // Adds a sequence that starts with Esc, as a terminal description names it
  // for a key; it wins over the built-in reading of the same bytes.
  void AddSequence(std::string_view bytes, KeyStroke key);
  // Reads bytes 128 to 255 as the characters of an 8-bit code page, upper[b - 128]
  // (U+FFFD where the code page has none), instead of as UTF-8.
  void UseEightBitInput(const std::array<char32_t, 128>& upper);

  // The terminal reports keys unambiguously (kitty's keyboard protocol,
  // CSI code ; modifiers u, with Esc as CSI 27 u): CSI 1 ; m R is then F3
  // whatever the modifiers.
  // Key reports are decoded either way.
  void UseKeyReports(bool on);
  // A key report of one of these keys is no key but the signal the terminal
  // would have sent for it (see TakeSignalKeys).
  void SetSignalKeys(const SignalKeys& keys);
  // The signal keys reported since the last call, oldest first.
  std::vector<SignalKey> TakeSignalKeys();

  // Bytes that arrived at now_ms.
  void Feed(std::string_view bytes, std::int64_t now_ms);
  // Time passes: an Esc or a sequence that has waited kEscapeWaitMs (an
  // awaited reply kReplyWaitMs) is settled.
  void Advance(std::int64_t now_ms);
  // When Advance has something to settle, or nullopt when nothing waits.
  std::optional<std::int64_t> Deadline() const;

  bool HasKeys() const { return !keys_.empty(); }
  // The key strokes decoded so far, oldest first; the decoder forgets them.
  std::vector<KeyStroke> TakeKeys();

  using Press = KeyPress;

 private:
  enum class Status { kDone, kIncomplete };
  // What the bytes at the start of the pending input are, and how many they are.
  struct Step {
    Status status = Status::kDone;
    std::size_t used = 0;
    std::optional<Press> press = std::nullopt;     // a key with modifiers
    std::optional<char32_t> text = std::nullopt;   // a typed character
    std::optional<KeyStroke> key = std::nullopt;   // a described sequence's key, or one the PC lacks
    bool overlong = false;  // a CSI sequence too long to keep: skip to its end
  };
  static Step Incomplete() { return {Status::kIncomplete}; }
  static Step Dropped(std::size_t used) { return {Status::kDone, used}; }
  static Step Pressed(std::size_t used, Press press) { return {Status::kDone, used, press}; }
  static Step Typed(std::size_t used, char32_t text) { return {Status::kDone, used, std::nullopt, text}; }
  static Step NoPcKey(std::size_t used) {
    return {Status::kDone, used, std::nullopt, std::nullopt, KeyStroke::Scan(scan::kNone)};
  }

  void Parse(bool settle);
  std::int64_t PendingWaitMs() const;
  Step DecodeOne(std::string_view s, bool settle) const;
  Step DecodeEscape(std::string_view s, bool settle) const;
  Step DecodeCsi(std::string_view s, bool settle) const;
  Step DecodeSs3(std::string_view s, bool settle) const;
  Step DecodeReply(std::string_view s, bool settle) const;
  Step DecodeCharacter(std::string_view s, bool settle) const;
  bool Push(KeyStroke key);  // false when the waiting keys are full
  void Emit(KeyStroke key);  // a key that ends any composition
  void EmitPress(const Press& press);
  // A typed character, in composed form with those before it.
  void Type(char32_t ch);

  struct Sequence {
    std::string bytes;
    KeyStroke key;
  };
  std::vector<Sequence> sequences_;
  std::optional<std::array<char32_t, 128>> eight_bit_;
  std::string pending_;  // the start of a sequence still incomplete
  std::int64_t pending_since_ms_ = 0;
  bool skipping_ = false;
  std::vector<KeyStroke> keys_;
  bool key_reports_ = false;
  SignalKeys signal_keys_;
  std::vector<SignalKey> signals_;
  // The characters typed last, whose keys are the last waiting ones.
  TextComposition composition_;
};

}  // namespace giudizio
