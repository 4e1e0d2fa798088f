// A register's one column split into surname and first name.
#include "batch/register_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace giudizio {
namespace {

// The rows go from the strongest sign to the weakest. A comma decides by itself; then words in
// capitals beside words that are not; then a leading particle, which draws the next word into the
// surname. With none of these the first word is the surname and the rest the first name.
TEST(RegisterName, SurnameAndFirstName) {
  struct Case {
    std::string line, surname, first_name;
  };
  // The split returns the words as they were written, with extra blanks removed: "ROSSI" stays in
  // capitals here, and giving it its usual form is left to a later step.
  const std::vector<Case> cases = {
      {"ROSSI MARIO", "ROSSI", "MARIO"},
      {"Rossi Mario", "Rossi", "Mario"},
      {"  ROSSI   MARIO  ", "ROSSI", "MARIO"},
      {"DE LUCA ANNA MARIA", "DE LUCA", "ANNA MARIA"},
      {"Dell'Acqua Luca", "Dell'Acqua", "Luca"},
      {"D' ANGELO MARIA", "D' ANGELO", "MARIA"},
      {"De La Cruz Ana", "De La Cruz", "Ana"},
      {"VAN DER BERG Jan", "VAN DER BERG", "Jan"},
      {"ROSSI MARIA GRAZIA", "ROSSI", "MARIA GRAZIA"},
      // The register's capitals mark the surname, wherever it stands.
      {"BIANCHI ROSSI Maria Grazia", "BIANCHI ROSSI", "Maria Grazia"},
      {"Maria Grazia BIANCHI ROSSI", "BIANCHI ROSSI", "Maria Grazia"},
      {"ÇELIK Zoë", "ÇELIK", "Zoë"},
      {"MUNTEANU Ștefan", "MUNTEANU", "Ștefan"},
      {"NGUYỄN Văn An", "NGUYỄN", "Văn An"},
      {"Bianchi Rossi, Maria Grazia", "Bianchi Rossi", "Maria Grazia"},
      {"Rossi,Mario", "Rossi", "Mario"},
      // A particle needs a word after it in the surname and a first name.
      {"LI WEI", "LI", "WEI"},
      // The particles of the other languages of Italian classes.
      {"EL AMRANI YOUSSEF", "EL AMRANI", "YOUSSEF"},
      {"AL HASSAN FATIMA ZAHRA", "AL HASSAN", "FATIMA ZAHRA"},
      {"BEN ALI MOHAMED", "BEN ALI", "MOHAMED"},
      {"Ibn Rushd Karim", "Ibn Rushd", "Karim"},
      {"ABU BAKR SAMI", "ABU BAKR", "SAMI"},
      {"VAN DEN BROEK SANNE", "VAN DEN BROEK", "SANNE"},
      {"VON TRAPP MARIA", "VON TRAPP", "MARIA"},
      {"DE LA CRUZ ANA", "DE LA CRUZ", "ANA"},
      {"MAC LEOD IAN", "MAC LEOD", "IAN"},
      {"DOS SANTOS JOÃO", "DOS SANTOS", "JOÃO"},
  };
  for (const Case& c : cases) {
    const SplitName split = SplitRegisterName(c.line);
    EXPECT_EQ(split.error, "") << c.line;
    EXPECT_EQ(split.surname, c.surname) << c.line;
    EXPECT_EQ(split.first_name, c.first_name) << c.line;
  }
}

// Three words without a sign could be split in two ways, so the split goes on with the shorter
// surname and the note tells how to write the other reading. The note shows the names in their
// usual form, «Russo», though the line has RUSSO.
TEST(RegisterName, AGuessedSplitHasANote) {
  struct Case {
    std::string line, note;
  };
  const std::vector<Case> cases = {
      {"RUSSO VENTURA GIOVANNI",
       "«RUSSO VENTURA GIOVANNI» è diviso in cognome «Russo» e nome «Ventura Giovanni»; se il cognome è «Russo "
       "Ventura», scrivi «Russo Ventura, Giovanni», con la virgola, o cognome e nome in due colonne."},
      {"Rossi Maria Grazia",
       "«Rossi Maria Grazia» è diviso in cognome «Rossi» e nome «Maria Grazia»; se il cognome è «Rossi Maria», "
       "scrivi «Rossi Maria, Grazia», con la virgola, o cognome e nome in due colonne."},
      // What the capitals, a comma or a particle decide is no guess.
      {"ROSSI MARIO", ""},
      {"BIANCHI ROSSI Maria Grazia", ""},
      {"Russo Ventura, Giovanni", ""},
      {"EL AMRANI YOUSSEF", ""},
  };
  for (const Case& c : cases) {
    const SplitName split = SplitRegisterName(c.line);
    // A note goes with a successful split: the pupil is still usable, so the error must stay
    // empty.
    EXPECT_EQ(split.error, "") << c.line;
    EXPECT_EQ(split.note, c.note) << c.line;
  }
}

// Four words with no sign are too open for a guess and give an error instead of a note. The
// example in the message puts the comma after the second word, and uses the line's own words so
// that it can be copied.
TEST(RegisterName, LinesInDoubt) {
  struct Case {
    std::string line, error;
  };
  // In "ROSSI Maria BIANCHI Anna" the capitals are in two separate places, so they mark no single
  // surname and the line is treated as one without a sign.
  const std::vector<Case> cases = {
      {"BIANCHI ROSSI MARIA GRAZIA",
       "in «BIANCHI ROSSI MARIA GRAZIA» non si capisce dove finisce il cognome: scrivi cognome e nome in due "
       "colonne (cognome; nome) o separali con una virgola, come «Bianchi Rossi, Maria Grazia»."},
      {"Ërcoli Bianchi Élodie Anna",
       "in «Ërcoli Bianchi Élodie Anna» non si capisce dove finisce il cognome: scrivi cognome e nome in due "
       "colonne (cognome; nome) o separali con una virgola, come «Ërcoli Bianchi, Élodie Anna»."},
      {"ROSSI Maria BIANCHI Anna",
       "in «ROSSI Maria BIANCHI Anna» non si capisce dove finisce il cognome: scrivi cognome e nome in due "
       "colonne (cognome; nome) o separali con una virgola, come «Rossi Maria, Bianchi Anna»."},
      {"Rossi", "«Rossi» è una parola sola: servono cognome e nome."},
      {", Mario", "manca il cognome prima della virgola."},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitRegisterName(c.line).error, c.error) << c.line;
}

// AllCapitals passes over apostrophes but asks for at least one letter, so "123" is not in
// capitals. A particle matches as a whole word, in either case and with either apostrophe: "Dario"
// does not count for beginning like "da". "O'Brien" shows that an apostrophe alone does not make a
// particle.
TEST(RegisterName, CapitalsAndParticles) {
  EXPECT_TRUE(AllCapitals("DELL'ACQUA"));
  EXPECT_TRUE(AllCapitals("ÎONESCU"));
  EXPECT_TRUE(AllCapitals("ŁUKASZ"));
  EXPECT_FALSE(AllCapitals("Łukasz"));
  EXPECT_FALSE(AllCapitals("123"));
  EXPECT_TRUE(IsSurnameParticle("dell'"));
  EXPECT_TRUE(IsSurnameParticle("DELL’"));
  EXPECT_FALSE(IsSurnameParticle("Dario"));
  EXPECT_TRUE(StartsWithSurnameParticle("D'Angelo"));
  EXPECT_TRUE(StartsWithSurnameParticle("Dell'Acqua"));
  EXPECT_FALSE(StartsWithSurnameParticle("O'Brien"));
}

}  // namespace
}  // namespace giudizio
