// The entry point: the options pick what runs; without options the program
// runs in the terminal until FINISCO.
#include <iostream>
#include <memory>

#include "app/options.h"
#include "app/program.h"
#include "frontends/terminal/run_with_terminal.h"
#ifdef GIUDIZIO_HAVE_PRINT
#include "app/print/print_mode.h"
#endif

int main(int argc, char** argv) {
  using namespace giudizio;
  const Options options = ParseOptions(argc, argv);
  if (options.action == Options::Action::kPrint) {
#ifdef GIUDIZIO_HAVE_PRINT
    return RunPrintMode(argc, argv, std::cout, std::cerr);
#else
    std::cerr << "giudizio: --print non è ancora disponibile in questa versione\n";
    return 2;
#endif
  }
  if (options.action != Options::Action::kRun) return AnswerOptions(options, std::cout, std::cerr);

  // The random generator's state lives for the whole process: a restart from
  // the title clears the program's state, not this.
  RandomState random_state;
  return RunWithTerminal([&random_state](Console& console) {
    auto state = std::make_unique<ProgramState>();
    return RunUntilEnd(console, *state, random_state);
  });
}
