// The field editor's key filter and letter case.
#include "screens/field_rules.h"

namespace giudizio {

namespace {
constexpr std::uint8_t kBackspace = 8, kEnter = 13, kEsc = 27, kBlank = 32;
}

bool FieldTakesKey(std::uint8_t code, std::string_view text) {
  if (code == kBackspace || code == kEnter || code == kEsc) return true;
  if (code == kBlank) return !text.empty();
  return code >= 65 && code <= 165;
}

std::uint8_t FieldLetterCase(std::uint8_t code, std::string_view text) {
  const bool word_start = text.empty() || text.back() == ' ';
  if (word_start && code >= 'a' && code <= 'z') return static_cast<std::uint8_t>(code - 32);
  if (!word_start && code >= 'A' && code <= 'Z') return static_cast<std::uint8_t>(code + 32);
  return code;
}

std::string WithoutTrailingBlanks(std::string_view text) {
  const std::size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string SmallLetters(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return out;
}

FieldOutcome TypeIntoField(std::string_view typed_cp437, int length) {
  FieldOutcome outcome;
  std::string text;
  for (std::size_t i = 0; i < typed_cp437.size(); ++i) {
    if (static_cast<int>(text.size()) >= length) {
      outcome.problem = FieldOutcome::Problem::kCut;
      outcome.position = i;
      break;
    }
    const auto code = static_cast<std::uint8_t>(typed_cp437[i]);
    if (code == kBackspace || code == kEnter || code == kEsc || !FieldTakesKey(code, text)) {
      outcome.problem = FieldOutcome::Problem::kRefused;
      outcome.position = i;
      break;
    }
    text += static_cast<char>(FieldLetterCase(code, text));
  }
  outcome.text = WithoutTrailingBlanks(text);
  if (outcome.problem == FieldOutcome::Problem::kNone && outcome.text.empty())
    outcome.problem = FieldOutcome::Problem::kEmpty;
  return outcome;
}

}  // namespace giudizio
