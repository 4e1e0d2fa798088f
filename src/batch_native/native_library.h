// A library of the class mode, loaded the first time the class mode needs it
// and not before: a judgment in the terminal or the window, and --print of a
// text roster, start without mapping it and what it depends on (libcrypto,
// about 1.4 MiB of memory and a good part of a start). The Debian package
// depends on each by name, as the loader cannot be seen from the binary.
#pragma once

#include <string>

namespace giudizio {

// The library `soname` (opened once, never closed), or nullptr with an
// Italian message in `error` that names `package` and what needs it.
void* OpenNativeLibrary(const char* soname, const char* package, const char* needed_for, std::string& error);

// The function `name` of `handle`, or nullptr with the message in `error`
// (left as it is when it already holds one).
void* NativeFunction(void* handle, const char* soname, const char* name, std::string& error);

}  // namespace giudizio
