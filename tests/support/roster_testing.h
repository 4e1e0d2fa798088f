// What the roster tests share: a roster's pupils read back as one line each.
#pragma once

#include <string>
#include <vector>

#include "batch/roster.h"

namespace giudizio {

// A roster's pupils as "Nome|Cognome|sex|subject@line" (UTF-8), or its errors.
inline std::vector<std::string> ShownPupils(const Roster& roster) {
  if (!roster.errors.empty()) return roster.errors;
  std::vector<std::string> pupils;
  for (const RosterPupil& p : roster.pupils)
    pupils.push_back(p.student.first_name + "|" + p.student.surname + "|" + p.student.sex + "|" + p.student.subject +
                     "@" + std::to_string(p.line));
  return pupils;
}

}  // namespace giudizio
