// The counter of the demo shop: stock to find by IMEI, name or barcode, bills made as a real
// shop makes them (GST split from the prices, HSN, IMEI and quantity on each line, numbers in the
// series of the saved bills) and kept with the saved bills, and the customers and suppliers
// with add and edit. Every shop has its own; a shop registered in the run starts empty.

#include "fixtures.h"
#include "fixtures_invoice.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"
#include "fixtures_trace.h"

#include "base/format.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

struct Phone {
    int imeiId;
    int productId;
    int brandId; // in the lookup list of brands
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
    const char *hsn;
};

const Phone phones[] = {
    {101, 11, 1, "Samsung", "Galaxy A15 5G", "8/128", "Blue Black", "356789104567891",
     "356789104567899", 16999, 18},
    {102, 11, 1, "Samsung", "Galaxy A15 5G", "8/128", "Light Blue", "356789104567917",
     "356789104567925", 16999, 18},
    {103, 12, 1, "Samsung", "Galaxy S23 FE", "8/256", "Mint", "351234560012344", "351234560012351",
     49999, 18},
    {104, 21, 4, "Redmi", "Note 13 5G", "6/128", "Arctic White", "862012345678903",
     "862012345678911", 15499, 18},
    {105, 21, 4, "Redmi", "Note 13 5G", "8/256", "Prism Gold", "862012345678929", "862012345678937",
     18999, 18},
    {106, 22, 4, "Redmi", "13C", "4/128", "Starry Black", "866543210987652", "866543210987660",
     8999, 18},
    {107, 31, 2, "Apple", "iPhone 15", "128 GB", "Black", "353912110456781", "353912110456799",
     69900, 18},
    {108, 32, 2, "Apple", "iPhone 13", "128 GB", "Midnight", "352987654321096", "352987654321104",
     49900, 18},
    {109, 41, 5, "Vivo", "Y28 5G", "6/128", "Crystal Purple", "869876543210985", "869876543210993",
     13999, 18},
    {110, 51, 8, "OnePlus", "Nord CE4 Lite", "8/128", "Mega Blue", "867530912345674",
     "867530912345682", 19999, 18},
};

const Accessory accessories[] = {
    {201, "Type-C Fast Charger 25W", "8901234567890", 14, 499, 18, "8504"},
    {202, "Tempered Glass (Galaxy A15)", "8901234500012", 40, 149, 18, "7007"},
    {203, "Silicone Back Cover (iPhone 15)", "8901234500029", 18, 299, 18, "3926"},
    {204, "boAt Rockerz 255 Neckband", "8904130890123", 9, 1299, 18, "8518"},
    {205, "USB-C to Lightning Cable 1m", "8901234500036", 22, 399, 18, "8544"},
    {206, "Mi 10000 mAh Power Bank", "6934177712345", 6, 1199, 18, "8507"},
    {207, "Realme Buds T110", "6941399012345", 0, 1499, 18, "8518"},
};

constexpr const char *kPhoneHsn = "8517";

// Whole rupees as integers, like the real server writes them.
json::value amount(double v)
{
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return std::int64_t(r);
    return r;
}

json::object phoneProduct(const Phone &p)
{
    return json::object{{"id", p.productId},
                        {"type", "mobile"},
                        {"name", p.name},
                        {"brand_id", p.brandId},
                        {"brand", json::object{{"id", p.brandId}, {"name", p.brand}}},
                        {"variant", p.variant},
                        {"color", p.color},
                        {"hsn", kPhoneHsn},
                        {"gst_rate", p.gst}};
}

json::object phoneHit(const Phone &p)
{
    return json::object{{"imei_id", p.imeiId},        {"product_id", p.productId},
                        {"product", phoneProduct(p)}, {"imei1", p.imei1},
                        {"imei2", p.imei2},           {"sale_price", p.price},
                        {"gst_rate", p.gst}};
}

const Phone *phoneOf(int imeiId)
{
    for (const Phone &p : phones)
        if (p.imeiId == imeiId)
            return &p;
    return nullptr;
}

const Accessory *accessoryOf(int productId)
{
    for (const Accessory &a : accessories)
        if (a.productId == productId)
            return &a;
    return nullptr;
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

// One shop's counter: what it has sold, and its customers and suppliers.
struct Store {
    bool stocked = false; // the demo shop's stock; a new shop has none
    std::vector<int> soldImeis;
    json::array customers;
    json::array suppliers;
    int nextParty = 40;

    bool sold(int imeiId) const
    {
        return std::find(soldImeis.begin(), soldImeis.end(), imeiId) != soldImeis.end();
    }
};

void seed(Store *s)
{
    s->stocked = true;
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
        party(17, "Vikramaditya Raghunathan Joshi", "9372201188", "",
              "Parihar Chowk, Aundh, Pune 411007", "27", 0),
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
}

Store &storeOf(const QString &shop)
{
    static std::map<QString, Store> stores;
    auto it = stores.find(shop);
    if (it != stores.end())
        return it->second;
    Store &s = stores[shop];
    if (demo::isDemoShop(shop))
        seed(&s);
    return s;
}

Store &storeOf(const fake::Request &r)
{
    return storeOf(demo::shopKey(r));
}

bool contains(const QString &hay, const QString &needle)
{
    return hay.contains(needle, Qt::CaseInsensitive);
}

fake::Reply lookup(const Store &store, const fake::Request &r)
{
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    json::array hits;
    if (q.size() >= 2 && store.stocked) {
        for (const Phone &p : phones) {
            if (store.sold(p.imeiId))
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

void installParties(fake::FakeServer &server, const QString &kind)
{
    const QString base = QStringLiteral("/") + kind;
    server.on("GET", base, [kind](const fake::Request &r) {
        Store *store = &storeOf(r);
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
    server.on("GET", base + QStringLiteral("/*"), [kind](const fake::Request &r) {
        Store *store = &storeOf(r);
        const QString id = r.path.section(u'/', 2, 2);
        for (const auto &p : *listOf(*store, kind)) {
            if (common::str(p.as_object(), "id") == id)
                return fake::Reply::json(json::object{{"data", detailOf(kind, p)}});
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
    server.on("DELETE", base + QStringLiteral("/*"), [kind](const fake::Request &r) {
        Store *store = &storeOf(r);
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
    server.on("POST", base, [kind](const fake::Request &r) {
        Store *store = &storeOf(r);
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
    server.on("PUT", base + QStringLiteral("/*"), [kind](const fake::Request &r) {
        Store *store = &storeOf(r);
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

double round2(double x)
{
    return std::round(x * 100) / 100;
}

// One line of a bill as the counter sent it, with what the server makes of it.
struct BillLine {
    json::object item; // the saved line
    double net = 0;    // rate x qty less the line's discount
    double rate = 0;   // GST percent
};

// The customer of a bill: one of the shop's customers by mobile, else a new one kept for the
// shop, as the real server keeps the customers it is sent.
json::value customerFor(Store &store, const json::object &sent)
{
    const QString mobile = common::str(sent, "mobile");
    if (!mobile.isEmpty()) {
        for (const json::value &c : store.customers)
            if (common::str(c.as_object(), "mobile") == mobile)
                return c;
    }
    json::object c{{"id", store.nextParty++}};
    for (const char *key : {"name", "mobile", "gstin", "address", "state_code"})
        c[key] = json::at(sent, key) ? sent.at(key) : json::value("");
    c["balance_due"] = 0;
    if (!mobile.isEmpty())
        store.customers.insert(store.customers.begin(), c);
    return c;
}

// The server's arithmetic for a new bill, as a real shop's server does it: each line's
// discount, the bill discount shared across the lines by their nets, the GST split from
// prices that include it (or added on top), CGST and SGST within the shop's state and IGST
// across states, the payable in whole rupees.
fake::Reply saveSale(const fake::Request &r)
{
    const QString shopKey = demo::shopKey(r);
    Store &store = storeOf(shopKey);
    const json::object body = r.object();
    const json::array *items = json::arrayAt(body, "items");
    if (!items || items->empty())
        return validation(QStringLiteral("items"), QStringLiteral("Add at least one item."));
    const json::value *taxFlag = json::at(body, "tax_inclusive");
    const bool inclusive = !taxFlag || !taxFlag->is_bool() || taxFlag->as_bool();

    std::vector<BillLine> lines;
    std::vector<int> selling;
    for (size_t i = 0; i < items->size(); ++i) {
        if (!(*items)[i].is_object())
            return validation(QStringLiteral("items.%1").arg(i),
                              QStringLiteral("This line is not an item."));
        const json::object &it = (*items)[i].as_object();
        BillLine line;
        json::object &out = line.item;
        const double rate = num(json::at(it, "rate"));
        double qty = 1;
        if (const json::value *imeiId = json::at(it, "imei_id"); imeiId && !imeiId->is_null()) {
            const int id = int(num(imeiId));
            const Phone *p = store.stocked ? phoneOf(id) : nullptr;
            if (!p)
                return validation(QStringLiteral("items.%1.imei_id").arg(i),
                                  QStringLiteral("This phone is not in stock."));
            if (store.sold(id) || std::count(selling.begin(), selling.end(), id))
                return validation(QStringLiteral("items.%1.imei_id").arg(i),
                                  QStringLiteral("This phone has already been sold."));
            selling.push_back(id);
            out = json::object{
                {"product_id", p->productId},
                {"product", phoneProduct(*p)},
                {"product_name", json::js(QStringLiteral("%1 %2 (%3)")
                                              .arg(QLatin1String(p->brand), QLatin1String(p->name),
                                                   QLatin1String(p->variant)))},
                {"type", "mobile"},
                {"imei_id", id},
                {"imei", json::object{{"imei1", p->imei1}, {"imei2", p->imei2}}},
                {"hsn", kPhoneHsn}};
            line.rate = p->gst;
        } else {
            const Accessory *a =
                store.stocked ? accessoryOf(int(num(json::at(it, "product_id")))) : nullptr;
            if (!a)
                return validation(QStringLiteral("items.%1.product_id").arg(i),
                                  QStringLiteral("This item is not in stock."));
            qty = std::max(1.0, std::floor(num(json::at(it, "qty"))));
            out = json::object{{"product_id", a->productId},
                               {"product", json::object{{"id", a->productId},
                                                        {"type", "accessory"},
                                                        {"name", a->name},
                                                        {"hsn", a->hsn},
                                                        {"gst_rate", a->gst}}},
                               {"product_name", a->name},
                               {"type", "accessory"},
                               {"hsn", a->hsn}};
            line.rate = a->gst;
        }
        const double gross = rate * qty;
        double disc = num(json::at(it, "discount"));
        if (const json::value *pct = json::at(it, "discount_percent"))
            disc = round2(gross * std::clamp(num(pct), 0.0, 100.0) / 100);
        if (disc < 0 || disc > gross)
            return validation(QStringLiteral("items.%1.%2")
                                  .arg(i)
                                  .arg(json::at(it, "discount_percent")
                                           ? QStringLiteral("discount_percent")
                                           : QStringLiteral("discount")),
                              QStringLiteral("The discount is more than the line amount."));
        line.net = round2(gross - disc);
        out["qty"] = int(qty);
        out["returned_qty"] = 0;
        out["rate"] = amount(rate);
        out["discount"] = amount(disc);
        out["gst_percent"] = int(line.rate);
        lines.push_back(std::move(line));
    }

    double subtotal = 0;
    for (const BillLine &l : lines)
        subtotal += l.net;
    double billDisc = num(json::at(body, "bill_discount"));
    if (const json::value *pct = json::at(body, "bill_discount_percent"))
        billDisc = subtotal * std::clamp(num(pct), 0.0, 100.0) / 100;
    billDisc = round2(std::clamp(billDisc, 0.0, std::max(0.0, subtotal)));

    const json::object *sentCustomer = json::objectAt(body, "customer");
    const json::value customer = sentCustomer ? customerFor(store, *sentCustomer) : json::value();
    const std::optional<json::object> shop = demo::profileOf(shopKey);
    const QString shopState = shop ? common::str(*shop, "state_code") : QStringLiteral("27");
    const QString customerState =
        customer.is_object() ? common::str(customer.as_object(), "state_code") : QString();
    const bool interState = !customerState.isEmpty() && customerState != shopState;

    const QDate date = [&] {
        const QDate d = QDate::fromString(common::str(body, "invoice_date"), Qt::ISODate);
        return d.isValid() ? d : QDate::currentDate();
    }();
    const auto [id, number] = demo::invoice::nextBill(shopKey, date);
    json::array saleItems;
    double taxable = 0, cgst = 0, sgst = 0, igst = 0, itemsTotal = 0, shared = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        BillLine &l = lines[i];
        // The bill discount lowers each line's taxable value in proportion to its net.
        const double share = billDisc <= 0 || subtotal <= 0 ? 0
                             : i + 1 < lines.size()         ? round2(l.net * billDisc / subtotal)
                                                            : round2(billDisc - shared);
        shared += share;
        double lineTaxable, tax, lineTotal;
        if (inclusive) {
            const double billed = l.net - share;
            lineTaxable = round2(billed * 100 / (100 + l.rate));
            tax = round2(billed - lineTaxable);
            lineTotal = l.net;
        } else {
            lineTaxable = round2(l.net - share);
            tax = round2(lineTaxable * l.rate / 100);
            lineTotal = round2(l.net + tax);
        }
        json::object &out = l.item;
        out["id"] = id * 100 + int(i) + 1;
        out["taxable"] = amount(lineTaxable);
        out["tax"] = amount(tax);
        if (interState) {
            out["cgst"] = 0;
            out["sgst"] = 0;
            out["igst"] = amount(tax);
            igst += tax;
        } else {
            const double half = round2(tax / 2);
            out["cgst"] = amount(half);
            out["sgst"] = amount(tax - half);
            out["igst"] = 0;
            cgst += half;
            sgst += tax - half;
        }
        out["total"] = amount(lineTotal);
        taxable += lineTaxable;
        itemsTotal += lineTotal;
        saleItems.push_back(out);
    }

    json::array exchanges;
    double exchange = 0;
    if (const json::object *ex = json::objectAt(body, "exchange")) {
        exchange = num(json::at(*ex, "value"));
        exchanges.push_back(*ex);
    }
    const double beforeRound = itemsTotal - billDisc - exchange;
    const double total = std::round(beforeRound);
    if (total < 0)
        return validation(QStringLiteral("exchange.value"),
                          QStringLiteral("The exchange value is more than the bill."));

    json::array payments;
    double paid = 0;
    if (const json::array *pays = json::arrayAt(body, "payments")) {
        for (const json::value &p : *pays) {
            if (!p.is_object())
                continue;
            json::object pay = p.as_object();
            pay["id"] = demo::invoice::nextPaymentId(shopKey);
            pay["date"] = json::js(common::ymd(date));
            paid += num(json::at(pay, "amount"));
            payments.push_back(pay);
        }
    }
    if (paid > total + 0.005)
        return validation(QStringLiteral("payments"),
                          QStringLiteral("The payments are more than the bill."));
    const double due = round2(total - paid);
    const QString owner = shop ? common::str(*shop, "owner_name") : QString();

    json::object sale{{"id", id},
                      {"invoice_no", json::js(number)},
                      {"invoice_date", json::js(common::ymd(date))},
                      {"status", due > 0 ? "due" : "paid"},
                      {"tax_inclusive", inclusive},
                      {"customer", customer}};
    if (customer.is_object()) {
        sale["customer_id"] = customer.as_object().at("id");
        sale["customer_name"] = customer.as_object().at("name");
        sale["customer_mobile"] = customer.as_object().at("mobile");
    } else {
        sale["customer_name"] = "";
    }
    sale["items"] = saleItems;
    sale["payments"] = payments;
    sale["exchanges"] = exchanges;
    sale["subtotal"] = amount(subtotal);
    sale["taxable"] = amount(taxable);
    sale["cgst"] = amount(cgst);
    sale["sgst"] = amount(sgst);
    sale["igst"] = amount(igst);
    sale["discount"] = amount(billDisc);
    sale["bill_discount"] = amount(billDisc);
    sale["round_off"] = amount(round2(total - beforeRound));
    sale["total"] = amount(total);
    sale["paid"] = amount(paid);
    sale["due"] = amount(std::max(0.0, due));
    sale["billed_by"] = json::object{{"id", 1}, {"name", json::js(owner)}};
    sale["created_at"] = json::js(QDateTime::currentDateTime().toString(Qt::ISODate));
    for (int imeiId : selling)
        store.soldImeis.push_back(imeiId);
    demo::invoice::addSale(shopKey, sale);
    return fake::Reply::json(json::object{{"data", sale}}, 201);
}

const demo::Registrar sales(30, [](fake::FakeServer &server) {
    server.on("GET", "/lookup", [](const fake::Request &r) { return lookup(storeOf(r), r); });
    server.on("POST", "/sales", saveSale);
    installParties(server, QStringLiteral("customers"));
    installParties(server, QStringLiteral("suppliers"));
});

} // namespace

namespace demo::stock {

json::array phonesInStock(const QString &shop)
{
    const Store &store = storeOf(shop);
    json::array out;
    if (!store.stocked)
        return out;
    for (const Phone &p : phones)
        if (!store.sold(p.imeiId))
            out.push_back(phoneHit(p));
    return out;
}

void sell(const QString &shop, int imeiId)
{
    Store &store = storeOf(shop);
    if (!store.sold(imeiId))
        store.soldImeis.push_back(imeiId);
}

void restock(const QString &shop, int imeiId)
{
    Store &store = storeOf(shop);
    store.soldImeis.erase(std::remove(store.soldImeis.begin(), store.soldImeis.end(), imeiId),
                          store.soldImeis.end());
}

} // namespace demo::stock
