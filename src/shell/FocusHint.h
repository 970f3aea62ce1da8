#pragma once

#include <QString>

struct AppContext;
class QWidget;

// Every window's hints and control names go through here.
//
// Shows a hint in the main window's hint box while a control has the focus, and gives it to
// the control as its tooltip and as its description for screen readers. When leaving
// clears the box, the control's leaving empties it again; a drop-down list opening its own
// list, or a list or tree opening its in-place editor, does not count as leaving.
void ShowHintOnFocus(QWidget* control, const AppContext& context, const QString& hint,
                     bool clearOnLeave = true);

// Names every field of a window after the label that is its buddy ("&Glass :" names it
// "Glass"), for screen readers; a field named already keeps its name. Drop-down lists then
// say that name rather than their value.
void NameFieldsByTheirLabels(QWidget* window);

// Empties the hint box when the window is asked to close, wherever the focus is then.
void ClearHintOnClose(QWidget* window, const AppContext& context);
