#pragma once
// What the expenses screen shows of one GET /expenses reply: the total panel, the category
// totals (each a filter) and the entries. A narrow window stacks them in one scrolling column
// with the entries as tappable lines; a wide one keeps the total and the categories in a column
// on the left and puts the entries in a desktop table (header sort, row cursor, Enter opens) on
// the right. The wide layout needs the room of both columns: a view narrower than that (the
// desktop shell's content area in a small window) stacks like a narrow window. Crossing either
// width lays the same data out again.

#include "base/json.h"
#include "components/width_view.h"
#include "screens/expenses/data/expense_data.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class CategoryLine;
class DeskTable;
class ElidedLabel;
class ExpenseRow;
class QLabel;
namespace table {
class RecordModel;
}

class ExpensesView : public WidthView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const json::object &total)> toggle; // a category line was pressed
        std::function<void(const json::object &expense)> open; // an entry was opened
    };

    // bottomRoom: free room under the entries in the narrow layout, where the add button floats.
    ExpensesView(ExpenseData data, std::optional<QString> filter, Actions actions,
                 int bottomRoom = 0, QWidget *parent = nullptr);

    const ExpenseData &data() const { return m_data; }

    // The parts as laid out now (the table only in the wide layout, the rows only in the narrow
    // one; none when there are no entries).
    DeskTable *table() const { return m_table; }
    QList<ExpenseRow *> rows() const;
    QList<CategoryLine *> categoryLines() const;
    QString caption() const;
    QString totalText() const;
    QString countText() const;
    // The table, or the first row; none when there are no entries.
    QWidget *focusTarget() const override;

    // The least width of the wide layout: the summary column, and a table beside it that holds
    // the date, the category with what folds under it, and the amount.
    static constexpr int wideFrom = 880;

protected:
    bool wantsWide() const override;
    void resizeEvent(QResizeEvent *) override;
    void build(QWidget *body, bool wide) override;

private:
    QWidget *totalPanel();
    QWidget *categoryPanel();
    QWidget *entriesPanel(bool wide);
    QWidget *emptyEntries();
    // The least width of the entries' table (0 without entries).
    int tableLeast() const;
    // The entries as the wide table's rows, made on first use.
    table::RecordModel *model() const;

    ExpenseData m_data;
    std::optional<QString> m_filter;
    Actions m_actions;
    int m_bottomRoom = 0;
    mutable int m_tableLeast = -1;
    int m_sideLeast = 0; // the summary column's least width, once laid out beside the table
    mutable table::RecordModel *m_model = nullptr;
    QPointer<DeskTable> m_table;
    QPointer<ElidedLabel> m_caption;
    QPointer<QLabel> m_total;
    QPointer<QLabel> m_count;
};
