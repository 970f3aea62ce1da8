/*
 * Converts twips to pixels and back by the primary screen's logical DPI, read anew on each call.
 */
#include "Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace {

constexpr double TwipsPerInch = 1440.0;
constexpr double FallbackDpi = 96.0;

double Dpi(bool horizontal) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // No screen, or a non-positive DPI, falls back to 96.
    if (!screen) return FallbackDpi;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return dpi > 0 ? dpi : FallbackDpi;
}

// Under the default rounding mode nearbyint sends halves to even: 2.5 gives 2, 3.5 gives 4.
int Round(double value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

namespace Twips {

// At 96 DPI a pixel is 15 twips, so ToPixelsX(1440) gives 96.
double PerPixelX() { return TwipsPerInch / Dpi(true); }
double PerPixelY() { return TwipsPerInch / Dpi(false); }
int ToPixelsX(double twips) { return Round(twips / PerPixelX()); }
int ToPixelsY(double twips) { return Round(twips / PerPixelY()); }
double FromPixelsX(int pixels) { return pixels * PerPixelX(); }
double FromPixelsY(int pixels) { return pixels * PerPixelY(); }

QRect ToPixels(int left, int top, int width, int height) {
    return QRect(ToPixelsX(left), ToPixelsY(top), ToPixelsX(width), ToPixelsY(height));
}

QFont MeasureFont() { return QFont(QStringLiteral("Arial"), 9); }

QFont WindowFont() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    return font;
}

}  // namespace Twips
