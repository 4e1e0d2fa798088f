// Running the program in a window.
#include "frontends/window/run_with_window.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

namespace giudizio {
namespace {

void Say(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

// SIGINT from the terminal the window was started from ends the run as
// Ctrl+Break does in the window. The display takes the window with the process.
void OnInterrupt(int) {
  static constexpr char kBreak[] = "*Break*\n";
  ssize_t ignored = write(STDERR_FILENO, kBreak, sizeof kBreak - 1);
  (void)ignored;
  _exit(130);
}

}  // namespace

int RunWithWindow(const std::function<int(Console&)>& program, WindowOptions options) {
  std::unique_ptr<WindowFrontEnd> front_end;
  try {
    front_end = std::make_unique<WindowFrontEnd>(options);
  } catch (const WindowUnusable& e) {
    Say(e.what());
    return 2;
  }
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, nullptr);
  Console console(*front_end);
  try {
    const int status = program(console);
    front_end->Restore();
    return status;
  } catch (const ProgramEnd& end) {
    front_end->Restore();
    return end.status;
  } catch (const WindowEnd& end) {
    front_end->Restore();
    if (!end.message.empty()) Say(end.message);
    return end.status;
  } catch (const FatalError& e) {
    front_end->Restore();
    std::fputs(e.Report().c_str(), stderr);
    std::fflush(stderr);
    return 1;
  } catch (const std::exception& e) {
    front_end->Restore();
    Say(std::string("giudizio: errore interno imprevisto: ") + e.what());
    return 70;
  } catch (...) {
    front_end->Restore();
    Say("giudizio: errore interno imprevisto.");
    return 70;
  }
}

}  // namespace giudizio
