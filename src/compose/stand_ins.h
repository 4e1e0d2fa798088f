// Letters of every alphabet through the composer. The composer, the rhyme and
// the justification work on code page 437, one byte a column; the judgments
// written out in UTF-8 (--print, the class) take names and subjects in any
// alphabet. Each character of theirs that the judgments' own texts do not use
// is given, for one composition, a code that no fixed text and no word list
// holds (a stand-in); the composed lines are turned back into UTF-8 with
// every stand-in as the character it stands for. So a stand-in is one column
// like any letter, matches no rule of the rhyme, and is never a blank.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace giudizio {

// How many different characters one composition can carry: every code but
// NUL, the printable ASCII and the eight the judgments' texts use (à è é ì ò
// ù « »). Two names of 40 and a subject of 60 characters, all different,
// need 140.
inline constexpr int kStandInCodes = 152;

// Whether `code` is one of the stand-ins' codes.
bool IsStandInCode(std::uint8_t code);

class StandIns {
 public:
  // The code page 437 code of one character, given in UTF-8 as a code point
  // and the combining marks that follow it: printable ASCII and the eight
  // letters and signs of the judgments' texts as themselves, any other
  // character as its stand-in (the same code each time it comes). nullopt
  // once kStandInCodes different characters have been taken, or for text
  // that is not one character.
  std::optional<std::uint8_t> CodeOf(std::string_view character);

  // Composed code page 437 text appended to `out` in UTF-8: each stand-in as
  // its character, every other code as code page 437 shows it.
  void AppendUtf8(std::string& out, std::string_view cp437) const;
  std::string ToUtf8(std::string_view cp437) const;

  // The codes taken, and the UTF-8 character each stands for.
  const std::vector<std::uint8_t>& Taken() const { return taken_; }
  std::string_view CharacterOf(std::uint8_t code) const { return meaning_[code]; }

  // Forgets every stand-in, for the next composition.
  void Clear();

  // The codes taken so far, each with the UTF-8 it stands for, in the order
  // they were taken; and, on a StandIns that has taken nothing, the same
  // taken again, so that a teacher's words keep their codes for every pupil
  // while the pupil's own characters take the codes after them.
  std::vector<std::pair<std::uint8_t, std::string>> Meanings() const;
  void Take(const std::vector<std::pair<std::uint8_t, std::string>>& taken);

 private:
  std::array<std::string, 256> meaning_;  // the UTF-8 each taken code stands for
  std::vector<std::uint8_t> taken_;       // the codes taken, in order
};

// A StandIns that has taken nothing: code page 437 as it is.
const StandIns& NoStandIns();

}  // namespace giudizio
