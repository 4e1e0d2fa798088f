// The pupil and the subject the judgments are written about. The pupil and
// subject dialogs are its only writers; the judgments and the status frame
// read it.
#pragma once

#include <string>

namespace giudizio {

struct StudentRecord {
  std::string first_name;  // FirstName: 1 to 21 characters, each word capitalised
  std::string surname;     // Surname: as FirstName
  std::string sex;         // Sex: "m" or "f"
  std::string subject;     // Subject: 1 to 15 characters, A–Z in small letters
  friend bool operator==(const StudentRecord&, const StudentRecord&) = default;
};

}  // namespace giudizio
