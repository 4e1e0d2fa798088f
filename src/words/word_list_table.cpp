// The 21 lists' headings, widths and the template's notes.
#include "words/word_list_table.h"

#include <array>
#include <cstddef>
#include <stdexcept>

namespace giudizio {

namespace {

using enum ListPanel;

// The lengths are the built-in lists' longest entries, rounded up: a judgment
// made of a teacher's longest entries fills its panel about as the built-in
// ones do. The synthetic panel's are its width: the authority and its colon
// share one line of 22, "che " and the action another, a rhyme word and its
// full stop a third.
constexpr std::array<WordListInfo, 21> kLists = {{
    {"Epiteti", kNarrative, 25,
     "Come si chiama l'alunno, dopo «Questo» (per un'alunna «Questa», e l'ultima lettera dell'epiteto diventa «a»)."},
    {"Comportamenti", kNarrative, 50,
     "Che cosa fa o com'è l'alunno: nel secondo paragrafo, dopo l'epiteto, e di nuovo nell'ultima frase "
     "(«Fu così che capii che Nome Cognome …»)."},
    {"Connettivi", kNarrative, 40,
     "Uniscono il comportamento alla frase che segue e vanno subito dopo di esso, senza spazio: ognuno comincia con "
     "uno spazio o con un segno di punteggiatura. Tra virgolette tengono gli spazi all'inizio e alla fine."},
    {"Doti", kNarrative, 20,
     "Verbi di avere o di mancare, seguiti da « di » e da una facoltà (per un'alunna una «o» finale diventa «a»)."},
    {"Facoltà", kNarrative, 40, "Qualità, doti e guai, dopo « di »; poi viene il punto."},
    {"Tempi", kNarrative, 35, "Aprono l'aneddoto del terzo paragrafo, dopo l'osservazione."},
    {"Circostanze", kNarrative, 50, "Il tempo, l'umore e la situazione, tra parentesi nel terzo paragrafo."},
    {"Luoghi", kNarrative, 30, "Dove eravamo, dopo «ci trovavamo»."},
    {"Domande", kNarrative, 60,
     "La domanda all'alunno: la segue la materia, dopo uno spazio, e poi «?»; per questo finisce con una lettera "
     "(per esempio «hai il libro di»)."},
    {"Risposte", kNarrative, 60, "La risposta dell'alunno, tra « e »."},
    {"Osservazioni", kNarrative, 50, "Le frasi dell'insegnante che aprono il terzo paragrafo."},
    {"Autorità", kSynthetic, 21,
     "Chi è citato nel giudizio sintetico, dopo «Come dice» e prima dei due punti, nella colonna di destra."},
    {"Azioni", kSynthetic, 18, "Dopo «che » nel giudizio sintetico: portano alla parola in rima."},
    {"Rime in -oni", kSynthetic, 21, "Parole in rima con il cognome che finisce con la prima desinenza."},
    {"Rime in -ucci", kSynthetic, 21, "Parole in rima con il cognome che finisce con la seconda desinenza."},
    {"Rime in -ani", kSynthetic, 21, "Parole in rima con il cognome che finisce con la terza desinenza."},
    {"Rime in -ini", kSynthetic, 21, "Parole in rima con il cognome che finisce con la quarta desinenza."},
    {"Rime in -etti", kSynthetic, 21, "Parole in rima con il cognome che finisce con la quinta desinenza."},
    {"Rime in -elli", kSynthetic, 21, "Parole in rima con il cognome che finisce con la sesta desinenza."},
    {"Desinenze", kSynthetic, 5,
     "Le sei desinenze delle rime, nell'ordine delle liste «Rime in -…»: un cognome che finisce con una di esse rima "
     "con la sua lista, agli altri se ne aggiunge una. Lettere minuscole senza accenti; le prime tre cominciano con "
     "a, o oppure u, le altre tre con e oppure i (così Rocca diventa Rocconi e Rocchetti)."},
    {"Circostanze scolastiche", kNarrative, 50,
     "Situazioni a scuola, tra parentesi nel terzo paragrafo dopo la circostanza e «e»."},
}};

char AsciiSmall(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameHeading(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (AsciiSmall(a[k]) != AsciiSmall(b[k])) return false;
  return true;
}

}  // namespace

const WordListInfo& ListInfo(int list) {
  if (list < 1 || list > static_cast<int>(kLists.size())) throw std::out_of_range("no such word list");
  return kLists[static_cast<std::size_t>(list - 1)];
}

std::optional<int> ListNamed(std::string_view heading) {
  for (std::size_t k = 0; k < kLists.size(); ++k)
    if (SameHeading(kLists[k].heading, heading)) return static_cast<int>(k + 1);
  return std::nullopt;
}

}  // namespace giudizio
