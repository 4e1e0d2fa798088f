// A class roster: the bytes of a CSV file as teachers have it (a header or
// none, Italian or English column names, ; , or tab, UTF-8 with or without a
// byte-order mark or Windows-1252) turned into the pupils to judge, or into
// the list of its bad lines.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compose/student_record.h"

namespace giudizio {

// A roster larger than any class is refused before it is read whole.
inline constexpr std::size_t kRosterMaxBytes = 64u << 20;
inline constexpr std::size_t kRosterMaxLines = 100000;

struct RosterPupil {
  std::size_t line = 0;  // the roster line the pupil comes from
  StudentRecord student;  // code page 437, in the batch form; sex and subject may be empty when not needed
  // The pupil's cells as the roster holds them (UTF-8), one for each of the
  // roster's columns, so that what is written can carry them back.
  std::vector<std::string> cells;
};

// What the judgments need of every pupil.
struct RosterNeeds {
  bool sex_and_subject = true;  // the narrative names both
  // The subject of the pupils without one (--subject), UTF-8 as given: it
  // goes through the batch rules only where a pupil takes it.
  std::optional<std::string> default_subject;
};

struct Roster {
  // The roster's own columns (UTF-8): its header's cells in their order, or
  // nome, cognome, sesso, materia for a roster without a header.
  std::vector<std::string> columns;
  std::vector<RosterPupil> pupils;
  std::vector<std::string> errors;  // each "NAME:LINE: message" in Italian (UTF-8)
};

// The pupils of the roster `bytes`, named `name` in the messages. Every bad
// line gives one error; a roster without pupils is an error too.
Roster ReadRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs);

// The name a roster goes by in the messages: its path, or "stdin" for "-".
std::string RosterName(const std::string& path);

}  // namespace giudizio
