#pragma once

#include <QByteArray>
#include <QString>

// Builds the bytes of data files in tests: little-endian integers, fixed 50-byte text fields
// and raw text, chained.
class ByteBuilder {
public:
    ByteBuilder& Int32(qint32 value) {
        const auto u = static_cast<quint32>(value);
        for (int i = 0; i < 4; ++i) m_bytes.append(static_cast<char>((u >> (8 * i)) & 0xFF));
        return *this;
    }
    ByteBuilder& U8(int value) {
        m_bytes.append(static_cast<char>(value));
        return *this;
    }
    // Latin-1 text in a field of width bytes, filled with fill.
    ByteBuilder& Fixed(const QString& text, int width = 50, char fill = ' ') {
        QByteArray field = text.toLatin1().left(width);
        field.append(QByteArray(width - field.size(), fill));
        m_bytes.append(field);
        return *this;
    }
    ByteBuilder& Raw(const QByteArray& bytes) {
        m_bytes.append(bytes);
        return *this;
    }
    ByteBuilder& Text(const QString& text) { return Raw(text.toLatin1()); }
    ByteBuilder& Zeros(int count) { return Raw(QByteArray(count, '\0')); }

    // Records of the data files with the fields tests usually care about.
    ByteBuilder& Glass(const QString& name, const QString& displayText = QString(),
                       int hotSpot = 0) {
        Fixed(name);
        for (int i = 0; i < 7; ++i) Fixed(QString());
        U8(hotSpot).Int32(static_cast<qint32>(displayText.size())).Text(displayText);
        return *this;
    }
    ByteBuilder& Ingredient(const QString& name, const QString& parent = QString(),
                            bool ounces = false, const QString& displayText = QString()) {
        Fixed(name).U8(ounces ? 1 : 0).U8(0).Int32(0).U8(0).Fixed(parent);
        for (int i = 0; i < 6; ++i) Fixed(QString());
        U8(0).Int32(static_cast<qint32>(displayText.size())).Text(displayText);
        return *this;
    }
    // A recipe header declaring lines ingredient lines; add them with Line().
    ByteBuilder& Recipe(const QString& name, int lines = 0, const QString& instructions = QString(),
                        const QString& glass = QString(), int level = 0, int category = 0) {
        Fixed(name).U8(category).Fixed(glass).U8(level);
        Int32(static_cast<qint32>(instructions.size())).Int32(lines).Text(instructions);
        return *this;
    }
    ByteBuilder& Line(const QString& ingredient, int amount, int priority = 0) {
        return Fixed(ingredient).U8(amount).U8(priority);
    }
    ByteBuilder& HelpTopic(const QString& name, const QString& data = QString()) {
        return Fixed(name).Int32(static_cast<qint32>(data.size())).Text(data);
    }

    QByteArray Bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }
    int Size() const { return static_cast<int>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};
