#pragma once

#include <QtGlobal>

class QByteArray;
class QFileDevice;
class QIODevice;

// A disk that fills up takes part of a write and says nothing, and Qt then reports no reason
// ("Unknown error"). These hand the rest over again, so that the system says why it cannot
// take it ("No space left on device") and errorString() holds that.

// Writes all count bytes of data to device; false when they could not all be written.
bool WriteFully(QIODevice& device, const char* data, qint64 count);
bool WriteFully(QIODevice& device, const QByteArray& bytes);

// Hands everything that file holds back to the system; false when it could not.
bool FlushFully(QFileDevice& file);
