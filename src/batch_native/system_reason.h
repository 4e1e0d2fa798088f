// Why a call on a file failed, in Italian words a teacher can act on, from
// its errno: the C library's own text is English.
#pragma once

#include <string>

namespace giudizio {

// "il disco è pieno", "la cartella non esiste"...; an errno the table does
// not hold gives "errore di sistema numero N".
std::string SystemReason(int error);

}  // namespace giudizio
