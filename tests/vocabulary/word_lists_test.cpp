// The word lists as the built-in text loads them, the layout of that text,
// and the reader's rules and faults on small texts of our own.
#include "vocabulary/word_lists.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "console/errors.h"

namespace giudizio {
namespace {

using Table = std::vector<std::vector<std::string>>;

// Every entry of lists 1 to 21, in UTF-8, as the lists must hold them.
const Table kExpectedLists = {
    // 1 Epithets
    {
        "studentello", "ragazzo", "alunno", "piccolo", "giovinetto", "monellaccio", "discolo", "somarello",
        "somarone", "geniaccio", "ragazzino", "fanciullo", "fanciullone", "fanciullino", "bimbetto", "discolaccio",
        "zuzzurellone", "piccino", "sciocco", "vagabondo", "birbantello", "birbaccione", "santarellino", "birichino",
        "adorabile furfantello", "pargoletto", "disgraziato",
    },
    // 2 Behaviours
    {
        "studia", "si applica", "si impegna", "chiacchiera", "rompe le scatole", "capisce", "apprende", "se la cava",
        "ha qualcosa di geniale", "non riesco proprio a capire perché viene a scuola", "mi stupisce",
        "non ha scelto la scuola adatta", "è il miglior elemento della classe", "è il peggior elemento della classe",
        "è insopportabile", "sarà il bastone della mia vecchiaia", "capisce proprio pochino",
        "è l'onore ed il vanto di tutto il liceo", "sta migliorando", "sta peggiorando", "mi preoccupa",
        "non capisce che perderò la pazienza", "è la consolazione dei suoi genitori", "diventerà qualcuno",
        "si sta mettendo su una brutta strada", "andrà a finire male", "farà strada nella vita", "fa quello che può",
        "disturba, chiacchiera, si distrae", "mi farà morire di crepacuore", "studia troppo",
        "si sta rovinando la salute sui libri",
    },
    // 3 Connectives
    {
        ". Forse è perché ", " ma", " eppure", ". Devo dire però che", ". Ma qualche volta", ". Forse",
        ". Secondo me", ". Specialmente nella mia materia", ". Anzi, a volte", ". Nelle materie scientifiche",
        ". Nelle materie letterarie", ". Nelle materie per cui prova interesse", ". In tutte le materie",
        ". Quando vuole", ". Se non altro",
    },
    // 4 Endowments
    {
        "manca", "abbonda", "risente", "scarseggia", "è carente", "è dotato", "è povero", "è privo", "è ricco",
        "non manca", "non risente", "è poco dotato", "è troppo dotato", "dà prova",
    },
    // 5 Faculties
    {
        "comprendonio", "attitudine allo studio", "capacità di analisi", "senso critico", "basi culturali",
        "problemi familiari", "problemi personali", "stimoli culturali", "materia grigia", "sensibilità",
        "capacità di sintesi", "buon senso", "quel non so che", "interesse", "lacune", "buona volontà", "carenze",
        "intelligenza", "avere una testolina tanto dura", "spiccati interessi",
        "capacità di rielaborazione personale", "indipendenza di giudizio", "capacità di esprimersi con proprietà",
    },
    // 6 TimeOpeners
    {
        "Un giorno", "Ieri", "Più volte", "Il primo giorno di scuola", "Poco fa", "In sogno", "Un bel dì",
        "Tanto tempo fa", "Una volta (che importa quando)", "L'altro ieri", "Una volta",
        "L'ultima volta che ci siamo visti", "La prima volta che ci siamo visti",
    },
    // 7 Circumstances
    {
        "nevicava", "c'era la luna", "gli uccellini cantavano sui rami", "erano partite le rondini",
        "erano tornate le rondini", "la neve fioccava fioca", "il vento portava via le ultime foglie", "grandinava",
        "pioveva", "si sentiva il fischio del treno in lontananza", "si sentiva una musica triste in lontananza",
        "non sapevamo che cosa ci attendeva", "le nuvole giocavano a rimpiattino nel cielo",
        "ci sentivamo tanto stanchi", "ci sentivamo tanto tristi", "avevo appena incominciato a spiegare",
        "ero senza ombrello", "era ormai mezzogiorno", "parlavamo del più e del meno",
        "era una notte buia e tempestosa", "eravamo soli e senza alcun sospetto",
    },
    // 8 Places
    {
        "in aula", "davanti alla scuola", "in sala insegnanti", "in corridoio", "all'entrata della scuola",
        "in segreteria", "in aula magna", "in palestra", "all'uscita della scuola", "al termine della mia ora",
        "tanto lontano da qui", "nel laboratorio", "in gita scolastica", "non ricordo dove", "lontani",
    },
    // 9 Questions
    {
        "hai studiato", "ti piace studiare", "perché non studi", "hai fatto il compito di",
        "anche nelle altre materie studi con tanto interesse come in", "hai il libro di",
        "ti è piaciuta la lezione di", "ti annoia la lezione di", "ti fa schifo la lezione di",
        "vero che è entusiasmante studiare", "hai capito la spiegazione di", "lo sai che ti rimando in",
        "vuoi parlare un po' di", "facciamo un compito in classe di", "correggiamo il compito di",
        "vuoi che ti interroghi in", "anche nelle altre materie hai la media del quattro come in",
    },
    // 10 Answers
    {
        "No.", "Sì.", "Tanto.", "Tantissimo.", "Neanche un po'.", "Non lo so.", "Cambiamo discorso.", "Buon giorno.",
        "Forse.", "Certamente.", "Questa è una domanda imbarazzante.", "E'una cuccagna.",
        "Si rivolga al mio compagno di banco, è più informato.", "Questa è una domanda interessante.",
        "Questa è una domanda indiscreta.", "Questa è una domanda difficile.",
        "Questa è una domanda che attendevo da tanto tempo.", "Questa è una domanda o una risposta?",
        "Quanti secondi ho per rispondere?", "A n'ho capì gnit.", "La risposta sarebbe troppo lunga.",
        "La ringrazio della domanda.", "Mi faccia la domanda di riserva.", "Mi piacciono le sue domande.",
        "Quello che mi chiede è contro i diritti dello studente.", "Wow!", "Ah, saperlo, saperlo!",
        "Da dove veniamo, dove andiamo, chi siamo noi?", "E' la cosa che più desidero al mondo.",
        "Solo lei sa fare delle domande così.", "Latine loquor, vulgaria non intellego.", "Ma mi faccia il piacere.",
        "Speak english, please.",
    },
    // 11 Remarks
    {
        "Sapete che cosa mi è successo?", "Sapete come ho fatto a rendermene conto?",
        "Sapete che cosa mi ha combinato?", "E' incredibile.", "Ma prima o poi, mi farà perdere la pazienza.",
        "Statemi a sentire.", "Voglio che lo sappiate anche voi.", "Ma questa volta ha passato i limiti.",
        "Sentite questa.", "A proposito, vi voglio raccontare un aneddoto.", "A proposito.",
        "Voglio raccontarvi tutto.", "Eppure ho faticato a rendermene conto.", "Merita la promozione.",
        "Merita la bocciatura.",
    },
    // 12 Authorities
    {
        "Platone", "Aristotele", "Socrate", "Kant", "Cartesio", "Spinoza", "Hegel", "Nietzsche", "Pitagora",
        "Epicuro", "Eraclito", "Democrito", "Schopenhauer", "il filosofo", "il poeta", "il saggio", "il proverbio",
        "Dante", "Petrarca", "Boccaccio", "Leopardi", "Manzoni", "Omero", "Virgilio", "Orazio", "Ovidio", "Cicerone",
        "Shakespeare", "Goethe", "Machiavelli", "Ariosto", "Carducci", "Pascoli", "Foscolo", "Tolstoj", "il profeta",
        "il Corano", "Mike Bongiorno",
    },
    // 13 Actions
    {
        "vende i", "mangia i", "compra i", "va in giro con i", "teme i", "ama i", "loda i", "sporca i", "cerca i",
        "odia i", "crede ai", "adora i", "sogna i", "preferisce i", "pensa ai", "detesta i", "merita i", "conosce i",
        "fa sognare i", "regala i", "fa ridere i", "rompe i", "ruba i", "ripara i", "gioca con i", "ha tanti",
        "ha troppi", "ha mille",
    },
    // 14 RhymesOni
    {
        "maccheroni", "bucatoni", "leoni", "soldoni", "capponi", "gelatoni", "calcioni", "piccioni", "trafficoni",
        "poltroni", "ceffoni", "ladroni", "meloni", "picconi", "giacconi", "tortelloni", "saponi", "pelandroni",
        "zuzzurelloni", "zoticoni", "fragoloni", "minchioni", "gamberoni", "cartoni", "sermoni", "doni", "mutandoni",
        "pantaloni",
    },
    // 15 RhymesUcci
    {
        "cappucci", "crucci", "cristianucci", "cantucci", "tesorucci", "somarucci", "reucci", "lucci",
        "vestiti di Zanlucci", "versi di Borlucci",
    },
    // 16 RhymesAni
    {
        "piani", "gerani", "tafani", "lontani", "cristiani", "pagani", "padovani", "sovrani", "sani", "villani",
        "cani", "profani", "marchigiani", "toscani", "romani", "tipi strani", "maomettani",
    },
    // 17 RhymesIni
    {
        "soldini", "piccolini", "cioccolatini", "giardini", "fiorellini", "gelsomini", "bambini", "tortellini",
        "contadini", "fratini", "bacini", "calzini", "cretini", "salamini", "carciofini", "tapini", "meschini",
        "vini", "vicini", "mattini", "cugini",
    },
    // 18 RhymesEtti
    {
        "balletti", "belletti", "giochetti", "cretinetti", "calamaretti", "dolcetti", "gessetti", "confetti",
        "galletti", "cappelletti", "letti", "diletti", "sospetti", "tetti", "cornetti",
    },
    // 19 RhymesElli
    {
        "belli", "fraticelli", "gemelli", "fratelli", "capelli", "cappelli", "randelli", "cartelli", "coltelli",
        "tortelli", "castelli", "martelli", "ribelli", "poverelli", "cervelli", "vascelli", "monelli", "campanelli",
        "bidelli", "cammelli", "cancelli", "porcelli", "pipistrelli",
    },
    // 20 Suffixes
    {
        "oni", "ucci", "ani", "ini", "etti", "elli",
    },
    // 21 SchoolCircumstances
    {
        "avevano portato le pagelle", "avevo finito di interrogare", "avevo appena incominciato a spiegare",
        "ero senza ombrello", "era ormai mezzogiorno", "parlavamo del più e del meno",
        "capii subito che qualcosa non andava", "capii subito che la lezione aveva annoiato tutti",
        "capii subito che non avevano capito la lezione", "l'intervallo era appena finito",
        "stavo firmando il registro", "stavano per iniziare le vacanze", "i ragazzi erano assai irrequieti",
        "parte della classe era in sciopero", "il compito in classe era stato un disastro", "stavo spiegando",
        "stavo interrogando", "stavo firmando il registro",
    },
};

// The loaded lists as the same kind of table (UTF-8, counts from the lists).
Table AsTable(const WordLists& lists) {
  // Entries go in by list number, so list k lands at table[k - 1], the same place it has in
  // kExpectedLists; list 0 is left out because the lists are numbered from 1.
  Table table;
  for (int k = 1; k <= word_list::kLists; ++k) {
    std::vector<std::string> entries;
    // The loop trusts lists.count, so a count that is too low or too high shows as a shorter or
    // longer row in the comparison. Text lying above a count is not seen here; UnusedSlotsEmpty
    // looks for that. The entries are converted because they are held in code page 437, while the
    // expected table is in UTF-8.
    for (int i = 1; i <= lists.count[static_cast<std::size_t>(k)]; ++i) entries.push_back(Cp437ToUtf8(lists(k, i)));
    table.push_back(entries);
  }
  return table;
}

// Each call starts with fresh lists and a fresh position, so no test depends on what another has
// loaded. A FatalError from the loader passes straight through, which is what FaultOf relies on.
WordLists Load(std::string_view source = ListSource()) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position, source);
  return lists;
}

// The slots that must stay empty: list 0, entry 0 and every slot above a count.
bool UnusedSlotsEmpty(const WordLists& lists) {
  // Both loops start at 0 on purpose, since index 0 is one of the places to check. List 20, for
  // example, has a count of 6, so its slots 0 and 7 upwards must be empty, while slots 1 to 6 are
  // passed over.
  for (std::size_t k = 0; k < lists.entries.size(); ++k)
    for (std::size_t i = 0; i < lists.entries[k].size(); ++i)
      if ((k == 0 || i == 0 || static_cast<int>(i) > lists.count[k]) && !lists.entries[k][i].empty()) return false;
  return true;
}

TEST(WordLists, TheBuiltInTextLoadsEveryEntryOfEveryList) {
  const WordLists lists = Load();
  EXPECT_EQ(AsTable(lists), kExpectedLists);
  // The leading 0 belongs to the unused list 0, so the count of list k stands at index k. Checking
  // the counts by themselves gives a short message when an entry is lost or split, beside the long
  // one from the table comparison.
  EXPECT_THAT(lists.count, testing::ElementsAre(0, 27, 32, 15, 14, 23, 13, 21, 15, 17, 33, 15, 38, 28, 28, 10, 17,
                                                21, 15, 23, 6, 18));
  // AsTable stops at each count, so an entry written past the end of its list would go unnoticed
  // without this check.
  EXPECT_TRUE(UnusedSlotsEmpty(lists));
}

TEST(WordLists, EntriesKeepTheirBlanksCommasAndAccentedLetters) {
  const WordLists lists = Load();
  // A hexadecimal escape takes in as many hexadecimal digits as follow it. Here a blank ends both
  // escapes; an accented letter followed directly by a letter from a to f would need the literal
  // to be split.
  EXPECT_EQ(lists(3, 1), ". Forse \x8A perch\x82 ");  // è 138, é 130, and a trailing blank
  EXPECT_EQ(lists(3, 2), " ma");
  EXPECT_EQ(lists(3, 3), " eppure");
  EXPECT_EQ(lists(3, 9), ". Anzi, a volte");
  EXPECT_EQ(lists(2, 29), "disturba, chiacchiera, si distrae");
  EXPECT_EQ(lists(2, 20), "sta peggiorando");  // closed by its line end
  // Entry 20 has an opening quote only. This line proves that the line end really closed it and
  // that the reader did not run on into the next entry.
  EXPECT_EQ(lists(2, 21), "mi preoccupa");
  EXPECT_EQ(lists(1, 25), "adorabile furfantello");
  EXPECT_EQ(lists(5, 16), "buona volont\x85");
  EXPECT_EQ(lists(12, 18), "Dante");  // written after ", "
  // The entry has no accented letters, so its 59 bytes are also 59 characters on the screen.
  EXPECT_EQ(lists(9, 5).size(), 59u);  // the longest entry
  // The same sentence stands twice in list 21. Both copies keep their own slot; dropping one as a
  // duplicate would bring the count down from 18 to 17 and change which entry a given number
  // selects.
  EXPECT_EQ(lists(21, 11), lists(21, 18));
}

// Checks the form of the names rather than their text, so a slip made both in the built-in text
// and in kExpectedLists can still be caught. The fixed entry numbers tie it to the order of list
// 12: inserting a name means moving the exceptions below.
TEST(WordLists, TheAuthoritiesFollowTheirRules) {
  const WordLists lists = Load();
  for (int i = 1; i <= 38; ++i) {
    const std::string& name = lists(12, i);
    // Entries 14 to 17 are common nouns with their article, such as "il poeta", so they start with
    // a small letter and contain a blank.
    if (i >= 14 && i <= 17) continue;
    // These two also begin with the article "il" and would fail the rule of a capital followed by
    // small letters.
    if (i == 36 || i == 37) continue;
    if (i == 38) {
      // The last entry is the only one made of a first name and a surname: 4 letters, one blank
      // and 9 letters make 14.
      EXPECT_EQ(name.size(), 14u) << name;
      EXPECT_EQ(std::count(name.begin(), name.end(), ' '), 1) << name;
      continue;
    }
    // Both bounds are reached: "Kant" has 4 letters and "Schopenhauer" has 12.
    EXPECT_GE(name.size(), 4u) << i << " " << name;
    EXPECT_LE(name.size(), 12u) << i << " " << name;
    EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
    // The search starts at index 1 to pass over the capital. Finding nothing means that the rest
    // is plain small letters, with no blank, quote, comma or code page 437 byte left over from a
    // badly split item.
    EXPECT_EQ(name.find_first_not_of("abcdefghijklmnopqrstuvwxyz", 1), std::string::npos) << name;
  }
}

// Which source line (1-based) each item of the built-in text starts on.
struct Layout {
  std::vector<int> items_per_line;  // by line, 1-based lines at index line - 1
  // Counted by line feeds, so the text must end with one; an unfinished last line would have no
  // place in items_per_line.
  int line_count = 0;
};

// Walks the text with the same ReadItem that the loader uses, but notes where each item starts
// before reading it. The words "fine" are counted as items too, and the walk ends at the one that
// closes the last list. The text must therefore hold all the lists, each with its "fine".
Layout LayoutOf(std::string_view source) {
  Layout layout;
  layout.line_count = static_cast<int>(std::count(source.begin(), source.end(), '\n'));
  layout.items_per_line.assign(static_cast<std::size_t>(layout.line_count), 0);
  ReadPosition position;
  for (int lists = 0; lists < word_list::kLists;) {
    // After a read the position stands just behind the separator, and blanks or line feeds may
    // still lie before the next item. They are skipped on a copy of the offset, so that the item
    // is booked on its own line and not on the line above, while ReadItem alone moves the real
    // position.
    std::size_t start = position.offset;
    while (source[start] == ' ' || source[start] == '\n') ++start;
    const auto line = std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(start), '\n');
    ++layout.items_per_line[static_cast<std::size_t>(line)];
    // The line has already been booked above, so a line holding only "fine" shows as 1 in the
    // layout.
    if (ReadItem(source, position) == "fine") ++lists;
  }
  return layout;
}

// Pins the line breaks of the built-in text, which the loaded lists cannot show because a comma
// and a line feed separate items equally well.
TEST(ListSource, IsLaidOutLineByLineAsTheListsAreCounted) {
  // Items per line, each list followed by its line "fine" (the 1 after it).
  const std::vector<int> expected = {
      7, 7, 7, 4, 2, 1,            // 1
      12, 2, 6, 4, 5, 3, 1,        // 2
      9, 5, 1, 1,                  // 3
      13, 1, 1,                    // 4
      8, 11, 4, 1,                 // 5
      9, 4, 1,                     // 6
      7, 6, 2, 5, 1, 1,            // 7
      8, 7, 1,                     // 8
      6, 5, 5, 1, 1,               // 9
      11, 5, 4, 5, 3, 5, 1,        // 10
      2, 5, 2, 5, 1, 1,            // 11
      12, 11, 15, 1,               // 12
      14, 13, 1, 1,                // 13
      17, 11, 1,                   // 14
      10, 1,                       // 15
      10, 7, 1,                    // 16
      7, 7, 7, 1,                  // 17
      8, 7, 1,                     // 18
      10, 13, 1,                   // 19
      6, 1,                        // 20
      2, 4, 4, 4, 1, 3, 1,         // 21
  };
  const std::string_view source = ListSource();
  const Layout layout = LayoutOf(source);
  EXPECT_EQ(layout.line_count, 89);
  // In each row the numbers before the closing 1 add up to the count of that list: 7 + 7 + 7 + 4 +
  // 2 = 27 for list 1. No value is 0, so an empty line slipped into the text would fail here.
  EXPECT_EQ(layout.items_per_line, expected);
  EXPECT_EQ(std::count(source.begin(), source.end(), '\n'), 89);
  EXPECT_EQ(source.back(), '\n');
  // The open quote of "sta peggiorando" and the one blank after a comma.
  EXPECT_NE(source.find(",\"sta peggiorando\n"), std::string_view::npos);
  std::vector<std::size_t> blanks_after_commas;  // outside quotes
  bool quoted = false;
  // The loop looks one byte ahead, so it stops before the last byte. Writing the bound as k + 1 <
  // size also holds for an empty text, where size - 1 would wrap round to a huge unsigned number.
  for (std::size_t k = 0; k + 1 < source.size(); ++k) {
    if (source[k] == '"') quoted = !quoted;
    // A line end closes an open quote, as it does for the reader. Without this reset the unclosed
    // quote of "sta peggiorando" would turn inside and outside round for the text after it, and
    // the commas within quoted entries would be counted by mistake.
    if (source[k] == '\n') quoted = false;
    // Entries such as "disturba, chiacchiera, si distrae" have blanks after their commas too, but
    // those belong to the entry and are left out by the quoted flag.
    if (!quoted && source[k] == ',' && source[k + 1] == ' ') blanks_after_commas.push_back(k);
  }
  // An ASSERT rather than an EXPECT, because the next line reads element 0 and must not run when
  // the vector is empty.
  ASSERT_EQ(blanks_after_commas.size(), 1u);
  EXPECT_EQ(source.substr(blanks_after_commas[0], 8), ", Dante,");
  // Code page 437 through and through: no UTF-8 sequence of the source file.
  EXPECT_EQ(source.find("\xC3"), std::string_view::npos);
}

TEST(WordLists, ASecondLoadAfterClearingGivesTheSameLists) {
  WordLists lists;
  ReadPosition position;
  LoadWordLists(lists, position);
  // The last "fine" takes its line feed with it, so a complete load leaves nothing unread.
  EXPECT_EQ(position.offset, ListSource().size());
  const WordLists first = lists;
  lists = WordLists{};
  // The position has to go back to the start together with the lists. Left at the end of the text,
  // it would make the second load fail on its first read, before list 1 was closed.
  position = ReadPosition{};
  LoadWordLists(lists, position);
  EXPECT_EQ(lists, first);
}

// Twenty lists of one entry each, for small sources built around one list.
std::string OtherLists(int lists) {
  std::string text;
  for (int k = 0; k < lists; ++k) text += "x\nfine\n";
  return text;
}

TEST(ReadItem, QuotedAndPlainItems) {
  struct Case {
    std::string_view source;
    std::vector<std::string> items;  // read one after another
    // The offset behind the last item and its separator. In "uno,due\n" the line feed is at offset
    // 7 and is consumed, which gives 8; in "ultimo" there is no separator, and the offset is just
    // the length, 6.
    std::size_t offset_after;
  };
  const Case cases[] = {
      {"uno,due\n", {"uno", "due"}, 8},
      {"  uno , due  \n", {"uno", "due"}, 14},          // blanks before skipped, trailing blanks cut
      {"\t\n\n uno\n", {"uno"}, 8},                    // tabs and line feeds before an item
      {"a b  c,d\n", {"a b  c", "d"}, 9},                // blanks inside stay
      {"\" x, y \",z\n", {" x, y ", "z"}, 11},          // quotes keep blanks and commas
      {"\"aperto\nz\n", {"aperto", "z"}, 10},            // no closing quote: the line end closes it
      {"\"q\"  ,r\n", {"q", "r"}, 8},                   // blanks between the quote and the comma
      {"\"q\"\t\n", {"q"}, 5},
      {",,x\n", {"", "", "x"}, 4},                       // empty items
      {"\"\",x\n", {"", "x"}, 5},
      {"a,\nb\n", {"a", "b"}, 5},                       // a comma at the line end: the next item is below
      {"ultimo", {"ultimo"}, 6},                         // the text may end without a line feed
  };
  for (const Case& c : cases) {
    // One position serves all the reads of a case, so each item also tests that the one before it
    // stopped in the right place. A new one is needed for the next case, whose text starts again
    // at 0.
    ReadPosition position;
    std::vector<std::string> items;
    // Reads exactly as many items as are expected, since one more read at the end of the text
    // would throw.
    for (std::size_t k = 0; k < c.items.size(); ++k) items.push_back(ReadItem(c.source, position));
    EXPECT_EQ(items, c.items) << c.source;
    EXPECT_EQ(position.offset, c.offset_after) << c.source;
  }
}

TEST(ReadItem, TheLineEndOrCommaMustFollowOnTheItemsOwnLine) {
  // After a closing quote a line feed ends the line; the comma on the next
  // line is then the start of an empty item, not this item's separator.
  ReadPosition position;
  // ReadItem keeps no state besides the position. The literal can be written out again for each
  // call, as only the offset links one read to the next.
  EXPECT_EQ(ReadItem("\"a\"\n,b\n", position), "a");
  EXPECT_EQ(position.offset, 4u);
  // The read starts at offset 4, right on the comma: nothing stands before it, so the item is
  // empty, and the position moves to 5, where "b" begins.
  EXPECT_EQ(ReadItem("\"a\"\n,b\n", position), "");
  EXPECT_EQ(ReadItem("\"a\"\n,b\n", position), "b");
}

// Turns the outcome of a load into a string, so that faults can be matched by their wording. Only
// FatalError is caught; another kind of exception would leave the function and fail the test that
// called it. A text accepted by mistake gives "no fault", which matches none of the expected
// messages.
std::string FaultOf(std::string_view source) {
  try {
    Load(source);
  } catch (const FatalError& error) {
    return error.what();
  }
  return "no fault";
}

TEST(WordLists, TheThreeFaultsOfATextEndTheProgramNamingTheFault) {
  std::string long_list;
  // Makes 46 entries, one above the limit, with a line feed instead of a comma after every tenth.
  // The list thus runs over five lines, and the limit is shown to apply to the whole list rather
  // than to a line.
  for (int i = 1; i <= 46; ++i) long_list += "voce" + std::to_string(i) + (i % 10 == 0 ? "\n" : ",");
  // Entry 46 is still followed by its comma. A comma at the line end adds no empty item, so the
  // count stays at 46 and the next item is "fine".
  long_list += "\nfine\n";
  EXPECT_THAT(FaultOf(OtherLists(4) + long_list + OtherLists(16)), testing::HasSubstr("la lista 5 ha più di 45 voci"));

  // Twenty complete lists come first, so the text runs out while list 21 is open, after two good
  // entries.
  EXPECT_THAT(FaultOf(OtherLists(20) + "x,y\n"),
              testing::HasSubstr("il testo finisce prima della parola «fine» che chiude la lista 21"));
  // With no text at all the very first read already finds the end, so the list named is 1.
  EXPECT_THAT(FaultOf(""), testing::HasSubstr("che chiude la lista 1"));

  EXPECT_THAT(FaultOf(OtherLists(2) + "\"chiuso\" poi,x\nfine\n" + OtherLists(18)),
              testing::HasSubstr("dopo le virgolette di chiusura c'è «p» invece di una virgola o della fine della "
                                 "riga (riga 5, colonna 10)"));
  // ReadItem on its own, past the end of the text.
  ReadPosition position{3};
  // The text is 3 bytes long, so offset 3 leaves nothing to read. The end of the text is a fault
  // and not an empty item, since an empty item is a valid entry, as in ",,x".
  EXPECT_THROW(ReadItem("a\n ", position), FatalError);
}

TEST(WordLists, FortyFiveEntriesFitAndAnEmptyListLoadsWithCountZero) {
  std::string full;
  for (int i = 1; i <= 45; ++i) full += "v" + std::to_string(i) + ",";
  // The last comma becomes the line feed, so entry 45 ends its line and "fine" stands on the next
  // one.
  full.back() = '\n';
  // The order fixes the numbers checked below: two small lists, the empty one as list 3, the full
  // one as list 4, then 17 more to reach 21.
  const WordLists lists = Load(OtherLists(2) + "fine\n" + full + "fine\n" + OtherLists(17));
  EXPECT_EQ(lists.count[3], 0);
  EXPECT_EQ(lists.count[4], 45);
  EXPECT_EQ(lists(4, 45), "v45");
  // The last small list still has its one entry, so neither the empty list nor the full one
  // shifted the lists after them.
  EXPECT_EQ(lists.count[21], 1);
  EXPECT_TRUE(UnusedSlotsEmpty(lists));
}

// The closing word is compared exactly: a blank kept by quotes, a capital letter or a full stop
// makes it an ordinary entry. If one of the four items had closed the list, the count would be
// below 4.
TEST(WordLists, FineEndsAListOnlyAsAWholeItem) {
  const WordLists lists = Load("\"fine \",Fine,fine.,\" fine\"\nfine\n" + OtherLists(20));
  EXPECT_EQ(lists.count[1], 4);
  EXPECT_EQ(lists(1, 1), "fine ");
  EXPECT_EQ(lists(1, 4), " fine");
}

}  // namespace
}  // namespace giudizio
