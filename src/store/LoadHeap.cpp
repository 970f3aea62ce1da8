#include "LoadHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace {

// The C library's own thresholds, put back once the file is read.
constexpr int kDefaultThreshold = 128 * 1024;
// Below this a file's records take too few pages for the room to pay.
constexpr qint64 kSmallestFile = qint64(4) << 20;
// Records in memory take about two and a half times their bytes in the file (text in UTF-16,
// one allocation per string, the indexes); the room is a little larger.
constexpr qint64 kRecordsPerFileByte = 3;
constexpr qint64 kLargestRoom = qint64(512) << 20;  // the thresholds are ints
constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;

}  // namespace

qint64 LoadHeap::ForFile(qint64 fileSize) {
    if (fileSize < kSmallestFile) return 0;
    return qMin(fileSize * kRecordsPerFileByte, kLargestRoom);
}

LoadHeap::LoadHeap(qint64 bytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (bytes <= 0) return;
    const auto size = static_cast<size_t>(bytes);
    // The room has to come from the heap, not a mapping of its own, and stay at its top when
    // it is given back, so that the records' small allocations are carved out of it.
    if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(size + kHugePage)) == 0) return;
    m_prepared = true;
    if (mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * size + kHugePage)) == 0) return;
    void* room = std::malloc(size);
    if (!room) return;
    const auto begin = (reinterpret_cast<std::uintptr_t>(room) + kHugePage - 1) & ~(kHugePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(room) + size) & ~(kHugePage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
    std::free(room);
#else
    Q_UNUSED(bytes);
#endif
}

LoadHeap::~LoadHeap() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
    if (!m_prepared) return;
    // What the records did not use goes back to the system at the next free at the top.
    mallopt(M_TRIM_THRESHOLD, kDefaultThreshold);
    mallopt(M_MMAP_THRESHOLD, kDefaultThreshold);
#endif
}
