// The whole program on the headless front-end, for tests, the fuzzer and the
// soak: keys from a script, screens kept in memory.
#pragma once

#include "frontends/headless/headless_front_end.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// Runs the program from the title until it ends itself and returns its exit
// status. When the program waits for a key and the script has none left,
// ScriptExhausted comes out of here (front_end.last_shown() holds the screen
// it waited on); a fatal error comes out as FatalError.
// `words`, when given, are a teacher's lists in place of the built-in ones.
int RunHeadlessProgram(HeadlessFrontEnd& front_end, RandomState& random_state, const WordLists* words = nullptr);

}  // namespace giudizio
