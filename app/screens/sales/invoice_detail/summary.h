#pragma once
// Private to the invoice detail (InvoiceScreen): the bill summary (taxable value, taxes,
// billed by, discount, exchanges, round off, grand total, paid and balance) and the rows of
// the payments received.

#include "base/json.h"

#include <QColor>
#include <QString>

class QWidget;

namespace invoice_detail {

QWidget *summary(const json::object &sale);
// One row of the summary: label at the left, value at the right (tests read both from the
// row's "sumLabel" and "sumValue" properties).
QWidget *sumRow(const QString &label, const QString &value, bool bold = false,
                const QColor &color = QColor());
QWidget *paymentRow(const json::object &payment);

} // namespace invoice_detail
