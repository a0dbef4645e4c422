/*
 * Reads a purchase bill map and its line maps as the server sends them, each reader taking the
 * first present of its alternative keys and counting absent or unreadable amounts as 0 through
 * common::numOf. Derived figures, namely due, GST, paid share and pay state, use the server's own
 * figure when it is present and are worked out from total, paid, discount and taxable only when it
 * is absent.
 */
#include "screens/purchases/data/purchase_record.h"

#include "base/format.h"
#include "screens/products/data/product_names.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace purchases {

QString billNo(const json::object &bill)
{
    return common::str(bill, "bill_no");
}

QString billTitle(const json::object &bill)
{
    const QString no = billNo(bill);
    // An empty or missing bill_no gives "Bill #" and the id, so id 42 gives "Bill #42"; otherwise
    // "Bill " and the number.
    return no.isEmpty() ? QStringLiteral("Bill #") + common::str(bill, "id")
                        : QStringLiteral("Bill ") + no;
}

QString billNoCell(const json::object &bill)
{
    const QString no = billNo(bill);
    return no.isEmpty() ? QStringLiteral("#") + common::str(bill, "id") : no;
}

json::object supplierOf(const json::object &bill)
{
    // A supplier map wins; otherwise only supplier_name is copied, so the result is an empty map
    // when the bill has neither.
    if (const json::object *s = json::objectAt(bill, "supplier"))
        return *s;
    json::object out;
    if (const json::value *name = json::at(bill, "supplier_name"))
        out["name"] = *name;
    return out;
}

QString supplierName(const json::object &bill)
{
    QString name;
    if (const json::object *s = json::objectAt(bill, "supplier"))
        name = common::str(*s, "name");
    else
        name = common::str(bill, "supplier_name");
    // An empty name from either source falls back to "Supplier", so callers never get an empty
    // string.
    return name.isEmpty() ? QStringLiteral("Supplier") : name;
}

QString initials(const QString &name)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Trimming and SkipEmptyParts keep runs of blanks from making empty words, so at(0) below
    // always has a character to read.
    const QStringList words = name.trimmed().split(blanks, Qt::SkipEmptyParts);
    QString out;
    // Two words at most: "Kumar Sales Agency" gives "KS".
    for (qsizetype i = 0; i < words.size() && i < 2; ++i)
        out += words[i].at(0);
    return out.isEmpty() ? QStringLiteral("?") : out.toUpper();
}

QString dateText(const json::object &bill)
{
    const json::value *d = json::at(bill, "bill_date");
    return d ? common::niceDate(*d) : QString();
}

double total(const json::object &bill)
{
    return common::numOf(json::first(bill, {"total", "grand_total"}));
}

double paid(const json::object &bill)
{
    return common::numOf(json::first(bill, {"paid_amount", "paid"}));
}

std::optional<double> paidStated(const json::object &bill)
{
    // Nothing is paid back to a supplier through a bill: a paid amount below 0 is a broken
    // figure, and a payment built on it would send a total that drops what was paid before.
    const std::optional<double> paid = common::numberIn(json::first(bill, {"paid_amount", "paid"}));
    if (paid && *paid < 0)
        return std::nullopt;
    return paid;
}

double due(const json::object &bill)
{
    // A present due or balance_due is taken even when it reads as 0; only when both keys are
    // absent is it total minus paid, so total 1,000 and paid 400 give 600.
    if (const json::value *d = json::first(bill, {"due", "balance_due"}))
        return common::numOf(*d);
    return total(bill) - paid(bill);
}

double listDue(const json::object &bill)
{
    return common::numOf(json::first(bill, {"due", "balance_due"}));
}

double taxable(const json::object &bill)
{
    return common::numOf(json::first(bill, {"subtotal", "taxable"}));
}

double gstTotal(const json::object &bill)
{
    if (const json::value *g = json::first(bill, {"gst_amount", "tax"}))
        return common::numOf(*g);
    const double base = taxable(bill);
    // Without a stated GST the total is taken as taxable plus GST minus discount: taxable 1,000,
    // discount 50 and total 1,130 give 1,130 + 50 - 1,000 = 180. A taxable of 0 or less gives 0.
    return base > 0 ? total(bill) + discount(bill) - base : 0.0;
}

double discount(const json::object &bill)
{
    return common::numOf(json::at(bill, "discount"));
}

std::optional<bool> isIgst(const json::object &bill)
{
    const json::value *v = json::at(bill, "is_igst");
    // Only a JSON boolean counts; any other value under is_igst reads as not stated.
    if (v && v->is_bool())
        return v->get_bool();
    return std::nullopt;
}

double paidShare(const json::object &bill)
{
    const double amount = total(bill);
    // A total that aboveZero rejects gives a share of 0 before any division.
    if (!common::aboveZero(amount))
        return 0.0;
    const double share = paid(bill) / amount;
    // Overpayment caps at 1 and a negative paid amount at 0; paid 400 of a 1,000 total gives 0.4.
    return std::isfinite(share) ? std::clamp(share, 0.0, 1.0) : 0.0;
}

PayState payState(const json::object &bill)
{
    // As the figures show: a due of 0.004 is ₹0.00, nothing owed.
    if (!common::aboveZero(due(bill)))
        return PayState::Paid;
    // Reached only when something is still due: any paid amount above zero makes it part paid,
    // none makes it unpaid.
    return common::aboveZero(paid(bill)) ? PayState::PartPaid : PayState::Unpaid;
}

QString payStateText(PayState state)
{
    switch (state) {
    case PayState::Paid:
        return QStringLiteral("PAID");
    case PayState::PartPaid:
        return QStringLiteral("PART PAID");
    case PayState::Unpaid:
        break;
    }
    // Reached by Unpaid and by any value outside the enum, so the text is never empty.
    return QStringLiteral("UNPAID");
}

QList<json::object> items(const json::object &bill)
{
    QList<json::object> out;
    if (const json::array *list = json::arrayAt(bill, "items"))
        for (const json::value &v : *list)
            if (v.is_object())
                out << v.get_object();
    return out;
}

std::optional<qint64> itemsCount(const json::object &bill)
{
    // A present, non-null items_count wins over the list's length and is rounded to a whole
    // number, 3.6 giving 4.
    if (const json::value *n = json::at(bill, "items_count"); n && !n->is_null())
        return qint64(std::llround(common::numOf(*n)));
    if (const json::array *list = json::arrayAt(bill, "items"))
        return qint64(list->size());
    return std::nullopt;
}

QString itemTitle(const json::object &item)
{
    if (const json::object *product = json::objectAt(item, "product"))
        return products::productTitle(*product);
    return common::str(json::first(item, {"product_name", "name"}));
}

double itemQty(const json::object &item)
{
    const json::value *q = json::first(item, {"qty"});
    // Only an absent qty means 1; any qty that is present goes through numOf instead.
    return q ? common::numOf(*q) : 1.0;
}

double itemRate(const json::object &item)
{
    return common::numOf(json::at(item, "rate"));
}

double itemAmount(const json::object &item)
{
    return common::numOf(json::first(item, {"total", "amount"}));
}

QList<json::object> itemImeis(const json::object &item)
{
    QList<json::object> out;
    if (const json::array *list = json::arrayAt(item, "imeis"))
        for (const json::value &v : *list)
            if (v.is_object())
                out << v.get_object();
    return out;
}

double pieces(const QList<json::object> &lines)
{
    double sum = 0;
    for (const json::object &line : lines)
        sum += itemQty(line);
    return sum;
}

QString qtyText(double qty)
{
    if (!std::isfinite(qty))
        return QStringLiteral("0");
    // Whole values of magnitude below 1e15 print as integers; larger whole values fall to the
    // two-place path below.
    if (qty == std::floor(qty) && std::fabs(qty) < 1e15)
        return QString::number(qint64(qty));
    // Two places at most, then the zeros and a point left bare dropped: 1.999 is "2".
    QString out = QString::number(qty, 'f', 2);
    // Trailing zeros of the two places go: 1.50 becomes "1.5".
    while (out.endsWith(u'0'))
        out.chop(1);
    if (out.endsWith(u'.'))
        out.chop(1);
    // A tiny negative such as -0.001 formats as "-0.00" and trims to "-0", which is shown as "0".
    return out == QLatin1String("-0") ? QStringLiteral("0") : out;
}

} // namespace purchases
