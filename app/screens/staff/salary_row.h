#pragma once
// One staff member's line of the salary sheet: the name with the month's payable, the balance
// (red while due, green when settled) and the "Pay" button; a strip of the month's figures
// (salary, bonus, deductions, advances, paid); and the month's payment entries, each with a
// red delete button. Narrow windows show one per member; wide ones show the one of the table's
// current row beside the table.

#include "base/json.h"

#include <QList>
#include <QWidget>
#include <functional>

class QPushButton;
class QToolButton;

class SalaryRowPanel final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const json::object &row)> pay;
        std::function<void(const json::object &entry)> remove;
    };

    SalaryRowPanel(json::object row, Actions actions, QWidget *parent = nullptr);

    const json::object &row() const { return m_row; }
    QPushButton *payButton() const { return m_pay; }
    // The delete buttons, one per entry in the reply's order (none for an entry without an id).
    QList<QToolButton *> deleteButtons() const;
    // The shown value of a figure of the strip ("salary", "bonus", "deductions", "advances",
    // "paid").
    QString figureText(const QString &key) const;
    // The texts of the entries: titles and subtitles in order.
    QStringList entryTitles() const;
    QStringList entrySubtitles() const;

private:
    QWidget *header();
    QWidget *strip();
    QWidget *entries();

    json::object m_row;
    Actions m_actions;
    QPushButton *m_pay = nullptr;
};
