#pragma once

#include <QtGlobal>

// Room at the top of the heap for the records of one large file, marked for huge pages, for
// as long as the file is read.
//
// A large file's records are a hundred thousand small allocations, and the first touch of each
// fresh page of them costs a page fault: on a virtual machine that is most of a load. With
// the room marked for huge pages the system hands it out two megabytes at a time, which cuts
// the faults several hundredfold. Where the C library or the system does not allow it,
// nothing changes.
class LoadHeap {
public:
    // bytes: about what the records will take.
    explicit LoadHeap(qint64 bytes);
    ~LoadHeap();
    LoadHeap(const LoadHeap&) = delete;
    LoadHeap& operator=(const LoadHeap&) = delete;

    // The bytes of records a file of fileSize bytes is expected to take, or 0 when it is too
    // small for the room to pay.
    static qint64 ForFile(qint64 fileSize);

private:
    bool m_prepared = false;
};
