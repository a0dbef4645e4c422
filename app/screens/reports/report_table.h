#pragma once
// A report section in table mode: one column per key met in the rows, headed by the key in
// words as written on a strip tinted with the accent, numeric columns at the right, money in
// bold, rows alternating white and faint blue, a cell blank where its row lacks the key; a
// header click sorts by the column. The table is as tall as its rows up to a limit, then
// scrolls on its own (its header stays). The columns take their room as every desk table's do:
// each the room its title and cells need; short of it, free text gives up its room, then the
// words of a row fold under the first column, the row's party (customer, supplier) first, then
// the others from the last; only where that is not enough does the table scroll sideways, its
// first column kept in view and its words still folded there. The columns stand in the order
// of the rows' keys, whatever the room. Left and Right scroll it sideways.
//
// The rows are read where they lie in the reply. A header click puts them in the column's order
// at once when that order is known; for a long table the order of a column is worked out on a
// pool thread the first time it is asked for, and applied when it comes unless another order
// was asked for meanwhile.

#include "base/json.h"

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>
#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

class DeskTable;
namespace table {
class RecordModel;
struct ColumnOrder;
} // namespace table

class ReportTable : public QWidget {
    Q_OBJECT
public:
    // The rows stay where they are; the owner keeps them alive as long as the table.
    ReportTable(std::vector<const json::object *> rows, std::shared_ptr<const void> owner,
                int maxHeight, QWidget *parent = nullptr);
    ReportTable(std::vector<json::object> rows, int maxHeight, QWidget *parent = nullptr);

    DeskTable *table() const { return m_table; }
    void setMaxHeight(int px);
    QStringList keys() const;
    int shownRows() const;
    // The text of a cell as shown, by row on screen and column key.
    QString textAt(int shownRow, const QString &key) const;
    // Sorts by the column of the key, as a header click does.
    void sortBy(const QString &key, Qt::SortOrder order = Qt::AscendingOrder);
    // The heading row's fill: the accent blue at 7 % on white.
    static QColor headingTint();
    // Tables of this many rows or more work out a column's order away from the window.
    static constexpr int orderAsideFrom = 5000;
    // Whether an order asked for is still being worked out.
    bool isSorting() const { return m_sorting; }

Q_SIGNALS:
    // The rows stand in the order last asked for.
    void sorted();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    ReportTable(std::shared_ptr<const std::vector<json::object>> rows, int maxHeight,
                QWidget *parent);
    void sort(int column, Qt::SortOrder order);
    QCoro::Task<void> orderAside(int column);
    void apply(const std::vector<int> &order);
    void fit();

    std::vector<const json::object *> m_rows; // in the server's order
    std::shared_ptr<const void> m_owner;
    // Per column, its order once worked out.
    std::vector<std::shared_ptr<const table::ColumnOrder>> m_orders;
    std::vector<int> m_shown; // the server's row shown at each place
    int m_wantColumn = -1;
    Qt::SortOrder m_wantOrder = Qt::AscendingOrder;
    std::vector<bool> m_working; // per column: its order is being worked out
    bool m_sorting = false;

    table::RecordModel *m_model;
    DeskTable *m_table;
    int m_maxHeight;
};
