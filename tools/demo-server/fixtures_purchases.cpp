// Purchase bills of the demo shop: the register, one bill with its phones, a new bill that
// brings stock in, payments to suppliers and deletion; and the catalogue the product picker
// lists (GET /products without a type). Later route sets that serve GET /products replace the
// catalogue here.

#include "fixtures.h"

#include "base/format.h"

#include <QDate>
#include <QRegularExpression>
#include <cmath>
#include <memory>
#include <set>

namespace {

struct Product {
    int id;
    const char *type;
    const char *brand;
    int brandId;
    const char *name;
    const char *variant;
    const char *color;
    int cost;
    int stock;
};

const Product catalogue[] = {
    {11, "mobile", "Samsung", 1, "Galaxy A15 5G", "8GB/128GB", "Blue Black", 15400, 6},
    {21, "mobile", "Redmi", 4, "Redmi Note 13 5G", "8GB/256GB", "Arctic White", 16350, 4},
    {31, "mobile", "Apple", 2, "iPhone 15", "128GB", "Black", 64200, 1},
    {41, "mobile", "Vivo", 5, "Vivo Y28 5G", "6GB/128GB", "Crystal Purple", 12050, 0},
    {51, "mobile", "OnePlus", 8, "Nord CE4 Lite 5G", "8GB/128GB", "Mega Blue", 21900, 3},
    {12, "mobile", "Samsung", 1, "Galaxy S23 FE", "8GB/256GB", "Mint", 35200, 2},
    {71, "mobile", "Realme", 7, "Narzo 70 Pro 5G", "8GB/128GB", "Glass Green", 17300, 5},
    {81, "mobile", "Motorola", 9, "Moto G64 5G", "8GB/128GB", "Pearl Blue", 14100, 4},
    {301, "accessory", "boAt", 0, "Airdopes 141", "", "Bold Black", 780, 12},
    {302, "accessory", "Samsung", 1, "25W Travel Adapter", "", "White", 950, 3},
    {303, "accessory", "", 0, "Tempered Glass 9H", "", "", 45, 64},
    {304, "accessory", "", 0, "Silicone Back Cover", "", "Clear", 90, 2},
    {305, "accessory", "", 0, "Type-C Cable 1m", "", "", 85, 31},
};

json::value amount(double v)
{
    const double r = std::round(v * 100) / 100;
    if (r == std::floor(r) && std::fabs(r) < 1e15)
        return std::int64_t(r);
    return r;
}

json::object productRecord(const Product &p)
{
    json::object o{{"id", p.id}, {"type", p.type}, {"name", p.name}};
    if (*p.variant)
        o["variant"] = p.variant;
    if (*p.color)
        o["color"] = p.color;
    if (p.brandId) {
        o["brand_id"] = p.brandId;
        o["brand"] = json::object{{"id", p.brandId}, {"name", p.brand}};
    } else if (*p.brand) {
        o["brand_name"] = p.brand;
    }
    o["gst_percent"] = 18;
    o["purchase_price"] = p.cost;
    o["stock_qty"] = p.stock;
    return o;
}

const Product *productById(int id)
{
    for (const Product &p : catalogue)
        if (p.id == id)
            return &p;
    return nullptr;
}

// A real-looking IMEI: the type allocation code, a serial and the Luhn check digit.
QString imei(const char *tac, int serial)
{
    QString digits =
        QString::fromLatin1(tac) + QStringLiteral("%1").arg(serial, 6, 10, QChar(u'0'));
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

json::object supplier(int id)
{
    switch (id) {
    case 21:
        return json::object{{"id", 21},
                            {"name", "Shree Ganesh Mobile Distributors"},
                            {"mobile", "9822098220"},
                            {"gstin", "27AAECS5678K1Z9"}};
    case 22:
        return json::object{{"id", 22},
                            {"name", "Metro Telecom LLP"},
                            {"mobile", "9561234567"},
                            {"gstin", "27AAHFM4321L1Z3"}};
    case 23:
        return json::object{{"id", 23},
                            {"name", "Balaji Accessories Wholesale"},
                            {"mobile", "9850011223"},
                            {"gstin", "27ABCPB9876Q1Z7"}};
    case 24:
        return json::object{{"id", 24},
                            {"name", "Deccan Digital Pvt Ltd"},
                            {"mobile", "9049012345"},
                            {"gstin", "29AAGCD2468M1Z4"}};
    default:
        return json::object{{"id", id}, {"name", "Supplier"}};
    }
}

struct Store {
    std::vector<json::object> bills; // newest first
    int nextId = 131;
    int nextImei = 1;
};

// A bill line: phones carry their IMEIs (with the state of each), accessories a quantity.
struct Line {
    int product;
    double rate;
    int qty;
    QList<std::pair<QString, QString>> phones;
    QStringList states;
    double gst = 18;
};

json::object makeBill(int id, const QString &no, const QDate &date, int supplierId,
                      const QList<Line> &lines, double discount, double paid,
                      const QString &notes = {})
{
    const bool inter = supplierId == 24;
    json::array items;
    double taxable = 0, gst = 0;
    for (const Line &l : lines) {
        const Product *p = productById(l.product);
        // A product from another part of the demo's catalogue is named by its id.
        const json::object product =
            p ? productRecord(*p)
              : json::object{{"id", l.product},
                             {"type", l.phones.isEmpty() ? "accessory" : "mobile"},
                             {"name", json::js(QStringLiteral("Product %1").arg(l.product))}};
        const int qty = l.phones.isEmpty() ? l.qty : int(l.phones.size());
        const double base = l.rate * qty;
        const double tax = base * l.gst / 100;
        taxable += base;
        gst += tax;
        json::object item{{"product", product},
                          {"qty", qty},
                          {"rate", amount(l.rate)},
                          {"gst_percent", amount(l.gst)},
                          {"total", amount(base + tax)}};
        if (inter) {
            item["igst"] = amount(tax);
        } else {
            item["cgst"] = amount(tax / 2);
            item["sgst"] = amount(tax / 2);
        }
        if (!l.phones.isEmpty()) {
            json::array units;
            for (int i = 0; i < l.phones.size(); ++i) {
                json::object u{{"imei1", json::js(l.phones.at(i).first)}};
                if (!l.phones.at(i).second.isEmpty())
                    u["imei2"] = json::js(l.phones.at(i).second);
                u["status"] =
                    json::js(i < l.states.size() ? l.states.at(i) : QStringLiteral("in_stock"));
                units.push_back(std::move(u));
            }
            item["imeis"] = std::move(units);
        }
        items.push_back(std::move(item));
    }
    const double total = taxable + gst - discount;
    json::object bill{{"id", id},
                      {"bill_no", json::js(no)},
                      {"bill_date", json::js(date.toString(Qt::ISODate))},
                      {"supplier", supplier(supplierId)},
                      {"supplier_name", supplier(supplierId).at("name")},
                      {"items_count", std::int64_t(items.size())},
                      {"items", std::move(items)},
                      {"subtotal", amount(taxable)},
                      {"gst_amount", amount(gst)},
                      {"cgst", amount(inter ? 0 : gst / 2)},
                      {"sgst", amount(inter ? 0 : gst / 2)},
                      {"igst", amount(inter ? gst : 0)},
                      {"is_igst", inter},
                      {"discount", amount(discount)},
                      {"total", amount(total)},
                      {"paid_amount", amount(paid)},
                      {"due", amount(std::max(0.0, total - paid))}};
    if (!notes.isEmpty())
        bill["notes"] = json::js(notes);
    return bill;
}

std::shared_ptr<Store> makeStore()
{
    auto s = std::make_shared<Store>();
    const QDate today = QDate::currentDate();
    auto phones = [](const char *tac1, const char *tac2, int from, int n) {
        QList<std::pair<QString, QString>> out;
        for (int i = 0; i < n; ++i)
            out << std::pair{imei(tac1, from + i * 7), imei(tac2, from + i * 7)};
        return out;
    };
    s->bills = {
        makeBill(130, "SGM/24-25/0412", today.addDays(-1), 21,
                 {{11,
                   15400,
                   0,
                   phones("35678910", "35678911", 104567, 3),
                   {"in_stock", "sold", "in_stock"}},
                  {21, 16350, 0, phones("86201234", "86201235", 567890, 2), {}},
                  {303, 45, 20, {}, {}}},
                 500, 20000, QStringLiteral("Delivered by Ramesh. 2 boxes of glass pending.")),
        makeBill(129, "MT-8841", today.addDays(-3), 22,
                 {{51, 21900, 0, phones("86753091", "86753092", 234567, 2), {"sold", "sold"}},
                  {302, 950, 5, {}, {}}},
                 0, 0),
        makeBill(128, "BAW/1187", today.addDays(-6), 23,
                 {{301, 780, 10, {}, {}}, {305, 85, 25, {}, {}}, {304, 90, 15, {}, {}}}, 150,
                 13154.5),
        makeBill(127, "DD/KA/2291", today.addDays(-9), 24,
                 {{12, 35200, 0, phones("35123456", "35123457", 1234, 2), {"in_stock", "sold"}},
                  {31, 64200, 0, phones("35391211", "35391212", 45678, 1), {"in_stock"}}},
                 0, 100000),
        makeBill(126, "", today.addDays(-12), 21,
                 {{71, 17300, 0, phones("86987654", "86987655", 321098, 2), {}}}, 0, 40828),
        makeBill(125, "SGM/24-25/0377", today.addDays(-18), 21,
                 {{81,
                   14100,
                   0,
                   phones("35298765", "35298766", 432109, 4),
                   {"sold", "in_stock", "returned", "in_stock"}},
                  {41, 12050, 0, phones("86987600", "86987601", 987, 2), {"sold", "sold"}}},
                 1000, 45000),
        makeBill(124, "MT-8790", today.addDays(-25), 22,
                 {{11, 15250, 0, phones("35678910", "35678911", 204567, 2), {"sold", "sold"}}}, 0,
                 35990),
        makeBill(123, "BAW/1102", today.addDays(-33), 23,
                 {{303, 42, 50, {}, {}}, {302, 920, 6, {}, {}}}, 0, 8990.4),
        makeBill(122, "DD/KA/2207", today.addDays(-41), 24,
                 {{51,
                   21500,
                   0,
                   phones("86753091", "86753092", 334567, 3),
                   {"sold", "in_stock", "defective"}}},
                 2000, 30000),
        makeBill(121, "SGM/24-25/0301", today.addDays(-52), 21,
                 {{21,
                   16100,
                   0,
                   phones("86201234", "86201235", 667890, 3),
                   {"sold", "sold", "replaced"}}},
                 0, 56994),
    };
    return s;
}

json::object listRow(const json::object &bill)
{
    json::object row;
    for (const char *key : {"id", "bill_no", "bill_date", "supplier", "supplier_name",
                            "items_count", "total", "paid_amount", "due"})
        if (const json::value *v = json::at(bill, key))
            row[key] = *v;
    return row;
}

fake::Reply validation(const json::object &errors, const QString &message)
{
    return fake::Reply::json(json::object{{"message", json::js(message)}, {"errors", errors}}, 422);
}

std::set<QString> knownImeis(const Store &store)
{
    std::set<QString> out;
    for (const json::object &bill : store.bills)
        if (const json::array *items = json::arrayAt(bill, "items"))
            for (const json::value &item : *items)
                if (const json::array *units = json::arrayAt(item, "imeis"))
                    for (const json::value &u : *units)
                        for (const char *key : {"imei1", "imei2"})
                            if (const QString s = common::str(json::at(u, key)); !s.isEmpty())
                                out.insert(s);
    return out;
}

// What a real server checks and stores of a new bill.
fake::Reply savePurchase(Store &store, const fake::Request &r)
{
    const json::object body = r.object();
    json::object errors;
    const json::value *supplierId = json::at(body, "supplier_id");
    if (!supplierId || supplierId->is_null())
        errors["supplier_id"] = json::array{"Select a supplier."};
    const json::array *items = json::arrayAt(body, "items");
    if (!items || items->empty())
        errors["items"] = json::array{"Add at least one item."};
    const std::set<QString> known = knownImeis(store);
    QList<Line> lines;
    if (items) {
        static const QRegularExpression separators(QStringLiteral("[,\\s/]+"));
        for (size_t i = 0; i < items->size(); ++i) {
            const json::value &item = (*items)[i];
            const std::string prefix = "items." + std::to_string(i) + ".";
            Line line{int(common::numOf(json::at(item, "product_id"))),
                      common::numOf(json::at(item, "rate")),
                      0,
                      {},
                      {},
                      common::numOf(json::at(item, "gst_percent"))};
            if (line.product <= 0)
                errors[prefix + "product_id"] = json::array{"The selected product is invalid."};
            if (line.rate <= 0)
                errors[prefix + "rate"] = json::array{"The rate must be greater than 0."};
            if (const json::value *text = json::at(item, "imeis")) {
                for (const QString &phone : common::str(*text).split(u'\n')) {
                    const QStringList codes = phone.split(separators, Qt::SkipEmptyParts);
                    if (codes.isEmpty())
                        continue;
                    for (const QString &c : codes)
                        if (known.count(c))
                            errors[prefix + "imeis"] = json::array{
                                json::js(QStringLiteral("IMEI %1 is already in stock.").arg(c))};
                    line.phones << std::pair{codes.value(0), codes.value(1)};
                }
            } else {
                line.qty = int(common::numOf(json::at(item, "qty")));
                if (line.qty <= 0)
                    errors[prefix + "qty"] = json::array{"The quantity must be at least 1."};
            }
            lines << line;
        }
    }
    if (!errors.empty())
        return validation(errors, QStringLiteral("The given data was invalid."));
    const int id = store.nextId++;
    const QDate date =
        QDate::fromString(common::str(json::at(body, "bill_date")), Qt::ISODate).isValid()
            ? QDate::fromString(common::str(json::at(body, "bill_date")), Qt::ISODate)
            : QDate::currentDate();
    json::object bill = makeBill(
        id, common::str(json::at(body, "bill_no")), date, int(common::numOf(*supplierId)), lines,
        common::numOf(json::at(body, "discount")), common::numOf(json::at(body, "paid_amount")));
    store.bills.insert(store.bills.begin(), bill);
    return fake::Reply::json(json::object{{"message", "Purchase saved"}, {"data", bill}}, 201);
}

json::object *billById(Store &store, const QString &id)
{
    for (json::object &bill : store.bills)
        if (common::str(bill, "id") == id)
            return &bill;
    return nullptr;
}

} // namespace

const demo::Registrar purchasesRoutes(1, [](fake::FakeServer &server) {
    auto store = makeStore();
    server.on("GET", "/products", [](const fake::Request &r) {
        const QString q = r.queryValue(QStringLiteral("q")).trimmed().toLower();
        json::array hits;
        for (const Product &p : catalogue) {
            const QString text =
                QStringLiteral("%1 %2 %3")
                    .arg(QLatin1String(p.brand), QLatin1String(p.name), QLatin1String(p.variant))
                    .toLower();
            if (q.isEmpty() || text.contains(q))
                hits.push_back(productRecord(p));
        }
        return fake::Reply::json(json::object{
            {"data", hits}, {"current_page", 1}, {"last_page", 1}, {"total", hits.size()}});
    });
    server.on("GET", "/purchases", [store](const fake::Request &r) {
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array all;
        for (const json::object &bill : store->bills) {
            const QString no = common::str(bill, "bill_no");
            const QString name = common::str(bill, "supplier_name");
            if (q.isEmpty() || no.contains(q, Qt::CaseInsensitive) ||
                name.contains(q, Qt::CaseInsensitive))
                all.push_back(listRow(bill));
        }
        const int perPage = 15;
        const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
        const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
        json::array rows;
        for (size_t i = size_t(page - 1) * perPage; i < all.size() && rows.size() < perPage; ++i)
            rows.push_back(all[i]);
        return fake::Reply::json(json::object{
            {"data", rows}, {"current_page", page}, {"last_page", last}, {"total", all.size()}});
    });
    server.on("GET", "/purchases/*", [store](const fake::Request &r) {
        if (json::object *bill = billById(*store, r.path.section(u'/', 2, 2)))
            return fake::Reply::json(json::object{{"data", *bill}});
        return fake::Reply::error(404, QStringLiteral("Purchase bill not found."));
    });
    server.on("POST", "/purchases",
              [store](const fake::Request &r) { return savePurchase(*store, r); });
    server.on("PATCH", "/purchases/*", [store](const fake::Request &r) {
        json::object *bill = billById(*store, r.path.section(u'/', 2, 2));
        if (!bill || r.path.section(u'/', 3, 3) != QLatin1String("payment"))
            return fake::Reply::error(404, QStringLiteral("Purchase bill not found."));
        const double paid = common::numOf(json::at(r.object(), "paid_amount"));
        if (paid < 0)
            return validation(json::object{{"paid_amount", json::array{"Enter a valid amount."}}},
                              QStringLiteral("Enter a valid amount."));
        const double total = common::numOf(json::at(*bill, "total"));
        (*bill)["paid_amount"] = amount(paid);
        (*bill)["due"] = amount(std::max(0.0, total - paid));
        return fake::Reply::json(json::object{{"message", "Payment recorded"}, {"data", *bill}});
    });
    server.on("DELETE", "/purchases/*", [store](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        json::object *bill = billById(*store, id);
        if (!bill)
            return fake::Reply::error(404, QStringLiteral("Purchase bill not found."));
        if (const json::array *items = json::arrayAt(*bill, "items"))
            for (const json::value &item : *items)
                if (const json::array *units = json::arrayAt(item, "imeis"))
                    for (const json::value &u : *units)
                        if (common::str(json::at(u, "status")) != QLatin1String("in_stock"))
                            return fake::Reply::error(
                                422, QStringLiteral("Cannot delete: a phone from this bill has "
                                                    "been sold or is no longer in stock."));
        std::erase_if(store->bills,
                      [&](const json::object &b) { return common::str(b, "id") == id; });
        return fake::Reply::json(json::object{{"message", "Purchase deleted"}});
    });
});
