/*
 * Reads and writes a 32-bit signed integer as four little-endian bytes at p, whatever the host's
 * byte order; p must have four bytes available.
 */
#pragma once

#include <QtGlobal>

// Little-endian integers inside a record buffer.
namespace ByteOrder {

inline qint32 Int32At(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    // Bytes 01 00 00 00 give 1; FF FF FF FF gives -1 through the cast.
    return static_cast<qint32>(quint32(b[0]) | quint32(b[1]) << 8 | quint32(b[2]) << 16 |
                               quint32(b[3]) << 24);
}

inline void PutInt32(char* p, qint32 value) {
    const auto u = static_cast<quint32>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace ByteOrder
