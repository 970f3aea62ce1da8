/*
 * Holds one ingredient record and moves it between a data file and memory. LoadFromFile takes the
 * fixed-size record in one piece, decodes the eight text fields and copies the flag and number
 * values, then reads the display text that follows when its length is above zero. SaveToFile
 * builds the same record in a zeroed buffer and writes it, then the text. Set keeps every text at
 * full field width and refreshes the cached trimmed Name and ParentItem.
 */
#include "Ingredient.h"

#include "ByteOrder.h"
#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "RecordLayout.h"

namespace {

// Offsets of the 50-byte fields in the record, in the order of Ingredient::Field.
constexpr int kFieldOffset[] = {IngredientLayout::Name,
                                IngredientLayout::ParentItem,
                                IngredientLayout::ParentItem + 1 * FixedText::Width,
                                IngredientLayout::ParentItem + 2 * FixedText::Width,
                                IngredientLayout::ParentItem + 3 * FixedText::Width,
                                IngredientLayout::ParentItem + 4 * FixedText::Width,
                                IngredientLayout::ParentItem + 5 * FixedText::Width,
                                IngredientLayout::ParentItem + 6 * FixedText::Width};

}  // namespace

// Every field starts at full width, the same form a loaded field has, so a save before any setter
// still fills each slot.
Ingredient::Ingredient() {
    const QString zeros(FixedText::Width, QChar(0));
    for (QString& field : m_fields) field = zeros;
    m_nameTrimmed = zeros;
    m_parentTrimmed = zeros;
}

QString Ingredient::Get(Field field) const { return FixedText::TrimSpaces(m_fields[field]); }

// Only Name and ParentItem have caches; both are rebuilt from the padded value, so they read back
// trimmed just as Get trims.
void Ingredient::Set(Field field, const QString& value) {
    m_fields[field] = FixedText::Pad(value);
    if (field == NameField) m_nameTrimmed = FixedText::TrimSpaces(m_fields[field]);
    if (field == ParentField) m_parentTrimmed = FixedText::TrimSpaces(m_fields[field]);
}

QString Ingredient::Animation() const { return Get(AnimationField); }
void Ingredient::SetAnimation(const QString& vData) { Set(AnimationField, vData); }
QString Ingredient::Cursor() const { return Get(CursorField); }
void Ingredient::SetCursor(const QString& vData) { Set(CursorField, vData); }
QString Ingredient::HelpTopic() const { return Get(HelpTopicField); }
void Ingredient::SetHelpTopic(const QString& vData) { Set(HelpTopicField, vData); }
QString Ingredient::Highlight() const { return Get(HighlightField); }
void Ingredient::SetHighlight(const QString& vData) { Set(HighlightField, vData); }
void Ingredient::SetName(const QString& vData) { Set(NameField, vData); }
void Ingredient::SetParentItem(const QString& vData) { Set(ParentField, vData); }
QString Ingredient::Shadow() const { return Get(ShadowField); }
void Ingredient::SetShadow(const QString& vData) { Set(ShadowField, vData); }
QString Ingredient::Zoom() const { return Get(ZoomField); }
void Ingredient::SetZoom(const QString& vData) { Set(ZoomField, vData); }

void Ingredient::SetDisplayText(const QString& vData) {
    m_displayText = vData;
    m_displayLength = static_cast<qint32>(vData.size());
}

bool Ingredient::LoadFromFile(DataReader& file) {
    // A null record ends the load before any member changes.
    const char* record = file.Take(FixedSize);
    if (!record) return false;
    for (int f = 0; f < FieldCount; ++f) {
        // Field f comes from its own offset and is kept untrimmed: f = 2 (Shadow), for example, is
        // read from ParentItem + 2 × Width.
        m_fields[f] = CodePage::Decode(record + kFieldOffset[f], FixedText::Width);
    }
    m_nameTrimmed = FixedText::TrimSpaces(m_fields[NameField]);
    m_parentTrimmed = FixedText::TrimSpaces(m_fields[ParentField]);
    // Flag bytes are kept whole rather than reduced to 0 or 1, and SaveToFile writes them back
    // unchanged.
    m_ounces = static_cast<quint8>(record[IngredientLayout::Ounces]);
    m_action = static_cast<quint8>(record[IngredientLayout::Action]);
    m_color = ByteOrder::Int32At(record + IngredientLayout::Color);
    m_opacity = static_cast<quint8>(record[IngredientLayout::Opacity]);
    m_hotSpotID = static_cast<quint8>(record[IngredientLayout::HotSpotID]);
    const qint32 length = ByteOrder::Int32At(record + IngredientLayout::DisplayTextLength);
    // A length of zero or less means no display text; the stored length always matches
    // the text, so a save never writes a length that disagrees with what follows it.
    if (length > 0) {
        // A failed text read returns false with the fixed fields already replaced by this record's
        // values.
        if (!file.ReadText(length, m_displayText)) return false;
        m_displayLength = length;
    } else {
        m_displayText.clear();
        m_displayLength = 0;
    }
    return true;
}

bool Ingredient::SaveToFile(DataWriter& file) const {
    char record[FixedSize] = {};
    for (int f = 0; f < FieldCount; ++f) {
        // Each field is cut to Width characters so that it cannot run past its own slot.
        CodePage::EncodeInto(QStringView(m_fields[f]).left(FixedText::Width),
                             record + kFieldOffset[f]);
    }
    record[IngredientLayout::Ounces] = static_cast<char>(m_ounces);
    record[IngredientLayout::Action] = static_cast<char>(m_action);
    ByteOrder::PutInt32(record + IngredientLayout::Color, m_color);
    record[IngredientLayout::Opacity] = static_cast<char>(m_opacity);
    record[IngredientLayout::HotSpotID] = static_cast<char>(m_hotSpotID);
    // The length comes from the text, not from m_displayLength, so it always matches what
    // WriteText puts after the record.
    ByteOrder::PutInt32(record + IngredientLayout::DisplayTextLength,
                        static_cast<qint32>(m_displayText.size()));
    // The record goes first; a failed record write skips the text.
    if (!file.Write(record, FixedSize)) return false;
    return file.WriteText(m_displayText);
}
