#include "Image.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"

bool Image::LoadFromFile(DataReader& file) {
    const qint64 start = file.Position();
    const char* record = file.Take(FixedSize);
    if (!record) return false;
    const quint8 deleted = static_cast<quint8>(record[0]);
    Name = FixedText::Decode(record + 1);
    Left = ByteOrder::Int32At(record + 51);
    Top = ByteOrder::Int32At(record + 55);
    Width = ByteOrder::Int32At(record + 59);
    Height = ByteOrder::Int32At(record + 63);
    IsCursor = record[67] == 1;
    IsTransparent = record[68] == 1;
    m_dataLength = ByteOrder::Int32At(record + 69);
    m_recordStart = start;
    if (!file.Skip(m_dataLength)) return false;
    return deleted == 0;
}

bool Image::SaveToFile(DataWriter& file) const {
    char record[FixedSize] = {};
    record[0] = static_cast<char>(Deleted);
    FixedText::Put(Name, record + 1);
    ByteOrder::PutInt32(record + 51, Left);
    ByteOrder::PutInt32(record + 55, Top);
    ByteOrder::PutInt32(record + 59, Width);
    ByteOrder::PutInt32(record + 63, Height);
    record[67] = IsCursor ? 1 : 0;
    record[68] = IsTransparent ? 1 : 0;
    ByteOrder::PutInt32(record + 69, m_dataLength);
    return file.Write(record, FixedSize);
}
