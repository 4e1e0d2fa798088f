// The file's kind decides its reader.
#include "batch_native/class_roster.h"

#include "batch/file_kind.h"
#include "batch_native/spreadsheet_reader.h"

namespace giudizio {

Roster ReadClassRoster(std::string_view bytes, std::string_view name, const RosterNeeds& needs,
                       std::string_view sheet) {
  const FileKind kind = DetectFileKind(bytes);
  std::string error;
  if (kind == FileKind::kText || kind == FileKind::kUtf16Le || kind == FileKind::kUtf16Be) {
    // Text is one sheet: another asked for is not in it, and its first would
    // be taken for it without a word.
    if (sheet.empty() || sheet == "1") return ReadRoster(bytes, name, needs);
    error = "--sheet " + std::string(sheet) +
            ": l'elenco è un file di testo (CSV), che ha un foglio solo: togli --sheet, oppure dai il foglio di "
            "calcolo .xlsx o .ods che ha quel foglio.";
  } else {
    error = NotARosterMessage(kind);
  }
  if (kind == FileKind::kZip || kind == FileKind::kFlatOds)
    return ReadSheetRoster(ReadSpreadsheet(bytes, kind, sheet), name, needs);
  Roster roster;
  roster.errors.push_back(std::string(name) + ": " + error);
  roster.bad_lines = 1;
  return roster;
}

}  // namespace giudizio
