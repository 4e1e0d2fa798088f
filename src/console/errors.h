// The two ways a run ends other than by running on: a fatal error and the
// chosen end of the program. Both travel up as exceptions to the one place
// that restores the terminal and sets the exit status; no routine calls exit.
#pragma once

#include <stdexcept>
#include <string>

namespace giudizio {

// Where a fault was found. Built from the compiler's builtins as a default
// argument, like std::source_location, which clang 14 cannot give with this
// standard library.
struct SourcePlace {
  const char* file;
  int line;
  const char* function;
  static constexpr SourcePlace Here(const char* file = __builtin_FILE(), int line = __builtin_LINE(),
                                    const char* function = __builtin_FUNCTION()) {
    return {file, line, function};
  }
};

class FatalError : public std::runtime_error {
 public:
  FatalError(const std::string& message, SourcePlace where)
      : std::runtime_error(message), where_(where) {}
  // "file:line (function)", where the fault was found.
  std::string Where() const;
  // The text written after the terminal is restored: a line end, the message
  // with its place, a line end.
  std::string Report() const;

 private:
  SourcePlace where_;
};

// Thrown by the console when the program ends itself (FINISCO).
struct ProgramEnd {
  int status = 0;
};

[[noreturn]] inline void Fatal(const std::string& message, SourcePlace where = SourcePlace::Here()) {
  throw FatalError(message, where);
}

}  // namespace giudizio
