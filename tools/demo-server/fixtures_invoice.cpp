// Saved bills of the demo shop (Sai Mobiles, Pune): the sales list with search and period,
// full bills, payments against a balance, returns with credit notes and phone replacements.
// The bills live in memory for the run, so a payment or a return shows on the next load.

#include "fixtures_invoice.h"

#include "base/format.h"
#include "fixtures.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>
#include <map>
#include <vector>

namespace {

double round2(double x)
{
    return std::round(x * 100) / 100;
}

// Amounts go out as integers when they are whole rupees, as the server sends them.
json::value amount(double x)
{
    x = round2(x);
    if (std::fabs(x - std::round(x)) < 1e-9)
        return json::value(std::int64_t(std::llround(x)));
    return json::value(x);
}

QString luhnImei(const QString &fourteen);

// A plausible IMEI of a model: its type allocation code, a six-digit serial, the check digit.
QString imeiFor(const char *tac, int serial)
{
    return luhnImei(QString::fromLatin1(tac) +
                    QStringLiteral("%1").arg(serial % 1000000, 6, 10, QLatin1Char('0')));
}

QString luhnImei(const QString &fourteen)
{
    int sum = 0;
    for (int i = 0; i < 14; ++i) {
        int d = fourteen.at(i).digitValue();
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    return fourteen + QString::number((10 - sum % 10) % 10);
}

struct Product {
    int id;
    const char *type;
    const char *name;
    const char *variant;
    const char *color;
    int brandId; // 0: none of the lookup brands
    const char *brandName;
    const char *hsn;
    double price;
    const char *tac = ""; // the model's type allocation code: the first 8 IMEI digits
};

const Product products[] = {
    {201, "mobile", "Galaxy A15 5G", "8GB/128GB", "Blue Black", 1, "Samsung", "8517", 17999,
     "35291511"},
    {202, "mobile", "Redmi Note 13 5G", "8GB/256GB", "Arctic White", 4, "Redmi", "8517", 18999,
     "86481205"},
    {203, "mobile", "iPhone 15", "128GB", "Black", 2, "Apple", "8517", 69900, "35392611"},
    {204, "mobile", "Vivo Y28 5G", "6GB/128GB", "Crystal Purple", 5, "Vivo", "8517", 13999,
     "86975306"},
    {205, "mobile", "OnePlus Nord CE4", "8GB/256GB", "Celadon Marble", 8, "OnePlus", "8517", 24999,
     "86233907"},
    {206, "mobile", "Galaxy S23 FE", "8GB/128GB", "Mint", 1, "Samsung", "8517", 39999, "35046114"},
    {207, "mobile", "Narzo 70 Pro 5G", "8GB/128GB", "Glass Green", 7, "Realme", "8517", 19999,
     "86011405"},
    {301, "accessory", "Airdopes 141", "", "Bold Black", 0, "boAt", "8518", 1299},
    {302, "accessory", "25W Travel Adapter", "", "White", 1, "Samsung", "8504", 1499},
    {303, "accessory", "Tempered Glass 9H", "", "", 0, "", "7007", 199},
    {304, "accessory", "Silicone Back Cover", "", "Clear", 0, "", "3926", 299},
    {305, "accessory", "Type-C Cable 1m", "", "", 0, "", "8544", 249},
};

const Product &product(int id)
{
    for (const Product &p : products)
        if (p.id == id)
            return p;
    return products[0];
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
        o["brand"] = json::object{{"id", p.brandId}, {"name", p.brandName}};
    } else if (*p.brandName) {
        o["brand_name"] = p.brandName;
    }
    o["hsn"] = p.hsn;
    o["gst_percent"] = 18;
    return o;
}

struct Customer {
    int id;
    const char *name;
    const char *mobile;
    const char *address;
    const char *stateCode;
    const char *gstin;
    const char *email;
};

const Customer customers[] = {
    {11, "Aarav Deshmukh", "9822012345", "Flat 304, Shree Apartments, Kothrud, Pune 411038", "27",
     "", ""},
    {12, "Priya Kulkarni", "9890456712", "22, Model Colony, Shivajinagar, Pune 411016", "27", "",
     "priya.k@example.in"},
    {13, "Nikhil Traders", "9765432109", "Shop 5, Market Yard, Gultekdi, Pune 411037", "27",
     "27AAKFN4521M1Z3", "accounts@nikhiltraders.in"},
    {14, "Sneha Patil", "9561234567", "B-12, Baner Road, Baner, Pune 411045", "27", "", ""},
    {15, "Rahul Iyer", "9845098450", "HSR Layout, Sector 2, Bengaluru 560102", "29",
     "29ABCPI1234K1Z8", "rahul.iyer@example.in"},
    {16, "Fatima Shaikh", "9011223344", "Lane 7, Kondhwa Khurd, Pune 411048", "27", "", ""},
    {17, "Vikramaditya Raghunathan Joshi", "9372201188", "Parihar Chowk, Aundh, Pune 411007", "27",
     "", ""},
};

json::value customerRecord(int id)
{
    for (const Customer &c : customers) {
        if (c.id != id)
            continue;
        json::object o{{"id", c.id},
                       {"name", c.name},
                       {"mobile", c.mobile},
                       {"address", c.address},
                       {"state_code", c.stateCode}};
        if (*c.gstin)
            o["gstin"] = c.gstin;
        if (*c.email)
            o["email"] = c.email;
        return o;
    }
    return nullptr;
}

struct LineSpec {
    int product;
    int qty = 1;
    double discount = 0;
    int returned = 0;
};

struct PaySpec {
    const char *mode;
    double amount; // < 0: the whole payable
    const char *reference = "";
};

struct SaleSpec {
    int id;
    int daysAgo;
    int customer; // 0: walk-in
    std::vector<LineSpec> lines;
    std::vector<PaySpec> pays;
    double billDiscount = 0;
    const char *exchangeModel = "";
    double exchangeValue = 0;
    const char *status = ""; // set for returned and cancelled bills
    const char *billedBy = "Ravi Kumar";
};

const std::vector<SaleSpec> &specs()
{
    static const std::vector<SaleSpec> s = {
        {1045, 0, 12, {{202}, {303}}, {{"upi", -1, "UPI 418822310045"}}},
        {1044, 0, 0, {{305, 2}}, {{"cash", -1}}},
        {1043, 0, 17, {{203}, {302}}, {{"card", 20000, "HDFC **** 4821"}}, 0, "", 0, "", "Amit"},
        {demo::invoice::dueSaleId,
         0,
         13,
         {{201}, {302}, {303, 2, 50}},
         {{"cash", 5000}, {"upi", 6000, "UPI 412345678901"}},
         0,
         "Redmi Note 10 Pro",
         3500},
        {demo::invoice::walkInSaleId, 0, 0, {{301}, {304}}, {{"cash", -1}}},
        {1040, 1, 14, {{204}}, {{"cash", 4000}, {"finance", 9859, "Bajaj EMI 22xx91"}}, 139.99},
        {1039, 1, 15, {{203}, {304}}, {{"bank", -1, "NEFT N24115566"}}},
        {1038, 2, 16, {{207}, {301}}, {{"upi", 15000, "UPI 401177553311"}}},
        {1037, 3, 11, {{205}}, {{"cash", -1}}, 0, "Vivo Y21", 2500},
        {1036, 4, 0, {{303, 3}, {304, 2}}, {{"cash", -1}}},
        {1035, 5, 12, {{201, 1, 0, 1}}, {{"upi", -1, "UPI 409911223344"}}, 0, "", 0, "returned"},
        {1034, 6, 17, {{202}, {302}}, {{"cash", 10000}}},
        {1033, 8, 13, {{204, 2}, {303, 2}}, {{"bank", -1, "IMPS 556677"}}},
        {1032, 10, 14, {{301, 2}}, {{"upi", -1, "UPI 401188990022"}}},
        {1031, 12, 0, {{305}, {303}}, {{"cash", -1}}},
        {1030, 15, 16, {{206}}, {{"finance", -1, "HDB Finance LN7781"}}},
        {1029, 18, 11, {{207}}, {{"cash", 12000}}, 0, "Samsung Galaxy M21", 4000},
        {1028, 21, 15, {{205}, {301}}, {{"card", -1, "ICICI **** 1180"}}},
        {1027, 25, 12, {{203}}, {{"upi", -1, "UPI 400055667788"}}, 0, "", 0, "cancelled"},
        {1026, 28, 0, {{302}, {305}}, {{"cash", -1}}},
        {1025, 32, 17, {{201}}, {{"cash", -1}}},
        {1024, 36, 13, {{304, 5}, {303, 5}}, {{"bank", -1, "NEFT N24009911"}}},
        {1023, 40, 14, {{202, 1, 500}}, {{"upi", 9000, "UPI 400011002233"}}},
        {1022, 45, 16, {{204}, {303}}, {{"cash", -1}}},
        {1021, 50, 0, {{301}}, {{"cash", -1}}},
        {1020, 55, 11, {{206}, {304}}, {{"card", -1, "SBI **** 7720"}}},
    };
    return s;
}

// The running state of one shop's bills.
struct Store {
    std::map<int, json::object> sales; // by id
    std::vector<int> order;            // newest first
    int nextPaymentId = 9001;
    int nextCreditNote = 7;
    int nextSale = 1; // the id of the next bill made at the counter
};

// Bills are numbered per financial year (April to March), as "SM/25-26/142".
QString financialYear(const QDate &date)
{
    const int start = date.month() >= 4 ? date.year() : date.year() - 1;
    return QStringLiteral("%1-%2")
        .arg(start % 100, 2, 10, QLatin1Char('0'))
        .arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// The demo shop's bills 1020 ... 1045 are numbered 116 ... 141 of the year's series.
constexpr int kDemoNumberOffset = 904;

QString invoiceNo(int id, const QDate &date)
{
    return QStringLiteral("SM/%1/%2").arg(financialYear(date)).arg(id - kDemoNumberOffset);
}

int imeiSeq = 0;

json::object buildSale(const SaleSpec &s, Store &store)
{
    const QDate date = QDate::currentDate().addDays(-s.daysAgo);
    const json::value customer = customerRecord(s.customer);
    const bool igst =
        customer.is_object() && common::str(customer.get_object(), "state_code") != "27";

    json::array items;
    double itemsTotal = 0, taxable = 0, cgst = 0, sgst = 0, igstSum = 0;
    int lineNo = 1;
    for (const LineSpec &l : s.lines) {
        const Product &p = product(l.product);
        const double gross = p.price * l.qty;
        const double total = round2(gross - l.discount);
        const double lineTaxable = round2(total / 1.18);
        const double tax = round2(total - lineTaxable);
        json::object item{{"id", s.id * 10 + lineNo++},
                          {"product_id", p.id},
                          {"product", productRecord(p)},
                          {"product_name", p.name},
                          {"type", p.type}};
        if (QLatin1String(p.type) == QLatin1String("mobile")) {
            const QString i1 = imeiFor(p.tac, 418230 + imeiSeq * 7919);
            const QString i2 = imeiFor(p.tac, 418231 + imeiSeq * 7919);
            ++imeiSeq;
            item["imei_id"] = 5000 + imeiSeq;
            item["imei"] = json::object{{"imei1", json::js(i1)}, {"imei2", json::js(i2)}};
        }
        item["hsn"] = p.hsn;
        item["qty"] = l.qty;
        item["returned_qty"] = l.returned;
        item["rate"] = amount(p.price);
        item["discount"] = amount(l.discount);
        item["gst_percent"] = 18;
        item["taxable"] = amount(lineTaxable);
        item["tax"] = amount(tax);
        if (igst) {
            item["cgst"] = 0;
            item["sgst"] = 0;
            item["igst"] = amount(tax);
            igstSum += tax;
        } else {
            const double half = round2(tax / 2);
            item["cgst"] = amount(half);
            item["sgst"] = amount(tax - half);
            item["igst"] = 0;
            cgst += half;
            sgst += tax - half;
        }
        item["total"] = amount(total);
        items.push_back(item);
        itemsTotal += total;
        taxable += lineTaxable;
    }
    const double beforeRound = itemsTotal - s.billDiscount - s.exchangeValue;
    const double total = std::round(beforeRound);
    const double roundOff = round2(total - beforeRound);

    json::array payments;
    double paid = 0;
    for (const PaySpec &p : s.pays) {
        const double a = p.amount < 0 ? total : p.amount;
        json::object pay{{"id", store.nextPaymentId++}, {"mode", p.mode}, {"amount", amount(a)}};
        if (*p.reference)
            pay["reference"] = p.reference;
        pay["date"] = json::js(common::ymd(date));
        payments.push_back(pay);
        paid += a;
    }
    const double due = round2(total - paid);

    QString status = QString::fromLatin1(s.status);
    // A bill with money still owed is "due", however much of it was paid.
    if (status.isEmpty())
        status = due <= 0 ? QStringLiteral("paid") : QStringLiteral("due");

    json::object sale{{"id", s.id},
                      {"invoice_no", json::js(invoiceNo(s.id, date))},
                      {"invoice_date", json::js(common::ymd(date))},
                      {"status", json::js(status)},
                      {"customer", customer}};
    if (customer.is_object()) {
        sale["customer_id"] = s.customer;
        sale["customer_name"] = customer.get_object().at("name");
        sale["customer_mobile"] = customer.get_object().at("mobile");
    } else {
        sale["customer_name"] = "";
    }
    sale["items"] = items;
    sale["payments"] = payments;
    json::array exchanges;
    if (s.exchangeValue > 0)
        exchanges.push_back(json::object{{"brand_id", 4},
                                         {"model", s.exchangeModel},
                                         {"imei1", json::js(imeiFor("86481203", 771204))},
                                         {"value", amount(s.exchangeValue)},
                                         {"add_to_stock", true}});
    sale["exchanges"] = exchanges;
    sale["taxable"] = amount(taxable);
    sale["cgst"] = amount(cgst);
    sale["sgst"] = amount(sgst);
    sale["igst"] = amount(igstSum);
    sale["discount"] = amount(s.billDiscount);
    sale["bill_discount"] = amount(s.billDiscount);
    sale["round_off"] = amount(roundOff);
    sale["total"] = amount(total);
    sale["paid"] = amount(paid);
    sale["due"] = amount(std::max(0.0, due));
    sale["billed_by"] = json::object{{"id", 1}, {"name", s.billedBy}};
    sale["reference"] = "";
    sale["created_at"] = json::js(common::ymd(date) + QStringLiteral("T11:30:00+05:30"));
    return sale;
}

// The bills of a shop: the demo shop's history, or none for a shop registered in the run.
Store &store(const QString &shop)
{
    static std::map<QString, Store> stores;
    auto it = stores.find(shop);
    if (it != stores.end())
        return it->second;
    Store &st = stores[shop];
    if (demo::isDemoShop(shop)) {
        imeiSeq = 0;
        for (const SaleSpec &spec : specs()) {
            st.sales[spec.id] = buildSale(spec, st);
            st.order.push_back(spec.id);
            st.nextSale = std::max(st.nextSale, spec.id + 1);
        }
    }
    return st;
}

json::object listRow(const json::object &sale)
{
    json::object row;
    for (const char *key : {"id", "invoice_no", "invoice_date", "status", "customer_name",
                            "customer_mobile", "total", "paid", "due"}) {
        if (const json::value *v = json::at(sale, key))
            row[key] = *v;
    }
    if (const json::object *c = json::objectAt(sale, "customer")) {
        auto member = [c](const char *key) {
            const json::value *v = json::at(*c, key);
            return v ? *v : json::value();
        };
        row["customer"] = json::object{
            {"id", member("id")}, {"name", member("name")}, {"mobile", member("mobile")}};
    } else
        row["customer"] = nullptr;
    row["items_count"] = json::arrayAt(sale, "items") ? json::arrayAt(sale, "items")->size() : 0;
    return row;
}

bool matches(const json::object &sale, const QString &q)
{
    if (q.isEmpty())
        return true;
    const QString needle = q.toLower();
    QStringList hay{common::str(sale, "invoice_no"), common::str(sale, "customer_name"),
                    common::str(sale, "customer_mobile")};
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

fake::Reply listSales(const fake::Request &r)
{
    Store &shop = store(demo::shopKey(r));
    const QString q = r.queryValue(QStringLiteral("q")).trimmed();
    const QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    const QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    std::vector<const json::object *> hits;
    for (int id : shop.order) {
        const json::object &sale = shop.sales[id];
        const QDate d = QDate::fromString(common::str(sale, "invoice_date"), Qt::ISODate);
        if (from.isValid() && d < from)
            continue;
        if (to.isValid() && d > to)
            continue;
        if (!matches(sale, q))
            continue;
        hits.push_back(&sale);
    }
    const int perPage = 10;
    const int last = std::max<int>(1, int((hits.size() + perPage - 1) / perPage));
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

fake::Reply validation(const QString &message, const char *field)
{
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{field, json::array{json::js(message)}}}}},
        422);
}

void settle(json::object &sale)
{
    double paid = 0;
    for (const json::value &p : *json::arrayAt(sale, "payments"))
        paid += common::numOf(json::at(p, "amount"));
    const double total = common::numOf(json::at(sale, "total"));
    const double due = std::max(0.0, round2(total - paid));
    sale["paid"] = amount(paid);
    sale["due"] = amount(due);
    if (sale.contains("balance_due"))
        sale["balance_due"] = amount(due);
    const QString status = common::str(sale, "status");
    if (status != QLatin1String("returned") && status != QLatin1String("cancelled"))
        sale["status"] = due <= 0 ? "paid" : "due";
}

fake::Reply collect(Store &shop, json::object &sale, const fake::Request &r)
{
    const json::object body = r.object();
    const double a = common::numOf(json::at(body, "amount"));
    const double due = common::numOf(json::at(sale, "due"));
    if (a <= 0)
        return validation(QStringLiteral("The amount must be greater than 0."), "amount");
    if (a > due + 0.005)
        return validation(QStringLiteral("The amount cannot be more than the balance due of %1.")
                              .arg(common::money(due)),
                          "amount");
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

fake::Reply takeReturn(Store &shop, const QString &key, json::object &sale, const fake::Request &r)
{
    const json::object body = r.object();
    const json::array *lines = json::arrayAt(body, "items");
    if (!lines || lines->empty())
        return validation(QStringLiteral("Select at least one item to return."), "items");
    json::array &items = sale["items"].as_array();
    double value = 0;
    for (const json::value &line : *lines) {
        const QString itemId = common::str(json::at(line, "sale_item_id"));
        const int qty = int(common::numOf(json::at(line, "qty")));
        bool found = false;
        for (json::value &it : items) {
            json::object &item = it.as_object();
            if (common::str(item, "id") != itemId)
                continue;
            found = true;
            const int left = int(common::numOf(json::at(item, "qty")) -
                                 common::numOf(json::at(item, "returned_qty")));
            if (qty < 1 || qty > left)
                return validation(QStringLiteral("Only %1 of this item can be returned.").arg(left),
                                  "items");
            item["returned_qty"] = int(common::numOf(json::at(item, "returned_qty"))) + qty;
            // A phone that comes back is in stock again.
            if (const json::value *imeiId = json::at(item, "imei_id"))
                demo::stock::restock(key, int(common::numOf(imeiId)));
            value += common::numOf(json::at(item, "total")) /
                     std::max(1.0, common::numOf(json::at(item, "qty"))) * qty;
        }
        if (!found)
            return validation(QStringLiteral("The item is not on this bill."), "items");
    }
    const double refund = common::numOf(json::at(body, "refund_amount"));
    if (refund > value + 1)
        return validation(QStringLiteral("The refund cannot be more than %1.")
                              .arg(common::money(std::round(value))),
                          "refund_amount");
    bool all = true;
    for (const json::value &it : items)
        if (common::numOf(json::at(it, "returned_qty")) < common::numOf(json::at(it, "qty")))
            all = false;
    sale["status"] = all ? "returned" : "part_returned";
    const QString note = QStringLiteral("CN/%1/%2")
                             .arg(financialYear(QDate::currentDate()))
                             .arg(shop.nextCreditNote++);
    return fake::Reply::json(
        json::object{{"message", "Return recorded"},
                     {"data", json::object{{"credit_note_no", json::js(note)},
                                           {"refund_amount", amount(refund)}}}},
        201);
}

// The shop's phones in stock that can stand in for a sold one: the same model first.
json::array replacementOptions(const QString &key, const json::object &item)
{
    json::array out = demo::stock::phonesInStock(key);
    const QString soldProduct = common::str(item, "product_id");
    std::stable_partition(out.begin(), out.end(), [&](const json::value &o) {
        return common::str(json::at(o, "product_id")) == soldProduct;
    });
    return out;
}

fake::Reply replace(const QString &key, json::object &sale, const QString &itemId,
                    const fake::Request &r)
{
    const json::object body = r.object();
    const QString newId = common::str(json::at(body, "new_imei_id"));
    if (newId.isEmpty())
        return validation(QStringLiteral("Choose the replacement phone."), "new_imei_id");
    for (json::value &it : sale["items"].as_array()) {
        json::object &item = it.as_object();
        if (common::str(item, "id") != itemId)
            continue;
        for (const json::value &o : replacementOptions(key, item)) {
            if (common::str(json::at(o, "imei_id")) != newId)
                continue;
            // The new phone leaves the stock; the old one comes back unless it is defective.
            if (const json::value *oldId = json::at(item, "imei_id");
                oldId && common::str(body, "old_status") == QLatin1String("in_stock"))
                demo::stock::restock(key, int(common::numOf(oldId)));
            demo::stock::sell(key, int(common::numOf(o.at("imei_id"))));
            item["product_id"] = o.at("product_id");
            item["product"] = o.at("product");
            item["product_name"] = o.at("product").at("name");
            item["imei_id"] = o.at("imei_id");
            const json::value *imei2 = json::at(o.as_object(), "imei2");
            item["imei"] =
                json::object{{"imei1", o.at("imei1")}, {"imei2", imei2 ? *imei2 : json::value("")}};
            return fake::Reply::json(json::object{{"message", "Phone replaced"},
                                                  {"data", json::object{{"id", it.at("id")}}}});
        }
        return validation(QStringLiteral("That phone is no longer in stock."), "new_imei_id");
    }
    return fake::Reply::error(404, QStringLiteral("The item is not on this bill."));
}

// "/sales/1042/items/10421/replace" -> {"1042", "items", "10421", "replace"}
QStringList segments(const QString &path)
{
    return path.mid(QStringLiteral("/sales/").size()).split(u'/', Qt::SkipEmptyParts);
}

json::object *find(Store &shop, const QString &id)
{
    bool ok = false;
    const int n = id.toInt(&ok);
    if (!ok)
        return nullptr;
    auto it = shop.sales.find(n);
    return it == shop.sales.end() ? nullptr : &it->second;
}

fake::Reply getSale(const fake::Request &r)
{
    const QString key = demo::shopKey(r);
    const QStringList s = segments(r.path);
    json::object *sale = s.isEmpty() ? nullptr : find(store(key), s.first());
    if (!sale)
        return fake::Reply::error(404, QStringLiteral("Sale not found."));
    if (s.size() == 1)
        return fake::Reply::json(json::object{{"data", *sale}});
    if (s.size() == 4 && s[1] == QLatin1String("items") &&
        s[3] == QLatin1String("replacement-options")) {
        for (const json::value &it : *json::arrayAt(*sale, "items"))
            if (common::str(json::at(it, "id")) == s[2])
                return fake::Reply::json(
                    json::object{{"data", replacementOptions(key, it.get_object())}});
        return fake::Reply::error(404, QStringLiteral("The item is not on this bill."));
    }
    return fake::Reply::error(404, QStringLiteral("Not found."));
}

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
        return takeReturn(shop, key, *sale, r);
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

namespace demo::invoice {

std::pair<int, QString> nextBill(const QString &shop, const QDate &date)
{
    Store &st = store(shop);
    const int id = st.nextSale++;
    if (isDemoShop(shop))
        return {id, invoiceNo(id, date)};
    const std::optional<json::object> profile = profileOf(shop);
    QString prefix = profile ? common::str(*profile, "invoice_prefix") : QString();
    if (prefix.isEmpty())
        prefix = QStringLiteral("INV");
    return {id, QStringLiteral("%1/%2/%3").arg(prefix, financialYear(date)).arg(id)};
}

int nextPaymentId(const QString &shop)
{
    return store(shop).nextPaymentId++;
}

void addSale(const QString &shop, json::object sale)
{
    const int id = int(common::numOf(json::at(sale, "id")));
    Store &st = store(shop);
    st.sales[id] = std::move(sale);
    st.order.insert(st.order.begin(), id);
}

std::vector<json::object> all(const QString &shop)
{
    Store &st = store(shop.isEmpty() ? QString::fromLatin1(demoToken) : shop);
    std::vector<json::object> out;
    for (int id : st.order)
        out.push_back(st.sales[id]);
    return out;
}

json::object sale(int id)
{
    Store &st = store(QString::fromLatin1(demoToken));
    auto it = st.sales.find(id);
    return it == st.sales.end() ? json::object{} : it->second;
}

json::array customerSales(int customerId)
{
    Store &st = store(QString::fromLatin1(demoToken));
    json::array out;
    for (int id : st.order) {
        const json::object &sale = st.sales[id];
        int owner = int(common::numOf(json::at(sale, "customer_id")));
        if (const json::object *c = json::objectAt(sale, "customer"); c && owner == 0)
            owner = int(common::numOf(json::at(*c, "id")));
        if (owner == customerId)
            out.push_back(listRow(sale));
    }
    return out;
}

} // namespace demo::invoice
