// dlopen and dlsym, with the messages a teacher reads.
#include "loader/native_library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace giudizio {

void* OpenNativeLibrary(const char* soname, const char* package, const char* needed_for, std::string& error) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  // dlerror's reason is the C library's, in English: the message names the
  // library and its package instead. A library that could not be loaded for
  // want of memory is the program's memory failure, status 70 as every
  // other: dlerror then ends with the system's reason, or says it could not
  // make the library's descriptor.
  if (handle == nullptr) {
    const char* why = dlerror();
    if (why != nullptr && (std::strstr(why, std::strerror(ENOMEM)) != nullptr ||
                           std::strstr(why, "cannot create shared object descriptor") != nullptr))
      throw std::bad_alloc();
    error = std::string("manca la libreria ") + soname + ", che serve per " + needed_for + ": installa il pacchetto " +
            package + ".";
  }
  return handle;
}

void* LoadedFunction(const char* soname, const char* name) {
  void* handle = dlopen(soname, RTLD_NOW | RTLD_NOLOAD);
  return handle == nullptr ? nullptr : dlsym(handle, name);
}

void* NativeFunction(void* handle, const char* soname, const char* name, std::string& error) {
  void* function = dlsym(handle, name);
  if (function == nullptr && error.empty())
    error = std::string("la libreria ") + soname + " non ha la funzione " + name + ": reinstalla il suo pacchetto.";
  return function;
}

}  // namespace giudizio
