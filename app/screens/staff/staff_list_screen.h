#pragma once
// The shop's staff (GET /staff): a summary of the team (head count, active members and the
// monthly payroll of the active ones), a note on what staff may do, and the members. Narrow
// windows list them as rows in one panel; wide ones as a desktop table (header sort, row cursor,
// Enter opens). A member opens the staff detail, after which the list loads again; "Add Staff"
// opens the staff form; the app bar opens the salary sheet.

#include "base/json.h"
#include "components/add_button.h"
#include "components/width_view.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class CardList;
class DeskTable;
class Loader;
class QVBoxLayout;
class VAppBar;
namespace staff {
class StaffRow;
}
namespace table {
class RecordModel;
}

// What the list shows of one reply, laid out for the width it has.
class StaffListView final : public WidthView {
    Q_OBJECT
public:
    // bottomRoom: free room under the members in the narrow layout, where the add button floats.
    StaffListView(QList<json::object> members, std::function<void(const json::object &)> open,
                  int bottomRoom, QWidget *parent = nullptr);

    const QList<json::object> &members() const { return m_members; }
    // The table (wide layout with members) or the rows built now (narrow layout).
    DeskTable *table() const;
    QList<staff::StaffRow *> rows() const;
    // The control the keyboard starts in: the table, the first row, or none.
    QWidget *focusTarget() const override;
    // The texts of the three summary cells.
    QString staffCount() const;
    QString activeCount() const;
    QString payrollText() const;

protected:
    void build(QWidget *body, bool wide) override;

private:
    QWidget *summary();
    QWidget *membersPanel(bool wide);
    QWidget *memberRow(int i);

    // Never changed, so that the table's model shares it rather than copying every member.
    const QList<json::object> m_members;
    std::function<void(const json::object &)> m_open;
    int m_bottomRoom;
    // The team's figures, worked out once for every layout.
    int m_active;
    double m_payroll;
    table::RecordModel *m_model = nullptr;
    QPointer<DeskTable> m_table;
    QPointer<CardList> m_list; // the members' rows (narrow layout)
};

class StaffListScreen final : public QWidget {
    Q_OBJECT
public:
    explicit StaffListScreen(QWidget *parent = nullptr);

    Loader *loader() const { return m_loader; }
    // The view of the last reply (none while the first load runs or after it failed).
    StaffListView *view() const;
    AddButton *addButton() const { return m_add; }

    // One cell of a summary panel: the label upper-cased in small grey bold letters over the
    // value in 16 px extra-bold (navy unless a colour is given), made smaller to fit. The
    // value part is named "cellValue".
    static QWidget *_cell(const QString &label, const QString &value,
                          const QColor &color = QColor());

    void reload();
    QCoro::Task<void> _add();
    QCoro::Task<void> _open(json::object member);
    QCoro::Task<void> _salary();

private:
    bool focusInContent() const;

    VAppBar *m_bar = nullptr;
    Loader *m_loader = nullptr;
    AddButton *m_add = nullptr;
    bool m_refocus = true;
    bool m_loaded = false; // a first reply has been shown
};
