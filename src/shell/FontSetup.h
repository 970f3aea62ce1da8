#pragma once

// The windows are designed in Tahoma and Arial. Where those fonts are not installed, use
// metric-compatible ones, so that captions fit their design widths. Tahoma is looked up through
// fontconfig first, then in the folder of Debian's fonts-wine (which fontconfig does not
// search); Liberation Sans stands in for Arial, and for Tahoma when neither has it.
namespace FontSetup {

void UseMetricCompatibleFonts();

}  // namespace FontSetup
