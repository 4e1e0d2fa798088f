// The key decoder: control bytes, UTF-8 text, the Esc sequences of cursor,
// editing and function keys (key_sequences.h), and kitty's key reports
// (kitty_key_reports.h), with the time that tells a lone Esc from a
// sequence's start. Each becomes a key of the PC keyboard with its
// modifiers, or a typed character; the codes the program receives come from
// the console's PC key table.
#include "frontends/terminal/input/key_decoder.h"

#include <algorithm>

#include "console/utf8.h"
#include "frontends/terminal/input/key_sequences.h"
#include "frontends/terminal/input/kitty_key_reports.h"

namespace giudizio {
namespace {

constexpr char kEsc = '\x1b';

using modifier::kAlt;

KeyPress Key(PcKey key, unsigned modifiers = modifier::kNone) { return {key, modifiers}; }
KeyPress Letter(char c, unsigned modifiers) { return {*PcKeyOf(c), modifiers}; }

}  // namespace

void KeyDecoder::AddSequence(std::string_view bytes, KeyStroke key) {
  if (bytes.size() < 2 || bytes.size() > kLongestSequence || bytes[0] != kEsc) return;
  for (Sequence& s : sequences_) {
    if (s.bytes == bytes) {
      s.key = key;
      return;
    }
  }
  sequences_.push_back({std::string(bytes), key});
}

void KeyDecoder::UseEightBitInput(const std::array<char32_t, 128>& upper) { eight_bit_ = upper; }

void KeyDecoder::UseKeyReports(bool on) { key_reports_ = on; }

void KeyDecoder::SetSignalKeys(const SignalKeys& keys) { signal_keys_ = keys; }

std::vector<SignalKey> KeyDecoder::TakeSignalKeys() {
  std::vector<SignalKey> out;
  out.swap(signals_);
  return out;
}

void KeyDecoder::Feed(std::string_view bytes, std::int64_t now_ms) {
  // Whatever waited too long is settled before the new bytes join it: an Esc
  // followed 30 ms later by "a" is Esc and "a", not Alt+A.
  Advance(now_ms);
  if (bytes.empty()) return;
  const std::size_t before = pending_.size();
  pending_.append(bytes);
  Parse(false);
  // The incomplete rest began with these bytes unless it is longer than they are.
  if (!pending_.empty() && (before == 0 || pending_.size() <= bytes.size())) pending_since_ms_ = now_ms;
}

void KeyDecoder::Advance(std::int64_t now_ms) {
  if (!pending_.empty() && now_ms - pending_since_ms_ >= PendingWaitMs()) Parse(true);
}

std::optional<std::int64_t> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ms_ + PendingWaitMs();
}

std::int64_t KeyDecoder::PendingWaitMs() const {
  return pending_.starts_with("\x1bP>") || pending_.starts_with("\x1b_G") ? kReplyWaitMs : kEscapeWaitMs;
}

std::vector<KeyStroke> KeyDecoder::TakeKeys() {
  std::vector<KeyStroke> out;
  out.swap(keys_);
  composition_.Clear();  // what is taken can no longer be composed with
  return out;
}

bool KeyDecoder::Push(KeyStroke key) {
  if (keys_.size() >= kMaxWaitingKeys) return false;
  keys_.push_back(key);
  return true;
}

void KeyDecoder::Emit(KeyStroke key) {
  composition_.Clear();
  Push(key);
}

void KeyDecoder::EmitPress(const Press& press) {
  const KeyStroke key = PcKeyStroke(press.key, press.modifiers);
  // The terminal's interrupt, quit and suspend keys, which a key report
  // carries past the terminal's own handling of them.
  if (key.kind == KeyStroke::Kind::kCharacter && key.code < 0x20 && press.key != PcKey::kEnter &&
      press.key != PcKey::kTab && press.key != PcKey::kBackspace && press.key != PcKey::kEscape) {
    const std::pair<int, SignalKey> signal_keys[] = {{signal_keys_.interrupt, SignalKey::kInterrupt},
                                                     {signal_keys_.quit, SignalKey::kQuit},
                                                     {signal_keys_.suspend, SignalKey::kSuspend}};
    for (const auto& [byte, which] : signal_keys) {
      if (byte == key.code) {
        if (signals_.size() < kMaxWaitingKeys) signals_.push_back(which);
        return;
      }
    }
  }
  Emit(key);
}

void KeyDecoder::Type(char32_t ch) {
  const TextComposition::Step step = composition_.Add(ch);
  keys_.resize(keys_.size() - std::min(step.replaced, keys_.size()));
  for (char32_t c : step.characters) {
    if (!Push(TextKeyStroke(c))) {
      composition_.Clear();
      return;
    }
  }
}

void KeyDecoder::Parse(bool settle) {
  std::size_t pos = 0;
  while (pos < pending_.size()) {
    if (skipping_) {
      // The rest of an overlong CSI sequence: its parameters, then its final byte.
      const auto c = static_cast<std::uint8_t>(pending_[pos]);
      if (c >= 0x20 && c <= 0x3F) {
        ++pos;
        continue;
      }
      skipping_ = false;
      if (c >= 0x40 && c <= 0x7E) ++pos;
      continue;
    }
    const Step step = DecodeOne(std::string_view(pending_).substr(pos), settle);
    if (step.status == Status::kIncomplete) break;
    if (step.text) {
      Type(*step.text);
    } else if (step.press || step.key) {
      if (step.press) {
        EmitPress(*step.press);
      } else {
        Emit(*step.key);
      }
    }
    skipping_ = step.overlong;
    pos += std::max<std::size_t>(step.used, 1);
  }
  pending_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::DecodeOne(std::string_view s, bool settle) const {
  const auto b = static_cast<std::uint8_t>(s[0]);
  if (b == 0x1B) return DecodeEscape(s, settle);
  if (b < 0x20 || b == 0x7F) return Pressed(1, ControlPress(b));
  if (b < 0x80) return Typed(1, b);
  return DecodeCharacter(s, settle);
}

// A character of 128 and above: a UTF-8 sequence, or one byte of an 8-bit
// code page. Bytes that are not valid UTF-8 are dropped: they are no key.
KeyDecoder::Step KeyDecoder::DecodeCharacter(std::string_view s, bool settle) const {
  if (eight_bit_) {
    const auto lead = static_cast<std::uint8_t>(s[0]);
    const char32_t cp = (*eight_bit_)[lead - 128];
    return Typed(1, cp);
  }
  const Utf8Step step = DecodeUtf8(s);
  if (step.cut_short && !settle) return Incomplete();
  if (!step.code_point) return Dropped(std::max<std::size_t>(step.used, 1));
  return Typed(step.used, *step.code_point);
}

KeyDecoder::Step KeyDecoder::DecodeEscape(std::string_view s, bool settle) const {
  // The terminal's own sequences first, so its description decides.
  const Sequence* best = nullptr;
  bool longer_possible = false;
  for (const Sequence& seq : sequences_) {
    if (s.size() >= seq.bytes.size() && s.substr(0, seq.bytes.size()) == seq.bytes) {
      if (!best || seq.bytes.size() > best->bytes.size()) best = &seq;
    } else if (seq.bytes.size() > s.size() && std::string_view(seq.bytes).substr(0, s.size()) == s) {
      longer_possible = true;
    }
  }
  if (longer_possible && !settle) return Incomplete();
  if (best) {
    Step step = Dropped(best->bytes.size());
    step.key = best->key;
    return step;
  }

  const Press escape = Key(PcKey::kEscape);
  if (s.size() == 1) {
    if (!settle) return Incomplete();
    return Pressed(1, escape);
  }
  const auto second = static_cast<std::uint8_t>(s[1]);
  if (second == '[') return DecodeCsi(s, settle);
  if (second == 'O') return DecodeSs3(s, settle);
  // A reply that came after the start's wait (XTVERSION's ESC P >, kitty's
  // ESC _ G) is no key; Esc P and Esc _ alone are Alt+P and Alt+_.
  if (second == 'P' || second == '_') {
    if (s.size() == 2 && !settle) return Incomplete();
    if (s.size() > 2 && s[2] == (second == 'P' ? '>' : 'G')) return DecodeReply(s, settle);
  }
  if (second == 0x1B) return Pressed(1, escape);  // Esc, then what follows
  if (second < 0x20 || second == 0x7F) {
    if (const auto press = AltControlPress(second)) return Pressed(2, *press);
    return Pressed(1, escape);
  }
  if (second < 0x80) {
    if (const auto key = PcKeyOf(static_cast<char>(second))) return Pressed(2, Key(*key, kAlt));
    return NoPcKey(2);
  }
  // Alt with a character beyond ASCII: a key without a character of its own.
  const Step inner = DecodeCharacter(s.substr(1), settle);
  if (inner.status == Status::kIncomplete) return inner;
  if (!inner.text) return Pressed(1, escape);
  return NoPcKey(1 + inner.used);
}

// ESC [ parameters intermediates final. The Linux console's F1 to F5 are
// ESC [ [ A to ESC [ [ E.
KeyDecoder::Step KeyDecoder::DecodeCsi(std::string_view s, bool settle) const {
  if (s.size() == 2) {
    if (!settle) return Incomplete();
    return Pressed(2, Letter('[', kAlt));  // Alt+[
  }
  if (s[2] == '[') {
    if (s.size() == 3) {
      if (!settle) return Incomplete();
      return Dropped(3);
    }
    if (s[3] >= 'A' && s[3] <= 'E') return Pressed(4, Key(FunctionPcKey(s[3] - 'A' + 1)));
    return Dropped(4);
  }
  std::size_t i = 2;
  while (i < s.size() && i < kLongestSequence) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      const std::string_view params = s.substr(2, i - 2);
      if (c == 'u') {
        const auto report = ReadKeyReport(params);
        if (!report || report->release) return Dropped(i + 1);
        const ReportMeaning meaning = ReportedKey(report->code, report->modifiers);
        if (meaning.press) return Pressed(i + 1, *meaning.press);
        if (meaning.text) return Typed(i + 1, *meaning.text);
        if (meaning.no_pc_key) return NoPcKey(i + 1);
        return Dropped(i + 1);
      }
      if (const auto press = CsiPress(static_cast<char>(c), params, key_reports_)) return Pressed(i + 1, *press);
      return Dropped(i + 1);
    }
    if (c < 0x20 || c > 0x3F) return Dropped(i);  // broken off: dropped
    ++i;
  }
  if (i >= kLongestSequence) {
    Step step = Dropped(i);
    step.overlong = true;
    return step;
  }
  if (!settle) return Incomplete();
  return Dropped(s.size());
}

// ESC P > ... ESC \ or ESC _ G ... ESC \ : a reply of the terminal, dropped whole.
KeyDecoder::Step KeyDecoder::DecodeReply(std::string_view s, bool settle) const {
  constexpr std::size_t kLongestReply = 128;
  const std::size_t end = s.substr(0, kLongestReply).find("\x1b\\", 2);
  if (end == std::string_view::npos) {
    if (!settle && s.size() < kLongestReply) return Incomplete();
    return Dropped(std::min(s.size(), kLongestReply));  // cut short, or noise
  }
  return Dropped(end + 2);
}

// ESC O final, or ESC O modifier final as some terminals send it.
KeyDecoder::Step KeyDecoder::DecodeSs3(std::string_view s, bool settle) const {
  std::size_t i = 2;
  unsigned modifiers = 0;
  while (i < s.size() && i < 6 && s[i] >= '0' && s[i] <= '9') {
    modifiers = static_cast<unsigned>(s[i] - '1') & 7;
    ++i;
  }
  if (i >= s.size()) {
    if (!settle) return Incomplete();
    if (s.size() == 2) return Pressed(2, Letter('o', kAlt));  // Alt+O
    return Dropped(s.size());
  }
  const auto c = static_cast<std::uint8_t>(s[i]);
  if (c < 0x20 || c > 0x7E) return Dropped(i);
  const Ss3Meaning meaning = Ss3Key(static_cast<char>(c), modifiers);
  if (meaning.press) return Pressed(i + 1, *meaning.press);
  if (meaning.text) return Typed(i + 1, *meaning.text);
  return Dropped(i + 1);
}

}  // namespace giudizio
