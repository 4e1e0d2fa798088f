// The pupil and the subject the judgments are written about, in code page
// 437. The pupil and subject dialogs write it as typed, and the batch runs
// (the --print options, a class roster) through batch/pupil_values; the
// judgments and the status frame read it.
#pragma once

#include <string>

namespace giudizio {

struct StudentRecord {
  std::string first_name;  // 1 to 21 characters, each word capitalised
  std::string surname;     // as first_name
  std::string sex;         // "m" or "f"
  std::string subject;     // in small letters: 1 to 15 characters typed, up to 30 in the batch runs
  friend bool operator==(const StudentRecord&, const StudentRecord&) = default;
};

}  // namespace giudizio
