// The spreadsheet fuzz case: the bytes as the parts of an .xlsx or an .ods
// (put into a zip here, stored, so that the fuzzer reaches the XML rather
// than dying on checksums) or as a file of their own.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "batch/roster.h"
#include "batch/sheet_reader.h"
#include "batch_native/class_roster.h"
#include "batch_native/spreadsheet_reader.h"
#include "console/utf8.h"
#include "fuzz/harness/fuzz_cases.h"

namespace giudizio::hardening {
namespace {

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char b : bytes) crc = table[(crc ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void Put(std::string& out, std::uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xFF);
}

struct Entry {
  std::string name, bytes;
};

// A zip of stored entries.
std::string StoredZip(const std::vector<Entry>& entries) {
  std::string zip, directory;
  for (const Entry& e : entries) {
    const auto offset = static_cast<std::uint32_t>(zip.size());
    const std::uint32_t crc = Crc32(e.bytes);
    const auto size = static_cast<std::uint32_t>(e.bytes.size());
    const auto name = static_cast<std::uint32_t>(e.name.size());
    Put(zip, 0x04034B50, 4), Put(zip, 20, 2), Put(zip, 0, 2), Put(zip, 0, 2), Put(zip, 0, 4);
    Put(zip, crc, 4), Put(zip, size, 4), Put(zip, size, 4), Put(zip, name, 2), Put(zip, 0, 2);
    zip += e.name + e.bytes;
    Put(directory, 0x02014B50, 4), Put(directory, 20, 2), Put(directory, 20, 2), Put(directory, 0, 2);
    Put(directory, 0, 2), Put(directory, 0, 4), Put(directory, crc, 4), Put(directory, size, 4);
    Put(directory, size, 4), Put(directory, name, 2), Put(directory, 0, 2), Put(directory, 0, 2);
    Put(directory, 0, 2), Put(directory, 0, 2), Put(directory, 0, 4), Put(directory, offset, 4);
    directory += e.name;
  }
  const auto start = static_cast<std::uint32_t>(zip.size());
  zip += directory;
  Put(zip, 0x06054B50, 4), Put(zip, 0, 2), Put(zip, 0, 2);
  Put(zip, static_cast<std::uint32_t>(entries.size()), 2), Put(zip, static_cast<std::uint32_t>(entries.size()), 2);
  Put(zip, static_cast<std::uint32_t>(directory.size()), 4), Put(zip, start, 4), Put(zip, 0, 2);
  return zip;
}

// The parts of the fuzzer's text, split at each "\n--\n".
std::vector<std::string> Parts(std::string_view text) {
  std::vector<std::string> parts;
  for (;;) {
    const std::size_t at = text.find("\n--\n");
    parts.emplace_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 4);
  }
}

constexpr std::string_view kWorkbook =
    "<workbook xmlns:r=\"r\"><sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId1\"/>"
    "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId2\"/></sheets></workbook>";
constexpr std::string_view kRelations =
    "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" Type=\"x/worksheet\" Target=\"/xl/worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId3\" Type=\"x/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";

// The file the bytes stand for, from the first byte's low bits.
std::string FileOf(std::uint8_t how, std::string_view text) {
  const std::vector<std::string> parts = Parts(text);
  auto part = [&](std::size_t k) { return k < parts.size() ? parts[k] : std::string(); };
  switch (how & 3) {
    case 1:
      return StoredZip({{"xl/workbook.xml", parts.size() > 3 ? part(3) : std::string(kWorkbook)},
                        {"xl/_rels/workbook.xml.rels", std::string(kRelations)},
                        {"xl/worksheets/sheet1.xml", part(0)},
                        {"xl/sharedStrings.xml", part(1)},
                        {"xl/styles.xml", part(2)}});
    case 2:
      return StoredZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", part(0)}});
    case 3:
      return StoredZip({{part(0), part(1)}, {"mimetype", part(2)}});
    default:
      return std::string(text);
  }
}

std::string RowsFault(const SheetRows& sheet) {
  std::size_t last = 0;
  std::size_t cells = 0;
  for (const RosterRow& row : sheet.rows) {
    if (row.line <= last) return "the sheet's rows are out of order";
    last = row.line;
    if (row.cells.size() > kSheetMaxColumns) return "a row has more cells than a sheet may";
    cells += row.cells.size();
    for (const std::string& cell : row.cells)
      if (!DecodeUtf8Text(cell)) return "a cell is not UTF-8";
  }
  if (cells > kSheetMaxCells) return "the sheet has more cells than it may";
  if (!sheet.error.empty() && !sheet.rows.empty()) return "a sheet has both rows and an error";
  return "";
}

bool Number(std::string_view text, double& number) {
  number = static_cast<double>(text.size());
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// The parts read by the shared reader, each handed over in pieces of `piece` bytes.
SheetRows ReadInPieces(SheetFormat format, const std::vector<Entry>& entries, std::string_view sheet,
                       std::size_t piece) {
  std::vector<std::string> names;
  for (const Entry& e : entries) names.push_back(e.name);
  SheetReader reader(format, names, sheet, Number);
  for (std::string name; reader.NextPart(name);) {
    std::string_view bytes;
    for (const Entry& e : entries)
      if (e.name == name) bytes = e.bytes;
    for (std::size_t at = 0; at < bytes.size() && reader.Feed(bytes.substr(at, piece)); at += piece) {
    }
    reader.EndPart();
  }
  return reader.Take();
}

// How a part is cut into pieces changes nothing of what is read.
std::string PiecesFault(std::uint8_t how, std::string_view text, std::string_view sheet) {
  const std::vector<std::string> parts = Parts(text);
  auto part = [&](std::size_t k) { return k < parts.size() ? parts[k] : std::string(); };
  const std::vector<Entry> entries = {{"xl/workbook.xml", std::string(kWorkbook)},
                                      {"xl/_rels/workbook.xml.rels", std::string(kRelations)},
                                      {"xl/worksheets/sheet1.xml", part(0)},
                                      {"xl/sharedStrings.xml", part(1)},
                                      {"xl/styles.xml", part(2)}};
  const std::size_t piece = static_cast<std::size_t>(how >> 5) + 1;
  const SheetRows whole = ReadInPieces(SheetFormat::kXlsx, entries, sheet, std::size_t(1) << 30);
  const SheetRows cut = ReadInPieces(SheetFormat::kXlsx, entries, sheet, piece);
  if (whole.error != cut.error) return "the pieces changed the error: " + whole.error + " / " + cut.error;
  if (whole.rows.size() != cut.rows.size() || whole.hidden_lines != cut.hidden_lines)
    return "the pieces changed the rows";
  for (std::size_t k = 0; k < whole.rows.size(); ++k)
    if (whole.rows[k].line != cut.rows[k].line || whole.rows[k].cells != cut.rows[k].cells)
      return "the pieces changed a row";
  return "";
}

}  // namespace

std::string FuzzSpreadsheetCase(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return "";
  const std::uint8_t how = data[0];
  const std::string file = FileOf(how, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const std::string_view sheet = (how & 4) ? "2" : (how & 8) ? "B" : "";
  if (const std::string fault = RowsFault(ReadSpreadsheet(file, FileKind::kZip, sheet)); !fault.empty())
    return fault;
  if ((how & 3) == 1) {
    const std::string fault =
        PiecesFault(how, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), sheet);
    if (!fault.empty()) return fault;
  }
  RosterNeeds needs;
  needs.sex_and_subject = (how & 16) != 0;
  const Roster roster = ReadClassRoster(file, "f.xlsx", needs, sheet);
  if (roster.errors.empty() && roster.pupils.empty()) return "a roster gave neither pupils nor an error";
  std::vector<std::string_view> lines;  // the "f.xlsx:LINE:" of each listed bad line
  for (const std::string& error : roster.errors) {
    if (!error.starts_with("f.xlsx:")) return "an error does not name the file: " + error;
    if (!DecodeUtf8Text(error)) return "an error is not UTF-8";
    const std::size_t colon = error.find(':', 7);
    const std::string_view line = std::string_view(error).substr(0, colon);
    if (colon != std::string::npos && (lines.empty() || lines.back() != line)) lines.push_back(line);
  }
  if (lines.size() > kRosterListedBadLines) return "more bad lines listed than the limit";
  return "";
}

}  // namespace giudizio::hardening
