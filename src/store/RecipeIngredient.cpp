/*
 * Reads and writes one 52-byte ingredient line: the name through the reader's and writer's shared
 * fixed text, and the amount and priority as one byte each.
 */
#include "RecipeIngredient.h"

#include <cmath>

#include "CodePage.h"
#include "DataReader.h"
#include "DataWriter.h"
#include "FixedText.h"
#include "RecordLayout.h"
#include "modGeneralAmounts.h"

bool RecipeIngredient::LoadFromFile(DataReader& file) {
    const char* record = file.Take(RecordSize);
    if (!record) return false;
    Name = file.SharedFixedText(record + LineLayout::Name);
    // Reading the byte as unsigned keeps codes 128 to 255 as positive amounts.
    Amount = static_cast<unsigned char>(record[LineLayout::Amount]);
    Priority = static_cast<quint8>(record[LineLayout::Priority]);
    return true;
}

bool RecipeIngredient::SaveToFile(DataWriter& file) const {
    // An amount that does not fit the byte fails the line before anything is written.
    if (!std::isfinite(Amount) || Amount < -0.5 || Amount > 255.5) return false;
    const qint64 amount = RoundHalfEven(Amount);
    // Catches a value at the edge, such as 255.5, that rounds outside 0 to 255.
    if (amount < 0 || amount > 255) return false;
    char record[RecordSize];
    file.PutSharedFixedText(Name, record + LineLayout::Name);
    record[LineLayout::Amount] = static_cast<char>(amount);
    record[LineLayout::Priority] = static_cast<char>(Priority);
    return file.Write(record, RecordSize);
}
