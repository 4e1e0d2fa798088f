// expat's callbacks turned into the handler's calls.
#include "batch_native/xml_stream.h"

#include <cstring>
#include <memory>
#include <new>

#include <expat.h>

namespace giudizio {

namespace {

// An XML part of a spreadsheet is read up to this size inflated; a class's
// sheet is a few hundred kilobytes, one of 100,000 pupils some 30 MiB.
constexpr std::size_t kMaxXmlBytes = 64u << 20;

void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
  static_cast<XmlHandler*>(data)->Start(LocalName(name), XmlAttributes(attributes));
}

void XMLCALL OnEnd(void* data, const XML_Char* name) { static_cast<XmlHandler*>(data)->End(LocalName(name)); }

void XMLCALL OnText(void* data, const XML_Char* text, int length) {
  static_cast<XmlHandler*>(data)->Text(std::string_view(text, static_cast<std::size_t>(length)));
}

}  // namespace

std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* XmlAttributes::Get(std::string_view local) const {
  for (const char** pair = pairs_; pair[0] != nullptr; pair += 2)
    if (LocalName(pair[0]) == local) return pair[1];
  return nullptr;
}

std::string ParseXmlEntry(const ZipArchive& archive, const std::string& name, XmlHandler& handler) {
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> owned(XML_ParserCreate("UTF-8"), XML_ParserFree);
  XML_Parser parser = owned.get();
  if (parser == nullptr) throw std::bad_alloc();
  XML_SetUserData(parser, &handler);
  XML_SetElementHandler(parser, OnStart, OnEnd);
  XML_SetCharacterDataHandler(parser, OnText);
  std::string error;
  bool stopped = false;
  std::string read_error = archive.Read(name, kMaxXmlBytes, [&](std::string_view piece) {
    if (XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), 0) == XML_STATUS_ERROR) return false;
    stopped = handler.Done();
    return !stopped;
  });
  if (XML_GetErrorCode(parser) == XML_ERROR_NONE && !stopped && read_error.empty())
    XML_Parse(parser, nullptr, 0, 1);
  // expat's own allocation failures are the program's: status 70, as every
  // other one.
  if (XML_GetErrorCode(parser) == XML_ERROR_NO_MEMORY) throw std::bad_alloc();
  if (!read_error.empty()) return read_error;
  if (XML_GetErrorCode(parser) != XML_ERROR_NONE)
    error = "la parte «" + name + "» non è XML valido (riga " + std::to_string(XML_GetCurrentLineNumber(parser)) +
            ": " + XML_ErrorString(XML_GetErrorCode(parser)) + ").";
  return error;
}

}  // namespace giudizio
