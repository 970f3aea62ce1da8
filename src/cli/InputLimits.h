#pragma once

#include <QtGlobal>

// The largest JSON file the data tool reads, the same limit the store puts on a data file: a
// file beyond it is refused before anything is allocated for it.
constexpr qint64 MaxInputFileSize = qint64(1) << 30;
