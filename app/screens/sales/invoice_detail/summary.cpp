/*
 * Builds the bill summary box and the payment rows of the invoice detail from a sale's JSON
 * record. summary() stacks sumRow rows into a bordered box in a fixed order: taxable value, each
 * tax above zero, billed by, discount, exchanges and round off, then a dashed line, the grand
 * total band, paid and balance due. Rows are made without a parent, and the box adopts and names
 * each one through a small helper. paymentRow draws one received payment as its mode's icon and
 * label, a line of reference and date, and the amount.
 */
#include "screens/sales/invoice_detail/summary.h"

#include "base/format.h"
#include "components/icons.h"
#include "components/surface.h"
#include "components/ui.h"
#include "screens/sales/dashed_line.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_detail/look.h"
#include "session/meta.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace invoice_detail {

namespace {

// "billed_by" may be an object, in which case its "name" is shown, or a plain value that goes
// through common::str; an empty result leaves the row out of the summary.
QString billedByOf(const json::object &sale)
{
    if (const json::object *by = json::objectAt(sale, "billed_by"))
        return common::str(*by, "name");
    return common::str(json::at(sale, "billed_by"));
}

// The label takes stretch 1, so the amount is pushed to the right edge; the amount keeps the
// object name "grandTotal" so it can be found later.
QWidget *grandTotal(const json::object &sale, QWidget *parent)
{
    auto *band = new QWidget(parent);
    band->setObjectName(QStringLiteral("grandTotalBand"));
    band->setAttribute(Qt::WA_StyledBackground);
    theme::mark(band, "band", QStringLiteral("wash"));
    auto *bh = new QHBoxLayout(band);
    bh->setContentsMargins(16, 10, 16, 10);
    bh->addWidget(ui::label(QStringLiteral("Grand total"), theme::Text::Item, navy(), band), 1);
    auto *grand =
        ui::label(common::money(sales::totalOf(sale)), theme::Text::Headline, brand(), band);
    grand->setObjectName(QStringLiteral("grandTotal"));
    bh->addWidget(grand);
    return band;
}

} // namespace

// The row has no parent, so the caller must give it one (summary's add does). `bold` picks both
// larger text styles and ink for the label; an invalid colour, the default, falls back to ink.
QWidget *sumRow(const QString &label, const QString &value, bool bold, const QColor &color)
{
    auto *row = new QWidget();
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(16, 5, 16, 5);
    auto *l =
        ui::label(label, bold ? theme::Text::Item : theme::Text::Body, bold ? ink() : muted(), row);
    l->setObjectName(QStringLiteral("sumLabel"));
    auto *v = ui::label(value, bold ? theme::Text::Section : theme::Text::BodyStrong,
                        color.isValid() ? color : ink(), row);
    v->setObjectName(QStringLiteral("sumValue"));
    v->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    h->addWidget(l, 1);
    h->addWidget(v);
    row->setProperty("sumLabel", label);
    row->setProperty("sumValue", value);
    return row;
}

QWidget *summary(const json::object &sale)
{
    auto *summary = box();
    summary->setObjectName(QStringLiteral("summaryBox"));
    auto *v = new QVBoxLayout(summary);
    v->setContentsMargins(0, 10, 0, 10);
    v->setSpacing(0);
    // Names the row, moves it into the box and appends it, so rows appear in the order of the add
    // calls.
    auto add = [&](QWidget *row, const QString &name) {
        row->setObjectName(name);
        row->setParent(summary);
        v->addWidget(row);
    };

    add(sumRow(QStringLiteral("Taxable value"), common::money(sales::taxableOf(sale))),
        QStringLiteral("taxableRow"));
    // A tax gets a row only when its amount is above zero. For example, cgst 90, sgst 90 and igst
    // 0 give rows "CGST" and "SGST", named cgstRow and sgstRow after the lowercase key.
    for (const char *tax : {"cgst", "sgst", "igst"}) {
        const double amount = common::numOf(sale, tax);
        if (amount > 0)
            add(sumRow(QString::fromLatin1(tax).toUpper(), common::money(amount)),
                QString::fromLatin1(tax) + QStringLiteral("Row"));
    }
    if (const QString billedBy = billedByOf(sale); !billedBy.isEmpty())
        add(sumRow(QStringLiteral("Billed by"), billedBy), QStringLiteral("billedByRow"));
    // A discount appears only when positive, in green with a "- " before the amount.
    if (const double discount = common::numOf(sale, "discount"); discount > 0)
        add(sumRow(QStringLiteral("Discount"), QStringLiteral("- ") + common::money(discount),
                   false, green()),
            QStringLiteral("discountRow"));
    // The running index keeps the exchange rows' names distinct: exchangeRow_0, exchangeRow_1 and
    // so on.
    int n = 0;
    for (const json::object &ex : sales::exchangesOf(sale)) {
        add(sumRow(QStringLiteral("Exchange ") + common::str(ex, "model"),
                   QStringLiteral("- ") + common::money(common::numOf(ex, "value")), false,
                   green()),
            QStringLiteral("exchangeRow_%1").arg(n++));
    }
    // round_off is read only when present and not null; zero gives no row, while a negative value
    // does and is shown with its sign by common::money.
    if (const json::value *r = json::at(sale, "round_off"); r && !r->is_null()) {
        const double roundOff = common::numOf(*r);
        if (roundOff != 0)
            add(sumRow(QStringLiteral("Round off"), common::money(roundOff)),
                QStringLiteral("roundOffRow"));
    }

    // The dashes sit in a holder with 16 px side margins, so they line up with the rows' 16 px
    // insets.
    auto *dashes = new DashedLine(summary);
    dashes->setContentsMargins(16, 0, 16, 0);
    auto *dashHolder = new QWidget(summary);
    auto *dh = new QHBoxLayout(dashHolder);
    dh->setContentsMargins(16, 0, 16, 0);
    dh->addWidget(dashes);
    v->addWidget(dashHolder);
    v->addWidget(grandTotal(sale, summary));
    v->addSpacing(6);

    add(sumRow(QStringLiteral("Paid"), common::money(sales::paidOf(sale)), false, green()),
        QStringLiteral("paidRow"));
    // The balance is the one bold row, and it turns red only when common::aboveZero(due) holds, so
    // a due too small to show as money stays ink.
    const double due = sales::dueOf(sale);
    add(sumRow(QStringLiteral("Balance due"), common::money(due), true,
               common::aboveZero(due) ? red() : ink()),
        QStringLiteral("balanceRow"));
    return summary;
}

// Returns a parentless row, which the caller must place. The payment's mode chooses both the icon
// and, through Meta's payment modes, the label.
QWidget *paymentRow(const json::object &payment)
{
    auto *row = new QWidget();
    row->setObjectName(QStringLiteral("paymentRow"));
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(14, 11, 16, 11);
    h->setSpacing(12);
    const QString mode = common::str(payment, "mode");
    auto *icon = new QLabel(row);
    icon->setFixedSize(38, 38);
    icon->setAlignment(Qt::AlignCenter);
    theme::mark(icon, "circle", QStringLiteral("wash"));
    icon->setPixmap(icons::pixmap(icons::paymentIcon(mode), 19, brand(), 2.0));
    h->addWidget(icon);
    auto *text = new QVBoxLayout();
    text->setSpacing(2);
    auto *label = ui::label(Meta::label(Meta::paymentModes(), json::js(mode)),
                            theme::Text::BodyStrong, ink(), row);
    label->setObjectName(QStringLiteral("paymentMode"));
    text->addWidget(label);
    QStringList parts;
    if (const QString ref = common::str(payment, "reference"); !ref.isEmpty())
        parts << ref;
    // The date comes from the first of date, paid_at or created_at that the payment has.
    const json::value *when = json::first(payment, {"date", "paid_at", "created_at"});
    // An empty reference or date is left out. The parts are joined with a bullet, and the second
    // line is made only if at least one part remains.
    if (const QString d = when ? common::niceDate(*when) : QString(); !d.isEmpty())
        parts << d;
    if (!parts.isEmpty()) {
        auto *sub = ui::label(parts.join(QStringLiteral(" • ")), theme::Text::Detail, muted(), row);
        sub->setObjectName(QStringLiteral("paymentSub"));
        // A bank transfer's reference is long: at a phone's width the date goes under it.
        sub->setWordWrap(true);
        text->addWidget(sub);
    }
    h->addLayout(text, 1);
    auto *amount =
        ui::label(common::money(json::at(payment, "amount")), theme::Text::Item, green(), row);
    amount->setObjectName(QStringLiteral("paymentAmount"));
    h->addWidget(amount);
    return row;
}

} // namespace invoice_detail
