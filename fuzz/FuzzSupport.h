#pragma once

#include <QBuffer>
#include <QByteArray>
#include <cstdio>
#include <cstdlib>
#include <vector>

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

// The order a saver writes a collection in: its own order, for most.
template <class T>
std::vector<const T*> InOrder(const KeyedCollection<T>& records) {
    std::vector<const T*> order;
    for (const auto& record : records) order.push_back(record.get());
    return order;
}

// The file image a saver makes of records: the count, then every record in order.
template <class T>
QByteArray SaveAll(const std::vector<const T*>& records) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter out(&buffer);
    out.WriteInt32(static_cast<qint32>(records.size()));
    for (const T* record : records) FUZZ_CHECK(record->SaveToFile(out));
    FUZZ_CHECK(out.Ok());
    buffer.close();
    return bytes;
}

// Whatever a file held, what survives one load and save must load cleanly and save to the
// very same bytes again: the savers and parsers agree on every field. order gives the
// records in the order the saver writes them.
template <class T, class Parse, class Order>
void CheckRoundTrip(const QByteArray& input, Parse parse, Order order) {
    KeyedCollection<T> first;
    const LoadReport report = parse(input, first);
    FUZZ_CHECK(report.recordsLoaded == first.Count());

    const QByteArray saved = SaveAll(order(first));
    KeyedCollection<T> second;
    const LoadReport again = parse(saved, second);
    if (again.HasProblems()) {
        for (const QString& problem : again.problems.Texts())
            std::fprintf(stderr, "reload problem: %s\n", qPrintable(problem));
    }
    FUZZ_CHECK(!again.HasProblems());
    FUZZ_CHECK(second.Count() == first.Count());
    FUZZ_CHECK(SaveAll(order(second)) == saved);
}

template <class T, class Parse>
void CheckRoundTrip(const QByteArray& input, Parse parse) {
    CheckRoundTrip<T>(input, parse, InOrder<T>);
}

}  // namespace FuzzSupport
