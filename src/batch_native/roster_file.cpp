// Reading a roster's bytes from a file or standard input, in pieces, so that
// a file larger than any class is refused before it fills the memory.
#include "batch_native/roster_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <istream>
#include <system_error>

namespace giudizio {

namespace {

std::string OpenProblem(int error) {
  switch (error) {
    case ENOENT:
      return "il file non esiste.";
    case EACCES:
      return "non ho il permesso di leggere il file.";
    case EISDIR:
      return "è una cartella, non un file.";
    default:
      return "non riesco a leggere il file (" + std::generic_category().message(error) + ").";
  }
}

}  // namespace

RosterBytes LoadRosterBytes(const std::string& path, std::istream& in) {
  RosterBytes result;
  const std::string name = RosterName(path);
  const std::string too_big = name + ": il file è più grande di 64 MiB: non è un elenco di classe.";
  const std::string too_long =
      name + ": il file ha più di " + std::to_string(kRosterMaxLines) + " righe: non è un elenco di classe.";
  std::ifstream file;
  std::istream* source = &in;
  if (path != "-") {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
      result.error = name + ": " + OpenProblem(errno);
      return result;
    }
    if (S_ISDIR(status.st_mode)) {
      result.error = name + ": " + OpenProblem(EISDIR);
      return result;
    }
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > kRosterMaxBytes) {
      result.error = too_big;
      return result;
    }
    file.open(path, std::ios::binary);
    if (!file) {
      result.error = name + ": " + OpenProblem(errno);
      return result;
    }
    source = &file;
  }
  // Read in pieces, so that a stream that turns out too large stops at the
  // limit instead of filling the memory.
  std::array<char, 1 << 16> piece{};
  std::size_t line_ends = 0;
  while (*source) {
    source->read(piece.data(), piece.size());
    const auto got = static_cast<std::size_t>(source->gcount());
    if (got == 0) break;
    if (result.bytes.size() + got > kRosterMaxBytes) {
      result.bytes.clear();
      result.error = too_big;
      return result;
    }
    // LF and CRLF end lines, and so does a CR alone (old Mac files).
    line_ends += static_cast<std::size_t>(std::max(std::count(piece.data(), piece.data() + got, '\n'),
                                                   std::count(piece.data(), piece.data() + got, '\r')));
    result.bytes.append(piece.data(), got);
    const bool unfinished = !result.bytes.empty() && result.bytes.back() != '\n' && result.bytes.back() != '\r';
    if (line_ends + (unfinished ? 1 : 0) > kRosterMaxLines) {
      result.bytes.clear();
      result.error = too_long;
      return result;
    }
  }
  if (source->bad()) result.error = name + ": " + OpenProblem(EIO);
  return result;
}

}  // namespace giudizio
