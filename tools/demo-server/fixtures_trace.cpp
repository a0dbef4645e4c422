// Phones of the demo shop by IMEI: the ones still in stock, the ones sold on the demo's bills
// (most without the bill in their record, so the phone card looks for it), one returned, one
// swapped for another phone, one found defective after a replacement, and one sold whose bill
// cannot be found. Each came in on one of the purchase bills below (the same bills the purchase
// screens list).

#include "fixtures_trace.h"

#include "fixtures.h"
#include "fixtures_invoice.h"

#include "base/format.h"

#include <QDate>
#include <vector>

namespace {

struct Model {
    int id;
    const char *name;
    const char *variant;
    const char *color;
    int brandId;
    const char *brand;
};

const Model models[] = {
    {201, "Galaxy A15 5G", "8GB/128GB", "Blue Black", 1, "Samsung"},
    {202, "Redmi Note 13 5G", "8GB/256GB", "Arctic White", 4, "Redmi"},
    {203, "iPhone 15", "128GB", "Black", 2, "Apple"},
    {204, "Vivo Y28 5G", "6GB/128GB", "Crystal Purple", 5, "Vivo"},
    {205, "OnePlus Nord CE4", "8GB/256GB", "Celadon Marble", 8, "OnePlus"},
    {206, "Galaxy S23 FE", "8GB/128GB", "Mint", 1, "Samsung"},
    {207, "Narzo 70 Pro 5G", "8GB/128GB", "Glass Green", 7, "Realme"},
    {208, "Moto G64 5G", "8GB/128GB", "Pearl Blue", 9, "Motorola"},
};

json::object productOf(int id)
{
    for (const Model &m : models) {
        if (m.id != id)
            continue;
        return json::object{{"id", m.id},
                            {"type", "mobile"},
                            {"name", m.name},
                            {"variant", m.variant},
                            {"color", m.color},
                            {"brand_id", m.brandId},
                            {"brand", json::object{{"id", m.brandId}, {"name", m.brand}}}};
    }
    return json::object{{"id", id}, {"type", "mobile"}, {"name", "Phone"}};
}

const char *supplierName(int id)
{
    switch (id) {
    case 21:
        return "Shree Ganesh Mobile Distributors";
    case 22:
        return "Metro Telecom LLP";
    case 23:
        return "Balaji Accessories Wholesale";
    default:
        return "Deccan Digital Pvt Ltd";
    }
}

struct Line {
    int product;
    double rate;
    int qty;
};

struct Bill {
    int id;
    const char *no;
    int daysAgo;
    int supplier;
    std::vector<Line> lines;
    double discount;
    double paid;
};

const std::vector<Bill> &bills()
{
    static const std::vector<Bill> b = {
        {130,
         "SGM/24-25/0412",
         1,
         21,
         {{201, 15400, 3}, {202, 16350, 2}, {303, 45, 20}},
         500,
         20000},
        {129, "MT-8841", 3, 22, {{205, 21900, 2}, {302, 950, 5}}, 0, 0},
        {128, "BAW/1187", 6, 23, {{301, 780, 10}, {305, 85, 25}, {304, 90, 15}}, 150, 13154.5},
        {127, "DD/KA/2291", 9, 24, {{206, 35200, 2}, {203, 64200, 1}}, 0, 100000},
        {126, "", 12, 21, {{207, 17300, 2}}, 0, 40828},
        {125, "SGM/24-25/0377", 18, 21, {{208, 14100, 4}, {204, 12050, 2}}, 1000, 45000},
        {124, "MT-8790", 25, 22, {{201, 15250, 2}}, 0, 35990},
        {123, "BAW/1102", 33, 23, {{303, 42, 50}, {302, 920, 6}}, 0, 8990.4},
        {122, "DD/KA/2207", 41, 24, {{205, 21500, 3}}, 2000, 30000},
        {121, "SGM/24-25/0301", 52, 21, {{202, 16100, 3}}, 0, 56994},
    };
    return b;
}

const Bill &billById(int id)
{
    for (const Bill &b : bills())
        if (b.id == id)
            return b;
    return bills().front();
}

QString dateOf(const Bill &b)
{
    return QDate::currentDate().addDays(-b.daysAgo).toString(Qt::ISODate);
}

json::value amount(double v)
{
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r))
        return std::int64_t(r);
    return r;
}

double totalOf(const Bill &b)
{
    double taxable = 0;
    for (const Line &l : b.lines)
        taxable += l.rate * l.qty;
    return std::round((taxable * 1.18 - b.discount) * 100) / 100;
}

json::object listRow(const Bill &b)
{
    const double total = totalOf(b);
    return json::object{
        {"id", b.id},
        {"bill_no", b.no},
        {"bill_date", json::js(dateOf(b))},
        {"supplier", json::object{{"id", b.supplier}, {"name", supplierName(b.supplier)}}},
        {"supplier_name", supplierName(b.supplier)},
        {"items_count", b.lines.size()},
        {"total", amount(total)},
        {"paid_amount", amount(b.paid)},
        {"due", amount(std::max(0.0, total - b.paid))}};
}

double rateOf(const Bill &b, int product)
{
    for (const Line &l : b.lines)
        if (l.product == product)
            return l.rate;
    return 0;
}

// The purchase as a phone's record carries it.
json::object purchaseOf(int billId, int product)
{
    const Bill &b = billById(billId);
    return json::object{
        {"id", b.id},
        {"bill_no", b.no},
        {"bill_date", json::js(dateOf(b))},
        {"supplier", json::object{{"id", b.supplier}, {"name", supplierName(b.supplier)}}},
        {"rate", amount(rateOf(b, product))}};
}

// A real-looking IMEI: the type allocation code, a serial and the Luhn check digit.
QString imei(const char *tac, int serial)
{
    const QString digits =
        QString::fromLatin1(tac) + QStringLiteral("%1").arg(serial % 1000000, 6, 10, QChar(u'0'));
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        int d = digits.at(i).digitValue();
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return digits + QString::number((10 - sum % 10) % 10);
}

// The bill as a phone's record carries it, when the server includes it.
json::object saleSummary(const json::object &sale)
{
    json::object out;
    for (const char *key :
         {"id", "invoice_no", "invoice_date", "customer", "customer_name", "total"})
        if (const json::value *v = json::at(sale, key))
            out[key] = *v;
    return out;
}

// A phone that left on one of the demo's bills: its IMEIs and stock id are the bill line's.
json::object soldUnit(int saleId, int billId, const char *status, bool withSale)
{
    const json::object sale = demo::invoice::sale(saleId);
    json::object unit;
    if (const json::array *items = json::arrayAt(sale, "items")) {
        for (const json::value &it : *items) {
            const json::object *codes = json::objectAt(it, "imei");
            if (!codes)
                continue;
            const int product = int(common::numOf(json::at(it, "product_id")));
            unit = json::object{{"id", it.at("imei_id")},
                                {"imei1", codes->at("imei1")},
                                {"imei2", codes->at("imei2")},
                                {"status", status},
                                {"product_id", product},
                                {"product", productOf(product)},
                                {"purchase", purchaseOf(billId, product)}};
            if (withSale)
                unit["sale"] = saleSummary(sale);
            break;
        }
    }
    return unit;
}

// A phone of a purchase bill that did not leave on one of the demo's bills.
json::object billUnit(int id, int billId, int product, const char *tac, int serial,
                      const char *status, int saleId = 0)
{
    json::object unit{{"id", id},
                      {"imei1", json::js(imei(tac, serial))},
                      {"imei2", json::js(imei(tac, serial + 1))},
                      {"status", status},
                      {"product_id", product},
                      {"product", productOf(product)},
                      {"purchase", purchaseOf(billId, product)},
                      {"purchase_rate", amount(rateOf(billById(billId), product))}};
    if (saleId)
        unit["sale"] = saleSummary(demo::invoice::sale(saleId));
    return unit;
}

std::vector<json::object> units()
{
    std::vector<json::object> out = {
        soldUnit(1045, 130, "sold", false),
        billUnit(7001, 130, 201, "35678910", 104567, "in_stock"),
        soldUnit(1043, 127, "sold", true),
        soldUnit(1042, 130, "sold", false),
        soldUnit(1035, 124, "returned", false),
        billUnit(7002, 127, 203, "35391211", 45678, "in_stock"),
        soldUnit(1040, 125, "sold", false),
        billUnit(7003, 121, 202, "86201234", 667904, "replaced", 1023),
        soldUnit(1039, 127, "sold", true),
        billUnit(7004, 122, 205, "86753091", 334581, "defective", 1028),
        soldUnit(1038, 126, "sold", false),
        billUnit(7005, 125, 208, "35298765", 432109, "sold"),
        billUnit(7006, 130, 202, "86201234", 567890, "in_stock"),
        soldUnit(1037, 122, "sold", false),
        billUnit(7007, 127, 206, "35123456", 1234, "in_stock"),
        soldUnit(1034, 121, "sold", false),
        billUnit(7008, 125, 208, "35298765", 432116, "in_stock"),
        soldUnit(1028, 122, "sold", false),
        billUnit(7009, 126, 207, "86987654", 321105, "in_stock"),
        billUnit(7010, 122, 205, "86753091", 334574, "in_stock"),
    };
    std::erase_if(out, [](const json::object &u) { return u.empty(); });
    return out;
}

fake::Reply listUnits(const fake::Request &r)
{
    static const std::vector<json::object> all = units();
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    const QString status = r.queryValue(QStringLiteral("status"));
    json::array hits;
    for (const json::object &u : all) {
        if (!status.isEmpty() && common::str(u, "status") != status)
            continue;
        if (!q.isEmpty() && !common::str(u, "imei1").contains(q) &&
            !common::str(u, "imei2").contains(q))
            continue;
        hits.push_back(u);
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

namespace demo::trace {

json::array supplierPurchases(int supplierId)
{
    json::array out;
    for (const Bill &b : bills())
        if (b.supplier == supplierId)
            out.push_back(listRow(b));
    return out;
}

double supplierPurchased(int supplierId)
{
    double sum = 0;
    for (const Bill &b : bills())
        if (b.supplier == supplierId)
            sum += totalOf(b);
    return sum;
}

} // namespace demo::trace
