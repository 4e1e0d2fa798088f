// The teacher's words the page holds (kept on the device by the page, read
// by the same reader as --words): the lists the class view draws from and
// the lists the PC's screen takes at each start.
#pragma once

#include <string_view>

#include "vocabulary/word_lists.h"
#include "words/words_file.h"

namespace giudizio {

// The lists for `use`: the teacher's, when the page's words have no fault
// for it, else the built-in ones. The object stays the same for the page's
// life; only its lists change, when the page puts other words in place.
const WordLists& PageWordLists(WordsUse use);

// Puts `bytes` (a words file, empty for none) in place for both uses: each
// use takes the file's lists when it has no fault there, and the built-in
// lists otherwise. Returns which uses took the file: 1 the text, 2 the screen.
int SetPageWords(std::string_view bytes);

}  // namespace giudizio
