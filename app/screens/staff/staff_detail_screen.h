#pragma once
// One staff member (GET /staff/<id>): the profile with the status and a call button, the
// monthly salary, joining date and this month's bills and sales as the server reports them, the
// actions Edit, Activate or Deactivate (POST /staff/<id>/toggle after a question) and Pay, and
// the member's recent bills. Narrow windows stack it all in one column with the bills as cards;
// wide ones put the profile and actions on the left and the bills in a desktop table on the
// right (header sort, row cursor, Enter opens the invoice).

#include "base/json.h"
#include "components/width_view.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <qcoro/qcorotask.h>

class DeskTable;
class Loader;
class QPushButton;
class QVBoxLayout;
class VAppBar;
namespace save {
class Runner;
}
namespace table {
class RecordModel;
}

// What the detail shows of one record, laid out for the width it has.
class StaffDetailView final : public WidthView {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> edit;
        std::function<void()> toggle;
        std::function<void()> pay;
        std::function<void(const json::object &sale)> openBill;
    };

    StaffDetailView(json::object member, Actions actions, QWidget *parent = nullptr);

    const json::object &member() const { return m_member; }
    // The bills table (wide layout with bills).
    DeskTable *billsTable() const;
    // The control the keyboard starts in: the Edit button.
    QWidget *focusTarget() const override;
    // The value of a figure row ("Monthly salary", "Joined"...), "" when the row is not there.
    QString figure(const QString &label) const;

protected:
    void build(QWidget *body, bool wide) override;

private:
    // How the detail is laid out in the width it is given: the profile column beside the bills
    // table; one column with the bills as a table; one column with the bills as cards.
    enum class Arrangement { Beside, ColumnWithTable, Column };
    Arrangement arrangementFor(bool wide) const;
    int arrangement(bool wide) const override;
    Arrangement arranged() const { return Arrangement(laidOutAs()); }
    QWidget *profile();
    QWidget *figures();
    QWidget *buttons();
    QWidget *bills();

    json::object m_member;
    Actions m_actions;
    table::RecordModel *m_model = nullptr;
    QPointer<DeskTable> m_table;
};

class StaffDetailScreen final : public QWidget {
    Q_OBJECT
public:
    // id: the member's id, as the list gave it.
    explicit StaffDetailScreen(json::value id, QWidget *parent = nullptr);

    const json::value &id() const { return m_id; }
    Loader *loader() const { return m_loader; }
    StaffDetailView *view() const;

    // A figure row: the label in grey at the left, the value in bold navy at the right. The
    // value part is named "kvValue".
    static QWidget *_kv(const QString &label, const QString &value);

    void reload();
    QCoro::Task<void> _edit(json::object member);
    QCoro::Task<void> _toggle(json::object member, bool active);
    QCoro::Task<void> _pay(json::object member);

private:
    bool focusInContent() const;

    json::value m_id;
    VAppBar *m_bar = nullptr;
    Loader *m_loader = nullptr;
    save::Runner *m_runner = nullptr;
    bool m_refocus = true;
    bool m_loaded = false; // a first reply has been shown
    // A toggle ended without knowing whether the server flipped the member: the button may
    // show the state before it, so no toggle goes out until the member has been read again.
    bool m_stateUnknown = false;
};
