// The zip format's local headers, data descriptors and central directory
// (PKWARE's APPNOTE), little-endian, the names in UTF-8 (flag bit 11).
#include "batch/zip_writer.h"

#include <array>
#include <limits>
#include <utility>

namespace giudizio {

namespace {

// Eight tables of the reflected polynomial 0xEDB88320, for eight bytes a step.
struct CrcTables {
  // table[t][n] is the CRC state left by byte n followed by t zero bytes, so table[0] alone is the
  // usual one-byte-a-step table.
  std::array<std::array<std::uint32_t, 256>, 8> table{};
  constexpr CrcTables() {
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      // Each round shifts out one bit, lowest first, and folds in the polynomial when that bit was
      // 1.
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      table[0][n] = c;
    }
    // Table t pushes one more zero byte through table t - 1, so table[0] must be complete before
    // this loop starts.
    for (std::size_t t = 1; t < 8; ++t)
      for (std::uint32_t n = 0; n < 256; ++n) table[t][n] = (table[t - 1][n] >> 8) ^ table[0][table[t - 1][n] & 0xFF];
  }
};
constexpr CrcTables kCrc;

// The largest value a 32-bit header field holds; Finish compares the 64-bit counts with it.
constexpr std::uint64_t kMost32 = std::numeric_limits<std::uint32_t>::max();
// A threshold for flushing, not a cap: one long Put reaches write_ as a single larger piece.
constexpr std::size_t kPiece = 1 << 16;
// Deflate, and version 2.0 of the format, which it needs.
constexpr std::uint16_t kDeflate = 8, kVersion = 20, kUtf8Names = 1 << 11, kSizesAfter = 1 << 3;
// 1980-01-01 00:00, the first day a zip can give: the same class gives the same file.
constexpr std::uint16_t kDosTime = 0, kDosDate = (1 << 5) | 1;

// Keeps the low 16 bits and drops the rest without notice. Through Le32, 0x04034B50 comes out as
// the bytes 50 4B 03 04.
void Le16(std::string& out, std::uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void Le32(std::string& out, std::uint64_t value) {
  Le16(out, value & 0xFFFF);
  Le16(out, (value >> 16) & 0xFFFF);
}

}  // namespace

// The complement on entry undoes the one on return, so a CRC can be carried from call to call:
// Crc32(b, Crc32(a)) equals the CRC of a followed by b, and empty input returns crc unchanged.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t crc) {
  crc = ~crc;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  std::size_t left = bytes.size();
  const auto& t = kCrc.table;
  for (; left >= 8; left -= 8, p += 8) {
    // Built from single bytes, so neither the alignment of p nor the machine's byte order matters.
    const std::uint32_t low = crc ^ (static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    // p[0] has seven bytes after it in the step and takes t[7]; p[7] has none and takes t[0].
    crc = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][p[4]] ^
          t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
  }
  for (; left > 0; --left, ++p) crc = t[0][(crc ^ *p) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::uint32_t Deflater::Crc(std::string_view bytes, std::uint32_t crc) { return Crc32(bytes, crc); }

ZipWriter::ZipWriter(std::function<bool(std::string_view)> write, Deflater* deflater)
    : write_(std::move(write)), deflater_(deflater) {}

// written_ counts bytes as they are queued, not as they are handed over, so it is the archive
// offset of the next byte.
void ZipWriter::Put(std::string_view bytes) {
  out_ += bytes;
  written_ += bytes.size();
  if (out_.size() >= kPiece) Flush();
}

void ZipWriter::Flush() {
  // After one refusal write_ is not called again, while out_ is still emptied so that it does not
  // keep growing.
  if (ok_ && !out_.empty()) ok_ = write_(out_);
  out_.clear();
}

void ZipWriter::LocalHeader(const Entry& entry) {
  std::string header;
  Le32(header, 0x04034B50);
  Le16(header, kVersion);
  Le16(header, kUtf8Names | (entry.described ? kSizesAfter : 0));
  Le16(header, entry.deflated ? kDeflate : 0);
  Le16(header, kDosTime);
  Le16(header, kDosDate);
  // A described entry's header goes out before its data exists, so these three are zero here and
  // End puts the real values after the data.
  Le32(header, entry.described ? 0 : entry.crc);
  Le32(header, entry.described ? 0 : entry.packed);
  Le32(header, entry.described ? 0 : entry.size);
  Le16(header, entry.name.size());
  Le16(header, 0);
  header += entry.name;
  Put(header);
}

void ZipWriter::Add(std::string_view name, std::string_view bytes) {
  Entry entry;
  entry.name = name;
  // Taken before LocalHeader moves written_, since the directory must point at the header.
  entry.offset = written_;
  entry.size = bytes.size();
  entry.crc = deflater_ != nullptr ? deflater_->Crc(bytes, 0) : Crc32(bytes);
  std::string packed;
  if (deflater_ != nullptr) {
    deflater_->Begin();
    // Once the deflater has failed it is given no more data; the archive still runs to its end and
    // Finish reports the failure.
    deflated_ = deflated_ && deflater_->Deflate(bytes, true, packed);
    entry.deflated = true;
  }
  const std::string_view data = entry.deflated ? std::string_view(packed) : bytes;
  entry.packed = data.size();
  LocalHeader(entry);
  Put(data);
  entries_.push_back(std::move(entry));
}

void ZipWriter::Begin(std::string_view name) {
  held_.clear();
  Entry entry;
  entry.name = name;
  if (deflater_ == nullptr) {
    // Only the name matters in this placeholder: End takes it out and lets Add make the real
    // entry.
    entries_.push_back(std::move(entry));
    return;
  }
  entry.offset = written_;
  entry.deflated = entry.described = true;
  LocalHeader(entry);
  deflater_->Begin();
  entries_.push_back(std::move(entry));
}

void ZipWriter::Append(std::string_view bytes) {
  // The open entry is the last one, so Begin must come first and no Add may fall between Begin and
  // End.
  Entry& entry = entries_.back();
  entry.crc = deflater_ != nullptr ? deflater_->Crc(bytes, entry.crc) : Crc32(bytes, entry.crc);
  entry.size += bytes.size();
  if (deflater_ == nullptr) {
    held_ += bytes;
    return;
  }
  // The deflater appends straight to out_, bypassing Put, so its output is measured by growth:
  // from 100 bytes to 340 adds 240 to both packed and written_.
  const std::size_t before = out_.size();
  deflated_ = deflated_ && deflater_->Deflate(bytes, false, out_);
  entry.packed += out_.size() - before;
  written_ += out_.size() - before;
  if (out_.size() >= kPiece) Flush();
}

void ZipWriter::End() {
  if (deflater_ == nullptr) {
    Entry entry = std::move(entries_.back());
    entries_.pop_back();
    // Add receives views, so the name and the bytes are moved into locals that outlive the call.
    std::string held = std::move(held_);
    Add(entry.name, held);
    return;
  }
  Entry& entry = entries_.back();
  const std::size_t before = out_.size();
  // No new input, only the request for what the deflater still holds and the end of the stream.
  deflated_ = deflated_ && deflater_->Deflate({}, true, out_);
  entry.packed += out_.size() - before;
  written_ += out_.size() - before;
  std::string descriptor;
  Le32(descriptor, 0x08074B50);
  Le32(descriptor, entry.crc);
  Le32(descriptor, entry.packed);
  Le32(descriptor, entry.size);
  Put(descriptor);
}

std::string ZipWriter::Finish() {
  // Read before any directory record is queued: it is where the directory starts, and its size is
  // measured from it below.
  const std::uint64_t directory = written_;
  for (const Entry& entry : entries_) {
    // Le32 would cut these values to 32 bits, so the excess is noted here and turned into a
    // message once everything is written.
    too_large_ = too_large_ || entry.size > kMost32 || entry.packed > kMost32 || entry.offset > kMost32;
    std::string header;
    Le32(header, 0x02014B50);
    Le16(header, (3 << 8) | kVersion);  // made on Unix
    Le16(header, kVersion);
    Le16(header, kUtf8Names | (entry.described ? kSizesAfter : 0));
    Le16(header, entry.deflated ? kDeflate : 0);
    Le16(header, kDosTime);
    Le16(header, kDosDate);
    Le32(header, entry.crc);
    Le32(header, entry.packed);
    Le32(header, entry.size);
    Le16(header, entry.name.size());
    Le16(header, 0);  // extra field
    Le16(header, 0);  // comment
    Le16(header, 0);  // disk
    Le16(header, 0);  // internal attributes
    // The Unix mode sits in the upper 16 bits: octal 0100644 is 0x81A4, giving 0x81A40000.
    Le32(header, 0100644u << 16);  // a plain file, rw-r--r--
    Le32(header, entry.offset);
    header += entry.name;
    Put(header);
  }
  // Taken before the end record is queued, so it covers the directory's records alone.
  const std::uint64_t size = written_ - directory;
  too_large_ = too_large_ || directory > kMost32;
  std::string end;
  Le32(end, 0x06054B50);
  Le16(end, 0);
  Le16(end, 0);
  Le16(end, entries_.size());
  Le16(end, entries_.size());
  Le32(end, size);
  Le32(end, directory);
  Le16(end, 0);
  Put(end);
  Flush();
  // Size is tested first, so its message wins when the deflater has failed too.
  if (too_large_)
    return "il foglio di calcolo supererebbe i 4 GB che un file .xlsx può avere: scegli un --count più piccolo o "
           "dividi la classe.";
  if (!deflated_) return "non riesco a comprimere il foglio di calcolo.";
  return "";
}

}  // namespace giudizio
