// Every variable of the program that a restart from the title clears. The
// random generator's state is not among them: it lives beside this struct,
// for the whole process.
#pragma once

#include <cstdint>
#include <string>

#include "compose/composer.h"
#include "compose/student_record.h"
#include "compose/synthetic.h"
#include "vocabulary/word_lists.h"

namespace giudizio {

// The main loop's variables.
struct MainLoopState {
  std::int16_t key_code = 0;      // the character of the key last read, 0 for a key without one
  std::int16_t menu_visible = 0;  // -1 shows the menu box after the pass, 0 hides it
  std::int16_t restart_flag = 0;  // 1 once RICOMINCIO is chosen
  friend bool operator==(const MainLoopState&, const MainLoopState&) = default;
};

// Whom each panel's judgment was composed for, and how many each has had,
// as the flow records them after each composition. The program itself never
// reads them: they let a front-end label, count and copy what the panels
// show, which after a change of pupil may be two pupils' judgments.
struct ComposedFor {
  StudentRecord narrative;
  StudentRecord synthetic;
  std::uint32_t narratives = 0;
  std::uint32_t synthetics = 0;
  friend bool operator==(const ComposedFor&, const ComposedFor&) = default;
};

struct ProgramState {
  WordLists lists;
  ReadPosition read_position;
  Composer composer;
  SyntheticVariables synthetic;
  StudentRecord student;
  std::string edit_result;  // the text of the last field edit
  MainLoopState loop;
  ComposedFor composed_for;
};

// Every number back to 0, every text empty, the list text's read position
// back at its first item.
inline void ClearProgramState(ProgramState& state) { state = ProgramState{}; }

}  // namespace giudizio
