#include "HelpTopic.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "FixedText.h"

bool HelpTopic::LoadFromFile(DataReader& file) {
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    Name = FixedText::Decode(fixed);
    return file.ReadText(ByteOrder::Int32At(fixed + 50), Data);
}
