#include "HelpTopic.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "FixedText.h"
#include "RecordLayout.h"

bool HelpTopic::LoadFromFile(DataReader& file) {
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    Name = FixedText::Decode(fixed + HelpTopicLayout::Name);
    return file.ReadText(ByteOrder::Int32At(fixed + HelpTopicLayout::DataLength), Data);
}
