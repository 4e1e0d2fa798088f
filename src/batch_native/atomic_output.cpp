// The temporary file, its removal on failure or signal, and its putting in
// place.
#include "batch_native/atomic_output.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <vector>

#include "batch/quoted.h"
#include "batch_native/system_reason.h"

namespace giudizio {

namespace {

// What a signal handler needs to remove a named temporary file: a path in a
// fixed buffer and a flag, both set before the handlers are installed.
char g_temporary[PATH_MAX + 1];
volatile std::sig_atomic_t g_armed = 0;

// Every signal whose default ends the process and that a handler can catch
// (SIGXFSZ aside, ignored while writing); the real-time ones are added below.
constexpr int kEndingSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGILL,    SIGTRAP, SIGABRT, SIGBUS,
                                  SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM,
                                  SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSYS};
constexpr int kMaxSignal = 65;
struct sigaction g_previous[kMaxSignal];
struct sigaction g_previous_xfsz;

std::vector<int> CleanedSignals() {
  std::vector<int> signals(std::begin(kEndingSignals), std::end(kEndingSignals));
  for (int s = SIGRTMIN; s <= SIGRTMAX && s < kMaxSignal; ++s) signals.push_back(s);
  return signals;
}

extern "C" void RemoveTemporaryAndDie(int signal_number) {
  if (g_armed) ::unlink(g_temporary);
  g_armed = 0;
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);  // delivered as the handler returns
}

void ArmSignals(const std::string& temporary) {
  std::memcpy(g_temporary, temporary.c_str(), temporary.size() + 1);
  g_armed = 1;
  struct sigaction action {};
  action.sa_handler = RemoveTemporaryAndDie;
  sigfillset(&action.sa_mask);
  // A signal ignored from the start (nohup, a shell's background job) stays
  // ignored: the run was asked to outlive it.
  for (const int s : CleanedSignals()) {
    sigaction(s, nullptr, &g_previous[s]);
    if ((g_previous[s].sa_flags & SA_SIGINFO) == 0 && g_previous[s].sa_handler == SIG_IGN) continue;
    sigaction(s, &action, nullptr);
  }
}

void DisarmSignals() {
  if (!g_armed) return;
  for (const int s : CleanedSignals()) sigaction(s, &g_previous[s], nullptr);
  g_armed = 0;
}

// Past a file-size limit a write fails with EFBIG, as on a full disk,
// instead of the signal ending the process with the file half written.
void IgnoreFileSizeSignal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &g_previous_xfsz);
}

void RestoreFileSizeSignal() { sigaction(SIGXFSZ, &g_previous_xfsz, nullptr); }

std::string Directory(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name beside `target` that no file has yet: ".NAME.XXXXXX".
std::string BesideName(const std::string& target) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::array<unsigned char, 6> bits{};
  if (::getrandom(bits.data(), bits.size(), 0) != static_cast<ssize_t>(bits.size()))
    for (std::size_t k = 0; k < bits.size(); ++k) bits[k] = static_cast<unsigned char>(::getpid() >> k);
  const std::size_t slash = target.rfind('/');
  std::string name = (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + "." +
                     (slash == std::string::npos ? target : target.substr(slash + 1)) + ".";
  for (const unsigned char b : bits) name += kLetters[b % (sizeof kLetters - 1)];
  return name;
}

}  // namespace

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::array<char, PATH_MAX + 1> link{};
    const ssize_t size = ::readlink(current.c_str(), link.data(), PATH_MAX);
    if (size < 0) return current;  // not a link (or not there): the file itself
    const std::string to(link.data(), static_cast<std::size_t>(size));
    current = to.starts_with('/') || current.find('/') == std::string::npos
                  ? to
                  : current.substr(0, current.rfind('/') + 1) + to;
  }
  return "";
}

AtomicOutput::AtomicOutput(std::string path, Temporary temporary) : path_(Visible(path, std::string::npos)) {
  target_ = FollowLinks(path);
  if (target_.empty()) {
    Fail("non posso scrivere il risultato", ELOOP);
    return;
  }
  struct stat status {};
  const bool exists = ::stat(target_.c_str(), &status) == 0;
  if (exists && S_ISDIR(status.st_mode)) {
    Fail("non posso scrivere il risultato", EISDIR);
    return;
  }
  if (exists && ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
    error_ = path_ + ": non ho il permesso di scrivere il file.";
    return;
  }
  IgnoreFileSizeSignal();
  if (exists && !S_ISREG(status.st_mode)) {
    in_place_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) Fail("non riesco ad aprire il file", errno);
    return;
  }
  // The new file gets the old one's permissions, or those a new file gets.
  mode_t mode = 0;
  if (exists) {
    mode = status.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (temporary == Temporary::kUnnamedWherePossible) {
    fd_ = ::open(Directory(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    // Linked into place by its name under /proc at the end.
    if (fd_ >= 0 && ::access(("/proc/self/fd/" + std::to_string(fd_)).c_str(), F_OK) != 0) {
      ::close(fd_);
      fd_ = -1;
      errno = EOPNOTSUPP;
    }
    if (fd_ >= 0) {
      unnamed_ = true;
    } else if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
      FailToCreate(errno);
      return;
    }
  }
  if (!unnamed_ && !OpenNamed(mode)) return;
  // A file replaced for its owner by another user (root, most often) stays
  // the owner's; the owner is set first, as it clears the set-id bits.
  if (exists && (status.st_uid != ::geteuid() || status.st_gid != ::getegid()) &&
      ::fchown(fd_, status.st_uid, status.st_gid) != 0 && ::geteuid() == 0) {
    Fail("non riesco a preparare il file", errno);
    return;
  }
  if (::fchmod(fd_, mode) != 0) Fail("non riesco a preparare il file", errno);
}

bool AtomicOutput::OpenNamed(mode_t mode) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = BesideName(target_);
    if (name.size() > PATH_MAX) {
      FailToCreate(ENAMETOOLONG);
      return false;
    }
    fd_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0600);
    if (fd_ >= 0) {
      temporary_ = name;
      ArmSignals(temporary_);
      return true;
    }
    if (errno != EEXIST) break;
  }
  FailToCreate(errno);
  return false;
}

AtomicOutput::~AtomicOutput() {
  Discard();
  RestoreFileSizeSignal();
}

void AtomicOutput::Fail(std::string_view what, int error) {
  if (error_.empty()) error_ = path_ + ": " + std::string(what) + " (" + SystemReason(error) + ").";
  Discard();
}

// The new file is made beside the old one in its folder, so a folder the
// user may not write stops the run even where the file itself may be written.
void AtomicOutput::FailToCreate(int error) {
  const std::string folder = "«" + Visible(Directory(target_), std::string::npos) + "»";
  switch (error) {
    case EACCES:
    case EPERM:
      error_ = path_ + ": non ho il permesso di scrivere nella cartella " + folder +
               ", dove il file nuovo prende il posto del vecchio: scegli un file in un'altra cartella.";
      break;
    case EROFS:
      error_ = path_ + ": la cartella " + folder + " è su un disco di sola lettura: scegli un file in un'altra cartella.";
      break;
    case ENOENT:
    case ENOTDIR:
      error_ = path_ + ": la cartella " + folder + " non esiste: creala, o scegli un file in un'altra cartella.";
      break;
    default:
      Fail("non riesco a creare il file nella cartella " + folder, error);
      return;
  }
  Discard();
}

void AtomicOutput::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
  DisarmSignals();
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

// The unnamed file gets a name beside the target, for the rename: from then
// on it is a named temporary file like the other kind.
bool AtomicOutput::LinkBeside() {
  const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = BesideName(target_);
    ArmSignals(name);
    if (::linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      temporary_ = name;
      return true;
    }
    DisarmSignals();
    if (errno != EEXIST) break;
  }
  Fail("non riesco a scrivere il file", errno);
  return false;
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
  if (unnamed_ && !LinkBeside()) return false;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) {
    Fail("non riesco a scrivere il file", errno);
    return false;
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail("non riesco a sostituire il file", errno);
    return false;
  }
  temporary_.clear();
  DisarmSignals();
  // The rename itself reaches the disk with the folder's own sync.
  const int folder = ::open(Directory(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    ::fsync(folder);
    ::close(folder);
  }
  return true;
}

}  // namespace giudizio
