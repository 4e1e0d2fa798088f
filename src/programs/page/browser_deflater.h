// The page's deflate for the .xlsx: the browser's
// CompressionStream("deflate-raw"), which answers only later, while the
// class layer's writer wants each part's deflated bytes as it writes. So the
// page writes the spreadsheet twice: once learning each part's bytes, which
// the browser then deflates, and once packing, where each part's deflated
// bytes take its place, the part checked to be the same bytes as learnt
// (the zip's CRC is of the bytes written, which must be those deflated).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "batch/zip_writer.h"

namespace giudizio {

class BrowserDeflater : public Deflater {
 public:
  // Learning: each part's bytes kept, nothing deflated.
  BrowserDeflater() = default;
  // Packing: `deflated[k]` the raw deflate stream of `parts[k]`.
  BrowserDeflater(std::vector<std::string> parts, std::vector<std::string> deflated);

  void Begin() override;
  // Learning, keeps `raw`; packing, checks it against the part learnt and,
  // at its end, gives the part's deflated bytes. False when a part differs
  // from what was learnt, or there are more parts than were.
  bool Deflate(std::string_view raw, bool last, std::string& out) override;

  // The parts learnt, in the order they were written.
  const std::vector<std::string>& Parts() const { return parts_; }

 private:
  bool packing_ = false;
  std::vector<std::string> parts_, deflated_;
  std::size_t part_ = 0;  // the part being written, from 1
  std::size_t at_ = 0;    // the bytes of it written so far
};

}  // namespace giudizio
