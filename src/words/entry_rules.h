// The rules an entry of a teacher's list keeps, so that the composition, the
// rhyme and the justification work on it as on the built-in entries. Each
// rule broken is one message: the rule and what to write instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compose/stand_ins.h"

namespace giudizio {

// The fault of entry `position` (1-based) of list `list`, given in code page
// 437 (`shown` turns it back into the teacher's characters for the message),
// or nullopt when it keeps every rule.
std::optional<std::string> EntryFault(int list, int position, std::string_view entry, const StandIns& shown);

// The fault of a rhyme word of the list whose ending is `ending`.
std::optional<std::string> RhymeFault(std::string_view ending, std::string_view entry, const StandIns& shown);

// The fault of the six endings as a whole: each must end no other, so that a
// surname rhymes with one list only.
std::optional<std::string> EndingsFault(const std::vector<std::string>& endings);

}  // namespace giudizio
