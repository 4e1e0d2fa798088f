// The exit dialog: FINISCO, RICOMINCIO or CONTINUO, over the menu area.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace giudizio {

// Shows the three choices with the arrow at FINISCO and takes keys until one
// is confirmed (Space, Enter) or chosen directly (F, R, C, Esc for FINISCO);
// the cursor keys up and down move the arrow round. RICOMINCIO sets
// `restart_flag` to 1 and returns; CONTINUO returns; FINISCO clears the
// screen and ends the program with status 0 (Console::EndProgram throws).
// Returns with colour 6 set.
void ExitDialog(Console& console, std::int16_t& restart_flag);

}  // namespace giudizio
