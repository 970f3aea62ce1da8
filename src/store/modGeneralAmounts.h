#pragma once

#include <QString>

// Texts of the amount codes of recipe lines: sixteenths of an ounce, plus eleven codes for
// approximate fractions and general amounts.
namespace modGeneralAmounts {

QString GeneralAmountText(qint32 Code, bool& IsGeneral);
QString SixteenthsText(qint32 Sixteenths);
QString AmountText(quint8 Code);

}  // namespace modGeneralAmounts

// Same rule as SixteenthsText; the recipe totals use it.
QString FractionText(qint32 Sixteenths);

// Rounds to the nearest integer, halves to the even neighbour.
qint64 RoundHalfEven(double value);
