// The presentation text on the title's red panel, the function keys F1 to F4
// made to type "1" to "4", and the loading of the word lists while the text
// stands on the screen.
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// The nine lines of the presentation text, CP437, written at column 18 of
// rows 7 to 15.
extern const std::array<std::string_view, 9> kIntroLines;
inline constexpr int kIntroFirstRow = 7;
inline constexpr int kIntroColumn = 18;

// Follows TitleSequence on the same graphics screen: colour 0 shows red from
// now on, the text is written, the key line is switched off, F1 to F4 type
// "1" to "4", and the word lists are loaded.
void IntroText(Console& console, WordLists& lists, ReadPosition& position);

}  // namespace giudizio
