// A register's one column of surname and first name together ("ROSSI MARIO",
// "DE LUCA ANNA MARIA", "Dell'Acqua Luca", "Bianchi Rossi, Maria Grazia")
// split into the two.
#pragma once

#include <string>
#include <string_view>

namespace giudizio {

struct SplitName {
  std::string surname;     // UTF-8, as written
  std::string first_name;  // UTF-8, as written
  std::string error;       // an Italian message when the line cannot be split with certainty
  // An Italian note when the split is a guess the reader should check
  // (three words or more, the first taken for the surname).
  std::string note;
};

// The surname is what comes before a comma; else the words in capitals when
// the others are not; else the first word together with the particles that
// begin surnames (De, Dell', La, El, Van der...). A first name of more than
// two words leaves the split in doubt, and the error says how to write it;
// a first name of two words after a surname of one word gets a note.
SplitName SplitRegisterName(std::string_view utf8);

// Whether a word is one of the particles that begin surnames ("De", "dell'",
// "D'", "Van"), in any case.
bool IsSurnameParticle(std::string_view word);

// Whether a word begins with a particle joined by an apostrophe ("Dell'Acqua",
// "D'Angelo") or is a particle itself.
bool StartsWithSurnameParticle(std::string_view word);

// Whether the letters of a text are all capitals (and it has at least one
// letter with a case).
bool AllCapitals(std::string_view utf8);

// Whether it has at least one small letter.
bool HasSmallLetter(std::string_view utf8);

}  // namespace giudizio
