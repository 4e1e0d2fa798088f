// libzip over a buffer the caller owns.
#include "batch_native/zip_archive.h"

#include <array>

#include "batch_native/zip_library.h"

namespace giudizio {

struct ZipArchive::Handle {
  const ZipLibrary* zip = nullptr;
  zip_t* archive = nullptr;
};

ZipArchive::ZipArchive(std::string_view bytes, std::string& error) : handle_(std::make_unique<Handle>()) {
  handle_->zip = LoadZipLibrary(error);
  if (handle_->zip == nullptr) return;
  const ZipLibrary& zip = *handle_->zip;
  zip_error_t zip_error;
  zip.zip_error_init(&zip_error);
  zip_source_t* source = zip.zip_source_buffer_create(bytes.data(), bytes.size(), 0, &zip_error);
  if (source != nullptr) {
    handle_->archive = zip.zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zip_error);
    if (handle_->archive == nullptr) zip.zip_source_free(source);
  }
  if (handle_->archive == nullptr)
    error = std::string("l'archivio zip è rovinato (") + zip.zip_error_strerror(&zip_error) + ").";
  zip.zip_error_fini(&zip_error);
}

ZipArchive::~ZipArchive() {
  if (handle_->archive != nullptr) handle_->zip->zip_discard(handle_->archive);
}

std::vector<std::string> ZipArchive::Names() const {
  const ZipLibrary& zip = *handle_->zip;
  std::vector<std::string> names;
  const zip_int64_t count = zip.zip_get_num_entries(handle_->archive, 0);
  for (zip_int64_t k = 0; k < count && k < 4096; ++k) {
    if (const char* name = zip.zip_get_name(handle_->archive, static_cast<zip_uint64_t>(k), ZIP_FL_ENC_RAW))
      names.emplace_back(name);
  }
  return names;
}

bool ZipArchive::Has(const std::string& name) const {
  const ZipLibrary& zip = *handle_->zip;
  return zip.zip_name_locate(handle_->archive, name.c_str(), ZIP_FL_ENC_RAW) >= 0;
}

std::string ZipArchive::Read(const std::string& name, std::size_t max_bytes,
                             const std::function<bool(std::string_view)>& piece) const {
  const ZipLibrary& zip = *handle_->zip;
  zip_file_t* file = zip.zip_fopen(handle_->archive, name.c_str(), ZIP_FL_ENC_RAW);
  if (file == nullptr) return "nel file manca la parte «" + name + "».";
  std::array<char, 1 << 16> buffer{};
  std::size_t total = 0;
  std::string error;
  for (;;) {
    const zip_int64_t got = zip.zip_fread(file, buffer.data(), buffer.size());
    if (got < 0) {
      error = "la parte «" + name + "» è rovinata (" + zip.zip_file_strerror(file) + ").";
      break;
    }
    if (got == 0) break;
    total += static_cast<std::size_t>(got);
    if (total > max_bytes) {
      error = "la parte «" + name + "» è troppo grande per un elenco di classe.";
      break;
    }
    if (!piece(std::string_view(buffer.data(), static_cast<std::size_t>(got)))) break;
  }
  zip.zip_fclose(file);
  return error;
}

std::string ZipArchive::ReadSmall(const std::string& name, std::size_t max_bytes, std::string& error) const {
  std::string bytes;
  error = Read(name, max_bytes, [&](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  return bytes;
}

}  // namespace giudizio
