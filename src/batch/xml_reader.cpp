// The XML of a spreadsheet's part, piece by piece: text runs go to the
// handler as they come, a markup token is gathered (up to its limit) and
// read once it is whole. Each byte is looked at a fixed number of times,
// however the part is cut into pieces.
#include "batch/xml_reader.h"

#include "batch/quoted.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace giudizio {

namespace {

// Checks and reads XML handed over in pieces of any size, reporting elements and text to a
// handler. Feed strips the byte-order mark, checks the UTF-8 and passes the good bytes to Tokens,
// a state machine that cuts them into text runs, references and markup. TextRun, Entity and Markup
// take these, and Tag reads the elements. What a piece may cut in half (a token, a quoted value, a
// line end, a UTF-8 sequence) is kept in members between calls. Finish must follow the last piece,
// as it is what notices a part that ends too soon.
bool NameStart(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}
bool NamePart(unsigned char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

bool ValidName(std::string_view name) {
  if (name.empty() || !NameStart(static_cast<unsigned char>(name[0]))) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return NamePart(static_cast<unsigned char>(c)); });
}

// Expects a code point AppendReference has already allowed. For example 0xE8 is 232: 232 >> 6 = 3
// gives the byte 0xC3, and 232 & 0x3F = 0x28 gives 0xA8.
void AppendUtf8(std::uint32_t code, std::string& out) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text of the reference `name` (between '&' and ';') appended to `out`;
// false when it is no entity XML has without a declaration, or no character.
bool AppendReference(std::string_view name, std::string& out) {
  // These five are enough, because Tokens refuses the document type declaration in which a part
  // could define others.
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
  for (const auto& [entity, character] : kEntities) {
    if (name == entity) {
      out += character;
      return true;
    }
  }
  if (name.size() < 2 || name[0] != '#') return false;
  // XML takes a lower-case x alone; with "#X41" the X is read as a decimal digit and refused.
  const bool hex = name[1] == 'x';
  std::string_view digits = name.substr(hex ? 2 : 1);
  // Eight digits, even FFFFFFFF in hexadecimal, fit in the 32 bits of `code`, so the loop cannot
  // overflow.
  if (digits.empty() || digits.size() > 8) return false;
  std::uint32_t code = 0;
  for (const char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return false;
    code = code * (hex ? 16 : 10) + static_cast<std::uint32_t>(digit);
  }
  // The characters XML 1.0 allows: no zero, no control character but tab, line feed and carriage
  // return, no surrogates, nothing above 0x10FFFF.
  const bool allowed = code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
                       (code >= 0xE000 && code <= 0xFFFD) || (code >= 0x10000 && code <= 0x10FFFF);
  if (!allowed) return false;
  AppendUtf8(code, out);
  return true;
}

// The line feeds in `text` (memchr runs through a long text far faster than
// a loop over its bytes).
std::size_t LineFeeds(std::string_view text) {
  std::size_t count = 0;
  for (const char* at = text.data(), *end = at + text.size();
       (at = static_cast<const char*>(std::memchr(at, '\n', static_cast<std::size_t>(end - at)))) != nullptr; ++at)
    ++count;
  return count;
}

// Where the text from `from` ends: at its next '<' or '&', or the piece's end (npos).
std::size_t TextEnd(std::string_view piece, std::size_t from) {
  const char* start = piece.data() + from;
  const std::size_t left = piece.size() - from;
  const void* tag = std::memchr(start, '<', left);
  const std::size_t before = tag ? static_cast<std::size_t>(static_cast<const char*>(tag) - start) : left;
  // '&' is sought only before the '<' just found, so the nearer of the two wins.
  const void* reference = std::memchr(start, '&', before);
  if (reference) return from + static_cast<std::size_t>(static_cast<const char*>(reference) - start);
  return tag ? from + before : std::string_view::npos;
}

// Whether the 8 bytes are ASCII and none a control character, as most of a
// spreadsheet's XML is: the UTF-8 check passes over them at once.
bool PlainWord(const char* bytes) {
  std::uint64_t word;
  std::memcpy(&word, bytes, sizeof word);
  constexpr std::uint64_t kHigh = 0x8080808080808080u, kControl = 0x2020202020202020u;
  // The high bit of a byte marks it as refused: it is set already in a non-ASCII byte, and taking
  // 0x20 from a control character borrows into it (0x0A - 0x20 gives 0xEA). A borrow can spoil the
  // next byte's result, but only when the word is refused anyway. Line feeds and tabs are refused
  // too, so Feed looks at them one by one and can count the lines.
  return ((word | ((word - kControl) & ~word)) & kHigh) == 0;
}

}  // namespace

// "x:row" gives "row", so handlers need not know which prefix a file binds to a namespace.
std::string_view LocalName(std::string_view name) {
  const std::size_t colon = name.rfind(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

const char* XmlAttributes::Get(std::string_view local) const {
  // Stops at count_, not at the vector's size: the slots past it hold leftovers of earlier tags.
  // The pointer returned is good only until the next tag is read, which writes over the same
  // strings.
  for (std::size_t k = 0; k < count_; ++k)
    if (LocalName(names_[k]) == local) return values_[k].c_str();
  return nullptr;
}

bool XmlReader::Fail(std::string reason, bool too_large, std::size_t line) {
  // The first error wins; later calls leave it alone. The result is always false, so that callers
  // can return Fail(...) directly.
  if (error_.empty()) {
    // Without a line from the caller, an unfinished token is reported at the line where it began,
    // anything else at the line reached so far.
    if (line == 0) line = state_ == State::kText ? line_ : token_line_;
    error_ = "riga " + std::to_string(line) + ": " + std::move(reason);
    too_large_ = too_large;
  }
  return false;
}

// The way to the handler for text runs, references and CDATA alike; it keeps the rule that outside
// the root element there are only blanks.
void XmlReader::EmitText(std::string_view text) {
  if (text.empty() || !error_.empty()) return;
  if (open_.empty()) {
    if (!std::all_of(text.begin(), text.end(), Blank)) Fail("c'è del testo fuori dall'elemento principale.");
    return;
  }
  handler_.Text(text);
}

bool XmlReader::TextRun(std::string_view text) {
  if (text.empty()) return true;
  if (open_.empty()) {
    // Outside the root only blanks, refused at the line of the first other.
    const auto other = std::find_if_not(text.begin(), text.end(), Blank);
    if (other != text.end())
      return Fail("c'è del testo fuori dall'elemento principale.", false,
                  line_ + LineFeeds(text.substr(0, static_cast<std::size_t>(other - text.begin()))));
    line_ += LineFeeds(text);
    return true;
  }
  // Counted before a line feed is dropped below, so that the second half of a "\r\n" cut between
  // two pieces still counts as a line.
  line_ += LineFeeds(text);
  // Line ends are one line feed, as XML reads them.
  if (cr_ && text.front() == '\n') text.remove_prefix(1);
  cr_ = false;
  if (text.empty()) return true;
  // Remembers a run that ends in '\r': for "a\r" and then "\nb" the handler gets "a\n" and "b",
  // not two line feeds.
  cr_ = text.back() == '\r';
  // The usual text has no '\r' and goes to the handler without a copy.
  if (text.find('\r') == std::string_view::npos) {
    EmitText(text);
    return error_.empty();
  }
  text_.clear();
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (text[k] == '\r') {
      text_ += '\n';
      if (k + 1 < text.size() && text[k + 1] == '\n') ++k;
    } else {
      text_ += text[k];
    }
  }
  EmitText(text_);
  return error_.empty();
}

bool XmlReader::Entity() {
  // A line feed after the reference is no longer the other half of a '\r' before it, so it must
  // not be dropped.
  cr_ = false;
  text_.clear();
  // token_ is whole here, from '&' to ';': "&amp;" gives "amp".
  const std::string_view name = std::string_view(token_).substr(1, token_.size() - 2);
  if (!AppendReference(name, text_)) return Fail("il riferimento " + Quoted(token_) + " non è un carattere né un'entità di XML.");
  EmitText(text_);
  return error_.empty();
}

bool XmlReader::Markup() {
  // The token's lines are added once it is whole, so line_ stands at the token's end when Tag
  // reports an error.
  line_ += LineFeeds(token_);
  const State kind = state_;
  // Set before the token is read, so that after it Tokens goes on with text.
  state_ = State::kText;
  switch (kind) {
    case State::kTag:
      return Tag(token_);
    case State::kCdata:
      cr_ = false;
      if (open_.empty()) return Fail("c'è una sezione CDATA fuori dall'elemento principale.");
      // Takes off the 9 characters of "<![CDATA[" and the 3 of "]]>": a token of 14 characters
      // leaves 2 of text. References in it are not resolved.
      EmitText(std::string_view(token_).substr(9, token_.size() - 12));
      return error_.empty();
    default:  // comments and processing instructions say nothing a sheet shows
      return true;
  }
}

bool XmlReader::Tag(std::string_view tag) {
  // `tag` runs from '<' to '>'. `body` and the names cut from it are views into it, so open_ and
  // attributes_ store copies.
  std::string_view body = tag.substr(1, tag.size() - 2);
  if (!body.empty() && body.front() == '/') {
    body.remove_prefix(1);
    while (!body.empty() && Blank(body.back())) body.remove_suffix(1);
    // Names are compared with their prefix, as XML asks; the handler gets the local name.
    if (open_.empty() || open_.back() != body)
      return Fail("il tag " + Quoted(tag) + " non chiude " +
                  (open_.empty() ? std::string("nessun elemento.") : "l'elemento " + Quoted(open_.back()) + " aperto."));
    open_.pop_back();
    handler_.End(LocalName(body));
    if (open_.empty()) root_closed_ = true;
    return !Stopped();
  }
  // In "<c r="A1"/>" the last character of the body is the slash; taking it off lets the attribute
  // loop end at the body's end.
  const bool empty = !body.empty() && body.back() == '/';
  if (empty) body.remove_suffix(1);
  std::size_t at = 0;
  while (at < body.size() && !Blank(body[at])) ++at;
  const std::string_view name = body.substr(0, at);
  if (!ValidName(name)) return Fail("il tag " + Quoted(tag) + " non ha un nome valido.");
  if (root_closed_) return Fail("dopo l'elemento principale c'è un altro elemento.");
  if (open_.size() >= kXmlMaxDepth)
    return Fail("gli elementi sono annidati più di " + std::to_string(kXmlMaxDepth) + " volte.", true);
  // The strings of earlier tags stay allocated and are reused, so reading many cells does not
  // allocate anew for each attribute.
  attributes_.count_ = 0;
  for (;;) {
    const std::size_t blanks = at;
    while (at < body.size() && Blank(body[at])) ++at;
    if (at == body.size()) break;
    // Refuses a="1"b="2": after the first value no blank was passed. Ending the body without a
    // blank is fine, hence the check above comes first.
    if (at == blanks) return Fail("nel tag " + Quoted(tag) + " gli attributi non sono separati da spazi.");
    const std::size_t name_start = at;
    while (at < body.size() && body[at] != '=' && !Blank(body[at])) ++at;
    const std::string_view attribute = body.substr(name_start, at - name_start);
    while (at < body.size() && Blank(body[at])) ++at;
    // Besides a valid name and '=', at least one character must follow, or there could be no
    // value.
    if (!ValidName(attribute) || at + 1 >= body.size() || body[at] != '=')
      return Fail("nel tag " + Quoted(tag) + " un attributo non ha la forma nome=\"valore\".");
    ++at;
    while (at < body.size() && Blank(body[at])) ++at;
    const char quote = at < body.size() ? body[at] : '\0';
    // The value ends at the same kind of quote that opened it, so the other kind may stand inside.
    const std::size_t close = quote == '"' || quote == '\'' ? body.find(quote, at + 1) : std::string_view::npos;
    if (close == std::string_view::npos)
      return Fail("nel tag " + Quoted(tag) + " un attributo non ha il valore tra virgolette.");
    if (attributes_.count_ == kXmlMaxAttributes)
      return Fail("un elemento ha più di " + std::to_string(kXmlMaxAttributes) + " attributi.", true);
    if (attributes_.names_.size() == attributes_.count_) {
      attributes_.names_.emplace_back();
      attributes_.values_.emplace_back();
    }
    attributes_.names_[attributes_.count_].assign(attribute);
    std::string& value = attributes_.values_[attributes_.count_];
    value.clear();
    const std::string_view raw = body.substr(at + 1, close - at - 1);
    for (std::size_t k = 0; k < raw.size(); ++k) {
      const char c = raw[k];
      // A literal '<' is refused here, but "&lt;" gets through: what AppendReference adds to
      // `value` is not looked at again.
      if (c == '<') return Fail("nel tag " + Quoted(tag) + " il valore di un attributo contiene «<».");
      if (c == '&') {
        const std::size_t end = raw.find(';', k);
        if (end == std::string_view::npos || !AppendReference(raw.substr(k + 1, end - k - 1), value))
          return Fail("nel tag " + Quoted(tag) + " un riferimento non è un carattere né un'entità di XML.");
        k = end;
      } else if (c == '\r' || c == '\n' || c == '\t') {
        value += ' ';  // XML reads a line end or a tab in a value as a blank
        if (c == '\r' && k + 1 < raw.size() && raw[k + 1] == '\n') ++k;
      } else {
        value += c;
      }
    }
    ++attributes_.count_;
    at = close + 1;
  }
  // No attribute twice (sorted when there are many, so the check stays linear).
  std::vector<std::string_view> names(attributes_.names_.begin(),
                                      attributes_.names_.begin() + static_cast<std::ptrdiff_t>(attributes_.count_));
  // Full names are compared, so "id" and "r:id" may stand in the same tag.
  std::sort(names.begin(), names.end());
  if (std::adjacent_find(names.begin(), names.end()) != names.end())
    return Fail("nel tag " + Quoted(tag) + " un attributo è scritto due volte.");
  seen_root_ = true;
  // An element closed in its own tag is never put on the stack; the handler still gets both its
  // Start and its End, unless Start stops the reading.
  if (!empty) open_.emplace_back(name);
  handler_.Start(LocalName(name), attributes_);
  if (empty && !Stopped()) {
    handler_.End(LocalName(name));
    if (open_.empty()) root_closed_ = true;
  }
  return !Stopped();
}

// Takes the next piece; false means that no more should be fed, after an error or because reading
// has stopped or finished.
bool XmlReader::Feed(std::string_view piece) {
  if (Stopped() || finished_) return false;
  // The byte-order mark, however the first pieces cut it.
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  while (offset_ == mark_ && mark_ < kMark.size() && !piece.empty() && piece[0] == kMark[mark_]) {
    piece.remove_prefix(1);
    // offset_ and mark_ stay equal only while all bytes so far belong to the mark, so the same
    // three bytes later in the part are ordinary text.
    ++offset_, ++mark_;
  }
  // The matched bytes are already off the piece and cannot be given back, so a mark begun but not
  // completed is refused here.
  if (mark_ > 0 && mark_ < kMark.size() && !piece.empty()) return Fail("la parte non è testo UTF-8.");
  offset_ += piece.size();
  // Every byte is UTF-8 text: no broken sequence, no control character.
  // The bytes before a bad one are read first, so that the part is refused
  // for its first fault however it was cut into pieces.
  const char* bad = nullptr;
  std::size_t bad_at = piece.size(), bad_line = 0;
  for (std::size_t k = 0; k < piece.size() && bad == nullptr; ++k) {
    // Whole words are skipped only between characters: inside a sequence the next byte must be a
    // continuation, which an ASCII byte is not.
    if (utf8_left_ == 0) {
      while (k + 8 <= piece.size() && PlainWord(piece.data() + k)) k += 8;
      if (k == piece.size()) break;
    }
    const auto b = static_cast<unsigned char>(piece[k]);
    const char* fault = nullptr;
    if (utf8_left_ > 0) {
      // utf8_low_ and utf8_high_ bound the next continuation byte. The lead byte may narrow them
      // for the byte right after it; then they go back to 0x80 to 0xBF.
      if (b < utf8_low_ || b > utf8_high_) fault = "la parte non è testo UTF-8.";
      utf8_low_ = 0x80, utf8_high_ = 0xBF;
      --utf8_left_;
    } else if (b < 0x80) {
      if (b == '\n') ++utf8_line_;
      else if (b < 0x20 && b != '\t' && b != '\r')
        fault = "la parte contiene un carattere di controllo, che XML non ammette.";
    } else if (b >= 0xC2 && b <= 0xDF) {
      utf8_left_ = 1;
    } else if (b == 0xE0) {
      // A lower second byte would write in three bytes a character that fits in two; 0xF0 has the
      // same kind of bound for four bytes.
      utf8_left_ = 2, utf8_low_ = 0xA0;
    } else if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) {
      utf8_left_ = 2;
    } else if (b == 0xED) {
      // Above 0x9F the sequence would be a surrogate, from 0xD800 on. Likewise 0xF4 is bounded at
      // 0x8F, since 0x90 would pass 0x10FFFF.
      utf8_left_ = 2, utf8_high_ = 0x9F;
    } else if (b == 0xF0) {
      utf8_left_ = 3, utf8_low_ = 0x90;
    } else if (b >= 0xF1 && b <= 0xF3) {
      utf8_left_ = 3;
    } else if (b == 0xF4) {
      utf8_left_ = 3, utf8_high_ = 0x8F;
    } else {
      fault = "la parte non è testo UTF-8.";
    }
    if (fault != nullptr) bad = fault, bad_at = k, bad_line = utf8_line_;
  }
  if (!Tokens(piece.substr(0, bad_at))) return false;
  // The line is given outright, because line_ does not count the line feeds of a token still being
  // gathered.
  if (bad != nullptr) return Fail(bad, false, bad_line);
  return true;
}

// Runs the state machine over bytes Feed has checked. A token the piece cuts short stays in token_
// with its state, and the next call goes on from there.
bool XmlReader::Tokens(std::string_view piece) {
  std::size_t at = 0;
  // Appends piece[from, to) to the token, within its limit.
  auto gather = [&](std::size_t from, std::size_t to) {
    // The limit is checked before the append, so token_ never grows past it here.
    if (token_.size() + (to - from) > kXmlMaxTokenBytes)
      return Fail("c'è un tag, un commento o un'istruzione più lungo di " + std::to_string(kXmlMaxTokenBytes >> 20) +
                      " MiB, più di quanto un foglio di calcolo ne scriva mai.",
                  true);
    token_.append(piece.substr(from, to - from));
    return true;
  };
  while (at < piece.size()) {
    switch (state_) {
      case State::kText: {
        const std::size_t next = TextEnd(piece, at);
        if (!TextRun(piece.substr(at, next == std::string_view::npos ? std::string_view::npos : next - at)))
          return false;
        if (Stopped()) return false;
        if (next == std::string_view::npos) return true;
        token_.assign(1, piece[next]);
        // TextRun has just counted the text before the token, so line_ is the line where it
        // begins.
        token_line_ = line_;
        state_ = piece[next] == '<' ? State::kMarkupStart : State::kEntity;
        at = next + 1;
        break;
      }
      case State::kEntity: {
        constexpr std::size_t kLongestReference = 12;  // "&#x10FFFF;" and a little more
        std::size_t k = at;
        // The token's earlier bytes count toward the length too, so cutting a reference into
        // pieces does not lengthen it.
        while (k < piece.size() && k - at + token_.size() <= kLongestReference &&
               (NamePart(static_cast<unsigned char>(piece[k])) || piece[k] == '#'))
          ++k;
        const bool ended = k < piece.size() && piece[k] == ';';
        token_.append(piece.substr(at, k - at));
        // Not ending is an error only if another character stands in the way or the token is too
        // long. If the piece just ran out, as in "&am" before "p;", the state stays and the next
        // piece completes it.
        if (!ended && (k < piece.size() || token_.size() > kLongestReference))
          return Fail("un riferimento " + Quoted(token_) + " non finisce con «;».");
        at = k;
        if (ended) {
          token_ += ';';
          ++at;
          state_ = State::kText;
          if (!Entity() || Stopped()) return false;
        }
        break;
      }
      case State::kMarkupStart: {
        // One byte at a time, until the token's beginning tells its kind: one character after '<'
        // for tags and instructions, more after "<!".
        token_ += piece[at++];
        const std::string_view token = token_;
        if (token[1] == '?') {
          state_ = State::kInstruction;
        } else if (token[1] != '!') {
          // This '>' is already in the token, so the tag state would go on looking for another
          // one.
          if (token[1] == '>') return Fail("c'è un tag senza nome.");
          state_ = State::kTag;
          quote_ = 0;
        } else if (token == "<!--") {
          state_ = State::kComment;
        } else if (token == "<![CDATA[") {
          state_ = State::kCdata;
        } else if (!std::string_view("<!--").starts_with(token) && !std::string_view("<![CDATA[").starts_with(token)) {
          return Fail("c'è una dichiarazione " + Quoted(token_) +
                      " (un tipo di documento), che nessun foglio di calcolo contiene.");
        }
        break;
      }
      case State::kTag: {
        std::size_t k = at;
        bool whole = false;
        while (k < piece.size()) {
          // Inside quotes a '>' does not end the tag, as in <c r="a>b">. quote_ holds the open
          // quote across pieces, so a value cut in two is taken up again.
          if (quote_ != 0) {
            const std::size_t close = piece.find(quote_, k);
            if (close == std::string_view::npos) {
              k = piece.size();
              break;
            }
            quote_ = 0;
            k = close + 1;
            continue;
          }
          const std::size_t stop = piece.find_first_of("\"'>", k);
          if (stop == std::string_view::npos) {
            k = piece.size();
            break;
          }
          k = stop + 1;
          if (piece[stop] == '>') {
            whole = true;
            break;
          }
          quote_ = piece[stop];
        }
        if (!gather(at, k)) return false;
        at = k;
        if (whole && !Markup()) return false;
        break;
      }
      default: {  // a comment, an instruction or a CDATA section: to its end
        const std::string_view end = state_ == State::kComment ? "-->" : state_ == State::kCdata ? "]]>" : "?>";
        // The opening and the end must not share characters: "<!-->" ends in "-->" and "<?>" in
        // "?>", but neither is complete.
        const std::size_t shortest = state_ == State::kComment ? 7 : state_ == State::kCdata ? 12 : 4;
        const std::size_t close = piece.find('>', at);
        const std::size_t to = close == std::string_view::npos ? piece.size() : close + 1;
        if (!gather(at, to)) return false;
        at = to;
        // Each '>' is only a candidate: if the token does not end properly there, the loop goes on
        // gathering after it.
        if (close != std::string_view::npos && token_.size() >= shortest && token_.ends_with(end) && !Markup())
          return false;
        break;
      }
    }
    if (Stopped()) return false;
  }
  return true;
}

bool XmlReader::Finish() {
  // Calling it again gives the same answer and adds no new error.
  if (finished_) return error_.empty();
  finished_ = true;
  if (!error_.empty()) return false;
  // A handler that has what it needs may stop midway, so the checks for a complete part no longer
  // apply.
  if (handler_.Done()) return true;
  if (utf8_left_ > 0) return Fail("la parte non è testo UTF-8.");
  if (state_ != State::kText) return Fail("la parte finisce a metà di un tag.");
  // From the most immediate cause outward: a cut character, a cut token, no element at all, an
  // element left open. For the last, the innermost open one is named.
  if (!seen_root_) return Fail("la parte non ha nessun elemento.");
  if (!open_.empty()) return Fail("la parte finisce prima che l'elemento " + Quoted(open_.back()) + " sia chiuso.");
  return true;
}

}  // namespace giudizio
