#include "KeyedListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QHoverEvent>
#include <QKeyEvent>
#include <QMetaProperty>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyleOptionFocusRect>
#include <algorithm>

#include "CodePageDelegate.h"
#include "KeyedListModel.h"

KeyedListView::KeyedListView(QWidget* parent)
    : QTableView(parent), m_model(new KeyedListModel(this)) {
    setModel(m_model);
    setItemDelegate(new CodePageDelegate(this));
    // The row header gets a model of its own without rows, so that it never tracks ours.
    verticalHeader()->setModel(new QStandardItemModel(this));
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    // The corner button sits where the two headers meet; with no row header it would only
    // cover the first column's header (QTableView's layout, which would hide it, is not used).
    setCornerButtonEnabled(false);
    for (QAbstractButton* corner : findChildren<QAbstractButton*>(Qt::FindDirectChildrenOnly))
        corner->hide();
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the list, as from any other control; it does not walk the cells.
    setTabKeyNavigation(false);
    // Editing starts only through StartLabelEdit, which the windows call on F2.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header only reports clicks; the windows decide how to sort.
    setSortingEnabled(false);
    UpdateRowHeight();

    QHeaderView* columns = horizontalHeader();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    connect(columns, &QHeaderView::sectionClicked, this, &KeyedListView::ColumnClick);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit ItemClick(index.row());
    });
    // The row count changes the scroll range at once: a row may be scrolled to right after.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        UpdateScrollBars();
        viewport()->update();
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &KeyedListView::UpdateScrollBars);
}

KeyedListView::~KeyedListView() = default;

void KeyedListView::SetColumns(const QStringList& headers) { m_model->SetColumns(headers); }
int KeyedListView::ColumnCount() const { return m_model->ColumnCount(); }
QString KeyedListView::HeaderText(int column) const { return m_model->HeaderText(column); }
QString KeyedListView::HeaderTag(int column) const { return m_model->HeaderTag(column); }
void KeyedListView::SetHeaderTag(int column, const QString& tag) {
    m_model->SetHeaderTag(column, tag);
}

int KeyedListView::AddRow(const QString& key, const QString& text, const QStringList& subItems,
                          int position) {
    return m_model->AddRow(key, text, subItems, position);
}

void KeyedListView::AddRows(const QList<Row>& rows) { m_model->AddRows(rows); }

bool KeyedListView::RemoveRow(const QString& key) {
    const int index = m_model->IndexOfKey(key);
    if (index < 0) return false;
    m_model->RemoveRowAt(index);
    return true;
}

void KeyedListView::RemoveRowAt(int index) { m_model->RemoveRowAt(index); }
void KeyedListView::Clear() { m_model->Clear(); }
int KeyedListView::Count() const { return m_model->Count(); }
int KeyedListView::IndexOfKey(const QString& key) const { return m_model->IndexOfKey(key); }
QString KeyedListView::KeyAt(int index) const { return m_model->KeyAt(index); }
bool KeyedListView::SetKeyAt(int index, const QString& key) {
    return m_model->SetKeyAt(index, key);
}
QString KeyedListView::TextAt(int index) const { return m_model->TextAt(index, 0); }
void KeyedListView::SetTextAt(int index, const QString& text) {
    m_model->SetTextAt(index, 0, text);
}

QString KeyedListView::SubItemAt(int index, int subItem) const {
    return subItem < 1 ? QString() : m_model->TextAt(index, subItem);
}

void KeyedListView::SetSubItemAt(int index, int subItem, const QString& text) {
    if (subItem >= 1) m_model->SetTextAt(index, subItem, text);
}

QVariant KeyedListView::TagAt(int index) const { return m_model->TagAt(index); }
void KeyedListView::SetTagAt(int index, const QVariant& tag) { m_model->SetTagAt(index, tag); }

int KeyedListView::SelectedIndex() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

QString KeyedListView::SelectedKey() const { return KeyAt(SelectedIndex()); }

void KeyedListView::SelectIndex(int index) {
    if (index < 0 || index >= Count()) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        return;
    }
    selectionModel()->setCurrentIndex(
        m_model->index(index, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void KeyedListView::SelectKey(const QString& key) { SelectIndex(IndexOfKey(key)); }

void KeyedListView::EnsureRowVisible(int index) {
    if (index >= 0 && index < Count()) scrollTo(m_model->index(index, 0));
}

void KeyedListView::SetSorted(bool sorted) { m_model->SetSorted(sorted); }
bool KeyedListView::Sorted() const { return m_model->Sorted(); }
void KeyedListView::SetSortColumn(int column) { m_model->SetSortColumn(column); }
int KeyedListView::SortColumn() const { return m_model->SortColumn(); }
void KeyedListView::SetSortOrder(Qt::SortOrder order) { m_model->SetSortOrder(order); }
Qt::SortOrder KeyedListView::SortOrder() const { return m_model->SortOrder(); }

int KeyedListView::MaxTextWidth(int column, const QFont& font) const {
    return m_model->MaxTextWidth(column, font);
}

// ---- in-place editing ----

void KeyedListView::StartLabelEdit() {
    const int row = SelectedIndex();
    if (row < 0 || IsEditing()) return;
    const QModelIndex index = m_model->index(row, 0);
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    m_edit = LabelEdit{true, false, KeyAt(row), TextAt(row), QString()};
    if (!edit(index, QAbstractItemView::AllEditTriggers, nullptr)) m_edit = LabelEdit{};
}

bool KeyedListView::IsEditing() const { return state() == QAbstractItemView::EditingState; }

void KeyedListView::EndLabelEdit() {
    if (!IsEditing()) return;
    const QModelIndex index = m_model->index(IndexOfKey(m_edit.key), 0);
    if (QWidget* editor = indexWidget(index)) {
        // What the delegate does on Enter: take the text, then close the box.
        QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
        emit delegate->commitData(editor);
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // The end of the edit is reported through the event queue: report it now.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void KeyedListView::commitData(QWidget* editor) {
    // The row's text changes only after the end-of-edit handler agreed, so the model is
    // never written here.
    if (!m_edit.active || !editor) return;
    const QMetaProperty property = editor->metaObject()->userProperty();
    m_edit.newText = property.read(editor).toString();
    m_edit.committed = true;
}

void KeyedListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab ends the edit; it does not walk on to edit the next cell.
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, hint);
    const LabelEdit done = m_edit;
    m_edit = LabelEdit{};
    if (done.committed) {
        // Queued, so that the handler runs with the editor gone and may remove or insert
        // rows freely.
        QMetaObject::invokeMethod(
            this, [this, done] { FinishLabelEdit(done.key, done.oldText, done.newText); },
            Qt::QueuedConnection);
    }
    if (m_focusInEditor && !HasFocusWithin()) {
        m_focusInEditor = false;
        emit LostFocus();
    }
}

void KeyedListView::FinishLabelEdit(const QString& key, const QString& oldText,
                                    const QString& newText) {
    bool cancel = false;
    m_reportingKey = key;
    emit AfterLabelEdit(newText, &cancel);
    m_reportingKey.clear();
    if (cancel) return;
    const int row = IndexOfKey(key);
    if (row >= 0 && TextAt(row) == oldText) SetTextAt(row, newText);
}

// ---- drawn and driven as a list ----

void KeyedListView::UpdateRowHeight() {
    // Every row is as high as one line of text in an item: the height the style gives a
    // cell, the same for all rows so that no row is ever measured.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.features |= QStyleOptionViewItem::HasDisplay;
    option.text = QStringLiteral("Xg");
    m_rowHeight = std::max(
        1, style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).height());
    updateGeometries();
    viewport()->update();
}

void KeyedListView::changeEvent(QEvent* event) {
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        UpdateRowHeight();
}

int KeyedListView::FirstRow() const { return verticalScrollBar()->value(); }

// Rows wholly in view, at least one.
int KeyedListView::RowsPerPage() const { return std::max(1, viewport()->height() / m_rowHeight); }

QRect KeyedListView::RowRect(int row) const {
    const QHeaderView* columns = horizontalHeader();
    return QRect(-columns->offset(), (row - FirstRow()) * m_rowHeight, columns->length(),
                 m_rowHeight);
}

void KeyedListView::UpdateScrollBars() {
    // Vertically by whole rows, the scroll value being the first row in view.
    const int page = RowsPerPage();
    QScrollBar* vertical = verticalScrollBar();
    vertical->setSingleStep(1);
    vertical->setPageStep(page);
    vertical->setRange(0, std::max(0, Count() - page));
    // Sideways by pixels.
    const int width = viewport()->width();
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setSingleStep(std::max(width / (ColumnCount() + 1), 2));
    horizontal->setPageStep(width);
    horizontal->setRange(0, std::max(0, horizontalHeader()->length() - width));
}

void KeyedListView::updateGeometries() {
    if (m_inGeometries) return;
    m_inGeometries = true;
    QHeaderView* columns = horizontalHeader();
    int height = 0;
    if (!columns->isHidden()) {
        height = std::max(columns->minimumHeight(), columns->sizeHint().height());
        height = std::min(height, columns->maximumHeight());
    }
    setViewportMargins(0, height, 0, 0);
    const QRect area = viewport()->geometry();
    columns->setGeometry(area.left(), area.top() - height, area.width(), height);
    QMetaObject::invokeMethod(columns, "updateGeometries");
    UpdateScrollBars();
    columns->setOffset(horizontalScrollBar()->value());
    m_inGeometries = false;
    // Past QTableView's, which would lay the rows out by the row header.
    QAbstractItemView::updateGeometries();
}

void KeyedListView::rowsInserted(const QModelIndex& parent, int start, int end) {
    QTableView::rowsInserted(parent, start, end);
    UpdateScrollBars();
    viewport()->update();
}

void KeyedListView::scrollContentsBy(int dx, int dy) {
    horizontalHeader()->setOffset(horizontalScrollBar()->value());
    if (isRightToLeft()) dx = -dx;
    // dy counts rows.
    QAbstractItemView::scrollContentsBy(dx, dy * m_rowHeight);
}

int KeyedListView::horizontalOffset() const { return horizontalScrollBar()->value(); }
int KeyedListView::verticalOffset() const { return FirstRow() * m_rowHeight; }
bool KeyedListView::isIndexHidden(const QModelIndex&) const { return false; }

QRect KeyedListView::visualRect(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != m_model) return {};
    return QRect(columnViewportPosition(index.column()), (index.row() - FirstRow()) * m_rowHeight,
                 columnWidth(index.column()), m_rowHeight);
}

QModelIndex KeyedListView::indexAt(const QPoint& point) const {
    if (point.y() < 0) return {};
    const int row = FirstRow() + point.y() / m_rowHeight;
    const int column = columnAt(point.x());
    if (row >= Count() || column < 0) return {};
    return m_model->index(row, column);
}

void KeyedListView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!index.isValid() || index.model() != m_model) return;
    const int row = index.row();
    const int page = RowsPerPage();
    int first = FirstRow();
    switch (hint) {
        case PositionAtTop:
            first = row;
            break;
        case PositionAtBottom:
            first = row - page + 1;
            break;
        case PositionAtCenter:
            first = row - (page - 1) / 2;
            break;
        case EnsureVisible:
            if (row < first)
                first = row;
            else if (row >= first + page)
                first = row - page + 1;
            break;
    }
    verticalScrollBar()->setValue(first);

    // Sideways, the cell's column comes into view from its start.
    const int x = horizontalHeader()->sectionPosition(index.column());
    const int width = columnWidth(index.column());
    const int shown = viewport()->width();
    QScrollBar* horizontal = horizontalScrollBar();
    const int offset = horizontal->value();
    if (hint == PositionAtCenter)
        horizontal->setValue(x - (shown - width) / 2);
    else if (x < offset || width > shown)
        horizontal->setValue(x);
    else if (x + width > offset + shown)
        horizontal->setValue(x + width - shown);
}

QModelIndex KeyedListView::moveCursor(CursorAction action, Qt::KeyboardModifiers) {
    const int rows = Count();
    if (rows == 0) return {};
    const QModelIndex current = currentIndex();
    if (!current.isValid() && action != MoveLeft && action != MoveRight)
        return m_model->index(0, 0);
    const int row = current.isValid() ? current.row() : 0;
    const int page = RowsPerPage();
    int to = row;
    switch (action) {
        case MoveUp:
            to = row - 1;
            break;
        case MoveDown:
            to = row + 1;
            break;
        case MovePageUp:
            to = row - page;
            break;
        case MovePageDown:
            to = row + page;
            break;
        case MoveHome:
            to = 0;
            break;
        case MoveEnd:
            to = rows - 1;
            break;
        case MoveLeft:
        case MoveRight:
            // No current column: the arrows scroll the columns sideways.
            horizontalScrollBar()->triggerAction(action == MoveLeft
                                                     ? QAbstractSlider::SliderSingleStepSub
                                                     : QAbstractSlider::SliderSingleStepAdd);
            return current;
        case MoveNext:
        case MovePrevious:
            return current;
    }
    return m_model->index(std::clamp(to, 0, rows - 1), 0);
}

void KeyedListView::keyboardSearch(const QString& search) {
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != 0)
        selectionModel()->setCurrentIndex(m_model->index(current.row(), 0),
                                          QItemSelectionModel::NoUpdate);
    QTableView::keyboardSearch(search);
}

void KeyedListView::setSelection(const QRect& rect, QItemSelectionModel::SelectionFlags command) {
    const QRect area = rect.normalized();
    const QModelIndex from = indexAt(area.topLeft());
    const QModelIndex to = indexAt(area.bottomRight());
    if (!from.isValid() || !to.isValid() || ColumnCount() == 0) return;
    selectionModel()->select(
        QItemSelection(m_model->index(from.row(), 0), m_model->index(to.row(), ColumnCount() - 1)),
        command);
}

QRegion KeyedListView::visualRegionForSelection(const QItemSelection& selection) const {
    const int first = FirstRow();
    const int last = first + viewport()->height() / m_rowHeight;
    QRegion region;
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid() || range.model() != m_model) continue;
        const int top = std::max(range.top(), first);
        const int bottom = std::min(range.bottom(), last);
        if (top <= bottom) region += RowRect(top).united(RowRect(bottom));
    }
    return region;
}

void KeyedListView::paintEvent(QPaintEvent* event) {
    const int rows = Count();
    const QHeaderView* columns = horizontalHeader();
    if (rows == 0 || columns->count() == 0) return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int first = FirstRow();
    const int top = first + std::max(0, area.top()) / m_rowHeight;
    const int bottom = std::min(rows - 1, first + std::max(0, area.bottom()) / m_rowHeight);
    int left = columns->visualIndexAt(area.left());
    int right = columns->visualIndexAt(area.right());
    if (left < 0) left = 0;
    if (right < 0) right = columns->count() - 1;

    QStyleOptionViewItem base;
    initViewItemOption(&base);
    const int hoverRow = m_hover.isValid() ? m_hover.row() : -1;
    const QItemSelectionModel* selection = selectionModel();
    // Each cell as a table draws it, but hovered with its row and without a focus frame of
    // its own: the row gets one below.
    for (int row = top; row <= bottom; ++row) {
        for (int visual = left; visual <= right; ++visual) {
            const int column = columns->logicalIndex(visual);
            if (columns->isSectionHidden(column)) continue;
            const QModelIndex index = m_model->index(row, column);
            QStyleOptionViewItem option = base;
            option.rect = QRect(columnViewportPosition(column), (row - first) * m_rowHeight,
                                columnWidth(column), m_rowHeight);
            if (selection->isSelected(index)) option.state |= QStyle::State_Selected;
            if (row == hoverRow) option.state |= QStyle::State_MouseOver;
            if (option.state & QStyle::State_Enabled) {
                if (!(m_model->flags(index) & Qt::ItemIsEnabled)) {
                    option.state &= ~QStyle::State_Enabled;
                    option.palette.setCurrentColorGroup(QPalette::Disabled);
                } else {
                    option.palette.setCurrentColorGroup(QPalette::Normal);
                }
            }
            style()->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, this);
            itemDelegateForIndex(index)->paint(&painter, option, index);
        }
    }

    // The focus frame goes round the whole current row, as in a list.
    const QModelIndex current = currentIndex();
    if (!current.isValid() || !(hasFocus() || viewport()->hasFocus())) return;
    const QRect rect = RowRect(current.row());
    if (!rect.intersects(area)) return;
    QStyleOptionFocusRect option;
    option.initFrom(this);
    option.state |= QStyle::State_KeyboardFocusChange | QStyle::State_HasFocus;
    const bool selected = selection->isRowSelected(current.row(), QModelIndex());
    option.backgroundColor = palette().color(isEnabled() ? QPalette::Normal : QPalette::Disabled,
                                             selected ? QPalette::Highlight : QPalette::Window);
    option.rect = style()->visualRect(layoutDirection(), viewport()->rect(), rect);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
}

void KeyedListView::SetHoverRow(int row) {
    const int before = m_hover.isValid() ? m_hover.row() : -1;
    if (row == before) return;
    m_hover = row >= 0 ? QPersistentModelIndex(m_model->index(row, 0)) : QPersistentModelIndex();
    if (before >= 0) viewport()->update(RowRect(before));
    if (row >= 0) viewport()->update(RowRect(row));
}

bool KeyedListView::viewportEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            SetHoverRow(indexAt(static_cast<QHoverEvent*>(event)->position().toPoint()).row());
            break;
        case QEvent::HoverLeave:
        case QEvent::Leave:
            SetHoverRow(-1);
            break;
        default:
            break;
    }
    return QTableView::viewportEvent(event);
}

// ---- keyboard and focus ----

void KeyedListView::keyPressEvent(QKeyEvent* event) {
    // A KeyDown handler that accepts the event takes the key over.
    event->ignore();
    emit KeyDown(event);
    if (event->isAccepted()) return;
    event->accept();
    const int before = currentIndex().row();
    QTableView::keyPressEvent(event);
    const int after = currentIndex().row();
    if (after >= 0 && after != before && SelectedIndex() == after) emit ItemClick(after);
}

bool KeyedListView::HasFocusWithin() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void KeyedListView::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    if (m_focusInEditor) {
        m_focusInEditor = false;  // back from the in-place editor
        return;
    }
    emit GotFocus();
}

void KeyedListView::focusOutEvent(QFocusEvent* event) {
    QTableView::focusOutEvent(event);
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) {
        m_focusInEditor = true;  // into the in-place editor
        return;
    }
    emit LostFocus();
}
