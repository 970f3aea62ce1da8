#include "WriteFully.h"

#include <QByteArray>
#include <QFileDevice>
#include <QIODevice>

bool WriteFully(QIODevice& device, const char* data, qint64 count) {
    while (count > 0) {
        const qint64 written = device.write(data, count);
        if (written <= 0) {
            // A file that gathers small writes fails one when it cannot hand over what it
            // gathered, and keeps the rest: handing that over again gives the reason.
            if (auto* file = qobject_cast<QFileDevice*>(&device)) FlushFully(*file);
            return false;
        }
        data += written;
        count -= written;
    }
    return true;
}

bool WriteFully(QIODevice& device, const QByteArray& bytes) {
    return WriteFully(device, bytes.constData(), bytes.size());
}

bool FlushFully(QFileDevice& file) {
    qint64 left = file.bytesToWrite();
    while (!file.flush()) {
        // Tried again only while each try hands over some: the last one says why it failed.
        const qint64 now = file.bytesToWrite();
        if (now == 0 || now >= left) return false;
        left = now;
    }
    return true;
}
