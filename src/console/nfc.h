// Unicode normalisation form C: a letter and its combining accent (e + U+0300)
// become the one precomposed letter (è), which code page 437 may have. Text
// typed or passed in from outside (a terminal's input, the options of
// --print) goes through it before it is converted to CP437. A library of its
// own (giudizio_nfc, on utf8proc), so that front-ends whose input is already
// composed need not link utf8proc.
#pragma once

#include <string>
#include <string_view>

namespace giudizio {

// The NFC form of a UTF-8 text. Bytes that are not valid UTF-8 come back as
// they are, for the caller's own check to report.
std::string NormaliseNfc(std::string_view utf8);

}  // namespace giudizio
