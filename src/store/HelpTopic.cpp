#include "HelpTopic.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"

bool HelpTopic::LoadFromFile(DataReader& file) {
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    Name = FixedText::Decode(fixed);
    return file.ReadText(ByteOrder::Int32At(fixed + 50), Data);
}

bool HelpTopic::SaveToFile(DataWriter& file) const {
    char fixed[FixedSize] = {};
    FixedText::Put(Name, fixed);
    ByteOrder::PutInt32(fixed + 50, static_cast<qint32>(Data.size()));
    if (!file.Write(fixed, FixedSize)) return false;
    return file.WriteText(Data);
}
