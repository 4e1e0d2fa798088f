// The fuzz cases and how each reads its bytes.
#include "fuzz/harness/fuzz_cases.h"

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "batch/class_output.h"
#include "batch/pupil_values.h"
#include "batch/roster.h"
#include "batch/write_judgments.h"
#include "console/cp437.h"
#include "console/utf8.h"
#include "fuzz/harness/checked_run.h"
#include "frontends/terminal/input/key_decoder.h"

namespace giudizio::hardening {
namespace {

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  // 0 once the bytes have run out.
  std::uint8_t Byte() { return Empty() ? 0 : data_[pos_++]; }
  std::string Bytes(std::size_t n) {
    std::string out;
    while (n-- > 0 && !Empty()) out.push_back(static_cast<char>(data_[pos_++]));
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// The keys that move the program along: Enter, Esc, Backspace, the command
// digits, the sex keys, the exit dialog's letters, letters for the names,
// the accented letters, the signs the field editor weighs, Ctrl+A to Ctrl+D.
constexpr std::array<std::uint8_t, 32> kUsefulKeys = {
    '\r', 27, 8, ' ', 'm', 'f', 'M', 'F', '1', '2', '3', '4', 'c', 'C', 'r', 'R',
    'a',  'e', 'i', 'o', 's', 't', 138, 133, '\'', '-', 9,  1,   2,   3,   4,   'x'};
constexpr std::array<std::uint8_t, 12> kScanKeys = {scan::kUp,       scan::kDown,   scan::kLeft,  scan::kRight,
                                                    scan::kHome,     scan::kEnd,    scan::kPageUp, scan::kPageDown,
                                                    scan::kInsert,   scan::kDelete, scan::kF1,    30 /* Alt+A */};

// A run longer than this many keys says nothing a shorter one does not.
constexpr long kMaxKeysPerCase = 50'000;

// Reads keys for the program, one group at a time:
//   0x00              a key without a character, the next byte its scan code
//   0x01-0x7F         that character
//   0x80-0xBF         one of kUsefulKeys
//   0xC0-0xCF         F1 to F10 (0xCA-0xCF: F1 to F6 again)
//   0xD0-0xDF         one of kScanKeys
//   0xE0-0xEF         the character of the next byte (0 reads as a blank)
//   0xF0-0xF7         the next 2 to 9 keys arrive together, at one wait
//   0xF8-0xFF         terminal bytes: a length byte, a gap in ms, the bytes,
//                     through the key decoder; its keys arrive together
class ProgramKeys {
 public:
  explicit ProgramKeys(ByteReader& reader) : reader_(reader) {}

  std::vector<KeyStroke> Next() {
    std::vector<KeyStroke> group;
    while (group.empty() && !reader_.Empty() && taken_ < kMaxKeysPerCase) {
      const std::uint8_t op = reader_.Byte();
      if (op >= 0xF0 && op <= 0xF7) {
        for (int n = (op & 7) + 2; n > 0 && !reader_.Empty(); --n) {
          if (auto key = SingleKey(reader_.Byte())) group.push_back(*key);
        }
      } else if (op >= 0xF8) {
        const std::size_t length = reader_.Byte() % 24 + 1;
        now_ms_ += reader_.Byte();
        decoder_.Feed(reader_.Bytes(length), now_ms_);
        group = decoder_.TakeKeys();
      } else if (auto key = SingleKey(op)) {
        group.push_back(*key);
      }
    }
    if (group.empty()) {
      // The end of the bytes: time passes and a waiting Esc becomes a key.
      decoder_.Advance(now_ms_ + 1000);
      group = decoder_.TakeKeys();
    }
    taken_ += static_cast<long>(group.size());
    return group;
  }

 private:
  std::optional<KeyStroke> SingleKey(std::uint8_t op) {
    if (op == 0) return KeyStroke::Scan(reader_.Byte());
    if (op < 0x80) return KeyStroke::Character(op);
    if (op < 0xC0) return KeyStroke::Character(kUsefulKeys[(op - 0x80) % kUsefulKeys.size()]);
    if (op < 0xD0) return KeyStroke::Function((op - 0xC0) % 10 + 1);
    if (op < 0xE0) return KeyStroke::Scan(kScanKeys[(op - 0xD0) % kScanKeys.size()]);
    if (op < 0xF0) {
      const std::uint8_t code = reader_.Byte();
      return KeyStroke::Character(code == 0 ? ' ' : code);
    }
    return std::nullopt;
  }

  ByteReader& reader_;
  KeyDecoder decoder_;
  std::int64_t now_ms_ = 0;
  long taken_ = 0;
};

std::string KeyFault(const KeyStroke& key) {
  if (key.kind == KeyStroke::Kind::kCharacter && key.code == 0) return "a character key with code 0";
  if (key.kind == KeyStroke::Kind::kFunction && (key.code < 1 || key.code > Keyboard::kFunctionKeys)) {
    return "function key " + std::to_string(key.code);
  }
  return "";
}

std::string DescribeKeys(const std::vector<KeyStroke>& keys) {
  std::string out;
  for (const KeyStroke& key : keys) out += (out.empty() ? "" : " ") + Describe(key);
  return out;
}

struct DecoderSetUp {
  bool eight_bit = false;
  struct Extra {
    std::string bytes;
    KeyStroke key;
  };
  std::vector<Extra> extras;

  void Apply(KeyDecoder& decoder) const {
    if (eight_bit) {
      std::array<char32_t, 128> upper{};
      for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = Cp437ToUnicode(static_cast<std::uint8_t>(128 + i));
      decoder.UseEightBitInput(upper);
    }
    for (const Extra& extra : extras) decoder.AddSequence(extra.bytes, extra.key);
  }
};

KeyStroke ExtraKey(std::uint8_t kind, std::uint8_t code) {
  switch (kind % 3) {
    case 0:
      return KeyStroke::Character(code == 0 ? 1 : code);
    case 1:
      return KeyStroke::Scan(code);
    default:
      return KeyStroke::Function(code % 10 + 1);
  }
}

// Settles whatever still waits; a deadline that does not move is a fault.
std::string Settle(KeyDecoder& decoder) {
  for (int round = 0; round < 64; ++round) {
    const std::optional<std::int64_t> deadline = decoder.Deadline();
    if (!deadline) return "";
    decoder.Advance(*deadline);
    if (decoder.Deadline() == deadline) return "input waits for ever after its deadline";
  }
  return "input is still waiting after 64 deadlines";
}

}  // namespace

std::string FuzzProgramCase(const std::uint8_t* data, std::size_t size) {
  ByteReader reader(data, size);
  const std::uint8_t header = reader.Byte();
  std::vector<TimeOfDay> readings;
  for (int n = header & 7; n > 0; --n) {
    readings.push_back({reader.Byte() % 24, reader.Byte() % 60, reader.Byte() % 60, reader.Byte() % 100});
  }
  RandomState random_state;
  if (header & 8) {
    random_state.value = (std::uint32_t{reader.Byte()} << 16 | std::uint32_t{reader.Byte()} << 8 | reader.Byte());
  }

  CheckingFrontEnd front_end;
  if (!readings.empty()) {
    front_end.SetClock([readings, next = std::size_t{0}]() mutable { return readings[next++ % readings.size()]; });
  }
  ProgramKeys keys(reader);
  front_end.SetKeySource([&keys] { return keys.Next(); });
  return RunChecked(front_end, random_state).fault;
}

std::string FuzzKeyDecoderCase(const std::uint8_t* data, std::size_t size) {
  ByteReader reader(data, size);
  const std::uint8_t header = reader.Byte();
  DecoderSetUp set_up;
  set_up.eight_bit = header & 1;
  for (int n = (header >> 1) & 3; n > 0; --n) {
    std::string bytes = "\x1b" + reader.Bytes(reader.Byte() % 5 + 1);
    const std::uint8_t kind = reader.Byte();
    set_up.extras.push_back({std::move(bytes), ExtraKey(kind, reader.Byte())});
  }

  // The chunks as the terminal's reads gave them: a gap in ms, a length, the bytes.
  struct Chunk {
    std::int64_t at_ms;
    std::string bytes;
  };
  std::vector<Chunk> chunks;
  std::int64_t now_ms = 0;
  std::size_t fed = 0;
  while (!reader.Empty()) {
    now_ms += reader.Byte();
    chunks.push_back({now_ms, reader.Bytes(reader.Byte() % 32 + 1)});
    fed += chunks.back().bytes.size();
  }

  KeyDecoder whole;
  KeyDecoder single;
  set_up.Apply(whole);
  set_up.Apply(single);
  std::vector<KeyStroke> whole_keys;
  std::vector<KeyStroke> single_keys;
  auto take = [](KeyDecoder& decoder, std::vector<KeyStroke>& into) {
    for (const KeyStroke& key : decoder.TakeKeys()) into.push_back(key);
  };
  // The keys are taken at the same moments from both: a key taken before a
  // combining mark arrives can no longer be composed with it.
  for (const Chunk& chunk : chunks) {
    whole.Feed(chunk.bytes, chunk.at_ms);
    take(whole, whole_keys);
    for (char byte : chunk.bytes) single.Feed(std::string_view(&byte, 1), chunk.at_ms);
    take(single, single_keys);
  }
  for (KeyDecoder* decoder : {&whole, &single}) {
    if (std::string fault = Settle(*decoder); !fault.empty()) return fault;
  }
  take(whole, whole_keys);
  take(single, single_keys);

  for (const KeyStroke& key : whole_keys) {
    if (std::string fault = KeyFault(key); !fault.empty()) return fault;
  }
  if (whole_keys.size() > fed) {
    return std::to_string(fed) + " bytes gave " + std::to_string(whole_keys.size()) + " keys";
  }
  if (whole_keys != single_keys) {
    return "the keys depend on how the bytes were read: in chunks " + DescribeKeys(whole_keys) +
           "; byte by byte " + DescribeKeys(single_keys);
  }
  return "";
}

namespace {

// What is wrong with a batch value, or "": its length in characters is
// outside 1 to `length`, it keeps extra blanks, or its rule would change it
// again (every value the rules give is in their own form already).
std::string ValueFault(const std::string& what, const std::string& utf8, int length,
                       ValueResult (*rule)(std::string_view)) {
  const int size = ValueLength(utf8);
  if (size < 1 || size > length) return what + " has " + std::to_string(size) + " characters";
  if (utf8.front() == ' ' || utf8.back() == ' ' || utf8.find("  ") != std::string::npos) return what + " keeps extra blanks";
  if (const ValueResult again = rule(utf8); again.text != utf8) return what + " is not in its own form: " + utf8;
  return "";
}

}  // namespace

std::string FuzzRosterCase(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return "";
  RosterNeeds needs;
  needs.sex_and_subject = (data[0] & 1) != 0;
  if ((data[0] & 2) != 0) needs.default_subject = "storia";
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const Roster roster = ReadRoster(bytes, "f.csv", needs);
  if (roster.errors.empty() && roster.pupils.empty()) return "a roster gave neither pupils nor an error";
  for (const std::string& error : roster.errors) {
    if (!error.starts_with("f.csv:")) return "an error does not name the file: " + error;
    if (error.find_first_of("\r\n") != std::string::npos) return "an error spans lines: " + error;
    if (!DecodeUtf8Text(error)) return "an error is not UTF-8";
  }
  std::size_t last_line = 0;
  for (const RosterPupil& pupil : roster.pupils) {
    if (pupil.line <= last_line) return "the pupils' lines are out of order";
    last_line = pupil.line;
    if (pupil.cells.size() != roster.columns.size()) return "a pupil's cells are not one a column";
    const StudentRecord& s = pupil.student;
    for (const std::string& fault : {ValueFault("a first name", s.first_name, kBatchNameLength, BatchName),
                                     ValueFault("a surname", s.surname, kBatchNameLength, BatchName),
                                     s.subject.empty() && !needs.sex_and_subject
                                         ? std::string()
                                         : ValueFault("a subject", s.subject, kBatchSubjectLength, BatchSubject)})
      if (!fault.empty()) return fault;
    if (s.sex != "m" && s.sex != "f" && !(s.sex.empty() && !needs.sex_and_subject)) return "a sex is " + s.sex;
  }
  // The first pupils' judgments, in the text form, within the panels.
  static const WordLists lists = [] {
    WordLists loaded;
    ReadPosition position;
    LoadWordLists(loaded, position);
    return loaded;
  }();
  Roster first;
  first.columns = roster.columns;
  for (std::size_t k = 0; k < roster.pupils.size() && k < 3; ++k) first.pupils.push_back(roster.pupils[k]);
  if (first.pupils.empty()) return "";
  BatchOutput output;
  output.narrative = needs.sex_and_subject;
  output.headings = false;
  RunningRandom random(size);
  std::string text;
  WriteJudgments(output, first, lists, random, [&text](std::string_view piece) {
    text += piece;
    return true;
  });
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string line = text.substr(start, end - start);
    if (!DecodeUtf8Text(line) || ValueLength(line) > kWideLimit) return "a judgment's line is too wide";
    start = end + 1;
  }
  return "";
}

}  // namespace giudizio::hardening
