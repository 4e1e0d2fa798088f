// A native library loaded the first time a run needs it and not before (SDL2
// for the window; libzip and ISA-L for the class mode's spreadsheets; libspng
// for --print --format png): a run that needs none starts without mapping it
// and what it depends on (SDL's sound, video and input libraries, about
// 15 ms; libzip's libcrypto, about 1.4 MiB). The Debian package depends on each by name, as the loader cannot
// be seen from the binary. The one place of the program that calls dlopen.
#pragma once

#include <string>

namespace giudizio {

// The library `soname` (opened once, never closed), or nullptr with an
// Italian message in `error` that names `package` and what needs it.
void* OpenNativeLibrary(const char* soname, const char* package, const char* needed_for, std::string& error);

// The function `name` of the library `soname` when the process has already
// loaded it (a library that another one loaded for itself), else nullptr;
// never loads another copy.
void* LoadedFunction(const char* soname, const char* name);

// The function `name` of `handle`, or nullptr with the message in `error`
// (left as it is when it already holds one).
void* NativeFunction(void* handle, const char* soname, const char* name, std::string& error);

// The table of functions of the library `soname`, filled by `fill` from its
// handle the first time it is asked for; nullptr with the message in
// `error` when the library or one of its functions is missing (then and
// every later time).
template <class Table>
const Table* LoadNativeTable(const char* soname, const char* package, const char* needed_for,
                             void (*fill)(Table&, void* handle, const char* soname, std::string& error),
                             std::string& error) {
  static Table table;
  static const std::string failure = [&] {
    std::string why;
    void* handle = OpenNativeLibrary(soname, package, needed_for, why);
    if (handle != nullptr) fill(table, handle, soname, why);
    return why;
  }();
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  return &table;
}

}  // namespace giudizio
