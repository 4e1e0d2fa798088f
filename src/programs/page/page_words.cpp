// The teacher's words for the page's two views.
#include "programs/page/page_words.h"

#include <utility>

namespace giudizio {

namespace {

// The page's name for the words file, in the messages and the download.
constexpr std::string_view kWordsName = "parole.txt";

struct PageWords {
  WordLists text;
  WordLists screen;
};

WordLists BuiltInLists() {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  return lists;
}

PageWords& Words() {
  static PageWords* words = [] {
    auto* made = new PageWords;
    made->text = BuiltInLists();
    made->screen = made->text;
    return made;
  }();
  return *words;
}

// The file's lists for `use` into `lists`, or the built-in ones; whether the
// file's were taken.
bool Take(std::string_view bytes, WordsUse use, WordLists& lists) {
  if (!bytes.empty()) {
    WordsFile file = ReadWordsFile(bytes, kWordsName, use);
    if (file.errors.empty()) {
      lists = std::move(file.lists);
      return true;
    }
  }
  lists = BuiltInLists();
  return false;
}

}  // namespace

const WordLists& PageWordLists(WordsUse use) { return use == WordsUse::kScreen ? Words().screen : Words().text; }

int SetPageWords(std::string_view bytes) {
  PageWords& words = Words();
  return (Take(bytes, WordsUse::kText, words.text) ? 1 : 0) | (Take(bytes, WordsUse::kScreen, words.screen) ? 2 : 0);
}

}  // namespace giudizio
