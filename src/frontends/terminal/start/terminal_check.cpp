// The checks made before the terminal is taken.
#include "frontends/terminal/start/terminal_check.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

// Must stand before curses.h, which reads it to decide whether to declare the wide-character
// functions.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

namespace giudizio {

std::string ShownTerminalName(const char* term) {
  std::string out;
  for (const char* p = term; *p != '\0' && out.size() < 40; ++p) {
    const auto c = static_cast<unsigned char>(*p);
    out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
  }
  return out;
}

namespace {

bool HasString(const char* name) {
  const char* value = tigetstr(name);
  // tigetstr gives null for a string the description lacks and -1 for a name that is no string
  // capability; neither may be dereferenced.
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

TerminalDescription ReadTerminalDescription(const char* term) {
  TerminalDescription description;
  int error = 0;
  // Given a place for the error, setupterm returns a failure instead of ending the program.
  if (term == nullptr || setupterm(term, STDOUT_FILENO, &error) != OK) return description;
  // tigetnum's negative answers (-1 absent, -2 not a number) become 0 colours.
  description.colours = std::max(tigetnum("colors"), 0);
  description.true_colour = tigetflag("RGB") > 0 || tigetflag("Tc") > 0;
  const char* acsc = tigetstr("acsc");
  // Copied now, since the pointer leads into the description that del_curterm frees below.
  if (acsc != nullptr && acsc != reinterpret_cast<const char*>(-1)) description.acsc = acsc;
  TERMINAL* loaded = cur_term;
  set_curterm(nullptr);
  del_curterm(loaded);
  return description;
}

std::optional<std::string> CheckTerminal() {
  if (!isatty(STDIN_FILENO))
    return "giudizio: l'ingresso standard non è un terminale: avvia il programma da una finestra di terminale, "
           "senza redirezioni.";
  if (!isatty(STDOUT_FILENO))
    return "giudizio: l'uscita standard non è un terminale: avvia il programma da una finestra di terminale, "
           "senza redirezioni.";
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0')
    return "giudizio: la variabile d'ambiente TERM non è impostata: non so che terminale sia.";
  const std::string name = ShownTerminalName(term);

  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    if (error == -1) return "giudizio: non trovo la base dati terminfo: non so usare il terminale \"" + name + "\".";
    return "giudizio: il tipo di terminale \"" + name + "\" non è conosciuto (manca la sua descrizione terminfo).";
  }
  const bool is_generic = tigetflag("gn") > 0;
  const bool is_hard_copy = tigetflag("hc") > 0;
  const bool addressing = HasString("cup");
  TERMINAL* loaded = cur_term;
  // The three answers above are read before this, while the description is still loaded.
  set_curterm(nullptr);
  del_curterm(loaded);
  // "dumb" is refused by name whatever its description says, and compared with TERM itself, not
  // the shortened name.
  if (is_generic || is_hard_copy || !addressing || std::strcmp(term, "dumb") == 0)
    return "giudizio: il terminale \"" + name +
           "\" non sa spostare il cursore: serve un terminale a schermo intero (per esempio TERM=xterm-256color).";
  return std::nullopt;
}

}  // namespace giudizio
