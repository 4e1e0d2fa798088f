// libFuzzer target: arbitrary bytes as a spreadsheet roster
// (fuzz/harness/fuzz_cases.h says how the bytes are read). A broken rule
// crashes, so that libFuzzer keeps the input.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/harness/fuzz_cases.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string fault = giudizio::hardening::FuzzSpreadsheetCase(data, size);
  if (!fault.empty()) {
    std::fprintf(stderr, "\nspreadsheet fuzz case broke a rule: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
