#pragma once

#include <QString>

#include "RecordLayout.h"

class DataReader;

// One help topic: 50-byte name, then the text with its 32-bit length. Read only.
class HelpTopic {
public:
    QString Data;
    QString Name;

    static constexpr int FixedSize = HelpTopicLayout::FixedSize;

    bool LoadFromFile(DataReader& file);
};
