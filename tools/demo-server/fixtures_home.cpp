// The demo shop's home: the dashboard figures (worked out from the saved bills), the stock
// list with alert levels and the top sellers of the sales report (the unread notifications are
// in fixtures_account.cpp). The month's expenses come from the expenses' own routes
// (fixtures_expenses.cpp).

#include "fixtures.h"
#include "fixtures_invoice.h"
#include "fixtures_shops.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Amounts go out as integers when they are whole rupees, as the server writes them.
json::value amount(double x)
{
    const double r = std::round(x * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return json::value(std::int64_t(r));
    return json::value(r);
}

struct StockProduct {
    int id;
    const char *type;
    const char *name;
    const char *variant;
    const char *color;
    int brandId; // 0: none of the lookup brands
    const char *brandName;
    const char *category;
    double purchase;
    double sale;
    int stock;
    int alert;
    bool active = true;
};

// The products of the saved bills, with their stock, and a few more.
const StockProduct stockList[] = {
    {201, "mobile", "Galaxy A15 5G", "8GB/128GB", "Blue Black", 1, "Samsung", "", 15400, 17999, 6,
     2},
    {202, "mobile", "Redmi Note 13 5G", "8GB/256GB", "Arctic White", 4, "Redmi", "", 16350, 18999,
     4, 2},
    {203, "mobile", "iPhone 15", "128GB", "Black", 2, "Apple", "", 64200, 69900, 1, 2},
    {204, "mobile", "Vivo Y28 5G", "6GB/128GB", "Crystal Purple", 5, "Vivo", "", 12050, 13999, 0,
     2},
    {205, "mobile", "OnePlus Nord CE4", "8GB/256GB", "Celadon Marble", 8, "OnePlus", "", 21900,
     24999, 3, 2},
    {206, "mobile", "Galaxy S23 FE", "8GB/128GB", "Mint", 1, "Samsung", "", 35200, 39999, 2, 2},
    {207, "mobile", "Narzo 70 Pro 5G", "8GB/128GB", "Glass Green", 7, "Realme", "", 17300, 19999, 5,
     2},
    {208, "mobile", "Moto G64 5G", "8GB/128GB", "Pearl Blue", 9, "Motorola", "", 14100, 16999, 4,
     2},
    {209, "mobile", "Redmi 13C", "4GB/128GB", "Starry Black", 4, "Redmi", "", 7600, 8999, 9, 3},
    {301, "accessory", "Airdopes 141", "", "Bold Black", 0, "boAt", "earphones", 780, 1299, 12, 4},
    {302, "accessory", "25W Travel Adapter", "", "White", 1, "Samsung", "charger", 950, 1499, 3, 5},
    {303, "accessory", "Tempered Glass 9H", "", "", 0, "", "cover", 45, 199, 64, 20},
    {304, "accessory", "Silicone Back Cover", "", "Clear", 0, "", "cover", 90, 299, 2, 10},
    {305, "accessory", "Type-C Cable 1m", "", "", 0, "", "charger", 85, 249, 31, 10},
    {306, "accessory", "Neckband Rockerz 255", "", "Black", 0, "boAt", "earphones", 820, 1299, 0,
     3},
    {307, "accessory", "Car Charger Dual USB", "", "", 0, "", "charger", 210, 449, 7, 2, false},
};

json::object stockRecord(const StockProduct &p)
{
    json::object o{{"id", p.id}, {"type", p.type}, {"name", p.name}};
    if (*p.variant)
        o["variant"] = p.variant;
    if (*p.color)
        o["color"] = p.color;
    if (p.brandId) {
        o["brand_id"] = p.brandId;
        o["brand"] = json::object{{"id", p.brandId}, {"name", p.brandName}};
    } else if (*p.brandName) {
        o["brand_name"] = p.brandName;
    }
    if (*p.category)
        o["category"] = p.category;
    o["gst_percent"] = 18;
    o["purchase_price"] = amount(p.purchase);
    o["sale_price"] = amount(p.sale);
    o["stock_qty"] = p.stock;
    o["low_stock_alert"] = p.alert;
    o["low_stock"] = p.stock > 0 && p.stock <= p.alert;
    o["active"] = p.active;
    return o;
}

fake::Reply products(const fake::Request &r)
{
    const QString type = r.queryValue(QStringLiteral("type"));
    const QString q = r.queryValue(QStringLiteral("q")).trimmed().toLower();
    json::array hits;
    // A shop registered in the run has no stock yet.
    const bool demoShop = demo::isDemoShop(demo::shopKey(r));
    for (const StockProduct &p : stockList) {
        if (!demoShop)
            break;
        if (!type.isEmpty() && type != QLatin1String(p.type))
            continue;
        if (!q.isEmpty() && !QString::fromUtf8(p.name).toLower().contains(q) &&
            !QString::fromUtf8(p.brandName).toLower().contains(q))
            continue;
        hits.push_back(stockRecord(p));
    }
    const int perPage = 10;
    const int last = std::max<int>(1, int((hits.size() + perPage - 1) / perPage));
    const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
    json::array data;
    for (size_t i = size_t(page - 1) * perPage; i < hits.size() && i < size_t(page) * perPage; ++i)
        data.push_back(hits[i]);
    return fake::Reply::json(json::object{
        {"data", data}, {"current_page", page}, {"last_page", last}, {"total", hits.size()}});
}

QDate dateOf(const json::object &sale)
{
    return QDate::fromString(common::str(sale, "invoice_date"), Qt::ISODate);
}

bool counts(const json::object &sale)
{
    const QString status = common::str(sale, "status");
    return status != QLatin1String("cancelled");
}

json::object listed(const json::object &sale)
{
    json::object row;
    for (const char *key :
         {"id", "invoice_no", "invoice_date", "status", "customer_name", "total", "paid", "due"})
        if (const json::value *v = json::at(sale, key))
            row[key] = *v;
    if (const json::object *c = json::objectAt(sale, "customer"))
        row["customer"] =
            json::object{{"id", c->contains("id") ? c->at("id") : json::value()},
                         {"name", c->contains("name") ? c->at("name") : json::value()}};
    return row;
}

fake::Reply dashboard(const fake::Request &r)
{
    const QString shop = demo::shopKey(r);
    const QDate today = QDate::currentDate();
    double todaySales = 0, monthSales = 0;
    int todayBills = 0;
    json::array recent;
    for (const json::object &sale : demo::invoice::all(shop)) {
        const QDate d = dateOf(sale);
        if (!counts(sale))
            continue;
        const double total = common::numOf(json::at(sale, "total"));
        if (d == today) {
            todaySales += total;
            ++todayBills;
        }
        if (d.year() == today.year() && d.month() == today.month())
            monthSales += total;
        if (recent.size() < 8)
            recent.push_back(listed(sale));
    }
    int low = 0, mobiles = 0, accessories = 0;
    for (const StockProduct &p : stockList) {
        if (!demo::isDemoShop(shop))
            break;
        if (!p.active)
            continue;
        if (p.stock <= p.alert)
            ++low;
        (QLatin1String(p.type) == QLatin1String("mobile") ? mobiles : accessories) +=
            std::max(0, p.stock);
    }
    return fake::Reply::json(
        json::object{{"data", json::object{{"today_sales", amount(todaySales)},
                                           {"today_bills", todayBills},
                                           {"month_sales", amount(monthSales)},
                                           {"low_stock_count", low},
                                           {"mobiles_in_stock", mobiles},
                                           {"accessories_in_stock", accessories},
                                           {"recent_bills", recent}}}});
}

// The sales report's top sellers of a period, from the items of the saved bills.
fake::Reply salesReport(const fake::Request &r)
{
    const QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    struct Seller {
        double qty = 0;
        double total = 0;
    };
    std::map<QString, Seller> sellers;
    double total = 0;
    int bills = 0;
    for (const json::object &sale : demo::invoice::all(demo::shopKey(r))) {
        const QDate d = dateOf(sale);
        if (!counts(sale) || (from.isValid() && d < from) || (to.isValid() && d > to))
            continue;
        ++bills;
        total += common::numOf(json::at(sale, "total"));
        if (const json::array *items = json::arrayAt(sale, "items"))
            for (const json::value &it : *items) {
                Seller &s = sellers[common::str(json::at(it, "product_name"))];
                s.qty += common::numOf(json::at(it, "qty"));
                s.total += common::numOf(json::at(it, "total"));
            }
    }
    std::vector<std::pair<QString, Seller>> ranked(sellers.begin(), sellers.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.second.total > b.second.total; });
    json::array top;
    for (const auto &[name, s] : ranked)
        top.push_back(json::object{
            {"name", json::js(name)}, {"qty", amount(s.qty)}, {"total", amount(s.total)}});
    return fake::Reply::json(json::object{
        {"data",
         json::object{{"summary", json::object{{"total_sales", amount(total)}, {"bills", bills}}},
                      {"top_products", top}}}});
}

const demo::Registrar home(5, [](fake::FakeServer &server) {
    server.on("GET", "/dashboard", dashboard);
    server.on("GET", "/products", products);
    server.on("GET", "/reports/sales", salesReport);
});

} // namespace
