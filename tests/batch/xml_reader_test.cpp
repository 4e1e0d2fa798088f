// The XML reader as a table: each document's events (or the reason it is
// refused), the same whether it arrives whole or a byte at a time.
#include "batch/xml_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace giudizio {
namespace {

// The events as one text: <name a=v>, the text, </name>.
class Recorder : public XmlHandler {
 public:
  // Public, so that the tests compare it directly. Whatever the reader reports is appended here in
  // the order it comes.
  std::string events;
  void Start(std::string_view name, const XmlAttributes& attributes) override {
    events += "<" + std::string(name);
    // Attributes are shown in the order a, b, c, not as written, and others are passed over. Get
    // gives null for one that is absent, while an empty value still shows as « b=».
    for (const char* attribute : {"a", "b", "c"})
      if (const char* value = attributes.Get(attribute)) events += std::string(" ") + attribute + "=" + value;
    events += ">";
  }
  void End(std::string_view name) override { events += "</" + std::string(name) + ">"; }
  // Nothing marks where one call ends and the next begins, so text handed over in several bits
  // reads the same as text in one.
  void Text(std::string_view text) override { events += text; }
};

// The events, or "!" and the reason the document was refused.
std::string Read(std::string_view xml, std::size_t piece) {
  Recorder recorder;
  XmlReader reader(recorder);
  // Starts true so that an empty document, which gets no Feed, still goes to Finish and is refused
  // there.
  bool fed = true;
  for (std::size_t at = 0; at < xml.size() && fed; at += piece) fed = reader.Feed(xml.substr(at, piece));
  // If Feed took everything, Finish has the last word, as with an element left open. If Feed
  // stopped, the document is refused only when there is an error: a handler that is done stops it
  // too, without one.
  if (fed ? !reader.Finish() : !reader.error().empty()) return "!" + reader.error();
  return recorder.events;
}

TEST(XmlReader, EventsWhateverThePieces) {
  struct Case {
    std::string xml, events;
  };
  // Prefixes are dropped from names. In an attribute a tab or a CRLF becomes one blank, but a line
  // end written as &#10; stays; in text CRLF and a lone CR both become a line feed. In the comment
  // «-- >» does not close it, and CDATA keeps its «&amp;» as it stands. Among the refused,
  // \xED\xA0\x80 is a surrogate put into UTF-8 form, which UTF-8 forbids.
  const std::vector<Case> cases = {
      {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<a/>", "<a></a>"},
      {"\xEF\xBB\xBF<a>x</a>", "<a>x</a>"},
      {"<x:a x:b='1' c = \"2\">t<b/>u</x:a>", "<a b=1 c=2>t<b></b>u</a>"},
      {"<a>&lt;&gt;&amp;&quot;&apos;&#233;&#xE8;&#x1F600;</a>", "<a><>&\"'éè😀</a>"},
      {"<a b=\"x&amp;y&#10;z\tw\r\nv\"/>", "<a b=x&y\nz w v></a>"},
      {"<a>1\r\n2\r3\n</a>", "<a>1\n2\n3\n</a>"},
      {"<a><!-- <b> -- > --><?pi <c> ?><![CDATA[<d>&amp;]]></a>", "<a><d>&amp;</a>"},
      {"<a b=\"x>y\" c='\"'>z</a>", "<a b=x>y c=\">z</a>"},
      {"<a>Zoë — 3ª</a >", "<a>Zoë — 3ª</a>"},
      // Refused, each with its reason.
      {"<a><b></a></b>", "!riga 1: il tag «</a>» non chiude l'elemento «b» aperto."},
      {"<a>", "!riga 1: la parte finisce prima che l'elemento «a» sia chiuso."},
      {"", "!riga 1: la parte non ha nessun elemento."},
      {"<a></a><b/>", "!riga 1: dopo l'elemento principale c'è un altro elemento."},
      {"x<a/>", "!riga 1: c'è del testo fuori dall'elemento principale."},
      {"<a>&nbsp;</a>", "!riga 1: il riferimento «&nbsp;» non è un carattere né un'entità di XML."},
      {"<a>&#0;</a>", "!riga 1: il riferimento «&#0;» non è un carattere né un'entità di XML."},
      {"<a>& b</a>", "!riga 1: un riferimento «&» non finisce con «;»."},
      {"<a>&ampx</a>", "!riga 1: un riferimento «&ampx» non finisce con «;»."},
      {"<a b=1/>", "!riga 1: nel tag «<a b=1/>» un attributo non ha il valore tra virgolette."},
      {"<a b=\"1\"b=\"2\"/>", "!riga 1: nel tag «<a b=\"1\"b=\"2\"/>» gli attributi non sono separati da spazi."},
      {"<a b=\"1\" b=\"2\"/>", "!riga 1: nel tag «<a b=\"1\" b=\"2\"/>» un attributo è scritto due volte."},
      {"<a b=\"<\"/>", "!riga 1: nel tag «<a b=\"<\"/>» il valore di un attributo contiene «<»."},
      {"<1a/>", "!riga 1: il tag «<1a/>» non ha un nome valido."},
      {"\n\n<a>\xC3</a>", "!riga 3: la parte non è testo UTF-8."},
      {"<a>\xED\xA0\x80</a>", "!riga 1: la parte non è testo UTF-8."},
      {"<a>\x01</a>", "!riga 1: la parte contiene un carattere di controllo, che XML non ammette."},
      {"<!DOCTYPE a [<!ENTITY x \"y\">]><a>&x;</a>",
       "!riga 1: c'è una dichiarazione «<!D» (un tipo di documento), che nessun foglio di calcolo contiene."},
      {"<a><!-- never closed", "!riga 1: la parte finisce a metà di un tag."},
  };
  for (const Case& c : cases) {
    // Size plus one hands the document over whole. One byte at a time cuts every tag, reference
    // and longer character, and three cuts them at other places.
    for (const std::size_t piece : {c.xml.size() + 1, std::size_t{1}, std::size_t{3}})
      EXPECT_EQ(Read(c.xml, piece), c.events) << c.xml << " in pieces of " << piece;
  }
}

TEST(XmlReader, ATokenPastItsLimitIsRefusedAtOnce) {
  // Each token a little past the limit, its end never reached: the reader
  // stops as soon as the limit is passed, with the same reason.
  const std::string big(kXmlMaxTokenBytes, 'x');
  // One attribute more than the limit, with names that all differ, so the refusal cannot come from
  // an attribute written twice.
  const std::string attributes = [] {
    std::string many;
    for (std::size_t k = 0; k <= kXmlMaxAttributes; ++k) many += " a" + std::to_string(k) + "=\"\"";
    return many;
  }();
  // A comment, an instruction, a tag name, an attribute value and a CDATA section. The filler
  // alone is as long as the limit, and the opening marks take it past.
  for (const std::string& start : {"<a><!--" + big, "<a><?pi " + big, "<a><b" + big, "<a><b c=\"" + big,
                                   "<a><![CDATA[" + big}) {
    Recorder recorder;
    XmlReader reader(recorder);
    // The label is cut to 12 characters, or a failure would print a megabyte of x.
    EXPECT_FALSE(reader.Feed(start)) << start.substr(0, 12);
    EXPECT_TRUE(reader.too_large());
    EXPECT_EQ(reader.error(), "riga 1: c'è un tag, un commento o un'istruzione più lungo di 1 MiB, più di quanto un "
                              "foglio di calcolo ne scriva mai.");
  }
  Recorder recorder;
  XmlReader reader(recorder);
  EXPECT_FALSE(reader.Feed("<a" + attributes + "/>"));
  EXPECT_TRUE(reader.too_large());
  // One level more than the limit, in short tags. The elements are left open, but that is found
  // out only at Finish, so a refusal from Feed is about the depth.
  std::string deep;
  for (std::size_t k = 0; k <= kXmlMaxDepth; ++k) deep += "<a>";
  // A fresh reader, as the one above has already refused its document. The recorder can be shared
  // because its events are not compared here.
  XmlReader nested(recorder);
  EXPECT_FALSE(nested.Feed(deep));
  EXPECT_TRUE(nested.too_large());
}

TEST(XmlReader, AHandlerThatIsDoneStopsTheReading) {
  class FirstElement : public Recorder {
   public:
    // Becomes true with the first event, which is the start of «a».
    bool Done() const override { return !events.empty(); }
  } first;
  XmlReader reader(first);
  // False here means stopped, not refused: «b» is not reported, there is no error, and Finish
  // accepts the document although «a» was not closed. A caller has to look at error() to tell the
  // two apart.
  EXPECT_FALSE(reader.Feed("<a><b>"));
  EXPECT_TRUE(reader.error().empty());
  EXPECT_TRUE(reader.Finish());
  EXPECT_EQ(first.events, "<a>");
}

}  // namespace
}  // namespace giudizio
