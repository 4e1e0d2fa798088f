// Running the program on a front-end, and its endings.
#include "console/run.h"

#include <cstdio>

namespace giudizio {
namespace {

std::string Line(const std::string& text) { return text.empty() ? std::string() : text + "\n"; }

}  // namespace

RunEnding RunOnFrontEnd(FrontEnd& front_end, const std::function<int(Console&)>& program) {
  RunEnding ending;
  try {
    Console console(front_end);
    ending.status = program(console);
  } catch (const ProgramEnd& end) {
    ending.status = end.status;
  } catch (const FatalError& e) {
    ending = {kFatalErrorStatus, e.Report()};
  } catch (const FrontEndEnding& e) {
    ending = {e.status(), Line(e.what())};
  } catch (const std::exception& e) {
    ending = {kInternalErrorStatus, Line(std::string("giudizio: errore interno imprevisto: ") + e.what())};
  } catch (...) {
    ending = {kInternalErrorStatus, Line("giudizio: errore interno imprevisto.")};
  }
  front_end.Restore();
  return ending;
}

void TellEnding(const RunEnding& ending) {
  if (ending.message.empty()) return;
  std::fputs(ending.message.c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace giudizio
