// Which spreadsheet a zip holds, and its reader.
#include "batch_native/spreadsheet_reader.h"

#include "batch_native/spreadsheet_parts.h"
#include "batch_native/zip_archive.h"

namespace giudizio {

SheetRows ReadSpreadsheet(std::string_view bytes, FileKind kind, std::string_view sheet) {
  SheetRows result;
  ZipArchive archive(bytes, result.error);
  if (!result.error.empty()) return result;
  if (kind == FileKind::kZip) {
    std::string mimetype_error;
    const std::string mimetype =
        archive.Has("mimetype") ? archive.ReadSmall("mimetype", 256, mimetype_error) : std::string();
    kind = ZipKind(archive.Names(), mimetype);
  }
  if (kind == FileKind::kXlsx) return ReadXlsxSheet(archive, sheet);
  if (kind == FileKind::kOds) return ReadOdsSheet(archive, sheet);
  result.error = NotARosterMessage(kind);
  return result;
}

}  // namespace giudizio
