// The routes of each shop's saved bills (fixtures_invoice_store.h): the sales list with search
// and period, full bills, payments against a balance, returns with credit notes and phone
// replacements.

#include "fixtures_invoice_store.h"

#include "base/format.h"
#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"

#include <QDate>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace demo::invoice::kept;
// Amounts go out as integers when they are whole rupees, as the server sends them.
using demo::amount;
namespace figures = demo::figures;

// Matches a bill when the query, compared without case, is part of its invoice number, customer
// name or mobile, or of any item's IMEIs or product name. An empty query matches every bill.
bool matches(const json::object &sale, const QString &q)
{
    if (q.isEmpty())
        return true;
    const QString needle = q.toLower();
    QStringList hay{common::str(sale, "invoice_no"), common::str(sale, "customer_name"),
                    common::str(sale, "customer_mobile")};
    // Bills without an items array are searched on their own three fields only.
    if (const json::array *items = json::arrayAt(sale, "items")) {
        for (const json::value &it : *items) {
            if (const json::object *imei = json::objectAt(it, "imei")) {
                hay << common::str(*imei, "imei1") << common::str(*imei, "imei2");
            }
            if (it.is_object())
                hay << common::str(it.get_object(), "product_name");
        }
    }
    for (const QString &h : hay)
        if (h.toLower().contains(needle))
            return true;
    return false;
}

// Answers GET /sales: it walks the shop's bills in the store's order, keeps those inside the
// optional from/to dates and matching q, and returns one page of ten list rows with the paging
// figures.
fake::Reply listSales(const fake::Request &r)
{
    Store &shop = store(demo::shopKey(r));
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    // A missing or malformed date gives an invalid QDate, which leaves that end of the period
    // open.
    const QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    std::vector<const json::object *> hits;
    for (int id : shop.order) {
        const json::object &sale = shop.sales[id];
        const QDate d = dateOf(sale);
        // Both ends are inclusive: a bill dated on from or on to is kept.
        if (from.isValid() && d < from)
            continue;
        if (to.isValid() && d > to)
            continue;
        if (!matches(sale, q))
            continue;
        hits.push_back(&sale);
    }
    const int perPage = 10;
    // Rounds up, so 23 hits give (23 + 9) / 10 = 3 pages. With no hits it is still 1, which keeps
    // the clamp below valid, because std::clamp needs its low bound at or below its high bound.
    const int last = std::max<int>(1, int((hits.size() + perPage - 1) / perPage));
    // A missing or non-numeric page reads as 0 and becomes 1. Page 7 of 3 becomes 3, which then
    // covers hits 20 to 22.
    const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
    json::array data;
    for (size_t i = size_t(page - 1) * perPage; i < hits.size() && i < size_t(page) * perPage; ++i)
        data.push_back(listRow(*hits[i]));
    return fake::Reply::json(json::object{{"data", data},
                                          {"current_page", page},
                                          {"last_page", last},
                                          {"per_page", perPage},
                                          {"total", hits.size()}});
}

// A 422 reply naming the field: the message appears at the top and again as the only entry in that
// field's errors array.
fake::Reply validation(const QString &message, const char *field)
{
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{field, json::array{json::js(message)}}}}},
        422);
}

// Works out paid and due again from the whole payments list rather than adjusting the old figures.
// The bill must already have a payments array, because it is dereferenced without a check.
void settle(json::object &sale)
{
    double paid = 0;
    for (const json::value &p : *json::arrayAt(sale, "payments"))
        paid += common::numOf(json::at(p, "amount"));
    const double total = common::numOf(json::at(sale, "total"));
    // Due never goes below zero. For example, a total of 1000 with payments of 400 and 650 gives a
    // due of 0, not -50.
    const double due = std::max(0.0, round2(total - paid));
    sale["paid"] = amount(paid);
    sale["due"] = amount(due);
    // balance_due is refreshed only on bills that already carry it, so no bill gains the field
    // here.
    if (sale.contains("balance_due"))
        sale["balance_due"] = amount(due);
    const QString status = common::str(sale, "status");
    // A returned, part-returned or cancelled status is kept. Any other bill becomes paid at a due
    // of 0, and due otherwise.
    if (status != QLatin1String("returned") && status != QLatin1String("cancelled") &&
        status != QLatin1String("part_returned"))
        sale["status"] = due <= 0 ? "paid" : "due";
}

// Records a payment against the balance. It checks the amount first, then appends the payment and
// settles the bill, so the reply's bill figures already include this payment.
fake::Reply collect(Store &shop, json::object &sale, const fake::Request &r)
{
    const json::object &body = r.object();
    const figures::Figure sent = figures::read(json::at(body, "amount"), figures::price,
                                               QStringLiteral("amount"), std::nullopt);
    if (!sent)
        return validation(sent.problem, "amount");
    const double a = sent.value;
    const double due = common::numOf(json::at(sale, "due"));
    // The half-paisa margin absorbs rounding. With 250.00 due, 250.004 is accepted and 250.01 is
    // refused.
    if (a > due + 0.005)
        return validation(QStringLiteral("The amount cannot be more than the balance due of %1.")
                              .arg(common::money(due)),
                          "amount");
    // Payment ids come from the shop's own counter, which is advanced after each use. The mode
    // defaults to cash when it is not sent.
    json::object pay{
        {"id", shop.nextPaymentId++},
        {"mode", json::js(common::str(body, "mode").isEmpty() ? QStringLiteral("cash")
                                                              : common::str(body, "mode"))},
        {"amount", amount(a)}};
    if (const QString ref = common::str(body, "reference"); !ref.isEmpty())
        pay["reference"] = json::js(ref);
    pay["date"] = json::js(common::ymd(QDate::currentDate()));
    sale["payments"].as_array().push_back(pay);
    settle(sale);
    return fake::Reply::json(json::object{{"message", "Payment recorded"}, {"data", pay}}, 201);
}

// Records a return. Every line is checked before takeReturn is called, so a bad line leaves the
// bill and stock as they were.
fake::Reply returnRoute(const QString &key, Store &shop, json::object &sale, const fake::Request &r)
{
    const json::object &body = r.object();
    const json::array *lines = json::arrayAt(body, "items");
    // A missing or empty items list is refused before anything else.
    if (!lines || lines->empty())
        return validation(QStringLiteral("Select at least one item to return."), "items");
    if (common::str(sale, "status") == QLatin1String("cancelled"))
        return validation(QStringLiteral("This bill was cancelled."), "items");
    std::vector<std::pair<QString, int>> taking;
    std::map<QString, int> asked;
    for (const json::value &line : *lines) {
        const QString itemId = common::str(json::at(line, "sale_item_id"));
        const figures::Figure pieces = figures::read(json::at(line, "qty"), figures::pieces,
                                                     QStringLiteral("quantity"), std::nullopt);
        if (!pieces)
            return validation(pieces.problem, "items");
        const int qty = int(pieces.value);
        const json::object *item = itemOf(sale, itemId);
        if (!item)
            return validation(QStringLiteral("The item is not on this bill."), "items");
        // What can still come back is the sold quantity less what has already been returned.
        const int left = int(common::numOf(json::at(*item, "qty")) -
                             common::numOf(json::at(*item, "returned_qty")));
        // Requests are added up per bill line, so repeated lines for one item count together. With
        // 3 sold and 1 returned, lines of 1 and then 2 fail on the second, since 3 is more than
        // the 2 left.
        asked[itemId] += qty;
        if (asked[itemId] > left)
            return validation(QStringLiteral("Only %1 of this item can be returned.").arg(left),
                              "items");
        taking.emplace_back(itemId, qty);
    }
    // No more than the pieces are worth, which is what their credit note gives back.
    const double most = worthOf(sale, taking);
    const figures::Figure refund = figures::read(json::at(body, "refund_amount"), figures::money,
                                                 QStringLiteral("refund amount"));
    if (!refund)
        return validation(refund.problem, "refund_amount");
    if (refund.value > most + 0.005)
        return validation(
            QStringLiteral("The refund cannot be more than %1.").arg(common::money(most)),
            "refund_amount");
    // The refund mode defaults to cash, and the reason is trimmed before it is stored.
    const QString mode = common::str(body, "refund_mode");
    const QString note = takeReturn(key, shop, sale, taking, refund.value,
                                    mode.isEmpty() ? QStringLiteral("cash") : mode,
                                    common::str(body, "reason").trimmed(), QDate::currentDate());
    return fake::Reply::json(
        json::object{{"message", "Return recorded"},
                     {"data", json::object{{"credit_note_no", json::js(note)},
                                           {"refund_amount", amount(refund.value)}}}},
        201);
}

// The shop's phones on the shelf that can stand in for a sold one: the same model first.
json::array replacementOptions(const QString &key, const json::object &item)
{
    json::array out;
    // The sold phone itself is left out, so it can never be offered as its own replacement.
    const QString sold = common::str(json::at(item, "imei_id"));
    for (const json::value &o : demo::stock::phonesOnShelf(key))
        if (common::str(json::at(o, "imei_id")) != sold)
            out.push_back(o);
    const QString soldProduct = common::str(item, "product_id");
    // stable_partition keeps the shelf order inside each group: first the phones of the sold
    // product, then the others.
    std::stable_partition(out.begin(), out.end(), [&](const json::value &o) {
        return common::str(json::at(o, "product_id")) == soldProduct;
    });
    return out;
}

// Accepts only a phone that replacementOptions currently lists for this item. An id that is not
// among them, including the sold phone, gets a 422 rather than a 404.
fake::Reply replace(const QString &key, json::object &sale, const QString &itemId,
                    const fake::Request &r)
{
    const json::object &body = r.object();
    const QString newId = common::str(json::at(body, "new_imei_id"));
    if (newId.isEmpty())
        return validation(QStringLiteral("Choose the replacement phone."), "new_imei_id");
    json::object *item = itemOf(sale, itemId);
    if (!item)
        return fake::Reply::error(404, QStringLiteral("The item is not on this bill."));
    for (const json::value &o : replacementOptions(key, *item)) {
        if (common::str(json::at(o, "imei_id")) != newId)
            continue;
        const std::optional<demo::stock::Phone> phone =
            demo::stock::phone(key, demo::figures::idOf(json::at(o, "imei_id")));
        swapPhone(key, sale, *item, *phone, common::str(body, "old_status"),
                  common::str(body, "reason").trimmed(), QDate::currentDate());
        // The reply carries only the id of the item that was replaced.
        return fake::Reply::json(json::object{{"message", "Phone replaced"},
                                              {"data", json::object{{"id", item->at("id")}}}});
    }
    return validation(QStringLiteral("That phone is no longer in stock."), "new_imei_id");
}

// "/sales/1042/items/10421/replace" -> {"1042", "items", "10421", "replace"}
QStringList segments(const QString &path)
{
    // SkipEmptyParts stops a trailing or doubled slash from adding an empty segment that would
    // change the segment count.
    return path.mid(QStringLiteral("/sales/").size()).split(u'/', Qt::SkipEmptyParts);
}

// A non-numeric id finds nothing, and the routes answer such a request with a 404.
json::object *find(Store &shop, const QString &id)
{
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    return ok ? find(shop, n) : nullptr;
}

// The bill is looked up before the rest of the path is read, so an unknown bill answers "Sale not
// found." even on its sub-paths.
fake::Reply getSale(const fake::Request &r)
{
    const QString key = demo::shopKey(r);
    const QStringList s = segments(r.path);
    json::object *sale = s.isEmpty() ? nullptr : find(store(key), s.first());
    if (!sale)
        return fake::Reply::error(404, QStringLiteral("Sale not found."));
    // A lone id returns the whole bill in a data envelope. The only other GET is the four-part
    // replacement-options path.
    if (s.size() == 1)
        return fake::Reply::json(json::object{{"data", *sale}});
    if (s.size() == 4 && s[1] == QLatin1String("items") &&
        s[3] == QLatin1String("replacement-options")) {
        if (const json::object *item = itemOf(*sale, s[2]))
            return fake::Reply::json(json::object{{"data", replacementOptions(key, *item)}});
        return fake::Reply::error(404, QStringLiteral("The item is not on this bill."));
    }
    return fake::Reply::error(404, QStringLiteral("Not found."));
}

// Dispatches the POSTs under a bill by the shape of the path: /payments, /return and
// /items/{id}/replace. Any other shape gets a 404.
fake::Reply postToSale(const fake::Request &r)
{
    const QString key = demo::shopKey(r);
    Store &shop = store(key);
    const QStringList s = segments(r.path);
    json::object *sale = s.isEmpty() ? nullptr : find(shop, s.first());
    if (!sale)
        return fake::Reply::error(404, QStringLiteral("Sale not found."));
    if (s.size() == 2 && s[1] == QLatin1String("payments"))
        return collect(shop, *sale, r);
    if (s.size() == 2 && s[1] == QLatin1String("return"))
        return returnRoute(key, shop, *sale, r);
    if (s.size() == 4 && s[1] == QLatin1String("items") && s[3] == QLatin1String("replace"))
        return replace(key, *sale, s[2], r);
    return fake::Reply::error(404, QStringLiteral("Not found."));
}

// Every bill of a shop, also one made at the counter (see addSale), is answered from its store.
const demo::Registrar invoiceRoutes(40, [](fake::FakeServer &server) {
    server.on("GET", "/sales", listSales);
    server.on("POST", "/sales/*", postToSale);
    server.on("GET", "/sales/*", getSale);
});

} // namespace
