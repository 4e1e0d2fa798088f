// Running the program in a window.
#include "frontends/window/run_with_window.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>

namespace giudizio {
namespace {

// SIGINT (Ctrl+C in the terminal the window was started from) ends the run as
// Ctrl+Break does in the window. Nothing needs giving back: the display
// takes the window away with the process.
void OnInterrupt(int) {
  static constexpr char kLine[] = "\n";
  const ssize_t written = write(STDERR_FILENO, kBreakText.data(), kBreakText.size());
  const ssize_t ended = write(STDERR_FILENO, kLine, 1);
  (void)written;
  (void)ended;
  _exit(kBreakStatus);
}

}  // namespace

int RunWithWindow(const std::function<int(Console&)>& program, WindowOptions options) {
  std::unique_ptr<WindowFrontEnd> front_end;
  try {
    front_end = std::make_unique<WindowFrontEnd>(options);
  } catch (const WindowUnusable& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return kUnusableStatus;
  }
  struct sigaction interrupt {};
  interrupt.sa_handler = OnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  sigaction(SIGINT, &interrupt, nullptr);
  const RunEnding ending = RunOnFrontEnd(*front_end, program);
  TellEnding(ending);
  return ending.status;
}

}  // namespace giudizio
