// igzip's stateful deflate: raw deflate (no gzip or zlib wrapper), as a zip
// entry holds it.
#include "batch_native/fast_deflater.h"

#include <array>
#include <vector>

#include "batch_native/isal_library.h"

namespace giudizio {

namespace {

// Feeds raw bytes through one igzip stream and appends the compressed output to the caller's
// string. Begin makes the stream ready for a new entry, then Deflate takes its pieces in order
// until one is marked last. Crc stands apart from the stream: the caller carries the running
// checksum from call to call.
class IsalDeflater : public Deflater {
 public:
  explicit IsalDeflater(const IsalLibrary& isal)
      : isal_(isal), stream_(std::make_unique<isal_zstream>()), level_(ISAL_DEF_LVL1_DEFAULT) {
    Begin();
  }

  void Begin() override {
    isal_.isal_deflate_init(stream_.get());
    // The init call puts the stream's fields back to their defaults, so the level and its buffer
    // have to be given again for each entry.
    stream_->level = 1;
    stream_->level_buf = level_.data();
    stream_->level_buf_size = static_cast<std::uint32_t>(level_.size());
    stream_->flush = NO_FLUSH;
  }

  std::uint32_t Crc(std::string_view bytes, std::uint32_t crc) override {
    return isal_.crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  }

  bool Deflate(std::string_view raw, bool last, std::string& out) override {
    isal_zstream& stream = *stream_;
    // igzip takes a non-const pointer but never writes through it.
    stream.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(raw.data()));
    stream.avail_in = static_cast<std::uint32_t>(raw.size());
    stream.end_of_stream = last ? 1 : 0;
    // One input piece may need several passes: 150,000 bytes of output come out as 65,536, 65,536
    // and 18,928. Room left over in piece_ shows that igzip had nothing more to give; at the end
    // only ZSTATE_END proves that the closing bits are out as well.
    for (;;) {
      stream.next_out = piece_.data();
      stream.avail_out = static_cast<std::uint32_t>(piece_.size());
      if (isal_.isal_deflate(&stream) != COMP_OK) return false;
      out.append(reinterpret_cast<const char*>(piece_.data()), piece_.size() - stream.avail_out);
      if (last ? stream.internal_state.state == ZSTATE_END : stream.avail_in == 0 && stream.avail_out != 0)
        return true;
    }
  }

 private:
  const IsalLibrary& isal_;
  std::unique_ptr<isal_zstream> stream_;  // large: its history and hash tables
  std::vector<std::uint8_t> level_;
  std::array<std::uint8_t, 1 << 16> piece_{};
};

}  // namespace

std::unique_ptr<Deflater> MakeFastDeflater(std::string& error) {
  const IsalLibrary* isal = LoadIsalLibrary(error);
  if (isal == nullptr) return nullptr;
  return std::make_unique<IsalDeflater>(*isal);
}

}  // namespace giudizio
