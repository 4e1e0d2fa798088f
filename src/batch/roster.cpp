// The roster's encoding, its columns and its lines.
#include "batch/roster.h"

#include <algorithm>
#include <array>

#include "batch/csv_reader.h"
#include "batch/pupil_values.h"
#include "console/cp437.h"

namespace giudizio {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool IsUtf8(std::string_view text) {
  while (!text.empty()) {
    // Runs of ASCII are the common case and need no decoding.
    if (static_cast<unsigned char>(text.front()) < 0x80) {
      text.remove_prefix(1);
      continue;
    }
    const Utf8Step step = DecodeUtf8(text);
    if (!step.code_point) return false;
    text.remove_prefix(step.used);
  }
  return true;
}

// Windows-1252's codes 128 to 159; the five it leaves undefined keep their
// C1 control, which no value takes.
constexpr std::array<char32_t, 32> kWindows1252High = {
    U'\u20AC', U'\u0081', U'\u201A', U'\u0192', U'\u201E', U'\u2026', U'\u2020', U'\u2021',
    U'\u02C6', U'\u2030', U'\u0160', U'\u2039', U'\u0152', U'\u008D', U'\u017D', U'\u008F',
    U'\u0090', U'\u2018', U'\u2019', U'\u201C', U'\u201D', U'\u2022', U'\u2013', U'\u2014',
    U'\u02DC', U'\u2122', U'\u0161', U'\u203A', U'\u0153', U'\u009D', U'\u017E', U'\u0178',
};

std::string Windows1252ToUtf8(std::string_view text) {
  std::string utf8;
  utf8.reserve(text.size() + text.size() / 8);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      AppendUtf8(utf8, byte < 0xA0 ? kWindows1252High[byte - 0x80] : static_cast<char32_t>(byte));
    }
  }
  return utf8;
}

enum Column { kFirstName, kSurname, kSex, kSubject, kColumns };

// A header cell in the form it is compared in: small letters, the blanks
// trimmed and single, _ - . as blanks.
std::string HeaderKey(std::string_view cell) {
  std::string key;
  bool blank = false;
  for (char c : cell) {
    if (c == '_' || c == '-' || c == '.' || c == '\t') c = ' ';
    if (c == ' ') {
      blank = !key.empty();
      continue;
    }
    if (blank) key += ' ';
    blank = false;
    key += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
  }
  return key;
}

struct ColumnName {
  std::string_view key;
  Column column;
};
constexpr ColumnName kColumnNames[] = {
    {"nome", kFirstName},     {"first name", kFirstName}, {"firstname", kFirstName}, {"given name", kFirstName},
    {"cognome", kSurname},    {"surname", kSurname},      {"last name", kSurname},   {"lastname", kSurname},
    {"family name", kSurname}, {"sesso", kSex},           {"sex", kSex},             {"genere", kSex},
    {"gender", kSex},         {"materia", kSubject},      {"subject", kSubject},     {"disciplina", kSubject},
};

std::optional<Column> HeaderColumn(std::string_view cell) {
  const std::string key = HeaderKey(cell);
  for (const ColumnName& name : kColumnNames)
    if (name.key == key) return name.column;
  return std::nullopt;
}

constexpr std::array<std::string_view, kColumns> kLabels = {"nome", "cognome", "sesso", "materia"};

struct Layout {
  std::array<int, kColumns> index{-1, -1, -1, -1};  // the field of each column, -1 when absent
  std::size_t fields = kColumns;                    // how many fields a line may have
};

class RosterReader {
 public:
  RosterReader(std::string_view name, const RosterNeeds& needs) : name_(name), needs_(needs) {}

  Roster Read(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
      Error(1, "il file è in UTF-16: salvalo come CSV (UTF-8 o Windows) e riprova.");
      return std::move(roster_);
    }
    if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
    std::string converted;
    if (!IsUtf8(bytes)) {
      converted = Windows1252ToUtf8(bytes);
      bytes = converted;
    }
    const std::vector<CsvRecord> records = ReadCsv(bytes, DetectSeparator(bytes));
    std::size_t first = 0;
    if (!records.empty() && IsHeader(records.front())) {
      if (!ReadHeader(records.front())) return std::move(roster_);
      first = 1;
    } else {
      roster_.columns.assign(kLabels.begin(), kLabels.end());
    }
    for (std::size_t k = first; k < records.size(); ++k) ReadPupil(records[k]);
    if (roster_.errors.empty() && roster_.pupils.empty())
      roster_.errors.push_back(std::string(name_) + ": l'elenco non ha nessun alunno.");
    return std::move(roster_);
  }

 private:
  void Error(std::size_t line, std::string_view message) {
    roster_.errors.push_back(std::string(name_) + ":" + std::to_string(line) + ": " + std::string(message));
  }

  static bool IsHeader(const CsvRecord& record) {
    return std::any_of(record.fields.begin(), record.fields.end(),
                       [](const std::string& cell) { return HeaderColumn(cell).has_value(); });
  }

  bool ReadHeader(const CsvRecord& header) {
    if (!header.problem.empty()) {
      Error(header.line, header.problem);
      return false;
    }
    header_ = true;
    roster_.columns = header.fields;
    layout_.index = {-1, -1, -1, -1};
    layout_.fields = header.fields.size();
    bool good = true;
    for (std::size_t k = 0; k < header.fields.size(); ++k) {
      const std::optional<Column> column = HeaderColumn(header.fields[k]);
      if (!column) continue;  // a column the judgments do not use
      int& index = layout_.index[static_cast<std::size_t>(*column)];
      if (index >= 0) {
        Error(header.line, "la colonna «" + std::string(kLabels[*column]) + "» compare due volte nell'intestazione.");
        good = false;
      }
      index = static_cast<int>(k);
    }
    auto require = [&](Column column, std::string_view message) {
      if (layout_.index[column] < 0) {
        Error(header.line, message);
        good = false;
      }
    };
    require(kFirstName, "manca la colonna del nome (nome o first name).");
    require(kSurname, "manca la colonna del cognome (cognome o surname).");
    if (needs_.sex_and_subject) {
      require(kSex, "manca la colonna del sesso (sesso o sex), che serve per il giudizio sapientoso.");
      if (!needs_.default_subject)
        require(kSubject,
                "manca la colonna della materia (materia o subject), che serve per il giudizio sapientoso; "
                "oppure dai la materia con --subject.");
    }
    return good;
  }

  // The field of `column` in `record`, or nullopt when the line has no such
  // field; blanks only count as empty.
  std::optional<std::string_view> Field(const CsvRecord& record, Column column) const {
    const int index = layout_.index[column];
    if (index < 0 || static_cast<std::size_t>(index) >= record.fields.size()) return std::nullopt;
    return std::string_view(record.fields[static_cast<std::size_t>(index)]);
  }

  static bool Empty(std::optional<std::string_view> field) {
    return !field || field->find_first_not_of(" \t") == std::string_view::npos;
  }

  void ReadPupil(const CsvRecord& record) {
    const std::size_t errors_before = roster_.errors.size();
    bool good = true;
    if (!record.problem.empty()) {
      Error(record.line, record.problem);
      return;
    }
    if (record.fields.size() > layout_.fields) {
      Error(record.line, "la riga ha " + std::to_string(record.fields.size()) + " campi, troppi: " +
                             (header_ ? "l'intestazione ne ha " + std::to_string(layout_.fields) + "."
                                             : "al massimo 4 (nome, cognome, sesso, materia)."));
      return;
    }
    RosterPupil pupil;
    pupil.line = record.line;
    pupil.cells = record.fields;
    pupil.cells.resize(roster_.columns.size());
    auto value = [&](Column column, ValueResult (*rule)(std::string_view), std::string& into) {
      const auto field = Field(record, column);
      const ValueResult result = rule(*field);
      if (!result.error.empty()) {
        Error(record.line, std::string(kLabels[column]) + ": " + result.error);
      } else {
        into = result.cp437;
      }
    };
    if (Empty(Field(record, kFirstName))) {
      Error(record.line, "manca il nome.");
    } else {
      value(kFirstName, BatchName, pupil.student.first_name);
    }
    if (Empty(Field(record, kSurname))) {
      Error(record.line, "manca il cognome.");
    } else {
      value(kSurname, BatchName, pupil.student.surname);
    }
    if (!Empty(Field(record, kSex))) {
      value(kSex, BatchSex, pupil.student.sex);
    } else if (needs_.sex_and_subject) {
      Error(record.line, "manca il sesso (m oppure f), che serve per il giudizio sapientoso.");
    }
    if (!Empty(Field(record, kSubject))) {
      value(kSubject, BatchSubject, pupil.student.subject);
    } else if (needs_.default_subject && needs_.sex_and_subject) {
      good = DefaultSubject(record.line, pupil.student.subject) && good;
    } else if (needs_.sex_and_subject) {
      Error(record.line, "manca la materia, che serve per il giudizio sapientoso (oppure dalla con --subject).");
    }
    if (good && roster_.errors.size() == errors_before) roster_.pupils.push_back(std::move(pupil));
  }

  // The --subject for a pupil without one, checked at its first use: a bad
  // one is reported once, on the first line that needs it. False when it is bad.
  bool DefaultSubject(std::size_t line, std::string& into) {
    if (!default_subject_) {
      default_subject_ = BatchSubject(*needs_.default_subject);
      if (!default_subject_->error.empty())
        Error(line, "manca la materia, e quella di --subject non va: " + default_subject_->error);
    }
    into = default_subject_->cp437;
    return default_subject_->error.empty();
  }

  std::string_view name_;
  const RosterNeeds& needs_;
  std::optional<ValueResult> default_subject_;
  Layout layout_{{0, 1, 2, 3}, kColumns};
  bool header_ = false;
  Roster roster_;
};

}  // namespace

Roster ReadRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs) {
  return RosterReader(name, needs).Read(bytes);
}

std::string RosterName(const std::string& path) { return path == "-" ? "stdin" : path; }

}  // namespace giudizio
