// Files told apart by their first bytes, and the message for those that are
// no roster.
#include "batch/file_kind.h"

#include <gtest/gtest.h>

#include <string>

namespace giudizio {
namespace {

using namespace std::string_literals;

// Builds just enough of an OLE file to be recognised: the 8-byte signature, 504 NULs that fill the
// 512-byte header, then the stream name in UTF-16LE. "Workbook" therefore adds 16 bytes, 528 in
// all.
std::string OleWith(const std::string& stream) {
  std::string bytes = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"s + std::string(504, '\0');
  // The character is made a string first because c + '\0' alone would be integer addition and
  // would append one byte instead of two.
  for (const char c : stream) bytes += std::string(1, c) + '\0';
  return bytes;
}

// Short signatures need more than their letters, since a roster may begin with the same ones:
// "BMW;Rossi" and "BZhang;Wei" must stay text beside a real bitmap and "BZh9".
TEST(FileKind, FirstBytes) {
  struct Case {
    std::string bytes;
    FileKind kind;
  };
  // The s suffix keeps the bytes after an embedded NUL, which a plain literal would cut off. FF FE
  // 00 00 also starts with the UTF-16LE mark, so the longer UTF-32 mark has to win. Without a
  // mark, the place of the NULs tells the encoding: after each letter, before it, or three to a
  // letter.
  const Case cases[] = {
      {"nome;cognome\nMario;Rossi\n", FileKind::kText},
      {"", FileKind::kText},
      {"\xEF\xBB\xBFnome", FileKind::kText},
      {"\xFF\xFEn\0"s, FileKind::kUtf16Le},
      {"\xFE\xFF\0n"s, FileKind::kUtf16Be},
      {"PK\x03\x04\x14\0"s, FileKind::kZip},
      {"%PDF-1.7\n", FileKind::kPdf},
      {OleWith("Workbook"), FileKind::kOleExcel},
      {OleWith("WordDocument"), FileKind::kOleWord},
      {OleWith("PowerPoint Document"), FileKind::kOleOther},
      {"\x89PNG\r\n\x1A\n\0\0"s, FileKind::kImage},
      {"\xFF\xD8\xFF\xE0", FileKind::kImage},
      {"GIF89a", FileKind::kImage},
      {"BM\x36\0\0\0\0\0\0\0"s, FileKind::kImage},
      {"BMW;Rossi;Mario\n", FileKind::kText},
      {"MM\0*"s, FileKind::kImage},
      {"MMario;Rossi\n", FileKind::kText},
      {"{\\rtf1\\ansi", FileKind::kRtf},
      {"\x1F\x8B\x08", FileKind::kArchive},
      {"BZh9", FileKind::kArchive},
      {"BZhang;Wei\n", FileKind::kText},
      {"\x7F" "ELF\x02", FileKind::kExecutable},
      {"abc\0def"s, FileKind::kBinary},
      // Unicode text without its byte-order mark, told by its NUL bytes.
      {"n\0o\0m\0e\0;\0"s, FileKind::kUtf16Le},
      {"\0n\0o\0m\0e\0;"s, FileKind::kUtf16Be},
      {"\xFF\xFE\0\0n\0\0\0"s, FileKind::kUtf32},
      {"\0\0\xFE\xFF\0\0\0n"s, FileKind::kUtf32},
      {"n\0\0\0o\0\0\0m\0\0\0"s, FileKind::kUtf32},
      {"<?xml version=\"1.0\"?><office:document", FileKind::kMarkup},
      {"<?xml version=\"1.0\"?><office:document office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">",
       FileKind::kFlatOds},
      {"<?xml version=\"1.0\"?><office:document office:mimetype=\"application/vnd.oasis.opendocument.text\">",
       FileKind::kMarkup},
      {"\xEF\xBB\xBF\n  <!DOCTYPE html><html>", FileKind::kMarkup},
      {"nome;<b>\n", FileKind::kText},
  };
  for (const Case& c : cases) EXPECT_EQ(DetectFileKind(c.bytes), c.kind) << c.bytes;
}

// Office files are told by their entry names and OpenDocument files by the mimetype text, the
// second argument; the .odt case has no other entry to go by.
TEST(FileKind, WhatAZipHolds) {
  EXPECT_EQ(ZipKind({"[Content_Types].xml", "xl/workbook.xml"}, ""), FileKind::kXlsx);
  EXPECT_EQ(ZipKind({"mimetype", "content.xml"}, "application/vnd.oasis.opendocument.spreadsheet"), FileKind::kOds);
  EXPECT_EQ(ZipKind({"mimetype"}, "application/vnd.oasis.opendocument.text"), FileKind::kOdt);
  EXPECT_EQ(ZipKind({"word/document.xml"}, ""), FileKind::kDocx);
  EXPECT_EQ(ZipKind({"foto.jpg"}, ""), FileKind::kZipOther);
}

TEST(FileKind, TheMessageSaysWhatTheFileIsAndHowToSaveTheClass) {
  // Each refusal ends with this same advice, so the expectations below differ only in what the
  // file is said to be.
  const std::string how =
      ": apri l'elenco della classe nel programma con cui lo tieni e salvalo come CSV o come .xlsx.";
  EXPECT_EQ(NotARosterMessage(FileKind::kUtf32), "è un testo in UTF-32, una codifica che non leggo" + how);
  EXPECT_EQ(NotARosterMessage(FileKind::kPdf), "è un documento PDF, non un foglio di calcolo" + how);
  EXPECT_EQ(NotARosterMessage(FileKind::kOleExcel), "è un foglio di Excel 97-2003 (.xls), un formato che non leggo" + how);
  EXPECT_EQ(NotARosterMessage(FileKind::kDocx), "è un documento di Word (.docx), non un foglio di calcolo" + how);
  EXPECT_EQ(NotARosterMessage(FileKind::kZipOther), "è un archivio zip, non un foglio di calcolo" + how);
  EXPECT_EQ(NotARosterMessage(FileKind::kImage), "è un'immagine, non un foglio di calcolo" + how);
  // An empty message means the kind is accepted as a roster, so these four must never get a
  // refusal text.
  for (const FileKind read : {FileKind::kText, FileKind::kUtf16Le, FileKind::kXlsx, FileKind::kOds})
    EXPECT_EQ(NotARosterMessage(read), "");
}

}  // namespace
}  // namespace giudizio
