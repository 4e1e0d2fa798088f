// The roster's columns as wide as their widest cell, the judgments' as
// their forms need; a row written when its last round comes.
#include "batch/xlsx_output.h"

#include <algorithm>
#include <utility>

#include "batch/class_table.h"
#include "batch/write_judgments.h"

namespace giudizio {

namespace {

// Writes the class as an .xlsx archive, one row a pupil with the rounds side by side. The
// constructor puts in the fixed parts and starts the sheet with its header row, Add gathers a
// pupil's cells, and End closes the sheet and the archive. XlsxSheetXml places cells by the order
// of the calls, so Columns, the header and Add must all keep the roster's columns first and the
// judgments' after. A class too wide sets problem_ before anything is written, and Add and End
// then only refuse.
constexpr std::size_t kPiece = 1 << 16;  // the sheet's XML handed to the zip at a time

std::vector<XlsxColumn> Columns(const Roster& roster, const std::vector<JudgmentColumn>& judgments) {
  std::vector<XlsxColumn> columns;
  for (std::size_t k = 0; k < roster.columns.size(); ++k) {
    std::size_t widest = WidestLine(roster.columns[k]);
    for (const RosterPupil& pupil : roster.pupils)
      if (k < pupil.cells.size()) widest = std::max(widest, WidestLine(pupil.cells[k]));
    // Two characters are added and the result is kept between 8 and 30: a widest line of 3 gives
    // 8, 12 gives 14, 50 gives 30.
    columns.push_back({XlsxColumnKind::kRoster, XlsxColumnWidth(widest, 8, 30)});
  }
  // The panel's lines are 46 and 22 characters of a font of equal widths a
  // third wider than the sheet's digits, by which a column's width counts;
  // the plain form wraps.
  for (const JudgmentColumn& judgment : judgments)
    columns.push_back({judgment.plain ? XlsxColumnKind::kPlain : XlsxColumnKind::kPanel,
                       judgment.plain ? 70u : judgment.narrative ? 60u : 30u});
  return columns;
}

std::string TooManyColumns(std::size_t count) {
  if (count <= kXlsxMaxColumns) return "";
  return "il foglio di calcolo avrebbe " + ItalianNumber(count) + " colonne, più delle " +
         ItalianNumber(kXlsxMaxColumns) + " che può avere: scegli un --count più piccolo.";
}

}  // namespace

// Members are initialised in the order the class declares them, so problem_ must stay declared
// before sheet_, which looks at it. The output and the roster are held by reference and must
// outlive the writer.
XlsxWriter::XlsxWriter(const BatchOutput& output, const Roster& roster, Deflater* deflater,
                       std::function<bool(std::string_view)> write)
    : output_(output),
      roster_(roster),
      problem_(TooManyColumns(roster.columns.size() + JudgmentColumns(output).size())),
      zip_(std::move(write), deflater),
      sheet_(problem_.empty() ? Columns(roster, JudgmentColumns(output)) : std::vector<XlsxColumn>{},
             roster.pupils.size() + 1) {
  if (!problem_.empty()) return;
  for (const XlsxPart& part : XlsxFixedParts()) zip_.Add(part.path, part.xml);
  zip_.Begin(kXlsxSheetPath);
  sheet_.Begin(xml_);
  for (const std::string& name : roster.columns) sheet_.Cell(name);
  for (const JudgmentColumn& judgment : JudgmentColumns(output)) sheet_.Cell(judgment.name);
  sheet_.EndRow(xml_);
}

bool XlsxWriter::Add(const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments) {
  if (!problem_.empty()) return false;
  // A pupil may have fewer cells than there are columns: an empty one is still passed to Cell,
  // which moves on a column and writes nothing.
  if (round == 0)
    for (std::size_t k = 0; k < roster_.columns.size(); ++k)
      sheet_.Cell(k < pupil.cells.size() ? std::string_view(pupil.cells[k]) : std::string_view());
  JudgmentCells(output_, judgments, cells_);
  for (const std::string_view cell : cells_) sheet_.Cell(cell);
  // With a count of 3, rounds 0, 1 and 2 share the row and the last of them ends it.
  if (round + 1 == output_.count) {
    sheet_.EndRow(xml_);
    if (xml_.size() >= kPiece) {
      zip_.Append(xml_);
      xml_.clear();
    }
  }
  return zip_.Ok();
}

std::string XlsxWriter::End() {
  if (!problem_.empty()) return problem_;
  sheet_.End(xml_);
  zip_.Append(xml_);
  xml_.clear();
  zip_.End();
  return zip_.Finish();
}

std::string WriteXlsx(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                      Deflater* deflater, const std::function<bool(std::string_view)>& write) {
  XlsxWriter writer(output, roster, deflater, write);
  // Asked before composing, so a refused class draws nothing from `random`.
  if (!writer.Problem().empty()) return writer.Problem();
  ComposeJudgments(output, roster.pupils, lists, random,
                   [&](const RosterPupil& pupil, std::size_t round, const PupilJudgments& judgments) {
                     return writer.Add(pupil, round, judgments);
                   });
  return writer.End();
}

}  // namespace giudizio
