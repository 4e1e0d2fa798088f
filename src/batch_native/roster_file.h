// A roster's bytes as the file system holds them: a file, or standard input.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "batch/roster.h"

namespace giudizio {

// The bytes of a roster file ("-" is standard input, read from `in`), or the
// Italian message of why they cannot be had: the file cannot be read,
// standard input is closed, or it is larger than kRosterMaxBytes (found out
// before the whole of it is in memory).
struct RosterBytes {
  std::string bytes;
  std::string error;
};
RosterBytes LoadRosterBytes(const std::string& path, std::istream& in);

// The same for any file read whole: at most `max_bytes`, else `too_big`;
// the other messages begin with `name`. "-" is a file's name like any other.
RosterBytes LoadFileBytes(const std::string& path, std::size_t max_bytes, const std::string& name,
                          const std::string& too_big);

}  // namespace giudizio
