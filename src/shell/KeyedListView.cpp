#include "KeyedListView.h"

#include "KeyedListModel.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMetaProperty>

KeyedListView::KeyedListView(QWidget* parent)
    : QTreeView(parent), m_model(new KeyedListModel(this)) {
    setModel(m_model);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // Editing starts only through StartLabelEdit, which the windows call on F2.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The header only reports clicks; the windows decide how to sort.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    connect(header(), &QHeaderView::sectionClicked, this, &KeyedListView::ColumnClick);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) emit ItemClick(index.row());
    });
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
    QTreeView::closeEditor(editor, hint);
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

// ---- keyboard and focus ----

void KeyedListView::keyPressEvent(QKeyEvent* event) {
    // A KeyDown handler that accepts the event takes the key over.
    event->ignore();
    emit KeyDown(event);
    if (event->isAccepted()) return;
    event->accept();
    const int before = currentIndex().row();
    QTreeView::keyPressEvent(event);
    const int after = currentIndex().row();
    if (after >= 0 && after != before && SelectedIndex() == after) emit ItemClick(after);
}

bool KeyedListView::HasFocusWithin() const {
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void KeyedListView::focusInEvent(QFocusEvent* event) {
    QTreeView::focusInEvent(event);
    if (m_focusInEditor) {
        m_focusInEditor = false;  // back from the in-place editor
        return;
    }
    emit GotFocus();
}

void KeyedListView::focusOutEvent(QFocusEvent* event) {
    QTreeView::focusOutEvent(event);
    const QWidget* focus = QApplication::focusWidget();
    if (focus && focus != this && isAncestorOf(focus)) {
        m_focusInEditor = true;  // into the in-place editor
        return;
    }
    emit LostFocus();
}
