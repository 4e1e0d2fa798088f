// The errno values a file's reading and writing meet, as Italian reasons.
#include "batch_native/system_reason.h"

#include <cerrno>
#include <string_view>

namespace giudizio {

namespace {

// Maps an errno value to a short Italian phrase by searching a fixed table from the top. The
// phrases have no capital or full stop because callers set them inside a sentence of their own, as
// the roster reader does between parentheses.
struct Reason {
  int error;
  std::string_view text;
};

// Codes that mean the same to the user share a phrase, as EACCES and EPERM do. On Linux
// EWOULDBLOCK equals EAGAIN and ENOTSUP equals EOPNOTSUPP, so one entry serves both names.
constexpr Reason kReasons[] = {
    {ENOSPC, "il disco è pieno"},
    {EDQUOT, "lo spazio concesso sul disco è esaurito"},
    {EFBIG, "il file supera la dimensione ammessa"},
    {EACCES, "non ho il permesso"},
    {EPERM, "non ho il permesso"},
    {EROFS, "il disco è di sola lettura"},
    {ENOENT, "non esiste"},
    {ENOTDIR, "una parte del percorso non è una cartella"},
    {EISDIR, "è una cartella"},
    {ELOOP, "i collegamenti simbolici formano un giro"},
    {ENAMETOOLONG, "il nome è troppo lungo"},
    {ENOMEM, "memoria esaurita"},
    {EIO, "il disco non risponde bene: controlla il disco o la chiavetta"},
    {EMFILE, "troppi file aperti"},
    {ENFILE, "troppi file aperti nel sistema"},
    {EBUSY, "il file è in uso"},
    {ETXTBSY, "il file è in uso"},
    {EXDEV, "il file è su un altro disco"},
    {EAGAIN, "il file è occupato, riprova"},
    {EINTR, "interrotto"},
    {ENXIO, "il dispositivo non c'è"},
    {ENODEV, "il dispositivo non c'è"},
    {EBADF, "il file è chiuso"},
    {EINVAL, "il disco non permette quest'operazione"},
    {EOPNOTSUPP, "il disco non permette quest'operazione"},
    {ESTALE, "il disco di rete non risponde più"},
    {ETIMEDOUT, "il disco di rete non risponde"},
    {ENOLCK, "il file non si può bloccare"},
    {EEXIST, "il file esiste già"},
};

}  // namespace

std::string SystemReason(int error) {
  for (const Reason& reason : kReasons)
    if (reason.error == error) return std::string(reason.text);
  // A code outside the table still gives a usable reason: 9999 becomes "errore di sistema numero
  // 9999".
  return "errore di sistema numero " + std::to_string(error);
}

}  // namespace giudizio
