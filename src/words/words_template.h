// The built-in lists written as a words file, with a note over each list on
// what it is for and how its entries are used: the file a teacher starts from.
#pragma once

#include <string>

namespace giudizio {

// UTF-8 text that ReadWordsFile reads back into the built-in lists.
std::string WordsTemplate();

}  // namespace giudizio
