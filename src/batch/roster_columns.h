// The roster columns the judgments use and the header names that mean them,
// in Italian and English, as registers and teachers write them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace giudizio {

enum class RosterColumn {
  kFirstName,
  kSurname,
  kFullName,  // surname and first name in one column, as registers export them
  kSex,
  kSubject,
};
inline constexpr std::size_t kRosterColumns = 5;

// A header cell in the form it is compared in: small letters, the blanks
// trimmed and single, _ - . as blanks.
std::string HeaderKey(std::string_view cell);

// The column a header cell names, or nullopt for any other column (a
// numbering column, a date of birth, notes), which the judgments leave alone.
std::optional<RosterColumn> HeaderColumn(std::string_view cell);

// Whether a header cell names first name and surname in one column, the
// first name first ("Nome e cognome"), which cannot be split for sure.
bool NamesFirstNameFirst(std::string_view cell);

// The column's name in the messages ("nome", "cognome e nome").
std::string_view ColumnLabel(RosterColumn column);

}  // namespace giudizio
