// --output FILE: the result reaches FILE whole or not at all. It is written
// to a temporary file beside FILE, flushed to the disk and renamed over FILE
// only at the end; on any failure, and on SIGINT, SIGTERM or SIGHUP during
// the writing, the temporary file is removed and FILE keeps what it held.
// A FILE that is not a regular file (a terminal, a pipe, /dev/null) is
// written in place: there is nothing to rename over.
#pragma once

#include <string>
#include <string_view>

namespace giudizio {

class AtomicOutput {
 public:
  // Creates the temporary file; on failure Ok() is false and Error() says why.
  explicit AtomicOutput(std::string path);
  ~AtomicOutput();  // removes the temporary file unless Commit succeeded
  AtomicOutput(const AtomicOutput&) = delete;
  AtomicOutput& operator=(const AtomicOutput&) = delete;

  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }  // Italian, UTF-8

  // Appends bytes; false (with Error set) once anything has failed.
  bool Write(std::string_view bytes);
  // Flushes, syncs and renames over the target. False with Error set on failure.
  bool Commit();

  // The temporary file's path while it exists (for tests), else empty.
  const std::string& TemporaryPath() const { return temporary_; }

 private:
  void Fail(std::string_view what, int error);
  void Discard();

  std::string path_;
  std::string temporary_;
  std::string error_;
  int fd_ = -1;
  bool in_place_ = false;
};

}  // namespace giudizio
