// The page's entry point: the program runs on the browser front-end until it
// ends, and the page is told how it ended.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/program.h"
#include "batch/judgment_text.h"
#include "console/run.h"
#include "frontends/web/web_front_end.h"

namespace {

// clang-format off
// The judgments as --print writes them, for the page's copy button ("" while
// there are none).
EM_JS(void, PageSetCopyText, (const char* utf8), { giudizioPage.setCopyText(UTF8ToString(utf8)); });
// How the run ended: its exit status and, after an error, the message.
EM_JS(void, PageEnded, (int status, const char* utf8), { giudizioPage.ended(status, UTF8ToString(utf8)); });
// clang-format on

}  // namespace

int main() {
  using namespace giudizio;
  WebFrontEnd front_end;
  RandomState random_state;
  // The word lists make the state a few tens of kilobytes: on the heap.
  auto state = std::make_unique<ProgramState>();
  std::string copy_text;
  front_end.OnShow([&] {
    std::string text;
    AppendNarrative(text, state->composer);
    if (!text.empty()) {
      text += '\n';
      AppendSynthetic(text, state->composer);
    }
    if (text != copy_text) {
      copy_text = std::move(text);
      PageSetCopyText(copy_text.c_str());
    }
  });

  const RunEnding ending = RunOnFrontEnd(
      front_end, [&](Console& console) { return RunUntilEnd(console, *state, random_state); });
  PageEnded(ending.status, ending.message.c_str());
  return ending.status;
}
