// The entry point: the options pick what runs; without options the program
// runs in the terminal until FINISCO.
#include <iostream>
#include <memory>

#include "app/options.h"
#include "app/print/print_mode.h"
#include "app/program.h"
#include "frontends/terminal/run_with_terminal.h"

int main(int argc, char** argv) {
  using namespace giudizio;
  const Options options = ParseOptions(argc, argv);
  if (options.action == Options::Action::kPrint) return RunPrintMode(argc, argv, std::cout, std::cerr);
  if (options.action != Options::Action::kRun) return AnswerOptions(options, std::cout, std::cerr);

  TerminalOptions terminal;
  terminal.symbols = options.symbols;
  // The random generator's state lives for the whole process: a restart from
  // the title clears the program's state, not this.
  RandomState random_state;
  return RunWithTerminal(
      [&random_state](Console& console) {
        auto state = std::make_unique<ProgramState>();
        return RunUntilEnd(console, *state, random_state);
      },
      terminal);
}
