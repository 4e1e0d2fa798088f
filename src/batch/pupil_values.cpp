// The batch runs' rules for names, subjects and the sex.
#include "batch/pupil_values.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <vector>

#include "batch/quoted.h"
#include "console/letters.h"
#include "console/nfc.h"
#include "console/utf8.h"

namespace giudizio {

namespace {

enum class Kind { kLetter, kDigit, kBlank, kJoin, kSign, kOther };

// What a value may hold: names letters, blanks and the signs that join the
// parts of a name; subjects also digits and the signs schools name them
// with: parentheses, slashes, dots, commas, colons and "&" ("Storia,
// cittadinanza e costituzione", "Lingua straniera: inglese").
struct Rules {
  int length;
  bool subject;
  std::string_view allowed;  // for the message of a refused character
  std::string_view start;    // for the message of a bad first character
};

constexpr Rules kNameRules = {kBatchNameLength, false, "lettere di ogni alfabeto, spazi, apostrofi e trattini",
                              "con una lettera"};
constexpr Rules kSubjectRules = {kBatchSubjectLength, true,
                                 "lettere di ogni alfabeto, cifre, spazi, apostrofi, trattini, parentesi, barre, punti, "
                                 "virgole, due punti e &",
                                 "con una lettera o una cifra"};

// One character of a value: its code point (a letter's, or the sign it
// stands for) and the combining marks after it.
struct Piece {
  Kind kind;
  char32_t code_point;
  std::string_view marks;
};

// The typographic apostrophe and the dashes that word processors put in
// place of ' and - (an en or em dash for " - "), and every space (the
// no-break space, a tab), count as ', - and a blank.
Piece Classify(char32_t ch, std::string_view marks, const Rules& rules) {
  if (!marks.empty() && !IsLetter(ch)) return {Kind::kOther, ch, marks};
  if (ch == U'\t' || IsSpaceSeparator(ch)) return {Kind::kBlank, U' ', {}};
  if (ch == U'\'' || ch == U'\u2019' || ch == U'\u02BC') return {Kind::kJoin, U'\'', {}};
  if (ch == U'-' || (ch >= U'\u2010' && ch <= U'\u2014')) return {Kind::kJoin, U'-', {}};
  if (IsLetter(ch)) return {Kind::kLetter, ch, marks};
  if (rules.subject && ch >= U'0' && ch <= U'9') return {Kind::kDigit, ch, {}};
  if (rules.subject && std::u32string_view(U"()/.,:&").find(ch) != std::u32string_view::npos)
    return {Kind::kSign, ch, {}};
  return {Kind::kOther, ch, marks};
}

// A refused character as a message shows it: «x», or U+000A for a control
// character, an invisible one or a lone combining mark, which would break the
// message's line, show nothing or join the guillemet.
std::string Shown(char32_t ch, std::string_view marks) {
  if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0) || IsCombiningMark(ch) || IsFormatCharacter(ch) || ch == 0x2028 ||
      ch == 0x2029) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string code;
    for (char32_t rest = ch; rest != 0 || code.size() < 4; rest >>= 4) code.insert(code.begin(), kHex[rest & 0xF]);
    return "U+" + code;
  }
  std::string shown = "«";
  AppendUtf8(shown, ch);
  return shown + std::string(marks) + "»";
}

// The value's characters, the blanks at the ends trimmed and runs of them
// made one, or the message of what is wrong.
std::optional<std::vector<Piece>> Pieces(std::string_view composed, const Rules& rules, std::string& error) {
  std::vector<Piece> pieces;
  bool blank_pending = false;
  for (std::string_view rest = composed; !rest.empty();) {
    const std::size_t length = CharacterLength(rest);
    const Utf8Step step = DecodeUtf8(rest);
    const std::string_view marks = rest.substr(step.used, length - step.used);
    const Piece piece = Classify(*step.code_point, marks, rules);
    rest.remove_prefix(length);
    if (piece.kind == Kind::kOther) {
      error = "il carattere " + Shown(piece.code_point, piece.marks) + " non è ammesso (si possono usare " +
              std::string(rules.allowed) + ").";
      return std::nullopt;
    }
    if (piece.kind == Kind::kBlank) {
      blank_pending = !pieces.empty();
      continue;
    }
    if (blank_pending) pieces.push_back({Kind::kBlank, U' ', {}});
    blank_pending = false;
    pieces.push_back(piece);
  }
  return pieces;
}

bool Capital(const Piece& piece) { return piece.kind == Kind::kLetter && IsCapitalLetter(piece.code_point); }

// A capital sigma made small at the end of a word is the final ς, as Greek
// writes it (Unicode's one-letter mapping gives σ everywhere).
void FinalSigmas(std::vector<Piece>& pieces, const std::vector<char32_t>& as_written) {
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    const bool word_end = k + 1 == pieces.size() || pieces[k + 1].kind != Kind::kLetter;
    if (as_written[k] == U'\u03A3' && pieces[k].code_point == U'\u03C3' && pieces[k].marks.empty() && word_end &&
        pieces[k - 1].kind == Kind::kLetter)
      pieces[k].code_point = U'\u03C2';
  }
}

// Names: each word, and each part after an apostrophe or a hyphen, with its
// capital, the rest small.
void NameCase(std::vector<Piece>& pieces) {
  bool word_start = true;
  for (Piece& piece : pieces) {
    if (piece.kind == Kind::kLetter)
      piece.code_point = word_start ? WordStartLetter(piece.code_point) : SmallLetter(piece.code_point);
    word_start = piece.kind != Kind::kLetter;
  }
}

// Subjects: small letters, as the judgment writes them inside a sentence
// ("il libro di storia"), but a word all in capitals of a subject that is
// not all in capitals is a short name (L2, TIC, CLIL) and stays.
void SubjectCase(std::vector<Piece>& pieces) {
  const bool all_capitals = std::none_of(pieces.begin(), pieces.end(), [](const Piece& piece) {
    return piece.kind == Kind::kLetter && !IsCapitalLetter(piece.code_point);
  });
  auto in_word = [](const Piece& piece) { return piece.kind == Kind::kLetter || piece.kind == Kind::kDigit; };
  for (auto word = pieces.begin(); word != pieces.end();) {
    const auto end = std::find_if_not(word, pieces.end(), in_word);
    const auto letters = std::count_if(word, end, [](const Piece& piece) { return piece.kind == Kind::kLetter; });
    const bool short_name = !all_capitals && end - word >= 2 && letters > 0 && std::count_if(word, end, Capital) == letters;
    for (auto piece = word; piece != end; ++piece)
      if (!short_name && piece->kind == Kind::kLetter) piece->code_point = SmallLetter(piece->code_point);
    word = end == pieces.end() ? end : end + 1;
  }
}

ValueResult Normalise(std::string_view utf8, const Rules& rules) {
  ValueResult result;
  if (!DecodeUtf8Text(utf8)) {
    result.error = "il testo non è in UTF-8 valido.";
    return result;
  }
  // Composed first, so that an "e" followed by a combining grave accent is
  // the one letter "è", one character and one column.
  const std::string composed = NormaliseNfc(utf8);
  std::optional<std::vector<Piece>> pieces = Pieces(composed, rules, result.error);
  if (!pieces) return result;
  if (pieces->empty()) {
    result.error = "il valore è vuoto.";
    return result;
  }
  if (static_cast<int>(pieces->size()) > rules.length) {
    result.error = "il valore è troppo lungo (" + std::to_string(pieces->size()) + " caratteri, al massimo " +
                   std::to_string(rules.length) + ").";
    return result;
  }
  // A name starts with a letter, a subject with a letter or a digit; a cell
  // starting with "-" would also read as a formula in a spreadsheet.
  const Kind first = pieces->front().kind;
  if (first != Kind::kLetter && !(rules.subject && first == Kind::kDigit)) {
    result.error = "il valore deve cominciare " + std::string(rules.start) + ".";
    return result;
  }
  std::vector<char32_t> as_written;
  for (const Piece& piece : *pieces) as_written.push_back(piece.code_point);
  if (rules.subject) {
    SubjectCase(*pieces);
  } else {
    NameCase(*pieces);
  }
  FinalSigmas(*pieces, as_written);
  for (const Piece& piece : *pieces) {
    AppendUtf8(result.text, piece.code_point);
    result.text += piece.marks;
  }
  // A capital and its small letter may compose otherwise with the marks
  // after them; a letter alone keeps its composed form in either case.
  if (std::any_of(pieces->begin(), pieces->end(), [](const Piece& piece) { return !piece.marks.empty(); }))
    result.text = NormaliseNfc(result.text);
  return result;
}

std::string Coded(std::string_view utf8, StandIns& stand_ins) {
  std::string cp437;
  for (std::string_view rest = utf8; !rest.empty();) {
    const std::size_t length = CharacterLength(rest);
    const std::optional<std::uint8_t> code = stand_ins.CodeOf(rest.substr(0, length));
    // Values within their lengths need at most 140 stand-ins of the 152.
    if (!code) throw std::length_error("a pupil's values hold more different characters than there are stand-ins");
    cp437 += static_cast<char>(*code);
    rest.remove_prefix(length);
  }
  return cp437;
}

}  // namespace

ValueResult BatchName(std::string_view utf8) { return Normalise(utf8, kNameRules); }

ValueResult BatchSubject(std::string_view utf8) { return Normalise(utf8, kSubjectRules); }

int ValueLength(std::string_view utf8) {
  int n = 0;
  for (std::string_view rest = utf8; !rest.empty(); ++n) rest.remove_prefix(CharacterLength(rest));
  return n;
}

StudentRecord ComposerRecord(const StudentRecord& utf8, StandIns& stand_ins) {
  return {Coded(utf8.first_name, stand_ins), Coded(utf8.surname, stand_ins), utf8.sex, Coded(utf8.subject, stand_ins)};
}

std::array<bool, 256> DoubleWidthCodes(const StandIns& stand_ins) {
  std::array<bool, 256> wide{};
  for (const std::uint8_t code : stand_ins.Taken()) {
    const Utf8Step step = DecodeUtf8(stand_ins.CharacterOf(code));
    wide[code] = step.code_point && IsDoubleWidth(*step.code_point);
  }
  return wide;
}

ValueResult BatchSex(std::string_view utf8) {
  const std::size_t first = utf8.find_first_not_of(" \t");
  const std::size_t last = utf8.find_last_not_of(" \t");
  const std::string_view trimmed = first == std::string_view::npos ? std::string_view() : utf8.substr(first, last - first + 1);
  std::string word(trimmed);
  for (char& c : word)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  ValueResult result;
  if (word == "m" || word == "maschio" || word == "male") {
    result.text = "m";
  } else if (word == "f" || word == "femmina" || word == "female") {
    result.text = "f";
  } else if (word.empty()) {
    result.error = "il valore è vuoto (m oppure f).";
  } else if (std::any_of(word.begin(), word.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; })) {
    result.error = "il valore dev'essere m oppure f.";
  } else {
    result.error = "il valore dev'essere m oppure f, non " + Quoted(trimmed) + ".";
  }
  return result;
}

}  // namespace giudizio
