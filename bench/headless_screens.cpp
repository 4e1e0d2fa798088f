// The text screens the program waits on, from the headless front-end with the
// clock fixed at 12:00:00.00, for the key script read from standard input
// (UTF-8; each character one key at a wait of its own). Before each key the
// screen is printed as 25 rows of characters and 25 rows of foreground colours
// (hex digits), after a line "screen N". run_bench.py runs the real program
// with the same keys under a clock frozen at the same time, so that the two
// make the same draws, and counts the cells each key changes from these.
#include <iostream>
#include <iterator>
#include <string>

#include "app/headless_program.h"
#include "console/cp437.h"

namespace giudizio {
namespace {

class DumpingFrontEnd final : public HeadlessFrontEnd {
 public:
  void WaitForKeys(Keyboard& keyboard, int timeout_ms) override {
    if (timeout_ms != 0) Dump();
    HeadlessFrontEnd::WaitForKeys(keyboard, timeout_ms);
  }

 private:
  void Dump() {
    std::cout << "screen " << screens_++ << '\n';
    const Screens* shown = last_shown();
    if (shown == nullptr || shown->mode != ScreenMode::kText) {
      std::cout << "graphics\n";
      return;
    }
    std::cout << shown->text.ToUtf8();
    static constexpr char kHex[] = "0123456789abcdef";
    for (int row = 1; row <= TextScreen::kRows; ++row) {
      std::string colours;
      for (int column = 1; column <= TextScreen::kColumns; ++column) {
        colours.push_back(kHex[shown->text.At(row, column).foreground & 15]);
      }
      std::cout << colours << '\n';
    }
  }
  int screens_ = 0;
};

}  // namespace
}  // namespace giudizio

int main() {
  using namespace giudizio;
  const std::string script((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
  DumpingFrontEnd front_end;
  front_end.Type(Keys(script));
  RandomState random_state;
  try {
    return RunHeadlessProgram(front_end, random_state);
  } catch (const ScriptExhausted&) {
    return 0;
  }
}
