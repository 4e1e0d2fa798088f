// A class roster as teachers have it turned into the pupils to judge, or into
// the list of its bad lines: CSV text (; , or tab; UTF-8 with or without a
// byte-order mark, UTF-16 with one, or Windows-1252), or the rows of a
// spreadsheet's sheet. Title rows above the header are passed over; the
// header names the columns in Italian or English, in any case; a register's
// one column of surname and first name together is split; without a header
// the columns are nome, cognome, sesso, materia.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/roster_rows.h"
#include "compose/student_record.h"

namespace giudizio {

// A roster larger than any class is refused before it is read whole.
inline constexpr std::size_t kRosterMaxBytes = 64u << 20;
inline constexpr std::size_t kRosterMaxLines = 100000;  // pupils' rows, the header and notes apart
// The bad lines listed one by one; the rest are counted.
inline constexpr std::size_t kRosterListedBadLines = 20;

struct RosterPupil {
  std::size_t line = 0;  // the roster line the pupil comes from
  StudentRecord student;  // UTF-8, in the batch form; sex and subject may be empty when not needed
  // The pupil's cells as the roster holds them (UTF-8), one for each of the
  // roster's columns, so that what is written can carry them back.
  std::vector<std::string> cells;
  // How a register's one column was split when the split is a guess (UTF-8,
  // Italian), for the page to show beside the card; empty otherwise.
  std::string note;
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
  // Each "NAME:LINE: message" in Italian (UTF-8), for the first
  // kRosterListedBadLines bad lines, then "NAME: … e altre N righe con errori."
  std::vector<std::string> errors;
  std::size_t bad_lines = 0;          // all of them, listed or not
  std::size_t problems = 0;           // the messages of all of them
  std::vector<std::string> warnings;  // "NAME:LINE: attenzione: ...", for standard error; the run goes on
  // The class's name: the title row nearest above the header ("Classe 3ª B"),
  // its one cell trimmed (UTF-8); empty where there is no header or no title.
  std::string title;
};

// The pupils of the roster text `bytes` (CSV, in any of its encodings),
// named `name` in the messages. Every bad line gives its errors; a roster
// without pupils is an error too.
Roster ReadRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs);

// The pupils of a sheet's rows (batch/roster_rows.h: each row's number and
// its cells as UTF-8, as the spreadsheet shows them), by the same rules. The
// native .xlsx and .ods reader and the browser page, which unzips a
// spreadsheet itself, both hand their rows here.
// The rows are taken (moved from) as they are read, so that each cell is held once.
Roster ReadRosterRows(std::vector<RosterRow> rows, std::string_view name, const RosterNeeds& needs);

// The message for a roster longer than kRosterMaxLines pupils.
std::string RosterTooLongMessage();

// A count as Italians write it: 100000 is "100.000".
std::string ItalianNumber(std::size_t number);

// The name a roster goes by in the messages: its path (shown visibly), or
// "ingresso standard" for "-".
std::string RosterName(const std::string& path);

}  // namespace giudizio
