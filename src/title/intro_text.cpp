// The presentation text and the key set-up.
#include "title/intro_text.h"

#include "console/colours.h"
#include "console/cp437.h"

namespace giudizio {

// The doubled blanks put the last visible character of the long lines at
// column 61; "rigorosamenmte" is spelt so on purpose.
const std::array<std::string_view, 9> kIntroLines = {
    "      Questo è uno strumento didattico indi-"_cp,
    " spensabile per gli insegnanti delle  scuole"_cp,
    " di ogni ordine e grado."_cp,
    "      Non perderete più  le vostre  preziose"_cp,
    " giornate ad inventare  insulsi  giudizi per"_cp,
    " gli alunni:  questo programma vi fornirà un"_cp,
    " numero praticamente  illimitato di  giudizi "_cp,
    " del  tutto casuali e quindi  rigorosamenmte "_cp,
    " imparziali."_cp,
};

void IntroText(Console& c, WordLists& lists, ReadPosition& position) {
  // 1. Colour 0 shows red on the whole screen, what is drawn already included.
  c.SetForeground(colour::kLightGreen);
  c.Graphics().SetDisplayColour0(kStandardPalette[colour::kRed]);

  // 2. The text, light green on the red panel.
  for (int i = 0; i < static_cast<int>(kIntroLines.size()); ++i) {
    c.MoveCursor(kIntroFirstRow + i, kIntroColumn);
    c.WriteLine(kIntroLines[static_cast<std::size_t>(i)]);
  }

  // 3. and 4. No key line; F1 to F4 act as the command keys 1 to 4.
  c.HideKeyLine();
  c.SetFunctionKeyText(1, "1");
  c.SetFunctionKeyText(2, "2");
  c.SetFunctionKeyText(3, "3");
  c.SetFunctionKeyText(4, "4");

  // 5. The lists load while the text stands on the screen.
  c.ShowFrame(0);
  LoadWordLists(lists, position);
}

}  // namespace giudizio
