// Conversions between code page 437 and UTF-8.
#include "console/cp437.h"

namespace giudizio {

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size() * 2);
  for (char c : cp437) AppendUtf8(out, Cp437ToUnicode(static_cast<std::uint8_t>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (!step.code_point) return std::nullopt;
    const auto code = UnicodeToCp437(*step.code_point);
    if (!code) return std::nullopt;
    out += static_cast<char>(*code);
    utf8.remove_prefix(step.used);
  }
  return out;
}

}  // namespace giudizio
