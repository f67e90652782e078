#include "platform/core/Heap.h"

#include <cstdint>

#ifdef GHAST_WITH_JEMALLOC
#include <jemalloc/jemalloc.h>

// Read by jemalloc as it starts: huge pages for the heap, and for its own tables once they
// are large enough to be worth one.
const char* malloc_conf = "thp:always,metadata_thp:auto";
#else
#include <malloc.h>
#endif

namespace ghast {

#ifdef GHAST_WITH_JEMALLOC

const char* HeapAllocatorName() {
  return "jemalloc";
}

std::size_t HeapBytesInUse() {
  // Blocks this thread freed but keeps cached count as handed out until they go back; the
  // statistics are a snapshot taken when the epoch moves.
  mallctl("thread.tcache.flush", nullptr, nullptr, nullptr, 0);
  std::uint64_t epoch = 1;
  std::size_t size = sizeof(epoch);
  mallctl("epoch", &epoch, &size, &epoch, size);
  std::size_t allocated = 0;
  size = sizeof(allocated);
  if (mallctl("stats.allocated", &allocated, &size, nullptr, 0) != 0) return 0;
  return allocated;
}

#else

const char* HeapAllocatorName() {
  return "glibc";
}

std::size_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

#endif

}  // namespace ghast
