/*
 * Turns recipe-line amount codes into text: a code in the table gets its fixed name, any other is
 * read as sixteenths of an ounce and written as a reduced mixed fraction. AmountText adds " oz"
 * only to texts not marked general.
 */
#include "modGeneralAmounts.h"

#include <cmath>
#include <limits>

namespace {

struct NamedAmount {
    qint32 code;
    const char* text;
    bool general;
};

// Codes 3 and 5 are not general, so AmountText(3) gives "1/5 oz", while 6 gives just "Dash".
constexpr NamedAmount kNamedAmounts[] = {
    {3, "1/5", false},      {5, "1/3", false},      {6, "Dash", true},       {7, "Splash", true},
    {14, "1/4 Fill", true}, {17, "Top", true},      {21, "Half Fill", true}, {22, "1/3 Fill", true},
    {35, "2/3 Fill", true}, {55, "3/4 Fill", true}, {65, "Fill", true},
};

}  // namespace

namespace modGeneralAmounts {

QString GeneralAmountText(qint32 Code, bool& IsGeneral) {
    for (const auto& named : kNamedAmounts) {
        if (named.code == Code) {
            IsGeneral = named.general;
            return QString::fromLatin1(named.text);
        }
    }
    IsGeneral = false;
    return SixteenthsText(Code);
}

QString SixteenthsText(qint32 Sixteenths) { return FractionText(Sixteenths); }

QString AmountText(quint8 Code) {
    bool isGeneral = false;
    const QString text = GeneralAmountText(Code, isGeneral);
    return isGeneral ? text : text + QStringLiteral(" oz");
}

}  // namespace modGeneralAmounts

QString FractionText(qint32 Sixteenths) {
    const qint32 whole = Sixteenths / 16;
    qint32 remainder = Sixteenths - 16 * whole;
    qint32 denominator = 16;
    // Halves both until the remainder is odd: 40 gives whole 2 and remainder 8, and 8/16 reduces
    // to 1/2, so "2 1/2". A zero remainder halves the denominator down to 1 but is never printed.
    while (remainder % 2 == 0 && denominator % 2 == 0) {
        remainder /= 2;
        denominator /= 2;
    }
    if (whole != 0 && remainder != 0)
        return QStringLiteral("%1 %2/%3").arg(whole).arg(remainder).arg(denominator);
    if (whole != 0) return QString::number(whole);
    if (remainder != 0) return QStringLiteral("%1/%2").arg(remainder).arg(denominator);
    return QStringLiteral("0");
}

qint64 RoundHalfEven(double value) {
    // Out-of-range values saturate instead of overflowing the conversion.
    if (std::isnan(value)) return 0;
    // 9.2e18 stays below 2^63, so the cast below never overflows.
    if (value >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (value <= -9.2e18) return std::numeric_limits<qint64>::min();
    // nearbyint rounds halves to the even neighbour under the default rounding mode.
    return static_cast<qint64>(std::nearbyint(value));
}
