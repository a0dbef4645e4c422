#pragma once
// Private to the invoice detail (InvoiceScreen): the "Collect payment" dialog: mode, amount
// (starting with the balance as the server sent it) and reference. "Save" keeps the dialog
// open while the amount is no number or comes to less than a paisa.

#include "base/json.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace invoice_detail {

struct CollectDialog {
    QDialog *dialog = nullptr;
    // The POST /sales/{id}/payments body of the dialog's inputs, read as it closes.
    std::function<json::object()> read;
};

// The dialog over the window, for the sale's balance; not yet opened.
CollectDialog collectDialog(QWidget *window, const json::object &sale);

json::object paymentBody(const QString &mode, const QString &amount, const QString &reference);

} // namespace invoice_detail
