#include "NewUniqueKey.h"

#include <QRandomGenerator>

#include "CodePage.h"

QString NewUniqueKey() {
    // A random (version 4) GUID laid out as Windows keeps it in memory: the version nibble
    // is the high nibble of byte 7, the variant the top two bits of byte 8.
    quint64 words[2];
    QRandomGenerator::global()->fillRange(words, 2);
    unsigned char bytes[16];
    for (int i = 0; i < 16; ++i)
        bytes[i] = static_cast<unsigned char>(words[i / 8] >> (8 * (i % 8)));
    bytes[7] = static_cast<unsigned char>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);

    QString key(17, Qt::Uninitialized);
    QChar* out = key.data();
    out[0] = QLatin1Char('K');
    for (int i = 0; i < 16; ++i) out[i + 1] = CodePage::DecodeChar(bytes[i]);
    return key;
}
