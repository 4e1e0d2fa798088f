// An XML part of a zip read as a stream of events (expat): element names
// without their namespace prefix, attributes looked up the same way, and the
// character data between. No tree is ever built, so a sheet of any size costs
// only what its handler keeps.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "batch_native/zip_archive.h"

namespace giudizio {

// The attributes of a start tag, as expat gives them (name, value, ..., null).
class XmlAttributes {
 public:
  explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}
  // The value of the attribute whose name without prefix is `local`, or null.
  const char* Get(std::string_view local) const;

 private:
  const char** pairs_;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void End(std::string_view name) = 0;
  virtual void Text(std::string_view text) = 0;
  // A handler that has what it wanted, or has met a limit, stops the parse.
  virtual bool Done() const { return false; }
};

// Streams the entry `name` through `handler`; returns an Italian message
// when the entry is missing, too large, or no well-formed XML.
std::string ParseXmlEntry(const ZipArchive& archive, const std::string& name, XmlHandler& handler);

// The name without its namespace prefix ("table:table-row" is "table-row").
std::string_view LocalName(std::string_view name);

}  // namespace giudizio
