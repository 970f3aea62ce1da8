#pragma once

#include <QList>
#include <QWidget>

#include "AppContext.h"

class QAbstractItemView;
class QMdiSubWindow;
class QMenu;

// Base of the editor and viewer windows that open inside the main frame.
//
// Lifetime: the frame creates the window, puts it into a QMdiSubWindow, calls Load() and
// shows it. Closing the sub-window closes the widget, so closeEvent is the window's unload;
// the frame closes every child before it saves, so pending edits must be committed there.
// Tests may create a window without a frame and call Load() themselves.
class ChildForm : public QWidget {
    Q_OBJECT
public:
    explicit ChildForm(AppContext& context, QWidget* parent = nullptr)
        : QWidget(parent), m_context(context) {}
    ~ChildForm() override;

    // The window's load: fill lists, place the window, set the caption.
    virtual void Load() {}
    // Menus that join the frame's menu bar while this window is the active child.
    virtual QList<QMenu*> Menus() const { return {}; }
    // The window became the active child window.
    virtual void Activated() {}
    // Edit > Find: a window with a list to filter opens its filter line.
    virtual bool CanFind() const { return false; }
    virtual void Find() {}

protected:
    // The frame's sub-window holding this window, or null outside a frame.
    QMdiSubWindow* SubWindow() const;

    // Enter in the control moves the focus on as Tab does. Keys an in-place editor inside the
    // control passes up are left alone: the editor is the focus widget then.
    void EnterMovesFocus(const QList<QWidget*>& controls);

    // While the menu is open, its key commands show whether they can act now (EnableCommands);
    // once it closes they are all enabled again: the same QActions carry the keys, and a key
    // with nothing to act on still gets the window's answer.
    void ShowCommandsIn(QMenu* menu);
    // Gives the list or tree a context menu of its key commands, shown as the window's menus.
    void AddContextMenu(QAbstractItemView* view);
    // Enables each key command that can act on the current selection and disables the others.
    virtual void EnableCommands() {}

    // The shared key and wheel rules reach every control once the window is first shown.
    void showEvent(QShowEvent* event) override;

    AppContext& m_context;

private:
    class EnterAsTab;
    EnterAsTab* m_enterAsTab = nullptr;
};
