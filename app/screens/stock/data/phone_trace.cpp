/*
 * Works out, from one stock unit's JSON record and the sale details fetched for it, what the IMEI
 * search's phone card shows. Choosing the phone's sale runs in two passes: pickSale keeps only
 * sales with a line holding the phone, as lineHolding judges it through its Holds verdict, and
 * pickHit falls back to namesPhone, which walks a whole sale record for the phone's codes outside
 * the exchange keys. Every function only reads the maps it is given and none keeps state between
 * calls.
 */
#include "screens/stock/data/phone_trace.h"

#include "base/format.h"
#include "screens/products/data/product_names.h"

#include <QRegularExpression>

namespace stock {

namespace {

const QString inStock = QStringLiteral("in_stock");
const QString sold = QStringLiteral("sold");
const QString returned = QStringLiteral("returned");

// The text of an id for comparison: numbers and numeric text compare alike ("5" and 5).
QString idText(const json::value *v)
{
    return v ? common::str(*v) : QString();
}

} // namespace

// Lines are read in order. A line matches when the unit's IMEI 1 equals the line's imei1 or imei2
// (taken from its "imei" map when it has one, else from the line itself), or when the unit's id
// text equals the line's imei_id. A still-sold match returns at once, while a fully returned one
// is only remembered, so a bill that took the phone back and sold it again on a later line reports
// Sold.
const json::object *lineHolding(const json::object &sale, const json::object &unit, Holds *how)
{
    if (how)
        *how = Holds::No;
    const json::array *items = json::arrayAt(sale, "items");
    if (!items)
        return nullptr;
    const QString imei = imeiOf(unit);
    const QString unitId = idText(json::first(unit, {"id"}));
    const json::object *cameBack = nullptr;
    for (const json::value &v : *items) {
        if (!v.is_object())
            continue;
        const json::object &item = v.get_object();
        const json::object *imeiMap = json::objectAt(item, "imei");
        const json::object &codes = imeiMap ? *imeiMap : item;
        // An empty IMEI or id is never compared, so a unit with neither matches no line.
        const bool match = (!imei.isEmpty() && (common::str(codes, "imei1") == imei ||
                                                common::str(codes, "imei2") == imei)) ||
                           (!unitId.isEmpty() && idText(json::first(item, {"imei_id"})) == unitId);
        if (!match)
            continue;
        const json::value *qtyValue = json::first(item, {"qty"});
        const double qty = qtyValue ? common::numOf(*qtyValue) : 1;
        const double back = common::numOf(json::first(item, {"returned_qty"}));
        // A line came back in full only when returned_qty is positive and at least qty: qty 2 with
        // returned_qty 1 is still sold, and qty 1 with returned_qty 1 came back.
        if (!(back > 0 && back >= qty)) {
            if (how)
                *how = Holds::Sold;
            return &item;
        }
        if (!cameBack)
            cameBack = &item;
    }
    if (cameBack && how)
        *how = Holds::CameBack;
    return cameBack;
}

QString statusOf(const json::object &unit)
{
    return common::str(unit, "status");
}

QString imeiOf(const json::object &unit)
{
    return common::str(unit, "imei1");
}

std::optional<json::object> givenSale(const json::object &unit)
{
    if (const json::object *sale = json::objectAt(unit, "sale"))
        return *sale;
    return std::nullopt;
}

bool needsSearch(const json::object &unit)
{
    // The sale is looked up only when the record carries none, the phone is out of stock and it
    // has an IMEI 1 to search by; an empty status counts as out of stock here.
    return !givenSale(unit) && statusOf(unit) != inStock && !imeiOf(unit).isEmpty();
}

QString traceKey(const json::object &unit)
{
    // Id text and IMEI 1 joined by "|": id 5 with IMEI 1 "123" gives "5|123", and a unit without
    // an id gives "|123".
    return idText(json::at(unit, "id")) + u'|' + imeiOf(unit);
}

QString titleOf(const json::object &unit)
{
    const json::value *product = json::at(unit, "product");
    QString title;
    // A product map goes through the products title rule, a bare string is used as it is, and any
    // other kind of value, or none, falls to product_name.
    if (product && product->is_object())
        title = products::productTitle(product->get_object());
    else if (product && product->is_string())
        title = common::str(*product);
    else
        title = common::str(unit, "product_name");
    return title.isEmpty() ? QStringLiteral("Phone") : title;
}

json::value brandIdOf(const json::object &unit)
{
    if (const json::object *product = json::objectAt(unit, "product"))
        return products::brandIdOf(*product);
    // Without a product map the title is wrapped as a map's name, so the same brand rule runs on
    // it.
    return products::brandIdOf(json::object{{"name", json::js(titleOf(unit))}});
}

json::value productIdOf(const json::object &unit)
{
    if (const json::value *id = json::first(unit, {"product_id"}))
        return *id;
    if (const json::object *product = json::objectAt(unit, "product"))
        if (const json::value *id = json::first(*product, {"id"}))
            return *id;
    return nullptr;
}

json::object purchaseOf(const json::object &unit)
{
    const json::object *purchase = json::objectAt(unit, "purchase");
    return purchase ? *purchase : json::object{};
}

QString supplierOf(const json::object &unit)
{
    const json::object purchase = purchaseOf(unit);
    // A supplier map ends the search with its name; only otherwise are a supplier given as plain
    // text and the purchase's supplier_name read, and the unit's own supplier_name last.
    if (const json::object *supplier = json::objectAt(purchase, "supplier"))
        return common::str(*supplier, "name");
    if (const json::value *v = json::first(purchase, {"supplier", "supplier_name"}))
        return common::str(*v);
    return common::str(unit, "supplier_name");
}

// The pointer points into the unit or its purchase map, so it is valid only while that unit lives.
const json::value *costOf(const json::object &unit)
{
    if (const json::value *v = json::first(unit, {"purchase_price", "purchase_rate"}))
        return v;
    if (const json::object *purchase = json::objectAt(unit, "purchase"))
        return json::first(*purchase, {"rate"});
    return nullptr;
}

QString purchaseLine(const json::object &unit)
{
    const json::object purchase = purchaseOf(unit);
    QStringList parts;
    if (const QString no = common::str(purchase, "bill_no"); !no.isEmpty())
        parts << QStringLiteral("Bill ") + no;
    else if (const json::value *id = json::first(purchase, {"id"}))
        parts << QStringLiteral("Bill #") + common::str(*id);
    if (const json::value *date = json::first(purchase, {"bill_date"}))
        parts << common::niceDate(*date);
    // Drops any part that came out empty, so no stray separator is joined.
    parts.removeAll(QString());
    return parts.isEmpty() ? QStringLiteral("Purchase details not available")
                           : parts.join(QStringLiteral(" • "));
}

QString customerOf(const json::object &sale)
{
    QString name;
    if (const json::object *customer = json::objectAt(sale, "customer"))
        name = common::str(*customer, "name");
    if (name.isEmpty())
        name = common::str(sale, "customer_name");
    return name.isEmpty() ? QStringLiteral("Walk-in") : name;
}

std::optional<double> saleAmountOf(const json::object &sale, const json::object &unit)
{
    // A bill may hold other phones and accessories: its total is what the customer paid for
    // all of them, not for this phone.
    if (const json::object *line = lineHolding(sale, unit)) {
        // A line's own total or amount is taken as it is; price times quantity is only the
        // fallback.
        if (const json::value *amount = json::first(*line, {"total", "amount"}))
            return common::numOf(*amount);
        // A line that carries only its price: the price of the pieces it holds.
        const json::value *price = json::first(*line, {"price", "rate"});
        if (!price)
            return std::nullopt;
        const json::value *qty = json::first(*line, {"qty"});
        // Example: price 250 with qty 2 gives 500; with no qty it gives 250.
        return common::numOf(*price) * (qty ? common::numOf(*qty) : 1.0);
    }
    if (const json::value *total = json::first(sale, {"total", "grand_total"}))
        return common::numOf(*total);
    return std::nullopt;
}

QString saleLine(const json::object &sale)
{
    // The invoice number goes first even when empty and is dropped below with the other empty
    // parts: no number and a date leave only the date.
    QStringList parts{common::str(sale, "invoice_no")};
    if (const json::value *date = json::first(sale, {"invoice_date", "date"}))
        parts << common::niceDate(*date);
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" • "));
}

QString afterSaleLine(const QString &status)
{
    if (status == QLatin1String("defective"))
        return QStringLiteral("Marked defective after a replacement");
    if (status == returned)
        return QStringLiteral("Returned by the customer");
    if (status == QLatin1String("replaced"))
        return QStringLiteral("Swapped for another phone");
    return QStringLiteral("Current status");
}

QDateTime readMoment(const json::value *v)
{
    if (!v || !v->is_string())
        return {};
    return common::serverTime(common::str(*v));
}

QString daysHeld(const json::object &unit, const std::optional<json::object> &sale,
                 const QDateTime &now)
{
    const json::object purchase = purchaseOf(unit);
    const QDateTime start = readMoment(json::at(purchase, "bill_date"));
    if (!start.isValid())
        return QStringLiteral("—");
    QDateTime end;
    if (sale)
        end = readMoment(json::first(*sale, {"invoice_date", "date"}));
    if (!end.isValid())
        end = now;
    // Integer division cuts toward zero: 23 hours are 0 days.
    const qint64 days = start.msecsTo(end) / (qint64(24) * 3600 * 1000);
    // Only exactly 1 takes the singular: 0 and 2 read "0 days" and "2 days".
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

Steps stepsFor(const QString &status)
{
    Steps s;
    if (status == inStock) {
        s.purchaseLast = true;
        return s;
    }
    s.sale = true;
    // Every status but in_stock shows the sale step; sold ends the line there.
    if (status == sold) {
        s.saleLast = true;
        return s;
    }
    // Any other status, an empty one included, adds the after-sale step with neither last flag
    // set.
    s.afterSale = true;
    return s;
}

Holds holds(const json::object &sale, const json::object &unit)
{
    Holds found = Holds::No;
    lineHolding(sale, unit, &found);
    return found;
}

std::optional<QList<json::object>> saleRows(const json::value &reply)
{
    const json::value *rows = &reply;
    if (reply.is_object()) {
        // A map without rows lists no sales; rows of another kind are no answer.
        rows = json::first(reply.get_object(), {"data"});
        if (!rows)
            return QList<json::object>{};
    }
    // A string or number reply, or a "data" of another kind, is no answer at all, unlike an empty
    // list.
    if (!rows->is_array())
        return std::nullopt;
    QList<json::object> out;
    // Non-map rows are skipped, so a list of only numbers gives an empty list, not nullopt.
    for (const json::value &r : rows->get_array())
        if (r.is_object())
            out << r.get_object();
    return out;
}

std::optional<json::object> saleDetail(const json::value &reply)
{
    if (const json::object *data = json::objectAt(reply, "data"))
        return *data;
    if (reply.is_object())
        return reply.get_object();
    return std::nullopt;
}

std::optional<json::object> pickSale(const QList<std::optional<json::object>> &details,
                                     const json::object &unit)
{
    const QString status = statusOf(unit);
    // A sold phone wants a line still sold and a returned one a line that came back; for replaced,
    // defective or any other status the first sale that holds it is taken.
    const Holds wanted = status == sold       ? Holds::Sold
                         : status == returned ? Holds::CameBack
                                              : Holds::No;
    std::optional<json::object> anyHolder;
    for (const auto &detail : details) {
        if (!detail)
            continue;
        const Holds h = holds(*detail, unit);
        if (h == Holds::No)
            continue;
        // Example: a returned phone with details [A holds it sold, B holds it came back] gets B;
        // with only A, A is kept as the fallback and returned.
        if (wanted == Holds::No || h == wanted)
            return detail;
        if (!anyHolder)
            anyHolder = detail;
    }
    return anyHolder;
}

namespace {

// Recurses through maps and arrays; array elements keep the key of their array, so every value
// listed under a key ending in imei_id is compared with the stock id.
bool namesPhoneIn(const json::value &v, std::string_view key, const QStringList &imeis,
                  const QString &unitId, int depth)
{
    // Records nest a few levels at most; anything deeper is not the server's shape.
    if (depth > 8)
        return false;
    if (v.is_object()) {
        for (const auto &kv : v.get_object()) {
            // Old phones taken in exchange were bought on that bill, not sold on it.
            if (kv.key() == "exchanges" || kv.key() == "exchange")
                continue;
            if (namesPhoneIn(kv.value(), kv.key(), imeis, unitId, depth + 1))
                return true;
        }
        return false;
    }
    if (v.is_array()) {
        for (const json::value &e : v.get_array())
            if (namesPhoneIn(e, key, imeis, unitId, depth + 1))
                return true;
        return false;
    }
    if (v.is_null())
        return false;
    // Scalars compare by their trimmed text and must equal a code exactly: a note holding the IMEI
    // among other words does not match.
    const QString text = common::str(v).trimmed();
    if (text.isEmpty())
        return false;
    // A key ending in imei_id (imei_id, new_imei_id) compares only with the stock id and never
    // with an IMEI; every other key compares only with the IMEIs.
    if (key.size() >= 7 && key.substr(key.size() - 7) == "imei_id")
        return !unitId.isEmpty() && text == unitId;
    return imeis.contains(text);
}

} // namespace

bool namesPhone(const json::object &sale, const json::object &unit)
{
    // Unlike lineHolding, both of the unit's IMEIs are looked for, each trimmed.
    QStringList imeis;
    for (const char *k : {"imei1", "imei2"}) {
        const QString imei = common::str(unit, k).trimmed();
        if (!imei.isEmpty())
            imeis << imei;
    }
    const QString unitId = idText(json::first(unit, {"id"}));
    if (imeis.isEmpty() && unitId.isEmpty())
        return false;
    for (const auto &kv : sale) {
        if (kv.key() == "exchanges" || kv.key() == "exchange")
            continue;
        if (namesPhoneIn(kv.value(), kv.key(), imeis, unitId, 1))
            return true;
    }
    return false;
}

std::optional<json::object> pickHit(const QList<std::optional<json::object>> &details,
                                    const json::object &unit)
{
    // The strict test goes first: a line holding the phone beats a mere mention, even one in an
    // earlier sale.
    if (auto sale = pickSale(details, unit))
        return sale;
    for (const auto &detail : details)
        if (detail && namesPhone(*detail, unit))
            return detail;
    return std::nullopt;
}

} // namespace stock
