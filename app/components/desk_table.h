#pragma once
// A desktop table over a table::RecordModel: the model, a sort and filter stage and the grid,
// inside a thin frame rounded at the top. It adds no widget per row, so it holds thousands of
// rows. Its owner keeps the model and says what opening a row does:
//
//     auto *table = new DeskTable(model, this);
//     connect(table, &DeskTable::rowOpened, this, [this, model](int row) {
//         open(model->record(row));
//     });
//
// Header clicks sort; the keyboard cursor and the focus ring are the grid's (TableView).

#include "components/surface.h"

#include <QString>

class TableView;
class TableHeader;
namespace table {
class RecordModel;
class RecordProxy;
} // namespace table

class DeskTable : public Surface {
    Q_OBJECT
public:
    explicit DeskTable(table::RecordModel *model, QWidget *parent = nullptr);
    // With a sort and filter stage of the owner's own (a RecordProxy with further filters or
    // orders); the table takes it over.
    DeskTable(table::RecordModel *model, table::RecordProxy *proxy, QWidget *parent = nullptr);

    table::RecordModel *model() const { return m_model; }
    table::RecordProxy *proxy() const { return m_proxy; }
    TableView *view() const { return m_view; }
    TableHeader *header() const;

    // Rows as shown (sorted and filtered).
    int shownRows() const;
    // The model row shown at a place, -1 for none.
    int modelRow(int shownRow) const;
    // The text a column shows in a shown row ("—" for an empty cell, unless the column stays
    // blank), by column key.
    QString textAt(int shownRow, const QString &key) const;
    // The model row under the keyboard cursor, -1 for none; moving it also scrolls to it.
    int currentRow() const;
    void setCurrentRow(int modelRow);

    // Sorts by the column with the key (an empty key: the server's order).
    void sortBy(const QString &key, Qt::SortOrder order = Qt::AscendingOrder);
    // Shows only the rows that contain the text in any cell.
    void setFilterText(const QString &text);
    // Free room under the last row (a floating button may sit over it).
    void setBottomRoom(int px);

Q_SIGNALS:
    // A row was opened (Enter, or a click): its row in the model.
    void rowOpened(int modelRow);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    table::RecordModel *m_model;
    table::RecordProxy *m_proxy;
    TableView *m_view;
};
