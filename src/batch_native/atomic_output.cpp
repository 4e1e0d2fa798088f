// The temporary file, its removal on failure or signal, and the rename.
#include "batch_native/atomic_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <system_error>
#include <vector>

namespace giudizio {

namespace {

// What a signal handler needs to remove the temporary file: a path in a
// fixed buffer and a flag, both set before the handlers are installed.
char g_temporary[PATH_MAX + 1];
volatile std::sig_atomic_t g_armed = 0;

constexpr int kCleanedSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];
struct sigaction g_previous_xfsz;

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  if (g_armed) ::unlink(g_temporary);
  g_armed = 0;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

void ArmSignals(const std::string& temporary) {
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  g_armed = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndDie;
  sigemptyset(&action.sa_mask);
  for (const int s : kCleanedSignals) sigaddset(&action.sa_mask, s);
  for (std::size_t k = 0; k < 3; ++k) sigaction(kCleanedSignals[k], &action, &g_previous[k]);
  // Past a file-size limit a write fails with EFBIG, as on a full disk,
  // instead of the signal ending the process with the file half written.
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &g_previous_xfsz);
}

void DisarmSignals() {
  for (std::size_t k = 0; k < 3; ++k) sigaction(kCleanedSignals[k], &g_previous[k], nullptr);
  sigaction(SIGXFSZ, &g_previous_xfsz, nullptr);
  g_armed = 0;
}

std::string Reason(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "il disco è pieno";
    case EFBIG:
      return "il file supera la dimensione ammessa";
    case EACCES:
    case EPERM:
      return "non ho il permesso di scrivere lì";
    case EROFS:
      return "il disco è di sola lettura";
    case ENOENT:
    case ENOTDIR:
      return "la cartella non esiste";
    case EISDIR:
      return "è una cartella";
    default:
      return std::generic_category().message(error);
  }
}

std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

AtomicOutput::AtomicOutput(std::string path) : path_(std::move(path)) {
  struct stat status {};
  const bool exists = ::stat(path_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    Fail("non posso scrivere il risultato", EISDIR);
    return;
  }
  if (exists && !S_ISREG(status.st_mode)) {
    in_place_ = true;
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail("non riesco ad aprire il file", errno);
    return;
  }
  const std::size_t slash = path_.rfind('/');
  const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  std::string pattern = (slash == std::string::npos ? "" : path_.substr(0, slash + 1)) + "." + base + ".XXXXXX";
  if (pattern.size() > PATH_MAX) {
    Fail("non riesco a creare il file", ENAMETOOLONG);
    return;
  }
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkstemp(name.data());
  if (fd_ < 0) {
    Fail("non riesco a creare il file temporaneo", errno);
    return;
  }
  temporary_ = name.data();
  ArmSignals(temporary_);
  // The new file gets the old one's permissions, or those a new file gets.
  mode_t mode = 0;
  if (exists) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) Fail("non riesco a preparare il file", errno);
}

AtomicOutput::~AtomicOutput() { Discard(); }

void AtomicOutput::Fail(std::string_view what, int error) {
  if (error_.empty()) error_ = path_ + ": " + std::string(what) + " (" + Reason(error) + ").";
  Discard();
}

void AtomicOutput::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
    DisarmSignals();
  }
}

bool AtomicOutput::Write(std::string_view bytes) {
  while (Ok() && !bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      Fail("non riesco a scrivere il file", errno);
      break;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return Ok();
}

bool AtomicOutput::Commit() {
  if (!Ok()) return false;
  if (in_place_) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) Fail("non riesco a scrivere il file", errno);
    return Ok();
  }
  if (::fsync(fd_) != 0) {
    Fail("non riesco a scrivere il file", errno);
    return false;
  }
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail("non riesco a scrivere il file", errno);
    return false;
  }
  if (::rename(temporary_.c_str(), path_.c_str()) != 0) {
    Fail("non riesco a sostituire il file", errno);
    return false;
  }
  temporary_.clear();
  DisarmSignals();
  // The rename itself reaches the disk with the folder's own sync.
  const int folder = ::open(Directory(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace giudizio
