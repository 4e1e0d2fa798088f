// The page's "Le tue parole" into the words reader: the text in the editor
// checked with the messages of --words, put in place for both views, and
// the built-in lists written as a words file to start from. Each call
// returns at once: none reaches a wait of the program.
#include <emscripten.h>

#include <string>
#include <string_view>

#include "programs/page/page_words.h"
#include "words/words_file.h"
#include "words/words_template.h"

namespace {

// clang-format off
// The editor's text (UTF-8) as the page hands it (words_view.js): its size,
// and its bytes copied to `to`.
EM_JS(int, WordsInputSize, (), { return giudizioWords.inputSize(); });
EM_JS(void, WordsInputCopy, (char* to), { HEAPU8.set(giudizioWords.input(), to); });
// The call's answer, UTF-8.
EM_JS(void, WordsAnswer, (const char* utf8, std::size_t size), { giudizioWords.take(HEAPU8.slice(utf8, utf8 + size)); });
// clang-format on

std::string Input() {
  std::string bytes(static_cast<std::size_t>(WordsInputSize()), '\0');
  if (!bytes.empty()) WordsInputCopy(bytes.data());
  return bytes;
}

void Answer(std::string_view text) { WordsAnswer(text.data(), text.size()); }

// The message for a text past the reader's limit, worded as for --words; ""
// for one within it.
std::string TooLarge(std::string_view bytes) {
  if (bytes.size() <= giudizio::kMaxWordsFileBytes) return "";
  return "parole.txt: il file è troppo grande per un file di parole (al massimo " +
         std::to_string(giudizio::kMaxWordsFileBytes >> 20) + " MiB).";
}

}  // namespace

extern "C" {

// Checks the editor's text as a words file for `use` (0 the text written
// out, as the class view writes it; 1 the PC's screen); the messages, one a
// line, as the answer. Returns how many faults the file has.
EMSCRIPTEN_KEEPALIVE int giudizio_words_check(int use) {
  const std::string bytes = Input();
  if (const std::string message = TooLarge(bytes); !message.empty()) {
    Answer(message);
    return 1;
  }
  const giudizio::WordsFile file =
      giudizio::ReadWordsFile(bytes, "parole.txt", use == 1 ? giudizio::WordsUse::kScreen : giudizio::WordsUse::kText);
  Answer(giudizio::WordsErrorReport(file));
  return static_cast<int>(file.errors.size() + file.more_errors);
}

// Puts the editor's text in place (empty for the built-in lists); returns
// which uses took it (1 the class view, 2 the PC's screen). A text past the
// reader's limit is taken by neither.
EMSCRIPTEN_KEEPALIVE int giudizio_words_set() {
  const std::string bytes = Input();
  return giudizio::SetPageWords(TooLarge(bytes).empty() ? bytes : std::string());
}

// The built-in lists as a words file, as the answer.
EMSCRIPTEN_KEEPALIVE void giudizio_words_template() { Answer(giudizio::WordsTemplate()); }

}  // extern "C"
