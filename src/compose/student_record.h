// The pupil and the subject the judgments are written about. The pupil and
// subject dialogs write it as typed, in code page 437; the batch runs (the
// --print options, a class roster) hold it in UTF-8 as batch/pupil_values
// gives it and compose from its code page 437 form with stand-ins
// (ComposerRecord); the judgments and the status frame read it.
#pragma once

#include <string>

namespace giudizio {

struct StudentRecord {
  std::string first_name;  // 1 to 21 characters typed, up to 40 in the batch runs; each word capitalised
  std::string surname;     // as first_name
  std::string sex;         // "m" or "f"
  std::string subject;     // in small letters: 1 to 15 characters typed, up to 60 in the batch runs
  friend bool operator==(const StudentRecord&, const StudentRecord&) = default;
};

}  // namespace giudizio
