// Running the program in a terminal.
#include "frontends/terminal/run_with_terminal.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "frontends/terminal/output/terminal_encoding.h"
#include "frontends/terminal/start/terminal_query.h"

namespace giudizio {
namespace {

// Unset and set-but-empty both come out as an empty string; a null pointer must not reach
// std::string's constructor.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void Say(const std::string& line) {
  std::fputs(line.c_str(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

}  // namespace

TerminalEnvironment ReadTerminalEnvironment(const TerminalOptions& options) {
  TerminalEnvironment e;
  e.ascii_option = options.ascii;
  e.symbols_option = options.symbols;
  // Assigned only when GraphicsSetting gives a non-null result; otherwise the field keeps its
  // default.
  if (const char* graphics = GraphicsSetting(std::getenv("GIUDIZIO_GRAPHICS"), std::getenv("GIUDIZIO_GRAFICA")))
    e.graphics = graphics;
  e.charset = CharsetFromSetting(std::getenv("GIUDIZIO_CHARSET"));
  e.term = Variable("TERM");
  e.term_program = Variable("TERM_PROGRAM");
  e.vte_version = Variable("VTE_VERSION");
  e.wt_session = Variable("WT_SESSION");
  e.kitty_window_id = Variable("KITTY_WINDOW_ID");
  e.xterm_version = Variable("XTERM_VERSION");
  e.konsole_version = Variable("KONSOLE_VERSION");
  e.alacritty_window = Variable("ALACRITTY_WINDOW_ID");
  e.tmux = Variable("TMUX");
  e.sty = Variable("STY");
  e.colorterm = Variable("COLORTERM");
  // Given the raw pointer, so an unset TERM arrives as null here, unlike the empty string in
  // e.term.
  const TerminalDescription description = ReadTerminalDescription(std::getenv("TERM"));
  e.described_colours = description.colours;
  e.described_true_colour = description.true_colour;
  e.acsc = description.acsc;
  e.codeset = TakeLocaleFromEnvironment();
  // A UTF-8 codeset already taken settles it; Utf8LocaleAvailable is called only for another
  // codeset.
  e.utf8_locale_available = e.codeset == Codeset::kUtf8 || Utf8LocaleAvailable();
  return e;
}

TerminalReplies AskTerminalAtStart(const TerminalEnvironment& environment, int in_fd, int out_fd, int timeout_ms) {
  const std::string question = StartQuestion(environment);
  // With nothing to ask there is no wait: default replies are returned without touching either
  // descriptor.
  if (question.empty()) return {};
  // Parses the answer only to see whether the device attributes are in it, which ends the wait;
  // the full parse follows below.
  const auto answered = [](std::string_view answer) { return ParseTerminalReplies(answer).attributes_seen; };
  return ParseTerminalReplies(
      AskTerminal(in_fd, out_fd, question, timeout_ms, answered, OuterQuestion(environment), kOuterQuestionAgainMs));
}

int RunWithTerminal(const std::function<int(Console&)>& program, TerminalOptions options) {
  if (const auto problem = CheckTerminal()) {
    Say(*problem);
    return kUnusableStatus;
  }
  TerminalEnvironment environment = ReadTerminalEnvironment(options);
  // Must come before the front-end is built: that step moves environment away, and curses would
  // then hold the terminal.
  TerminalReplies replies = AskTerminalAtStart(environment);
  // Declared outside the try so it outlives it: only TerminalUnusable from construction becomes
  // kUnusableStatus here, not one thrown while the program runs.
  std::unique_ptr<TerminalFrontEnd> front_end;
  try {
    front_end = std::make_unique<TerminalFrontEnd>(std::move(environment), std::move(replies));
  } catch (const TerminalUnusable& e) {
    Say(e.what());
    return kUnusableStatus;
  }
  const RunEnding ending = RunOnFrontEnd(*front_end, program);
  // front_end still exists here, so the message relies on RunOnFrontEnd having given the terminal
  // back, not on the destructor.
  TellEnding(ending);
  return ending.status;
}

}  // namespace giudizio
