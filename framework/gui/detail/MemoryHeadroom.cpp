#include "gui/detail/MemoryHeadroom.h"

#include <sys/mman.h>

#include <new>

namespace fw {

void RequireHeadroom(size_t bytes) {
  // Writable, as the dialog's memory will be, so that a limit on data counts it too; never
  // touched, so it costs no memory.
  void* room = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) throw std::bad_alloc();
  ::munmap(room, bytes);
}

}  // namespace fw
