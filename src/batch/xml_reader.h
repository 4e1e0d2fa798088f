// An XML part of a spreadsheet read as a stream of events: element names
// without their namespace prefix, attributes looked up the same way, and the
// character data between. The part arrives in pieces of any size (as a zip
// inflates it, natively or in the page) and is read in time linear in its
// size: no tree is built, a piece is never read twice, and a markup token
// (tag, comment, processing instruction, CDATA section) larger than any
// spreadsheet writes is refused as soon as it passes the limit. Only what a
// spreadsheet's parts use is accepted: UTF-8, the five predefined entities
// and character references, and no document type declaration (whose
// entities are how an XML file makes a small part into a huge one).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

// A markup token is refused past this size; a spreadsheet's longest (the
// root element of an .ods with its namespaces, a long formula) is a few KiB.
inline constexpr std::size_t kXmlMaxTokenBytes = 1u << 20;
// Elements nest at most this deep; an .ods cell's text is a dozen levels in.
inline constexpr std::size_t kXmlMaxDepth = 256;
// A start tag has at most this many attributes.
inline constexpr std::size_t kXmlMaxAttributes = 1024;

// The attributes of a start tag, as written (names with their prefixes).
class XmlAttributes {
 public:
  // The value of the attribute whose name without prefix is `local`, or null.
  const char* Get(std::string_view local) const;

 private:
  friend class XmlReader;
  std::vector<std::string> names_, values_;
  std::size_t count_ = 0;
};

class XmlHandler {
 public:
  virtual ~XmlHandler() = default;
  virtual void Start(std::string_view name, const XmlAttributes& attributes) = 0;
  virtual void End(std::string_view name) = 0;
  // Character data, in as many pieces as it arrives.
  virtual void Text(std::string_view text) = 0;
  // A handler that has what it wanted, or has met a limit, stops the reading.
  virtual bool Done() const { return false; }
};

class XmlReader {
 public:
  explicit XmlReader(XmlHandler& handler) : handler_(handler) {}

  // Reads the next piece of the part. Returns false once the part is
  // refused (error() says why) or the handler is done.
  bool Feed(std::string_view piece);
  // The part has ended: false when it is refused, or ends in the middle.
  bool Finish();

  // Why the part was refused, in Italian ("riga 3: ..."); empty otherwise.
  const std::string& error() const { return error_; }
  // Whether the refusal is a token past kXmlMaxTokenBytes (or a limit like it).
  bool too_large() const { return too_large_; }

 private:
  enum class State { kText, kEntity, kMarkupStart, kTag, kComment, kInstruction, kCdata };

  // Refuses the part at `line` (0: where the token being read began).
  bool Fail(std::string reason, bool too_large = false, std::size_t line = 0);
  // Reads the bytes of a piece that passed the UTF-8 check.
  bool Tokens(std::string_view piece);
  void EmitText(std::string_view text);
  bool TextRun(std::string_view text);
  bool Entity();
  bool Markup();
  bool Tag(std::string_view tag);
  bool Stopped() const { return !error_.empty() || handler_.Done(); }

  XmlHandler& handler_;
  State state_ = State::kText;
  std::string token_;  // the markup or entity being read, from its '<' or '&'
  char quote_ = 0;     // inside a tag: the quote of the attribute value being read
  std::size_t line_ = 1, token_line_ = 1;
  std::size_t offset_ = 0;  // bytes of the part read so far, a byte-order mark included
  std::size_t mark_ = 0;    // bytes of a byte-order mark at its start
  bool cr_ = false;         // the last text byte was a carriage return
  bool seen_root_ = false, root_closed_ = false;
  std::vector<std::string> open_;  // the names of the open elements
  XmlAttributes attributes_;
  std::string text_;  // character data being decoded
  // The UTF-8 check's state across pieces: continuation bytes awaited, and
  // the bounds of the next one.
  int utf8_left_ = 0;
  unsigned char utf8_low_ = 0x80, utf8_high_ = 0xBF;
  std::size_t utf8_line_ = 1;
  std::string error_;
  bool too_large_ = false;
  bool finished_ = false;
};

// The name without its namespace prefix ("table:table-row" is "table-row").
std::string_view LocalName(std::string_view name);

}  // namespace giudizio
