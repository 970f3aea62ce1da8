#include "Glass.h"

#include "ByteOrder.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"

namespace {

QString FieldAt(const char* p) { return FixedText::Decode(p); }

}  // namespace

bool Glass::LoadFromFile(DataReader& file) {
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    QString* fields[] = {&Name,      &Cursor, &OpacityMap, &Shadow,
                         &Highlight, &Zoom,   &Animation,  &HelpTopic};
    for (int i = 0; i < 8; ++i) *fields[i] = FieldAt(fixed + i * FixedText::Width);
    HotSpotID = static_cast<quint8>(fixed[400]);
    return file.ReadText(ByteOrder::Int32At(fixed + 401), DisplayText);
}

bool Glass::SaveToFile(DataWriter& file) const {
    char fixed[FixedSize] = {};
    const QString* fields[] = {&Name,      &Cursor, &OpacityMap, &Shadow,
                               &Highlight, &Zoom,   &Animation,  &HelpTopic};
    for (int i = 0; i < 8; ++i) FixedText::Put(*fields[i], fixed + i * FixedText::Width);
    fixed[400] = static_cast<char>(HotSpotID);
    ByteOrder::PutInt32(fixed + 401, static_cast<qint32>(DisplayText.size()));
    if (!file.Write(fixed, FixedSize)) return false;
    return file.WriteText(DisplayText);
}
