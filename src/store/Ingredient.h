#pragma once

#include <QString>

#include "RecordLayout.h"

class DataReader;
class DataWriter;

// One entry of the ingredient tree. It keeps its data as the record holds it: each text in
// its full 50-character field (untrimmed, a new ingredient's fields are code-0 characters)
// and the flag bytes as stored, so a flag byte of 2 survives until the flag is set.
class Ingredient {
public:
    Ingredient();

    static constexpr int FixedSize = IngredientLayout::FixedSize;

    bool LoadFromFile(DataReader& file);
    bool SaveToFile(DataWriter& file) const;

    bool Action() const { return m_action == 1; }
    void SetAction(bool vData) { m_action = vData ? 1 : 0; }
    QString Animation() const;
    void SetAnimation(const QString& vData);
    qint32 Color() const { return m_color; }
    void SetColor(qint32 vData) { m_color = vData; }
    QString Cursor() const;
    void SetCursor(const QString& vData);
    QString DisplayText() const { return m_displayText; }
    void SetDisplayText(const QString& vData);
    QString HelpTopic() const;
    void SetHelpTopic(const QString& vData);
    QString Highlight() const;
    void SetHighlight(const QString& vData);
    quint8 HotSpotID() const { return m_hotSpotID; }
    void SetHotSpotID(quint8 vData) { m_hotSpotID = vData; }
    QString Name() const { return m_nameTrimmed; }
    void SetName(const QString& vData);
    quint8 Opacity() const { return m_opacity; }
    void SetOpacity(quint8 vData) { m_opacity = vData; }
    bool Ounces() const { return m_ounces == 1; }
    void SetOunces(bool vData) { m_ounces = vData ? 1 : 0; }
    QString ParentItem() const { return m_parentTrimmed; }
    void SetParentItem(const QString& vData);
    QString Shadow() const;
    void SetShadow(const QString& vData);
    QString Zoom() const;
    void SetZoom(const QString& vData);

    // The flag bytes as stored (0, 1 or anything a file held).
    quint8 OuncesByte() const { return m_ounces; }
    quint8 ActionByte() const { return m_action; }
    void SetOuncesByte(quint8 value) { m_ounces = value; }
    void SetActionByte(quint8 value) { m_action = value; }

    // The eight 50-character fields exactly as stored (untrimmed, code-0 characters kept), in
    // record order: Name, ParentItem, Shadow, Highlight, Cursor, Zoom, Animation, HelpTopic.
    // For tools that must give back every byte of a record.
    static constexpr int StoredFieldCount = 8;
    const QString& StoredField(int index) const { return m_fields[index]; }
    // field: at most 50 characters, filled up with spaces.
    void SetStoredField(int index, const QString& field) { Set(static_cast<Field>(index), field); }

private:
    enum Field {
        NameField,
        ParentField,
        ShadowField,
        HighlightField,
        CursorField,
        ZoomField,
        AnimationField,
        HelpTopicField,
        FieldCount
    };
    QString Get(Field field) const;
    void Set(Field field, const QString& value);

    QString m_fields[FieldCount];  // each exactly 50 characters
    QString m_nameTrimmed;         // Name() and ParentItem() are asked for often (every
    QString m_parentTrimmed;       // tree fill and save): keep them ready
    quint8 m_ounces = 0;
    quint8 m_action = 0;
    qint32 m_color = 0;
    quint8 m_opacity = 0;
    quint8 m_hotSpotID = 0;
    qint32 m_displayLength = 0;
    QString m_displayText;
};
