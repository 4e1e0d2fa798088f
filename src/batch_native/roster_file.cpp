// Reading a roster's bytes from a file or standard input, in pieces, so that
// a file larger than any class is refused before it fills the memory.
#include "batch_native/roster_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iostream>
#include <istream>
#include <new>

#include "batch_native/system_reason.h"

namespace giudizio {

namespace {

std::string OpenProblem(int error) {
  switch (error) {
    case ENOENT:
      return "il file non esiste.";
    case EACCES:
    case EPERM:
      return "non ho il permesso di leggere il file.";
    case ENOTDIR:
      return "una parte del percorso non è una cartella.";
    case EISDIR:
      return "è una cartella, non un file.";
    case ENOMEM:
      // The program's memory failure, status 70, like every other.
      throw std::bad_alloc();
    default:
      return "non riesco a leggere il file (" + SystemReason(error) + ").";
  }
}

RosterBytes LoadBytes(const std::string& path, std::istream* in, std::size_t max_bytes, const std::string& name,
                      const std::string& too_big) {
  RosterBytes result;
  std::ifstream file;
  std::istream* source = in;
  if (in == nullptr) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
      result.error = name + ": " + OpenProblem(errno);
      return result;
    }
    if (S_ISDIR(status.st_mode)) {
      result.error = name + ": " + OpenProblem(EISDIR);
      return result;
    }
    if (S_ISREG(status.st_mode) && static_cast<std::uintmax_t>(status.st_size) > max_bytes) {
      result.error = too_big;
      return result;
    }
    file.open(path, std::ios::binary);
    if (!file) {
      result.error = name + ": " + OpenProblem(errno);
      return result;
    }
    source = &file;
    if (S_ISREG(status.st_mode)) result.bytes.reserve(static_cast<std::size_t>(status.st_size));
  } else if (in == &std::cin && ::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
    result.error = name + ": l'ingresso standard è chiuso: non c'è nessun elenco da leggere.";
    return result;
  }
  // Read in pieces, so that a stream that turns out too large stops at the
  // limit instead of filling the memory.
  std::array<char, 1 << 16> piece{};
  while (*source) {
    source->read(piece.data(), piece.size());
    const auto got = static_cast<std::size_t>(source->gcount());
    if (got == 0) break;
    if (result.bytes.size() + got > max_bytes) {
      result.bytes.clear();
      result.error = too_big;
      return result;
    }
    result.bytes.append(piece.data(), got);
  }
  if (source->bad()) result.error = name + ": " + OpenProblem(EIO);
  return result;
}

}  // namespace

RosterBytes LoadRosterBytes(const std::string& path, std::istream& in) {
  const std::string name = RosterName(path);
  return LoadBytes(path, path == "-" ? &in : nullptr, kRosterMaxBytes, name,
                   name + ": il file è più grande di 64 MiB: non è un elenco di classe.");
}

RosterBytes LoadFileBytes(const std::string& path, std::size_t max_bytes, const std::string& name,
                          const std::string& too_big) {
  return LoadBytes(path, nullptr, max_bytes, name, too_big);
}

}  // namespace giudizio
