// The program's own 21 word lists, as the start loads them: what a teacher's
// words file is read over and compared with.
#pragma once

#include "vocabulary/word_lists.h"

namespace giudizio {

inline WordLists BuiltInWordLists() {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  return lists;
}

}  // namespace giudizio
