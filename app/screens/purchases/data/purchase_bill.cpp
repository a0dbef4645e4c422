#include "screens/purchases/data/purchase_bill.h"

#include "base/format.h"
#include "screens/products/data/product_names.h"

#include <algorithm>
#include <cmath>

namespace purchases {

namespace {

double readOrZero(const QString &text)
{
    return common::readDecimal(text).value_or(0.0);
}

json::value typedOrZero(const QString &text)
{
    const json::value v = common::typedDecimal(text);
    return v.is_null() ? json::value(std::int64_t(0)) : v;
}

} // namespace

// ---- PItem ----

PItem::PItem(json::object p) : product(std::move(p))
{
    if (const json::value *price = json::first(product, {"purchase_price"}))
        rate = json::text(*price);
    const json::value *g = json::first(product, {"gst_percent"});
    gst = g ? common::numOf(*g) : 18.0;
}

bool PItem::isPhone() const
{
    return common::str(product, "type") == QLatin1String("mobile");
}

QString PItem::title() const
{
    return products::productTitle(product);
}

qint64 PItem::count() const
{
    if (!isPhone())
        return common::readWhole(qty).value_or(0);
    return phoneCount(imeis);
}

double PItem::rateValue() const
{
    return readOrZero(rate.trimmed());
}

double PItem::total() const
{
    return double(count()) * rateValue() * (1.0 + gst / 100.0);
}

QString PItem::imeiText() const
{
    return imeis.trimmed();
}

// ---- checks ----

namespace {

// The line breaks of an IMEI text, also a lone carriage return from a pasted text.
bool breaksImeiLine(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// What stands between the IMEIs of one phone: commas, white space or slashes.
bool separatesImeis(QChar c)
{
    return c == u',' || c == u'/' || c.isSpace();
}

// Calls `line(from, to)` for each line of the text, in order, until it returns false; "\r\n"
// is one break.
template <typename Line> void eachImeiLine(const QString &text, Line line)
{
    const qsizetype n = text.size();
    for (qsizetype at = 0;;) {
        qsizetype end = at;
        while (end < n && !breaksImeiLine(text.at(end)))
            ++end;
        if (!line(at, end) || end == n)
            return;
        at = end + (text.at(end) == u'\r' && end + 1 < n && text.at(end + 1) == u'\n' ? 2 : 1);
    }
}

} // namespace

qint64 phoneCount(const QString &text)
{
    qint64 phones = 0;
    bool holdsText = false;
    for (QChar c : text) {
        if (breaksImeiLine(c)) {
            phones += holdsText ? 1 : 0;
            holdsText = false;
        } else if (!holdsText && !c.isSpace()) {
            holdsText = true;
        }
    }
    return phones + (holdsText ? 1 : 0);
}

ImeiCheck PurchaseBill::checkImeis(const ImeiTest &isImei) const
{
    for (int li = 0; li < items.size(); ++li) {
        const PItem &line = items.at(li);
        if (!line.isPhone())
            continue;
        if (line.count() == 0)
            return ImeiCheck{QStringLiteral("Enter IMEIs for ") + line.title(), li, 0, 0};
        // Phone by phone, token by token, keeping each token's place in the text for the one
        // at fault. One pass over the text, however many phones it holds.
        const QString &text = line.imeis;
        ImeiCheck bad;
        eachImeiLine(text, [&](qsizetype from, qsizetype to) {
            for (qsizetype at = from; at < to;) {
                while (at < to && separatesImeis(text.at(at)))
                    ++at;
                qsizetype end = at;
                while (end < to && !separatesImeis(text.at(end)))
                    ++end;
                if (end > at) {
                    const QString token = text.mid(at, end - at);
                    if (!isImei(token)) {
                        bad = ImeiCheck{QStringLiteral("\"") + token +
                                            QStringLiteral("\" is not a 15-digit IMEI (") +
                                            line.title() +
                                            QStringLiteral("). Box barcodes are 13 digits."),
                                        li, int(at), int(end - at)};
                        return false;
                    }
                }
                at = end;
            }
            return true;
        });
        if (!bad.ok())
            return bad;
    }
    return {};
}

// ---- figures ----

double PurchaseBill::itemsTotal() const
{
    double sum = 0;
    for (const PItem &line : items)
        sum += line.total();
    return sum;
}

double PurchaseBill::discountValue() const
{
    return readOrZero(discount);
}

double PurchaseBill::total() const
{
    return itemsTotal() - discountValue();
}

double PurchaseBill::paidValue() const
{
    return readOrZero(paid);
}

double PurchaseBill::balance() const
{
    return std::max(0.0, total() - paidValue());
}

qint64 PurchaseBill::pieces() const
{
    qint64 n = 0;
    for (const PItem &line : items)
        n += line.count();
    return n;
}

QString PurchaseBill::itemsSubtitle() const
{
    if (items.isEmpty())
        return QStringLiteral("Add the products on this bill");
    return QString::number(items.size()) +
           (items.size() == 1 ? QStringLiteral(" product") : QStringLiteral(" products")) +
           QStringLiteral(" • ") + QString::number(pieces()) + QStringLiteral(" pcs");
}

QString PurchaseBill::saveLabel() const
{
    return QStringLiteral("Save purchase • ") + common::money(total());
}

QString PurchaseBill::paidInFullText() const
{
    return wholeRupees(total());
}

json::object PurchaseBill::requestBody() const
{
    json::object body;
    const json::value *supplierId = supplier ? json::at(*supplier, "id") : nullptr;
    body["supplier_id"] = supplierId ? *supplierId : json::value();
    body["bill_no"] = json::js(billNo.trimmed());
    body["bill_date"] = json::js(common::ymd(billDate));
    body["discount"] = typedOrZero(discount);
    body["paid_amount"] = typedOrZero(paid);
    json::array lines;
    for (const PItem &line : items) {
        json::object o;
        const json::value *id = json::at(line.product, "id");
        o["product_id"] = id ? *id : json::value();
        o["rate"] = typedOrZero(line.rate.trimmed());
        o["gst_percent"] = amountValue(line.gst);
        if (line.isPhone())
            o["imeis"] = json::js(line.imeiText());
        else
            o["qty"] = std::int64_t(common::readWhole(line.qty).value_or(0));
        lines.push_back(std::move(o));
    }
    body["items"] = std::move(lines);
    return body;
}

// ---- amounts ----

json::value amountValue(double amount)
{
    // Never 0 for an amount that is not finite (or too large to hold in paise, where the
    // rounding overflows): it goes into the body as it is, and the client refuses to send a
    // figure JSON cannot write. A running total of 0 would wipe out every earlier payment.
    const double paise = std::round(amount * 100) / 100;
    if (paise == std::floor(paise) && std::fabs(paise) < 9e15)
        return std::int64_t(paise);
    return paise;
}

QString wholeRupees(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) > 9e15)
        return QStringLiteral("0");
    return QString::number(std::llround(amount));
}

json::object paymentBody(double paidSoFar, double payingNow)
{
    return json::object{{"paid_amount", amountValue(paidSoFar + payingNow)}};
}

} // namespace purchases
