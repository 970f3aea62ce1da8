#pragma once

#include <QFont>
#include <QRect>

// Positions and sizes of the window designs are in twips, 1440 to the inch. Conversions use
// the primary screen's logical DPI, so windows keep their proportions on high-DPI screens.
namespace Twips {

double PerPixelX();
double PerPixelY();
int ToPixelsX(double twips);
int ToPixelsY(double twips);
double FromPixelsX(int pixels);
double FromPixelsY(int pixels);
QRect ToPixels(int left, int top, int width, int height);

// The font text widths are measured in (Arial 9 pt, as the hidden measuring box uses).
QFont MeasureFont();
// The windows' own font (Tahoma 8.25 pt).
QFont WindowFont();

}  // namespace Twips
