// The two ways a run ends other than by running on: a fatal error and the
// chosen end of the program. Both travel up as exceptions to the one place
// that restores the terminal and sets the exit status; no routine calls exit.
#pragma once

#include <source_location>
#include <stdexcept>
#include <string>

namespace giudizio {

class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& message, std::source_location where)
      : std::runtime_error(message), where_(where) {}
  // "file:line (function)", where the fault was found.
  std::string Where() const;
  // The text written after the terminal is restored: a line end, the message
  // with its place, a line end.
  std::string Report() const { return "\n" + std::string(what()) + " [" + Where() + "]\n"; }

 private:
  std::source_location where_;
};

// Thrown by the console when the program ends itself (FINISCO).
struct ProgramEnd {
  int status = 0;
};

[[noreturn]] inline void Fatal(const std::string& message,
                               std::source_location where = std::source_location::current()) {
  throw FatalError(message, where);
}

}  // namespace giudizio
