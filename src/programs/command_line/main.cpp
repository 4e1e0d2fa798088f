// The entry point: the options pick what runs; without options the program
// runs in the terminal until FINISCO, or in a window when it was started
// with no terminal but with a display.
#include <unistd.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>

#include "app/program.h"
#include "frontends/terminal/run_with_terminal.h"
#include "frontends/window/run_with_window.h"
#include "programs/command_line/options.h"
#include "programs/command_line/print_mode.h"
#include "programs/command_line/teacher_words.h"

namespace {

int Run(int argc, char** argv) {
  using namespace giudizio;
  const Options options = ParseOptions(argc, argv);
  if (options.action == Options::Action::kPrint) return RunPrintMode(argc, argv, std::cout, std::cerr);
  if (options.action != Options::Action::kRun) return AnswerOptions(options, std::cout, std::cerr);
  // The teacher's words are read and checked before anything starts.
  const TeacherWords words = LoadTeacherWords(options.words, WordsUse::kScreen);
  if (!words.error.empty()) {
    std::cerr << words.error << std::flush;
    return 2;
  }

  // The random generator's state lives for the whole process: a restart from
  // the title clears the program's state, not this.
  RandomState random_state;
  const WordLists* lists = words.lists ? &*words.lists : nullptr;
  const auto program = [&random_state, lists](Console& console) {
    auto state = std::make_unique<ProgramState>();
    return RunUntilEnd(console, *state, random_state, lists);
  };
  if (options.window ||
      WindowWanted(isatty(STDIN_FILENO) != 0, std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"))) {
    WindowOptions window;
    window.aspect = options.square_pixels ? PixelAspect::kSquare : PixelAspect::kPc43;
    return RunWithWindow(program, window);
  }
  TerminalOptions terminal;
  terminal.symbols = options.symbols;
  return RunWithTerminal(program, terminal);
}

}  // namespace

int main(int argc, char** argv) {
  // Memory that runs out before a mode has taken the run (reading the
  // options) ends it as it would end inside one.
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cerr << "giudizio: memoria esaurita.\n" << std::flush;
    return giudizio::kOutOfMemoryStatus;
  }
}
