/*
 * Runs the waiting characters and each new one from U+0300 up through NFC together, and tells the
 * caller how many earlier characters the result replaces.
 */
#include "frontends/terminal/input/text_composition.h"

#include <algorithm>

#include "console/nfc.h"
#include "console/utf8.h"

namespace giudizio {

TextComposition::Step TextComposition::Add(char32_t ch) {
  if (ch < 0x300 || tail_.empty()) {
    tail_.assign(1, ch);
    return {0, std::u32string(1, ch)};
  }
  std::string utf8;
  for (char32_t c : tail_) AppendUtf8(utf8, c);
  AppendUtf8(utf8, ch);
  // The count is taken before tail_ is emptied: e, then U+0300, gives replaced 1 and è.
  Step step{tail_.size(), {}};
  tail_.clear();
  const std::string composed = NormaliseNfc(utf8);
  std::u32string tail;
  for (std::string_view rest = composed; !rest.empty();) {
    const Utf8Step decoded = DecodeUtf8(rest);
    // At least one byte goes each time, so the loop always ends.
    rest.remove_prefix(std::max<std::size_t>(decoded.used, 1));
    if (!decoded.code_point) continue;
    step.characters.push_back(*decoded.code_point);
    if (*decoded.code_point < 0x300) tail.clear();
    tail.push_back(*decoded.code_point);
  }
  // Past the longest composition, nothing joins what came before.
  if (tail.size() <= kLongestComposition) tail_ = tail;
  return step;
}

}  // namespace giudizio
