// The file's kind decides its reader.
#include "batch_native/class_roster.h"

#include "batch/file_kind.h"
#include "batch_native/spreadsheet_reader.h"

namespace giudizio {

Roster ReadClassRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs,
                       std::string_view sheet) {
  const FileKind kind = DetectFileKind(bytes);
  if (kind == FileKind::kText || kind == FileKind::kUtf16Le || kind == FileKind::kUtf16Be)
    return ReadRoster(bytes, name, needs);
  std::string error = NotARosterMessage(kind);
  if (kind == FileKind::kZip) {
    SheetRows sheet_rows = ReadSpreadsheet(bytes, kind, sheet);
    if (sheet_rows.error.empty()) return ReadRosterRows(std::move(sheet_rows.rows), name, needs);
    error = std::move(sheet_rows.error);
  }
  Roster roster;
  roster.errors.push_back(std::string(name) + ": " + error);
  roster.bad_lines = 1;
  return roster;
}

}  // namespace giudizio
