/*
 * Loads one image record's fixed part and skips its image bytes, remembering only where the record
 * starts and how long its data is. Saving writes the fixed part alone.
 */
#include "Image.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "RecordLayout.h"

bool Image::LoadFromFile(DataReader& file) {
    // Read before Take, so m_recordStart is the record's first byte.
    const qint64 start = file.Position();
    const char* record = file.Take(FixedSize);
    if (!record) return false;
    const quint8 deleted = static_cast<quint8>(record[ImageLayout::Deleted]);
    Name = FixedText::Decode(record + ImageLayout::Name);
    Left = ByteOrder::Int32At(record + ImageLayout::Left);
    Top = ByteOrder::Int32At(record + ImageLayout::Top);
    Width = ByteOrder::Int32At(record + ImageLayout::Width);
    Height = ByteOrder::Int32At(record + ImageLayout::Height);
    // Only a byte of exactly 1 counts as true.
    IsCursor = record[ImageLayout::IsCursor] == 1;
    IsTransparent = record[ImageLayout::IsTransparent] == 1;
    m_dataLength = ByteOrder::Int32At(record + ImageLayout::DataLength);
    m_recordStart = start;
    if (!file.Skip(m_dataLength)) return false;
    // A deleted record returns false, like a short one, although the reader has already moved past
    // its data.
    return deleted == 0;
}

bool Image::SaveToFile(DataWriter& file) const {
    char record[FixedSize] = {};
    record[ImageLayout::Deleted] = static_cast<char>(Deleted);
    FixedText::Put(Name, record + ImageLayout::Name);
    ByteOrder::PutInt32(record + ImageLayout::Left, Left);
    ByteOrder::PutInt32(record + ImageLayout::Top, Top);
    ByteOrder::PutInt32(record + ImageLayout::Width, Width);
    ByteOrder::PutInt32(record + ImageLayout::Height, Height);
    record[ImageLayout::IsCursor] = IsCursor ? 1 : 0;
    record[ImageLayout::IsTransparent] = IsTransparent ? 1 : 0;
    // The length written is the one loaded, and no image bytes are written here.
    ByteOrder::PutInt32(record + ImageLayout::DataLength, m_dataLength);
    return file.Write(record, FixedSize);
}
