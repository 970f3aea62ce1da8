#pragma once

// The windows are designed in Tahoma and Arial. Where those fonts are not installed, use
// metric-compatible ones, so that captions fit their design widths: Wine's Tahoma (Debian's
// fonts-wine, outside the fontconfig path) and Liberation Sans for Arial.
namespace FontSetup {

void UseMetricCompatibleFonts();

}  // namespace FontSetup
