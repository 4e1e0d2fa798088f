// An allocator that fails, for the tests of running out of memory: loaded
// with LD_PRELOAD, it passes every allocation (malloc and its kin, in the
// program and in every library) to the C library's, but fails the one after
// the first GIUDIZIO_FAIL_ONLY of them, or every one after the first
// GIUDIZIO_FAIL_AFTER. GIUDIZIO_COUNT_TO names a file that gets the number
// made by the end of the run.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {

long made = 0;
long fail_after = -1;  // -1: not read yet; -2: never
bool only_one = false;

bool Fails() {
  if (fail_after == -1) {
    const char* text = std::getenv("GIUDIZIO_FAIL_AFTER");
    const char* one = std::getenv("GIUDIZIO_FAIL_ONLY");
    only_one = one != nullptr;
    fail_after = one != nullptr ? std::atol(one) : text != nullptr ? std::atol(text) : -2;
  }
  ++made;
  if (fail_after >= 0 && (only_one ? made == fail_after + 1 : made > fail_after)) {
    errno = ENOMEM;
    return true;
  }
  return false;
}

struct Report {
  ~Report() {
    if (const char* path = std::getenv("GIUDIZIO_COUNT_TO")) {
      if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%ld\n", made);
        std::fclose(file);
      }
    }
  }
} report;

}  // namespace

extern "C" {
void* malloc(std::size_t size) { return Fails() ? nullptr : __libc_malloc(size); }
void* calloc(std::size_t count, std::size_t size) { return Fails() ? nullptr : __libc_calloc(count, size); }
void* realloc(void* pointer, std::size_t size) { return Fails() ? nullptr : __libc_realloc(pointer, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  if (Fails()) return ENOMEM;
  *out = __libc_memalign(alignment, size);
  return *out != nullptr ? 0 : ENOMEM;
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return Fails() ? nullptr : __libc_memalign(alignment, size); }
void* memalign(std::size_t alignment, std::size_t size) { return Fails() ? nullptr : __libc_memalign(alignment, size); }
}
