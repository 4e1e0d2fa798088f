// The key decoder: control bytes, UTF-8 text, the Esc sequences of cursor,
// editing and function keys, and kitty's key reports. Each becomes a key of
// the PC keyboard with its modifiers, or a typed character; the codes the
// program receives come from the console's PC key table.
#include "frontends/terminal/key_decoder.h"

#include <algorithm>

#include "console/utf8.h"

namespace giudizio {
namespace {

constexpr char kEsc = '\x1b';

using modifier::kAlt;
using modifier::kCtrl;
using modifier::kShift;

KeyDecoder::Press Key(PcKey key, unsigned modifiers = modifier::kNone) { return {key, modifiers}; }
KeyDecoder::Press Letter(char c, unsigned modifiers) { return {*PcKeyOf(c), modifiers}; }

// The key a control byte typed alone comes from: Enter, Backspace and Tab
// whatever the terminal's habit (13 or 10, 127 or 8), else Ctrl with the key
// of the byte (Ctrl+A is 1, Ctrl+@ is Ctrl+2, Ctrl+\ is 28).
KeyDecoder::Press ControlPress(std::uint8_t b) {
  switch (b) {
    case 8: case 127: return Key(PcKey::kBackspace);
    case 9: return Key(PcKey::kTab);
    case 10: case 13: return Key(PcKey::kEnter);
    case 27: return Key(PcKey::kEscape);
    case 0: return Letter('2', kCtrl);
    case 28: return Letter('\\', kCtrl);
    case 29: return Letter(']', kCtrl);
    case 30: return Letter('6', kCtrl);
    case 31: return Letter('-', kCtrl);
    default: return Letter(static_cast<char>('a' + b - 1), kCtrl);
  }
}

// Alt with a control byte: Alt+Enter, Alt+Backspace, Alt+Tab, and Alt with
// the letter of Ctrl+letter (a terminal sends Ctrl+Alt+A as Esc, 1).
std::optional<KeyDecoder::Press> AltControlPress(std::uint8_t b) {
  switch (b) {
    case 8: case 127: return Key(PcKey::kBackspace, kAlt);
    case 9: return Key(PcKey::kTab, kAlt);
    case 10: case 13: return Key(PcKey::kEnter, kAlt);
    default:
      if (b >= 1 && b <= 26) return Letter(static_cast<char>('a' + b - 1), kAlt);
      return std::nullopt;
  }
}

// Parameters of a CSI sequence: the first number and the modifier bits of
// the second (1 + bits; the lock keys' bits 64 and 128 left out).
struct CsiParameters {
  int first = 1;
  unsigned modifiers = 0;
};

CsiParameters ReadParameters(std::string_view params) {
  CsiParameters out;
  int index = 0;
  int value = -1;
  auto finish = [&] {
    if (index == 0 && value >= 0) out.first = value;
    if (index == 1 && value >= 1) out.modifiers = static_cast<unsigned>(value - 1) & 7;
    ++index;
    value = -1;
  };
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = std::min((value < 0 ? 0 : value) * 10 + (c - '0'), 100000);
    } else if (c == ';') {
      finish();
    } else {
      out.first = -1;  // private parameters (<, =, >, ?): a report, not a key
      return out;
    }
  }
  finish();
  return out;
}

// The keys sent as CSI sequences, as xterm and its kin send them: a final
// letter (CSI A, or CSI 1 ; modifier A), or a number before ~ (CSI 5 ~, or
// CSI 5 ; modifier ~). The modifier is the second parameter of every one of
// them (tmux's tty-keys.c writes these as "\033[1;_A" templates); number 0
// stands for any number.
struct CsiKey {
  char final;
  int number;
  PcKey key;
};
constexpr CsiKey kCsiKeys[] = {
    {'A', 0, PcKey::kUp},        {'B', 0, PcKey::kDown},         {'C', 0, PcKey::kRight},
    {'D', 0, PcKey::kLeft},      {'H', 0, PcKey::kHome},         {'F', 0, PcKey::kEnd},
    {'P', 0, FunctionPcKey(1)},  {'Q', 0, FunctionPcKey(2)},     {'S', 0, FunctionPcKey(4)},
    {'~', 1, PcKey::kHome},      {'~', 7, PcKey::kHome},         {'~', 2, PcKey::kInsert},
    {'~', 3, PcKey::kDelete},    {'~', 4, PcKey::kEnd},          {'~', 8, PcKey::kEnd},
    {'~', 5, PcKey::kPageUp},    {'~', 6, PcKey::kPageDown},     {'~', 11, FunctionPcKey(1)},
    {'~', 12, FunctionPcKey(2)}, {'~', 13, FunctionPcKey(3)},    {'~', 14, FunctionPcKey(4)},
    {'~', 15, FunctionPcKey(5)}, {'~', 17, FunctionPcKey(6)},    {'~', 18, FunctionPcKey(7)},
    {'~', 19, FunctionPcKey(8)}, {'~', 20, FunctionPcKey(9)},    {'~', 21, FunctionPcKey(10)},
    {'~', 23, FunctionPcKey(11)}, {'~', 24, FunctionPcKey(12)},
};

// The key of a complete CSI sequence, by its final byte and parameters.
// key_reports: the terminal reports keys unambiguously (kitty's protocol),
// so nothing asks for the cursor's place.
std::optional<KeyDecoder::Press> CsiPress(char final, std::string_view params, bool key_reports) {
  const CsiParameters p = ReadParameters(params);
  if (p.first < 0) return std::nullopt;
  if (final == 'Z') return Key(PcKey::kTab, kShift);
  if (final == 'R') {
    // CSI R is F3 (kitty's keyboard protocol sends it so), CSI 1 ; m R
    // Shift/Ctrl+F3 (with key reports, whatever the modifiers, the lock keys
    // among them); any other R is a cursor report (CSI row ; column R).
    if (params.empty()) return Key(FunctionPcKey(3));
    if (params.find(';') != std::string_view::npos && p.first == 1 && (p.modifiers != 0 || key_reports))
      return Key(FunctionPcKey(3), p.modifiers);
    return std::nullopt;
  }
  for (const CsiKey& k : kCsiKeys)
    if (k.final == final && (k.number == 0 || k.number == p.first)) return Key(k.key, p.modifiers);
  return std::nullopt;
}

// What an SS3 sequence stands for: cursor keys in application mode, F1 to F4,
// the numeric keypad in application mode (its signs as typed text).
struct Ss3Meaning {
  std::optional<KeyDecoder::Press> press = std::nullopt;
  std::optional<char32_t> text = std::nullopt;
};

Ss3Meaning Ss3Key(char final, unsigned modifiers) {
  switch (final) {
    case 'A': return {Key(PcKey::kUp, modifiers)};
    case 'B': return {Key(PcKey::kDown, modifiers)};
    case 'C': return {Key(PcKey::kRight, modifiers)};
    case 'D': return {Key(PcKey::kLeft, modifiers)};
    case 'H': return {Key(PcKey::kHome, modifiers)};
    case 'F': return {Key(PcKey::kEnd, modifiers)};
    case 'P': return {Key(FunctionPcKey(1), modifiers)};
    case 'Q': return {Key(FunctionPcKey(2), modifiers)};
    case 'R': return {Key(FunctionPcKey(3), modifiers)};
    case 'S': return {Key(FunctionPcKey(4), modifiers)};
    case 'M': return {Key(PcKey::kEnter)};
    case 'X': return {std::nullopt, U'='};
    default: break;
  }
  if (final >= 'j' && final <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return {std::nullopt, static_cast<char32_t>(kKeypad[final - 'j'])};
  }
  return {};
}

// The fields of a CSI ... u key report: the key's code, the modifier bits
// (the lock keys left out) and whether it is a release.
struct Report {
  int code = -1;
  unsigned modifiers = 0;
  bool release = false;
};

std::optional<Report> ReadReport(std::string_view params) {
  // code[:alternates] ; modifiers[:event] ; text
  Report report;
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
struct ReportMeaning {
  std::optional<KeyDecoder::Press> press = std::nullopt;
  std::optional<char32_t> text = std::nullopt;
  bool no_pc_key = false;  // a key the PC has no code for
};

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
        const auto report = ReadReport(params);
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
