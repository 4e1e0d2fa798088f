// Running the program in a terminal.
#include "frontends/terminal/run_with_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontends/terminal/graphics_pixels.h"
#include "frontends/terminal/graphics_symbols.h"

namespace giudizio {
namespace {

void Say(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

int RunWithTerminal(const std::function<int(Console&)>& program, TerminalOptions options) {
  if (const auto problem = CheckTerminal()) {
    Say(*problem);
    return kTerminalUnusableStatus;
  }
  // The terminal is asked about pixels before curses takes it.
  const char* grafica = std::getenv("GIUDIZIO_GRAFICA");
  const PixelChoice pixels =
      ChoosePixelProtocol(PixelSettings{options.symbols, grafica, std::getenv("TMUX"), std::getenv("TERM")});
  options.symbol_set = SymbolSetFromSetting(grafica);
  std::unique_ptr<TerminalFrontEnd> front_end;
  try {
    front_end = std::make_unique<TerminalFrontEnd>(options);
  } catch (const TerminalUnusable& e) {
    Say(e.what());
    return kTerminalUnusableStatus;
  }
  front_end->SetPixelOutput(MakePixelOutput(pixels));
  Console console(*front_end);
  try {
    const int status = program(console);
    front_end->Restore();
    return status;
  } catch (const ProgramEnd& end) {
    front_end->Restore();
    return end.status;
  } catch (const FatalError& e) {
    front_end->Restore();
    std::fputs(e.Report().c_str(), stderr);
    std::fflush(stderr);
    return kFatalErrorStatus;
  } catch (const TerminalLost& e) {
    front_end->Restore();
    Say(e.what());
    return kFatalErrorStatus;
  } catch (const std::exception& e) {
    front_end->Restore();
    Say(std::string("giudizio: errore interno imprevisto: ") + e.what());
    return kInternalErrorStatus;
  } catch (...) {
    front_end->Restore();
    Say("giudizio: errore interno imprevisto.");
    return kInternalErrorStatus;
  }
}

}  // namespace giudizio
