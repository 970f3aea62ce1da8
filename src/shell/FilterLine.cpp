/*
 * Builds the find line from a text edit and a mode box beside it, hidden and unable to take the
 * focus until Open or Filter shows it. A change of text, or of mode while text is typed, becomes
 * FilterChanged. Filter and Close block the child controls' signals while they change them, then
 * send at most one report themselves. One event filter, set on the edit, the mode box and the
 * served view, turns unmodified Escape into Close followed by Closed, and Enter or Down into
 * FocusList. Over a placed view, the line's showing takes the top of the view's geometry and its
 * hiding gives it back.
 */
#include "FilterLine.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

FilterLine::FilterLine(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit(this)), m_modes(new QComboBox(this)) {
    setObjectName(QStringLiteral("filterLine"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(m_edit, 1);
    row->addWidget(m_modes);
    m_edit->setObjectName(QStringLiteral("txtFilter"));
    m_edit->setPlaceholderText(QStringLiteral("Find"));
    m_edit->setAccessibleName(QStringLiteral("Find"));
    m_edit->setClearButtonEnabled(true);
    m_edit->installEventFilter(this);
    m_modes->setObjectName(QStringLiteral("cboFilterMode"));
    m_modes->setAccessibleName(QStringLiteral("Find by"));
    m_modes->installEventFilter(this);
    m_modes->hide();
    connect(m_edit, &QLineEdit::textChanged, this, &FilterLine::FilterChanged);
    // A new mode changes nothing shown while no text is typed, so it is reported only when there
    // is text.
    connect(m_modes, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_edit->text().isEmpty()) emit FilterChanged();
    });
    // Hidden and unable to take the focus from the start, so a newly opened window's first focus
    // never lands in the closed line.
    hide();
    SetFocusable(false);
}

void FilterLine::SetFocusable(bool focusable) {
    m_edit->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    m_modes->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}

void FilterLine::SetModes(const QStringList& modes) {
    // Blocked, so that refilling the box reports no mode change, even though clearing and adding
    // items move its current index.
    const QSignalBlocker quiet(m_modes);
    m_modes->clear();
    m_modes->addItems(modes);
    m_modes->setVisible(modes.size() > 1);
}

// The box has no current item (index -1) while no modes are set; 0, the default mode, is given
// then.
int FilterLine::Mode() const { return qMax(0, m_modes->currentIndex()); }

// A closed line filters nothing, whatever its edit holds.
QString FilterLine::Text() const { return isHidden() ? QString() : m_edit->text(); }

bool FilterLine::IsFiltering() const { return !Text().isEmpty(); }

void FilterLine::Open() {
    SetFocusable(true);
    show();
    m_edit->setFocus(Qt::ShortcutFocusReason);
    m_edit->selectAll();
}

void FilterLine::Filter(const QString& text, int mode) {
    SetFocusable(true);
    show();
    {
        // One report for both changes.
        const QSignalBlocker quietModes(m_modes);
        const QSignalBlocker quietText(m_edit);
        m_modes->setCurrentIndex(mode);
        m_edit->setText(text);
    }
    // Sent even when neither text nor mode differs from before, so the caller's filter is always
    // applied.
    emit FilterChanged();
}

void FilterLine::Close() {
    if (isHidden()) return;
    // Read before the clearing: a line closed with nothing typed already showed every entry, so no
    // report is needed.
    const bool filtered = !m_edit->text().isEmpty();
    {
        const QSignalBlocker quiet(m_edit);
        m_edit->clear();
    }
    hide();
    SetFocusable(false);
    if (filtered) emit FilterChanged();
}

void FilterLine::Serve(QAbstractItemView* view) {
    m_view = view;
    view->installEventFilter(this);
    // Closed is sent after Close, so the view takes the focus and scrolls once it shows every
    // entry again.
    connect(this, &FilterLine::Closed, view, [view] {
        view->setFocus(Qt::OtherFocusReason);
        if (view->currentIndex().isValid()) view->scrollTo(view->currentIndex());
    });
}

void FilterLine::PlaceOver(QAbstractItemView* view) { m_placedOver = view; }

void FilterLine::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the line's own opening moves the view, not its window's showing.
    if (!m_placedOver || !m_viewPlace.isNull()) return;
    m_viewPlace = m_placedOver->geometry();
    const int height = sizeHint().height();
    setGeometry(m_viewPlace.x(), m_viewPlace.y(), m_viewPlace.width(), height);
    m_placedOver->setGeometry(m_viewPlace.adjusted(0, height, 0, 0));
}

void FilterLine::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // The window's hiding also hides the line without isHidden() turning true; the view's place is
    // only given back when the line itself was hidden.
    if (!m_placedOver || m_viewPlace.isNull() || !isHidden()) return;
    m_placedOver->setGeometry(m_viewPlace);
    m_viewPlace = QRect();
}

bool FilterLine::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Any modifier but the keypad's (Ctrl, Shift, Alt) leaves the key to its normal handling, such
    // as Shift+Down extending a selection.
    if (key->modifiers() & ~Qt::KeypadModifier) return QWidget::eventFilter(watched, event);
    if (watched == m_view) {
        // In the view only Escape is the line's, and only while it is open.
        if (key->key() != Qt::Key_Escape || isHidden()) return QWidget::eventFilter(watched, event);
        Close();
        emit Closed();
        return true;
    }
    // Keys handled here return true, so neither the edit nor the mode box sees them.
    switch (key->key()) {
        case Qt::Key_Escape:
            Close();
            emit Closed();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit FocusList();
            return true;
        case Qt::Key_Down:
            // The mode box's own Down goes through its choices.
            if (watched != m_edit) break;
            emit FocusList();
            return true;
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}
