// A roster's bytes as the file system holds them: a file, or standard input.
#pragma once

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

}  // namespace giudizio
