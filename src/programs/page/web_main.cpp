// The page's entry point: the program runs on the browser front-end until it
// ends, and the page is told how it ended.
#include <emscripten.h>

#include <memory>
#include <string>
#include <vector>

#include "app/program.h"
#include "console/run.h"
#include "frontends/web/web_front_end.h"
#include "programs/page/page_judgments.h"
#include "programs/page/page_words.h"

namespace {

// clang-format off
// The judgments on the panels, for the page's text view, history and copy
// buttons (PageJudgmentsJson).
EM_JS(void, PageSetJudgments, (const char* json), { giudizioPage.setJudgments(JSON.parse(UTF8ToString(json))); });
// The words the page keeps on the device (UTF-8, empty for none): their
// size, and their bytes copied to `to`.
EM_JS(int, PageStoredWordsSize, (), { return giudizioWords.stored().length; });
EM_JS(void, PageStoredWordsCopy, (char* to), { HEAPU8.set(giudizioWords.stored(), to); });
// How the run ended: its exit status and, after an error, the message.
EM_JS(void, PageEnded, (int status, const char* utf8), { giudizioPage.ended(status, UTF8ToString(utf8)); });
// The picture to save: width × height RGBA pixels, copied by the page.
EM_JS(void, PageTakePicture, (const std::uint8_t* rgba, int width, int height), {
  giudizioPage.takePicture(HEAPU8.slice(rgba, rgba + width * height * 4), width, height);
});
// clang-format on

// The page's front-end, for the picture the page asks for between keys.
giudizio::WebFrontEnd* shown_front_end = nullptr;

}  // namespace

extern "C" {
// The screen as it stands, at twice the PC's 4:3 picture (1280 × 960),
// handed to giudizioPage.takePicture.
EMSCRIPTEN_KEEPALIVE void giudizio_page_picture() {
  constexpr int kWidth = 2 * 640, kHeight = 2 * 480;
  if (shown_front_end == nullptr) return;
  const std::vector<std::uint32_t> pixels = shown_front_end->ScaledPicture(kWidth, kHeight);
  PageTakePicture(reinterpret_cast<const std::uint8_t*>(pixels.data()), kWidth, kHeight);
}
}

int main() {
  using namespace giudizio;
  WebFrontEnd front_end;
  shown_front_end = &front_end;
  RandomState random_state;
  // The word lists make the state a few tens of kilobytes: on the heap.
  auto state = std::make_unique<ProgramState>();
  // Told to the page when they change, at a wait: never halfway through a
  // composition.
  std::string judgments;
  front_end.OnWait([&] {
    std::string now = PageJudgmentsJson(*state);
    if (now != judgments) {
      judgments = std::move(now);
      PageSetJudgments(judgments.c_str());
    }
  });

  // The teacher's words kept on the device, in place before the title; the
  // lists the page puts in place later are taken at each start again
  // (RICOMINCIO), as the program takes a words file's after loading its own.
  std::string stored(static_cast<std::size_t>(PageStoredWordsSize()), '\0');
  if (!stored.empty()) PageStoredWordsCopy(stored.data());
  SetPageWords(stored);
  const WordLists* words = &PageWordLists(WordsUse::kScreen);
  const RunEnding ending = RunOnFrontEnd(
      front_end, [&](Console& console) { return RunUntilEnd(console, *state, random_state, words); });
  PageEnded(ending.status, ending.message.c_str());
  return ending.status;
}
