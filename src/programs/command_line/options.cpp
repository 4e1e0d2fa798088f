// The command line's options and their texts, in Italian like everything a
// teacher reads.
#include "programs/command_line/options.h"

#include <algorithm>

#include "app/version.h"
#include "batch/quoted.h"
#include "words/words_template.h"

namespace giudizio {

// Turns the command line into an Options value and answers the actions that need no screen.
// ParseOptions walks the arguments from left to right: flags are gathered, while help, version,
// the words template or an error ends the walk at once, so the earliest of these decides the
// action. The caller looks at the action first and passes on to AnswerOptions what is neither a
// run nor a print. AnswerOptions builds the text and gives the exit status, with answers going to
// the output stream and errors to the error stream.
Options ParseOptions(const std::vector<std::string_view>& arguments) {
  Options options;
  // This search comes before the walk, so an argument that is an error here but belongs to the
  // print mode does not stop the run. It also looks at places where a value could stand: "--words
  // --print" is a print run. The other fields keep their defaults, because RunPrintMode reads argv
  // again by itself.
  if (std::find(arguments.begin(), arguments.end(), "--print") != arguments.end()) {
    options.action = Options::Action::kPrint;
    return options;
  }
  for (std::size_t k = 0; k < arguments.size(); ++k) {
    const std::string_view argument = arguments[k];
    if (argument == "--help") {
      options.action = Options::Action::kHelp;
      return options;
    }
    if (argument == "--version") {
      options.action = Options::Action::kVersion;
      return options;
    }
    // --simboli is the option's first, Italian name, still accepted.
    if (argument == "--symbols" || argument == "--simboli") {
      options.symbols = true;
      continue;
    }
    if (argument == "--window") {
      options.window = true;
      continue;
    }
    if (argument == "--square-pixels") {
      options.square_pixels = true;
      continue;
    }
    if (argument == "--words-template") {
      options.action = Options::Action::kWordsTemplate;
      return options;
    }
    // Without a '=' find gives npos and the name is the whole argument. Only the first '=' splits,
    // so "--words=a=b.txt" has the name "--words" and the value "a=b.txt".
    const std::string_view name = argument.substr(0, argument.find('='));
    if (name == "--words" || name == "--parole") {
      // Both spellings fill the same field, so "--words a --parole b" is refused too. An empty
      // value counts as given, because the optional is set even then.
      if (options.words) {
        options.action = Options::Action::kError;
        options.error = std::string(name) + ": l'opzione è data due volte.";
        return options;
      }
      // A name shorter than the argument means there was a '='. The value then starts after it and
      // may be empty: "--words=" has 8 characters, and substr(8) gives "", which is kept as a set
      // but empty value.
      if (name.size() < argument.size()) {
        options.words = std::string(argument.substr(name.size() + 1));
      } else if (k + 1 < arguments.size() && !arguments[k + 1].starts_with("--")) {
        // The increment consumes the value, so that the loop does not read it as an argument of
        // its own: with "--words a.txt --window" k goes from 0 to 1 here and the loop goes on at
        // 2. A next argument that starts with "--" is not taken as the value; such a file name has
        // to be written after '='.
        options.words = std::string(arguments[++k]);
      } else {
        options.action = Options::Action::kError;
        options.error = std::string(name) + ": manca il nome del file.";
        return options;
      }
      continue;
    }
    // The flags above are compared whole, so "--window=1" ends here as well. The full argument is
    // kept for ErrorText to quote.
    options.action = Options::Action::kError;
    options.wrong_argument = std::string(argument);
    return options;
  }
  return options;
}

// Skips argv[0]. The views point into argv without copying; what Options keeps is copied into
// strings, so the result does not depend on the vector made here.
Options ParseOptions(int argc, char** argv) {
  std::vector<std::string_view> arguments;
  for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
  return ParseOptions(arguments);
}

// One literal that the compiler joins from its pieces, so each line needs its own \n. The options
// named here have to be kept in step with ParseOptions by hand, and the print mode's own options
// are left to its separate help.
std::string HelpText() {
  return "Uso: giudizio [--symbols] [--window [--square-pixels]] [--words FILE]\n"
         "     giudizio --print [OPZIONI...]\n"
         "     giudizio --words-template\n"
         "Compone per caso giudizi scolastici umoristici su un alunno.\n"
         "\n"
         "Senza opzioni il programma si apre nel terminale (in una finestra se non\n"
         "c'è un terminale ma c'è uno schermo grafico): dopo il titolo chiede\n"
         "nome, cognome e sesso dell'alunno e la materia, poi scrive il giudizio\n"
         "sapientoso e il giudizio sintetico. I tasti:\n"
         "  1 o F1   un nuovo giudizio sapientoso\n"
         "  2 o F2   un nuovo giudizio sintetico\n"
         "  3 o F3   cambia l'alunno\n"
         "  4 o F4   cambia la materia\n"
         "  Esc      FINISCO, RICOMINCIO o CONTINUO\n"
         "  ogni altro tasto mostra o nasconde il menu\n"
         "Valgono anche i tasti del terminale, come li imposta stty:\n"
         "  Ctrl+C   interrompe il programma (*Break*, stato 130)\n"
         "  Ctrl+\\   lo termina come SIGQUIT\n"
         "  Ctrl+Z   lo sospende; fg lo riprende\n"
         "\n"
         "Opzioni:\n"
         "  --print      scrive i giudizi senza schermo, per un alunno o per tutta\n"
         "               una classe (--class ELENCO, in testo, csv, json, html o xlsx);\n"
         "               le sue opzioni: giudizio --print --help\n"
         "  --symbols    mostra il titolo grafico con simboli di testo anche dove\n"
         "               il terminale saprebbe mostrarne i pixel (anche --simboli)\n"
         "  --window     apre il programma in una finestra, con i pixel esatti del\n"
         "               PC; F11 o Alt+Invio: a tutto schermo e ritorno;\n"
         "               Ctrl+Pausa interrompe il programma\n"
         "  --square-pixels  nella finestra, pixel quadrati invece della forma\n"
         "               del monitor 4:3 del PC\n"
         "  --words FILE prende le parole dei giudizi anche dal FILE (anche --parole):\n"
         "               le liste che il FILE scrive prendono il posto di quelle\n"
         "               originali o si aggiungono, le altre restano; --words ''\n"
         "               usa solo le parole originali\n"
         "  --words-template  scrive le liste originali nella forma di un file di\n"
         "               parole, con una nota su ogni lista, e esce\n"
         "  --help       mostra questo aiuto ed esce\n"
         "  --version    mostra la versione ed esce\n"
         "\n"
         "Il titolo grafico appare in pixel nei terminali che sanno mostrarli\n"
         "(sixel o grafica kitty), altrimenti e dentro tmux in simboli di testo.\n"
         "La variabile d'ambiente GIUDIZIO_GRAPHICS=symbols fa come --symbols;\n"
         "GIUDIZIO_GRAPHICS=blocks usa soltanto i simboli a blocchi, che ogni font\n"
         "del terminale ha, GIUDIZIO_GRAPHICS=sextants anche i sestanti, che di\n"
         "solito compaiono solo nei terminali che li disegnano da sé (kitty, foot,\n"
         "WezTerm, GNOME Terminal e gli altri su VTE, Windows Terminal);\n"
         "GIUDIZIO_GRAPHICS=sixel o GIUDIZIO_GRAPHICS=kitty sceglie i pixel senza\n"
         "chiederlo al terminale. Valgono anche i nomi di prima: GIUDIZIO_GRAFICA\n"
         "al posto di GIUDIZIO_GRAPHICS, simboli, blocchi e sestanti al posto di\n"
         "symbols, blocks e sextants.\n"
         "\n"
         "Senza --words vale il file della variabile GIUDIZIO_WORDS, e senza questa\n"
         "il file $XDG_CONFIG_HOME/giudizio/parole.txt (di solito\n"
         "~/.config/giudizio/parole.txt) se c'è: le parole di un insegnante valgono\n"
         "così nel terminale, nella finestra e con --print. Un file con errori non\n"
         "fa partire niente: ogni riga sbagliata ha il suo messaggio.\n"
         "\n"
         "Il terminale deve avere almeno 80 colonne e 25 righe; in uno più grande\n"
         "lo schermo sta al centro. Se la localizzazione non è in UTF-8, il\n"
         "programma chiede al terminale se lo è; GIUDIZIO_CHARSET=utf-8 o\n"
         "GIUDIZIO_CHARSET=ascii lo decide senza chiedere.\n"
         "\n"
         "Stato di uscita: 0 quando il programma finisce con FINISCO o si chiude\n"
         "la finestra, 1 dopo un errore, 2 se la riga di comando o il file di parole\n"
         "è sbagliato o il terminale non è adatto (o la finestra non si apre), 70\n"
         "dopo un errore interno inatteso, 130 se il programma è interrotto con\n"
         "Ctrl+C o da SIGINT (nella finestra con Ctrl+Pausa); dopo gli altri\n"
         "segnali che terminano un processo, 128 più il numero del segnale.\n";
}

std::string VersionText() { return std::string("giudizio ") + GIUDIZIO_VERSION + "\n"; }

// A message in options.error goes first; wrong_argument is used only when there is none.
// ParseOptions fills just one of the two for an error.
std::string ErrorText(const Options& options) {
  // Worded as the --print options' parser words it.
  if (!options.error.empty()) return "giudizio: " + options.error + "\nPer l'elenco delle opzioni: giudizio --help\n";
  // A single dash is enough: "-x" is reported as an unknown option, "x" as an unexpected argument.
  const bool looks_like_option = options.wrong_argument.starts_with("-");
  return std::string("giudizio: ") + (looks_like_option ? "opzione sconosciuta" : "argomento inatteso") + ": " +
         Quoted(options.wrong_argument) + ".\n" + "Per l'elenco delle opzioni: giudizio --help\n";
}

namespace {

// A text on standard output; a failed write (a full disk, a closed pipe) is
// reported, not passed over.
int WriteAnswer(const std::string& text, std::ostream& out, std::ostream& err) {
  out << text;
  // The stream may hold the text in its buffer, so a failure can show only at the flush. An error
  // of the insertion above stays set in the stream, and this one test catches both.
  if (out.flush()) return 0;
  err << "giudizio: impossibile scrivere sull'uscita standard\n";
  return 1;
}

}  // namespace

int AnswerOptions(const Options& options, std::ostream& out, std::ostream& err) {
  // There is no default case, so a compiler that warns about unhandled enumerators can point here
  // when an action is added.
  switch (options.action) {
    case Options::Action::kHelp:
      return WriteAnswer(HelpText(), out, err);
    case Options::Action::kVersion:
      return WriteAnswer(VersionText(), out, err);
    case Options::Action::kWordsTemplate:
      return WriteAnswer(WordsTemplate(), out, err);
    case Options::Action::kError:
      err << ErrorText(options);
      return 2;
    case Options::Action::kRun:
    case Options::Action::kPrint:
      break;
  }
  // Reached for the two actions that the caller must run itself; they write nothing here and give
  // the status of a wrong command line.
  return 2;
}

}  // namespace giudizio
