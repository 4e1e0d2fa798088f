// The built-in text of the 21 word lists, which LoadWordLists cuts into
// items at every start of the program.
#pragma once

#include <string_view>

namespace giudizio {

// 89 lines of code page 437 text, each ending in a line feed: the items of
// each list separated by commas, each list closed by a line "fine".
std::string_view ListSource();

}  // namespace giudizio
