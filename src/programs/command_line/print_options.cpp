// Reading and checking the --print options.
#include "programs/command_line/print_options.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <optional>

#include "batch/pupil_values.h"
#include "batch/quoted.h"
#include "batch/roster.h"
#include "console/cp437.h"
#include "vocabulary/random.h"

namespace giudizio {

namespace {

// Turns the arguments of --print into a PrintOptions, or into the message of the first thing
// wrong, and holds the help text. ReadPrintOptions looks for help first, then walks the arguments
// once, finds each in the tables of switches and value options, and hands every value to Store,
// which judges it by itself. The rules that join several options come after the walk, since the
// options may stand in any order. The duplicate check and those later rules share one array of
// flags indexed by Field. An error ends the reading at once, so the options beside it are only
// partly filled.
constexpr std::string_view kHelp =
    "Uso: giudizio --print --first-name NOME --surname COGNOME --sex m|f\n"
    "                      --subject MATERIA [--narrative | --synthetic]\n"
    "                      [--count N] [--seed N] [--words FILE]\n"
    "     giudizio --print --format png --output FILE.png --first-name NOME\n"
    "                      --surname COGNOME --sex m|f --subject MATERIA\n"
    "                      [--seed N] [--words FILE]\n"
    "     giudizio --print --class ELENCO [--sheet FOGLIO] [--subject MATERIA]\n"
    "                      [--format testo|csv|json|html|xlsx] [--separator SEP]\n"
    "                      [--title TITOLO] [--output FILE] [--plain]\n"
    "                      [--narrative | --synthetic] [--count N] [--seed N]\n"
    "                      [--words FILE]\n"
    "\n"
    "Scrive i giudizi senza le schermate del programma: il giudizio sapientoso\n"
    "come appare nel suo riquadro, giustificato, e il giudizio sintetico riga per\n"
    "riga. Ogni giudizio è estratto a sorte, come quando si preme 1 o 2 nel\n"
    "programma; con --class si ottiene un giudizio per ogni alunno di una classe.\n"
    "\n"
    "Opzioni:\n"
    "  --first-name NOME   il nome dell'alunno (al massimo 40 caratteri)\n"
    "  --surname COGNOME   il cognome dell'alunno (al massimo 40 caratteri)\n"
    "  --sex m|f           il sesso dell'alunno: m (maschio) oppure f (femmina)\n"
    "  --subject MATERIA   la materia (al massimo 60 caratteri); con --class vale\n"
    "                      per gli alunni che nell'elenco non hanno la materia;\n"
    "                      è controllata solo dove un giudizio la usa\n"
    "  --class ELENCO      l'elenco della classe, un file CSV, .xlsx o .ods (- per\n"
    "                      l'ingresso standard): un giudizio per alunno,\n"
    "                      nell'ordine del file\n"
    "  --sheet FOGLIO      il foglio dell'elenco .xlsx o .ods da leggere, per nome o\n"
    "                      per numero (senza --sheet: il primo); anche --foglio\n"
    "  --format FORMATO    testo (il normale, anche text), csv, json, html, xlsx\n"
    "                      oppure png, in maiuscolo o in minuscolo\n"
    "  --separator SEP     il separatore del formato csv: ; (il normale), , oppure\n"
    "                      tab\n"
    "  --title TITOLO      il titolo della pagina html (anche --titolo); senza, il\n"
    "                      nome del file dell'elenco senza l'estensione\n"
    "  --output FILE       scrive il risultato nel FILE invece che sull'uscita\n"
    "                      standard; il FILE cambia solo se tutto è andato bene\n"
    "  --plain             i giudizi in forma semplice, da incollare nel registro\n"
    "                      elettronico: un paragrafo per riga, senza rientri né\n"
    "                      spazi in più, nel testo e nell'html; csv, json e xlsx\n"
    "                      hanno sempre le due forme (anche --semplice)\n"
    "  --narrative         solo il giudizio sapientoso\n"
    "  --synthetic         solo il giudizio sintetico\n"
    "  --count N           N giudizi di ogni tipo (per ogni alunno), estratti ogni\n"
    "                      volta di nuovo (senza --count: uno)\n"
    "  --seed N            parte dal numero N (da 0 a 16.777.215): lo stesso N dà\n"
    "                      sempre gli stessi giudizi; senza --seed ogni volta\n"
    "                      giudizi nuovi\n"
    "  --words FILE        prende le parole dei giudizi anche dal FILE (anche\n"
    "                      --parole; il modello: giudizio --words-template);\n"
    "                      --words '' usa solo le parole originali\n"
    "  --help              mostra questo aiuto\n"
    "\n"
    "Senza --narrative né --synthetic si ottengono tutti e due, il sapientoso\n"
    "prima del sintetico. Tra un giudizio e l'altro c'è una riga vuota.\n"
    "Il sesso e la materia servono solo per il giudizio sapientoso.\n"
    "\n"
    "Nomi e materie si scrivono come nei registri, con le lettere di ogni\n"
    "alfabeto (Ștefan, Łukasz, Nguyễn), spazi, apostrofi e trattini (D'Amico,\n"
    "Anna-Maria); le materie anche con cifre, parentesi, barre, punti, virgole,\n"
    "due punti e & (Lingua inglese - L2, Religione cattolica/Attività alternativa,\n"
    "Lingua straniera: inglese, Arte & immagine). Ogni parola di un\n"
    "nome, e ogni parte dopo un apostrofo o un trattino, prende l'iniziale\n"
    "maiuscola (ROSSI diventa Rossi, ÈRCOLI Èrcoli); la materia è scritta in\n"
    "minuscolo, tranne le sigle in maiuscolo (L2, CLIL); gli spazi in più sono\n"
    "tolti. Un valore con altri segni, o troppo lungo, è un errore. Il valore si\n"
    "può scrivere anche attaccato all'opzione: --surname=Rossi.\n"
    "\n"
    "L'elenco della classe è un file CSV come lo salva un foglio di calcolo o lo\n"
    "esporta il registro elettronico, in UTF-8, UTF-16 o nella codifica di\n"
    "Windows, con il separatore ; , o tabulazione, oppure un foglio .xlsx o .ods.\n"
    "La prima riga può dare i nomi delle colonne, in qualunque ordine e in\n"
    "maiuscolo o minuscolo: nome, cognome, sesso, materia (anche first name,\n"
    "surname, sex, subject, genere, m/f, disciplina, insegnamento), oppure\n"
    "alunno, nominativo o \"cognome e nome\" per cognome e nome in una colonna\n"
    "(ROSSI MARIO, De Luca Anna, o con la virgola: Bianchi Rossi, Maria); le altre\n"
    "colonne non contano. Le righe del titolo sopra (il nome della classe) e le\n"
    "righe vuote non contano. Senza intestazione le colonne sono, in\n"
    "quest'ordine, nome, cognome, sesso e materia. Il sesso si scrive m o f\n"
    "(anche maschio, femmina). Per esempio:\n"
    "\n"
    "  nome;cognome;sesso;materia\n"
    "  Mario;Rossi;m;storia\n"
    "  Anna Maria;D'Amico;f;storia dell'arte\n"
    "  Luca;DELL'ACQUA;M;educazione fisica\n"
    "\n"
    "Ogni riga sbagliata dell'elenco è segnalata come ELENCO:RIGA: messaggio (le\n"
    "prime 20); se ce n'è anche una sola non è scritto nessun giudizio.\n"
    "\n"
    "I formati:\n"
    "  testo   per ogni alunno una riga con nome, cognome e materia, poi i giudizi\n"
    "  csv     una riga per alunno, in UTF-8, da aprire con un foglio di calcolo:\n"
    "          le colonne dell'elenco come sono, poi sapientoso, sapientoso\n"
    "          semplice, sintetico e sintetico semplice\n"
    "  xlsx    un foglio di calcolo con le stesse colonne (solo con --output)\n"
    "  json    un elenco di oggetti, uno per alunno (nome, cognome, sesso, materia,\n"
    "          elenco con le celle dell'elenco, sapientoso e sintetico come elenchi\n"
    "          di righe, sapientoso_semplice e sintetico_semplice), per i programmi\n"
    "  html    una pagina da aprire nel browser e stampare: un riquadro per alunno\n"
    "  png     per un alunno solo (non con --class): l'immagine dello schermo del\n"
    "          programma con i suoi due giudizi, come appare sul PC, da mandare a\n"
    "          un collega (1280 × 960 punti); nomi e materia con le lettere che lo\n"
    "          schermo ha, come nel programma (al massimo 21 caratteri per il nome\n"
    "          e per il cognome, 15 per la materia)\n"
    "Con --count N il csv e l'xlsx hanno N volte le colonne dei giudizi, il json\n"
    "per ogni alunno un elenco giri di N oggetti con i giudizi.\n"
    "\n"
    "Esempi:\n"
    "  giudizio --print --first-name Mario --surname Rossi --sex m --subject storia\n"
    "  giudizio --print --first-name Anna --surname \"De Luca\" --sex f \\\n"
    "           --subject latino --narrative --count 3\n"
    "  giudizio --print --class 3B.csv --format html --output 3B.html\n"
    "  giudizio --print --class 3B.csv --subject storia --format csv \\\n"
    "           --output giudizi.csv\n"
    "  giudizio --print --class 3B.csv --subject storia --format xlsx \\\n"
    "           --output giudizi.xlsx\n"
    "  giudizio --print --format png --output rossi.png --first-name Mario \\\n"
    "           --surname Rossi --sex m --subject storia\n"
    "  giudizio --print --class 3B.csv --subject storia --plain\n"
    "\n"
    "Stato di uscita: 0 se i giudizi sono scritti, 2 se un'opzione è sbagliata\n"
    "o manca o l'elenco ha righe sbagliate, 1 se il risultato non si può scrivere,\n"
    "70 se la memoria finisce.\n";

// One entry for each meaning, not for each spelling: --title and --titolo share kTitle and so
// share one flag in ReadPrintOptions. kFields stays last because its number is the size of the
// flag array; a new entry goes before it and needs a case in Store and a row in kValueOptions.
enum class Field {
  kFirstName,
  kSurname,
  kSex,
  kSubject,
  kCount,
  kClass,
  kFormat,
  kSeparator,
  kOutput,
  kSeed,
  kTitle,
  kSheet,
  kWords,
  kFields
};

// Ties one spelling to its field. Messages built from `name` show the spelling that was typed, so
// a repeated --titolo is reported as --titolo and not as --title.
struct ValueOption {
  std::string_view name;
  Field field;
};

// The names are compared whole, so a shortened option such as --sub is unknown. Two rows with the
// same field are two spellings of one option and may not both be given.
constexpr ValueOption kValueOptions[] = {
    {"--first-name", Field::kFirstName}, {"--surname", Field::kSurname},     {"--sex", Field::kSex},
    {"--subject", Field::kSubject},      {"--count", Field::kCount},         {"--class", Field::kClass},
    {"--format", Field::kFormat},        {"--separator", Field::kSeparator}, {"--output", Field::kOutput},
    {"--seed", Field::kSeed},            {"--title", Field::kTitle},         {"--titolo", Field::kTitle},
    {"--sheet", Field::kSheet},          {"--foglio", Field::kSheet},        {"--words", Field::kWords},
    {"--parole", Field::kWords},
};

// The switches; --semplice is the Italian name of --plain.
enum class Switch { kNarrative, kSynthetic, kPlain };
// These are compared with the whole argument, so a switch takes no value: --plain=x matches no row
// here, nor one among the value options, and ends as an unknown option.
constexpr std::pair<std::string_view, Switch> kSwitches[] = {
    {"--narrative", Switch::kNarrative},
    {"--synthetic", Switch::kSynthetic},
    {"--plain", Switch::kPlain},
    {"--semplice", Switch::kPlain},
};

// The forms of --format, in small letters.
constexpr std::pair<std::string_view, BatchFormat> kFormats[] = {
    {"testo", BatchFormat::kText}, {"text", BatchFormat::kText}, {"csv", BatchFormat::kCsv},
    {"json", BatchFormat::kJson},  {"html", BatchFormat::kHtml}, {"xlsx", BatchFormat::kXlsx},
};

// Lowers the ASCII capitals alone, by their fixed distance of 32: 'C' is 67 and becomes 99, 'c'.
// The bytes of other UTF-8 characters stay as they are, and the locale plays no part.
std::string Small(std::string_view text) {
  std::string small(text);
  for (char& c : small)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return small;
}

// Runs one of the batch rules on the value and keeps the text the rule gives back, not the value
// as typed. On an error `into` keeps what it had, and the rule's message gets the option's name in
// front.
bool StoreValue(std::string_view option, std::string_view value, ValueResult (*rule)(std::string_view),
                std::string& into, std::string& error) {
  const ValueResult result = rule(value);
  if (!result.error.empty()) {
    error = std::string(option) + ": " + result.error;
    return false;
  }
  into = result.text;
  return true;
}

// Reads a whole decimal number without a sign. Empty text, a leading space, "-5" and "+5" give
// nullopt, and so does a number too large for 64 bits, which from_chars reports as out of range
// instead of wrapping round.
std::optional<std::uint64_t> Number(std::string_view value) {
  std::uint64_t number = 0;
  const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), number);
  // The comparison of `end` catches text after the digits: for "12x" from_chars succeeds with 12
  // and stops at the x, one character before the end.
  if (value.empty() || problem != std::errc() || end != value.data() + value.size()) return std::nullopt;
  return number;
}

// Stores one option's value; false with `error` set when it is wrong.
bool Store(const ValueOption& option, std::string_view value, PrintOptions& options, std::string& error) {
  // Each case looks at its own value only. Whether two options go together can't be asked here,
  // because the other one may still be to come.
  switch (option.field) {
    case Field::kFirstName:
      return StoreValue(option.name, value, BatchName, options.student.first_name, error);
    case Field::kSurname:
      return StoreValue(option.name, value, BatchName, options.student.surname, error);
    case Field::kSubject:
      // Kept as typed and not yet checked: the subject matters only if a narrative judgment is
      // wanted, and --synthetic may follow later on the command line.
      options.subject = std::string(value);
      return true;
    case Field::kTitle:
      options.title = std::string(value);
      return true;
    case Field::kSex: {
      const ValueResult sex = BatchSex(value);
      // The rule's message serves only as the sign of failure; the one shown is written here so
      // that it can quote the value.
      if (!sex.error.empty()) {
        error = "--sex: il valore dev'essere m oppure f, non " + Quoted(value) + ".";
        return false;
      }
      options.student.sex = sex.text;
      return true;
    }
    case Field::kCount: {
      const auto count = Number(value);
      // The empty optional is tested first, since *count needs a value. Zero parses well but is
      // refused on its own, as it would ask for no judgments at all.
      if (!count || *count == 0) {
        error = "--count: il valore dev'essere un numero intero da 1 in su, non " + Quoted(value) + ".";
        return false;
      }
      options.count = *count;
      return true;
    }
    case Field::kSeed: {
      const auto seed = Number(value);
      // The limit is checked on the 64-bit number, before the cast to 32 bits. Cast first,
      // 4294967296 would turn into 0 and pass as a good seed.
      if (!seed || *seed > kMaxSeed) {
        error = "--seed: il valore dev'essere un numero intero da 0 a " + ItalianNumber(kMaxSeed) + ", non " +
                Quoted(value) + ".";
        return false;
      }
      options.seed = static_cast<std::uint32_t>(*seed);
      return true;
    }
    case Field::kClass:
      // An empty value does reach this point, from --class= or from an empty quoted argument, so
      // it has to be refused here.
      if (value.empty()) {
        error = "--class: manca il nome del file.";
        return false;
      }
      options.class_file = std::string(value);
      return true;
    case Field::kSheet:
      if (value.empty()) {
        error = "--sheet: manca il nome o il numero del foglio.";
        return false;
      }
      options.sheet = std::string(value);
      return true;
    case Field::kWords:
      // Empty is a meaning of its own here and is stored, unlike for --class, --sheet and
      // --output. The optional keeps it apart from the option not being given.
      options.words = std::string(value);
      return true;
    case Field::kOutput:
      if (value.empty()) {
        error = "--output: manca il nome del file.";
        return false;
      }
      // "-" leaves `output` unset, the same state as without the option, so the result goes to
      // standard output. The option still counts as given, and a second --output is refused.
      if (value != "-") options.output = std::string(value);
      return true;
    case Field::kFormat: {
      const std::string small = Small(value);
      // The picture is a flag beside `format`, which keeps its default kText. Code that looks at
      // `format` must therefore look at `picture` too.
      if (small == "png") {
        options.picture = true;
        return true;
      }
      for (const auto& [name, format] : kFormats) {
        if (small == name) {
          options.format = format;
          return true;
        }
      }
      error = "--format: il formato dev'essere testo, csv, json, html, xlsx oppure png, non " + Quoted(value) + ".";
      return false;
    }
    case Field::kSeparator:
      // Accepts the tab character itself as well as the word. The comparisons are with whole
      // strings, so front() is the entire value; ";;" matches none of them and is refused.
      if (value == ";" || value == "," || value == "\t") {
        options.separator = value.front();
      } else if (value == "tab") {
        options.separator = '\t';
      } else {
        error = "--separator: il separatore dev'essere ; , oppure tab, non " + Quoted(value) + ".";
        return false;
      }
      return true;
    // No row of kValueOptions carries kFields; the case is there so that the switch names every
    // entry of the enum.
    case Field::kFields:
      break;
  }
  return false;
}

}  // namespace

// The view is of a string literal, so it stays valid for the whole run.
std::string_view PrintHelp() { return kHelp; }

// Success is an empty `error`, and the caller must test it before using the options. Values are
// copied into the result's own strings, so the argument views need to live only as long as the
// call.
PrintOptionsResult ReadPrintOptions(const std::vector<std::string_view>& arguments) {
  PrintOptionsResult result;
  // Both names refer into `result`, so every early return carries the message without any copying.
  PrintOptions& options = result.options;
  std::string& error = result.error;
  // A pass of its own, so that help wins over any mistake before or after it. It looks at every
  // argument, even one in the place of a value: "--surname -h" shows the help.
  for (std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return result;
    }
  }

  bool only_narrative = false, only_synthetic = false;
  // One flag for each field, true once the option has been met. The options alone could not tell
  // this: a `count` of 1 may be the default or may have been typed.
  bool given[static_cast<int>(Field::kFields)] = {};
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    if (argument == "--print") continue;
    const auto which = std::find_if(std::begin(kSwitches), std::end(kSwitches),
                                    [&](const auto& entry) { return entry.first == argument; });
    // A switch only sets its flag to true, so giving it twice changes nothing and is no error,
    // unlike a repeated value option.
    if (which != std::end(kSwitches)) {
      (which->second == Switch::kNarrative   ? only_narrative
       : which->second == Switch::kSynthetic ? only_synthetic
                                             : options.plain) = true;
      continue;
    }
    // Without '=' find gives npos and the name is the whole argument. Only the first '=' divides,
    // so --title=a=b has the name --title and the value "a=b".
    const std::string_view name = argument.substr(0, argument.find('='));
    const ValueOption* option = nullptr;
    for (const ValueOption& candidate : kValueOptions)
      if (candidate.name == name) option = &candidate;
    if (option == nullptr) {
      error = argument.starts_with("-") ? "opzione sconosciuta: " + Quoted(argument) + "."
                                        : "argomento inatteso: " + Quoted(argument) + ".";
      return result;
    }
    std::string_view value;
    // A name shorter than the argument means there was an '='. Otherwise the next argument is the
    // value, unless it starts with "--": "--surname --sex m" reports a missing surname instead of
    // taking "--sex" for one. A single "-" is accepted, as --class needs it, and a value that does
    // start with "--" can be given only in the form with '='.
    if (name.size() < argument.size()) {
      // For "--title=" the start equals the argument's length, which substr allows, and the value
      // is empty. Whether empty is acceptable is left to Store.
      value = argument.substr(name.size() + 1);
    } else if (k + 1 < arguments.size() && !arguments[k + 1].starts_with("--")) {
      // Moves the loop's own index on, so that the value is not read again as an option in the
      // next round.
      value = arguments[++k];
    } else {
      error = std::string(option->name) + ": manca il valore.";
      return result;
    }
    // Indexed by the field and not by the spelling, so "--title A --titolo B" is caught as the
    // same option given twice.
    bool& seen = given[static_cast<int>(option->field)];
    if (seen) {
      error = std::string(option->name) + ": l'opzione è data più di una volta.";
      return result;
    }
    seen = true;
    if (!Store(*option, value, options, error)) return result;
  }

  // Both judgments unless only one is asked for (asking for both is the same).
  options.narrative = only_narrative || !only_synthetic;
  // With --narrative alone this is false || !true, so false, while `narrative` is true. With
  // neither switch or with both, the two come out true.
  options.synthetic = only_synthetic || !only_narrative;

  // Tells whether an option was typed, whatever its value: "--count 1" counts as given although 1
  // is the default.
  auto has = [&](Field field) { return given[static_cast<int>(field)]; };
  // Asked after the walk, so that --sheet may stand before --class.
  if (has(Field::kSheet) && !options.class_file) {
    error = "--sheet vale solo con --class, per un elenco .xlsx o .ods.";
    return result;
  }
  // The format is kText unless another was chosen, so --separator without --format is refused, and
  // with png too, since that leaves `format` alone.
  if (has(Field::kSeparator) && options.format != BatchFormat::kCsv) {
    error = "--separator vale solo con --format csv.";
    return result;
  }
  if (has(Field::kTitle) && options.format != BatchFormat::kHtml) {
    error = "--title vale solo con --format html.";
    return result;
  }
  // The subject is the option's own value, for one pupil or for every pupil
  // of a class without one: a bad one is the option's error.
  if (options.subject && options.narrative &&
      !StoreValue("--subject", *options.subject, BatchSubject, options.student.subject, error))
    return result;
  if (options.picture) {
    // Picks the first option that can't go with a picture, in this fixed order and not in that of
    // the command line; an empty text means there is none. It tests what was typed, not the
    // outcome: --count 1 is refused, and so is --narrative together with --synthetic, though both
    // would ask for just what the picture holds.
    const std::string_view refused = has(Field::kClass) ? "--class"
                                     : only_narrative   ? "--narrative"
                                     : only_synthetic   ? "--synthetic"
                                     : has(Field::kCount) ? "--count"
                                     : options.plain      ? "--plain"
                                                          : "";
    if (!refused.empty()) {
      error = std::string(refused) +
              " non si usa con --format png: l'immagine è lo schermo del programma per un alunno solo, con un "
              "giudizio sapientoso e uno sintetico.";
      return result;
    }
  }
  // The pupil's own options would compete with the roster's columns, so they are refused.
  // --subject is not among them because it fills in for pupils without one. The return below skips
  // the checks for required options, which concern a single pupil.
  if (options.class_file) {
    for (const ValueOption& option : kValueOptions) {
      if ((option.field == Field::kFirstName || option.field == Field::kSurname || option.field == Field::kSex) &&
          has(option.field)) {
        error = std::string(option.name) + " non si usa con --class: nome, cognome e sesso vengono dall'elenco.";
        return result;
      }
    }
    return result;
  }

  // An option a single pupil may need, whether this run needs it, and the message when it is
  // absent.
  struct Required {
    Field field;
    bool needed;
    std::string_view message;
  };
  // The order decides which message comes first when several are missing. Sex and subject depend
  // on `narrative`: with --synthetic alone, a first name and a surname are enough.
  const Required required[] = {
      {Field::kFirstName, true, "manca --first-name, il nome dell'alunno (o --class, l'elenco della classe)."},
      {Field::kSurname, true, "manca --surname, il cognome dell'alunno."},
      {Field::kSex, options.narrative, "manca --sex (m oppure f), che serve per il giudizio sapientoso."},
      {Field::kSubject, options.narrative, "manca --subject, la materia, che serve per il giudizio sapientoso."},
  };
  for (const Required& r : required) {
    // Being given is enough here, since a value that was refused has already ended the reading
    // above.
    if (r.needed && !has(r.field)) {
      error = r.message;
      return result;
    }
  }
  return result;
}

}  // namespace giudizio
