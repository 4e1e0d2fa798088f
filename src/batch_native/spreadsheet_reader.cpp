// Which spreadsheet a file holds, and its parts handed to the shared reader
// as libzip inflates them.
#include "batch_native/spreadsheet_reader.h"

#include <charconv>

#include "batch_native/zip_archive.h"

namespace giudizio {

namespace {

// Chooses the parts of a spreadsheet file and drives SheetReader over them. The reader names each
// part it wants through NextPart, takes its bytes through Feed and is told of its end by EndPart,
// until Take gives the rows. A flat file is fed from memory, a zip from its inflated entries.
// ReadNumber is the number parser lent to the reader, and it refuses text with anything left over.
bool ReadNumber(std::string_view text, double& number) {
  const auto [end, problem] = std::from_chars(text.data(), text.data() + text.size(), number);
  return problem == std::errc() && end == text.data() + text.size();
}

}  // namespace

SheetRows ReadSpreadsheet(std::string_view bytes, FileKind kind, std::string_view sheet) {
  if (kind == FileKind::kFlatOds) {
    SheetReader reader(SheetFormat::kFlatOds, {}, sheet, ReadNumber);
    constexpr std::size_t kPiece = 1 << 16;
    for (std::string part; reader.NextPart(part);) {
      // Feed returning false ends the part early. 100,000 bytes go in as pieces of 65,536 and
      // 34,464.
      for (std::size_t at = 0; at < bytes.size() && reader.Feed(bytes.substr(at, kPiece)); at += kPiece) {
      }
      reader.EndPart();
    }
    return reader.Take();
  }
  SheetRows result;
  ZipArchive archive(bytes, result.error);
  if (!result.error.empty()) return result;
  if (kind == FileKind::kZip) {
    std::string mimetype_error;
    const std::string mimetype =
        archive.Has("mimetype") ? archive.ReadSmall("mimetype", 256, mimetype_error) : std::string();
    // Only a kind still unsettled is worked out from the entries; kXlsx or kOds from the caller is
    // kept as it is.
    kind = ZipKind(archive.Names(), mimetype);
  }
  if (kind != FileKind::kXlsx && kind != FileKind::kOds) {
    result.error = NotARosterMessage(kind);
    return result;
  }
  SheetReader reader(kind == FileKind::kXlsx ? SheetFormat::kXlsx : SheetFormat::kOds, archive.Names(), sheet,
                     ReadNumber);
  for (std::string part; reader.NextPart(part);) {
    // The reader keeps the size within its limit as the part grows.
    const std::string problem =
        archive.Read(part, static_cast<std::size_t>(-1), [&](std::string_view piece) { return reader.Feed(piece); });
    reader.EndPart(problem);
  }
  return reader.Take();
}

}  // namespace giudizio
