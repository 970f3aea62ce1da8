#include "ItemContextMenu.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QShortcut>

ItemContextMenu::ItemContextMenu(QAbstractItemView* view) : QMenu(view), m_view(view) {
    setObjectName(view->objectName() + QStringLiteral("ContextMenu"));
    // Context menu events come to the filter: from the keyboard they reach the view, from the
    // mouse its viewport.
    view->installEventFilter(this);
    view->viewport()->installEventFilter(this);
    // The Menu key arrives as a context menu event; Shift+F10 does only on some platforms.
    auto* shiftF10 = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), view, nullptr, nullptr,
                                   Qt::WidgetShortcut);
    connect(shiftF10, &QShortcut::activated, this, &ItemContextMenu::PopupAtCurrentItem);
}

void ItemContextMenu::PopupAtCurrentItem() {
    QPoint at;
    const QModelIndex current = m_view->currentIndex();
    if (current.isValid()) {
        m_view->scrollTo(current);
        // Just below the item's text, so that the menu does not hide the entry it acts on.
        const QRect item = m_view->visualRect(current) & m_view->viewport()->rect();
        if (!item.isEmpty()) at = QPoint(item.left() + item.height(), item.bottom());
    }
    PopupAt(m_view->viewport()->mapToGlobal(at));
}

void ItemContextMenu::PopupAt(const QPoint& global) {
    // The menu shows the view's commands as they are now; QMenu::clear() leaves actions it does
    // not own alone.
    clear();
    addActions(m_view->actions());
    popup(global);
}

bool ItemContextMenu::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu &&
        (watched == m_view || watched == m_view->viewport())) {
        const auto* menuEvent = static_cast<QContextMenuEvent*>(event);
        if (menuEvent->reason() == QContextMenuEvent::Mouse)
            PopupAt(menuEvent->globalPos());
        else
            PopupAtCurrentItem();
        return true;
    }
    return QMenu::eventFilter(watched, event);
}
