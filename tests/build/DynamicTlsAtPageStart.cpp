// Puts a block of dynamic TLS 16 bytes into a page, then ends: the leak check at exit must run
// to its end.  GCC 12's sanitizer runtime, when it intercepts __tls_get_addr, takes the 16
// bytes before such a block for the header that older glibc versions wrote there, and at exit
// its leak check scans the range those bytes seem to name (here the sanitizer allocator's own
// header of the block): its tracer crashes on memory that is not mapped.  A window test meets
// this whenever the JPEG decoder's block (libjpeg keeps its SIMD state in TLS) lands there by
// chance: a small block takes any of 128 places in a page.  The tests' sanitizer options
// (scripts/run-tests.sh) leave __tls_get_addr alone; the leak check scans glibc's blocks all
// the same, as allocations of the dynamic loader.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {
// Kept, so that they are no leak.
void* gFiller[1 << 16];
}  // namespace

int main() {
  void* library = dlopen(TDE_THREAD_LOCAL_LIBRARY, RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "cannot load %s: %s\n", TDE_THREAD_LOCAL_LIBRARY, dlerror());
    return 1;
  }
  auto counter = reinterpret_cast<int* (*)()>(dlsym(library, "TdeThreadLocalCounter"));
  // The allocator hands out the small blocks of one thread one after the other: stop where the
  // next one starts 16 bytes into a page, which glibc then takes for the TLS block.
  for (void*& block : gFiller) {
    block = std::malloc(sizeof(int));
    if ((reinterpret_cast<uintptr_t>(block) & 0xFFF) == 0xFF0) break;
  }
  const auto at = reinterpret_cast<uintptr_t>(counter());
  if ((at & 0xFFF) != 0x10) {
    std::fprintf(stderr, "the TLS block is at %#zx, not 16 bytes into a page\n", size_t(at));
    return 1;
  }
  return 0;
}
