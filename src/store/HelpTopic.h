#pragma once

#include <QString>

#include "RecordLayout.h"

class DataReader;
class DataWriter;

// One help topic: 50-byte name, then the text with its 32-bit length. The editor only reads
// them; the data tool writes them.
class HelpTopic {
public:
    QString Data;
    QString Name;

    static constexpr int FixedSize = HelpTopicLayout::FixedSize;

    bool LoadFromFile(DataReader& file);
    bool SaveToFile(DataWriter& file) const;
};
