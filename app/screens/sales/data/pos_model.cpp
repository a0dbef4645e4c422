/*
 * Implements the counter bill's arithmetic and its request body. Line and Bill keep the user's
 * typed texts, and every total parses them again with readNumber, so unreadable text counts as 0.
 * Line::net feeds subtotal, and subtotal sets billDiscAmount. billShares spreads that discount
 * over the lines for extraTax, and payable combines them, rounded to whole rupees, for paidTotal
 * and balanceDue to compare against. amountErrors flags the texts the totals quietly read as 0 or
 * as too large, and request turns the same texts into the POST body.
 */
#include "screens/sales/data/pos_model.h"

#include "base/amount_limit.h"
#include "base/format.h"
#include "screens/products/data/product_names.h"

#include <QRegularExpression>
#include <QtNumeric>
#include <algorithm>
#include <cmath>
#include <limits>

namespace sales {

std::optional<double> readNumber(const QString &text)
{
    return common::readDecimal(text);
}

std::optional<qint64> readInt(const QString &text)
{
    return common::readWhole(text);
}

json::value typedNumber(const QString &text)
{
    return common::typedDecimal(text);
}

double round2(double x)
{
    // std::round takes halves away from zero: 0.125 becomes 12.5, then 13, then 0.13, and -0.125
    // becomes -0.13.
    return std::round(x * 100) / 100;
}

double round0(double x)
{
    return std::round(x);
}

QString rateText(const json::value &v)
{
    return json::text(v);
}

bool sameId(const json::value &a, const json::value &b)
{
    // A null id never matches, not even another null, so records without ids are never taken for
    // one another.
    if (a.is_null() || b.is_null())
        return false;
    // Two numbers compare by value, so 7 and 7.0 match.
    if (a.is_number() && b.is_number())
        return common::numOf(a) == common::numOf(b);
    if (a.is_number() || b.is_number()) {
        // An id sent once as a number and once as its text still names the same record.
        const QString sa = json::text(a), sb = json::text(b);
        if (sa == sb)
            return true;
        // Texts that differ, such as "7" and "7.0", still match when both read as the same number;
        // text that reads as no number never matches a number.
        const auto na = readNumber(sa), nb = readNumber(sb);
        return na && nb && *na == *nb;
    }
    // When neither id is a number, the printed texts must be exactly equal, so "07" and "7"
    // differ.
    return json::text(a) == json::text(b);
}

QString lookupTitle(const json::object &rec)
{
    // A nested product map wins, and its title is used instead of any name field on the record.
    if (const json::object *product = json::objectAt(rec, "product"))
        return products::productTitle(*product);
    return common::str(json::first(rec, {"name", "product_name", "label"}));
}

bool isBillId(const json::value &id)
{
    if (id.is_number())
        return common::numOf(id) > 0;
    const QString text = common::str(id).trimmed();
    if (text.isEmpty())
        return false;
    // Text that is not numeric, such as "INV-7", is taken as an id, while numeric text must be
    // above 0, so "0" and "-3" name no bill.
    const std::optional<double> n = common::readDecimal(text);
    return !n || *n > 0;
}

json::array lookupHits(const json::value &reply)
{
    const json::value *list = &reply;
    // An object uses the first of these keys that json::first finds; a key that holds no list
    // gives no hits, and an object with none of the keys leaves list null. A reply that is not an
    // object is itself checked for being a list.
    if (reply.is_object())
        list = json::first(reply, {"data", "results", "items"});
    if (list && list->is_array())
        return list->get_array();
    return {};
}

// ---- Line ----

Line::Line(json::object hit) : item(std::move(hit))
{
    // sale_price is preferred over rate; with neither, the rate text starts as "0".
    const json::value *price = json::first(item, {"sale_price", "rate"});
    rate = price ? rateText(*price) : QStringLiteral("0");
}

bool Line::phone() const
{
    // Any non-null imei_id makes the line a phone, and a null one leaves it an accessory.
    const json::value *id = json::at(item, "imei_id");
    return id && !id->is_null();
}

double Line::gross() const
{
    const double r = readNumber(rate).value_or(0);
    // A phone line counts as one unit whatever the quantity text says. Other lines multiply by the
    // typed quantity, so rate 250 with quantity "3" grosses 750, and a blank quantity grosses 0.
    const double q = phone() ? 1.0 : readNumber(quantity).value_or(0);
    return r * q;
}

double Line::discValue() const
{
    return readNumber(discount).value_or(0);
}

double Line::discAmount() const
{
    const double g = gross();
    double v = discValue();
    // A percent is held to 0–100 first: on a gross of 1000, "15" gives 150 and "120" gives 1000.
    if (percent)
        v = g * std::clamp(v, 0.0, 100.0) / 100;
    // A line priced below zero has no room for a discount.
    v = std::clamp(v, 0.0, std::max(g, 0.0));
    // After clamping, a flat 1200 on a gross of 1000 gives 1000 and a negative discount gives 0;
    // the result is rounded to paise.
    return round2(v);
}

json::value Line::productId() const
{
    // product_id is tried first, then the nested product's id, then the hit's own id. A nested
    // product without an id gives null and does not fall back to the hit's id.
    if (const json::value *id = json::first(item, {"product_id"}))
        return *id;
    if (const json::object *product = json::objectAt(item, "product")) {
        const json::value *id = json::at(*product, "id");
        return id ? *id : json::value();
    }
    const json::value *id = json::at(item, "id");
    return id ? *id : json::value();
}

double Line::gstRate() const
{
    // The line's gst_rate wins, then the product's; with neither the line adds no tax.
    if (const json::value *r = json::first(item, {"gst_rate"}))
        return common::numOf(*r);
    if (const json::object *product = json::objectAt(item, "product"))
        return common::numOf(*product, "gst_rate");
    return 0;
}

qint64 Line::units() const
{
    return phone() ? 1 : readInt(quantity).value_or(0);
}

qint64 Line::stepQty() const
{
    // request sends this value as qty, so a quantity text that is not a whole number posts 1.
    return readInt(quantity).value_or(1);
}

// ---- Bill ----

Bill::Bill() : pays{Pay{}}, invoiceDate(QDate::currentDate())
{
}

double Bill::subtotal() const
{
    double sum = 0;
    // The sum is not rounded here; lines keep their unrounded gross less a discount rounded to
    // paise.
    for (const Line &line : lines)
        sum += line.net();
    return sum;
}

double Bill::billDiscAmount() const
{
    const double s = subtotal();
    double v = readNumber(billDiscount).value_or(0);
    // This works like the line discount, but on the subtotal: a subtotal of 2000 with a 10 percent
    // discount gives 200.
    if (billPercent)
        v = s * std::clamp(v, 0.0, 100.0) / 100;
    v = std::clamp(v, 0.0, std::max(s, 0.0));
    return round2(v);
}

QList<double> Bill::billShares() const
{
    const double d = billDiscAmount();
    const double s = subtotal();
    QList<double> shares(lines.size(), 0.0);
    // With no discount, a subtotal of 0 or below, or no lines, every line's share is 0.
    if (d <= 0 || s <= 0 || lines.isEmpty())
        return shares;
    double running = 0;
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // Each share is in proportion to the line's net: lines with nets of 600 and 400 and a
        // discount of 100 get 60, and the last line gets 100 - 60 = 40.
        shares[i] = round2((lines[i].net() * d) / s);
        running += shares[i];
    }
    // The last line takes the remainder, so the shares always add up to the discount.
    shares.last() = round2(d - running);
    return shares;
}

double Bill::extraTax() const
{
    // Prices that already include GST add nothing; tax is added on top only when taxInclusive is
    // off.
    if (taxInclusive)
        return 0;
    const QList<double> shares = billShares();
    double sum = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Tax is figured on each line after its share of the bill discount and rounded per line: a
        // net of 600 with a share of 60 at 18% gives 97.2.
        const double taxable = lines[i].net() - shares[i];
        sum += round2((taxable * lines[i].gstRate()) / 100);
    }
    return sum;
}

double Bill::exchange() const
{
    // The old phone's value counts only while the exchange is on; the text stays in exchangeValue
    // but is ignored otherwise.
    return exchangeOn ? readNumber(exchangeValue).value_or(0) : 0;
}

double Bill::payable() const
{
    // The total is rounded once, to whole rupees: 1000 - 100 + 162 - 0 = 1062, and 1062.5 would
    // become 1063.
    return round0(subtotal() - billDiscAmount() + extraTax() - exchange());
}

double Bill::paidTotal() const
{
    double sum = 0;
    // Blank or unreadable amounts add 0, and negative ones lower the sum.
    for (const Pay &p : pays)
        sum += readNumber(p.amount).value_or(0);
    return sum;
}

double Bill::itemDiscounts() const
{
    double sum = 0;
    for (const Line &line : lines)
        sum += line.discAmount();
    return sum;
}

double Bill::balanceDue() const
{
    // Overpayment shows as nothing due rather than as a negative balance.
    return std::max(0.0, payable() - paidTotal());
}

qint64 Bill::itemCount() const
{
    // Typed quantities may be as large as 64 bits hold: the count stops at the limit.
    qint64 n = 0;
    for (const Line &line : lines) {
        const qint64 units = line.units();
        // readInt accepts a sign, so a negative quantity lowers the count. On overflow the count
        // saturates toward the sign of the units that pushed it over.
        if (qAddOverflow(n, units, &n))
            return units > 0 ? std::numeric_limits<qint64>::max()
                             : std::numeric_limits<qint64>::min();
    }
    return n;
}

int Bill::duplicatePhone(const json::object &hit) const
{
    const json::value *id = json::at(hit, "imei_id");
    // A hit with no imei_id, or a null one, is not a phone and can never duplicate a line.
    if (!id || id->is_null())
        return -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const json::value *other = json::at(lines[i].item, "imei_id");
        // Lines whose imei_id is null never match, because sameId rejects null.
        if (other && sameId(*id, *other))
            return int(i);
    }
    return -1;
}

int Bill::mergeTarget(const json::object &hit) const
{
    const json::value *imei = json::at(hit, "imei_id");
    // Phones never merge, so each IMEI keeps its own line.
    if (imei && !imei->is_null())
        return -1;
    // The key is the hit's product_id, else its own id, and it is compared with each line's
    // Line::productId.
    const json::value *key = json::first(hit, {"product_id"});
    if (!key)
        key = json::at(hit, "id");
    if (!key)
        return -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only accessory lines can take a merge, and the first matching line wins.
        if (!lines[i].phone() && sameId(lines[i].productId(), *key))
            return int(i);
    }
    return -1;
}

void Bill::payFull()
{
    // Adds a row back if pays was emptied, so that pays.last() below has a row to use.
    if (pays.isEmpty())
        pays.append(Pay{});
    // The last row's own amount is added back, so that row is replaced rather than added to: with
    // payable 1062 and 500 paid, 200 of it in the last row, the row becomes 762.
    const double v = (payable() - paidTotal()) + readNumber(pays.last().amount).value_or(0);
    // The row is set to whole rupees, and a bill that is already overpaid sets the last row to
    // "0".
    pays.last().amount = v > 0 ? common::wholeText(round0(v)) : QStringLiteral("0");
}

QMap<QString, QString> Bill::amountErrors() const
{
    const QString message = QStringLiteral("Enter a number");
    QMap<QString, QString> errors;
    // Blank text is no error. Text that reads as no number is an error, and so is a number whose
    // size passes common::mostRupees.
    auto check = [&](const QString &text, const QString &key) {
        const std::optional<double> n = readNumber(text);
        if (!text.trimmed().isEmpty() && !n)
            errors.insert(key, message);
        // A code scanned into an amount is no price.
        else if (n && std::fabs(*n) > common::mostRupees)
            errors.insert(key, common::aboveMostRupees());
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Keys follow the request's field names, and the discount key follows the line's percent
        // flag.
        const QString base = QStringLiteral("items.%1.").arg(i);
        check(lines[i].rate, base + QStringLiteral("rate"));
        check(lines[i].discount, base + (lines[i].percent ? QStringLiteral("discount_percent")
                                                          : QStringLiteral("discount")));
    }
    check(billDiscount,
          billPercent ? QStringLiteral("bill_discount_percent") : QStringLiteral("bill_discount"));
    // The exchange value is checked only while the exchange is on, because only then do the totals
    // and the request read it.
    if (exchangeOn)
        check(exchangeValue, QStringLiteral("exchange.value"));
    for (qsizetype r = 0; r < pays.size(); ++r) {
        const QString key = QStringLiteral("payments.%1.amount").arg(r);
        check(pays[r].amount, key);
        // A payment below 0 would be left out of the request yet lower the paid total; one
        // that comes to no paise ("0.004") would be sent as a payment of nothing.
        const double amount = readNumber(pays[r].amount).value_or(0);
        // QMap::insert replaces an earlier error for the same key. An unreadable amount reads as 0
        // here, so it keeps its "Enter a number" error.
        if (amount < 0)
            errors.insert(key, QStringLiteral("Enter 0 or more"));
        else if (amount > 0 && !common::aboveZero(amount))
            errors.insert(key, QStringLiteral("Enter an amount"));
    }
    return errors;
}

json::object Bill::request(QList<int> *sentPayRows) const
{
    json::object body;
    body["invoice_date"] = json::js(common::ymd(invoiceDate));
    body["tax_inclusive"] = taxInclusive;

    const QString name = customerName.trimmed();
    const QString mobile = customerMobile.trimmed();
    // A customer block goes only with a name or a mobile. A GSTIN, address or state typed without
    // either of them is left out.
    if (!name.isEmpty() || !mobile.isEmpty()) {
        json::object customer;
        // The name is sent even when it is empty, as long as a mobile was typed.
        customer["name"] = json::js(name);
        if (!mobile.isEmpty())
            customer["mobile"] = json::js(mobile);
        if (customerState)
            customer["state_code"] = json::js(*customerState);
        if (const QString g = customerGstin.trimmed(); !g.isEmpty())
            customer["gstin"] = json::js(g);
        if (const QString a = customerAddress.trimmed(); !a.isEmpty())
            customer["address"] = json::js(a);
        body["customer"] = std::move(customer);
    }

    json::array items;
    for (const Line &line : lines) {
        json::object item;
        item["product_id"] = line.productId();
        // Phone lines send their IMEI id and no qty; accessories send the whole number that
        // stepQty gives.
        if (line.phone())
            item["imei_id"] = *json::at(line.item, "imei_id");
        else
            item["qty"] = std::int64_t(line.stepQty());
        json::value rate = typedNumber(line.rate);
        // The rate goes as typed, integer or decimal, and rate text that reads as no number posts
        // 0.
        item["rate"] = rate.is_null() ? json::value(std::int64_t(0)) : rate;
        // A discount is sent only when it is above 0, under the key for its kind. The server gets
        // the typed value, not the clamped discAmount.
        if (readNumber(line.discount).value_or(0) > 0)
            item[line.percent ? "discount_percent" : "discount"] = typedNumber(line.discount);
        items.push_back(std::move(item));
    }
    body["items"] = std::move(items);

    // The bill discount follows the same rule as a line discount: only above 0, and keyed by
    // billPercent.
    if (readNumber(billDiscount).value_or(0) > 0)
        body[billPercent ? "bill_discount_percent" : "bill_discount"] = typedNumber(billDiscount);

    if (exchangeOn) {
        json::object ex;
        // A missing brand posts as null; the key is not left out.
        ex["brand_id"] = exchangeBrand ? json::value(std::int64_t(*exchangeBrand)) : json::value();
        ex["model"] = json::js(exchangeModel.trimmed());
        if (const QString imei = exchangeImei.trimmed(); !imei.isEmpty())
            ex["imei1"] = json::js(imei);
        json::value v = typedNumber(exchangeValue);
        ex["value"] = v.is_null() ? json::value(std::int64_t(0)) : v;
        ex["add_to_stock"] = oldPhoneToStock;
        body["exchange"] = std::move(ex);
    }

    json::array payments;
    // The list is cleared first, so it holds only this call's rows.
    if (sentPayRows)
        sentPayRows->clear();
    for (qsizetype r = 0; r < pays.size(); ++r) {
        const Pay &p = pays[r];
        // Rows that are 0, below 0 or unreadable are dropped. sentPayRows maps each payment sent
        // to its row, so if only row 2 is sent, the list is {2}.
        if (readNumber(p.amount).value_or(0) <= 0)
            continue;
        json::object pay;
        pay["mode"] = json::js(p.mode);
        pay["amount"] = typedNumber(p.amount);
        if (const QString ref = p.reference.trimmed(); !ref.isEmpty())
            pay["reference"] = json::js(ref);
        payments.push_back(std::move(pay));
        if (sentPayRows)
            sentPayRows->append(int(r));
    }
    body["payments"] = std::move(payments);
    return body;
}

} // namespace sales
