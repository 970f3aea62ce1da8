#pragma once

#include "AppContext.h"

#include <QList>
#include <QWidget>

class QMenu;

// Base of the editor and viewer windows that open inside the main frame. The widget's
// closeEvent is the window's unload: the frame closes every child before it saves.
class ChildForm : public QWidget {
    Q_OBJECT
public:
    explicit ChildForm(AppContext& context, QWidget* parent = nullptr)
        : QWidget(parent), m_context(context) {}

    // Menus that join the frame's menu bar while this window is the active child.
    virtual QList<QMenu*> Menus() const { return {}; }
    // The window became the active child window.
    virtual void Activated() {}

protected:
    AppContext& m_context;
};
