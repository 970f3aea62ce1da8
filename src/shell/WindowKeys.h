#pragma once

class QWidget;

// What every window's controls do alike, applied to a window's whole widget tree once its
// controls exist: a drop-down list takes the mouse wheel only while it has the focus (a wheel
// turned over the window must not change a record), and Enter presses a focused push button
// outside dialogs too, as on the platform the program was made for.
void ApplyWindowKeys(QWidget* window);
