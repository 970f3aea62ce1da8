#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <QVariant>
#include <functional>
#include <vector>

#include "KeyedListView.h"

// The rows behind a KeyedListView. Rows are owned here in display order; a key -> row hash
// gives keyed look-up, and a row's position is found by one pass over the rows.
//
// Sorting works on pre-computed keys (the sort column's text, case-folded) and breaks ties by
// the order in which rows were added, so the order is total and the same on every sort.
//
// Text widths for fitting columns are cached per row and column for one font; after a
// change only the changed rows are measured again. Each distinct text is measured once.
class KeyedListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit KeyedListModel(QObject* parent = nullptr);
    ~KeyedListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The flags of every row's cell in a column: they do not depend on the row.
    static Qt::ItemFlags ColumnFlags(int column);
    // A row text typed in the in-place editor: the rename handler decides (see KeyedListView).
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void SetRenameHandler(KeyedListView::RenameHandler handler) { m_rename = std::move(handler); }

    void SetColumns(const QStringList& headers);
    int ColumnCount() const { return static_cast<int>(m_headers.size()); }
    QString HeaderText(int column) const { return m_headers.value(column); }
    QString HeaderTag(int column) const { return m_headerTags.value(column); }
    void SetHeaderTag(int column, const QString& tag);

    int AddRow(const QString& key, const QString& text, const QStringList& subItems, int position);
    void AddRows(const QList<KeyedListView::Row>& rows);
    void RemoveRowAt(int index);
    void Clear();
    int Count() const { return static_cast<int>(m_rows.size()); }
    int IndexOfKey(const QString& key) const;
    QString KeyAt(int index) const;
    bool SetKeyAt(int index, const QString& key);
    QString TextAt(int index, int column) const;
    void SetTextAt(int index, int column, const QString& text);
    QVariant TagAt(int index) const;
    void SetTagAt(int index, const QVariant& tag);

    void SetSorted(bool sorted);
    bool Sorted() const { return m_sorted; }
    void SetSortColumn(int column);
    int SortColumn() const { return m_sortColumn; }
    void SetSortOrder(Qt::SortOrder order);
    Qt::SortOrder SortOrder() const { return m_sortOrder; }

    int MaxTextWidth(int column, const QFont& font) const;

    // Which rows are shown (KeyedListFilter asks). SetFilter decides for every row at once,
    // and AddRows for the rows it adds; a row added alone (AddRow) or named by Show is shown
    // whatever it holds, and a changed text never hides or shows a row: a row the user just
    // added, renamed or went to stays in view until the filter changes. Clear keeps the
    // filter. The caller has the proxy re-read the rows after SetFilter; Show tells it.
    void SetFilter(KeyedListView::RowFilter accepts);
    bool IsFiltered() const { return static_cast<bool>(m_filter); }
    bool Shown(int index) const;
    void Show(int index);

private:
    struct Row {
        QString key;
        QString text;
        QStringList subItems;
        QVariant tag;
        QString sortKey;                         // folded text of column keyColumn
        int keyColumn = -1;                      // -1: sortKey not computed
        quint64 serial = 0;                      // order of addition, breaks ties
        bool shown = true;                       // passes the filter (see SetFilter)
        mutable QVarLengthArray<int, 3> widths;  // per column, -1 = not measured

        const QString& Text(int column) const;
    };
    // Plain pointers, owned here: inserting into the middle of 100,000 rows is one memmove.
    using RowPtr = Row*;

    struct ColumnWidths {
        QSet<const Row*> dirty;  // rows to measure again
        int max = 0;
        bool measured = false;  // every row measured once for the current font
        bool maxValid = false;  // max agrees with the cached row widths
    };

    Row* MakeRow(const QString& key, const QString& text, const QStringList& subItems);
    void EnsureSortKey(Row* row) const;
    bool Before(const Row* a, const Row* b) const;
    int SortedPosition(const Row* row) const;
    int PositionOf(const Row* row) const;
    // Reorders the rows through reorder, keeping persistent indexes (selection, current
    // row, an open editor) on their rows.
    void Relayout(const std::function<void()>& reorder);
    void SortNow();
    void MoveToSortedPlace(int index);
    void ForgetWidth(const Row* row, int column);
    void WidthsRowAdded(const Row* row);
    void WidthsRowRemoved(const Row* row);
    static int CachedWidth(const Row* row, int column);

    KeyedListView::RenameHandler m_rename;
    KeyedListView::RowFilter m_filter;  // null: every row shown
    QStringList m_headers;
    QStringList m_headerTags;
    std::vector<RowPtr> m_rows;  // owned
    QHash<QString, Row*> m_byKey;
    quint64 m_nextSerial = 0;

    bool m_sorted = false;
    int m_sortColumn = 0;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // Whether the rows stand in the order of (m_orderColumn, m_orderOrder), so that a sort
    // by the same column is free and the other direction is a reversal.
    bool m_orderValid = false;
    int m_orderColumn = 0;
    Qt::SortOrder m_orderOrder = Qt::AscendingOrder;

    mutable QFont m_widthFont;
    mutable bool m_widthFontSet = false;
    mutable QHash<int, ColumnWidths> m_widths;
    // Width of each distinct text in m_widthFont: columns repeat the same few texts (amounts,
    // names) many times, and measuring is far dearer than a look-up.
    mutable QHash<QString, int> m_textWidths;
};
