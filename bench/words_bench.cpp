// Reading a teacher's words file of 20 lists of 1,000 entries and the six
// endings: the best of many reads, in milliseconds, on standard output.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "words/words_file.h"
#include "words/word_list_table.h"

int main() {
  using namespace giudizio;
  std::string text = "# il file più grande che un insegnante scriva\n";
  constexpr std::string_view kEndings[] = {"oni", "ucci", "ani", "ini", "etti", "elli"};
  for (int k = 1; k <= 21; ++k) {
    text += "[" + std::string(ListInfo(k).heading) + "]\n";
    if (k == 20) {
      for (const std::string_view ending : kEndings) text += std::string(ending) + "\n";
      continue;
    }
    for (int i = 1; i <= kMaxTeacherEntries; ++i) {
      const std::string n = std::to_string(i);
      if (k >= 14 && k <= 19) {
        text += "parol" + n + std::string(kEndings[k - 14]) + "\n";
      } else if (k == 3) {
        text += "\". Però " + n + "\"\n";
      } else {
        text += "la voce " + n + " di\n";  // ends in a letter, as a question must
      }
    }
  }
  double best_ms = 1e9;
  for (int round = 0; round < 50; ++round) {
    const auto start = std::chrono::steady_clock::now();
    const WordsFile file = ReadWordsFile(text, "parole.txt", WordsUse::kText);
    const auto end = std::chrono::steady_clock::now();
    if (!file.errors.empty()) {
      std::fputs(WordsErrorReport(file).c_str(), stderr);
      return 1;
    }
    best_ms = std::min(best_ms, std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::printf("{\"read_ms\": %.3f, \"bytes\": %zu}\n", best_ms, text.size());
  return 0;
}
