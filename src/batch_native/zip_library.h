// libzip, loaded when a spreadsheet roster is read (loader/native_library.h). The
// header gives the types; the functions are reached through the table.
#pragma once

#include <zip.h>

#include <string>

namespace giudizio {

#define GIUDIZIO_ZIP_FUNCTIONS(X)                                                                         \
  X(zip_discard) X(zip_error_code_system) X(zip_error_code_zip) X(zip_error_fini) X(zip_error_init) X(zip_fclose) \
  X(zip_file_get_error) X(zip_fopen) X(zip_fread) X(zip_get_error) X(zip_get_name)           \
  X(zip_get_num_entries) X(zip_name_locate) X(zip_open_from_source) X(zip_source_buffer_create) X(zip_source_free)

// The functions the spreadsheet reader calls, each named as in libzip.
struct ZipLibrary {
#define GIUDIZIO_ZIP_POINTER(name) decltype(&::name) name = nullptr;
  GIUDIZIO_ZIP_FUNCTIONS(GIUDIZIO_ZIP_POINTER)
#undef GIUDIZIO_ZIP_POINTER
};

// Loads libzip once and returns its functions, or nullptr with the Italian
// reason in `error`.
const ZipLibrary* LoadZipLibrary(std::string& error);

}  // namespace giudizio
