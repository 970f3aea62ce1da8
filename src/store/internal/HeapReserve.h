#pragma once

#include <cstddef>

// Makes the memory a large load is about to fill cheap to touch.
//
// Loading a big data file makes hundreds of thousands of small allocations; their first touch
// of each fresh 4 KiB page costs a page fault, and on virtual machines that back guest memory
// lazily that is most of the load's time. Backing the heap with transparent huge pages makes
// one fault serve 2 MiB. Where this is not glibc on Linux (or under a sanitizer, which brings
// its own allocator) both calls do nothing.
namespace HeapReserve {

// Grows the heap by about bytes of free space advised for huge pages, and keeps freed heap
// memory in the process rather than handing it back, so the space stays for the records.
// Nothing is touched: memory the load does not use costs address space only.
void Prepare(size_t bytes);

// Advises the whole 2 MiB pages inside [data, data + size) for huge pages, for a big buffer
// about to be filled.
void AdviseHuge(void* data, size_t size);

}  // namespace HeapReserve
