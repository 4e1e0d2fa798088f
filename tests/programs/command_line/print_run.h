// Runs --print's main in the test's own process: the arguments after the
// program's name, `input` as standard input, and what it wrote.
#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "programs/command_line/print_mode.h"

namespace giudizio {

struct PrintRun {
  int status;
  std::string out, err;
};

inline PrintRun RunPrint(std::vector<std::string> arguments, const std::string& input = "",
                         PrintEnvironment environment = {}) {
  arguments.insert(arguments.begin(), "giudizio");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::istringstream in(input);
  std::ostringstream out, err;
  environment.in = &in;
  const int status = RunPrintMode(static_cast<int>(arguments.size()), argv.data(), out, err, environment);
  return {status, out.str(), err.str()};
}

}  // namespace giudizio
