// SpreadsheetML as Calc and Excel read it: inline strings (never a formula,
// whatever a cell begins with), styles by index, the print setup in the
// sheet and its repeated row as the workbook's print titles.
#include "batch/xlsx_parts.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <charconv>
#include <utility>

#include "batch/cell_value.h"

namespace giudizio {

namespace {

constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

constexpr std::string_view kContentTypes =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
    "<Override PartName=\"/xl/workbook.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
    "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
    "<Override PartName=\"/xl/styles.xml\" "
    "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
    "</Types>";

constexpr std::string_view kRootRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
    "Target=\"xl/workbook.xml\"/>"
    "</Relationships>";

// The header row printed at the top of every page.
constexpr std::string_view kWorkbook =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
    "<bookViews><workbookView/></bookViews>"
    "<sheets><sheet name=\"Giudizi\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
    "<definedNames><definedName name=\"_xlnm.Print_Titles\" localSheetId=\"0\">Giudizi!$1:$1</definedName>"
    "</definedNames>"
    "</workbook>";

constexpr std::string_view kWorkbookRelations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Id=\"rId1\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
    "Target=\"worksheets/sheet1.xml\"/>"
    "<Relationship Id=\"rId2\" "
    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
    "</Relationships>";

// The cell formats, by their index in cellXfs.
enum Style { kDefault = 0, kHeader = 1, kWrapped = 2, kPanelFont = 3, kDate = 4 };
constexpr std::string_view kStyles =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
    "<numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"dd/mm/yyyy\"/></numFmts>"
    "<fonts count=\"3\">"
    "<font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><b/><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font>"
    "<font><sz val=\"11\"/><name val=\"Liberation Mono\"/><family val=\"3\"/></font>"
    "</fonts>"
    "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
    "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
    "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
    "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
    "<cellXfs count=\"5\">"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
    "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyAlignment=\"1\">"
    "<alignment vertical=\"top\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyAlignment=\"1\">"
    "<alignment vertical=\"top\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"0\" fontId=\"2\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\" applyAlignment=\"1\">"
    "<alignment vertical=\"top\" wrapText=\"1\"/></xf>"
    "<xf numFmtId=\"164\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\" "
    "applyAlignment=\"1\"><alignment vertical=\"top\"/></xf>"
    "</cellXfs>"
    "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
    "</styleSheet>";

// A4 landscape, as many pages down as it takes and one across, the header
// row on each (the workbook's print titles), numbered at the foot.
constexpr std::string_view kSheetEnd =
    "</sheetData>"
    "<printOptions gridLines=\"1\"/>"
    "<pageMargins left=\"0.4\" right=\"0.4\" top=\"0.5\" bottom=\"0.6\" header=\"0.3\" footer=\"0.3\"/>"
    "<pageSetup paperSize=\"9\" orientation=\"landscape\" fitToWidth=\"1\" fitToHeight=\"0\"/>"
    "<headerFooter><oddFooter>&amp;CPagina &amp;P di &amp;N</oddFooter></headerFooter>"
    "</worksheet>";

constexpr std::size_t kLinePoints = 15;
constexpr std::size_t kMostRowPoints = 409;  // the most a row may be

// The letters of column `index` (from 0): A, ..., Z, AA, ...
std::string ColumnName(std::size_t index) {
  std::string name;
  for (std::size_t n = index + 1; n > 0; n = (n - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  return name;
}

void AppendCount(std::string& out, std::size_t count) {
  std::array<char, 24> text{};
  const auto [end, error] = std::to_chars(text.data(), text.data() + text.size(), count);
  out.append(text.data(), static_cast<std::size_t>(end - text.data()));
}

// The bytes that are no character shown as it is: a line feed, the
// characters XML needs as references, the control characters XML cannot
// hold (left out), and the first byte of what may be U+FFFE or U+FFFF (no
// XML characters either).
struct SpecialBytes {
  std::array<bool, 256> special{};
  constexpr SpecialBytes() {
    for (int c = 0; c < 0x20; ++c) special[c] = c != '\t';
    special['&'] = special['<'] = special['>'] = special[0xEF] = true;
  }
};
constexpr SpecialBytes kSpecial;

// Eight bytes as one word, and whether any of them is special: below 0x20
// (a tab among them, taken byte by byte), or one of & < > and 0xEF.
constexpr std::uint64_t kOnes = 0x0101010101010101u, kHighBits = 0x8080808080808080u;
std::uint64_t Word(const unsigned char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}
constexpr std::uint64_t HasZeroByte(std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; }
constexpr bool AnySpecial(std::uint64_t word) {
  return ((word - kOnes * 0x20) & ~word & kHighBits) | HasZeroByte(word ^ (kOnes * '&')) |
         HasZeroByte(word ^ (kOnes * '<')) | HasZeroByte(word ^ (kOnes * '>')) | HasZeroByte(word ^ (kOnes * 0xEF));
}

// Appends `utf8` as XML character data; returns the lines it takes in a
// column `room` characters wide (each of its lines, wrapped at the width).
std::size_t AppendXmlText(std::string& out, std::string_view utf8, std::size_t room) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
  const std::size_t size = utf8.size();
  std::size_t run = 0, lines = 0, current = 0;
  const auto wrapped = [room](std::size_t characters) {
    return std::max<std::size_t>(1, (characters + room - 1) / room);
  };
  for (std::size_t k = 0;; ++k) {
    // One character a byte that does not continue one; eight bytes at a
    // time while none of them is special.
    for (std::uint64_t word; k + 8 <= size && !AnySpecial(word = Word(bytes + k)); k += 8)
      current += 8 - static_cast<std::size_t>(std::popcount(word & ~(word << 1) & kHighBits));
    while (k < size && !kSpecial.special[bytes[k]]) current += (bytes[k++] & 0xC0) != 0x80;
    if (k == size) break;
    std::string_view reference;
    switch (bytes[k]) {
      case '\n':
        lines += wrapped(current);
        current = 0;
        continue;
      case 0xEF:
        ++current;
        if (!(k + 2 < size && bytes[k + 1] == 0xBF && (bytes[k + 2] & 0xFE) == 0xBE)) continue;
        out.append(utf8.data() + run, k - run);
        k += 2;
        run = k + 1;
        --current;
        continue;
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '\r': reference = "&#13;"; break;  // a bare one would be read as a line feed
      default: break;                          // a control character, left out
    }
    out.append(utf8.data() + run, k - run);
    out += reference;
    run = k + 1;
    current += reference.empty() ? 0 : 1;
  }
  out.append(utf8.data() + run, size - run);
  return lines + wrapped(current);
}

std::size_t Room(unsigned width) { return width > 3 ? width - 2 : 1; }

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

const std::vector<XlsxPart>& XlsxFixedParts() {
  static const std::vector<XlsxPart> parts = {
      {"[Content_Types].xml", kContentTypes},
      {"_rels/.rels", kRootRelations},
      {"xl/workbook.xml", kWorkbook},
      {"xl/_rels/workbook.xml.rels", kWorkbookRelations},
      {"xl/styles.xml", kStyles},
  };
  return parts;
}

unsigned XlsxColumnWidth(std::size_t widest_line, unsigned least, unsigned most) {
  return static_cast<unsigned>(std::clamp<std::size_t>(widest_line + 2, least, most));
}

std::size_t WidestLine(std::string_view utf8) {
  std::size_t widest = 0, current = 0;
  for (const char c : utf8) {
    if (c == '\n') {
      widest = std::max(widest, current);
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;  // one character a leading byte
    }
  }
  return std::max(widest, current);
}


XlsxSheetXml::XlsxSheetXml(std::vector<XlsxColumn> columns, std::size_t rows)
    : columns_(std::move(columns)), rows_(rows) {
  for (std::size_t k = 0; k < columns_.size(); ++k) names_.push_back(ColumnName(k));
}

void XlsxSheetXml::Begin(std::string& out) {
  out += kDeclaration;
  out += "<worksheet xmlns=\"";
  out += kMain;
  out += "\" xmlns:r=\"";
  out += kRelationships;
  out += "\"><sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
  if (!columns_.empty() && rows_ > 0) {
    out += "<dimension ref=\"A1:";
    out += names_.back();
    AppendCount(out, rows_);
    out += "\"/>";
  }
  // The header row stays in view as the rows scroll.
  out += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
         "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/></sheetView></sheetViews>"
         "<sheetFormatPr defaultRowHeight=\"15\"/>";
  if (!columns_.empty()) {
    out += "<cols>";
    for (std::size_t k = 0; k < columns_.size(); ++k) {
      out += "<col min=\"";
      AppendCount(out, k + 1);
      out += "\" max=\"";
      AppendCount(out, k + 1);
      out += "\" width=\"";
      AppendCount(out, columns_[k].width);
      out += "\" style=\"";
      AppendCount(out, columns_[k].kind == XlsxColumnKind::kPanel ? kPanelFont : kWrapped);
      out += "\" customWidth=\"1\"/>";
    }
    out += "</cols>";
  }
  out += "<sheetData>";
}

void XlsxSheetXml::Cell(std::string_view utf8) {
  const std::size_t column = column_++;
  if (utf8.empty() || column >= columns_.size()) return;
  const XlsxColumn& kind = columns_[column];
  const bool header = row_ == 0;
  cells_ += "<c r=\"";
  cells_ += names_[column];
  AppendCount(cells_, row_ + 1);
  cells_ += "\" s=\"";
  if (!header && kind.kind == XlsxColumnKind::kRoster) {
    const CellValue value = CellValueOf(utf8);
    if (value.kind != CellKind::kText) {
      AppendCount(cells_, value.kind == CellKind::kDate ? kDate : kWrapped);
      cells_ += "\"><v>";
      cells_ += value.number;
      cells_ += "</v></c>";
      return;
    }
  }
  AppendCount(cells_, header ? kHeader : kind.kind == XlsxColumnKind::kPanel ? kPanelFont : kWrapped);
  // Blanks at the ends are kept only when the text says so.
  cells_ += IsBlank(utf8.front()) || IsBlank(utf8.back()) ? "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">"
                                                           : "\" t=\"inlineStr\"><is><t>";
  const std::size_t lines = AppendXmlText(cells_, utf8, Room(kind.width));
  if (!header) lines_ = std::max(lines_, lines);
  cells_ += "</t></is></c>";
}

void XlsxSheetXml::EndRow(std::string& out) {
  out += "<row r=\"";
  AppendCount(out, row_ + 1);
  if (lines_ > 1) {
    out += "\" ht=\"";
    AppendCount(out, std::min(kLinePoints * lines_, kMostRowPoints));
    out += "\" customHeight=\"1";
  }
  out += "\">";
  out += cells_;
  out += "</row>";
  cells_.clear();
  ++row_;
  column_ = 0;
  lines_ = 1;
}

void XlsxSheetXml::End(std::string& out) { out += kSheetEnd; }

}  // namespace giudizio
