/*
 * Builds the collect-payment dialog without opening it, and turns its inputs into the body of a
 * payment. collectDialog parents every widget to the dialog and prefills them from a CollectEntry,
 * which is either the defaults or what was typed before a refusal. It then places the refusal
 * messages and returns the dialog together with a read function. The chosen mode lives in a shared
 * string captured by both the drop's change handler and read, so it outlives this function. The
 * caller opens the dialog and calls read as it closes.
 */
#include "screens/sales/invoice_detail/collect_dialog.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/icons.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/look.h"
#include "session/meta.h"
#include "ui/dialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace invoice_detail {

json::object paymentBody(const QString &mode, const QString &amount, const QString &reference)
{
    // The mode is sent as text and the amount goes through sales::numberBody. Only the reference
    // is optional.
    json::object body{{"mode", json::js(mode)}, {"amount", sales::numberBody(amount)}};
    // The reference is trimmed before use: "  UTR123 " is sent as "UTR123", and a reference of
    // only spaces leaves the key out altogether.
    if (const QString ref = reference.trimmed(); !ref.isEmpty())
        body["reference"] = json::js(ref);
    return body;
}

CollectDialog collectDialog(QWidget *window, const json::object &sale, const CollectEntry &entry)
{
    auto *dialog = new QDialog(window);
    dialog->setObjectName(QStringLiteral("collectDialog"));
    dialog->setWindowTitle(QStringLiteral("Collect payment"));
    dialog->setMinimumWidth(380);
    auto *v = new QVBoxLayout(dialog);
    v->setContentsMargins(24, 20, 24, 16);
    v->setSpacing(6);
    auto *title = new QLabel(QStringLiteral("Collect payment"), dialog);
    title->setObjectName(QStringLiteral("dialogTitle"));
    v->addWidget(title);
    v->addSpacing(6);

    // An empty mode in the entry falls back to "cash". The value sits in a shared_ptr because both
    // the onChanged handler and read keep using it after this function returns.
    auto mode =
        std::make_shared<QString>(entry.mode.isEmpty() ? QStringLiteral("cash") : entry.mode);
    QList<DropItem> modes;
    // Each payment mode from Meta becomes one drop item: its key is the value, its label is the
    // text, and its icon is chosen by the key.
    for (const json::value &m : Meta::paymentModes())
        modes << DropItem{
            json::js(common::str(json::at(m, "key"))), common::str(json::at(m, "label")),
            icons::icon(icons::paymentIcon(common::str(json::at(m, "key"))), muted())};
    auto *modeDrop = new Drop(QStringLiteral("Mode"), modes, json::js(*mode), dialog);
    modeDrop->setObjectName(QStringLiteral("collectMode"));
    // A selection that yields an empty key resets the mode to "cash", so read never returns an
    // empty mode.
    modeDrop->onChanged([mode](const json::value &value) {
        const QString key = common::str(value);
        *mode = key.isEmpty() ? QStringLiteral("cash") : key;
    });
    v->addWidget(modeDrop);

    auto *amount = new DecimalField(QStringLiteral("Amount"), dialog);
    amount->setObjectName(QStringLiteral("collectAmount"));
    amount->setNonNegative();
    amount->setPayment();
    amount->setIcon(QStringLiteral("rupee"));
    // The amount typed before a refusal takes precedence; otherwise the field starts from the
    // sale's balance text.
    amount->setText(entry.amount.value_or(sales::dueText(sale)));
    v->addWidget(amount);

    auto *reference = new Field(QStringLiteral("Reference"), 1, dialog);
    reference->setObjectName(QStringLiteral("collectReference"));
    reference->setHint(QStringLiteral("UTR, card slip or cheque no."));
    reference->setText(entry.reference);
    v->addWidget(reference);

    // A refusal stands under the fields it names, the rest under the amount; the keyboard
    // starts on the first of them.
    QStringList underAmount;
    QWidget *first = nullptr;
    // A mode message is always focused first. A reference message is focused only when nothing has
    // taken focus yet.
    for (auto it = entry.refused.cbegin(); it != entry.refused.cend(); ++it) {
        if (it.key() == QLatin1String("mode")) {
            modeDrop->setError(it.value());
            first = modeDrop;
        } else if (it.key() == QLatin1String("reference")) {
            reference->setError(it.value());
            if (!first)
                first = reference;
        } else {
            underAmount << it.value();
        }
    }
    if (!underAmount.isEmpty()) {
        // All messages for the amount, and for any other key, are stacked one per line under the
        // amount.
        amount->setError(underAmount.join(u'\n'));
        // Amount messages take focus over a reference message but not over a mode message. For
        // example, refusals on "reference" and "amount" focus the amount field, while refusals on
        // "mode" and "amount" focus the mode drop.
        if (first != modeDrop)
            first = amount;
    }

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), dialog);
    cancel->setObjectName(QStringLiteral("collectCancel"));
    cancel->setProperty("flat", true);
    auto *save = new QPushButton(QStringLiteral("Save"), dialog);
    save->setObjectName(QStringLiteral("collectSave"));
    save->setProperty("filled", true);
    buttons->addWidget(cancel);
    buttons->addWidget(save);
    v->addSpacing(6);
    v->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    // "1,500", a blank and "0.004" are no amount: the dialog answers under the field instead of
    // recording nothing as a payment.
    dialogs::acceptWith(dialog, save, [amount] { return amount->check(); });
    // When nothing was refused, first stays null and initial focus is left to Qt.
    if (first)
        first->setFocus(Qt::OtherFocusReason);

    // read reaches into the dialog's child widgets, so it must run before the dialog is deleted.
    return {dialog, [mode, amount, reference] {
                CollectEntry typed;
                typed.mode = *mode;
                typed.amount = amount->text();
                typed.reference = reference->text();
                // The raw text goes into typed, so a refused payment reopens showing exactly what
                // was entered.
                return Collected{paymentBody(*mode, amount->text(), reference->text()),
                                 std::move(typed)};
            }};
}

} // namespace invoice_detail
