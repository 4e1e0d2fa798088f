// The program on the headless front-end.
#include "programs/headless/headless_program.h"

#include <memory>

#include "app/program.h"

namespace giudizio {

int RunHeadlessProgram(HeadlessFrontEnd& front_end, RandomState& random_state, const WordLists* words) {
  Console console(front_end);
  // The word lists make the state a few tens of kilobytes: on the heap.
  auto state = std::make_unique<ProgramState>();
  return RunUntilEnd(console, *state, random_state, words);
}

}  // namespace giudizio
