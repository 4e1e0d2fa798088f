// The two writings of the page's spreadsheet.
#include "programs/page/browser_deflater.h"

#include <utility>

namespace giudizio {

// Works in one of two modes, fixed by the constructor: learning gathers each part's bytes, packing
// compares them with the part learnt and hands out its deflated bytes at the end. Begin must come
// before the first Deflate of each part.
BrowserDeflater::BrowserDeflater(std::vector<std::string> parts, std::vector<std::string> deflated)
    : packing_(true), parts_(std::move(parts)), deflated_(std::move(deflated)) {}

void BrowserDeflater::Begin() {
  ++part_;
  at_ = 0;
  if (!packing_) parts_.emplace_back();
}

bool BrowserDeflater::Deflate(std::string_view raw, bool last, std::string& out) {
  if (part_ == 0 || part_ > parts_.size()) return false;
  std::string& part = parts_[part_ - 1];
  if (!packing_) {
    part += raw;
    return true;
  }
  // compare stops at the part's end, so bytes running past it count as a difference too.
  if (part.compare(at_, raw.size(), raw) != 0) return false;
  at_ += raw.size();
  if (!last) return true;
  if (at_ != part.size() || part_ > deflated_.size()) return false;
  out += deflated_[part_ - 1];
  return true;
}

}  // namespace giudizio
