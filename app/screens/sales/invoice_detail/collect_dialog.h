#pragma once
// Private to the invoice detail (InvoiceScreen): the "Collect payment" dialog: mode, amount
// (starting with the balance as the server sent it) and reference. "Save" keeps the dialog
// open while the amount is no number or comes to less than a paisa. A payment the server
// refused opens the dialog again with what was typed and the server's messages under the
// fields they name.

#include "base/json.h"
#include "ui/save_runner.h"

#include <QString>
#include <functional>
#include <optional>

class QDialog;
class QWidget;

namespace invoice_detail {

// What the dialog holds: as typed, and the messages of a refusal by request key ("mode",
// "amount", "reference"; any other key, or none, stands under the amount).
struct CollectEntry {
    QString mode = QStringLiteral("cash");
    std::optional<QString> amount; // none: the sale's balance
    QString reference;
    save::Errors refused;
};

struct Collected {
    json::object body; // of POST /sales/{id}/payments
    CollectEntry typed;
};

struct CollectDialog {
    QDialog *dialog = nullptr;
    // The body and the inputs as typed, read as the dialog closes.
    std::function<Collected()> read;
};

// The dialog over the window, for the sale's balance; not yet opened.
CollectDialog collectDialog(QWidget *window, const json::object &sale,
                            const CollectEntry &entry = {});

json::object paymentBody(const QString &mode, const QString &amount, const QString &reference);

} // namespace invoice_detail
