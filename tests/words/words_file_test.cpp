// A teacher's words file: lists replaced and added, quoted blanks, and each
// rule broken once with its message.
#include "words/words_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/write_judgments.h"
#include "console/cp437.h"
#include "support/built_in_lists.h"

namespace giudizio {
namespace {

// Feeds short words files, written as string literals, to the reader and compares the outcome with
// exact expected text. ReadWordsFile yields both the lists and the errors, and WordsErrorReport
// turns the errors into the Italian messages, with an empty string meaning that none were found.
// Tests of accepted files therefore assert the empty report before looking at the lists, which the
// reader leaves unfilled after a fault. Lists and entries are numbered from 1. This helper serves
// the tests that need the messages alone, and its fixed file name is the prefix they expect.
std::string Report(std::string_view text, WordsUse use = WordsUse::kScreen) {
  return WordsErrorReport(ReadWordsFile(text, "parole.txt", use));
}

TEST(WordsFile, AListUnderItsHeadingReplacesTheBuiltInOneAndTheOthersStay) {
  // The comment line and the blank line give no entries, and the blanks around the unquoted "gatto
  // sornione" are trimmed while the one inside stays.
  const WordsFile file = ReadWordsFile("# le mie parole\n\n[Epiteti]\ncane\n  gatto sornione  \n", "p", WordsUse::kScreen);
  ASSERT_EQ(WordsErrorReport(file), "");
  WordLists want = BuiltInWordLists();
  want.count[1] = 2;
  // Starting from 46 empty strings clears the built-in entries, so the comparison also fails if
  // any of them survives past the two new ones. Slot 0 stays empty because entries start at 1.
  want.entries[1] = std::vector<std::string>(46);
  want.entries[1][1] = "cane";
  want.entries[1][2] = "gatto sornione";
  EXPECT_EQ(file.lists, want);
}

TEST(WordsFile, AHeadingMarkedAsAnAdditionFollowsTheBuiltInEntries) {
  // The heading is in lower case and the lines end in CR LF: neither may stop the list from being
  // recognised or leave a stray CR in the entry.
  const WordsFile file = ReadWordsFile("[epiteti +]\r\nsomarò\r\n", "p", WordsUse::kScreen);
  ASSERT_EQ(WordsErrorReport(file), "");
  // The 27 built-in entries keep their places and the added one becomes number 28. For the screen
  // it is stored in code page 437, where "ò" is one byte instead of the two of UTF-8.
  EXPECT_EQ(file.lists.count[1], 28);
  EXPECT_EQ(file.lists(1, 1), "studentello");
  EXPECT_EQ(file.lists(1, 28), Utf8ToCp437("somarò").value());
}

TEST(WordsFile, QuotesKeepTheBlanksAConnectiveNeeds) {
  // The file opens with a UTF-8 byte order mark, which must not hide the heading on the first
  // line. The quotes mark where an entry begins and ends and are not part of it, so " e poi "
  // keeps both its blanks.
  const WordsFile file = ReadWordsFile("\xEF\xBB\xBF[Connettivi]\n\" e poi \"\n\". Insomma\"\n", "p", WordsUse::kScreen);
  ASSERT_EQ(WordsErrorReport(file), "");
  EXPECT_EQ(file.lists.count[3], 2);
  EXPECT_EQ(file.lists(3, 1), " e poi ");
  EXPECT_EQ(file.lists(3, 2), ". Insomma");
}

TEST(WordsFile, AThousandEntriesAListAreTakenAndTheLastIsDrawn) {
  std::string text = "[Epiteti]\n";
  for (int i = 1; i <= 1000; ++i) text += "voce" + std::to_string(i) + "\n";
  const WordsFile file = ReadWordsFile(text, "p", WordsUse::kScreen);
  ASSERT_EQ(WordsErrorReport(file), "");
  // The count goes far beyond the 46 slots seen in the first test, so the storage has to grow with
  // the file.
  EXPECT_EQ(file.lists.count[1], 1000);
  EXPECT_EQ(file.lists(1, 1000), "voce1000");
  EXPECT_EQ(Report(text + "voce1001\nvoce1002\n"),
            "parole.txt, riga 1002: la lista «Epiteti» ha più di 1000 voci: tienine al massimo 1000.\n");
}

// Letters of any alphabet go where only text is written, and come out of the
// judgment as the teacher wrote them, beside a pupil's own.
TEST(WordsFile, LettersBeyondTheScreenAreWrittenOutAsTheyAre) {
  const std::string text = "[Epiteti]\nżółwik\n[Luoghi]\nw Łodzi\n";
  // One message comes for each faulty line, naming its first unusable letter: "żółwik" also has an
  // "ł" outside code page 437, but only "ż" is reported.
  EXPECT_EQ(Report(text),
            "parole.txt, riga 2: «ż» non è tra i caratteri dello schermo del PC: scrivi un'altra lettera (questi "
            "caratteri vanno bene con --print e con la classe).\n"
            "parole.txt, riga 4: «Ł» non è tra i caratteri dello schermo del PC: scrivi un'altra lettera (questi "
            "caratteri vanno bene con --print e con la classe).\n");
  // The same bytes pass once the use is text, where the lists hold letters that the PC screen
  // lacks.
  const WordsFile file = ReadWordsFile(text, "p", WordsUse::kText);
  ASSERT_EQ(WordsErrorReport(file), "");
  BatchOutput output;
  output.synthetic = false;
  output.plain = true;
  std::vector<RosterPupil> pupils(1);
  pupils[0].student = {"Łucja", "Żak", "m", "storia"};
  std::string narrative;
  // The two replaced lists have one entry each, so any draw from them gives that entry. The fixed
  // seed keeps the choices from the other lists the same on each run.
  RunningRandom random(7);
  ComposeJudgments(output, pupils, file.lists, random, [&](const RosterPupil&, std::size_t, const PupilJudgments& j) {
    // The narrative is copied out so that it can be searched after ComposeJudgments has returned.
    narrative = j.plain_narrative;
    return true;
  });
  EXPECT_NE(narrative.find("Ah, Żak, Żak!"), std::string::npos) << narrative;
  EXPECT_NE(narrative.find("Questo żółwik"), std::string::npos) << narrative;
  EXPECT_NE(narrative.find("ci trovavamo w Łodzi"), std::string::npos) << narrative;
  EXPECT_NE(narrative.find("«Łucja, "), std::string::npos) << narrative;
}

struct FaultCase {
  const char* text;
  const char* report;
  // Cases that leave this out are read for the screen. The Greek one needs kText, since for the
  // screen its letters would be refused before the limit on different characters could matter.
  WordsUse use = WordsUse::kScreen;
};

// The fixture is empty: it only gives TEST_P its parameter, one FaultCase for each run of the test
// body.
class WordsFileFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(WordsFileFaults, EachRuleBrokenGivesItsMessageAndNoLists) {
  const WordsFile file = ReadWordsFile(GetParam().text, "parole.txt", GetParam().use);
  // The whole report is compared, so a case must break one rule only: a second message would make
  // it fail.
  EXPECT_EQ(WordsErrorReport(file), GetParam().report);
  // List 1 is checked whichever list has the fault. It would hold 27 entries if the built-in lists
  // were returned, so zero shows that a file with an error yields no lists, not even the original
  // ones.
  EXPECT_EQ(file.lists.count[1], 0);
}

// Lengths are counted in characters: "fanciullo proprio birichino" is 9+1+7+1+9 = 27, over the
// limit of 25. Some cases need extra lines to leave a single fault: the "uoni" one also replaces
// the second rhyme list, still headed -ucci after its ending changes, because the original words
// would not end in -uoni. A repeated heading with nothing under it gets only the message about the
// repetition. In byte escapes, the letter after the last one must not be a hex digit, or C++ would
// read it as part of the escape; the "n" of "cane" ends it.
INSTANTIATE_TEST_SUITE_P(
    Rules, WordsFileFaults,
    ::testing::Values(
        FaultCase{"cane\n",
                  "parole.txt, riga 1: una voce prima di ogni titolo: scrivi sopra le voci il titolo della loro "
                  "lista, per esempio [Epiteti].\n"},
        FaultCase{"[Epiteti\ncane\n", "parole.txt, riga 1: un titolo finisce con «]»: scrivi per esempio [Epiteti].\n"},
        FaultCase{"[Epitetti]\ncane\n",
                  "parole.txt, riga 1: «Epitetti» non è il nome di una lista: scrivi uno dei titoli del modello "
                  "(giudizio --words-template), per esempio [Epiteti].\n"},
        FaultCase{"[Epiteti]\ncane\n\n[Epiteti +]\ngatto\n",
                  "parole.txt, riga 4: la lista «Epiteti» ha già il suo titolo alla riga 1: scrivi le sue voci sotto "
                  "un titolo solo.\n"},
        FaultCase{"[Epiteti]\n# nessuna\n",
                  "parole.txt, riga 1: la lista «Epiteti» non ha voci: scrivi le voci sotto il titolo, una per riga, "
                  "o togli il titolo per tenere le voci originali.\n"},
        FaultCase{"[Epiteti]\n\"cane\n", "parole.txt, riga 2: la voce comincia con le virgolette: chiudile alla fine "
                                         "della riga.\n"},
        FaultCase{"[Epiteti]\n\"\"\n", "parole.txt, riga 2: la voce è vuota: scrivi una parola o togli la riga.\n"},
        FaultCase{"[Epiteti]\n\" cane\"\n",
                  "parole.txt, riga 2: solo i connettivi cominciano o finiscono con uno spazio: togli le virgolette "
                  "o lo spazio.\n"},
        FaultCase{"[Epiteti]\ncane  nero\n",
                  "parole.txt, riga 2: due spazi di fila: lascia un solo spazio tra le parole.\n"},
        FaultCase{"[Epiteti]\nfanciullo proprio birichino\n",
                  "parole.txt, riga 2: la voce ha 27 caratteri, la lista «Epiteti» ne tiene al massimo 25: "
                  "accorciala.\n"},
        FaultCase{"[Autorità]\nil professor Pierpaolo\n",
                  "parole.txt, riga 2: la voce ha 22 caratteri, la lista «Autorità» ne tiene al massimo 21 (la "
                  "colonna di destra è larga 22): accorciala.\n"},
        FaultCase{"[Comportamenti]\nè precipitevolissimevolmente\n",
                  "parole.txt, riga 2: la parola «precipitevolissimevolmente» ha 26 caratteri, più di 20, e la riga "
                  "del giudizio si va a capo solo a uno spazio: spezzala con uno spazio o accorciala.\n"},
        FaultCase{"[Connettivi]\nma\n",
                  "parole.txt, riga 2: un connettivo va subito dopo il comportamento, senza spazio: comincialo con "
                  "uno spazio o con un segno di punteggiatura, tra virgolette (per esempio \" ma\" oppure \". "
                  "Forse\").\n"},
        FaultCase{"[Domande]\nhai studiato?\n",
                  "parole.txt, riga 2: dopo la domanda vengono uno spazio, la materia e «?»: finisci la domanda con "
                  "una lettera (per esempio «hai il libro di»).\n"},
        FaultCase{"[Rime in -oni +]\nbastoni\ngatti\n",
                  "parole.txt, riga 3: ogni parola di questa lista finisce in -oni («gatti» no): scrivi una parola "
                  "in -oni o mettila nella lista della sua rima.\n"},
        FaultCase{"[Desinenze]\noni\nucci\nani\nini\netti\n",
                  "parole.txt, riga 1: la lista «Desinenze» ha 5 voci: ne ha sempre sei, una per ogni lista di "
                  "rime.\n"},
        FaultCase{"[Desinenze +]\nolli\n",
                  "parole.txt, riga 1: la lista «Desinenze» ha 7 voci: ne ha sempre sei, una per ogni lista di "
                  "rime.\n"},
        FaultCase{"[Desinenze]\noni\nucci\nAni\nini\netti\nelli\n",
                  "parole.txt, riga 4: una desinenza è fatta di 1-5 lettere minuscole senza accenti («Ani» no): "
                  "scrivi per esempio «oni».\n"},
        FaultCase{"[Desinenze]\noni\nucci\nani\nini\netti\nalli\n",
                  "parole.txt, riga 7: la sesta desinenza comincia con e oppure i («alli» no), perché le ultime tre "
                  "prendono una «h» dopo c e g: scrivi per esempio «ini».\n"},
        FaultCase{"[Desinenze]\noni\nucci\nani\nini\netti\nelli\n[Rime in -etti]\ngessetti\n[Desinenze +]\n",
                  "parole.txt, riga 10: la lista «Desinenze» ha già il suo titolo alla riga 1: scrivi le sue voci "
                  "sotto un titolo solo.\n"},
        FaultCase{"[Desinenze]\noni\nucci\nani\nini\netti\nilli\n",
                  "parole.txt, riga 1: la lista «Rime in -elli» tiene le parole originali, che non finiscono in "
                  "-illi: scrivi anche quella lista, con parole in -illi.\n"},
        FaultCase{"[Desinenze]\noni\nuoni\nani\nini\netti\nelli\n[Rime in -ucci]\nbuoni\n",
                  "parole.txt, riga 1: la desinenza «uoni» finisce con «oni», e un cognome in -uoni rimerebbe con "
                  "due liste: scegli desinenze che non finiscano l'una con l'altra.\n"},
        FaultCase{"[Epiteti]\nca\tne\n", "parole.txt, riga 2: un tabulatore dentro la voce: scrivi uno spazio.\n"},
        FaultCase{"[Epiteti]\nca\xE2\x80\x8Bne\n",
                  "parole.txt, riga 2: la voce ha un carattere che non si vede, «U+200B»: toglilo.\n"},
        FaultCase{"[Epiteti]\nca\xC2\xA0ne\n",
                  "parole.txt, riga 2: uno spazio speciale, «\xC2\xA0»: scrivi uno spazio normale.\n"},
        FaultCase{"[Epiteti]\nca\xFFne\n",
                  "parole.txt, riga 2: la riga non è testo UTF-8: salva il file come testo semplice in UTF-8.\n"},
        FaultCase{"[Luoghi]\nαβγδεζηθικλμν\n",
                  "parole.txt, riga 2: «ν» è il 13° carattere diverso oltre alle lettere accentate dei giudizi: il "
                  "file ne può usare al massimo 12.\n",
                  WordsUse::kText}));

TEST(WordsFile, AfterTwentyMessagesTheRestAreCounted) {
  std::string text = "[Epiteti]\n";
  for (int i = 0; i < 25; ++i) text += "\"\"\n";
  const std::string report = Report(text);
  EXPECT_EQ(std::count(report.begin(), report.end(), '\n'), 21);
  EXPECT_TRUE(report.starts_with("parole.txt, riga 2: la voce è vuota")) << report;
  EXPECT_TRUE(report.ends_with("parole.txt, riga 21: la voce è vuota: scrivi una parola o togli la riga.\n"
                               "… e altre 5\n"))
      << report;
}

TEST(WordsFile, AFileTooLargeIsRefusedWhole) {
  // One byte over the limit, and all of it a single comment line: with no entry or heading to
  // fault, only the size can cause the refusal. The message has no line number because it concerns
  // the whole file.
  const std::string text(kMaxWordsFileBytes + 1, '#');
  EXPECT_EQ(Report(text), "parole.txt: il file è troppo grande per un file di parole (al massimo 4 MiB).\n");
}

}  // namespace
}  // namespace giudizio
