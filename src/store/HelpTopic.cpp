/*
 * Reads and writes one help topic record: the name at the start of the fixed part, the text's
 * length right after it, then the text.
 */
#include "HelpTopic.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "RecordLayout.h"

bool HelpTopic::LoadFromFile(DataReader& file) {
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    Name = FixedText::Decode(fixed + HelpTopicLayout::Name);
    return file.ReadText(ByteOrder::Int32At(fixed + HelpTopicLayout::DataLength), Data);
}

bool HelpTopic::SaveToFile(DataWriter& file) const {
    char fixed[FixedSize] = {};
    FixedText::Put(Name, fixed);
    // Offset 50 is the first byte after the 50-byte name.
    ByteOrder::PutInt32(fixed + 50, static_cast<qint32>(Data.size()));
    if (!file.Write(fixed, FixedSize)) return false;
    return file.WriteText(Data);
}
