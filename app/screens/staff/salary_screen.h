#pragma once
// The salary sheet of one month (GET /salary?month=yyyy-MM): totals of what is payable, paid
// and still due, and one line per staff member with the month's figures as the server works
// them out and the payments recorded. The month moves back without limit and forward up to the
// current month. "Pay" opens the pay sheet; a payment entry can be deleted after a question.
// Narrow windows show one panel per member (built as they come into view); wide ones a desktop
// table of the members (header sort, row cursor) with the current member's panel beside it (Enter
// moves there).

#include "base/json.h"
#include "components/width_view.h"
#include "screens/staff/data/salary_sheet.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class CardList;
class DeskTable;
class Loader;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class SalaryRowPanel;
class VAppBar;
namespace save {
class Runner;
}
namespace table {
class RecordModel;
}

// What the sheet shows of one reply, laid out for the width it has.
class SalaryView final : public WidthView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const json::object &row)> pay;
        std::function<void(const json::object &entry)> remove;
    };

    SalaryView(QList<json::object> rows, Actions actions, QWidget *parent = nullptr);

    const QList<json::object> &rows() const { return m_rows; }
    DeskTable *table() const;
    // The member panels as laid out now (every member when narrow; the current one when wide).
    QList<SalaryRowPanel *> panels() const;
    QWidget *focusTarget() const override;
    // The texts of the totals panel.
    QString payableText() const;
    QString paidText() const;
    QString balanceText() const;
    QColor balanceColor() const;
    QString heading() const;

protected:
    void build(QWidget *body, bool wide) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    // How the members are laid out in the width the sheet is given: the table with the current
    // member's panel beside it or under it, or one panel per member.
    enum class Arrangement { Side, Stacked, Cards };
    Arrangement arrangementFor(bool wide) const;
    int arrangement(bool wide) const override;
    QWidget *totals();
    void showCurrent(int modelRow);
    void fitSide();

    // Never changed, so that the table's model shares it rather than copying every row.
    const QList<json::object> m_rows;
    const salary::Totals m_totals; // worked out once: a sheet may have thousands of rows
    Actions m_actions;
    table::RecordModel *m_model = nullptr;
    QPointer<DeskTable> m_table;
    QPointer<QVBoxLayout> m_side;
    QPointer<SalaryRowPanel> m_current;
    int m_currentRow = -1;              // the row m_current shows
    QPointer<CardList> m_list;          // the member panels (narrow layout)
    QPointer<QScrollArea> m_sideScroll; // the current member's panel under the table
};

class SalaryScreen final : public QWidget {
    Q_OBJECT
public:
    explicit SalaryScreen(QWidget *parent = nullptr);

    // The shown month (its first day) and the same as "yyyy-MM".
    QDate month() const { return m_month; }
    QString _m() const;
    // Moves the shown month by months (negative: earlier) and loads it; never past the current
    // month.
    void _shift(int delta);

    Loader *loader() const { return m_loader; }
    SalaryView *view() const;
    QPushButton *previousButton() const { return m_prev; }
    QPushButton *nextButton() const { return m_next; }
    QString monthText() const;

    void reload();
    QCoro::Task<void> _pay(json::object row);
    QCoro::Task<void> _delete(json::object entry);

private:
    void showMonth();
    bool focusInContent() const;

    QDate m_month;
    VAppBar *m_bar = nullptr;
    QVBoxLayout *m_root = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
    QLabel *m_monthLabel = nullptr;
    Loader *m_loader = nullptr;
    save::Runner *m_runner = nullptr;
    bool m_refocus = true;
    bool m_loaded = false; // a first reply has been shown
};
