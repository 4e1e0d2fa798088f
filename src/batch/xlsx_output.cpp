// The roster's columns as wide as their widest cell, the judgments' as
// their forms need; a row written when its last round is composed.
#include "batch/xlsx_output.h"

#include <algorithm>
#include <vector>

#include "batch/class_table.h"
#include "batch/write_judgments.h"
#include "batch/xlsx_parts.h"

namespace giudizio {

namespace {

constexpr std::size_t kPiece = 1 << 16;  // the sheet's XML handed to the zip at a time

std::vector<XlsxColumn> Columns(const Roster& roster, const std::vector<JudgmentColumn>& judgments) {
  std::vector<XlsxColumn> columns;
  for (std::size_t k = 0; k < roster.columns.size(); ++k) {
    std::size_t widest = WidestLine(roster.columns[k]);
    for (const RosterPupil& pupil : roster.pupils)
      if (k < pupil.cells.size()) widest = std::max(widest, WidestLine(pupil.cells[k]));
    columns.push_back({XlsxColumnKind::kRoster, XlsxColumnWidth(widest, 8, 30)});
  }
  // The panel's lines are 46 and 22 characters of a font of equal widths a
  // third wider than the sheet's digits, by which a column's width counts;
  // the plain form wraps.
  for (const JudgmentColumn& judgment : judgments)
    columns.push_back({judgment.plain ? XlsxColumnKind::kPlain : XlsxColumnKind::kPanel,
                       judgment.plain ? 70.0 : judgment.narrative ? 60.0 : 30.0});
  return columns;
}

}  // namespace

std::string WriteXlsx(const BatchOutput& output, const Roster& roster, const WordLists& lists, IndexSource& random,
                      Deflater* deflater, const std::function<bool(std::string_view)>& write) {
  const std::vector<JudgmentColumn> judgments = JudgmentColumns(output);
  const std::size_t count = roster.columns.size() + judgments.size();
  if (count > kXlsxMaxColumns)
    return "il foglio di calcolo avrebbe " + ItalianNumber(count) + " colonne, più delle " +
           ItalianNumber(kXlsxMaxColumns) + " che può avere: scegli un --count più piccolo.";

  ZipWriter zip(write, deflater);
  for (const XlsxPart& part : XlsxFixedParts()) zip.Add(part.path, part.xml);
  zip.Begin(kXlsxSheetPath);
  XlsxSheetXml sheet(Columns(roster, judgments), roster.pupils.size() + 1);
  std::string xml;
  sheet.Begin(xml);
  for (const std::string& name : roster.columns) sheet.Cell(name);
  for (const JudgmentColumn& judgment : judgments) sheet.Cell(judgment.name);
  sheet.EndRow(xml);

  std::vector<std::string_view> cells;
  ComposeJudgments(output, roster.pupils, lists, random,
                   [&](const RosterPupil& pupil, std::size_t round, const PupilJudgments& composed) {
                     if (round == 0)
                       for (std::size_t k = 0; k < roster.columns.size(); ++k)
                         sheet.Cell(k < pupil.cells.size() ? std::string_view(pupil.cells[k]) : std::string_view());
                     JudgmentCells(output, composed, cells);
                     for (const std::string_view cell : cells) sheet.Cell(cell);
                     if (round + 1 == output.count) {
                       sheet.EndRow(xml);
                       if (xml.size() >= kPiece) {
                         zip.Append(xml);
                         xml.clear();
                       }
                     }
                     return zip.Ok();
                   });
  sheet.End(xml);
  zip.Append(xml);
  zip.End();
  return zip.Finish();
}

}  // namespace giudizio
