// The batch rules for a pupil's values: names and subjects in every alphabet
// as schools write them, their capitals and lengths, the refused characters;
// the sex in every spelling; the values through the composer and back.
#include "batch/pupil_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/judgment_text.h"
#include "compose/narrative.h"
#include "compose/synthetic.h"
#include "console/letters.h"
#include "console/utf8.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {
namespace {

// Starts with a blank because Refused sets it straight after the shown character, so the pieces
// join into one sentence. The wording must match BatchName's message to the letter, since the
// table compares whole strings.
constexpr std::string_view kNameAllowed =
    " non è ammesso (si possono usare lettere di ogni alfabeto, spazi, apostrofi e trattini).";
// A subject may hold more than a name: digits, parentheses, slashes, stops, commas, colons and &
// are on this list, so «Rossi2» is refused as a name while "2a lingua comunitaria" passes as a
// subject.
constexpr std::string_view kSubjectAllowed =
    " non è ammesso (si possono usare lettere di ogni alfabeto, cifre, spazi, apostrofi, trattini, parentesi, "
    "barre, punti, virgole, due punti e &).";

// Folds both outcomes of a ValueResult into one string, so that a table row needs a single
// expected column. An empty error means success. The "!" cannot be mistaken for part of an
// accepted value, because a name must begin with a letter and a subject with a letter or a digit.
std::string Shown(const ValueResult& result) { return result.error.empty() ? result.text : "!" + result.error; }

// Builds the expected text in the form Shown gives, with the leading "!". The caller passes the
// character as the message displays it: in «» when it can be seen, as a code such as U+200B when
// it would show nothing or break the line.
std::string Refused(std::string_view character, std::string_view allowed) {
  return "!il carattere " + std::string(character) + std::string(allowed);
}

// The rows pin the order of the work as well as its result: blanks are trimmed and joined,
// typographic signs replaced and letters composed before the length is judged, so the columns
// belong to the cleaned name and not to the input.
TEST(PupilValues, NamesOfEveryAlphabetWithTheirCapitalsAndColumns) {
  // The columns are compared for accepted names; the 0 in a refused row is a filler that the loop
  // does not look at.
  struct Case {
    std::string in;
    std::string name;  // what BatchName gives, or "!message"
    int columns;       // its characters, one column each in the judgments
  };
  // The limit of 40 counts characters, not bytes. The name made of Ą and ą has 37 letters of two
  // bytes and 3 blanks, 77 bytes in UTF-8, and still passes as 40, while the plain Latin name one
  // letter longer is refused at 41. A combining mark adds nothing to the count: n with its
  // diaeresis, o and e make 3.
  const std::vector<Case> cases = {
      {"ROSSI", "Rossi", 5},
      {"d'amico", "D'Amico", 7},
      {"DELL'ACQUA", "Dell'Acqua", 10},
      {"anna-maria", "Anna-Maria", 10},
      {"  de   luca ", "De Luca", 7},
      {"mArIo dE lUcA", "Mario De Luca", 13},
      {"NICOLÒ", "Nicolò", 6},
      {"DE ANDRÉ", "De André", 8},
      {"élodie ÈRCOLI", "Élodie Èrcoli", 13},
      {"ÎONESCU", "Îonescu", 7},
      {"ștefan munteanu", "Ștefan Munteanu", 15},
      {"ŁUKASZ WÓJCIK", "Łukasz Wójcik", 13},
      {"ană", "Ană", 3},
      {"ÇELİK", "Çelik", 5},
      {"zoë", "Zoë", 3},
      {"NGUYỄN VĂN AN", "Nguyễn Văn An", 13},
      {"ñañez", "Ñañez", 5},
      {"ólafur", "Ólafur", 6},
      {"ΓΙΏΡΓΟΣ ΣΟΦΟΣ", "Γιώργος Σοφος", 13},  // a small sigma ends a word as ς
      {"владимир", "Владимир", 8},
      {"ǆuro", "ǅuro", 4},  // a digraph's capital at the start of a word is its title case
      {"e\xCC\x80va", "Èva", 3},  // e and a combining grave: one letter once composed
      {"n\xCC\x88oe", "N\xCC\x88oe", 3},  // n and a diaeresis no letter is made with: one character
      {"D\xE2\x80\x99" "amico", "D'Amico", 7},  // the typographic apostrophe
      {"Anna\xE2\x80\x93maria", "Anna-Maria", 10},  // a dash for the hyphen
      {"Maria\xC2\xA0" "Chiara", "Maria Chiara", 12},  // the no-break space
      {"Maria\xE2\x80\x83" "Chiara", "Maria Chiara", 12},  // an em space
      {"Maria Chiara Francesca", "Maria Chiara Francesca", 22},
      {"Abcdefghij Klmnopqrst Uvwxyzabcd Efghijk", "Abcdefghij Klmnopqrst Uvwxyzabcd Efghijk", 40},
      {"Abcdefghij Klmnopqrst Uvwxyzabcd Efghijkl", "!il valore è troppo lungo (41 caratteri, al massimo 40).", 0},
      {"Ąąąąąąąąąą Ąąąąąąąąąą Ąąąąąąąąąą Ąąąąąąą", "Ąąąąąąąąąą Ąąąąąąąąąą Ąąąąąąąąąą Ąąąąąąą", 40},
      {"   ", "!il valore è vuoto.", 0},
      {"-Rossi", "!il valore deve cominciare con una lettera.", 0},
      {"'Rossi", "!il valore deve cominciare con una lettera.", 0},
      {"Rossi2", Refused("«2»", kNameAllowed), 0},
      {"Ro_ssi", Refused("«_»", kNameAllowed), 0},
      {"Rossi (Mario)", Refused("«(»", kNameAllowed), 0},
      {"Rossi😀", Refused("«😀»", kNameAllowed), 0},
      {"\xCC\x80Rossi", Refused("U+0300", kNameAllowed), 0},  // a mark with no letter before it
      {"Ma\nrio", Refused("U+000A", kNameAllowed), 0},
      {"Ma\xE2\x80\x8Brio", Refused("U+200B", kNameAllowed), 0},  // a zero-width space shows nothing
      {"Ma\xC2\xADrio", Refused("U+00AD", kNameAllowed), 0},      // nor does a soft hyphen
      {"Mario\xFF", "!il testo non è in UTF-8 valido.", 0},
  };
  for (const Case& c : cases) {
    const ValueResult result = BatchName(c.in);
    EXPECT_EQ(Shown(result), c.name) << c.in;
    // A refused value has no length worth checking, so the columns are compared after success
    // alone.
    if (result.error.empty()) {
      EXPECT_EQ(ValueLength(result.text), c.columns) << c.in;
    }
  }
}

// Capitals are lowered unless they look like a short name inside a mixed value: CLIL and L2 stay,
// the single E of "Storia E Geografia" does not. When the whole value is in capitals they carry no
// such sign, and everything goes to small letters.
TEST(PupilValues, SubjectsAsSchoolsNameThem) {
  struct Case {
    std::string in;
    std::string subject;  // what BatchSubject gives, or "!message"
  };
  // The two rows of c's stand on both sides of the limit: 2 + 58 is 60 characters and passes, 2 +
  // 59 is 61 and is refused. A tab in a subject counts as a blank, whereas the line end in the
  // names' table is refused as U+000A.
  const std::vector<Case> cases = {
      {"STORIA", "storia"},
      {"Storia dell'Arte", "storia dell'arte"},
      {"Insegnamento della religione cattolica", "insegnamento della religione cattolica"},
      {"Lingua e cultura straniera (inglese)", "lingua e cultura straniera (inglese)"},
      {"Religione cattolica/Attività alternativa", "religione cattolica/attività alternativa"},
      {"Lingua inglese - L2", "lingua inglese - L2"},  // a short name in capitals stays
      {"Lingua inglese \xE2\x80\x93 L2", "lingua inglese - L2"},  // the en dash a word processor makes of " - "
      {"Storia \xE2\x80\x94 geografia", "storia - geografia"},      // and the em dash of "--"
      {"Tecnologie dell'informazione e della comunicazione", "tecnologie dell'informazione e della comunicazione"},
      {"Educazione civica (CLIL)", "educazione civica (CLIL)"},
      {"Sc. motorie e sportive", "sc. motorie e sportive"},
      {"MATEMATICA E FISICA", "matematica e fisica"},  // all in capitals: as a register writes it
      {"Storia E Geografia", "storia e geografia"},     // one capital is no short name
      {"2a lingua comunitaria", "2a lingua comunitaria"},
      {"LINGUA ROMENĂ", "lingua romenă"},
      {"ΙΣΤΟΡΙΑ ΤΗΣ ΤΕΧΝΗΣ", "ιστορια της τεχνης"},
      {"ab" + std::string(58, 'c'), "ab" + std::string(58, 'c')},
      {"ab" + std::string(59, 'c'), "!il valore è troppo lungo (61 caratteri, al massimo 60)."},
      {"(inglese)", "!il valore deve cominciare con una lettera o una cifra."},
      {"- storia", "!il valore deve cominciare con una lettera o una cifra."},
      {"Arte & immagine", "arte & immagine"},
      {"Storia, cittadinanza e costituzione", "storia, cittadinanza e costituzione"},
      {"Lingua straniera: inglese", "lingua straniera: inglese"},
      {"storia; geografia", Refused("«;»", kSubjectAllowed)},
      {"storia * geografia", Refused("«*»", kSubjectAllowed)},
      {"& storia", "!il valore deve cominciare con una lettera o una cifra."},
      {"storia\tgeografia", "storia geografia"},
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(BatchSubject(c.in)), c.subject) << c.in;
}

// Case and surrounding blanks do not matter, but the whole word must match: "mf" begins with a
// valid letter and is still refused. The message quotes the value except when it holds a line end,
// which would split the message in two.
TEST(PupilValues, TheSexInEverySpellingARegisterUses) {
  for (const char* m : {"m", "M", "maschio", "Maschio", "MALE", " m "}) EXPECT_EQ(BatchSex(m).text, "m") << m;
  for (const char* f : {"f", "F", "femmina", "FEMMINA", "female", "Female"}) EXPECT_EQ(BatchSex(f).text, "f") << f;
  EXPECT_EQ(BatchSex("x").error, "il valore dev'essere m oppure f, non «x».");
  EXPECT_EQ(BatchSex("mf").error, "il valore dev'essere m oppure f, non «mf».");
  EXPECT_EQ(BatchSex("m\r\nf").error, "il valore dev'essere m oppure f.");  // a line end never enters a message
}

// Casts the length so that it compares with container sizes and unsigned literals without mixing
// signs. It counts a wide character as one, which is right for the pupils it is used on; the test
// of the wide names needs DisplayColumns instead.
std::size_t Columns(std::string_view utf8) { return static_cast<std::size_t>(ValueLength(utf8)); }

// The columns a line takes in a monospace font: two for a wide character.
std::size_t DisplayColumns(std::string_view utf8) {
  // "小明" gives 4 here and 2 in Columns.
  std::size_t columns = 0;
  // Each turn takes the width from the first code point, then removes the whole character as
  // CharacterLength measures it, not just the code point decoded. A byte that decodes to nothing
  // counts as one column, and the test of code_point before the dereference keeps that case valid.
  for (std::string_view rest = utf8; !rest.empty();) {
    const Utf8Step step = DecodeUtf8(rest);
    columns += step.code_point && IsDoubleWidth(*step.code_point) ? 2 : 1;
    rest.remove_prefix(CharacterLength(rest));
  }
  return columns;
}

// A line counts once its line end is found, so text after the last one is dropped: "a\n\nb" gives
// "a" and an empty line, without "b".
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// The composer works on one-byte codes, in which the two characters of "小明" look two columns wide.
// The test gives it the list of double-width codes and then measures the finished text as a
// terminal would show it.
TEST(PupilValues, AWideCharacterTakesTwoColumnsOfTheJustifiedText) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  RunningRandom random(777);
  const StudentRecord pupil = {BatchName("小明").text, BatchName("王小明 김민준").text, "m", BatchSubject("storia").text};
  // BatchName reports a refusal in its error, which is not read here; an empty name would let the
  // rounds below run without any wide character, so the test stops first.
  ASSERT_FALSE(pupil.first_name.empty());
  // ComposerRecord fills this table while it codes the pupil. The same object has to reach
  // DoubleWidthCodes and both Append calls, because the codes in the composed text have a meaning
  // through it alone.
  StandIns stand_ins;
  const StudentRecord coded = ComposerRecord(pupil, stand_ins);
  // Turns true once a fully justified line has held the wide first name; otherwise the rounds
  // could pass without testing the case they are for.
  bool justified = false;
  // One generator with a fixed seed runs through all the rounds, so each round draws a new text
  // and a failure comes back the same on the next run.
  for (int round = 0; round < 100; ++round) {
    Composer composer;
    composer.line_limit = kComposerLines;
    // Has to be set before composing, since the lines are filled and justified during composition;
    // the Append calls come after the breaks are decided.
    composer.double_width = DoubleWidthCodes(stand_ins);
    ComposeNarrativeText(composer, lists, coded, random);
    SyntheticVariables synthetic;
    // Both texts are composed into the same composer before either is appended, so this also
    // requires the synthetic text to leave the narrative panel as it was.
    ComposeSyntheticText(composer, synthetic, lists, coded, random);
    std::string narrative, brief;
    AppendNarrative(narrative, composer, stand_ins);
    AppendSynthetic(brief, composer, stand_ins);
    const std::vector<std::string> lines = Lines(narrative);
    for (std::size_t k = 0; k < lines.size(); ++k) {
      // The upper bound holds for every line of the narrative, also for those the next check
      // leaves out of the exact width.
      ASSERT_LE(DisplayColumns(lines[k]), 46u) << lines[k];
      // Lines that are not stretched to the full width are passed over: the last of the text, the
      // last of a paragraph, known by the six-blank indent of the line after it, and a line cut
      // after "perché". The test for the last line comes first because the next one reads lines[k
      // + 1].
      if (k + 1 == lines.size() || lines[k + 1].starts_with("      ") || lines[k].ends_with("perché")) continue;
      ASSERT_EQ(DisplayColumns(lines[k]), 46u) << lines[k];
      justified |= lines[k].find("小明") != std::string::npos;
    }
    // The synthetic panel is narrower, 22 columns, and its lines are not justified, so an upper
    // bound is all that is checked.
    for (const std::string& line : Lines(brief)) ASSERT_LE(DisplayColumns(line), 22u) << line;
  }
  EXPECT_TRUE(justified) << "no justified line held the wide name";
}

// Follows values outside the console's own character set through coding, composing and decoding.
// Two things must hold together: each character takes exactly one byte while the lines are laid
// out, and the decoded text shows the pupil's values unchanged.
TEST(PupilValues, EveryCharacterIsOneColumnOfTheJustifiedTextAndComesBackAsItself) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  RunningRandom random(12345);
  const StudentRecord pupils[] = {
      {BatchName("Ștefan").text, BatchName("Munteanu Łukasiewicz-Wójcik").text, "m",
       BatchSubject("Lingua e cultura straniera (inglese)").text},
      {BatchName("Nguyễn Văn An").text, BatchName("Çelik Ñañez Ólafursdóttir").text, "f",
       BatchSubject("Religione cattolica/Attività alternativa").text},
      {BatchName("Zoë Ană n\xCC\x88oe").text, BatchName("Γεωργίου").text, "f", BatchSubject("Lingua inglese - L2").text},
  };
  for (const StudentRecord& pupil : pupils) {
    // A fresh table for each pupil, so the codes given to one pupil's characters do not pile up
    // with those of the next.
    StandIns stand_ins;
    const StudentRecord coded = ComposerRecord(pupil, stand_ins);
    // The composer measures text in bytes, so one byte for each character is what makes its
    // justification right. "Zoë Ană n̈oe" is 15 bytes in UTF-8, but must be coded in 11.
    EXPECT_EQ(coded.first_name.size(), Columns(pupil.first_name));
    EXPECT_EQ(coded.surname.size(), Columns(pupil.surname));
    EXPECT_EQ(coded.subject.size(), Columns(pupil.subject));
    for (int round = 0; round < 100; ++round) {
      Composer composer;
      composer.line_limit = kComposerLines;
      ComposeNarrativeText(composer, lists, coded, random);
      std::string text;
      AppendNarrative(text, composer, stand_ins);
      std::vector<std::string> lines;
      for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
      // Stops before the last line, which ends a paragraph and is not justified; this also keeps
      // lines[k + 1] in range.
      for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (lines[k + 1].starts_with("      ")) continue;  // the paragraph's last line
        // A line cut at the second of two blanks (the connective ". Forse è
        // perché " and the blank after it) is 46 with its last blank, which
        // the printed form drops.
        if (lines[k].ends_with("perché")) continue;
        // Columns is enough here because none of these pupils has a double-width character.
        ASSERT_EQ(Columns(lines[k]), 46u) << lines[k];
      }
      std::string joined = text;
      // A justified line may break inside a name or a subject, so the line ends become blanks
      // before the phrases are looked for.
      std::replace(joined.begin(), joined.end(), '\n', ' ');
      std::string words;  // single blanks, as the plain form
      // Keeps a blank just when something other than a blank stands before it. This removes the
      // indent at the start and the extra blanks that justification puts between words, which
      // would otherwise hide a surname of two words from the search.
      for (const char c : joined)
        if (c != ' ' || (!words.empty() && words.back() != ' ')) words += c;
      EXPECT_THAT(words, ::testing::HasSubstr("Ah, " + pupil.surname + ", " + pupil.surname + "!"));
      EXPECT_THAT(words, ::testing::HasSubstr(pupil.subject + "?»"));
      EXPECT_THAT(words, ::testing::HasSubstr("che " + pupil.first_name + " " + pupil.surname + " "));

      SyntheticVariables synthetic;
      ComposeSyntheticText(composer, synthetic, lists, coded, random);
      std::string saying;
      AppendSynthetic(saying, composer, stand_ins);
      // The text still has its line ends, so a first name of several words could be split across
      // lines. The search takes the part before the first blank, "Nguyễn" for "Nguyễn Văn An";
      // without a blank, find gives npos and substr takes the whole name.
      EXPECT_THAT(saying, ::testing::HasSubstr(pupil.first_name.substr(0, pupil.first_name.find(' '))));
    }
  }
}

// "Łukasiewicz-Wójcikowska" is 11 + 1 + 11, 23 characters, one more than the panel's 22 columns,
// so it cannot stand on a line even alone.
TEST(PupilValues, ADoubleNameTooLongForTheSyntheticPanelBreaksAtItsHyphen) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  RunningRandom random(7);
  const StudentRecord pupil{BatchName("Zoë").text, BatchName("Łukasiewicz-Wójcikowska").text, "f",
                            BatchSubject("storia").text};
  StandIns stand_ins;
  const StudentRecord coded = ComposerRecord(pupil, stand_ins);
  for (int round = 0; round < 50; ++round) {
    Composer composer;
    composer.line_limit = kComposerLines;
    SyntheticVariables synthetic;
    ComposeSyntheticText(composer, synthetic, lists, coded, random);
    std::string panel, plain;
    AppendSynthetic(panel, composer, stand_ins);
    AppendPlainSynthetic(plain, composer, stand_ins);
    // The composer keeps the surname in codes, and its ending may differ from the pupil's, so the
    // expected second half is taken from this value and not from the record.
    const std::string rhymed = stand_ins.ToUtf8(synthetic.rhymed_surname);
    // The hyphen stays at the end of the upper line and the rest has the next line to itself. The
    // line ends on both sides of the pattern prove that no other word shares those lines.
    EXPECT_THAT(panel, ::testing::HasSubstr("\nŁukasiewicz-\n" + rhymed.substr(rhymed.find('-') + 1) + "\n"));
    // The plain form must undo the panel's break: the surname is whole again, with no blank or
    // line end after the hyphen.
    EXPECT_THAT(plain, ::testing::HasSubstr("Zoë " + rhymed + " che "));
  }
}

}  // namespace
}  // namespace giudizio
