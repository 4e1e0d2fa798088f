// libxlsxwriter, loaded when a spreadsheet is written (native_library.h).
// The header gives the types; the functions are reached through the table.
#pragma once

#include <xlsxwriter.h>

#include <string>

namespace giudizio {

#define GIUDIZIO_XLSX_FUNCTIONS(X)                                                                     \
  X(format_set_align) X(format_set_bold) X(format_set_font_name) X(format_set_text_wrap) X(lxw_strerror) \
  X(workbook_add_format) X(workbook_add_worksheet) X(workbook_close) X(workbook_new_opt)                 \
  X(worksheet_freeze_panes) X(worksheet_set_column) X(worksheet_set_row) X(worksheet_write_string)

// The functions the spreadsheet writer calls, each named as in libxlsxwriter.
struct XlsxLibrary {
#define GIUDIZIO_XLSX_POINTER(name) decltype(&::name) name = nullptr;
  GIUDIZIO_XLSX_FUNCTIONS(GIUDIZIO_XLSX_POINTER)
#undef GIUDIZIO_XLSX_POINTER
};

// Loads libxlsxwriter once and returns its functions, or nullptr with the
// Italian reason in `error`.
const XlsxLibrary* LoadXlsxLibrary(std::string& error);

}  // namespace giudizio
