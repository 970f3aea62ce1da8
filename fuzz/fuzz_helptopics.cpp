// libFuzzer target: the help file parser, then a rewrite and reload of what it kept.
#include <QtEndian>
#include <cstddef>
#include <cstdint>

#include "CodePage.h"
#include "Database.h"
#include "FixedText.h"
#include "FuzzSupport.h"

namespace {

// Help topics have no saver of their own: write the layout the parser reads.
QByteArray WriteTopics(const KeyedCollection<HelpTopic>& topics) {
    QByteArray bytes;
    const auto appendInt32 = [&bytes](qint32 value) {
        char le[4];
        qToLittleEndian(value, le);
        bytes.append(le, 4);
    };
    appendInt32(topics.Count());
    for (const auto& topic : topics) {
        char name[FixedText::Width];
        FixedText::Put(topic->Name, name);
        bytes.append(name, FixedText::Width);
        const QByteArray data = CodePage::Encode(topic->Data);
        FUZZ_CHECK(data.size() == topic->Data.size());
        appendInt32(static_cast<qint32>(data.size()));
        bytes.append(data);
    }
    return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    KeyedCollection<HelpTopic> first;
    const LoadReport report = Database::ParseHelpTopics(input, first);
    FUZZ_CHECK(report.recordsLoaded == first.Count());

    const QByteArray written = WriteTopics(first);
    KeyedCollection<HelpTopic> second;
    FUZZ_CHECK(!Database::ParseHelpTopics(written, second).HasProblems());
    FUZZ_CHECK(second.Count() == first.Count());
    FUZZ_CHECK(WriteTopics(second) == written);
    return 0;
}
