/*
 * Builds three parts of the counter's totals side, all bound to the same sales::Bill. BillDiscount
 * edits the bill-wide discount and its unit; Summary shows the breakdown rows, the tax-inclusive
 * switch and save errors; Checkout is the bar with the total, the item count and the Create Bill
 * button. Inputs write into the bill and emit changed(). refresh() and showBill() redraw only from
 * the bill's figures, so they must be called after each change for labels, visibility and styles
 * to catch up.
 */
#include "screens/sales/pos/summary.h"

#include "base/format.h"
#include "components/field.h"
#include "components/fit_label.h"
#include "components/form.h"
#include "components/icons.h"
#include "components/spinner.h"
#include "components/tap.h"
#include "components/toggle.h"
#include "screens/sales/data/pos_model.h"
#include "screens/sales/pos/look.h"
#include "ui/notices.h"
#include "ui/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pos {

// ---- BillDiscount ----

BillDiscount::BillDiscount(sales::Bill &bill, Form *form, QWidget *parent)
    : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("billDiscountBox"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    m_field = fieldBox(QStringLiteral("Bill discount ₹"), QStringLiteral("tag"),
                       QStringLiteral("billDiscount"), this);
    m_field->lineEdit()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The chip starts in rupees; refresh() later sets its text from the bill's billPercent flag,
    // not from the button's own state.
    m_toggle = unitToggle(false);
    m_toggle->setObjectName(QStringLiteral("billDiscountToggle"));
    m_field->setSuffix(m_toggle);
    // Only the bill's flag flips here; the field label and chip text follow on the next refresh().
    connect(m_toggle, &QPushButton::clicked, this, [this] {
        m_bill.billPercent = !m_bill.billPercent;
        Q_EMIT changed();
    });
    connect(m_field->lineEdit(), &QLineEdit::textChanged, this, [this](const QString &t) {
        // The text is kept as typed; the rupee amount is worked out by billDiscAmount() when
        // figures are needed.
        m_bill.billDiscount = t;
        Q_EMIT changed();
    });
    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("billDiscountNote"));
    m_note->setProperty("note", true);
    col->addWidget(m_field);
    col->addWidget(m_note);
    // Both request keys point at this one field, so an error on either the amount or the percent
    // form of the discount lands on it.
    form->add({QStringLiteral("bill_discount"), QStringLiteral("bill_discount_percent")}, m_field);
}

void BillDiscount::refresh()
{
    // With no lines on the bill there is nothing to discount, so the box is hidden.
    setVisible(!m_bill.lines.isEmpty());
    m_field->setLabel(m_bill.billPercent ? QStringLiteral("Bill discount %")
                                         : QStringLiteral("Bill discount ₹"));
    m_toggle->setText(m_bill.billPercent ? QStringLiteral("%") : QStringLiteral("₹"));
    const double amount = m_bill.billDiscAmount();
    // The note shows the saving once billDiscAmount() is above zero; otherwise it shows a short
    // hint about the field.
    m_note->setText(amount > 0 ? QStringLiteral("Saves ") + common::money(amount) +
                                     QStringLiteral(" · shared across items before GST")
                               : QStringLiteral("Discount on the whole bill"));
}

QList<QWidget *> BillDiscount::tabOrder() const
{
    return {m_field->lineEdit(), m_toggle};
}

// ---- Summary ----

Summary::Summary(sales::Bill &bill, QWidget *parent) : QWidget(parent), m_bill(bill)
{
    setObjectName(QStringLiteral("posTotals"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(8);
    col->addWidget(totals());

    auto *taxRow = panel(this, QStringLiteral("taxRow"));
    auto *row = new QHBoxLayout(taxRow);
    row->setContentsMargins(14, 5, 14, 5);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Prices include GST"), taxRow);
    theme::text(title, theme::Text::BodyStrong);
    auto *sub = new QLabel(QStringLiteral("GST is split from the rate on the invoice"), taxRow);
    sub->setProperty("note", true);
    texts->addWidget(title);
    texts->addWidget(sub);
    row->addLayout(texts, 1);
    m_taxSwitch = new Toggle(taxRow);
    m_taxSwitch->setObjectName(QStringLiteral("taxInclusive"));
    // The switch is set before toggled is connected, so this starting state neither writes
    // taxInclusive nor emits changed().
    m_taxSwitch->setChecked(true);
    connect(m_taxSwitch, &QAbstractButton::toggled, this, [this](bool on) {
        m_bill.taxInclusive = on;
        Q_EMIT changed();
    });
    row->addWidget(m_taxSwitch);
    col->addWidget(taxRow);

    m_errorPanel = new QFrame(this);
    m_errorPanel->setObjectName(QStringLiteral("errorPanel"));
    theme::mark(m_errorPanel, "errorPanel");
    auto *errors = new QVBoxLayout(m_errorPanel);
    errors->setContentsMargins(14, 10, 14, 10);
    m_errorText = new QLabel(m_errorPanel);
    m_errorText->setObjectName(QStringLiteral("errorPanelText"));
    m_errorText->setWordWrap(true);
    errors->addWidget(m_errorText);
    // The panel stays hidden until showErrors() has at least one message.
    m_errorPanel->hide();
    col->addWidget(m_errorPanel);
}

QWidget *Summary::totals()
{
    auto *box = new QFrame(this);
    box->setObjectName(QStringLiteral("summary"));
    theme::mark(box, "posSummary");
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(16, 9, 16, 9);
    col->setSpacing(2);
    // Each row stores its container and its value label under the same key; refresh() looks both
    // up by that key, so names here and there must match.
    auto addRow = [&](const QString &key, const QString &label) {
        auto *w = new QWidget(box);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        auto *l = new QLabel(label, w);
        l->setObjectName(key + QStringLiteral("Label"));
        auto *v = new QLabel(w);
        v->setObjectName(key);
        v->setProperty("amount", true);
        v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row->addWidget(l, 1);
        row->addWidget(v);
        col->addWidget(w);
        m_rows.insert(key, w);
        m_values.insert(key, v);
    };
    addRow(QStringLiteral("sumItems"), QStringLiteral("Items total"));
    addRow(QStringLiteral("sumItemDiscounts"), QStringLiteral("Item discounts"));
    addRow(QStringLiteral("sumBillDiscount"), QStringLiteral("Bill discount"));
    addRow(QStringLiteral("sumGst"), QStringLiteral("GST"));
    addRow(QStringLiteral("sumExchange"), QStringLiteral("Exchange"));
    // The divider separates the adjustments above from the payable, paid and balance rows below.
    auto *divider = new QFrame(box);
    divider->setObjectName(QStringLiteral("sumDivider"));
    col->addWidget(divider);
    addRow(QStringLiteral("sumPayable"), QStringLiteral("Payable"));
    addRow(QStringLiteral("sumPaid"), QStringLiteral("Paid"));
    addRow(QStringLiteral("sumBalance"), QStringLiteral("Balance due"));
    return box;
}

void Summary::refresh()
{
    const double payable = m_bill.payable();
    const double paid = m_bill.paidTotal();
    const double billDisc = m_bill.billDiscAmount();
    const double tax = m_bill.extraTax();
    auto setRow = [&](const char *key, bool shown, const QString &text) {
        // value() gives null for an unknown key, so every key used below must be one added in
        // totals().
        m_rows.value(QLatin1String(key))->setVisible(shown);
        m_values.value(QLatin1String(key))->setText(text);
    };
    setRow("sumItems", true, common::money(m_bill.subtotal()));
    bool anyLineDisc = false;
    // The item discounts row appears as soon as any line has a discount above zero.
    for (const auto &line : m_bill.lines)
        anyLineDisc = anyLineDisc || line.discAmount() > 0;
    setRow("sumItemDiscounts", anyLineDisc,
           QStringLiteral("- ") + common::money(m_bill.itemDiscounts()) +
               QStringLiteral(" (incl.)"));
    setRow("sumBillDiscount", billDisc > 0, QStringLiteral("- ") + common::money(billDisc));
    setRow("sumGst", tax > 0, QStringLiteral("+ ") + common::money(tax));
    // The exchange row follows the bill's exchangeOn flag, not the exchange amount.
    setRow("sumExchange", m_bill.exchangeOn,
           QStringLiteral("- ") + common::money(m_bill.exchange()));
    setRow("sumPayable", true, common::money(payable));
    setRow("sumPaid", true, common::money(paid));
    // An overpayment shows as nothing due, not as a negative balance: with payable 1000 and paid
    // 1200, max(0, -200) gives 0.
    const double balance = std::max(0.0, payable - paid);
    setRow("sumBalance", true, common::money(balance));
    QLabel *bal = m_values.value(QStringLiteral("sumBalance"));
    // Judged as shown: the trace of a paisa that 0.1 + 0.2 - 0.3 leaves is ₹0.00, nothing owed.
    const bool owed = common::aboveZero(balance);
    // The style is refreshed only when the due state flips, so repeated refreshes cost no
    // repolish.
    if (bal->property("due").toBool() != owed) {
        bal->setProperty("due", owed);
        repolish(bal);
    }
}

void Summary::showErrors(const save::Errors &errors)
{
    QStringList messages;
    // Empty messages are skipped, so an error map holding only blank entries leaves the panel
    // hidden.
    for (auto it = errors.cbegin(); it != errors.cend(); ++it) {
        if (!it.value().isEmpty())
            messages << it.value();
    }
    // Messages appear one per line in the map's iteration order.
    m_errorText->setText(messages.join(u'\n'));
    m_errorPanel->setVisible(!messages.isEmpty());
}

QList<QWidget *> Summary::tabOrder() const
{
    return {m_taxSwitch};
}

// ---- Checkout ----

Checkout::Checkout(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("checkoutBar"));
    common::keepClearOfNotices(this);
    theme::surface(this, theme::Surface::Bar);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(18, 8, 14, 8);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(0);
    auto *caption = new QLabel(QStringLiteral("TOTAL"), this);
    caption->setObjectName(QStringLiteral("checkoutCaption"));
    theme::text(caption, theme::Text::Tag, QColor(theme::muted));
    theme::mark(caption, "spaced");
    // Beside the count and the button a bill in crores fits a phone's width only in a smaller
    // size: the total shrinks rather than widen the window.
    m_total = new FitLabel(QString(), theme::Text::Figure, QColor(theme::navy), this);
    m_total->setObjectName(QStringLiteral("checkoutTotal"));
    m_total->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("checkoutCount"));
    theme::text(m_count, theme::Text::Body, QColor(theme::muted));
    texts->addWidget(caption);
    // The count beside the total keeps the bar low, leaving the bill its room.
    auto *figures = new QHBoxLayout();
    figures->setSpacing(12);
    figures->addWidget(m_total);
    figures->addWidget(m_count, 0, Qt::AlignBottom);
    figures->addStretch(1);
    texts->addLayout(figures);
    row->addLayout(texts, 1);
    m_create = new Tap(QStringLiteral("Create Bill"), this);
    m_create->setObjectName(QStringLiteral("createBill"));
    theme::text(m_create, theme::Text::Section);
    theme::mark(m_create, "action", QStringLiteral("create"));
    m_create->setCursor(Qt::PointingHandCursor);
    m_create->setIcon(icons::icon(QStringLiteral("receipt"), Qt::white));
    m_create->setIconSize(QSize(20, 20));
    m_create->setToolTip(QStringLiteral("Create the bill (Ctrl+Enter)"));
    // A layout inside the button puts the spinner at its left edge, over the place where the icon
    // sits.
    auto *inner = new QHBoxLayout(m_create);
    inner->setContentsMargins(14, 0, 0, 0);
    m_spinner = new Spinner(20, Qt::white, m_create);
    inner->addWidget(m_spinner, 0, Qt::AlignLeft | Qt::AlignVCenter);
    inner->addStretch();
    connect(m_create, &QPushButton::clicked, this, &Checkout::create);
    row->addWidget(m_create);
}

// Called with the current figures, so the bar shows only what it is given. Example: 1 gives "1
// item", while 3 or 0 give "3 items" and "0 items"; 0 lines also sets the empty style.
void Checkout::showBill(double payable, qsizetype lines, bool saving)
{
    m_total->setText(common::money(payable));
    m_count->setText(QString::number(lines) +
                     (lines == 1 ? QStringLiteral(" item") : QStringLiteral(" items")));
    const bool empty = lines == 0;
    // The button is repolished only when the empty state actually changes.
    if (m_create->property("empty").toBool() != empty) {
        m_create->setProperty("empty", empty);
        repolish(m_create);
    }
    m_create->setText(saving ? QStringLiteral("Saving…") : QStringLiteral("Create Bill"));
    // While saving, the icon is dropped so the running spinner shows alone beside "Saving…".
    m_create->setIcon(saving ? QIcon() : icons::icon(QStringLiteral("receipt"), Qt::white));
    m_spinner->setRunning(saving);
}

} // namespace pos
