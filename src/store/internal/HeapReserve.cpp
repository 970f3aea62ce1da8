#include "HeapReserve.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#define CELLARIX_HEAP_RESERVE 1
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace HeapReserve {

#ifdef CELLARIX_HEAP_RESERVE

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
// Blocks at most this large still come from the heap rather than from a mapping of their own
// (glibc's limit for the setting), so freeing them leaves their space in the heap.
constexpr size_t kBlock = size_t(16) << 20;
constexpr int kMmapThreshold = 32 << 20;
// Free space at the top of the heap is kept up to this much.
constexpr int kTrimThreshold = 1 << 30;
// Below this a load is small enough that its page faults do not matter.
constexpr size_t kWorthIt = size_t(8) << 20;

}  // namespace

void AdviseHuge(void* data, size_t size) {
    const auto begin = reinterpret_cast<uintptr_t>(data);
    const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t last = (begin + size) & ~(kHugePage - 1);
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void Prepare(size_t bytes) {
    if (bytes < kWorthIt) return;
    // Free space past the trim threshold would be handed back to the system at once.
    bytes = std::min(bytes, static_cast<size_t>(kTrimThreshold));
    // Both settings are for the whole process and are only ever raised, so they are simply
    // set again on every call.
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    std::vector<void*> blocks;
    blocks.reserve(bytes / kBlock + 1);
    for (size_t reserved = 0; reserved < bytes; reserved += kBlock) {
        void* block = std::malloc(kBlock);
        if (!block) break;
        AdviseHuge(block, kBlock);
        blocks.push_back(block);
    }
    // Freed in reverse so that each block joins the free space at the top of the heap.
    for (auto it = blocks.rbegin(); it != blocks.rend(); ++it) std::free(*it);
}

#else

void AdviseHuge(void*, size_t) {}
void Prepare(size_t) {}

#endif

}  // namespace HeapReserve
