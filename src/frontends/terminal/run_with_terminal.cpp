// Running the program in a terminal.
#include "frontends/terminal/run_with_terminal.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "frontends/terminal/graphics_pixels.h"
#include "frontends/terminal/graphics_symbols.h"

namespace giudizio {
namespace {

// XTVERSION for the terminal that tmux (TMUX set) or screen (STY set) runs
// in, through the multiplexer's passthrough, which hands the answer back: tmux
// only where allow-passthrough is on (its Esc doubled inside), screen always.
std::string OuterNameQuery(const char* tmux, const char* sty) {
  if (tmux != nullptr && tmux[0] != '\0') return "\x1bPtmux;\x1b\x1b[>0q\x1b\\";
  if (sty != nullptr && sty[0] != '\0') return "\x1bP\x1b[>0q\x1b\\";
  return "";
}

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
  const char* graphics = GraphicsSetting(std::getenv("GIUDIZIO_GRAPHICS"), std::getenv("GIUDIZIO_GRAFICA"));
  const PixelChoice pixels =
      ChoosePixelProtocol(PixelSettings{options.symbols, graphics, std::getenv("TMUX"), std::getenv("TERM")});
  TerminalIdentity identity;
  identity.version_reply = pixels.version;
  identity.term = std::getenv("TERM");
  identity.term_program = std::getenv("TERM_PROGRAM");
  identity.vte_version = std::getenv("VTE_VERSION");
  identity.wt_session = std::getenv("WT_SESSION");
  identity.kitty_window_id = std::getenv("KITTY_WINDOW_ID");
  const char* tmux = std::getenv("TMUX");
  const std::string term = identity.term != nullptr ? identity.term : "";
  identity.inside_multiplexer = (tmux != nullptr && tmux[0] != '\0') || term.starts_with("tmux") || term.starts_with("screen");
  options.symbol_set = ChooseSymbolSet(graphics, identity);
  const std::string_view setting = graphics != nullptr ? graphics : "";
  if (setting != "blocks" && setting != "sextants") options.outer_name_query = OuterNameQuery(tmux, std::getenv("STY"));
  options.charset = CharsetFromSetting(std::getenv("GIUDIZIO_CHARSET"));
  options.key_reports = pixels.key_reports;
  std::unique_ptr<TerminalFrontEnd> front_end;
  try {
    front_end = std::make_unique<TerminalFrontEnd>(options);
  } catch (const TerminalUnusable& e) {
    Say(e.what());
    return kTerminalUnusableStatus;
  }
  front_end->SetPixelOutput(MakePixelOutput(pixels));
  const RunEnding ending = RunOnFrontEnd(*front_end, program);
  TellEnding(ending);
  return ending.status;
}

}  // namespace giudizio
