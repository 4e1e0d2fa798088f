// The header names, as a table.
#include "batch/roster_columns.h"

#include <array>

namespace giudizio {

namespace {

// One accepted spelling and its column. The key is compared byte for byte with what HeaderKey
// returns, so it must be written in that form: small letters, single blanks, no _ - or full stop.
// A key such as "Last-Name" would never match.
struct ColumnName {
  std::string_view key;
  RosterColumn column;
};

// The size must equal the number of rows. With a larger one the spare rows would hold an empty key
// and the enum's zero value, kFirstName, and a blank header cell would then count as the first
// name.
constexpr std::array<ColumnName, 40> kColumnNames = {{
    {"nome", RosterColumn::kFirstName},
    {"nomi", RosterColumn::kFirstName},
    {"nome proprio", RosterColumn::kFirstName},
    {"first name", RosterColumn::kFirstName},
    {"firstname", RosterColumn::kFirstName},
    {"given name", RosterColumn::kFirstName},
    {"cognome", RosterColumn::kSurname},
    {"cognomi", RosterColumn::kSurname},
    {"surname", RosterColumn::kSurname},
    {"last name", RosterColumn::kSurname},
    {"lastname", RosterColumn::kSurname},
    {"family name", RosterColumn::kSurname},
    {"alunno", RosterColumn::kFullName},
    {"alunna", RosterColumn::kFullName},
    {"alunni", RosterColumn::kFullName},
    {"alunno/a", RosterColumn::kFullName},
    {"allievo", RosterColumn::kFullName},
    {"allieva", RosterColumn::kFullName},
    {"nominativo", RosterColumn::kFullName},
    {"cognome e nome", RosterColumn::kFullName},
    {"cognome nome", RosterColumn::kFullName},
    {"cognome/nome", RosterColumn::kFullName},
    {"cognome, nome", RosterColumn::kFullName},
    {"studente", RosterColumn::kFullName},
    {"studentessa", RosterColumn::kFullName},
    {"studenti", RosterColumn::kFullName},
    {"student", RosterColumn::kFullName},
    {"sesso", RosterColumn::kSex},
    {"genere", RosterColumn::kSex},
    {"m/f", RosterColumn::kSex},
    {"f/m", RosterColumn::kSex},
    {"sesso (m/f)", RosterColumn::kSex},
    {"sex", RosterColumn::kSex},
    {"gender", RosterColumn::kSex},
    {"materia", RosterColumn::kSubject},
    {"disciplina", RosterColumn::kSubject},
    {"insegnamento", RosterColumn::kSubject},
    {"subject", RosterColumn::kSubject},
    {"materie", RosterColumn::kSubject},
    {"discipline", RosterColumn::kSubject},
}};

// These are kept out of kColumnNames, so HeaderColumn gives nullopt for them and only
// NamesFirstNameFirst recognises them.
constexpr std::string_view kFirstNameFirst[] = {"nome e cognome", "nome cognome", "nome/cognome", "nome, cognome",
                                                 "full name", "name"};

// Indexed by the enum's value, so the order must follow RosterColumn.
constexpr std::array<std::string_view, kRosterColumns> kLabels = {"nome", "cognome", "cognome e nome", "sesso",
                                                                  "materia"};

}  // namespace

std::string HeaderKey(std::string_view cell) {
  std::string key;
  bool blank = false;
  for (char c : cell) {
    if (c == '_' || c == '-' || c == '.' || c == '\t' || c == '\r' || c == '\n') c = ' ';
    if (c == ' ') {
      // A blank is only remembered here, and only once some text has been kept, so leading blanks
      // vanish.
      blank = !key.empty();
      continue;
    }
    // The remembered blank is written just before the next character: a run becomes one and a
    // trailing one is dropped. " COGNOME__e-Nome. " gives "cognome e nome".
    if (blank) key += ' ';
    blank = false;
    // Only ASCII capitals change; the bytes of accented UTF-8 letters pass through as they are.
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  return key;
}

std::optional<RosterColumn> HeaderColumn(std::string_view cell) {
  const std::string key = HeaderKey(cell);
  for (const ColumnName& name : kColumnNames)
    if (name.key == key) return name.column;
  return std::nullopt;
}

bool NamesFirstNameFirst(std::string_view cell) {
  const std::string key = HeaderKey(cell);
  for (const std::string_view name : kFirstNameFirst)
    if (name == key) return true;
  return false;
}

std::string_view ColumnLabel(RosterColumn column) { return kLabels[static_cast<std::size_t>(column)]; }

}  // namespace giudizio
