// The synthetic judgment: a saying of an authority in which the pupil's
// surname is bent into a rhyme, composed into panel 2 and shown in the right
// panel of the main screen.
#pragma once

#include <cstdint>
#include <string>

#include "compose/composer.h"
#include "compose/student_record.h"
#include "console/console.h"
#include "vocabulary/random.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

inline constexpr int kShownSyntheticLines = 16;

// The synthetic judgment's own variables; each call sets them afresh.
struct SyntheticVariables {
  std::string rhymed_surname;     // the surname in its rhyme form
  std::int16_t rhyme_list_no = 0;  // 14 to 19, 0 while not known
  std::string drawn_suffix;       // the suffix drawn when the surname needs one
  std::int16_t suffix_group = 0;  // 1 for "oni", "ucci", "ani"; 2 for "ini", "etti", "elli"
  friend bool operator==(const SyntheticVariables&, const SyntheticVariables&) = default;
};

// Blanks the panel's text area, composes a new judgment into lines 1 to 16 of
// panel 2 and shows them at rows 6 to 21, column 55, in colour 6, the colour
// it leaves set.
void ComposeSynthetic(Console& console, Composer& composer, SyntheticVariables& synthetic, const WordLists& lists,
                      const StudentRecord& student, IndexSource& random);

// The parts of ComposeSynthetic; the composition alone needs no console.
void ClearSyntheticArea(Console& console);
void ComposeSyntheticText(Composer& composer, SyntheticVariables& synthetic, const WordLists& lists,
                          const StudentRecord& student, IndexSource& random);
void ShowSynthetic(Console& console, const Composer& composer);

// The rhyme form of the surname and its rhyme list. A surname that ends in
// one of the six suffixes of list 20 keeps its form and rhymes with that
// suffix's list; any other draws a suffix (DrawIndex keeps it) and joins it
// to the surname by the rules of its last letters.
void RhymeSuffix(Composer& composer, SyntheticVariables& synthetic, const WordLists& lists,
                 const StudentRecord& student, IndexSource& random);

}  // namespace giudizio
