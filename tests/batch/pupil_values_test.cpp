// The batch rules for a pupil's values: names and subjects as registers hold
// them, the sex in every spelling.
#include "batch/pupil_values.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp437.h"

namespace giudizio {
namespace {

TEST(PupilValues, NamesAndSubjectsTakeTheFormTheFieldsGive) {
  struct Case {
    std::string in;
    std::string name;     // what BatchName gives (UTF-8), or "!message"
    std::string subject;  // what BatchSubject gives
  };
  const std::vector<Case> cases = {
      {"ROSSI", "Rossi", "rossi"},
      {"d'amico", "D'Amico", "d'amico"},
      {"DELL'ACQUA", "Dell'Acqua", "dell'acqua"},
      {"anna-maria", "Anna-Maria", "anna-maria"},
      {"  de   luca ", "De Luca", "de luca"},
      {"mArIo dE lUcA", "Mario De Luca", "mario de luca"},
      {"Storia dell'Arte", "Storia Dell'Arte", "storia dell'arte"},
      {"NICOLÒ", "Nicolò", "nicolò"},         // Ò is not in code page 437: its small letter is
      {"FORLÌ", "Forlì", "forlì"},
      {"DE ANDRÉ", "De André", "de andré"},    // É is, and the rest of a word is small
      {"émile", "émile", "émile"},             // an accented first letter stays as written, as in the field
      {"e\xCC\x80", "è", "è"},                 // e and a combining grave accent: one letter once composed
      {"D\xE2\x80\x99" "Amico", "D'Amico", "d'amico"},  // the typographic apostrophe
      {"Abcdefghij Klmnopqrst", "Abcdefghij Klmnopqrst", "abcdefghij klmnopqrst"},  // 21
      {"Abcdefghij Klmnopqrstu", "!il valore è troppo lungo (al massimo 21 caratteri).",
       "abcdefghij klmnopqrstu"},
      {"lingua e letteratura italiana", "!il valore è troppo lungo (al massimo 21 caratteri).",
       "lingua e letteratura italiana"},
      {"abcdefghijklmnopqrstuvwxyzabcde", "!il valore è troppo lungo (al massimo 21 caratteri).",
       "!il valore è troppo lungo (al massimo 30 caratteri)."},
      {"   ", "!il valore è vuoto.", "!il valore è vuoto."},
      {"-Rossi", "!il valore deve cominciare con una lettera.", "!il valore deve cominciare con una lettera."},
      {"Rossi2", "!il carattere «2» non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
                 "trattini).",
       "!il carattere «2» non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
       "trattini)."},
      {"Ro_ssi", "!il carattere «_» non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
                 "trattini).",
       "!il carattere «_» non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
       "trattini)."},
      {"Łukasz", "!il carattere «Ł» non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
                 "trattini).",
       "!il carattere «Ł» non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
       "trattini)."},
      {"Mario\xFF", "!il testo non è in UTF-8 valido.", "!il testo non è in UTF-8 valido."},
      {"Ma\nrio", "!il carattere U+000A non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
                  "trattini).",
       "!il carattere U+000A non è ammesso (si possono usare lettere, anche accentate, spazi, apostrofi e "
       "trattini)."},
  };
  auto shown = [](const ValueResult& result) { return result.error.empty() ? Cp437ToUtf8(result.cp437) : "!" + result.error; };
  for (const Case& c : cases) {
    EXPECT_EQ(shown(BatchName(c.in)), c.name) << c.in;
    EXPECT_EQ(shown(BatchSubject(c.in)), c.subject) << c.in;
  }
}

TEST(PupilValues, TheSexInEverySpellingARegisterUses) {
  for (const char* m : {"m", "M", "maschio", "Maschio", "MALE", " m "}) EXPECT_EQ(BatchSex(m).cp437, "m") << m;
  for (const char* f : {"f", "F", "femmina", "FEMMINA", "female", "Female"}) EXPECT_EQ(BatchSex(f).cp437, "f") << f;
  EXPECT_EQ(BatchSex("x").error, "il valore dev'essere m oppure f, non «x».");
  EXPECT_EQ(BatchSex("mf").error, "il valore dev'essere m oppure f, non «mf».");
  EXPECT_EQ(BatchSex("m\r\nf").error, "il valore dev'essere m oppure f.");  // a line end never enters a message
}

}  // namespace
}  // namespace giudizio
