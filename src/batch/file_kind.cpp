// The magic numbers of the files a teacher may hand in by mistake.
#include "batch/file_kind.h"

#include <algorithm>
#include <array>

#include "batch/roster_text.h"

namespace giudizio {

namespace {

using namespace std::string_view_literals;

// Tells a file's kind from its bytes and words the refusal for one that is no roster.
// DetectFileKind tries marks at the start, then markup, then NUL bytes, and what is left is text;
// the first match returns, so the order decides between marks that begin alike. An OLE file is
// settled at once by OleKind, while a zip comes back as kZip for ZipKind to settle from its entry
// names. NotARosterMessage turns the final kind into its message.
struct Magic {
  // The sv suffix in the table keeps NUL bytes in the length: "II*\0" is four bytes, not three. An
  // empty entry would match any file as kText, so the array's size must equal the number of
  // entries listed.
  std::string_view bytes;
  FileKind kind;
};

// Checked in order at the start of the file.
constexpr std::array<Magic, 16> kMagics = {{
    {"\xFF\xFE"sv, FileKind::kUtf16Le},
    {"\xFE\xFF"sv, FileKind::kUtf16Be},
    {"PK\x03\x04"sv, FileKind::kZip},
    {"PK\x05\x06"sv, FileKind::kZip},  // an empty zip
    {"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"sv, FileKind::kOleOther},
    {"%PDF-"sv, FileKind::kPdf},
    {"{\\rtf"sv, FileKind::kRtf},
    {"\x89PNG\r\n\x1A\n"sv, FileKind::kImage},
    {"\xFF\xD8\xFF"sv, FileKind::kImage},
    {"GIF8"sv, FileKind::kImage},
    {"II*\0"sv, FileKind::kImage},
    {"MM\0*"sv, FileKind::kImage},
    {"\x1F\x8B"sv, FileKind::kArchive},
    {"7z\xBC\xAF\x27\x1C"sv, FileKind::kArchive},
    {"Rar!\x1A\x07"sv, FileKind::kArchive},
    {"\x7F" "ELF"sv, FileKind::kExecutable},
}};

bool StartsWith(std::string_view bytes, std::string_view magic) { return bytes.substr(0, magic.size()) == magic; }

// An OLE compound file names its streams in UTF-16 in its directory.
std::string Utf16Name(std::string_view ascii) {
  std::string name;
  for (const char c : ascii) {
    name += c;
    name += '\0';
  }
  return name;
}

FileKind OleKind(std::string_view bytes) {
  // Both names are needed, because the search minds case and "Book" is not found inside
  // "Workbook". Excel is asked first, so a file holding both an Excel name and the Word one counts
  // as Excel.
  if (bytes.find(Utf16Name("Workbook")) != std::string_view::npos ||
      bytes.find(Utf16Name("Book")) != std::string_view::npos)
    return FileKind::kOleExcel;
  if (bytes.find(Utf16Name("WordDocument")) != std::string_view::npos) return FileKind::kOleWord;
  return FileKind::kOleOther;
}

}  // namespace

FileKind DetectFileKind(std::string_view bytes) {
  // The UTF-32 little-endian mark begins with the UTF-16 one, so it must be tested before kMagics.
  // Without sv the literals would end at their first NUL, and the second would be empty and match
  // any file.
  if (StartsWith(bytes, "\xFF\xFE\0\0"sv) || StartsWith(bytes, "\0\0\xFE\xFF"sv)) return FileKind::kUtf32;
  // RIFF....WEBP: the size sits between the two marks.
  if (StartsWith(bytes, "RIFF") && bytes.size() >= 12 && bytes.substr(8, 4) == "WEBP") return FileKind::kImage;
  if (StartsWith(bytes, "\xFD" "7zXZ")) return FileKind::kArchive;
  if (StartsWith(bytes, "BZh") && bytes.size() > 3 && bytes[3] >= '1' && bytes[3] <= '9') return FileKind::kArchive;
  // BM, then the size, then four bytes that are always zero.
  if (StartsWith(bytes, "BM") && bytes.size() >= 10 && bytes.substr(6, 4) == "\0\0\0\0"sv)
    return FileKind::kImage;
  for (const Magic& magic : kMagics) {
    if (!StartsWith(bytes, magic.bytes)) continue;
    return magic.kind == FileKind::kOleOther ? OleKind(bytes) : magic.kind;
  }
  // Markup, after any byte-order mark and blanks.
  std::string_view start = bytes.substr(0, 512);
  if (start.starts_with("\xEF\xBB\xBF")) start.remove_prefix(3);
  // find_first_not_of gives npos when only blanks are left; min turns that into the whole length,
  // since removing more than the view holds is undefined.
  start.remove_prefix(std::min(start.size(), start.find_first_not_of(" \t\r\n")));
  for (const std::string_view mark : {"<?xml"sv, "<!DOCTYPE"sv, "<!doctype"sv, "<html"sv, "<HTML"sv}) {
    if (!start.starts_with(mark)) continue;
    // A flat OpenDocument file names its kind in its root element, after
    // the namespaces.
    constexpr std::string_view kFlatSheet = "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\""sv;
    // Searched in the file's bytes and not in start, whose 512 bytes the namespaces can fill. The
    // closing quote is part of the mark, so a longer type such as a template's stays kMarkup.
    if (bytes.substr(0, 16384).find(kFlatSheet) != std::string_view::npos) return FileKind::kFlatOds;
    return FileKind::kMarkup;
  }
  // Text never holds NUL; a binary file of another kind almost always does
  // within its first bytes.
  if (bytes.substr(0, 4096).find('\0') != std::string_view::npos) {
    // In UTF-16 an ASCII character has a zero byte (A is 41 00 or 00 41), so a NUL alone does not
    // prove a binary file.
    switch (GuessUnmarkedUnicode(bytes)) {
      case UnmarkedUnicode::kUtf16Le:
        return FileKind::kUtf16Le;
      case UnmarkedUnicode::kUtf16Be:
        return FileKind::kUtf16Be;
      case UnmarkedUnicode::kUtf32:
        return FileKind::kUtf32;
      case UnmarkedUnicode::kNone:
        break;
    }
    return FileKind::kBinary;
  }
  return FileKind::kText;
}

FileKind ZipKind(const std::vector<std::string>& entry_names, std::string_view mimetype) {
  auto has = [&](std::string_view prefix) {
    return std::any_of(entry_names.begin(), entry_names.end(),
                       [&](const std::string& name) { return name.starts_with(prefix); });
  };
  // Compared as prefixes, so that a type with an ending such as -template counts as well.
  if (mimetype.starts_with("application/vnd.oasis.opendocument.spreadsheet")) return FileKind::kOds;
  if (mimetype.starts_with("application/vnd.oasis.opendocument.text")) return FileKind::kOdt;
  if (has("xl/workbook.xml")) return FileKind::kXlsx;
  if (has("word/")) return FileKind::kDocx;
  if (has("ppt/")) return FileKind::kPptx;
  return FileKind::kZipOther;
}

namespace {

struct KindMessage {
  FileKind kind;
  std::string_view what;  // "è ..." as the message starts
};

// The size must match the list: a spare entry would be zero-filled, with kind kText and no words,
// and a plain text would get a refusal.
constexpr std::array<KindMessage, 15> kMessages = {{
    {FileKind::kUtf32, "è un testo in UTF-32, una codifica che non leggo"},
    {FileKind::kMarkup, "è un file XML o una pagina web, non un elenco CSV né un foglio di calcolo"},
    {FileKind::kZipOther, "è un archivio zip, non un foglio di calcolo"},
    {FileKind::kZip, "è un archivio zip, non un foglio di calcolo"},
    {FileKind::kDocx, "è un documento di Word (.docx), non un foglio di calcolo"},
    {FileKind::kOdt, "è un documento di testo OpenDocument (.odt), non un foglio di calcolo"},
    {FileKind::kPptx, "è una presentazione di PowerPoint (.pptx), non un foglio di calcolo"},
    {FileKind::kOleExcel, "è un foglio di Excel 97-2003 (.xls), un formato che non leggo"},
    {FileKind::kOleWord, "è un documento di Word 97-2003 (.doc), non un foglio di calcolo"},
    {FileKind::kOleOther, "è un file di Office 97-2003, non un foglio di calcolo che leggo"},
    {FileKind::kPdf, "è un documento PDF, non un foglio di calcolo"},
    {FileKind::kRtf, "è un documento RTF, non un foglio di calcolo"},
    {FileKind::kImage, "è un'immagine, non un foglio di calcolo"},
    {FileKind::kArchive, "è un archivio compresso, non un foglio di calcolo"},
    {FileKind::kExecutable, "è un programma, non un foglio di calcolo"},
}};

}  // namespace

std::string NotARosterMessage(FileKind kind) {
  constexpr std::string_view kHow =
      ": apri l'elenco della classe nel programma con cui lo tieni e salvalo come CSV o come .xlsx.";
  for (const KindMessage& message : kMessages)
    if (message.kind == kind) return std::string(message.what) + std::string(kHow);
  if (kind == FileKind::kBinary) return "non è un file di testo né un foglio di calcolo" + std::string(kHow);
  return {};
}

}  // namespace giudizio
