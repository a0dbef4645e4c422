// The counter of the demo shop: stock to find by IMEI, name or barcode, bills that are stored
// and can be opened again, and the customers and suppliers with add and edit.

#include "fixtures.h"
#include "fixtures_invoice.h"
#include "fixtures_trace.h"

#include "base/format.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <memory>

namespace {

struct Phone {
    int imeiId;
    int productId;
    const char *brand;
    const char *name;
    const char *variant;
    const char *color;
    const char *imei1;
    const char *imei2;
    int price;
    int gst;
};

struct Accessory {
    int productId;
    const char *name;
    const char *barcode;
    int stock;
    int price;
    int gst;
};

const Phone phones[] = {
    {101, 11, "Samsung", "Galaxy A15 5G", "8/128", "Blue Black", "356789104567891",
     "356789104567899", 16999, 18},
    {102, 11, "Samsung", "Galaxy A15 5G", "8/128", "Light Blue", "356789104567917",
     "356789104567925", 16999, 18},
    {103, 12, "Samsung", "Galaxy S23 FE", "8/256", "Mint", "351234560012344", "351234560012351",
     49999, 18},
    {104, 21, "Redmi", "Note 13 5G", "6/128", "Arctic White", "862012345678903", "862012345678911",
     15499, 18},
    {105, 21, "Redmi", "Note 13 5G", "8/256", "Prism Gold", "862012345678929", "862012345678937",
     18999, 18},
    {106, 22, "Redmi", "13C", "4/128", "Starry Black", "866543210987652", "866543210987660", 8999,
     18},
    {107, 31, "Apple", "iPhone 15", "128 GB", "Black", "353912110456781", "353912110456799", 69900,
     18},
    {108, 32, "Apple", "iPhone 13", "128 GB", "Midnight", "352987654321096", "352987654321104",
     49900, 18},
    {109, 41, "Vivo", "Y28 5G", "6/128", "Crystal Purple", "869876543210985", "869876543210993",
     13999, 18},
    {110, 51, "OnePlus", "Nord CE4 Lite", "8/128", "Mega Blue", "867530912345674",
     "867530912345682", 19999, 18},
};

const Accessory accessories[] = {
    {201, "Type-C Fast Charger 25W", "8901234567890", 14, 499, 18},
    {202, "Tempered Glass (Galaxy A15)", "8901234500012", 40, 149, 18},
    {203, "Silicone Back Cover (iPhone 15)", "8901234500029", 18, 299, 18},
    {204, "boAt Rockerz 255 Neckband", "8904130890123", 9, 1299, 18},
    {205, "USB-C to Lightning Cable 1m", "8901234500036", 22, 399, 18},
    {206, "Mi 10000 mAh Power Bank", "6934177712345", 6, 1199, 18},
    {207, "Realme Buds T110", "6941399012345", 0, 1499, 18},
};

// Whole rupees as integers, like the real server writes them.
json::value amount(double v)
{
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return std::int64_t(r);
    return r;
}

json::object phoneHit(const Phone &p)
{
    return json::object{{"imei_id", p.imeiId},
                        {"product_id", p.productId},
                        {"product", json::object{{"id", p.productId},
                                                 {"type", "mobile"},
                                                 {"name", p.name},
                                                 {"brand", json::object{{"name", p.brand}}},
                                                 {"variant", p.variant},
                                                 {"color", p.color},
                                                 {"gst_rate", p.gst}}},
                        {"imei1", p.imei1},
                        {"imei2", p.imei2},
                        {"sale_price", p.price},
                        {"gst_rate", p.gst}};
}

json::object accessoryHit(const Accessory &a)
{
    return json::object{{"product_id", a.productId}, {"name", a.name},
                        {"barcode", a.barcode},      {"stock_qty", a.stock},
                        {"sale_price", a.price},     {"gst_rate", a.gst}};
}

json::object party(int id, const char *name, const char *mobile, const char *gstin,
                   const char *address, const char *state, double balance)
{
    json::object p{{"id", id},
                   {"name", name},
                   {"mobile", mobile},
                   {"email", nullptr},
                   {"gstin", *gstin ? json::value(gstin) : json::value()},
                   {"address", address},
                   {"city", "Pune"},
                   {"state_code", state},
                   {"balance_due", amount(balance)}};
    return p;
}

struct Store {
    std::vector<int> soldImeis;
    std::vector<json::object> sales;
    int nextSale = 142;
    json::array customers;
    json::array suppliers;
    int nextParty = 40;
};

std::shared_ptr<Store> makeStore()
{
    auto s = std::make_shared<Store>();
    // The customers of the demo's saved bills, and a few without bills yet.
    s->customers = json::array{
        party(11, "Aarav Deshmukh", "9822012345", "",
              "Flat 304, Shree Apartments, Kothrud, Pune 411038", "27", 0),
        party(12, "Priya Kulkarni", "9890456712", "", "22, Model Colony, Shivajinagar, Pune 411016",
              "27", 0),
        party(13, "Nikhil Traders", "9765432109", "27AAKFN4521M1Z3",
              "Shop 5, Market Yard, Gultekdi, Pune 411037", "27", 0),
        party(14, "Sneha Patil", "9561234567", "", "B-12, Baner Road, Baner, Pune 411045", "27", 0),
        party(15, "Rahul Iyer", "9845098450", "29ABCPI1234K1Z8",
              "HSR Layout, Sector 2, Bengaluru 560102", "29", 0),
        party(16, "Fatima Shaikh", "9011223344", "", "Lane 7, Kondhwa Khurd, Pune 411048", "27", 0),
        party(17, "Vikram Joshi", "9372201188", "", "Parihar Chowk, Aundh, Pune 411007", "27", 0),
        party(18, "Imran Shaikh", "9011223355", "", "Camp, MG Road", "27", 0),
        party(19, "Kavya Reddy", "9845012345", "", "Hinjewadi Phase 1", "29", 0),
        party(20, "Pooja Nair", "9876501234", "", "Viman Nagar", "27", 0),
    };
    s->customers[1].as_object()["email"] = "priya.k@example.in";
    s->customers[2].as_object()["email"] = "accounts@nikhiltraders.in";
    s->customers[4].as_object()["email"] = "rahul.iyer@example.in";
    s->suppliers = json::array{
        party(21, "Shree Ganesh Mobile Distributors", "9822098220", "27AAECS5678K1Z9",
              "Shop 12, Budhwar Peth", "27", 48500),
        party(22, "Metro Telecom LLP", "9561234567", "27AAHFM4321L1Z3", "Nana Peth", "27", 0),
        party(23, "Balaji Accessories Wholesale", "9850011223", "27ABCPB9876Q1Z7", "Raviwar Peth",
              "27", 7350),
        party(24, "Deccan Digital Pvt Ltd", "9049012345", "29AAGCD2468M1Z4", "SP Road, Bengaluru",
              "29", -1200),
    };
    s->suppliers[0].as_object()["opening_balance"] = 15000;
    s->suppliers[2].as_object()["opening_balance"] = 2500;
    return s;
}

bool contains(const QString &hay, const QString &needle)
{
    return hay.contains(needle, Qt::CaseInsensitive);
}

fake::Reply lookup(const Store &store, const fake::Request &r)
{
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    json::array hits;
    if (q.size() >= 2) {
        for (const Phone &p : phones) {
            if (std::find(store.soldImeis.begin(), store.soldImeis.end(), p.imeiId) !=
                store.soldImeis.end())
                continue;
            const QString title = QStringLiteral("%1 %2 %3 %4")
                                      .arg(QLatin1String(p.brand), QLatin1String(p.name),
                                           QLatin1String(p.variant), QLatin1String(p.color));
            if (contains(QLatin1String(p.imei1), q) || contains(QLatin1String(p.imei2), q) ||
                contains(title, q))
                hits.push_back(phoneHit(p));
        }
        for (const Accessory &a : accessories) {
            if (contains(QString::fromUtf8(a.name), q) || QLatin1String(a.barcode) == q)
                hits.push_back(accessoryHit(a));
        }
    }
    while (hits.size() > 12)
        hits.pop_back();
    return fake::Reply::json(json::object{{"data", hits}});
}

json::array *listOf(Store &store, const QString &kind)
{
    return kind == QLatin1String("suppliers") ? &store.suppliers : &store.customers;
}

// A customer owes what their bills still show as due; the shop owes a supplier the opening
// balance and what its purchase bills still show as due.
json::value withBalance(const QString &kind, json::value party)
{
    const int id = int(common::numOf(json::at(party, "id")));
    const bool supplier = kind == QLatin1String("suppliers");
    const json::array bills =
        supplier ? demo::trace::supplierPurchases(id) : demo::invoice::customerSales(id);
    double due = supplier ? common::numOf(json::at(party, "opening_balance")) : 0;
    for (const json::value &bill : bills)
        due += common::numOf(json::at(bill, "due"));
    party.as_object()["balance_due"] = amount(due);
    return party;
}

// The page of one party: the record with its bills.
json::object detailOf(const QString &kind, const json::value &party)
{
    json::object p = withBalance(kind, party).as_object();
    const int id = int(common::numOf(json::at(p, "id")));
    if (kind == QLatin1String("suppliers")) {
        p["purchased"] = amount(demo::trace::supplierPurchased(id));
        p["purchases"] = demo::trace::supplierPurchases(id);
    } else {
        p["sales"] = demo::invoice::customerSales(id);
    }
    return p;
}

fake::Reply validation(const QString &key, const QString &message)
{
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{json::ss(key), json::array{json::js(message)}}}}},
        422);
}

// The checks a real server makes on a party.
std::optional<fake::Reply> checkParty(const json::object &body)
{
    if (common::str(body, "name").trimmed().isEmpty())
        return validation(QStringLiteral("name"), QStringLiteral("The name field is required."));
    const QString mobile = common::str(body, "mobile");
    static const QRegularExpression tenDigits(QStringLiteral("^[6-9]\\d{9}$"));
    if (!mobile.isEmpty() && !tenDigits.match(mobile).hasMatch())
        return validation(QStringLiteral("mobile"),
                          QStringLiteral("Enter a valid 10-digit mobile number."));
    const QString gstin = common::str(body, "gstin");
    if (!gstin.isEmpty() && gstin.size() != 15)
        return validation(QStringLiteral("gstin"), QStringLiteral("GSTIN must be 15 characters."));
    return std::nullopt;
}

void installParties(fake::FakeServer &server, std::shared_ptr<Store> store, const QString &kind)
{
    const QString base = QStringLiteral("/") + kind;
    server.on("GET", base, [store, kind](const fake::Request &r) {
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array all;
        for (const auto &p : *listOf(*store, kind)) {
            const auto &o = p.as_object();
            if (q.isEmpty() || contains(common::str(o, "name"), q) ||
                contains(common::str(o, "mobile"), q))
                all.push_back(withBalance(kind, p));
        }
        const int perPage = 20;
        const int page = std::max(1, r.queryValue(QStringLiteral("page")).toInt());
        const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
        json::array rows;
        for (size_t i = size_t((page - 1) * perPage); i < all.size() && rows.size() < perPage; ++i)
            rows.push_back(all[i]);
        return fake::Reply::json(json::object{
            {"data", rows}, {"current_page", page}, {"last_page", last}, {"total", all.size()}});
    });
    server.on("GET", base + QStringLiteral("/*"), [store, kind](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        for (const auto &p : *listOf(*store, kind)) {
            if (common::str(p.as_object(), "id") == id)
                return fake::Reply::json(json::object{{"data", detailOf(kind, p)}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
    server.on("DELETE", base + QStringLiteral("/*"), [store, kind](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        json::array *list = listOf(*store, kind);
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (common::str(it->as_object(), "id") != id)
                continue;
            const json::object detail = detailOf(kind, *it);
            const json::array *bills =
                json::arrayAt(detail, kind == QLatin1String("suppliers") ? "purchases" : "sales");
            if (bills && !bills->empty())
                return fake::Reply::error(409, QStringLiteral("Cannot delete: this party has "
                                                              "bills."));
            list->erase(it);
            return fake::Reply::json(json::object{{"message", "Deleted"}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
    server.on("POST", base, [store, kind](const fake::Request &r) {
        json::object body = r.object();
        if (auto refused = checkParty(body))
            return *refused;
        json::object saved{{"id", store->nextParty++}};
        for (const auto &kv : body)
            saved[kv.key()] = kv.value();
        saved["balance_due"] = amount(common::numOf(body, "opening_balance"));
        listOf(*store, kind)->insert(listOf(*store, kind)->begin(), saved);
        return fake::Reply::json(json::object{{"data", saved}}, 201);
    });
    server.on("PUT", base + QStringLiteral("/*"), [store, kind](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        json::object body = r.object();
        if (auto refused = checkParty(body))
            return *refused;
        for (auto &p : *listOf(*store, kind)) {
            json::object &o = p.as_object();
            if (common::str(o, "id") != id)
                continue;
            for (const char *key : {"name", "mobile", "email", "address", "gstin"})
                o[key] = json::at(body, key) ? body.at(key) : json::value();
            if (json::at(body, "state_code"))
                o["state_code"] = body.at("state_code");
            if (json::at(body, "opening_balance"))
                o["opening_balance"] = body.at("opening_balance");
            return fake::Reply::json(json::object{{"data", o}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
}

double num(const json::value *v)
{
    return common::numOf(v);
}

// The server's own arithmetic for a new bill, kept small: rates include GST unless told not
// to, discounts come off the line and then the bill, the payable is whole rupees.
fake::Reply saveSale(Store &store, const fake::Request &r)
{
    const json::object body = r.object();
    const json::array *items = json::arrayAt(body, "items");
    if (!items || items->empty())
        return validation(QStringLiteral("items"), QStringLiteral("Add at least one item."));
    json::array saleItems;
    double subtotal = 0;
    double tax = 0;
    const bool inclusive = !json::at(body, "tax_inclusive") || body.at("tax_inclusive").as_bool();
    for (size_t i = 0; i < items->size(); ++i) {
        const json::object &it = (*items)[i].as_object();
        const double rate = num(json::at(it, "rate"));
        const double qty = json::at(it, "imei_id") ? 1 : std::max(1.0, num(json::at(it, "qty")));
        double disc = num(json::at(it, "discount"));
        if (const json::value *pct = json::at(it, "discount_percent"))
            disc = rate * qty * num(pct) / 100;
        if (disc > rate * qty)
            return validation(QStringLiteral("items.%1.discount").arg(i),
                              QStringLiteral("The discount is more than the line amount."));
        const double net = rate * qty - disc;
        subtotal += net;
        QString name = QStringLiteral("Item");
        for (const Phone &p : phones)
            if (json::at(it, "imei_id") && num(json::at(it, "imei_id")) == p.imeiId) {
                name = QStringLiteral("%1 %2 (%3)")
                           .arg(QLatin1String(p.brand), QLatin1String(p.name),
                                QLatin1String(p.variant));
                store.soldImeis.push_back(p.imeiId);
            }
        for (const Accessory &a : accessories)
            if (num(json::at(it, "product_id")) == a.productId)
                name = QString::fromUtf8(a.name);
        if (!inclusive)
            tax += std::round(net * 18) / 100;
        json::object line = it;
        line["product_name"] = json::js(name);
        line["total"] = amount(net);
        saleItems.push_back(line);
    }
    double billDisc = num(json::at(body, "bill_discount"));
    if (const json::value *pct = json::at(body, "bill_discount_percent"))
        billDisc = subtotal * num(pct) / 100;
    double exchange = 0;
    if (const json::object *ex = json::objectAt(body, "exchange"))
        exchange = num(json::at(*ex, "value"));
    const double total = std::round(subtotal - billDisc + tax - exchange);
    double paid = 0;
    if (const json::array *pays = json::arrayAt(body, "payments"))
        for (const auto &p : *pays)
            paid += num(json::at(p.as_object(), "amount"));
    const int id = store.nextSale++;
    const json::value date = json::at(body, "invoice_date")
                                 ? body.at("invoice_date")
                                 : json::value(json::js(common::ymd(QDate::currentDate())));
    json::object sale{
        {"id", id},
        {"invoice_no", json::js(QStringLiteral("SM/24-25/%1").arg(id, 4, 10, QLatin1Char('0')))},
        {"invoice_date", date},
        {"items", saleItems},
        {"subtotal", amount(subtotal)},
        {"discount", amount(billDisc)},
        {"total", amount(total)},
        {"paid", amount(paid)},
        {"balance_due", amount(std::max(0.0, total - paid))},
        {"status", total - paid > 0 ? "due" : "paid"}};
    if (const json::object *c = json::objectAt(body, "customer")) {
        sale["customer"] = *c;
        sale["customer_name"] = c->contains("name") ? c->at("name") : json::value("");
    }
    if (const json::value *pays = json::at(body, "payments"))
        sale["payments"] = *pays;
    store.sales.push_back(sale);
    demo::invoice::addSale(sale);
    return fake::Reply::json(json::object{{"data", sale}}, 201);
}

const demo::Registrar sales(30, [](fake::FakeServer &server) {
    auto store = makeStore();
    server.on("GET", "/lookup", [store](const fake::Request &r) { return lookup(*store, r); });
    server.on("POST", "/sales", [store](const fake::Request &r) { return saveSale(*store, r); });
    server.on("GET", "/sales/*", [store](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        for (const auto &sale : store->sales) {
            if (common::str(sale, "id") == id)
                return fake::Reply::json(json::object{{"data", sale}});
        }
        return fake::Reply::error(404, QStringLiteral("This bill was not found."));
    });
    installParties(server, store, QStringLiteral("customers"));
    installParties(server, store, QStringLiteral("suppliers"));
});

} // namespace
