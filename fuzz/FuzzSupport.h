#pragma once

#include <QBuffer>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>

#include "DataWriter.h"
#include "KeyedCollection.h"
#include "LoadReport.h"

// A failed property is a crash, so that libFuzzer keeps the input and the replay test fails.
#define FUZZ_CHECK(condition)                                                                  \
    do {                                                                                       \
        if (!(condition)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                      \
        }                                                                                      \
    } while (false)

namespace FuzzSupport {

// The file image a saver makes of a collection: the count, then every record in order.
template <class T>
QByteArray SaveAll(const KeyedCollection<T>& records) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter out(&buffer);
    out.WriteInt32(records.Count());
    for (const auto& record : records) FUZZ_CHECK(record->SaveToFile(out));
    FUZZ_CHECK(out.Ok());
    buffer.close();
    return bytes;
}

// Whatever a file held, what survives one load and save must load cleanly and save to the
// very same bytes again: the savers and parsers agree on every field.
template <class T, class Parse>
void CheckRoundTrip(const QByteArray& input, Parse parse) {
    KeyedCollection<T> first;
    const LoadReport report = parse(input, first);
    FUZZ_CHECK(report.recordsLoaded == first.Count());

    const QByteArray saved = SaveAll(first);
    KeyedCollection<T> second;
    const LoadReport again = parse(saved, second);
    if (again.HasProblems()) {
        for (const QString& problem : again.problems.Texts())
            std::fprintf(stderr, "reload problem: %s\n", qPrintable(problem));
    }
    FUZZ_CHECK(!again.HasProblems());
    FUZZ_CHECK(second.Count() == first.Count());
    FUZZ_CHECK(SaveAll(second) == saved);
}

}  // namespace FuzzSupport
