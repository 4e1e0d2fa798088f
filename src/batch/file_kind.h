// What a file handed in as a roster is, from its first bytes (and, for a zip,
// from the names inside it): text to read as CSV, a spreadsheet to read as
// one, or something else that gets one Italian message saying what it is and
// how to save the class.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

enum class FileKind {
  kText,         // CSV or tab-separated text, UTF-8 or Windows-1252
  kUtf16Le,      // UTF-16 text, little-endian (Excel's "Testo Unicode"), with or without its byte-order mark
  kUtf16Be,      // UTF-16 text, big-endian
  kZip,          // a zip archive: its entries tell (ZipKind)
  kXlsx,         // an Office Open XML workbook
  kOds,          // an OpenDocument spreadsheet
  kZipOther,     // a zip that is no spreadsheet
  kDocx,         // a Word document
  kOdt,          // an OpenDocument text
  kPptx,         // a PowerPoint presentation
  kOleExcel,     // an Excel 97-2003 workbook (.xls)
  kOleWord,      // a Word 97-2003 document (.doc)
  kOleOther,     // another Office 97-2003 file
  kPdf,
  kRtf,
  kImage,
  kArchive,      // gzip, 7-zip, rar, xz, bzip2
  kExecutable,
  kMarkup,       // XML or HTML text (a flat OpenDocument file, a web page)
  kBinary,       // none of the above, and holding NUL bytes: no text
  kUtf32,        // text in UTF-32, with or without its byte-order mark
  kFlatOds,      // a flat OpenDocument spreadsheet (.fods): an .ods's content as one XML file
};

// The kind told by the bytes alone. A zip comes back as kZip, an Office
// 97-2003 file as one of the kOle kinds (its directory names the streams).
FileKind DetectFileKind(std::string_view bytes);

// The kind of a zip from the names of its entries and, for OpenDocument, the
// text of its "mimetype" entry (empty when there is none).
FileKind ZipKind(const std::vector<std::string>& entry_names, std::string_view mimetype);

// The Italian message for a file that is no roster ("è un documento PDF, ...
// salvalo come CSV o come .xlsx."), without the file's name; empty for the
// kinds that are read (text, UTF-16, xlsx, ods, flat ods).
std::string NotARosterMessage(FileKind kind);

}  // namespace giudizio
