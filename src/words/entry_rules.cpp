// The entries' rules, one message each.
#include "words/entry_rules.h"

#include <algorithm>
#include <cstddef>

#include "batch/quoted.h"
#include "vocabulary/word_lists.h"
#include "words/word_list_table.h"

namespace giudizio {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsSmallAscii(char c) { return c >= 'a' && c <= 'z'; }
bool IsBackVowel(char c) { return c == 'a' || c == 'o' || c == 'u'; }
bool IsFrontVowel(char c) { return c == 'e' || c == 'i'; }

// A character that ends a word as a letter does: an ASCII letter, or any
// character beyond ASCII (the accented letters, the stand-ins) but the
// guillemets.
bool EndsAsLetter(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code < 0x80) return IsAsciiLetter(c);
  return code != 174 && code != 175;
}

// A sign that may join a connective straight to the behaviour before it.
bool IsJoiningSign(char c) { return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?'; }

std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

std::string ListName(int list) { return "«" + std::string(ListInfo(list).heading) + "»"; }

// The longest run of characters without a blank.
std::string_view LongestWord(std::string_view entry) {
  std::string_view longest;
  std::size_t start = 0;
  while (start <= entry.size()) {
    std::size_t end = entry.find(' ', start);
    if (end == std::string_view::npos) end = entry.size();
    if (end - start > longest.size()) longest = entry.substr(start, end - start);
    start = end + 1;
  }
  return longest;
}

constexpr std::string_view kOrdinal[] = {"", "prima", "seconda", "terza", "quarta", "quinta", "sesta"};

std::optional<std::string> EndingFault(int position, std::string_view entry, const StandIns& shown) {
  if (entry.size() > 5 || !std::all_of(entry.begin(), entry.end(), IsSmallAscii))
    return "una desinenza è fatta di 1-5 lettere minuscole senza accenti (" + Quoted(shown.ToUtf8(entry)) +
           " no): scrivi per esempio «oni».";
  if (position >= 1 && position <= 3 && !IsBackVowel(entry[0]))
    return "la " + std::string(kOrdinal[position]) + " desinenza comincia con a, o oppure u (" +
           Quoted(shown.ToUtf8(entry)) +
           " no), perché le prime tre si uniscono al cognome senza «h»: scrivi per esempio «oni».";
  if (position >= 4 && position <= 6 && !IsFrontVowel(entry[0]))
    return "la " + std::string(kOrdinal[position]) + " desinenza comincia con e oppure i (" +
           Quoted(shown.ToUtf8(entry)) +
           " no), perché le ultime tre prendono una «h» dopo c e g: scrivi per esempio «ini».";
  return std::nullopt;
}

}  // namespace

std::optional<std::string> EntryFault(int list, int position, std::string_view entry, const StandIns& shown) {
  const WordListInfo& info = ListInfo(list);
  if (entry.empty()) return std::string("la voce è vuota: scrivi una parola o togli la riga.");
  const bool connective = list == word_list::kConnectives;
  if (!connective && (entry.front() == ' ' || entry.back() == ' '))
    return "solo i connettivi cominciano o finiscono con uno spazio: togli le virgolette o lo spazio.";
  if (entry.find("  ") != std::string_view::npos)
    return std::string("due spazi di fila: lascia un solo spazio tra le parole.");
  if (static_cast<int>(entry.size()) > info.max_characters)
    return "la voce ha " + Count(entry.size(), "carattere", "caratteri") + ", la lista " + ListName(list) +
           " ne tiene al massimo " + std::to_string(info.max_characters) +
           (info.panel == ListPanel::kSynthetic ? " (la colonna di destra è larga 22)" : "") + ": accorciala.";
  if (info.panel == ListPanel::kNarrative) {
    const std::string_view word = LongestWord(entry);
    if (static_cast<int>(word.size()) > kMaxNarrativeWord)
      return "la parola " + Quoted(shown.ToUtf8(word)) + " ha " + std::to_string(word.size()) +
             " caratteri, più di " + std::to_string(kMaxNarrativeWord) +
             ", e la riga del giudizio si va a capo solo a uno spazio: spezzala con uno spazio o accorciala.";
  }
  if (connective && entry.front() != ' ' && !IsJoiningSign(entry.front()))
    return std::string(
        "un connettivo va subito dopo il comportamento, senza spazio: comincialo con uno spazio o con un segno di "
        "punteggiatura, tra virgolette (per esempio \" ma\" oppure \". Forse\").");
  if (list == word_list::kQuestions && !EndsAsLetter(entry.back()))
    return std::string(
        "dopo la domanda vengono uno spazio, la materia e «?»: finisci la domanda con una lettera (per esempio "
        "«hai il libro di»).");
  if (list == word_list::kSuffixes) return EndingFault(position, entry, shown);
  return std::nullopt;
}

std::optional<std::string> RhymeFault(std::string_view ending, std::string_view entry, const StandIns& shown) {
  if (entry.ends_with(ending)) return std::nullopt;
  return "ogni parola di questa lista finisce in -" + std::string(ending) + " (" + Quoted(shown.ToUtf8(entry)) +
         " no): scrivi una parola in -" + std::string(ending) + " o mettila nella lista della sua rima.";
}

std::optional<std::string> EndingsFault(const std::vector<std::string>& endings) {
  for (std::size_t a = 0; a < endings.size(); ++a)
    for (std::size_t b = 0; b < endings.size(); ++b)
      if (a != b && endings[a].ends_with(endings[b]))
        return "la desinenza «" + endings[a] + "» finisce con «" + endings[b] +
               "», e un cognome in -" + endings[a] + " rimerebbe con due liste: scegli desinenze che non finiscano "
               "l'una con l'altra.";
  return std::nullopt;
}

}  // namespace giudizio
