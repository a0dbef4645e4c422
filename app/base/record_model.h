#pragma once
// Server records as a table model: one row per record, one column per table::Column. Cells are
// worked out from the record when asked for (only the rows on screen are), while sort keys and
// the searchable text are worked out once per record, on the first sort or filter, and kept,
// so that sorting or filtering tens of thousands of rows stays quick.

#include "base/table_columns.h"

#include <QAbstractTableModel>
#include <memory>
#include <vector>

namespace table {

class RecordModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        CellRole = Qt::UserRole + 1, // the table::Cell
        KindRole,                    // the column's table::Kind as an int
        RecordRole,                  // the record as JSON text (for inspection only)
        FreeTextRole,                // of a column title: whether the column holds free text
        BlankRole,                   // whether the column leaves an empty cell blank
        ShrinkRole,                  // whether the cell is drawn smaller rather than cut
    };

    explicit RecordModel(Columns columns, QObject *parent = nullptr);

    const Columns &columns() const { return m_columns; }
    // The column with the key, or -1.
    int columnOf(const QString &key) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The rows the model holds as its own (none while it reads borrowed rows).
    const QList<Record> &records() const { return m_records; }
    const Record &record(int row) const
    {
        return m_borrowing ? *m_borrowed.at(size_t(row)) : m_records.at(row);
    }
    Cell cell(int row, int column) const;
    // The text a cell shows: its main line, or "—" when that is empty ("" in a column
    // without a cell accessor or one left blank when empty).
    QString shownText(int row, int column) const;

    // All rows replaced (a reset), rows added at the end, or none left.
    void setRecords(QList<Record> records);
    // All rows replaced by the map rows of a list reply (a bare list, or its "data").
    void setRows(const json::value &reply);
    void append(QList<Record> records);
    void clear();
    // All rows replaced by rows read where they lie (a report's rows inside its reply), which
    // the owner keeps alive: a table of a hundred thousand rows opens without copying them.
    void setBorrowed(std::vector<const Record *> rows, std::shared_ptr<const void> owner);
    // Puts the rows in a new order, row i showing what row order[i] showed (a permutation of
    // every row); the view's cursor stays on its record. For owners that sort rows themselves.
    void reorder(const std::vector<int> &order);

    // Keeps each record's search text from the moment it arrives (rows cost a little more to
    // add), so that the first filter is as quick as the next: for tables with a filter box.
    // Otherwise the texts are worked out on the first filter.
    void setSearchable(bool searchable);

    // For the sort and filter proxy.
    bool lessThan(int column, int leftRow, int rightRow) const;
    // Whether any cell text of the row contains the text, which must be case-folded.
    bool contains(int row, const QString &foldedText) const;

    // A row's sort key in a column: what the proxy compares.
    struct Key {
        double number = 0;
        QString text;
        bool isNumber = false;
    };
    static Key keyOf(const Column &column, const Record &record);
    static bool keyLess(const Key &l, const Key &r);

private:
    Key keyOf(int row, int column) const;
    int count() const { return m_borrowing ? int(m_borrowed.size()) : int(m_records.size()); }
    QString searchTextOf(int row) const;
    void dropCaches();
    void extendSearchTexts() const;

    Columns m_columns;
    QList<Record> m_records;
    std::vector<const Record *> m_borrowed;
    std::shared_ptr<const void> m_owner; // keeps the borrowed rows alive
    bool m_borrowing = false;
    // Per column, the sort keys of every row once the column has been sorted by.
    mutable std::vector<std::vector<Key>> m_keys;
    // Per row, the case-folded texts of all its cells once a filter has been asked for.
    mutable std::vector<QString> m_search;
    bool m_searchable = false;
};

// The order of rows by a column, as the proxy sorts them from low to high (equal keys keep the
// rows' order), and each row's rank in it (equal keys share one). It reads only the rows and the
// column, so it may run on any thread: large tables work it out away from the window.
struct ColumnOrder {
    std::vector<int> ascending;
    std::vector<int> rank;
    // From high to low, equal keys still in the rows' order.
    std::vector<int> descending() const;
};
ColumnOrder columnOrder(const Column &column, const std::vector<const Record *> &rows);

// Compares texts without case, digit runs by their value: "SM/9" < "SM/10".
int naturalCompare(const QString &a, const QString &b);

} // namespace table
