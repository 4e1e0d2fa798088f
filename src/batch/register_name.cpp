// Surname and first name out of one register column.
#include "batch/register_name.h"

#include <algorithm>
#include <array>
#include <vector>

#include "batch/quoted.h"
#include "console/utf8.h"

namespace giudizio {

namespace {

enum class LetterCase { kNone, kCapital, kSmall };

// The case of the letters names are written in: Latin with its extensions
// (Vietnamese too), Greek, Cyrillic. Any other character counts as having no
// case, which is what the splitting needs of it.
struct CaseRange {
  char32_t first, last;
  enum { kCapitals, kSmalls, kEvenCapital, kOddCapital } rule;
};
constexpr std::array<CaseRange, 16> kCaseRanges = {{
    {U'A', U'Z', CaseRange::kCapitals},
    {U'a', U'z', CaseRange::kSmalls},
    {0x00C0, 0x00DE, CaseRange::kCapitals},  // À to Þ (× is left out below)
    {0x00DF, 0x00FF, CaseRange::kSmalls},    // ß to ÿ (÷ is left out below)
    {0x0100, 0x0137, CaseRange::kEvenCapital},
    {0x0139, 0x0148, CaseRange::kOddCapital},
    {0x014A, 0x0177, CaseRange::kEvenCapital},
    {0x0179, 0x017E, CaseRange::kOddCapital},
    {0x0200, 0x0233, CaseRange::kEvenCapital},  // Ș Ț and their kin
    {0x0391, 0x03A9, CaseRange::kCapitals},
    {0x03AC, 0x03CE, CaseRange::kSmalls},
    {0x0400, 0x042F, CaseRange::kCapitals},
    {0x0430, 0x045F, CaseRange::kSmalls},
    {0x0460, 0x04FF, CaseRange::kEvenCapital},
    {0x1E00, 0x1E95, CaseRange::kEvenCapital},
    {0x1EA0, 0x1EFF, CaseRange::kEvenCapital},  // Vietnamese
}};

LetterCase CaseOf(char32_t c) {
  if (c == 0x00D7 || c == 0x00F7) return LetterCase::kNone;
  if (c == 0x0178) return LetterCase::kCapital;  // Ÿ
  for (const CaseRange& range : kCaseRanges) {
    if (c < range.first || c > range.last) continue;
    switch (range.rule) {
      case CaseRange::kCapitals:
        return LetterCase::kCapital;
      case CaseRange::kSmalls:
        return LetterCase::kSmall;
      case CaseRange::kEvenCapital:
        return (c % 2 == 0) ? LetterCase::kCapital : LetterCase::kSmall;
      case CaseRange::kOddCapital:
        return (c % 2 == 1) ? LetterCase::kCapital : LetterCase::kSmall;
    }
  }
  return LetterCase::kNone;
}

// The small letter of a capital of the table (for the example in a message).
char32_t SmallOf(char32_t c) {
  if (CaseOf(c) != LetterCase::kCapital) return c;
  if (c <= U'Z' || (c >= 0x00C0 && c <= 0x00DE) || (c >= 0x0391 && c <= 0x03A9) || (c >= 0x0410 && c <= 0x042F))
    return c + 0x20;
  if (c >= 0x0400 && c <= 0x040F) return c + 0x50;
  if (c == 0x0178) return 0x00FF;
  return c + 1;
}

struct Cases {
  bool capital = false, small = false;
};

Cases CasesOf(std::string_view utf8) {
  Cases cases;
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (step.code_point) {
      const LetterCase c = CaseOf(*step.code_point);
      cases.capital |= c == LetterCase::kCapital;
      cases.small |= c == LetterCase::kSmall;
    }
    utf8.remove_prefix(std::max<std::size_t>(step.used, 1));
  }
  return cases;
}

// A word with its first letter capital and the rest small.
std::string Capitalised(std::string_view word) {
  std::string out;
  bool first = true;
  while (!word.empty()) {
    const Utf8Step step = DecodeUtf8(word);
    if (!step.code_point) {
      out.append(word.substr(0, std::max<std::size_t>(step.used, 1)));
    } else {
      const char32_t c = *step.code_point;
      AppendUtf8(out, first ? c : SmallOf(c));
      first = c == U'\'' || c == U'\u2019' || c == U'-';
    }
    word.remove_prefix(std::max<std::size_t>(step.used, 1));
  }
  return out;
}

// The particles that begin surnames: Italian ones, and those of the other
// languages Italian classes have (Arabic el, al, ben, ibn, abu; Dutch and
// German van, von, van der, van den, ter; Spanish and Portuguese de la, dos;
// Scottish and Irish mac, mc), each word on its own.
constexpr std::array<std::string_view, 43> kParticles = {
    "de",    "di",    "da",   "del",  "della", "dell'", "dello", "dei", "degli", "delle", "dal",
    "dalla", "dall'", "dalle", "dai", "dagli", "d'",    "lo",    "la",  "li",    "le",    "mac",
    "mc",    "van",   "von",  "der",  "den",   "ter",   "ten",   "du",  "des",   "san",   "st.",
    "el",    "al",    "ben",  "bin",  "ibn",   "abu",   "abd",   "dos", "das",   "do",
};

std::string SmallAscii(std::string_view word) {
  std::string small(word);
  for (char& c : small) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  // The typographic apostrophe counts as the plain one.
  for (std::size_t at = small.find("\u2019"); at != std::string::npos; at = small.find("\u2019"))
    small.replace(at, 3, "'");
  return small;
}

std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t start = text.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    std::size_t end = text.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

std::string Join(const std::vector<std::string_view>& words, std::size_t from, std::size_t to,
                 std::string (*each)(std::string_view) = nullptr) {
  std::string joined;
  for (std::size_t k = from; k < to; ++k) {
    if (!joined.empty()) joined += ' ';
    joined += each ? each(words[k]) : std::string(words[k]);
  }
  return joined;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The words before `split` are the surname; a first name of more than two
// words is in doubt.
constexpr std::size_t kSureFirstNameWords = 2;

}  // namespace

bool IsSurnameParticle(std::string_view word) {
  const std::string small = SmallAscii(word);
  return std::find(kParticles.begin(), kParticles.end(), small) != kParticles.end();
}

bool StartsWithSurnameParticle(std::string_view word) {
  const std::string small = SmallAscii(word);
  const std::size_t apostrophe = small.find('\'');
  if (apostrophe != std::string::npos && apostrophe + 1 < small.size())
    return IsSurnameParticle(std::string_view(small).substr(0, apostrophe + 1));
  return IsSurnameParticle(small);
}

bool AllCapitals(std::string_view utf8) {
  const Cases cases = CasesOf(utf8);
  return cases.capital && !cases.small;
}

bool HasSmallLetter(std::string_view utf8) { return CasesOf(utf8).small; }

SplitName SplitRegisterName(std::string_view utf8) {
  SplitName split;
  const std::string text = Trimmed(utf8);
  if (const std::size_t comma = text.find(','); comma != std::string::npos) {
    split.surname = Trimmed(std::string_view(text).substr(0, comma));
    split.first_name = Trimmed(std::string_view(text).substr(comma + 1));
    if (split.surname.empty()) split.error = "manca il cognome prima della virgola.";
    else if (split.first_name.empty()) split.error = "manca il nome dopo la virgola.";
    return split;
  }
  const std::vector<std::string_view> words = Words(text);
  if (words.size() < 2) {
    split.error = Quoted(text) + " è una parola sola: servono cognome e nome.";
    return split;
  }
  // The register's own mark: the surname in capitals, the first name not.
  std::vector<bool> capitals;
  for (const std::string_view word : words) capitals.push_back(!HasSmallLetter(word));
  const auto capital_words = static_cast<std::size_t>(std::count(capitals.begin(), capitals.end(), true));
  if (capital_words > 0 && capital_words < words.size()) {
    const bool leading = std::all_of(capitals.begin(), capitals.begin() + static_cast<long>(capital_words),
                                     [](bool b) { return b; });
    const bool trailing = std::all_of(capitals.end() - static_cast<long>(capital_words), capitals.end(),
                                      [](bool b) { return b; });
    if (leading) {
      split.surname = Join(words, 0, capital_words);
      split.first_name = Join(words, capital_words, words.size());
      return split;
    }
    if (trailing) {
      split.surname = Join(words, words.size() - capital_words, words.size());
      split.first_name = Join(words, 0, words.size() - capital_words);
      return split;
    }
  }
  std::size_t surname_words = 1;
  while (surname_words + 1 < words.size() && IsSurnameParticle(words[surname_words - 1])) ++surname_words;
  if (words.size() - surname_words > kSureFirstNameWords) {
    const std::size_t guess = words.size() - kSureFirstNameWords;
    split.error = "in " + Quoted(text) +
                  " non si capisce dove finisce il cognome: scrivi cognome e nome in due colonne "
                  "(cognome; nome) o separali con una virgola, come " +
                  Quoted(Join(words, 0, guess, Capitalised) + ", " + Join(words, guess, words.size(), Capitalised)) + ".";
    return split;
  }
  split.surname = Join(words, 0, surname_words);
  split.first_name = Join(words, surname_words, words.size());
  // Three words or more without a particle: the first is taken for the
  // surname, which a double surname makes wrong, so the reader is told.
  if (surname_words == 1 && words.size() >= 3)
    split.note = Quoted(text) + " è diviso in cognome " + Quoted(Capitalised(split.surname)) + " e nome " +
                 Quoted(Join(words, 1, words.size(), Capitalised)) + "; se il cognome è " +
                 Quoted(Join(words, 0, 2, Capitalised)) + ", scrivi " +
                 Quoted(Join(words, 0, 2, Capitalised) + ", " + Join(words, 2, words.size(), Capitalised)) +
                 ", con la virgola, o cognome e nome in due colonne.";
  return split;
}

}  // namespace giudizio
