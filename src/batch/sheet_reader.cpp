// The parts of a spreadsheet asked for one by one, each read as it arrives.
#include "batch/sheet_reader.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "batch/quoted.h"
#include "batch/sheet_parts.h"
#include "batch/xml_reader.h"

namespace giudizio {

// Drives the reading of a spreadsheet and turns what comes out into a roster. The caller loops
// over NextPart, Feed and EndPart, then calls Take; each part gets a fresh Part, whose XML reader
// is given the handler that parts_ chose. The first failure stays in error_, which stops further
// parts and pieces and makes Take return a message without rows. ReadSheetRoster then applies the
// roster rules to the rows, while ReadSheetNumber and ZipFaultMessage serve number cells and
// damaged archives.
struct SheetReader::Part {
  Part(std::string part_name, XmlHandler& handler) : name(std::move(part_name)), xml(handler) {}
  std::string name;
  XmlReader xml;
  std::size_t bytes = 0;
  bool ended = false;
};

namespace {

// What the reader of part `name` refused it for.
std::string XmlMessage(const std::string& name, const XmlReader& xml) {
  // The reason goes inside brackets in mid-sentence, so its closing full stop is dropped.
  std::string_view reason = xml.error();
  if (reason.ends_with('.')) reason.remove_suffix(1);
  const std::string part = name.empty() ? std::string("il file") : "la parte " + Quoted(name) + " del file";
  if (xml.too_large())
    return part + " non è un foglio di calcolo (" + std::string(reason) +
           "): il file è rovinato, o fatto apposta per bloccare chi lo legge; se è l'elenco della classe, " +
           std::string(kResaveAdvice);
  return part + " non è XML valido (" + std::string(reason) + "): il file è rovinato; " + std::string(kResaveAdvice);
}

}  // namespace

SheetReader::SheetReader(SheetFormat format, std::vector<std::string> part_names, std::string_view sheet,
                         NumberReader number) {
  if (format == SheetFormat::kXlsx) {
    parts_ = XlsxParts(std::move(part_names), sheet, number);
  } else if (format == SheetFormat::kFlatOds) {
    parts_ = OdsParts("", sheet, number);
  } else {
    // parts_ is made even when the part is missing; the error set here keeps NextPart and Take
    // from using it.
    if (std::find(part_names.begin(), part_names.end(), "content.xml") == part_names.end())
      error_ = "nel file manca la parte «content.xml»: il file è rovinato o non è un foglio di calcolo.";
    parts_ = OdsParts("content.xml", sheet, number);
  }
}

// Defined here, where Part and SheetParts are complete types: the unique_ptr members could not
// delete them from the header.
SheetReader::~SheetReader() = default;

bool SheetReader::NextPart(std::string& name) {
  // A caller that goes on without EndPart still has the last part checked for its end.
  if (part_ && !part_->ended) EndPart();
  part_.reset();
  if (!error_.empty()) return false;
  XmlHandler* handler = nullptr;
  if (!parts_->Next(name, handler, error_)) return false;
  part_ = std::make_unique<Part>(name, *handler);
  return true;
}

bool SheetReader::Feed(std::string_view piece) {
  if (!part_ || part_->ended || !error_.empty()) return false;
  // Counted before parsing, over all the part's pieces: 67,108,864 bytes pass, one more is
  // refused.
  part_->bytes += piece.size();
  if (part_->bytes > kSheetMaxPartBytes) {
    error_ = (part_->name.empty() ? std::string("il file") : "la parte " + Quoted(part_->name)) +
             " è troppo grande per un elenco di classe.";
    return false;
  }
  if (part_->xml.Feed(piece)) return true;
  // A stop without an error means that no more of the part is wanted: false is returned but error_
  // stays empty.
  if (!part_->xml.error().empty()) error_ = XmlMessage(part_->name, part_->xml);
  return false;
}

void SheetReader::EndPart(std::string_view problem) {
  if (!part_ || part_->ended) return;
  part_->ended = true;
  if (!error_.empty()) return;
  // The container's problem comes before Finish, which could otherwise blame the XML for a part
  // cut short.
  if (!problem.empty()) {
    error_ = std::string(problem);
    return;
  }
  if (!part_->xml.Finish()) error_ = XmlMessage(part_->name, part_->xml);
}

SheetRows SheetReader::Take() {
  if (part_ && !part_->ended) EndPart();
  SheetRows result;
  if (error_.empty()) result = parts_->Result();
  if (result.error.empty()) result.error = error_;
  // Rows read before a failure are dropped, so that part of a class is not taken for the whole.
  if (!result.error.empty()) {
    result.rows.clear();
    result.hidden_lines.clear();
  }
  return result;
}

bool ReadSheetNumber(std::string_view text, NumberReader convert, double& number) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  text.remove_prefix(at);
  const auto digits = [&](std::size_t& k) {
    const std::size_t from = k;
    while (k < text.size() && text[k] >= '0' && text[k] <= '9') ++k;
    return k > from;
  };
  std::size_t k = 0;
  if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
  bool whole = digits(k);
  if (k < text.size() && text[k] == '.') {
    ++k;
    // digits runs first, whatever `whole` holds, so that k moves past the decimals: «7.» and «.5»
    // pass, «.» alone does not.
    whole = digits(k) || whole;
  }
  if (!whole) return false;
  if (k < text.size() && (text[k] == 'e' || text[k] == 'E')) {
    ++k;
    if (k < text.size() && (text[k] == '-' || text[k] == '+')) ++k;
    if (!digits(k)) return false;
  }
  // Trailing characters refuse the text, blanks included: «7.5 » and «0x10» are no numbers here.
  if (k != text.size()) return false;
  // std::from_chars takes no leading plus, so it is cut: «+7.5» is converted as «7.5».
  return convert(text.starts_with('+') ? text.substr(1) : text, number);
}

std::string ZipFaultMessage(std::string_view fault, std::string_view part) {
  struct Fault {
    std::string_view name, what;
  };
  static constexpr Fault kFaults[] = {
      {"zip", "il file non è un archivio zip completo: forse è stato copiato o scaricato a metà; copialo di nuovo"},
      {"indice", "l'indice del file zip non corrisponde al suo contenuto: il file è rovinato"},
      {"crc", "è rovinata: i suoi dati non corrispondono al controllo del file zip"},
      {"password", "è protetta da una password"},
      {"compressione", "è compressa in un modo che non conosco"},
  };
  // Kept for a fault that is not in the table.
  std::string_view what = part.empty() ? "il file zip è rovinato" : "è rovinata: non si lascia decomprimere";
  for (const Fault& known : kFaults)
    if (known.name == fault) what = known.what;
  const std::string advice = "; se è l'elenco della classe, " + std::string(kResaveAdvice);
  // These texts are whole sentences about the file; the others begin with the verb and need the
  // part's name before them.
  if (fault == "zip" || fault == "indice" || part.empty()) return std::string(what) + advice;
  return "la parte " + Quoted(part) + " del file " + std::string(what) + advice;
}

Roster ReadSheetRoster(SheetRows sheet, std::string_view name, const RosterNeeds& needs) {
  if (!sheet.error.empty()) {
    Roster roster;
    roster.errors.push_back(std::string(name) + ": " + sheet.error);
    roster.bad_lines = 1;
    return roster;
  }
  Roster roster = ReadRosterRows(std::move(sheet.rows), name, needs);
  if (!sheet.hidden_lines.empty() && roster.errors.empty()) {
    // A pupil who left is often a row hidden rather than deleted: read, and said.
    constexpr std::size_t kListed = 20;
    const std::vector<std::size_t>& hidden = sheet.hidden_lines;
    // Three rows give «4, 7 e 9»; with 25, twenty are listed with commas and « e altre 5» closes
    // the list.
    std::string lines;
    for (std::size_t k = 0; k < hidden.size() && k < kListed; ++k)
      lines += (k == 0 ? "" : k + 1 == hidden.size() ? " e " : ", ") + std::to_string(hidden[k]);
    if (hidden.size() > kListed) lines += " e altre " + std::to_string(hidden.size() - kListed);
    const bool one = hidden.size() == 1;
    roster.warnings.push_back(std::string(name) + ": " + (one ? "la riga " : "le righe ") + lines +
                              (one ? " è nascosta nel foglio, e l'ho letta come le altre: se è un alunno che ha "
                                     "lasciato la classe, togli la riga dal foglio."
                                   : " sono nascoste nel foglio, e le ho lette come le altre: se sono alunni che "
                                     "hanno lasciato la classe, togli quelle righe dal foglio."));
  }
  return roster;
}

}  // namespace giudizio
