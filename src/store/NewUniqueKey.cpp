#include "NewUniqueKey.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <cstring>

#include "CodePage.h"

QString NewUniqueKey() {
    // A random (version 4) GUID laid out as Windows keeps it in memory: the version nibble
    // is the high nibble of byte 7, the variant the top two bits of byte 8.
    quint64 words[2];
    QRandomGenerator::global()->fillRange(words, 2);
    words[0] = qToLittleEndian(words[0]);
    words[1] = qToLittleEndian(words[1]);
    char key[17];
    key[0] = 'K';
    char* bytes = key + 1;
    std::memcpy(bytes, words, 16);
    bytes[7] = static_cast<char>((bytes[7] & 0x0F) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3F) | 0x80);
    return CodePage::Decode(key, 17);
}
