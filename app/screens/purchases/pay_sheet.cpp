/*
 * A frameless payment dialog for one purchase bill: it shows the balance due, an amount field with
 * 25%, 50% and full-due chips, and the paid-earlier, paying-now and paid-after figures, which
 * refresh recomputes on every edit. ask creates the sheet on the context's window, presents it,
 * and returns through dialogs::open the amount read as the sheet finishes.
 */
#include "screens/purchases/pay_sheet.h"

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/icons.h"
#include "components/kv.h"
#include "components/surface.h"
#include "components/tap.h"
#include "components/ui.h"
#include "screens/purchases/data/purchase_bill.h"
#include "ui/dialogs.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_due and m_paidEarlier are kept for the chips and refresh; a non-empty note adds an orange line
// under the due, amount prefills the field, and a non-empty refused is set as the field's error.
PaySheet::PaySheet(double due, double paidEarlier, const QString &note, const QString &amount,
                   const QString &refused, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_due(due), m_paidEarlier(paidEarlier)
{
    setObjectName(QStringLiteral("paySheet"));
    setWindowTitle(QStringLiteral("Record payment to supplier"));
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(22, 10, 22, 18);
    col->setSpacing(8);

    auto *handle = new QWidget(this);
    handle->setObjectName(QStringLiteral("sheetHandle"));
    handle->setFixedSize(44, 5);
    theme::mark(handle, "handle");
    col->addWidget(handle, 0, Qt::AlignHCenter);
    col->addSpacing(4);
    auto *title = ui::label(QStringLiteral("Record payment to supplier"), theme::Text::Title,
                            QColor(theme::inkStrong), this);
    title->setObjectName(QStringLiteral("sheetTitle"));
    col->addWidget(title);
    auto *dueLine = ui::label(QStringLiteral("Balance due ") + common::money(due),
                              theme::Text::BodyStrong, QColor(theme::red), this);
    dueLine->setObjectName(QStringLiteral("sheetDue"));
    col->addWidget(dueLine);
    if (!note.isEmpty()) {
        auto *n = ui::label(note, theme::Text::DetailStrong, QColor(theme::orange), this);
        n->setObjectName(QStringLiteral("sheetNote"));
        n->setWordWrap(true);
        col->addWidget(n);
    }

    m_amount = new DecimalField(QStringLiteral("Amount paid now"), this);
    m_amount->setName(QStringLiteral("amount"));
    m_amount->setPayment();
    m_amount->setPrefix(QStringLiteral("₹ "));
    theme::text(m_amount->lineEdit(), theme::Text::Figure);
    // A given amount wins; else a due above zero in whole rupees, so a due of 1,234.50 gives
    // "1235"; else the field starts empty.
    m_amount->setText(!amount.isEmpty()
                          ? amount
                          : (common::aboveZero(due) ? purchases::wholeRupees(due) : QString()));
    // Connected after the first text was set, so that setText does not reach refresh; the call at
    // the end of the constructor covers it.
    m_amount->onChanged([this](const QString &) { refresh(); });
    if (!refused.isEmpty())
        m_amount->setError(refused);
    col->addWidget(m_amount);

    auto *chips = new QHBoxLayout();
    chips->setSpacing(8);
    const std::pair<QString, double> shares[] = {{QStringLiteral("25%"), 0.25},
                                                 {QStringLiteral("50%"), 0.5},
                                                 {QStringLiteral("Full due"), 1.0}};
    int i = 0;
    for (const auto &[label, share] : shares) {
        auto *chip = new Tap(label, this);
        // Named share_0, share_1 and share_2 in the order of the list above.
        chip->setObjectName(QStringLiteral("share_%1").arg(i++));
        chip->setProperty("chip", true);
        chip->setAutoDefault(false);
        chip->setCursor(Qt::PointingHandCursor);
        const double part = share;
        // Each chip writes its share of the due in whole rupees: 25% of 1,234 is 308.5, written
        // "309".
        connect(chip, &QPushButton::clicked, this,
                [this, part] { m_amount->setText(purchases::wholeRupees(m_due * part)); });
        chips->addWidget(chip);
    }
    chips->addStretch(1);
    col->addLayout(chips);

    auto *box = new Surface(this);
    box->setFill(QColor(theme::page))->setRadius(8);
    auto *figures = new QVBoxLayout(box);
    figures->setContentsMargins(12, 8, 12, 8);
    figures->setSpacing(4);
    // Paid earlier is fixed at construction; the other two rows start blank until refresh fills
    // them.
    auto *earlier = new KV(QStringLiteral("Paid earlier"), common::money(paidEarlier), false, box);
    earlier->setObjectName(QStringLiteral("paidEarlier"));
    m_now = new KV(QStringLiteral("Paying now"), QString(), false, box);
    m_now->setObjectName(QStringLiteral("payingNow"));
    m_after = new KV(QStringLiteral("Total paid after this"), QString(), true, box);
    m_after->setObjectName(QStringLiteral("paidAfter"));
    figures->addWidget(earlier);
    figures->addWidget(m_now);
    figures->addWidget(m_after);
    col->addWidget(box);

    m_save = new QPushButton(QStringLiteral("Save payment"), this);
    m_save->setObjectName(QStringLiteral("savePayment"));
    m_save->setProperty("main", true);
    m_save->setIcon(icons::icon(QStringLiteral("check"), Qt::white));
    m_save->setIconSize(QSize(20, 20));
    m_save->setCursor(Qt::PointingHandCursor);
    col->addSpacing(4);
    col->addLayout(dialogs::sheetActions(this, m_save));
    // Enter in the field saves too, but only an amount of a paisa or more closes the sheet.
    dialogs::acceptWith(this, m_save, [this] { return m_amount->check(); });
    // Fills the paying-now and paid-after rows and the save button's state for the field's first
    // text.
    refresh();
}

double PaySheet::payingNow() const
{
    // Text that does not read as a decimal counts 0 here, so the figures then show the money text
    // of 0.
    return common::readDecimal(m_amount->text()).value_or(0.0);
}

void PaySheet::refresh()
{
    const double now = payingNow();
    m_now->setValue(common::money(now));
    // With 2,000 paid earlier and 500 now, this row shows the money text of 2,500.
    m_after->setValue(common::money(m_paidEarlier + now));
    // Enabling follows the field's own hasAmount test, not the value read above.
    m_save->setEnabled(m_amount->hasAmount());
}

void PaySheet::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Focus and full selection on each show, so typing replaces the prefilled amount at once.
    m_amount->lineEdit()->setFocus(Qt::OtherFocusReason);
    m_amount->lineEdit()->selectAll();
}

void PaySheet::paintEvent(QPaintEvent *)
{
    // Drawing is left to dialogs::paintSheet; the base QDialog paint is not called.
    dialogs::paintSheet(this, 18, Qt::white);
}

async::Completion<std::optional<PaySheet::Payment>>
PaySheet::ask(QWidget *context, double due, double paidEarlier, const QString &note,
              const QString &amount, const QString &refused)
{
    // Parented to the context's top-level window, or to nothing when there is no context.
    auto *sheet = new PaySheet(due, paidEarlier, note, amount, refused,
                               context ? context->window() : nullptr);
    // A dialog over the bill on the desktop, a sheet from the bottom at phone width; as wide as
    // a phone's sheet at most.
    dialogs::presentSheet(sheet, context, 560);
    // Read as the sheet finishes, while it still exists.
    std::function<Payment()> read = [sheet] {
        // Returns both the value, 0 when the text is no decimal, and the trimmed text of the
        // field.
        return Payment{sheet->payingNow(), sheet->amountField()->text().trimmed()};
    };
    return dialogs::open(sheet, read);
}
