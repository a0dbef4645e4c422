/*
 * A modal dialog that posts a stock adjustment for one product, plus the coroutine that shows it.
 * The dialog's save::Runner is built on the calling screen and then reparented to the dialog. The
 * runner's busy signal disables both buttons, and its error hooks put server errors under the
 * quantity or reason input. _save turns the inputs into a body with adjustBody, posts it to the
 * product's adjust-stock path and accepts only on a reply. adjustStock reports whether the dialog
 * was accepted.
 */
#include "screens/products/adjust_stock.h"

#include "components/field.h"
#include "components/pill_choice.h"
#include "net/api.h"
#include "screens/products/data/product_draft.h"
#include "ui/dialogs.h"
#include "ui/save_runner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace products {

namespace {
const QString kStockMaybeAdjusted = QStringLiteral(
    "No answer from the server. The stock may have been adjusted: check the product's history "
    "before adjusting again.");
} // namespace

// The dialog's parent is the context's top-level window, not the context itself. A null context
// gives a dialog with no parent.
AdjustDialog::AdjustDialog(QWidget *context, json::value productId)
    : QDialog(context ? context->window() : nullptr), m_id(std::move(productId)),
      m_runner(new save::Runner(context))
{
    setObjectName(QStringLiteral("adjustDialog"));
    setWindowTitle(QStringLiteral("Adjust stock"));
    setMinimumWidth(380);
    // The runner reports to the screen; it goes with the dialog.
    m_runner->setParent(this);
    m_runner->setUnknownOutcome(kStockMaybeAdjusted);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(24, 20, 24, 16);
    v->setSpacing(8);
    auto *title = new QLabel(QStringLiteral("Adjust stock"), this);
    title->setObjectName(QStringLiteral("dialogTitle"));
    v->addWidget(title);

    m_way = new PillChoice(
        QStringLiteral("remove"),
        {{QStringLiteral("remove"), QStringLiteral("Remove"), QStringLiteral("minus")},
         {QStringLiteral("add"), QStringLiteral("Add"), QStringLiteral("add")}},
        {}, this);
    m_way->setObjectName(QStringLiteral("adjustWay"));
    // Connecting chosen back to setValue makes a pick become the value that isAdding reads. The
    // starting value is "remove".
    connect(m_way, &PillChoice::chosen, m_way, &PillChoice::setValue);
    v->addWidget(m_way);

    m_qty = new Field(QStringLiteral("Quantity"), 1, this);
    m_qty->setObjectName(QStringLiteral("adjustQty"));
    m_qty->setKind(Field::Kind::Number);
    v->addWidget(m_qty);
    m_reason = new Field(QStringLiteral("Reason (e.g. damaged)"), 1, this);
    m_reason->setObjectName(QStringLiteral("adjustReason"));
    v->addWidget(m_reason);

    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("adjustCancel"));
    m_cancel->setProperty("flat", true);
    m_save = new QPushButton(QStringLiteral("Save"), this);
    m_save->setObjectName(QStringLiteral("adjustSave"));
    m_save->setProperty("filled", true);
    m_save->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    v->addSpacing(6);
    v->addLayout(buttons);

    // A refusal stands under the input it names, with the keyboard there.
    m_runner->setErrorPlaces(
        [this](const save::Errors &errors) {
            QStringList unplaced;
            Field *first = nullptr;
            for (auto it = errors.cbegin(); it != errors.cend(); ++it) {
                // The server's error keys "qty" and "notes" map to the two inputs, the same keys
                // adjustBody sends. Any other key is collected and returned as unplaced.
                Field *input = it.key() == QLatin1String("qty")     ? m_qty
                               : it.key() == QLatin1String("notes") ? m_reason
                                                                    : nullptr;
                if (!input) {
                    unplaced << it.value();
                    continue;
                }
                input->setError(it.value());
                if (!first || input == m_qty) // the first on screen
                    first = input;
            }
            if (first)
                first->setFocus(Qt::OtherFocusReason);
            return unplaced;
        },
        [this] {
            m_qty->setError(QString());
            m_reason->setError(QString());
        });
    connect(m_cancel, &QPushButton::clicked, this, &AdjustDialog::reject);
    connect(m_save, &QPushButton::clicked, this, [this] { _save(); });
    // Both buttons stay disabled while a post runs, so neither Cancel nor a second Save can act
    // before the outcome is known.
    connect(m_runner, &save::Runner::busyChanged, this, [this](bool busy) {
        m_save->setEnabled(!busy);
        m_cancel->setEnabled(!busy);
    });
    setFocusProxy(m_qty->editor());
}

bool AdjustDialog::isAdding() const
{
    return m_way->value() == QLatin1String("add");
}

bool AdjustDialog::isSaving() const
{
    return m_runner->isRunning();
}

void AdjustDialog::reject()
{
    // Esc also lands here, so neither Esc nor Cancel can close the dialog mid-save.
    if (isSaving())
        return;
    QDialog::reject();
}

QCoro::Task<void> AdjustDialog::_save()
{
    // A double click would otherwise adjust the stock twice.
    if (isSaving())
        co_return;
    // A quantity that is not a positive whole number gives no body, and Save then does nothing.
    // For example "0" or "-3" is ignored, while "3" with Remove posts qty -3.
    const std::optional<json::object> body =
        adjustBody(isAdding(), m_qty->text(), m_reason->text());
    if (!body)
        co_return;
    QPointer<AdjustDialog> self = this;
    auto post = m_runner->post(
        QStringLiteral("/products/") + Api::seg(m_id) + QStringLiteral("/adjust-stock"), *body);
    const std::optional<json::value> reply = co_await post;
    // Only a reply closes the dialog. After a failure it stays open with what was typed.
    if (self && reply)
        self->accept();
}

QCoro::Task<bool> adjustStock(QWidget *context, json::value productId)
{
    // With no context there is no window to open on, so the answer is false at once.
    if (!context)
        co_return false;
    auto *dialog = new AdjustDialog(context, std::move(productId));
    auto answer = dialogs::open(dialog);
    // Focus is set after opening so the quantity editor, the focus proxy, takes the keyboard.
    dialog->setFocus();
    co_return co_await answer == QDialog::Accepted;
}

} // namespace products
