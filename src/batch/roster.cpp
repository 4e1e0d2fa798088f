// The roster's rows into pupils: title rows, the header, each pupil's values.
#include "batch/roster.h"

#include <algorithm>
#include <array>
#include <optional>

#include "batch/class_table.h"
#include "batch/csv_reader.h"
#include "batch/pupil_values.h"
#include "batch/quoted.h"
#include "batch/register_name.h"
#include "batch/roster_columns.h"
#include "batch/roster_text.h"

namespace giudizio {

namespace {

using Column = RosterColumn;

// Title rows (a class's name in one cell) are looked for above a header
// among this many rows.
constexpr std::size_t kMaxTitleRows = 10;
// The headerless rows looked at to tell whether the first column holds surnames.
constexpr std::size_t kSurnameSample = 10;

std::size_t FilledCells(const RosterRow& row) {
  return static_cast<std::size_t>(std::count_if(row.cells.begin(), row.cells.end(), [](const std::string& cell) {
    return cell.find_first_not_of(" \t\r\n") != std::string::npos;
  }));
}

// The one filled cell of the last title row that has one, trimmed.
std::string NearestTitle(const std::vector<RosterRow>& titles) {
  for (auto row = titles.rbegin(); row != titles.rend(); ++row)
    for (const std::string& cell : row->cells) {
      const std::size_t first = cell.find_first_not_of(" \t\r\n");
      if (first != std::string::npos) return cell.substr(first, cell.find_last_not_of(" \t\r\n") - first + 1);
    }
  return {};
}

bool IsHeader(const RosterRow& row) {
  return std::any_of(row.cells.begin(), row.cells.end(),
                     [](const std::string& cell) { return HeaderColumn(cell).has_value(); });
}

bool Empty(std::optional<std::string_view> field) {
  return !field || field->find_first_not_of(" \t") == std::string_view::npos;
}

struct Layout {
  std::array<int, kRosterColumns> index{0, 1, -1, 2, 3};  // the cell of each column, -1 when absent
  std::size_t cells = 4;                                    // how many cells a row may have
};

bool Digits(std::string_view text) {
  if (text.ends_with('.')) text.remove_suffix(1);
  return !text.empty() && text.size() <= 6 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// 01/05/2012, 1.5.12, 2012-05-01.
bool LooksLikeDate(std::string_view text) {
  int groups = 0, digits = 0;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (digits++ == 0) ++groups;
    } else if ((c == '/' || c == '.' || c == '-') && digits > 0) {
      digits = 0;
    } else {
      return false;
    }
  }
  return groups == 3 && digits > 0;
}

bool SeveralWords(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  const std::size_t blank = text.find_first_of(" \t", first);
  return blank != std::string_view::npos && text.find_first_not_of(" \t", blank) != std::string_view::npos;
}

// How a row without a header holds the pupil: nome, cognome, sesso, materia;
// or, as a register's page copies it, a number, "COGNOME NOME" and the date
// of birth; or "COGNOME NOME" in one cell with the sex and the subject after it.
enum class RowShape { kColumns, kRegisterRow, kOneColumn };

RowShape HeaderlessShape(const RosterRow& row) {
  const std::vector<std::string>& cells = row.cells;
  if (!row.problem.empty() || cells.empty()) return RowShape::kColumns;
  if (cells.size() >= 2 && Digits(cells[0]) && SeveralWords(cells[1]) &&
      (cells.size() == 2 || LooksLikeDate(cells[2]) || Empty(cells[2])))
    return RowShape::kRegisterRow;
  if (SeveralWords(cells[0]) && (cells.size() == 1 || Empty(cells[1]) || BatchSex(cells[1]).error.empty()))
    return RowShape::kOneColumn;
  return RowShape::kColumns;
}

Layout ShapeLayout(RowShape shape, std::size_t cells) {
  switch (shape) {
    case RowShape::kColumns:
      return {};
    case RowShape::kRegisterRow:
      return {{-1, -1, 1, -1, -1}, std::max<std::size_t>(cells, 3)};
    case RowShape::kOneColumn:
      return {{-1, -1, 0, 1, 2}, 3};
  }
  return {};
}

class RosterReader {
 public:
  RosterReader(std::string_view name, const RosterNeeds& needs, std::string header_example)
      : name_(Visible(name, std::string::npos)), needs_(needs), header_example_(std::move(header_example)) {}

  // One row, in order. False once the reading has stopped (a roster too long).
  bool Feed(RosterRow row) {
    if (stopped_) return false;
    if (!decided_) {
      if (IsHeader(row) && row.problem.empty()) {
        // The rows above a header, each a single cell, are titles; the one
        // nearest the header names the class.
        decided_ = true;
        roster_.title = NearestTitle(pending_);
        pending_.clear();
        ReadHeader(row);
        return !stopped_;
      }
      if (FilledCells(row) <= 1 && pending_.size() < kMaxTitleRows) {
        pending_.push_back(std::move(row));
        return true;
      }
      Headerless();
    }
    Pupil(std::move(row));
    return !stopped_;
  }

  Roster Finish() {
    if (!decided_) Headerless();
    if (stopped_) return std::move(roster_);
    // A lone row keeps its own messages.
    if (deferred_) {
      for (const std::string& problem : deferred_->problems) Error(deferred_->line, problem);
      deferred_.reset();
    }
    if (!header_) WarnOfSurnames();
    if (roster_.bad_lines > kRosterListedBadLines)
      roster_.errors.push_back(std::string(name_) + ": … e altre " +
                               ItalianNumber(roster_.bad_lines - kRosterListedBadLines) + " righe con errori.");
    if (roster_.errors.empty() && roster_.pupils.empty())
      roster_.errors.push_back(std::string(name_) + ": l'elenco non ha nessun alunno.");
    WriteGivenSubject();
    return std::move(roster_);
  }

  // The subject given for the pupils without one (--subject, the page's
  // Materia) goes into the written table too, so that what is written back
  // says what the judgments are about: into the roster's materia cells, or
  // a materia column of its own where the roster has none.
  void WriteGivenSubject() {
    if (given_subject_.empty()) return;
    std::size_t place = roster_.columns.size();
    if (!header_) {
      place = 3;  // nome, cognome, sesso, materia
    } else if (Has(Column::kSubject)) {
      const auto index = static_cast<std::size_t>(layout_.index[static_cast<std::size_t>(Column::kSubject)]);
      place = static_cast<std::size_t>(std::count(judgment_column_.begin(), judgment_column_.begin() +
                                                      static_cast<std::ptrdiff_t>(index), false));
    } else {
      roster_.columns.push_back("materia");
      for (RosterPupil& pupil : roster_.pupils) pupil.cells.resize(roster_.columns.size());
    }
    for (const std::size_t k : given_subject_) {
      RosterPupil& pupil = roster_.pupils[k];
      if (place < pupil.cells.size()) pupil.cells[place] = pupil.student.subject;
    }
  }

  // Ends the reading with this one message alone.
  void Fail(std::string message) {
    roster_.pupils.clear();
    roster_.errors = {std::string(name_) + ": " + std::move(message)};
    roster_.bad_lines = 1;
    roster_.problems = 1;
    stopped_ = true;
  }

 private:
  void Error(std::size_t line, std::string_view message) {
    ++roster_.problems;
    if (line != last_bad_line_ || roster_.bad_lines == 0) {
      ++roster_.bad_lines;
      last_bad_line_ = line;
    }
    if (roster_.bad_lines <= kRosterListedBadLines)
      roster_.errors.push_back(std::string(name_) + ":" + std::to_string(line) + ": " + OneLine(message));
  }

  // A message quotes cells as they are, and a quoted cell may hold line
  // ends: each message is one line, so they show as blanks.
  static std::string OneLine(std::string_view message) {
    std::string line(message);
    for (char& c : line)
      if (c == '\n' || c == '\r') c = ' ';
    return line;
  }

  // No header: the rows kept while looking for one are pupils, in the fixed
  // column order; a first row that is not a pupil is taken for a header this
  // program does not know.
  void Headerless() {
    decided_ = true;
    roster_.columns = {"nome", "cognome", "sesso", "materia"};
    std::vector<RosterRow> rows = std::move(pending_);
    pending_.clear();
    first_row_ = true;
    for (RosterRow& row : rows) Pupil(std::move(row));
  }

  void ReadHeader(const RosterRow& header) {
    header_ = true;
    // The judgment columns of an earlier run are left out: this run writes its own.
    judgment_column_.assign(header.cells.size(), false);
    for (std::size_t k = 0; k < header.cells.size(); ++k) {
      judgment_column_[k] = IsJudgmentColumn(header.cells[k]);
      if (!judgment_column_[k]) roster_.columns.push_back(header.cells[k]);
    }
    layout_.index.fill(-1);
    layout_.cells = header.cells.size();
    bool good = true;
    for (std::size_t k = 0; k < header.cells.size(); ++k) {
      const std::optional<Column> column = HeaderColumn(header.cells[k]);
      if (!column) continue;  // a column the judgments do not use
      int& index = layout_.index[static_cast<std::size_t>(*column)];
      if (index >= 0) {
        Error(header.line,
              "la colonna «" + std::string(ColumnLabel(*column)) + "» compare due volte nell'intestazione.");
        good = false;
      }
      index = static_cast<int>(k);
    }
    auto require = [&](Column column, std::string_view message) {
      if (layout_.index[static_cast<std::size_t>(column)] < 0) {
        Error(header.line, message);
        good = false;
      }
    };
    const auto first_name_first = std::find_if(header.cells.begin(), header.cells.end(), NamesFirstNameFirst);
    if (!Has(Column::kFullName) && !Has(Column::kFirstName) && !Has(Column::kSurname) &&
        first_name_first != header.cells.end()) {
      Error(header.line, "la colonna " + Quoted(*first_name_first) +
                             " ha il nome prima del cognome, e non si può sapere dove finisce il nome: scrivi nome e "
                             "cognome in due colonne (nome; cognome), oppure prima il cognome, sotto l'intestazione "
                             "«Cognome e nome».");
      good = false;
    } else if (!Has(Column::kFullName) || Has(Column::kFirstName) || Has(Column::kSurname)) {
      require(Column::kFirstName, "manca la colonna del nome (nome o first name).");
      require(Column::kSurname, "manca la colonna del cognome (cognome o surname).");
    }
    if (needs_.sex_and_subject) {
      require(Column::kSex, "manca la colonna del sesso (sesso o sex), che serve per il giudizio sapientoso.");
      if (!needs_.default_subject)
        require(Column::kSubject,
                "manca la colonna della materia (materia o subject), che serve per il giudizio sapientoso; "
                "oppure dai la materia con --subject.");
    }
    if (!good) stopped_ = true;
  }

  bool Has(Column column) const { return layout_.index[static_cast<std::size_t>(column)] >= 0; }

  // The cell of `column` in `row`, or nullopt when the row has no such cell.
  std::optional<std::string_view> Field(const RosterRow& row, Column column) const {
    const int index = layout_.index[static_cast<std::size_t>(column)];
    if (index < 0 || static_cast<std::size_t>(index) >= row.cells.size()) return std::nullopt;
    return std::string_view(row.cells[static_cast<std::size_t>(index)]);
  }

  // The messages of what is wrong with `row` as a pupil; none when `pupil` is good.
  std::vector<std::string> ReadPupil(const RosterRow& row, RosterPupil& pupil) {
    std::vector<std::string> problems;
    took_given_subject_ = false;
    if (!row.problem.empty()) return {row.problem};
    // Cells past the last column are allowed when empty (a spreadsheet's stray blanks).
    std::size_t cells = row.cells.size();
    while (cells > layout_.cells && Empty(row.cells[cells - 1])) --cells;
    if (cells > layout_.cells)
      return {"la riga ha " + std::to_string(cells) + " campi, troppi: " +
              (header_ ? "l'intestazione ne ha " + std::to_string(layout_.cells) + "."
                       : std::string("al massimo 4 (nome, cognome, sesso, materia)."))};
    pupil.line = row.line;
    auto value = [&](std::string_view label, std::string_view text, ValueResult (*rule)(std::string_view),
                     std::string& into) {
      const ValueResult result = rule(text);
      if (!result.error.empty()) {
        refused_value_ = true;
        problems.push_back(std::string(label) + ": " + result.error);
      } else {
        into = result.text;
      }
    };
    if (!Has(Column::kFirstName) && !Has(Column::kSurname)) {
      const auto full = Field(row, Column::kFullName);
      if (Empty(full)) {
        problems.push_back("manca il cognome e nome.");
      } else {
        const SplitName split = SplitRegisterName(*full);
        if (!split.error.empty()) {
          problems.push_back(split.error);
        } else {
          value("cognome", split.surname, BatchName, pupil.student.surname);
          value("nome", split.first_name, BatchName, pupil.student.first_name);
          pupil.note = split.note;
        }
      }
    } else {
      if (const auto first = Field(row, Column::kFirstName); Empty(first)) {
        problems.push_back("manca il nome.");
      } else {
        value("nome", *first, BatchName, pupil.student.first_name);
      }
      if (const auto surname = Field(row, Column::kSurname); Empty(surname)) {
        problems.push_back("manca il cognome.");
      } else {
        value("cognome", *surname, BatchName, pupil.student.surname);
      }
    }
    if (const auto sex = Field(row, Column::kSex); !Empty(sex)) {
      value("sesso", *sex, BatchSex, pupil.student.sex);
    } else if (needs_.sex_and_subject && shape_ != RowShape::kColumns) {
      problems.push_back("manca il sesso (m oppure f), che serve per il giudizio sapientoso: scrivilo dopo il nome "
                         "(ROSSI MARIO;m), oppure scegli solo il sintetico (--synthetic), che non ne ha bisogno.");
    } else if (needs_.sex_and_subject) {
      problems.push_back("manca il sesso (m oppure f), che serve per il giudizio sapientoso.");
    }
    if (const auto subject = Field(row, Column::kSubject); !Empty(subject)) {
      value("materia", *subject, BatchSubject, pupil.student.subject);
    } else if (needs_.default_subject && needs_.sex_and_subject) {
      if (std::string problem = DefaultSubject(pupil.student.subject); !problem.empty())
        problems.push_back(std::move(problem));
      else
        took_given_subject_ = true;
    } else if (needs_.sex_and_subject) {
      problems.push_back("manca la materia, che serve per il giudizio sapientoso (oppure dalla con --subject).");
    }
    return problems;
  }

  // The --subject for a pupil without one, checked at its first use: a bad
  // one is reported once, on the first line that needs it, and the lines
  // after it are left out without a message of their own.
  std::string DefaultSubject(std::string& into) {
    if (!default_subject_) {
      default_subject_ = BatchSubject(*needs_.default_subject);
      if (!default_subject_->error.empty())
        return "manca la materia, e quella di --subject non va: " + default_subject_->error;
    }
    into = default_subject_->text;
    if (!default_subject_->error.empty()) left_out_ = true;
    return {};
  }

  // Under a header, a row with none of the columns the judgments read is no
  // pupil: a numbered row not yet filled in, a total or a date below the class.
  bool NoPupil(const RosterRow& row) const {
    if (!header_ || !row.problem.empty()) return false;
    for (const Column column : {Column::kFirstName, Column::kSurname, Column::kFullName, Column::kSex, Column::kSubject})
      if (Has(column) && !Empty(Field(row, column))) return false;
    return true;
  }

  void Pupil(RosterRow row) {
    if (NoPupil(row)) return;
    if (++pupil_rows_ > kRosterMaxLines) {
      Fail(RosterTooLongMessage());
      return;
    }
    RosterPupil pupil;
    left_out_ = false;
    refused_value_ = false;
    if (!header_) {
      shape_ = HeaderlessShape(row);
      layout_ = ShapeLayout(shape_, row.cells.size());
    }
    const std::vector<std::string> problems = ReadPupil(row, pupil);
    if (problems.empty() && left_out_) return;
    const bool first = first_row_;
    first_row_ = false;
    if (!header_ && shape_ == RowShape::kColumns && surname_sample_.size() < kSurnameSample && problems.empty())
      surname_sample_.push_back({row.line, std::string(*Field(row, Column::kFirstName)),
                                 std::string(*Field(row, Column::kSurname))});
    // A first row that is no pupil is a header this program does not know
    // when the row after it is a pupil; else it is a pupil with mistakes.
    if (deferred_) {
      if (problems.empty()) {
        UnknownHeader();
      } else {
        for (const std::string& problem : deferred_->problems) Error(deferred_->line, problem);
        deferred_.reset();
      }
    }
    if (problems.empty()) {
      if (!pupil.note.empty())
        roster_.warnings.push_back(std::string(name_) + ":" + std::to_string(row.line) + ": attenzione: " + pupil.note);
      if (header_) {
        row.cells.resize(judgment_column_.size());
        for (std::size_t k = 0; k < row.cells.size(); ++k)
          if (!judgment_column_[k]) pupil.cells.push_back(std::move(row.cells[k]));
      } else if (shape_ == RowShape::kColumns) {
        pupil.cells = std::move(row.cells);
      } else {
        // The register's name split into the columns a headerless roster has.
        const auto sex = Field(row, Column::kSex), subject = Field(row, Column::kSubject);
        pupil.cells = {pupil.student.first_name, pupil.student.surname, std::string(sex.value_or("")),
                       std::string(subject.value_or(""))};
      }
      pupil.cells.resize(roster_.columns.size());
      if (took_given_subject_) given_subject_.push_back(roster_.pupils.size());
      roster_.pupils.push_back(std::move(pupil));
      return;
    }
    if (first && refused_value_) {
      deferred_ = Deferred{row.line, problems};
      return;
    }
    for (const std::string& problem : problems) Error(row.line, problem);
  }

  void UnknownHeader() {
    std::string why = deferred_->problems.front();
    if (why.ends_with('.')) why.pop_back();
    Error(deferred_->line,
          "la prima riga non è un'intestazione che conosco né un alunno (" + why +
              "). Le colonne che conosco sono nome, cognome (o alunno, nominativo, «cognome e nome» "
              "per i due in una colonna), sesso e materia; senza intestazione le colonne sono, "
              "in quest'ordine, nome, cognome, sesso, materia.");
    deferred_.reset();
  }

  // A headerless roster is read as nome, cognome; registers put the surname
  // first, so a first column that looks like surnames gets a warning.
  void WarnOfSurnames() {
    if (surname_sample_.empty()) return;
    const bool capitals = std::all_of(surname_sample_.begin(), surname_sample_.end(), [](const Sampled& s) {
      return AllCapitals(s.first) && HasSmallLetter(s.second);
    });
    const Sampled* particle = nullptr;
    for (const Sampled& s : surname_sample_) {
      const std::size_t blank = s.first.find(' ');
      const bool starts = blank != std::string::npos ? IsSurnameParticle(std::string_view(s.first).substr(0, blank))
                                                     : s.first.find('\'') != std::string::npos &&
                                                           StartsWithSurnameParticle(s.first);
      if (starts) {
        particle = &s;
        break;
      }
    }
    if (!capitals && particle == nullptr) return;
    const Sampled& shown = particle != nullptr ? *particle : surname_sample_.front();
    roster_.warnings.push_back(std::string(name_) + ":" + std::to_string(shown.line) +
                               ": attenzione: l'elenco non ha intestazione, così la prima colonna è il nome, "
                               "ma " + Quoted(shown.first) + " sembra un cognome; se la prima colonna è il cognome, "
                               "aggiungi in cima la riga " + header_example_ + ".");
  }

  struct Deferred {
    std::size_t line;
    std::vector<std::string> problems;
  };

  struct Sampled {
    std::size_t line;
    std::string first, second;
  };

  std::string name_;  // shown visibly: the page hands the file's name as it is
  const RosterNeeds& needs_;
  std::string header_example_;
  Layout layout_;
  bool decided_ = false, header_ = false, stopped_ = false, first_row_ = false;
  std::vector<RosterRow> pending_;
  std::vector<Sampled> surname_sample_;
  std::optional<Deferred> deferred_;
  std::optional<ValueResult> default_subject_;
  RowShape shape_ = RowShape::kColumns;  // of the row being read, without a header
  std::vector<bool> judgment_column_;     // for each header cell, whether an earlier run wrote it
  bool left_out_ = false;
  bool refused_value_ = false;  // the row has a value the rules refuse (a header's word, say)  // the row has no problem of its own but a bad --subject
  std::size_t pupil_rows_ = 0;
  std::size_t last_bad_line_ = 0;
  bool took_given_subject_ = false;         // the row being read takes the given subject
  std::vector<std::size_t> given_subject_;  // the pupils that took it
  Roster roster_;
};

std::string SeparatorName(char separator) {
  return separator == '\t' ? std::string("separate da tabulazioni") : std::string(1, separator);
}

}  // namespace

Roster ReadRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs) {
  const RosterText text(bytes);
  const char separator = DetectSeparator(text.text());
  const std::string example =
      separator == '\t' ? "«cognome, nome, sesso, materia» (separate da tabulazioni)"
                        : "«cognome" + SeparatorName(separator) + "nome" + SeparatorName(separator) + "sesso" +
                              SeparatorName(separator) + "materia»";
  RosterReader reader(name, needs, example);
  if (!text.error().empty()) {
    reader.Fail(text.error());
    return reader.Finish();
  }
  // A roster longer than any class is refused before its pupils take room:
  // its records are counted first, as far as the limit and the rows that may
  // stand above the pupils.
  {
    CsvReader counter(text.text(), separator);
    CsvRecord record;
    std::size_t records = 0;
    while (records <= kSheetMaxRows && counter.Next(record)) ++records;
    if (records > kSheetMaxRows) {
      reader.Fail(RosterTooLongMessage());
      return reader.Finish();
    }
  }
  const std::vector<BadByte>& bad_bytes = text.bad_bytes();
  std::size_t next_bad = 0;
  CsvReader csv(text.text(), separator);
  CsvRecord record;
  while (csv.Next(record)) {
    RosterRow row{record.line, {}, std::move(record.problem)};
    // The record's lines run up to where the next one starts.
    const std::size_t end_line = std::max(csv.line(), record.line + 1);
    while (next_bad < bad_bytes.size() && bad_bytes[next_bad].line < record.line) ++next_bad;
    if (next_bad < bad_bytes.size() && bad_bytes[next_bad].line < end_line) {
      const BadByte& bad = bad_bytes[next_bad];
      row.line = bad.line;
      row.problem = DescribeBadByte(bad.byte) + " alla colonna " + std::to_string(bad.column) +
                    " non è UTF-8 come il resto del file: correggi quel carattere, o salva di nuovo il file "
                    "come CSV UTF-8.";
    }
    if (row.problem.empty()) {
      row.cells.reserve(record.fields.size());
      for (const std::string& field : record.fields) row.cells.push_back(FieldText(field, text.encoding()));
    }
    if (!reader.Feed(std::move(row))) break;
  }
  return reader.Finish();
}

Roster ReadRosterRows(std::vector<RosterRow> rows, std::string_view name, const RosterNeeds& needs) {
  RosterReader reader(name, needs, "d'intestazione «cognome», «nome», «sesso», «materia» (una per colonna)");
  for (const RosterRow& row : rows)
    if (!reader.Feed(std::move(row))) break;
  return reader.Finish();
}

std::string RosterTooLongMessage() {
  return "l'elenco ha più di " + ItalianNumber(kRosterMaxLines) + " alunni: non è un elenco di classe.";
}

std::string ItalianNumber(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ".");
  return digits;
}

std::string RosterName(const std::string& path) {
  return path == "-" ? "ingresso standard" : Visible(path, std::string::npos);
}

}  // namespace giudizio
