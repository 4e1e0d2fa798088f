// A zip archive held in memory (libzip): its entries' names and each entry's
// bytes streamed in pieces, so that an entry that inflates to far more than
// the archive is read only as far as the caller lets it.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

class ZipArchive {
 public:
  // The archive in `bytes`, which must outlive it; an empty `error` says it opened.
  ZipArchive(std::string_view bytes, std::string& error);
  ~ZipArchive();
  ZipArchive(const ZipArchive&) = delete;
  ZipArchive& operator=(const ZipArchive&) = delete;

  std::vector<std::string> Names() const;
  bool Has(const std::string& name) const;

  // Hands the entry's bytes to `piece` in order; stops when it returns false.
  // Returns an Italian message when the entry is missing or cannot be
  // inflated, or when it holds more than `max_bytes`.
  std::string Read(const std::string& name, std::size_t max_bytes,
                   const std::function<bool(std::string_view)>& piece) const;

  // The whole entry, at most `max_bytes` of it (for the small ones).
  std::string ReadSmall(const std::string& name, std::size_t max_bytes, std::string& error) const;

 private:
  struct Handle;
  std::unique_ptr<Handle> handle_;
};

}  // namespace giudizio
