#pragma once

#include <QByteArray>
#include <QStringView>

class QIODevice;

// Writes the JSON files of the data tool: a list of records, one field per line with the keys
// in the order they are given, so that a diff of two exports shows the changed fields.
// Texts are written as readable UTF-8; control characters, and the invisible C1 controls the
// code page keeps for its undefined bytes, are escaped.
class JsonWriter {
public:
    // Without a device the document is gathered in memory and Finish() returns it. With one,
    // it is handed to the device a piece at a time as it grows, so that a large export never
    // sits in memory whole, and Finish() hands over the rest.
    explicit JsonWriter(QIODevice* device = nullptr);

    void BeginRecord();
    void EndRecord();

    void Text(const char* key, QStringView text);
    void Number(const char* key, qint64 value);
    // A flag byte: true and false for 1 and 0, the number itself for any other byte.
    void Flag(const char* key, quint8 value);
    void Null(const char* key);

    // A list of small records, each on one line: {"A": 1, "B": "x"}.
    void BeginList(const char* key);
    void BeginListItem();
    void ItemText(const char* key, QStringView text);
    void ItemNumber(const char* key, qint64 value);
    void EndListItem();
    void EndList();

    // The finished document (the writer is left empty); empty when it went to a device.
    QByteArray Finish();
    // False once a piece could not be written to the device; the device's errorString()
    // says why.
    bool Ok() const { return m_ok; }

    // text as a JSON string, quotes included.
    static void AppendString(QByteArray& out, QStringView text);

private:
    // Room for count more bytes at the end of what is written; Commit says how many were used.
    // A large export is written in millions of small pieces: growing the buffer by hand keeps
    // each piece a plain copy.
    char* Room(qsizetype count);
    void Commit(char* end) { m_size = end - m_out.constData(); }
    void Raw(const char* text, qsizetype length);
    template <qsizetype N>
    void Raw(const char (&text)[N]) {
        Raw(text, N - 1);
    }
    void RawNumber(qint64 value);
    void RawString(QStringView text);
    void Key(const char* key);
    void ItemKey(const char* key);
    // Hands what is written so far to the device.
    void Hand();

    QIODevice* m_device;
    bool m_ok = true;
    QByteArray m_out;
    qsizetype m_size = 0;
    bool m_firstRecord = true;
    bool m_firstField = true;
    bool m_firstItem = true;
    bool m_firstItemField = true;
};
