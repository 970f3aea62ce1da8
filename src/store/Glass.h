#pragma once

#include <QString>

#include "RecordLayout.h"

class DataReader;
class DataWriter;

// One serving glass. Record: eight 50-byte texts, the hot spot byte, then the display text
// with its 32-bit length.
class Glass {
public:
    QString Animation;
    QString Cursor;
    QString DisplayText;
    QString HelpTopic;
    QString Highlight;
    quint8 HotSpotID = 0;
    QString Name;
    QString OpacityMap;
    QString Shadow;
    QString Zoom;

    static constexpr int FixedSize = GlassLayout::FixedSize;

    bool LoadFromFile(DataReader& file);
    bool SaveToFile(DataWriter& file) const;
};
