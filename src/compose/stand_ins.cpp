// The stand-ins of the characters the judgments' texts do not use.
#include "compose/stand_ins.h"

#include <stdexcept>

#include "console/cp437.h"
#include "console/utf8.h"

namespace giudizio {

namespace {

// The letters and signs beyond ASCII that the fixed texts and the word lists
// use: they stay themselves, so a pupil's à is the à the rhyme and the texts
// know.
constexpr std::array<std::uint8_t, 8> kOwnLetters = {130, 133, 138, 141, 149, 151, 174, 175};  // é à è ì ò ù « »

constexpr bool IsOwn(std::uint8_t code) {
  if (code >= 0x20 && code < 0x7F) return true;
  for (const std::uint8_t own : kOwnLetters)
    if (code == own) return true;
  return false;
}

// The stand-ins' codes, the upper half first.
constexpr std::array<std::uint8_t, kStandInCodes> kCodes = [] {
  std::array<std::uint8_t, kStandInCodes> codes{};
  std::size_t n = 0;
  for (int code = 255; code >= 1; --code)
    if (!IsOwn(static_cast<std::uint8_t>(code))) codes[n++] = static_cast<std::uint8_t>(code);
  if (n != codes.size()) throw "the count of stand-in codes is wrong";
  return codes;
}();

// Each code as code page 437 shows it, made once: the conversion is the hot
// path of a long run.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> bytes{};
  std::array<std::uint8_t, 256> size{};
  Utf8Table() {
    for (int code = 0; code < 256; ++code) {
      std::string utf8;
      AppendUtf8(utf8, Cp437ToUnicode(static_cast<std::uint8_t>(code)));
      for (std::size_t k = 0; k < utf8.size(); ++k) bytes[static_cast<std::size_t>(code)][k] = utf8[k];
      size[static_cast<std::size_t>(code)] = static_cast<std::uint8_t>(utf8.size());
    }
  }
};

const Utf8Table& Table() {
  static const Utf8Table table;
  return table;
}

}  // namespace

bool IsStandInCode(std::uint8_t code) { return code != 0 && !IsOwn(code); }

std::optional<std::uint8_t> StandIns::CodeOf(std::string_view character) {
  if (character.size() == 1 && character[0] >= 0x20 && character[0] < 0x7F)
    return static_cast<std::uint8_t>(character[0]);
  if (character.empty()) return std::nullopt;
  for (std::string_view rest = character; !rest.empty();) {
    const Utf8Step step = DecodeUtf8(rest);
    if (!step.code_point) return std::nullopt;
    rest.remove_prefix(step.used);
  }
  const Utf8Step first = DecodeUtf8(character);
  if (first.used == character.size()) {
    if (const auto code = UnicodeToCp437(*first.code_point); code && IsOwn(*code)) return code;
  }
  for (const std::uint8_t code : taken_)
    if (meaning_[code] == character) return code;
  if (taken_.size() == kCodes.size()) return std::nullopt;
  const std::uint8_t code = kCodes[taken_.size()];
  taken_.push_back(code);
  meaning_[code] = character;
  return code;
}

void StandIns::AppendUtf8(std::string& out, std::string_view cp437) const {
  const Utf8Table& table = Table();
  std::size_t run = 0;  // runs of printable ASCII, which UTF-8 shares, are copied whole
  for (std::size_t k = 0; k < cp437.size(); ++k) {
    const auto code = static_cast<std::uint8_t>(cp437[k]);
    if (code >= 0x20 && code < 0x7F) continue;
    out.append(cp437.data() + run, k - run);
    if (meaning_[code].empty()) {
      out.append(table.bytes[code].data(), table.size[code]);
    } else {
      out += meaning_[code];
    }
    run = k + 1;
  }
  out.append(cp437.data() + run, cp437.size() - run);
}

std::string StandIns::ToUtf8(std::string_view cp437) const {
  std::string out;
  AppendUtf8(out, cp437);
  return out;
}

const StandIns& NoStandIns() {
  static const StandIns none;
  return none;
}

std::vector<std::pair<std::uint8_t, std::string>> StandIns::Meanings() const {
  std::vector<std::pair<std::uint8_t, std::string>> taken;
  for (const std::uint8_t code : taken_) taken.emplace_back(code, meaning_[code]);
  return taken;
}

void StandIns::Take(const std::vector<std::pair<std::uint8_t, std::string>>& taken) {
  for (const auto& [code, meaning] : taken) {
    // The codes are given out in one order: a list that is not that order's
    // beginning would give one code twice.
    if (taken_.size() == kCodes.size() || code != kCodes[taken_.size()])
      throw std::logic_error("stand-ins taken out of their order");
    taken_.push_back(code);
    meaning_[code] = meaning;
  }
}

void StandIns::Clear() {
  for (const std::uint8_t code : taken_) meaning_[code].clear();
  taken_.clear();
}

}  // namespace giudizio
