// The spreadsheet's deflate on the command line: ISA-L's igzip at its level
// 1, a stream deflated as it comes at about four times zlib's fastest level
// for a sheet's XML, squeezing it a little better (a class of 100,000 is
// 160 MB of XML: 0.4 s against 1.5 s). libdeflate is as fast only for a
// whole buffer, which would hold the whole sheet.
#pragma once

#include <memory>
#include <string>

#include "batch/zip_writer.h"

namespace giudizio {

// A raw deflate stream; null with the Italian reason in `error` when ISA-L
// cannot be loaded. Throws std::bad_alloc without memory for its state.
std::unique_ptr<Deflater> MakeFastDeflater(std::string& error);

}  // namespace giudizio
