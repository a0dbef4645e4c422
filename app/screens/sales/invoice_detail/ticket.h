#pragma once
// Private to the invoice detail (InvoiceScreen): the top of a bill. The "Bill created" banner,
// the ticket (number, date, status pill, total, paid and due) and the row of document actions.

#include "base/json.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <functional>

class QWidget;

namespace invoice_detail {

QWidget *banner(const json::object &sale);
QWidget *ticket(const json::object &sale);

struct Action {
    QString name;
    QString label;
    QPixmap icon;
    std::function<void()> run;
};
// Equal buttons side by side, each an icon over a label, between thin dividers.
QWidget *actions(const QList<Action> &actions);

} // namespace invoice_detail
