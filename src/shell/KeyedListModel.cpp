/*
 * Keeps a flat table of rows, each made with new and owned by the model, found by position in
 * m_rows and by key in m_byKey. With sorting on, rows stay ordered by the case-folded text of the
 * sort column, with ties going to addition order through each row's serial. m_orderValid says
 * whether m_rows already holds the order for m_orderColumn and m_orderOrder, so SortNow can skip,
 * reverse or fully sort. Every reorder passes through Relayout, which keeps persistent indexes on
 * their rows, and each row carries a shown flag and cached text widths.
 */
#include "KeyedListModel.h"

#include <QFontMetrics>
#include <algorithm>

namespace {

// Case-folded text. Names are nearly always plain ASCII, where folding is lowering A-Z; that
// is done here directly, many times faster than the general folding.
QString Folded(const QString& text) {
    const QChar* chars = text.constData();
    const qsizetype n = text.size();
    bool upper = false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        // Any code unit at or above 0x80 leaves the fast path: the whole text goes through full
        // case folding.
        if (c >= 0x80) return text.toCaseFolded();
        upper = upper || (c >= u'A' && c <= u'Z');
    }
    // No capital letter means folding changes nothing, so the text is returned as it is.
    if (!upper) return text;
    QString folded(n, Qt::Uninitialized);
    QChar* out = folded.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        // ASCII capitals sit 32 below their small letters: 'K' (0x4B) becomes 'k' (0x6B).
        out[i] = QChar(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c);
    }
    return folded;
}

}  // namespace

// Column 0 is the row's text and column n its sub item n-1; any other column gives a static empty
// string, so the returned reference stays valid.
const QString& KeyedListModel::Row::Text(int column) const {
    static const QString empty;
    if (column == 0) return text;
    if (column > 0 && column <= subItems.size()) return subItems.at(column - 1);
    return empty;
}

KeyedListModel::KeyedListModel(QObject* parent) : QAbstractTableModel(parent) {}

KeyedListModel::~KeyedListModel() { qDeleteAll(m_rows); }

int KeyedListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Count();
}

int KeyedListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount();
}

QVariant KeyedListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= Count()) return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return m_rows[static_cast<size_t>(index.row())]->Text(index.column());
    return {};
}

QVariant KeyedListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) return HeaderText(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags KeyedListModel::flags(const QModelIndex& index) const {
    return index.isValid() ? ColumnFlags(index.column()) : Qt::NoItemFlags;
}

// Static and depending on the column alone, so the filter proxy can answer without mapping rows;
// only column 0 is editable.
Qt::ItemFlags KeyedListModel::ColumnFlags(int column) {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (column == 0) f |= Qt::ItemIsEditable;
    return f;
}

bool KeyedListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !index.isValid() || index.column() != 0 || index.row() >= Count())
        return false;
    const QString text = value.toString();
    if (!m_rename) {
        SetTextAt(index.row(), 0, text);
        return true;
    }
    // The handler updates the row itself when it accepts: it may give it another key too.
    return m_rename(KeyAt(index.row()), text);
}

void KeyedListModel::SetColumns(const QStringList& headers) {
    const int before = ColumnCount();
    const int after = static_cast<int>(headers.size());
    // A change in column count is announced at the end: going from 2 headers to 4 inserts columns
    // 2 to 3.
    if (after > before) {
        beginInsertColumns(QModelIndex(), before, after - 1);
        m_headers = headers;
        endInsertColumns();
    } else if (after < before) {
        beginRemoveColumns(QModelIndex(), after, before - 1);
        m_headers = headers;
        endRemoveColumns();
    } else {
        m_headers = headers;
    }
    m_headerTags = QStringList(after, QString());
    if (after > 0) emit headerDataChanged(Qt::Horizontal, 0, after - 1);
}

void KeyedListModel::SetHeaderTag(int column, const QString& tag) {
    if (column >= 0 && column < m_headerTags.size()) m_headerTags[column] = tag;
}

KeyedListModel::Row* KeyedListModel::MakeRow(const QString& key, const QString& text,
                                             const QStringList& subItems) {
    auto* row = new Row;
    row->key = key;
    row->text = text;
    row->subItems = subItems;
    // Serials only grow, so a larger one means a later addition; they break ties between equal
    // sort keys.
    row->serial = m_nextSerial++;
    return row;
}

void KeyedListModel::EnsureSortKey(Row* row) const {
    // keyColumn names the column sortKey was folded from; SetTextAt resets it to -1 when that text
    // changes.
    if (row->keyColumn == m_sortColumn) return;
    row->sortKey = Folded(row->Text(m_sortColumn));
    row->keyColumn = m_sortColumn;
}

bool KeyedListModel::Before(const Row* a, const Row* b) const {
    const int c = a->sortKey.compare(b->sortKey);
    // Ties go to the serial in both directions, so equal keys keep addition order and no two rows
    // compare equal.
    if (c != 0) return m_sortOrder == Qt::AscendingOrder ? c < 0 : c > 0;
    return a->serial < b->serial;
}

int KeyedListModel::SortedPosition(const Row* row) const {
    // Needs m_rows in Before order with current sort keys and the row itself absent; the result
    // lies after every row that does not sort after it.
    const auto it =
        std::upper_bound(m_rows.begin(), m_rows.end(), row,
                         [this](const Row* r, const RowPtr& p) { return Before(r, p); });
    return static_cast<int>(it - m_rows.begin());
}

int KeyedListModel::PositionOf(const Row* row) const {
    const auto it = std::find(m_rows.begin(), m_rows.end(), row);
    return it == m_rows.end() ? -1 : static_cast<int>(it - m_rows.begin());
}

void KeyedListModel::Relayout(const std::function<void()>& reorder) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Each persistent index is tied to its row pointer before the reorder and moved to where that
    // pointer lands; one past the last row becomes invalid.
    const QModelIndexList before = persistentIndexList();
    std::vector<const Row*> held;
    held.reserve(static_cast<size_t>(before.size()));
    for (const QModelIndex& index : before)
        held.push_back(index.row() < Count() ? m_rows[static_cast<size_t>(index.row())] : nullptr);
    reorder();
    // The new places of the held rows, in one pass over the rows.
    QHash<const Row*, int> places;
    for (const Row* row : held)
        if (row) places.insert(row, -1);
    for (size_t i = 0; i < m_rows.size() && !places.isEmpty(); ++i) {
        const auto it = places.find(m_rows[i]);
        if (it != places.end()) *it = static_cast<int>(i);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) {
        const Row* row = held[static_cast<size_t>(i)];
        after.append(row ? index(places.value(row), before[i].column()) : QModelIndex());
    }
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void KeyedListModel::SortNow() {
    // Nothing to do when m_rows already holds the order for this column and direction.
    if (m_orderValid && m_orderColumn == m_sortColumn && m_orderOrder == m_sortOrder) return;
    for (const RowPtr& row : m_rows) EnsureSortKey(row);
    // Reached with the same column only when the direction differs, so the current order just
    // needs reversing.
    const bool reverse = m_orderValid && m_orderColumn == m_sortColumn;
    Relayout([this, reverse] {
        if (reverse) {
            // The other direction of the same total order: reverse, then put each run of
            // equal keys back into the order of addition.
            std::reverse(m_rows.begin(), m_rows.end());
            // Example: ascending a, b(serial 2), b(serial 3), c reverses to c, b3, b2, a; flipping
            // the run of b gives c, b2, b3, a.
            auto runStart = m_rows.begin();
            while (runStart != m_rows.end()) {
                auto runEnd = runStart + 1;
                while (runEnd != m_rows.end() && (*runEnd)->sortKey == (*runStart)->sortKey)
                    ++runEnd;
                if (runEnd - runStart > 1) std::reverse(runStart, runEnd);
                runStart = runEnd;
            }
        } else {
            // Sorted as entries in one array holding what a comparison needs: no detour
            // through the scattered rows.
            struct Entry {
                QStringView key;
                quint64 serial;
                RowPtr row;
            };
            std::vector<Entry> entries;
            entries.reserve(m_rows.size());
            for (const RowPtr& row : m_rows) entries.push_back({row->sortKey, row->serial, row});
            const bool ascending = m_sortOrder == Qt::AscendingOrder;
            std::sort(entries.begin(), entries.end(), [ascending](const Entry& a, const Entry& b) {
                const int c = a.key.compare(b.key);
                if (c != 0) return ascending ? c < 0 : c > 0;
                return a.serial < b.serial;
            });
            for (size_t i = 0; i < entries.size(); ++i) m_rows[i] = entries[i].row;
        }
    });
    m_orderValid = true;
    m_orderColumn = m_sortColumn;
    m_orderOrder = m_sortOrder;
}

int KeyedListModel::AddRow(const QString& key, const QString& text, const QStringList& subItems,
                           int position) {
    if (m_byKey.contains(key)) return -1;
    Row* row = MakeRow(key, text, subItems);
    int pos;
    if (m_sorted) {
        // Brings m_rows back into order first, since edits or unsorted adds may have left it stale
        // and SortedPosition needs it sorted.
        SortNow();
        EnsureSortKey(row);
        pos = SortedPosition(row);
    } else {
        // A position out of range appends: -1 or Count()+5 both become Count().
        pos = position < 0 || position > Count() ? Count() : position;
        // An explicit position can break any order, so the next sort starts from scratch.
        m_orderValid = false;
    }
    beginInsertRows(QModelIndex(), pos, pos);
    m_rows.insert(m_rows.begin() + pos, row);
    m_byKey.insert(key, row);
    endInsertRows();
    WidthsRowAdded(row);
    return pos;
}

void KeyedListModel::AddRows(const QList<KeyedListView::Row>& rows) {
    std::vector<RowPtr> fresh;
    fresh.reserve(static_cast<size_t>(rows.size()));
    m_byKey.reserve(m_byKey.size() + rows.size());
    for (const KeyedListView::Row& r : rows) {
        // m_byKey gains each key as it is taken, so a key repeated within the batch is skipped
        // too.
        if (m_byKey.contains(r.key)) continue;
        Row* row = MakeRow(r.key, r.text, r.subItems);
        row->shown = !m_filter || m_filter(r.key, r.text);
        m_byKey.insert(r.key, row);
        fresh.emplace_back(row);
    }
    if (fresh.empty()) return;
    for (const RowPtr& row : fresh) WidthsRowAdded(row);

    const bool wasEmpty = m_rows.empty();
    if (m_sorted) {
        SortNow();
        for (const RowPtr& row : fresh) EnsureSortKey(row);
        // The new rows are sorted among themselves, appended, then merged: old a, c plus new d, b
        // appends as a, c, b, d and merges to a, b, c, d.
        std::sort(fresh.begin(), fresh.end(),
                  [this](const RowPtr& a, const RowPtr& b) { return Before(a, b); });
    } else {
        m_orderValid = false;
    }
    const int first = Count();
    beginInsertRows(QModelIndex(), first, first + static_cast<int>(fresh.size()) - 1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(fresh.begin()),
                  std::make_move_iterator(fresh.end()));
    endInsertRows();
    // On an empty model the appended rows are already the whole sorted list, so no merge is
    // needed.
    if (m_sorted && !wasEmpty) {
        Relayout([this, first] {
            std::inplace_merge(m_rows.begin(), m_rows.begin() + first, m_rows.end(),
                               [this](const RowPtr& a, const RowPtr& b) { return Before(a, b); });
        });
    }
}

void KeyedListModel::RemoveRowAt(int index) {
    if (index < 0 || index >= Count()) return;
    beginRemoveRows(QModelIndex(), index, index);
    const auto it = m_rows.begin() + index;
    // Widths are settled while the row still exists, since WidthsRowRemoved reads its cached
    // widths.
    WidthsRowRemoved(*it);
    m_byKey.remove((*it)->key);
    delete *it;
    m_rows.erase(it);
    endRemoveRows();
}

void KeyedListModel::Clear() {
    beginResetModel();
    qDeleteAll(m_rows);
    m_rows.clear();
    m_byKey.clear();
    m_widths.clear();
    m_orderValid = false;
    endResetModel();
}

int KeyedListModel::IndexOfKey(const QString& key) const {
    // The key look-up is a hash find, but the position still takes a linear search.
    const Row* row = m_byKey.value(key);
    return row ? PositionOf(row) : -1;
}

QString KeyedListModel::KeyAt(int index) const {
    return index >= 0 && index < Count() ? m_rows[static_cast<size_t>(index)]->key : QString();
}

bool KeyedListModel::SetKeyAt(int index, const QString& key) {
    if (index < 0 || index >= Count()) return false;
    Row* row = m_rows[static_cast<size_t>(index)];
    // Keeping the same key succeeds; a key held by another row refuses, leaving the row as it was.
    if (row->key == key) return true;
    if (m_byKey.contains(key)) return false;
    m_byKey.remove(row->key);
    row->key = key;
    m_byKey.insert(key, row);
    return true;
}

QString KeyedListModel::TextAt(int index, int column) const {
    return index >= 0 && index < Count() ? m_rows[static_cast<size_t>(index)]->Text(column)
                                         : QString();
}

void KeyedListModel::SetTextAt(int index, int column, const QString& text) {
    if (index < 0 || index >= Count() || column < 0) return;
    Row* row = m_rows[static_cast<size_t>(index)];
    if (row->Text(column) == text) return;
    if (column == 0) {
        row->text = text;
    } else {
        while (row->subItems.size() < column) row->subItems.append(QString());
        // Missing sub items are padded with empty strings first: column 3 on a row with one sub
        // item appends two, then writes subItems[2].
        row->subItems[column - 1] = text;
    }
    ForgetWidth(row, column);
    // A sort key folded from this column is now stale.
    if (row->keyColumn == column) row->keyColumn = -1;
    const QModelIndex changed = this->index(index, column);
    emit dataChanged(changed, changed, {Qt::DisplayRole, Qt::EditRole});
    // Sorted on this column, the row moves at once; otherwise an edit in the column the last order
    // used marks that order stale.
    if (m_sorted && column == m_sortColumn)
        MoveToSortedPlace(index);
    else if (column == m_orderColumn)
        m_orderValid = false;
}

void KeyedListModel::MoveToSortedPlace(int index) {
    const auto from = m_rows.begin() + index;
    Row* row = *from;
    EnsureSortKey(row);
    // The row is taken out to find its place among the others, then put back so the move can be
    // announced before it happens.
    RowPtr taken = std::move(*from);
    m_rows.erase(from);
    const int to = SortedPosition(row);
    m_rows.insert(m_rows.begin() + index, std::move(taken));
    if (to == index) return;
    // beginMoveRows counts the destination in the rows as they stand before the move.
    beginMoveRows(QModelIndex(), index, index, QModelIndex(), to > index ? to + 1 : to);
    taken = std::move(m_rows[static_cast<size_t>(index)]);
    m_rows.erase(m_rows.begin() + index);
    m_rows.insert(m_rows.begin() + to, std::move(taken));
    endMoveRows();
}

QVariant KeyedListModel::TagAt(int index) const {
    return index >= 0 && index < Count() ? m_rows[static_cast<size_t>(index)]->tag : QVariant();
}

// Tags change with no signal; an index out of range is ignored.
void KeyedListModel::SetTagAt(int index, const QVariant& tag) {
    if (index >= 0 && index < Count()) m_rows[static_cast<size_t>(index)]->tag = tag;
}

void KeyedListModel::SetSorted(bool sorted) {
    m_sorted = sorted;
    // Turning sorting on sorts at once; turning it off leaves the rows where they stand.
    if (m_sorted) SortNow();
}

void KeyedListModel::SetSortColumn(int column) {
    if (column < 0) return;
    m_sortColumn = column;
    if (m_sorted) SortNow();
}

void KeyedListModel::SetSortOrder(Qt::SortOrder order) {
    m_sortOrder = order;
    if (m_sorted) SortNow();
}

// ---- filter ----

void KeyedListModel::SetFilter(KeyedListView::RowFilter accepts) {
    m_filter = std::move(accepts);
    // Every row's shown flag is recomputed, all rows showing when the filter is empty; no signal
    // is emitted here.
    for (const RowPtr& row : m_rows) row->shown = !m_filter || m_filter(row->key, row->text);
}

bool KeyedListModel::Shown(int index) const {
    return index >= 0 && index < Count() && m_rows[static_cast<size_t>(index)]->shown;
}

void KeyedListModel::Show(int index) {
    if (index < 0 || index >= Count() || m_rows[static_cast<size_t>(index)]->shown) return;
    m_rows[static_cast<size_t>(index)]->shown = true;
    // dataChanged over the whole row lets the filter proxy take it in; max(0, ...) keeps the range
    // valid with no columns.
    emit dataChanged(this->index(index, 0), this->index(index, std::max(0, ColumnCount() - 1)));
}

// ---- text widths ----

int KeyedListModel::CachedWidth(const Row* row, int column) {
    return column < row->widths.size() ? row->widths[column] : -1;
}

void KeyedListModel::ForgetWidth(const Row* row, int column) {
    if (column >= row->widths.size()) return;
    const auto it = m_widths.find(column);
    if (it != m_widths.end()) {
        // A row that held the column's maximum makes it be recomputed; either way the row is
        // measured again next time.
        if (row->widths[column] >= it->max) it->maxValid = false;
        it->dirty.insert(row);
    }
    row->widths[column] = -1;
}

void KeyedListModel::WidthsRowAdded(const Row* row) {
    for (auto it = m_widths.begin(); it != m_widths.end(); ++it) it->dirty.insert(row);
}

void KeyedListModel::WidthsRowRemoved(const Row* row) {
    for (auto it = m_widths.begin(); it != m_widths.end(); ++it) {
        it->dirty.remove(row);
        // A removed row that held the maximum forces a recompute; an unmeasured -1 never does, the
        // maximum being at least 0.
        if (CachedWidth(row, it.key()) >= it->max) it->maxValid = false;
    }
}

int KeyedListModel::MaxTextWidth(int column, const QFont& font) const {
    if (column < 0) return 0;
    // A different font makes every cached width meaningless, so all width caches start over.
    if (!m_widthFontSet || font != m_widthFont) {
        m_widthFont = font;
        m_widthFontSet = true;
        m_widths.clear();
        m_textWidths.clear();
        for (const RowPtr& row : m_rows) row->widths.clear();
    }
    // The text cache only saves time; keep it from growing without end on a list whose
    // texts keep changing.
    if (m_textWidths.size() > 4 * static_cast<qsizetype>(m_rows.size()) + 1024)
        m_textWidths.clear();
    const QFontMetrics metrics(m_widthFont);
    const auto measure = [&](const Row* row) {
        if (row->widths.size() <= column) row->widths.resize(column + 1, -1);
        int& w = row->widths[column];
        if (w < 0) {
            const QString& text = row->Text(column);
            auto known = m_textWidths.constFind(text);
            if (known == m_textWidths.constEnd())
                known = m_textWidths.insert(text, metrics.horizontalAdvance(text));
            w = *known;
        }
        return w;
    };

    ColumnWidths& cw = m_widths[column];
    if (!cw.measured) {
        int max = 0;
        for (const RowPtr& row : m_rows) max = std::max(max, measure(row));
        cw = ColumnWidths{{}, max, true, true};
        return max;
    }
    for (const Row* row : std::as_const(cw.dirty)) {
        const int w = measure(row);
        // While the maximum is valid a dirty row can only raise it, since one that held it has
        // already invalidated it.
        if (cw.maxValid) cw.max = std::max(cw.max, w);
    }
    cw.dirty.clear();
    if (!cw.maxValid) {
        // Otherwise the maximum is recomputed from cached widths, which the dirty pass has just
        // brought up to date.
        int max = 0;
        for (const RowPtr& row : m_rows) max = std::max(max, CachedWidth(row, column));
        cw.max = max;
        cw.maxValid = true;
    }
    return cw.max;
}
