#include "WriteFully.h"

#include <QByteArray>
#include <QIODevice>

bool WriteFully(QIODevice& device, const char* data, qint64 count) {
    while (count > 0) {
        const qint64 written = device.write(data, count);
        if (written <= 0) return false;
        data += written;
        count -= written;
    }
    return true;
}

bool WriteFully(QIODevice& device, const QByteArray& bytes) {
    return WriteFully(device, bytes.constData(), bytes.size());
}
