// libzip over a buffer the caller owns.
#include "batch_native/zip_archive.h"

#include <array>
#include <new>
#include <string_view>

#include "batch/quoted.h"
#include "batch/sheet_reader.h"
#include "batch_native/zip_library.h"

namespace giudizio {

namespace {

// zlib's Z_MEM_ERROR, as libzip passes it on.
constexpr int kZlibOutOfMemory = -4;

// Whether libzip failed for want of memory, its own or zlib's.
bool OutOfMemory(const ZipLibrary& zip, const zip_error_t* error) {
  if (error == nullptr) return false;
  const int code = zip.zip_error_code_zip(error);
  // For a zlib failure libzip gives ZIP_ER_ZLIB and keeps zlib's own code in the system part, so
  // both are compared.
  return code == ZIP_ER_MEMORY || (code == ZIP_ER_ZLIB && zip.zip_error_code_system(error) == kZlibOutOfMemory);
}

// libzip's error codes as the class layer names a zip's faults (its
// messages are the teacher's, libzip's words never are).
std::string_view Fault(int code) {
  switch (code) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_MULTIDISK:
      return "zip";
    case ZIP_ER_INCONS:
      return "indice";
    case ZIP_ER_CRC:
      return "crc";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
      return "password";
    case ZIP_ER_COMPNOTSUPP:
      return "compressione";
    // Every other code gives an empty fault, and ZipFaultMessage receives that in place of a name.
    default:
      return "";
  }
}

// libzip's allocation failures are the program's: status 70, as every other
// one.
void ThrowIfOutOfMemory(const ZipLibrary& zip, const zip_error_t* error) {
  if (OutOfMemory(zip, error)) throw std::bad_alloc();
}

}  // namespace

// What the archive needs from libzip, kept out of the header. `archive` stays null until the zip
// has opened.
struct ZipArchive::Handle {
  const ZipLibrary* zip = nullptr;
  zip_t* archive = nullptr;
};

ZipArchive::ZipArchive(std::string_view bytes, std::string& error) : handle_(std::make_unique<Handle>()) {
  handle_->zip = LoadZipLibrary(error);
  // The loader's message is already in `error`. The destructor tests `archive` before it touches
  // `zip`, so a null table does no harm there.
  if (handle_->zip == nullptr) return;
  const ZipLibrary& zip = *handle_->zip;
  zip_error_t zip_error;
  zip.zip_error_init(&zip_error);
  // The 0 tells libzip not to free the buffer: it reads the caller's bytes in place, which is why
  // they must outlive the archive.
  zip_source_t* source = zip.zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zip_error);
  if (source != nullptr) {
    handle_->archive = zip.zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zip_error);
    // An opened archive takes over the source and frees it when discarded; after a failed opening
    // it still belongs to this code.
    if (handle_->archive == nullptr) zip.zip_source_free(source);
  }
  if (handle_->archive == nullptr) {
    // The codes are read before zip_error_fini, and the exception is thrown after it, so that the
    // error's own memory is released on both paths.
    const bool out_of_memory = OutOfMemory(zip, &zip_error);
    if (!out_of_memory) error = ZipFaultMessage(Fault(zip.zip_error_code_zip(&zip_error)), "");
    zip.zip_error_fini(&zip_error);
    if (out_of_memory) throw std::bad_alloc();
    return;
  }
  zip.zip_error_fini(&zip_error);
}

ZipArchive::~ZipArchive() {
  // The archive is only read, so it is discarded rather than closed, which would be the call that
  // writes changes.
  if (handle_->archive != nullptr) handle_->zip->zip_discard(handle_->archive);
}

// Like Has and Read, this needs an archive that opened: the library table and the handle are used
// without a test.
std::vector<std::string> ZipArchive::Names() const {
  const ZipLibrary& zip = *handle_->zip;
  std::vector<std::string> names;
  const zip_int64_t count = zip.zip_get_num_entries(handle_->archive, 0);
  // Looks at the first 4096 entries at most. One without a name is skipped, so a position in the
  // result need not be the entry's index in the zip.
  for (zip_int64_t k = 0; k < count && k < 4096; ++k) {
    if (const char* name = zip.zip_get_name(handle_->archive, static_cast<zip_uint64_t>(k), ZIP_FL_ENC_RAW))
      names.emplace_back(name);
  }
  return names;
}

bool ZipArchive::Has(const std::string& name) const {
  const ZipLibrary& zip = *handle_->zip;
  // Names are compared as raw bytes, without converting their encoding; a negative index means
  // there is no such entry.
  return zip.zip_name_locate(handle_->archive, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

std::string ZipArchive::Read(const std::string& name, std::size_t max_bytes,
                             const std::function<bool(std::string_view)>& piece) const {
  const ZipLibrary& zip = *handle_->zip;
  zip_file_t* file = zip.zip_fopen(handle_->archive, name.c_str(), ZIP_FL_ENC_RAW);
  if (file == nullptr) {
    ThrowIfOutOfMemory(zip, zip.zip_get_error(handle_->archive));
    return "nel file manca la parte " + Quoted(name) + ".";
  }
  std::array<char, 1 << 16> buffer{};
  std::size_t total = 0;
  std::string error;
  for (;;) {
    const zip_int64_t got = zip.zip_fread(file, buffer.data(), buffer.size());
    if (got < 0) {
      // The error belongs to the open file, so it is examined before zip_fclose, here and for the
      // message below.
      if (OutOfMemory(zip, zip.zip_file_get_error(file))) {
        zip.zip_fclose(file);
        throw std::bad_alloc();
      }
      error = ZipFaultMessage(Fault(zip.zip_error_code_zip(zip.zip_file_get_error(file))), name);
      break;
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    // Tested before the piece is handed on, so `piece` never gets more than max_bytes in all. With
    // a limit of 100000, a first read of 65536 passes and a second of 40000 makes 105536 and is
    // refused; the first has been delivered by then.
    if (total > max_bytes) {
      error = "la parte " + Quoted(name) + " è troppo grande per un elenco di classe.";
      break;
    }
    // A stop asked by the caller is no failure: the message stays empty.
    if (!piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
  }
  zip.zip_fclose(file);
  return error;
}

std::string ZipArchive::ReadSmall(const std::string& name, std::size_t max_bytes, std::string& error) const {
  std::string bytes;
  // After a failure `bytes` may hold the pieces that came before it, so the caller has to look at
  // `error` first.
  error = Read(name, max_bytes, [&](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  return bytes;
}

}  // namespace giudizio
