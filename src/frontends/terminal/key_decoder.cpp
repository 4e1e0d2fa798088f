// The key decoder: control bytes, UTF-8, and the Esc sequences of cursor,
// editing and function keys.
#include "frontends/terminal/key_decoder.h"

#include <algorithm>
#include <cstring>

#include "console/cp437.h"

namespace giudizio {
namespace {

constexpr char kEsc = '\x1b';

// Modifier bits of an xterm-style sequence (parameter 2 is 1 + these bits).
constexpr int kShift = 1, kAlt = 2, kCtrl = 4;

// A key of the cursor and editing block with its PC scan codes, alone, with
// Ctrl and with Alt (Shift leaves them as they are).
struct EditingKey {
  std::uint8_t plain, ctrl, alt;
};
constexpr EditingKey kUpKey{scan::kUp, 141, 152}, kDownKey{scan::kDown, 145, 160},
    kLeftKey{scan::kLeft, 115, 155}, kRightKey{scan::kRight, 116, 157}, kHomeKey{scan::kHome, 119, 151},
    kEndKey{scan::kEnd, 117, 159}, kPageUpKey{scan::kPageUp, 132, 153},
    kPageDownKey{scan::kPageDown, 118, 161}, kInsertKey{scan::kInsert, 146, 162},
    kDeleteKey{scan::kDelete, 147, 163};

KeyStroke Editing(const EditingKey& key, int modifiers) {
  if (modifiers & kCtrl) return KeyStroke::Scan(key.ctrl);
  if (modifiers & kAlt) return KeyStroke::Scan(key.alt);
  return KeyStroke::Scan(key.plain);
}

// F1 to F12; with Shift, Ctrl or Alt the PC's own codes (Shift+F1 84,
// Ctrl+F1 94, Alt+F1 104; F11 and F12 133 to 140).
KeyStroke FunctionKey(int n, int modifiers) {
  if (n <= 10) {
    if (modifiers & kCtrl) return KeyStroke::Scan(static_cast<std::uint8_t>(94 + n - 1));
    if (modifiers & kAlt) return KeyStroke::Scan(static_cast<std::uint8_t>(104 + n - 1));
    if (modifiers & kShift) return KeyStroke::Scan(static_cast<std::uint8_t>(84 + n - 1));
    return KeyStroke::Function(n);
  }
  const int k = n - 11;  // 0 for F11, 1 for F12
  if (modifiers & kCtrl) return KeyStroke::Scan(static_cast<std::uint8_t>(137 + k));
  if (modifiers & kAlt) return KeyStroke::Scan(static_cast<std::uint8_t>(139 + k));
  if (modifiers & kShift) return KeyStroke::Scan(static_cast<std::uint8_t>(135 + k));
  return KeyStroke::Scan(static_cast<std::uint8_t>(scan::kF11 + k));
}

// A control byte typed alone: Enter, Backspace, Tab and Ctrl+letter keep
// their PC codes whatever the terminal's habit (127 or 8, 13 or 10).
KeyStroke ControlKey(std::uint8_t b) {
  switch (b) {
    case 0:  // Ctrl+@ (Ctrl+2): the PC gives it no character
      return KeyStroke::Scan(3);
    case 8:
    case 127:
      return KeyStroke::Character(8);
    case 10:
    case 13:
      return KeyStroke::Character(13);
    default:
      return KeyStroke::Character(b);
  }
}

// Alt with a control byte: Alt+Enter, Alt+Backspace, Alt+Tab, Ctrl+Alt+letter.
std::optional<KeyStroke> AltControlKey(std::uint8_t b) {
  switch (b) {
    case 13:
    case 10:
      return KeyStroke::Scan(28);
    case 8:
    case 127:
      return KeyStroke::Scan(14);
    case 9:
      return KeyStroke::Scan(165);
    default:
      if (b >= 1 && b <= 26) return KeyStroke::Scan(AltScanCode(static_cast<char>('a' + b - 1)));
      return std::nullopt;
  }
}

bool IsContinuation(std::uint8_t b) { return (b & 0xC0) == 0x80; }

// The length a UTF-8 lead byte announces, or 0 for a byte no sequence starts with.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

KeyStroke CharacterKey(char32_t cp) {
  // A character typed as a glyph of code page 437's first 32 codes would be a
  // control to the program: it is not a key of the keyboard either way.
  if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return KeyStroke::Scan(scan::kNone);
  const auto code = UnicodeToCp437(cp);
  if (!code || *code < 0x20 || *code == 0x7F) return KeyStroke::Scan(scan::kNone);
  return KeyStroke::Character(*code);
}

// Parameters of a CSI sequence: the first number (default def) and the
// modifier bits of the second.
struct CsiParameters {
  int first = 1;
  int modifiers = 0;
};

CsiParameters ReadParameters(std::string_view params) {
  CsiParameters out;
  int index = 0;
  int value = -1;
  auto finish = [&] {
    if (index == 0 && value >= 0) out.first = value;
    if (index == 1 && value >= 1) out.modifiers = (value - 1) & 7;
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

// The key of a complete CSI sequence, by its final byte and parameters.
std::optional<KeyStroke> CsiKey(char final, std::string_view params) {
  const CsiParameters p = ReadParameters(params);
  if (p.first < 0) return std::nullopt;
  switch (final) {
    case 'A': return Editing(kUpKey, p.modifiers);
    case 'B': return Editing(kDownKey, p.modifiers);
    case 'C': return Editing(kRightKey, p.modifiers);
    case 'D': return Editing(kLeftKey, p.modifiers);
    case 'H': return Editing(kHomeKey, p.modifiers);
    case 'F': return Editing(kEndKey, p.modifiers);
    case 'Z': return KeyStroke::Scan(scan::kShiftTab);
    case 'P': return FunctionKey(1, p.modifiers);
    case 'Q': return FunctionKey(2, p.modifiers);
    case 'R':
      // ESC [ 1 ; m R is Shift/Ctrl+F3; any other R is a cursor report.
      if (params.find(';') != std::string_view::npos && p.first == 1 && p.modifiers != 0)
        return FunctionKey(3, p.modifiers);
      return std::nullopt;
    case 'S': return FunctionKey(4, p.modifiers);
    case '~':
      break;
    default:
      return std::nullopt;
  }
  switch (p.first) {
    case 1: case 7: return Editing(kHomeKey, p.modifiers);
    case 2: return Editing(kInsertKey, p.modifiers);
    case 3: return Editing(kDeleteKey, p.modifiers);
    case 4: case 8: return Editing(kEndKey, p.modifiers);
    case 5: return Editing(kPageUpKey, p.modifiers);
    case 6: return Editing(kPageDownKey, p.modifiers);
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(p.first - 10, p.modifiers);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(p.first - 11, p.modifiers);
    case 23: case 24: return FunctionKey(p.first - 12, p.modifiers);
    default: return std::nullopt;
  }
}

// The keys of SS3 sequences: cursor keys in application mode, F1 to F4 and
// the numeric keypad in application mode.
std::optional<KeyStroke> Ss3Key(char final, int modifiers) {
  switch (final) {
    case 'A': return Editing(kUpKey, modifiers);
    case 'B': return Editing(kDownKey, modifiers);
    case 'C': return Editing(kRightKey, modifiers);
    case 'D': return Editing(kLeftKey, modifiers);
    case 'H': return Editing(kHomeKey, modifiers);
    case 'F': return Editing(kEndKey, modifiers);
    case 'P': return FunctionKey(1, modifiers);
    case 'Q': return FunctionKey(2, modifiers);
    case 'R': return FunctionKey(3, modifiers);
    case 'S': return FunctionKey(4, modifiers);
    case 'M': return KeyStroke::Character(13);
    case 'X': return KeyStroke::Character('=');
    default: break;
  }
  if (final >= 'j' && final <= 'y') {
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return KeyStroke::Character(static_cast<std::uint8_t>(kKeypad[final - 'j']));
  }
  return std::nullopt;
}

// The keys of the numeric keypad in kitty's key reports (Private Use Area
// codes 57399 to 57427), as the PC's keypad gives them.
std::optional<KeyStroke> KeypadReport(int code, int modifiers) {
  static constexpr std::string_view kSigns = "0123456789./*-+\r=,";  // 57399 to 57416
  if (code >= 57399 && code <= 57416) {
    const char c = kSigns[static_cast<std::size_t>(code - 57399)];
    return c == '\r' ? KeyStroke::Character(13) : KeyStroke::Character(static_cast<std::uint8_t>(c));
  }
  static constexpr const EditingKey* kEditing[] = {&kLeftKey, &kRightKey, &kUpKey, &kDownKey, &kPageUpKey,
                                                   &kPageDownKey, &kHomeKey, &kEndKey, &kInsertKey, &kDeleteKey};
  if (code >= 57417 && code <= 57426) return Editing(*kEditing[code - 57417], modifiers);
  if (code == 57427) return KeyStroke::Scan(scan::kNone);  // the keypad's 5 without Num Lock
  return std::nullopt;  // modifier keys, media keys, F13 and beyond: no PC key
}

// The control byte Ctrl gives a key of the PC keyboard, or -1.
int ControlByte(int code) {
  if (code >= 'a' && code <= 'z') return code - 'a' + 1;
  if (code >= 'A' && code <= 'Z') return code - 'A' + 1;
  switch (code) {
    case '@': case ' ': case '2': return 0;
    case '[': return 27;
    case '\\': return 28;
    case ']': return 29;
    case '^': case '6': return 30;
    case '-': case '_': return 31;
    default: return -1;
  }
}

// A key of kitty's keyboard reports, CSI code ; modifiers u: the key as the
// PC gives it with those modifiers.
std::optional<KeyStroke> ReportedKey(int code, int modifiers) {
  const bool ctrl = (modifiers & kCtrl) != 0, alt = (modifiers & kAlt) != 0, shift = (modifiers & kShift) != 0;
  switch (code) {
    case 27: return KeyStroke::Character(27);
    case 13:
      if (alt) return KeyStroke::Scan(28);
      return KeyStroke::Character(ctrl ? 10 : 13);
    case 9:
      if (alt) return KeyStroke::Scan(165);
      if (ctrl) return KeyStroke::Scan(148);
      return shift ? KeyStroke::Scan(scan::kShiftTab) : KeyStroke::Character(9);
    case 8:
    case 127:
      if (alt) return KeyStroke::Scan(14);
      return KeyStroke::Character(ctrl ? 127 : 8);
    default: break;
  }
  if (code >= 57344 && code <= 63743) return KeypadReport(code, modifiers);
  if (code < 0x20 || code > 0x10FFFF || (code >= 0x7F && code < 0xA0)) return std::nullopt;
  if (code < 0x80 && (ctrl || alt)) {
    if (alt) return KeyStroke::Scan(AltScanCode(static_cast<char>(code)));
    const int control = ControlByte(code);
    if (control == 0) return KeyStroke::Scan(3);
    if (control > 0) return KeyStroke::Character(static_cast<std::uint8_t>(control));
    return KeyStroke::Scan(scan::kNone);
  }
  if (ctrl || alt) return KeyStroke::Scan(scan::kNone);
  // Text keys come as text; a report of one (Shift alone) is its character.
  char32_t cp = static_cast<char32_t>(code);
  if (shift && cp >= U'a' && cp <= U'z') cp = cp - U'a' + U'A';
  return CharacterKey(cp);
}

// The fields of a CSI ... u report: the key's code, the modifier bits (the
// lock keys left out) and whether it is a release.
struct Report {
  int code = -1;
  int modifiers = 0;
  bool release = false;
};

std::optional<Report> ReadReport(std::string_view params) {
  // code[:alternates] ; modifiers[:event] ; text
  Report report;
  int field = 0, sub = 0, value = -1;
  auto finish = [&] {
    if (field == 0 && sub == 0) report.code = value;
    if (field == 1 && sub == 0 && value >= 1) report.modifiers = (value - 1) & 7;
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
  if (!pending_.empty() && now_ms - pending_since_ms_ >= kEscapeWaitMs) Parse(true);
}

std::optional<std::int64_t> KeyDecoder::Deadline() const {
  if (pending_.empty()) return std::nullopt;
  return pending_since_ms_ + kEscapeWaitMs;
}

std::vector<KeyStroke> KeyDecoder::TakeKeys() {
  std::vector<KeyStroke> out;
  out.swap(keys_);
  return out;
}

void KeyDecoder::Emit(KeyStroke key) {
  if (keys_.size() < kMaxWaitingKeys) keys_.push_back(key);
}

void KeyDecoder::EmitReport(int code, int modifiers) {
  const std::optional<KeyStroke> key = ReportedKey(code, modifiers);
  if (!key) return;
  // The terminal's interrupt, quit and suspend keys, which a key report
  // carries past the terminal's own handling of them.
  if ((modifiers & kCtrl) != 0 && (modifiers & kAlt) == 0 && code < 0x80) {
    const int control = ControlByte(code);
    const std::pair<int, SignalKey> signal_keys[] = {{signal_keys_.interrupt, SignalKey::kInterrupt},
                                                     {signal_keys_.quit, SignalKey::kQuit},
                                                     {signal_keys_.suspend, SignalKey::kSuspend}};
    for (const auto& [byte, which] : signal_keys) {
      if (control >= 0 && control == byte) {
        if (signals_.size() < kMaxWaitingKeys) signals_.push_back(which);
        return;
      }
    }
  }
  Emit(*key);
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
    if (step.report) {
      EmitReport(step.report->first, step.report->second);
    } else if (step.key) {
      Emit(*step.key);
    }
    skipping_ = step.overlong;
    pos += std::max<std::size_t>(step.used, 1);
  }
  pending_.erase(0, pos);
}

KeyDecoder::Step KeyDecoder::DecodeOne(std::string_view s, bool settle) const {
  const auto b = static_cast<std::uint8_t>(s[0]);
  if (b == 0x1B) return DecodeEscape(s, settle);
  if (b < 0x20 || b == 0x7F) return {Status::kDone, 1, ControlKey(b)};
  if (b < 0x80) return {Status::kDone, 1, KeyStroke::Character(b)};
  return DecodeCharacter(s, settle);
}

// A character of 128 and above: a UTF-8 sequence, or one byte of an 8-bit
// code page. Bytes that are not valid UTF-8 are dropped: they are no key.
KeyDecoder::Step KeyDecoder::DecodeCharacter(std::string_view s, bool settle) const {
  const auto lead = static_cast<std::uint8_t>(s[0]);
  if (eight_bit_) {
    const char32_t cp = (*eight_bit_)[lead - 128];
    return {Status::kDone, 1, CharacterKey(cp)};
  }
  const std::size_t length = Utf8Length(lead);
  if (length == 0) return {Status::kDone, 1, std::nullopt};
  std::size_t have = 1;
  while (have < length && have < s.size() && IsContinuation(static_cast<std::uint8_t>(s[have]))) ++have;
  if (have < length) {
    if (have == s.size() && !settle) return {Status::kIncomplete, 0, std::nullopt};
    return {Status::kDone, have, std::nullopt};  // cut short: dropped
  }
  const Utf8Step step = DecodeUtf8(s.substr(0, length));
  if (!step.code_point) return {Status::kDone, std::max<std::size_t>(step.used, 1), std::nullopt};
  return {Status::kDone, length, CharacterKey(*step.code_point)};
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
  if (longer_possible && !settle) return {Status::kIncomplete, 0, std::nullopt};
  if (best) return {Status::kDone, best->bytes.size(), best->key};

  if (s.size() == 1) {
    if (!settle) return {Status::kIncomplete, 0, std::nullopt};
    return {Status::kDone, 1, KeyStroke::Character(27)};
  }
  const auto second = static_cast<std::uint8_t>(s[1]);
  if (second == '[') return DecodeCsi(s, settle);
  if (second == 'O') return DecodeSs3(s, settle);
  if (second == 0x1B) return {Status::kDone, 1, KeyStroke::Character(27)};  // Esc, then what follows
  if (second < 0x20 || second == 0x7F) {
    if (const auto key = AltControlKey(second)) return {Status::kDone, 2, key};
    return {Status::kDone, 1, KeyStroke::Character(27)};
  }
  if (second < 0x80) return {Status::kDone, 2, KeyStroke::Scan(AltScanCode(static_cast<char>(second)))};
  // Alt with a character beyond ASCII: a key without a character of its own.
  const Step inner = DecodeCharacter(s.substr(1), settle);
  if (inner.status == Status::kIncomplete) return inner;
  if (!inner.key) return {Status::kDone, 1, KeyStroke::Character(27)};
  return {Status::kDone, 1 + inner.used, KeyStroke::Scan(scan::kNone)};
}

// ESC [ parameters intermediates final. The Linux console's F1 to F5 are
// ESC [ [ A to ESC [ [ E.
KeyDecoder::Step KeyDecoder::DecodeCsi(std::string_view s, bool settle) const {
  if (s.size() == 2) {
    if (!settle) return {Status::kIncomplete, 0, std::nullopt};
    return {Status::kDone, 2, KeyStroke::Scan(AltScanCode('['))};  // Alt+[
  }
  if (s[2] == '[') {
    if (s.size() == 3) {
      if (!settle) return {Status::kIncomplete, 0, std::nullopt};
      return {Status::kDone, 3, std::nullopt};
    }
    if (s[3] >= 'A' && s[3] <= 'E') return {Status::kDone, 4, FunctionKey(s[3] - 'A' + 1, 0)};
    return {Status::kDone, 4, std::nullopt};
  }
  std::size_t i = 2;
  while (i < s.size() && i < kLongestSequence) {
    const auto c = static_cast<std::uint8_t>(s[i]);
    if (c >= 0x40 && c <= 0x7E) {
      const std::string_view params = s.substr(2, i - 2);
      if (c == 'u') {
        Step step{Status::kDone, i + 1, std::nullopt};
        if (const auto report = ReadReport(params); report && !report->release)
          step.report = std::pair{report->code, report->modifiers};
        return step;
      }
      // With key reports on, CSI 1 ; modifiers R is F3 whatever the
      // modifiers (the lock keys among them); nothing asks for the cursor then.
      if (c == 'R' && key_reports_ && params.starts_with("1;")) {
        const CsiParameters p = ReadParameters(params);
        if (p.first == 1) return {Status::kDone, i + 1, FunctionKey(3, p.modifiers)};
      }
      return {Status::kDone, i + 1, CsiKey(static_cast<char>(c), params)};
    }
    if (c < 0x20 || c > 0x3F) return {Status::kDone, i, std::nullopt};  // broken off: dropped
    ++i;
  }
  if (i >= kLongestSequence) return {Status::kDone, i, std::nullopt, true};
  if (!settle) return {Status::kIncomplete, 0, std::nullopt};
  return {Status::kDone, s.size(), std::nullopt};
}

// ESC O final, or ESC O modifier final as some terminals send it.
KeyDecoder::Step KeyDecoder::DecodeSs3(std::string_view s, bool settle) const {
  std::size_t i = 2;
  int modifiers = 0;
  while (i < s.size() && i < 6 && s[i] >= '0' && s[i] <= '9') {
    modifiers = (s[i] - '1') & 7;
    ++i;
  }
  if (i >= s.size()) {
    if (!settle) return {Status::kIncomplete, 0, std::nullopt};
    if (s.size() == 2) return {Status::kDone, 2, KeyStroke::Scan(AltScanCode('O'))};  // Alt+O
    return {Status::kDone, s.size(), std::nullopt};
  }
  const auto c = static_cast<std::uint8_t>(s[i]);
  if (c < 0x20 || c > 0x7E) return {Status::kDone, i, std::nullopt};
  return {Status::kDone, i + 1, Ss3Key(static_cast<char>(c), modifiers)};
}

}  // namespace giudizio
