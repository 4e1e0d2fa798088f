// Reading and checking the --print options.
#include "app/print/print_options.h"

#include <charconv>
#include <optional>

#include "console/cp437.h"
#include "screens/field_rules.h"

namespace giudizio {

namespace {

constexpr std::string_view kHelp =
    "Uso: giudizio --print --first-name NOME --surname COGNOME --sex m|f --subject MATERIA\n"
    "                      [--narrative | --synthetic] [--count N]\n"
    "\n"
    "Scrive i giudizi sullo standard output, senza le schermate del programma:\n"
    "il giudizio sapientoso come appare nel suo riquadro, giustificato, e il\n"
    "giudizio sintetico riga per riga. Ogni giudizio è estratto a sorte, come\n"
    "quando si preme 1 o 2 nel programma.\n"
    "\n"
    "Opzioni:\n"
    "  --first-name NOME   il nome dell'alunno (al massimo 21 caratteri)\n"
    "  --surname COGNOME   il cognome dell'alunno (al massimo 21 caratteri)\n"
    "  --sex m|f           il sesso dell'alunno: m (maschio) oppure f (femmina)\n"
    "  --subject MATERIA   la materia (al massimo 15 caratteri)\n"
    "  --narrative         solo il giudizio sapientoso\n"
    "  --synthetic         solo il giudizio sintetico\n"
    "  --count N           N giudizi di ogni tipo, estratti ogni volta di nuovo\n"
    "                      (senza --count: uno)\n"
    "  --help              mostra questo aiuto\n"
    "\n"
    "Senza --narrative né --synthetic si ottengono tutti e due, il sapientoso\n"
    "prima del sintetico. Tra un giudizio e l'altro c'è una riga vuota.\n"
    "--sex e --subject servono solo per il giudizio sapientoso.\n"
    "\n"
    "Nomi e materia seguono le regole dei campi del programma: lettere, anche\n"
    "accentate, e spazi (non all'inizio); ogni parola prende l'iniziale\n"
    "maiuscola, la materia è scritta in minuscolo. Un valore con cifre,\n"
    "apostrofi, trattini o troppo lungo è un errore. Il valore si può scrivere\n"
    "anche attaccato all'opzione: --surname=Rossi.\n"
    "\n"
    "Esempi:\n"
    "  giudizio --print --first-name Mario --surname Rossi --sex m --subject storia\n"
    "  giudizio --print --first-name Anna --surname \"De Luca\" --sex f \\\n"
    "           --subject latino --narrative --count 3\n"
    "\n"
    "Stato di uscita: 0 se i giudizi sono scritti, 2 se un'opzione è sbagliata\n"
    "o manca, 1 se lo standard output non si può scrivere.\n";

enum class Field { kFirstName, kSurname, kSex, kSubject, kCount };

struct ValueOption {
  std::string_view name;
  Field field;
};

constexpr ValueOption kValueOptions[] = {
    {"--first-name", Field::kFirstName}, {"--surname", Field::kSurname}, {"--sex", Field::kSex},
    {"--subject", Field::kSubject},      {"--count", Field::kCount},
};

std::string Quoted(std::string_view utf8) { return "«" + std::string(utf8) + "»"; }

// The first character of a UTF-8 text that code page 437 lacks, or the
// message for text that is not UTF-8 at all.
std::string Utf8Problem(std::string_view option, std::string_view utf8) {
  while (!utf8.empty()) {
    const Utf8Step step = DecodeUtf8(utf8);
    if (!step.code_point) return std::string(option) + ": il testo non è in UTF-8 valido.";
    if (!UnicodeToCp437(*step.code_point))
      return std::string(option) + ": il carattere " + Quoted(utf8.substr(0, step.used)) + " non è ammesso.";
    utf8.remove_prefix(step.used);
  }
  return std::string(option) + ": il testo non è valido.";
}

// A name or the subject as the field of `length` would take it, typed in.
std::optional<std::string> FieldValue(std::string_view option, std::string_view utf8, int length,
                                      std::string& error) {
  const std::optional<std::string> typed = Utf8ToCp437(utf8);
  if (!typed) {
    error = Utf8Problem(option, utf8);
    return std::nullopt;
  }
  const FieldOutcome outcome = TypeIntoField(*typed, length);
  switch (outcome.problem) {
    case FieldOutcome::Problem::kNone:
      return outcome.text;
    case FieldOutcome::Problem::kRefused:
      if ((*typed)[outcome.position] == ' ') {
        error = std::string(option) + ": il valore non può cominciare con uno spazio.";
      } else {
        error = std::string(option) + ": il carattere " + Quoted(Cp437ToUtf8(typed->substr(outcome.position, 1))) +
                " non è ammesso (si possono usare lettere, anche accentate, e spazi).";
      }
      return std::nullopt;
    case FieldOutcome::Problem::kCut:
      error = std::string(option) + ": il valore è troppo lungo (al massimo " + std::to_string(length) +
              " caratteri).";
      return std::nullopt;
    case FieldOutcome::Problem::kEmpty:
      error = std::string(option) + ": il valore è vuoto.";
      return std::nullopt;
  }
  return std::nullopt;
}

// Stores one option's value; false with `error` set when it is wrong.
bool Store(const ValueOption& option, std::string_view value, PrintOptions& options, std::string& error) {
  switch (option.field) {
    case Field::kFirstName:
    case Field::kSurname: {
      auto text = FieldValue(option.name, value, kNameFieldLength, error);
      if (!text) return false;
      (option.field == Field::kFirstName ? options.student.first_name : options.student.surname) = *text;
      return true;
    }
    case Field::kSubject: {
      auto text = FieldValue(option.name, value, kSubjectFieldLength, error);
      if (!text) return false;
      options.student.subject = SmallLetters(*text);
      return true;
    }
    case Field::kSex: {
      const std::string sex = SmallLetters(value);
      if (sex != "m" && sex != "f") {
        error = "--sex: il valore dev'essere m oppure f, non " + Quoted(value) + ".";
        return false;
      }
      options.student.sex = sex;
      return true;
    }
    case Field::kCount: {
      std::uint64_t count = 0;
      const auto [end, problem] = std::from_chars(value.data(), value.data() + value.size(), count);
      if (value.empty() || problem != std::errc() || end != value.data() + value.size() || count == 0) {
        error = "--count: il valore dev'essere un numero intero da 1 in su, non " + Quoted(value) + ".";
        return false;
      }
      options.count = count;
      return true;
    }
  }
  return false;
}

}  // namespace

std::string_view PrintHelp() { return kHelp; }

PrintOptionsResult ReadPrintOptions(const std::vector<std::string_view>& arguments) {
  PrintOptionsResult result;
  PrintOptions& options = result.options;
  std::string& error = result.error;
  for (std::string_view argument : arguments) {
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      return result;
    }
  }

  bool only_narrative = false, only_synthetic = false;
  bool given[5] = {};
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    if (argument == "--print") continue;
    if (argument == "--narrative") {
      only_narrative = true;
      continue;
    }
    if (argument == "--synthetic") {
      only_synthetic = true;
      continue;
    }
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
    if (name.size() < argument.size()) {
      value = argument.substr(name.size() + 1);
    } else if (k + 1 < arguments.size() && !arguments[k + 1].starts_with("--")) {
      value = arguments[++k];
    } else {
      error = std::string(option->name) + ": manca il valore.";
      return result;
    }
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
  options.synthetic = only_synthetic || !only_narrative;

  struct Required {
    Field field;
    bool needed;
    std::string_view message;
  };
  const Required required[] = {
      {Field::kFirstName, true, "manca --first-name, il nome dell'alunno."},
      {Field::kSurname, true, "manca --surname, il cognome dell'alunno."},
      {Field::kSex, options.narrative, "manca --sex (m oppure f), che serve per il giudizio sapientoso."},
      {Field::kSubject, options.narrative, "manca --subject, la materia, che serve per il giudizio sapientoso."},
  };
  for (const Required& r : required) {
    if (r.needed && !given[static_cast<int>(r.field)]) {
      error = r.message;
      return result;
    }
  }
  return result;
}

}  // namespace giudizio
