#pragma once

#include <cstddef>

namespace ghast {

// The program's heap. Where jemalloc was found at build time (GHAST_JEMALLOC) it serves every
// allocation and backs the heap with transparent huge pages: a level's objects are spread over
// tens of megabytes, and on 4 KB pages a crowd's physics step spent most of its time walking
// page tables (docs/engine.md, "Memory"). Otherwise the C library's allocator serves it.
// Which allocator serves the heap: "jemalloc" or "glibc".
const char* HeapAllocatorName();
// Bytes handed out by the allocator and not yet freed.
std::size_t HeapBytesInUse();

}  // namespace ghast
