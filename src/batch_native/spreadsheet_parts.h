// The two spreadsheet formats, each over an opened zip.
#pragma once

#include <string_view>

#include "batch_native/spreadsheet_reader.h"
#include "batch_native/zip_archive.h"

namespace giudizio {

SheetRows ReadXlsxSheet(const ZipArchive& archive, std::string_view sheet);
SheetRows ReadOdsSheet(const ZipArchive& archive, std::string_view sheet);

}  // namespace giudizio
