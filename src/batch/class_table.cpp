// The judgment columns and their cells.
#include "batch/class_table.h"

#include <algorithm>
#include <iterator>

namespace giudizio {

namespace {

// The forms for scripts and spreadsheets, which carry both forms of each judgment.
bool CarriesBothForms(const BatchOutput& output) {
  return output.format == BatchFormat::kCsv || output.format == BatchFormat::kJson ||
         output.format == BatchFormat::kXlsx;
}

}  // namespace

// For CSV, JSON and .xlsx both this and WantsPlainForm hold whatever `plain` says; for text and
// HTML exactly one does, chosen by `plain`.
bool WantsPanelForm(const BatchOutput& output) { return !output.plain || CarriesBothForms(output); }

bool WantsPlainForm(const BatchOutput& output) { return output.plain || CarriesBothForms(output); }

namespace {

struct Column {
  std::string_view name;
  bool narrative;  // else the synthetic
  bool plain;      // else the panel form
};
// The order here is the order of the columns: JudgmentColumns and JudgmentCells walk this table
// with the same filter, so names and cells line up. Names must be lower case, since
// IsJudgmentColumn lowers the name it compares with them.
constexpr Column kColumns[] = {
    {"sapientoso", true, false},
    {"sapientoso semplice", true, true},
    {"sintetico", false, false},
    {"sintetico semplice", false, true},
};

bool Wanted(const BatchOutput& output, const Column& column) {
  return (column.narrative ? output.narrative : output.synthetic) &&
         (column.plain ? WantsPlainForm(output) : WantsPanelForm(output));
}

}  // namespace

bool IsJudgmentColumn(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return false;
  name = name.substr(first, name.find_last_not_of(" \t") - first + 1);
  // A round's number after the name, as --count writes it.
  const std::size_t digits = name.find_last_not_of("0123456789");
  // Only a number after a space is cut: "Sintetico semplice 2" becomes "Sintetico semplice", while
  // "sintetico2" keeps its digit and matches nothing. A name of digits alone gives npos and stays
  // whole.
  if (digits != std::string_view::npos && digits + 1 < name.size() && name[digits] == ' ')
    name = name.substr(0, digits);
  std::string small(name);
  // Lowers ASCII letters only, which is enough for the names in the table.
  for (char& c : small)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return std::any_of(std::begin(kColumns), std::end(kColumns), [&](const Column& column) { return column.name == small; });
}

std::string_view WithoutLastLineFeed(std::string_view text) {
  if (text.ends_with('\n')) text.remove_suffix(1);
  return text;
}

std::size_t JudgmentColumnsPerRound(const BatchOutput& output) {
  std::size_t count = 0;
  for (const Column& column : kColumns) count += Wanted(output, column) ? 1 : 0;
  return count;
}

std::vector<JudgmentColumn> JudgmentColumns(const BatchOutput& output) {
  std::vector<JudgmentColumn> names;
  // Rounds are named from 1, whereas ClassWriter::Add counts them from 0.
  for (std::uint64_t round = 1; round <= output.count; ++round)
    for (const Column& column : kColumns)
      if (Wanted(output, column))
        names.push_back({output.count == 1 ? std::string(column.name)
                                           : std::string(column.name) + " " + std::to_string(round),
                         column.narrative, column.plain});
  return names;
}

// The cells are views into the strings of `judgments`, so they hold only while those live
// unchanged; the previous round's views are dropped first.
void JudgmentCells(const BatchOutput& output, const PupilJudgments& judgments, std::vector<std::string_view>& cells) {
  cells.clear();
  for (const Column& column : kColumns) {
    if (!Wanted(output, column)) continue;
    const std::string& text = column.narrative ? (column.plain ? judgments.plain_narrative : judgments.narrative)
                                               : (column.plain ? judgments.plain_synthetic : judgments.synthetic);
    // An empty judgment still gets its cell, or the later ones would slide under the wrong name.
    cells.push_back(WithoutLastLineFeed(text));
  }
}

}  // namespace giudizio
