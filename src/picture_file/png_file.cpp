// PNG files through libspng, loaded through dlopen: 8-bit indexed pictures
// with a palette of sixteen.
#include "picture_file/png_file.h"

#include <spng.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "loader/native_library.h"

namespace giudizio {
namespace {

#define GIUDIZIO_SPNG_FUNCTIONS(X)                                                                      \
  X(spng_ctx_new) X(spng_ctx_free) X(spng_set_option) X(spng_set_ihdr) X(spng_set_plte) X(spng_encode_image) \
      X(spng_get_png_buffer) X(spng_strerror)

struct SpngLibrary {
#define GIUDIZIO_SPNG_POINTER(name) decltype(&::name) name = nullptr;
  GIUDIZIO_SPNG_FUNCTIONS(GIUDIZIO_SPNG_POINTER)
#undef GIUDIZIO_SPNG_POINTER
};

const SpngLibrary& Spng() {
  std::string error;
  const SpngLibrary* library = LoadNativeTable<SpngLibrary>(
      "libspng.so.0", "libspng0", "scrivere un'immagine PNG",
      [](SpngLibrary& table, void* handle, const char* soname, std::string& why) {
#define GIUDIZIO_SPNG_LOAD(name) \
  table.name = reinterpret_cast<decltype(&::name)>(NativeFunction(handle, soname, #name, why));
        GIUDIZIO_SPNG_FUNCTIONS(GIUDIZIO_SPNG_LOAD)
#undef GIUDIZIO_SPNG_LOAD
      },
      error);
  if (library == nullptr) throw PngUnavailable(error);
  return *library;
}

}  // namespace

std::string EncodePng(const std::vector<std::uint8_t>& indexes, int width, int height,
                      const std::array<Rgb, 16>& palette) {
  if (width <= 0 || height <= 0 || indexes.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    throw std::invalid_argument("EncodePng: the pixels do not match the size");
  const SpngLibrary& spng = Spng();
  auto check = [&spng](int error) {
    if (error != 0) throw std::runtime_error(std::string("EncodePng: ") + spng.spng_strerror(error));
  };
  const auto free_context = [&spng](spng_ctx* context) { spng.spng_ctx_free(context); };
  std::unique_ptr<spng_ctx, decltype(free_context)> context(spng.spng_ctx_new(SPNG_CTX_ENCODER), free_context);
  if (!context) throw std::runtime_error("EncodePng: libspng cannot start");
  check(spng.spng_set_option(context.get(), SPNG_ENCODE_TO_BUFFER, 1));
  check(spng.spng_set_option(context.get(), SPNG_IMG_COMPRESSION_LEVEL, 9));

  spng_ihdr header{};
  header.width = static_cast<std::uint32_t>(width);
  header.height = static_cast<std::uint32_t>(height);
  header.bit_depth = 8;
  header.color_type = SPNG_COLOR_TYPE_INDEXED;
  check(spng.spng_set_ihdr(context.get(), &header));

  spng_plte plte{};
  plte.n_entries = 16;
  for (std::size_t i = 0; i < 16; ++i) plte.entries[i] = {palette[i].r, palette[i].g, palette[i].b, 255};
  check(spng.spng_set_plte(context.get(), &plte));

  std::vector<std::uint8_t> pixels(indexes);
  for (std::uint8_t& index : pixels) index &= 15;
  check(spng.spng_encode_image(context.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE));

  std::size_t size = 0;
  int error = 0;
  void* buffer = spng.spng_get_png_buffer(context.get(), &size, &error);
  check(error);
  // The buffer is the caller's, from libspng's allocator (malloc by default).
  std::string out(static_cast<const char*>(buffer), size);
  std::free(buffer);
  return out;
}

std::string EncodePng(const Picture& picture) {
  return EncodePng(picture.indexes, kPictureWidth, kPictureHeight, picture.colours);
}

std::string EncodeSharedPng(const Picture& picture) {
  return EncodePng(ScaleIndexes(picture.indexes, kSharedPictureWidth, kSharedPictureHeight), kSharedPictureWidth,
                   kSharedPictureHeight, picture.colours);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace giudizio
