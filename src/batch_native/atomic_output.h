// --output FILE: the result reaches FILE whole or not at all. It is written
// to a temporary file in FILE's folder, flushed to the disk and put in place
// of FILE only at the end. The temporary file has no name where the file
// system allows it (O_TMPFILE), so that nothing is left even after SIGKILL;
// elsewhere it has one, removed on any failure and by the handler of every
// signal that would end the process. FILE keeps what it held until then.
// A FILE that is a symbolic link stays one: the file it points to is
// replaced. A FILE that is not a regular file (a terminal, a pipe,
// /dev/null) is written in place: there is nothing to replace. An existing
// FILE the user may not write is refused, as the shell refuses it.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace giudizio {

class AtomicOutput {
 public:
  enum class Temporary {
    kUnnamedWherePossible,
    kNamed,  // always a named temporary file, as on a file system without O_TMPFILE
  };

  // Creates the temporary file; on failure Ok() is false and Error() says why.
  explicit AtomicOutput(std::string path, Temporary temporary = Temporary::kUnnamedWherePossible);
  ~AtomicOutput();  // removes the temporary file unless Commit succeeded
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }  // Italian, UTF-8

  // Appends bytes; false (with Error set) once anything has failed.
  bool Write(std::string_view bytes);
  // Flushes, syncs and puts the file in place. False with Error set on failure.
  bool Commit();

  // The named temporary file's path while it exists (for tests), else empty.
  const std::string& TemporaryPath() const { return temporary_; }
  // Whether the temporary file has no name (for tests).
  bool Unnamed() const { return unnamed_; }

 private:
  void Fail(std::string_view what, int error);
  void FailToCreate(int error);
  void Discard();
  bool OpenNamed(mode_t mode);
  bool LinkBeside();

  std::string path_;    // as given, shown visibly, for the messages
  std::string target_;  // the file replaced: path_ with its symbolic links followed
  std::string temporary_;
  std::string error_;
  int fd_ = -1;
  bool in_place_ = false;
  bool unnamed_ = false;
};

// The file a path names once every symbolic link in its last part is
// followed (a relative link from its own folder), also where the last link
// points to a file not there yet; "" for a loop of links.
std::string FollowLinks(const std::string& path);

}  // namespace giudizio
