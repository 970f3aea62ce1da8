#pragma once

#include <QString>

#include "RecordLayout.h"

class DataReader;
class DataWriter;

// A named picture placed on screen: a 73-byte record followed by its picture data.
class Image {
public:
    qint32 Height = 0;
    bool IsCursor = false;
    bool IsTransparent = false;
    qint32 Left = 0;
    QString Name;
    qint32 Top = 0;
    qint32 TransColor = 0;
    qint32 Width = 0;
    quint8 Deleted = 0;

    static constexpr int FixedSize = ImageLayout::FixedSize;

    bool SaveToFile(DataWriter& file) const;
    // False for a record marked deleted, after moving past its picture data.
    bool LoadFromFile(DataReader& file);

    qint32 DataLength() const { return m_dataLength; }
    qint64 RecordStart() const { return m_recordStart; }

private:
    qint32 m_dataLength = 0;
    qint64 m_recordStart = 0;
};
