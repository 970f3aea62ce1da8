#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit code page of the data files: Windows-1252, one byte per character.
// The five bytes Windows-1252 leaves undefined map to the C1 controls of the same number,
// so every byte value survives a load and a save. A character the code page cannot hold
// is saved as "?".
namespace CodePage {

QString Decode(const char* bytes, qsizetype count);
inline QString Decode(const QByteArray& bytes) { return Decode(bytes.constData(), bytes.size()); }
// Writes the count decoded characters to out.
void DecodeInto(const char* bytes, qsizetype count, char16_t* out);

// Writes the encoded text to out, one byte per character.
void EncodeInto(QStringView text, char* out);
QByteArray Encode(const QString& text);

char EncodeChar(QChar c);
// Whether c survives a save: the code page has a byte for it.
bool CanHold(QChar c);
// text without the characters the code page cannot hold, so that what is typed or pasted
// is what a save keeps.
QString DropUnheld(const QString& text);
QChar DecodeChar(unsigned char byte);

}  // namespace CodePage
