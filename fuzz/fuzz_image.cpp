// libFuzzer target: image records read one after another from a file image, as a reader of
// an image file would, each one saved and read back.
#include <QBuffer>
#include <cstddef>
#include <cstdint>

#include "DataReader.h"
#include "DataWriter.h"
#include "FuzzSupport.h"
#include "Image.h"

namespace {

constexpr int MaxRecords = 4096;
constexpr qint32 MaxRebuiltData = 4096;  // picture data rebuilt for the reload check

void CheckSaveAndReload(const Image& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    DataWriter out(&buffer);
    FUZZ_CHECK(image.SaveToFile(out));
    buffer.close();
    FUZZ_CHECK(bytes.size() == Image::FixedSize);
    if (image.DataLength() < 0 || image.DataLength() > MaxRebuiltData) return;

    bytes.append(QByteArray(image.DataLength(), '\0'));
    DataReader in(bytes);
    Image again;
    // The saved Deleted byte is the member's, which a load leaves as it was (in use).
    FUZZ_CHECK(again.LoadFromFile(in));
    FUZZ_CHECK(in.AtEnd());
    FUZZ_CHECK(again.Name == image.Name);
    FUZZ_CHECK(again.Left == image.Left && again.Top == image.Top);
    FUZZ_CHECK(again.Width == image.Width && again.Height == image.Height);
    FUZZ_CHECK(again.IsCursor == image.IsCursor && again.IsTransparent == image.IsTransparent);
    FUZZ_CHECK(again.DataLength() == image.DataLength());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DataReader file(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    for (int i = 0; i < MaxRecords && !file.AtEnd(); ++i) {
        const qint64 start = file.Position();
        Image image;
        image.LoadFromFile(file);  // false for a deleted record: the reader skips it
        FUZZ_CHECK(file.Position() >= start && file.Position() <= file.Size());
        if (file.Position() == start) break;  // could not read a whole record
        FUZZ_CHECK(image.RecordStart() == start);
        // A record whose picture data is all there leaves the file right after that data,
        // whether it is in use or deleted.
        const qint64 end = start + Image::FixedSize + image.DataLength();
        if (image.DataLength() >= 0 && end <= file.Size()) FUZZ_CHECK(file.Position() == end);
        CheckSaveAndReload(image);
    }
    return 0;
}
