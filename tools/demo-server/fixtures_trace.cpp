// Each shop's phones by IMEI (GET /stock/imeis), read from its stock: every phone it has ever
// had, with the purchase bill it came in on (or the day of the opening stock) and its state now. A
// phone that a replacement took off its bill carries that bill, since no search of the bills can
// find it there any more; for the others the phone card looks for the bill itself.

#include "fixtures.h"
#include "fixtures_invoice.h"
#include "fixtures_purchases.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"

#include "base/format.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

json::value money(double v)
{
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return std::int64_t(r);
    return r;
}

// The bill as a phone's record carries it.
json::object saleSummary(const json::object &sale)
{
    json::object out;
    for (const char *key :
         {"id", "invoice_no", "invoice_date", "customer", "customer_name", "total"})
        if (const json::value *v = json::at(sale, key))
            out[key] = *v;
    return out;
}

json::object unitOf(const QString &shop, const demo::stock::Phone &p)
{
    const json::object product = demo::stock::onLine(shop, p.product);
    json::object unit{{"id", p.id},
                      {"imei1", json::js(p.imei1)},
                      {"imei2", json::js(p.imei2)},
                      {"status", json::js(p.status)},
                      {"product_id", p.product},
                      {"product", product}};
    // A phone of the opening stock came in on no bill the shop keeps: only its day is known.
    json::object purchase = demo::purchases::forPhone(shop, p.purchase, p.rate);
    if (purchase.empty())
        purchase = json::object{{"bill_date", json::js(p.in.toString(Qt::ISODate))},
                                {"rate", money(p.rate)}};
    unit["purchase"] = purchase;
    unit["purchase_rate"] = money(p.rate);
    if (p.swapped && p.sale)
        if (const std::optional<json::object> sale = demo::invoice::find(shop, p.sale))
            unit["sale"] = saleSummary(*sale);
    return unit;
}

fake::Reply listUnits(const fake::Request &r)
{
    const QString shop = demo::shopKey(r);
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    const QString status = r.queryValue(QStringLiteral("status"));
    std::vector<demo::stock::Phone> phones = demo::stock::phones(shop);
    // The phones that moved last first.
    std::stable_sort(phones.begin(), phones.end(),
                     [](const demo::stock::Phone &a, const demo::stock::Phone &b) {
                         return a.moved != b.moved ? a.moved > b.moved : a.id > b.id;
                     });
    json::array hits;
    for (const demo::stock::Phone &p : phones) {
        if (!status.isEmpty() && p.status != status)
            continue;
        if (!q.isEmpty() && !p.imei1.contains(q) && !p.imei2.contains(q))
            continue;
        hits.push_back(unitOf(shop, p));
    }
    const int perPage = 10;
    const int last = std::max(1, int((hits.size() + perPage - 1) / perPage));
    const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
    json::array rows;
    for (size_t i = size_t(page - 1) * perPage; i < hits.size() && rows.size() < perPage; ++i)
        rows.push_back(hits[i]);
    return fake::Reply::json(json::object{
        {"data", rows}, {"current_page", page}, {"last_page", last}, {"total", hits.size()}});
}

const demo::Registrar traceRoutes(60, [](fake::FakeServer &server) {
    server.on("GET", "/stock/imeis", listUnits);
});

} // namespace
