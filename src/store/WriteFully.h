#pragma once

#include <QtGlobal>

class QByteArray;
class QIODevice;

// Writes all count bytes of data to device; false when they could not all be written, with
// the system's reason in device.errorString(). A disk that fills up takes part of a write
// and says nothing, so Qt reports no error ("Unknown error"): the rest is then written again,
// and the system says why it cannot be ("No space left on device").
bool WriteFully(QIODevice& device, const char* data, qint64 count);
bool WriteFully(QIODevice& device, const QByteArray& bytes);
