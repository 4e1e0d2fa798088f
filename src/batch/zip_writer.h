// A zip archive written front to back as its entries are made, for the .xlsx
// spreadsheet: each entry deflated by the `Deflater` the caller gives (the
// command line's zlib) or stored as it is (the page, which has none), its
// CRC computed here; the central directory at the end. Nothing is ever
// written twice, so the output may be a pipe.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace giudizio {

// Raw deflate (RFC 1951) of one entry's bytes as they come.
class Deflater {
 public:
  virtual ~Deflater() = default;
  // Starts a new stream.
  virtual void Begin() = 0;
  // Appends to `out` what `raw` deflates to so far; with `last`, the rest
  // and the stream's end. Returns false when it cannot go on.
  virtual bool Deflate(std::string_view raw, bool last, std::string& out) = 0;
  // The CRC-32 of `bytes` continued from `crc`, as Crc32 below gives it: a
  // native deflater may have a faster one.
  virtual std::uint32_t Crc(std::string_view bytes, std::uint32_t crc);
};

// The CRC-32 of zip and gzip, continued from `crc` (0 for the first bytes).
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc = 0);

class ZipWriter {
 public:
  // Hands the archive's bytes to `write` in pieces (which stops the archive
  // by returning false); `deflater` may be null: the entries are stored.
  ZipWriter(std::function<bool(std::string_view)> write, Deflater* deflater);

  // A whole entry.
  void Add(std::string_view name, std::string_view bytes);
  // An entry made in pieces: Begin, Append as often as needed, End. With a
  // deflater the pieces go out as they are deflated; stored, the entry is
  // held until End, since its header must give its size first.
  void Begin(std::string_view name);
  void Append(std::string_view bytes);
  void End();
  // Ends the archive with its central directory. Returns "" or the Italian
  // message of what made it impossible (an archive past 4 GiB, a deflater
  // that gave up); a `write` that refused is its caller's to tell.
  std::string Finish();
  // Whether `write` and the deflater have taken everything so far.
  bool Ok() const { return ok_ && deflated_; }

 private:
  struct Entry {
    std::string name;
    std::uint32_t crc = 0;
    std::uint64_t packed = 0, size = 0, offset = 0;
    bool deflated = false, described = false;  // described: sizes after the data
  };
  void Put(std::string_view bytes);
  void Flush();
  void LocalHeader(const Entry& entry);

  std::function<bool(std::string_view)> write_;
  Deflater* deflater_;
  std::vector<Entry> entries_;
  std::string out_;      // bytes waiting to be handed to write_
  std::string held_;     // a stored entry made in pieces
  std::uint64_t written_ = 0;
  bool ok_ = true;        // write_ has taken everything
  bool deflated_ = true;  // the deflater has
  bool too_large_ = false;
};

}  // namespace giudizio
