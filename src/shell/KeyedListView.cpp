/*
 * Wraps a flat QTreeView around a KeyedListModel, with a KeyedListFilter proxy set as the view's
 * model, and forwards nearly every row, column, sort and width call straight to the model. Indexes
 * passed in and out are positions among all rows; ShownIndex and mapToSource convert between them
 * and the proxy rows the view draws. Proxy changes are re-emitted as ShownCountChanged. Editing
 * starts only through StartLabelEdit. m_focusInEditor lets GotFocus and LostFocus skip focus moves
 * between the list and its own editor.
 */
#include "KeyedListView.h"

#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>

#include "CodePageDelegate.h"
#include "FilterLine.h"
#include "KeyedListFilter.h"
#include "KeyedListModel.h"

// m_model is declared before m_filter in the class, so it is already built when the filter's
// initializer passes it in.
KeyedListView::KeyedListView(QWidget* parent)
    : QTreeView(parent),
      m_model(new KeyedListModel(this)),
      m_filter(new KeyedListFilter(m_model, this)) {
    setModel(m_filter);
    // Inserts, removals, resets and layout changes are each a proxy change after which rowCount
    // may differ, so all four report ShownCountChanged.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_filter, change, this, &KeyedListView::ShownCountChanged);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &KeyedListView::ShownCountChanged);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &KeyedListView::ShownCountChanged);
    setItemDelegate(new CodePageDelegate(this));
    // A list, not a tree: rows of one height need no measuring, which keeps long lists fast.
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setAllColumnsShowFocus(true);
    setWordWrap(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Tab leaves the list, as from any other control; it does not walk the cells.
    setTabKeyNavigation(false);
    // Editing starts only through StartLabelEdit, which the windows call on F2.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header only reports clicks; the windows decide how to sort.
    setSortingEnabled(false);

    QHeaderView* columns = header();
    columns->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    columns->setHighlightSections(false);
    columns->setSectionsClickable(true);
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    columns->setSectionResizeMode(QHeaderView::Interactive);
    connect(columns, &QHeaderView::sectionClicked, this, &KeyedListView::ColumnClick);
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

// A missing key removes nothing and returns false; the lookup and removal then use the same index.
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

// Column 0 holds the row text, so sub-item k reads model column k; any subItem below 1 gives an
// empty string instead of the row text.
QString KeyedListView::SubItemAt(int index, int subItem) const {
    return subItem < 1 ? QString() : m_model->TextAt(index, subItem);
}

void KeyedListView::SetSubItemAt(int index, int subItem, const QString& text) {
    if (subItem >= 1) m_model->SetTextAt(index, subItem, text);
}

QVariant KeyedListView::TagAt(int index) const { return m_model->TagAt(index); }
void KeyedListView::SetTagAt(int index, const QVariant& tag) { m_model->SetTagAt(index, tag); }

// The result is an invalid index when the filter hides the row, and also for -1 or an out-of-range
// index, since the model then gives an invalid source index.
QModelIndex KeyedListView::ShownIndex(int index) const {
    return m_filter->mapFromSource(m_model->index(index, 0));
}

int KeyedListView::SelectedIndex() const {
    const QModelIndexList rows = selectionModel()->selectedRows();
    // Single selection allows at most one row, and the first is mapped back from the proxy to its
    // position among all rows.
    return rows.isEmpty() ? -1 : m_filter->mapToSource(rows.first()).row();
}

QString KeyedListView::SelectedKey() const { return KeyAt(SelectedIndex()); }

// An out-of-range index, -1 included, clears both the selection and the current index, so nothing
// stays highlighted.
void KeyedListView::SelectIndex(int index) {
    if (index < 0 || index >= Count()) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
        return;
    }
    // Without this, a hidden row would map to an invalid index and setCurrentIndex would select
    // nothing.
    m_model->Show(index);
    selectionModel()->setCurrentIndex(
        ShownIndex(index), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void KeyedListView::SelectKey(const QString& key) { SelectIndex(IndexOfKey(key)); }

void KeyedListView::EnsureRowVisible(int index) {
    const QModelIndex shown = ShownIndex(index);
    if (shown.isValid()) scrollTo(shown);
}

// ---- filter ----

void KeyedListView::SetFilter(RowFilter accepts) {
    // The model takes the new filter first, so Shown below already reflects it.
    m_model->SetFilter(std::move(accepts));
    // A selected row that goes out of view is let go first, so that the window hears of it
    // (the selection model drops a hidden row without a word).
    const int selected = SelectedIndex();
    // This must run before invalidate, while the proxy still maps the row; after invalidate the
    // selection would vanish without a signal.
    if (selected >= 0 && !m_model->Shown(selected)) SelectIndex(-1);
    // The whole mapping afresh: far faster on long lists than the proxy's row-by-row update.
    m_filter->invalidate();
    // After the new mapping, a row that is still selected is scrolled into view; with none
    // selected the list goes back to the top.
    const QModelIndex current = selectionModel()->selectedRows().value(0);
    if (current.isValid())
        scrollTo(current);
    else
        scrollToTop();
}

void KeyedListView::ClearFilter() {
    // With no filter set, nothing is done, which spares a full proxy invalidate.
    if (IsFiltered()) SetFilter(nullptr);
}

bool KeyedListView::IsFiltered() const { return m_model->IsFiltered(); }
bool KeyedListView::IsShown(int index) const { return m_model->Shown(index); }
int KeyedListView::ShownCount() const { return m_filter->rowCount(); }

void KeyedListView::AttachFilterLine(FilterLine* line) {
    line->Serve(this);
    // If no rows are shown, IndexAtShownRow returns -1 and SelectIndex clears the selection
    // instead.
    connect(line, &FilterLine::FocusList, this, [this] {
        setFocus(Qt::OtherFocusReason);
        SelectIndex(IndexAtShownRow(0));
    });
}

// Rows past the proxy's count, or negative ones, give -1 rather than an invalid mapping.
int KeyedListView::IndexAtShownRow(int shownRow) const {
    if (shownRow < 0 || shownRow >= ShownCount()) return -1;
    return m_filter->mapToSource(m_filter->index(shownRow, 0)).row();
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

void KeyedListView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The current cell is always in the first column: the keys move and search by rows.
    if (current.isValid() && current.column() != 0) {
        // NoUpdate leaves the selection alone; the call re-enters currentChanged with column 0,
        // which then reaches the base class.
        selectionModel()->setCurrentIndex(current.siblingAtColumn(0),
                                          QItemSelectionModel::NoUpdate);
        return;
    }
    QTreeView::currentChanged(current, previous);
}

// ---- in-place editing ----

void KeyedListView::SetRenameHandler(RenameHandler handler) {
    m_model->SetRenameHandler(std::move(handler));
}

void KeyedListView::StartLabelEdit() {
    // With no selection SelectedIndex is -1, ShownIndex is invalid and nothing starts.
    const QModelIndex index = ShownIndex(SelectedIndex());
    if (!index.isValid() || IsEditing()) return;
    if (currentIndex() != index)
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    scrollTo(index);
    // Kept so EndLabelEdit can find the editor widget through indexWidget.
    m_editing = index;
    // AllEditTriggers lets this call open the editor even though the view's edit triggers are
    // NoEditTriggers.
    edit(index, QAbstractItemView::AllEditTriggers, nullptr);
}

bool KeyedListView::IsEditing() const { return state() == QAbstractItemView::EditingState; }

void KeyedListView::EndLabelEdit() {
    if (!IsEditing()) return;
    QWidget* editor = indexWidget(m_editing);
    // The view can be in the editing state without a widget on m_editing; then there is nothing to
    // commit.
    if (!editor) return;
    // What Enter does in the editor: its text goes to the model, then it closes.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
}

void KeyedListView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Tab ends the edit; it does not walk on to edit the next cell.
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::SubmitModelCache;
    QTreeView::closeEditor(editor, hint);
    // If the editor had the focus and it went outside the list, focusOutEvent kept quiet when the
    // focus entered the editor, so the loss is reported here.
    m_editing = QPersistentModelIndex();
    if (m_focusInEditor && !HasFocusWithin()) {
        m_focusInEditor = false;
        emit LostFocus();
    }
}

// ---- focus ----

bool KeyedListView::HasFocusWithin() const {
    const QWidget* focus = QApplication::focusWidget();
    // The in-place editor is a descendant of the view, so focus in it counts as focus within the
    // list.
    return focus && (focus == this || isAncestorOf(focus));
}

void KeyedListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (m_focusInEditor) {
        // The focus only came back from the list's own editor, so the window hears no second
        // GotFocus.
        m_focusInEditor = false;  // back from the in-place editor
        return;
    }
    emit GotFocus();
}

void KeyedListView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    const QWidget* focus = QApplication::focusWidget();
    // Focus moving to a child widget means the editor took it; the flag lets focusInEvent or
    // closeEditor settle it later.
    if (focus && focus != this && isAncestorOf(focus)) {
        m_focusInEditor = true;  // into the in-place editor
        return;
    }
    emit LostFocus();
}
