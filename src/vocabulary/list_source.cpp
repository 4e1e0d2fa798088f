// The built-in word lists, as the program reads them at every start.
//
// Each literal below is one line of the text: the items of a list separated
// by commas, a list spread over one or more lines and closed by the line
// "fine". An item that begins or ends with a blank or holds a comma is quoted.
// Two lines are written as the reader has always found them: the third line
// of list 2 ends with a quoted item that has no closing quote (the line end
// closes it), and one item of list 12 follows its comma after a blank, which
// the reader skips.
//
// The literals are UTF-8 so that the file reads naturally; _cp turns each into
// code page 437 at compile time, and the lines are joined at compile time too.
#include "vocabulary/list_source.h"

#include <array>
#include <cstddef>

#include "console/cp437.h"

namespace giudizio {

namespace {

constexpr std::string_view kLines[] = {
    // List 1, Epithets
    R"(studentello,ragazzo,alunno,piccolo,giovinetto,monellaccio,discolo)"_cp,
    R"(somarello,somarone,geniaccio,ragazzino,fanciullo,fanciullone,fanciullino)"_cp,
    R"(bimbetto,discolaccio,zuzzurellone,piccino,sciocco,vagabondo,birbantello)"_cp,
    R"(birbaccione,santarellino,birichino,adorabile furfantello)"_cp,
    R"(pargoletto,disgraziato)"_cp,
    "fine"_cp,
    // List 2, Behaviours
    R"(studia,si applica,si impegna,chiacchiera,rompe le scatole,capisce,apprende,se la cava,ha qualcosa di geniale,non riesco proprio a capire perché viene a scuola,mi stupisce,non ha scelto la scuola adatta)"_cp,
    R"(è il miglior elemento della classe,è il peggior elemento della classe)"_cp,
    R"(è insopportabile,sarà il bastone della mia vecchiaia,capisce proprio pochino,è l'onore ed il vanto di tutto il liceo,sta migliorando,"sta peggiorando)"_cp,
    R"(mi preoccupa,non capisce che perderò la pazienza,è la consolazione dei suoi genitori,diventerà qualcuno)"_cp,
    R"(si sta mettendo su una brutta strada,andrà a finire male,farà strada nella vita,fa quello che può,"disturba, chiacchiera, si distrae")"_cp,
    R"(mi farà morire di crepacuore,studia troppo,si sta rovinando la salute sui libri)"_cp,
    "fine"_cp,
    // List 3, Connectives
    R"(". Forse è perché "," ma"," eppure",. Devo dire però che,. Ma qualche volta,. Forse,. Secondo me,. Specialmente nella mia materia,". Anzi, a volte")"_cp,
    R"(. Nelle materie scientifiche,. Nelle materie letterarie,. Nelle materie per cui prova interesse,. In tutte le materie,. Quando vuole)"_cp,
    R"(. Se non altro)"_cp,
    "fine"_cp,
    // List 4, Endowments
    R"(manca,abbonda,risente,scarseggia,è carente,è dotato,è povero,è privo,è ricco,non manca,non risente,è poco dotato,è troppo dotato)"_cp,
    R"(dà prova)"_cp,
    "fine"_cp,
    // List 5, Faculties
    R"(comprendonio,attitudine allo studio,capacità di analisi,senso critico,basi culturali,problemi familiari,problemi personali,stimoli culturali)"_cp,
    R"(materia grigia,sensibilità,capacità di sintesi,buon senso,quel non so che,interesse,lacune,buona volontà,carenze,intelligenza,avere una testolina tanto dura)"_cp,
    R"(spiccati interessi,capacità di rielaborazione personale,indipendenza di giudizio,capacità di esprimersi con proprietà)"_cp,
    "fine"_cp,
    // List 6, TimeOpeners
    R"(Un giorno,Ieri,Più volte,Il primo giorno di scuola,Poco fa,In sogno,Un bel dì,Tanto tempo fa,Una volta (che importa quando))"_cp,
    R"(L'altro ieri,Una volta,L'ultima volta che ci siamo visti,La prima volta che ci siamo visti)"_cp,
    "fine"_cp,
    // List 7, Circumstances
    R"(nevicava,c'era la luna,gli uccellini cantavano sui rami,erano partite le rondini,erano tornate le rondini,la neve fioccava fioca,il vento portava via le ultime foglie)"_cp,
    R"(grandinava,pioveva,si sentiva il fischio del treno in lontananza,si sentiva una musica triste in lontananza,non sapevamo che cosa ci attendeva,le nuvole giocavano a rimpiattino nel cielo)"_cp,
    R"(ci sentivamo tanto stanchi,ci sentivamo tanto tristi)"_cp,
    R"(avevo appena incominciato a spiegare,ero senza ombrello,era ormai mezzogiorno,parlavamo del più e del meno,era una notte buia e tempestosa)"_cp,
    R"(eravamo soli e senza alcun sospetto)"_cp,
    "fine"_cp,
    // List 8, Places
    R"(in aula,davanti alla scuola,in sala insegnanti,in corridoio,all'entrata della scuola,in segreteria,in aula magna,in palestra)"_cp,
    R"(all'uscita della scuola,al termine della mia ora,tanto lontano da qui,nel laboratorio,in gita scolastica,non ricordo dove,lontani)"_cp,
    "fine"_cp,
    // List 9, Questions
    R"(hai studiato,ti piace studiare,perché non studi,hai fatto il compito di,anche nelle altre materie studi con tanto interesse come in,hai il libro di)"_cp,
    R"(ti è piaciuta la lezione di,ti annoia la lezione di,ti fa schifo la lezione di,vero che è entusiasmante studiare,hai capito la spiegazione di)"_cp,
    R"(lo sai che ti rimando in,vuoi parlare un po' di,facciamo un compito in classe di,correggiamo il compito di,vuoi che ti interroghi in)"_cp,
    R"(anche nelle altre materie hai la media del quattro come in)"_cp,
    "fine"_cp,
    // List 10, Answers
    R"(No.,Sì.,Tanto.,Tantissimo.,Neanche un po'.,Non lo so.,Cambiamo discorso.,Buon giorno.,Forse.,Certamente.,Questa è una domanda imbarazzante.)"_cp,
    R"(E'una cuccagna.,"Si rivolga al mio compagno di banco, è più informato.",Questa è una domanda interessante.,Questa è una domanda indiscreta.,Questa è una domanda difficile.)"_cp,
    R"(Questa è una domanda che attendevo da tanto tempo.,Questa è una domanda o una risposta?,Quanti secondi ho per rispondere?,A n'ho capì gnit.)"_cp,
    R"(La risposta sarebbe troppo lunga.,La ringrazio della domanda.,Mi faccia la domanda di riserva.,Mi piacciono le sue domande.,Quello che mi chiede è contro i diritti dello studente.)"_cp,
    R"(Wow!,"Ah, saperlo, saperlo!","Da dove veniamo, dove andiamo, chi siamo noi?")"_cp,
    R"(E' la cosa che più desidero al mondo.,Solo lei sa fare delle domande così.,"Latine loquor, vulgaria non intellego.",Ma mi faccia il piacere.,"Speak english, please.")"_cp,
    "fine"_cp,
    // List 11, Remarks
    R"(Sapete che cosa mi è successo?,Sapete come ho fatto a rendermene conto?)"_cp,
    R"(Sapete che cosa mi ha combinato?,E' incredibile.,"Ma prima o poi, mi farà perdere la pazienza.",Statemi a sentire.,Voglio che lo sappiate anche voi.)"_cp,
    R"(Ma questa volta ha passato i limiti.,Sentite questa.)"_cp,
    R"("A proposito, vi voglio raccontare un aneddoto.",A proposito.,Voglio raccontarvi tutto.,Eppure ho faticato a rendermene conto.,Merita la promozione.)"_cp,
    R"(Merita la bocciatura.)"_cp,
    "fine"_cp,
    // List 12, Authorities: philosophers (1 to 13), the four common sources
    // (14 to 17), writers, poets and thinkers (18 to 35), two more sources and
    // a television quiz host (38).
    R"(Platone,Aristotele,Socrate,Kant,Cartesio,Spinoza,Hegel,Nietzsche,Pitagora,Epicuro,Eraclito,Democrito)"_cp,
    R"(Schopenhauer,il filosofo,il poeta,il saggio,il proverbio, Dante,Petrarca,Boccaccio,Leopardi,Manzoni,Omero)"_cp,
    R"(Virgilio,Orazio,Ovidio,Cicerone,Shakespeare,Goethe,Machiavelli,Ariosto,Carducci,Pascoli,Foscolo,Tolstoj,il profeta,il Corano,Mike Bongiorno)"_cp,
    "fine"_cp,
    // List 13, Actions
    R"(vende i,mangia i,compra i,va in giro con i,teme i,ama i,loda i,sporca i,cerca i,odia i,crede ai,adora i,sogna i,preferisce i)"_cp,
    R"(pensa ai,detesta i,merita i,conosce i,fa sognare i,regala i,fa ridere i,rompe i,ruba i,ripara i,gioca con i,ha tanti,ha troppi)"_cp,
    R"(ha mille)"_cp,
    "fine"_cp,
    // List 14, RhymesOni
    R"(maccheroni,bucatoni,leoni,soldoni,capponi,gelatoni,calcioni,piccioni,trafficoni,poltroni,ceffoni,ladroni,meloni,picconi,giacconi,tortelloni,saponi)"_cp,
    R"(pelandroni,zuzzurelloni,zoticoni,fragoloni,minchioni,gamberoni,cartoni,sermoni,doni,mutandoni,pantaloni)"_cp,
    "fine"_cp,
    // List 15, RhymesUcci
    R"(cappucci,crucci,cristianucci,cantucci,tesorucci,somarucci,reucci,lucci,vestiti di Zanlucci,versi di Borlucci)"_cp,
    "fine"_cp,
    // List 16, RhymesAni
    R"(piani,gerani,tafani,lontani,cristiani,pagani,padovani,sovrani,sani,villani)"_cp,
    R"(cani,profani,marchigiani,toscani,romani,tipi strani,maomettani)"_cp,
    "fine"_cp,
    // List 17, RhymesIni
    R"(soldini,piccolini,cioccolatini,giardini,fiorellini,gelsomini,bambini)"_cp,
    R"(tortellini,contadini,fratini,bacini,calzini,cretini,salamini)"_cp,
    R"(carciofini,tapini,meschini,vini,vicini,mattini,cugini)"_cp,
    "fine"_cp,
    // List 18, RhymesEtti
    R"(balletti,belletti,giochetti,cretinetti,calamaretti,dolcetti,gessetti,confetti)"_cp,
    R"(galletti,cappelletti,letti,diletti,sospetti,tetti,cornetti)"_cp,
    "fine"_cp,
    // List 19, RhymesElli
    R"(belli,fraticelli,gemelli,fratelli,capelli,cappelli,randelli,cartelli,coltelli,tortelli)"_cp,
    R"(castelli,martelli,ribelli,poverelli,cervelli,vascelli,monelli,campanelli,bidelli,cammelli,cancelli,porcelli,pipistrelli)"_cp,
    "fine"_cp,
    // List 20, Suffixes
    R"(oni,ucci,ani,ini,etti,elli)"_cp,
    "fine"_cp,
    // List 21, SchoolCircumstances
    R"(avevano portato le pagelle,avevo finito di interrogare)"_cp,
    R"(avevo appena incominciato a spiegare,ero senza ombrello,era ormai mezzogiorno,parlavamo del più e del meno)"_cp,
    R"(capii subito che qualcosa non andava,capii subito che la lezione aveva annoiato tutti,capii subito che non avevano capito la lezione,l'intervallo era appena finito)"_cp,
    R"(stavo firmando il registro,stavano per iniziare le vacanze,i ragazzi erano assai irrequieti,parte della classe era in sciopero)"_cp,
    R"(il compito in classe era stato un disastro)"_cp,
    R"(stavo spiegando,stavo interrogando,stavo firmando il registro)"_cp,
    "fine"_cp,
};

constexpr std::size_t kSourceSize = [] {
  std::size_t size = 0;
  for (std::string_view line : kLines) size += line.size() + 1;
  return size;
}();

constexpr std::array<char, kSourceSize> kSource = [] {
  std::array<char, kSourceSize> text{};
  std::size_t at = 0;
  for (std::string_view line : kLines) {
    for (char c : line) text[at++] = c;
    text[at++] = '\n';
  }
  return text;
}();

}  // namespace

std::string_view ListSource() { return {kSource.data(), kSource.size()}; }

}  // namespace giudizio
