/*
 * Loading and saving walk the same list of eight text members at consecutive 50-byte slots, so
 * that list's order must match in both methods and in the layout.
 */
#include "Glass.h"

#include "ByteOrder.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "RecordLayout.h"

namespace {

QString FieldAt(const char* p) { return FixedText::Decode(p); }

}  // namespace

bool Glass::LoadFromFile(DataReader& file) {
    const char* fixed = file.Take(FixedSize);
    if (!fixed) return false;
    QString* fields[] = {&Name,      &Cursor, &OpacityMap, &Shadow,
                         &Highlight, &Zoom,   &Animation,  &HelpTopic};
    for (int i = 0; i < 8; ++i)
        *fields[i] = FieldAt(fixed + GlassLayout::Name + i * FixedText::Width);
    HotSpotID = static_cast<quint8>(fixed[GlassLayout::HotSpotID]);
    // The length stored in the fixed part is handed to ReadText, whose result is the result of the
    // load.
    return file.ReadText(ByteOrder::Int32At(fixed + GlassLayout::DisplayTextLength), DisplayText);
}

bool Glass::SaveToFile(DataWriter& file) const {
    // Zeroed, so no byte of the record is left uninitialized.
    char fixed[FixedSize] = {};
    const QString* fields[] = {&Name,      &Cursor, &OpacityMap, &Shadow,
                               &Highlight, &Zoom,   &Animation,  &HelpTopic};
    for (int i = 0; i < 8; ++i)
        FixedText::Put(*fields[i], fixed + GlassLayout::Name + i * FixedText::Width);
    fixed[GlassLayout::HotSpotID] = static_cast<char>(HotSpotID);
    // The length written is DisplayText.size(), its count of UTF-16 code units.
    ByteOrder::PutInt32(fixed + GlassLayout::DisplayTextLength,
                        static_cast<qint32>(DisplayText.size()));
    if (!file.Write(fixed, FixedSize)) return false;
    return file.WriteText(DisplayText);
}
