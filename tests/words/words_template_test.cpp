// The template: read back, it gives the built-in lists; each list has its note.
#include "words/words_template.h"

#include <gtest/gtest.h>

#include "words/word_list_table.h"
#include "words/words_file.h"
#include "support/built_in_lists.h"

namespace giudizio {
namespace {

// Checks the template text from both sides: here by reading it back as a words file, below by
// searching its layout. Its lists must come back without errors and equal to the built-in ones,
// for the screen and for text.
TEST(WordsTemplate, ReadBackGivesTheBuiltInListsForEitherUse) {
  const std::string text = WordsTemplate();
  for (const WordsUse use : {WordsUse::kScreen, WordsUse::kText}) {
    const WordsFile file = ReadWordsFile(text, "modello.txt", use);
    EXPECT_EQ(WordsErrorReport(file), "");
    EXPECT_EQ(file.lists, BuiltInWordLists());
  }
}

TEST(WordsTemplate, EveryListHasItsHeadingUnderANoteAndTheConnectivesKeepTheirBlanks) {
  const std::string text = WordsTemplate();
  for (int k = 1; k <= word_list::kLists; ++k) {
    // The leading line end ties the match to the start of a line.
    const std::string heading = "\n[" + std::string(ListInfo(k).heading) + "]\n";
    const std::size_t at = text.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    // Both searches go back from the line end before the heading; they meet only if the line right
    // above starts with "#".
    EXPECT_EQ(text.rfind("\n#", at), text.rfind('\n', at - 1)) << "no note right over " << heading;
  }
  EXPECT_NE(text.find("\n\". Forse è perché \"\n\" ma\"\n\" eppure\"\n"), std::string::npos);
  EXPECT_NE(text.find("# Parole in rima con il cognome che finisce con la prima desinenza."), std::string::npos);
  EXPECT_NE(text.find("-oni.\n[Rime in -oni]\n"), std::string::npos);
}

}  // namespace
}  // namespace giudizio
