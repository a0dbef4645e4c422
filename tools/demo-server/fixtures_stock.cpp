// The demo shop's stock: mobiles and accessories with prices, alert levels and the IMEIs of the
// phones on the shelf, each product's stock history, the stock summary, and the accessory
// catalog with its import. Products can be added, edited, adjusted and deleted (a product with
// history is deactivated instead).

#include "fixtures.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <memory>
#include <vector>

namespace {

// One shop product as it is seeded. Empty strings stand for an absent field: `record` writes a
// variant, color, category or barcode only when the string is non-empty. A non-zero `brandId`
// takes precedence over `brandName`. `stock` and `alert` become `stock_qty` and `low_stock_alert`.
// An inactive seed also gets no movement history.
struct Seed {
    int id;
    const char *type;
    // Any other value is looked up by `brandById`, so 1 gives "Samsung" and 7 gives "Realme".
    int brandId; // among the lookup brands; 0 for none
    const char *brandName;
    const char *name;
    const char *variant;
    const char *color;
    const char *category;
    double cost;
    double sale;
    double mrp;
    int stock;
    int alert;
    const char *barcode = "";
    const char *condition = "new";
    bool active = true;
};

// Every mobile has its IMEIs generated from `stock`. Ids are unique across both types, and
// movement ids, IMEI unit ids and serials are all derived from them. Entry 62 overrides
// `condition`, and entry 83 overrides `active`. Both therefore spell out the `barcode` before
// them.
const Seed seeds[] = {
    {11, "mobile", 1, "", "Galaxy A15 5G", "8GB/128GB", "Blue Black", "", 13540, 16999, 19999, 6,
     2},
    {12, "mobile", 1, "", "Galaxy S23 FE", "8GB/256GB", "Mint", "", 40250, 49999, 64999, 2, 2},
    {13, "mobile", 1, "", "Galaxy M34 5G", "6GB/128GB", "Midnight Blue", "", 13830, 15999, 18999, 0,
     2},
    {14, "mobile", 1, "", "Galaxy A35 5G", "8GB/256GB", "Awesome Iceblue", "", 27130, 32999, 38999,
     3, 2},
    {21, "mobile", 4, "", "Note 13 5G", "8GB/256GB", "Prism Gold", "", 15130, 18999, 22999, 5, 2},
    {22, "mobile", 4, "", "13C", "4GB/128GB", "Starry Black", "", 7240, 8999, 10999, 9, 3},
    {23, "mobile", 4, "", "Note 13 Pro+ 5G", "12GB/256GB", "Fusion Purple", "", 26030, 31999, 35999,
     1, 2},
    {31, "mobile", 2, "", "iPhone 15", "128GB", "Black", "", 55680, 69900, 79900, 2, 1},
    {32, "mobile", 2, "", "iPhone 13", "128GB", "Midnight", "", 40170, 49900, 59900, 1, 1},
    {33, "mobile", 2, "", "iPhone 15 Pro", "256GB", "Natural Titanium", "", 113220, 139900, 144900,
     0, 1},
    {41, "mobile", 5, "", "Y28 5G", "6GB/128GB", "Crystal Purple", "", 11150, 13999, 16999, 4, 2},
    {42, "mobile", 5, "", "V30 5G", "8GB/256GB", "Andaman Blue", "", 28980, 35999, 41999, 2, 2},
    {51, "mobile", 8, "", "Nord CE4 Lite 5G", "8GB/128GB", "Mega Blue", "", 15930, 19999, 20999, 3,
     2},
    {52, "mobile", 8, "", "12R", "8GB/128GB", "Cool Blue", "", 32200, 39999, 42999, 0, 1},
    {61, "mobile", 6, "", "A79 5G", "8GB/128GB", "Glowing Green", "", 15530, 19499, 22999, 3, 2},
    {62, "mobile", 6, "", "Reno 11 5G", "8GB/128GB", "Rock Grey", "", 20930, 25999, 32999, 1, 1, "",
     "used"},
    {71, "mobile", 7, "", "Narzo 70 Pro 5G", "8GB/128GB", "Glass Green", "", 15930, 19999, 21999, 5,
     2},
    {72, "mobile", 7, "", "12 Pro+ 5G", "8GB/256GB", "Navigator Beige", "", 25760, 31999, 34999, 2,
     1},
    {81, "mobile", 9, "", "Moto G64 5G", "8GB/128GB", "Pearl Blue", "", 13540, 16999, 18999, 4, 2},
    {82, "mobile", 9, "", "Edge 50 Fusion", "8GB/128GB", "Hot Pink", "", 18520, 22999, 25999, 2, 2},
    {83, "mobile", 9, "", "Moto E13", "2GB/64GB", "Cosmic Black", "", 5290, 6499, 7999, 0, 2, "",
     "new", false},
    {91, "mobile", 3, "", "Xiaomi 14", "12GB/512GB", "Jade Green", "", 55760, 69999, 79999, 1, 1},
    {301, "accessory", 0, "boAt", "Airdopes 141", "", "Bold Black", "earphones", 650, 1299, 4490,
     12, 4, "8904130812345"},
    {302, "accessory", 1, "", "25W Travel Adapter", "Type-C", "White", "charger", 800, 1499, 1999,
     3, 5, "8806094916537"},
    {303, "accessory", 0, "", "Tempered Glass 9H", "6.5 inch", "", "cover", 110, 199, 499, 64, 20,
     "8904355100218"},
    {304, "accessory", 0, "", "Silicone Back Cover", "Galaxy A15", "Clear", "cover", 140, 299, 599,
     2, 10, "8904355100416"},
    {305, "accessory", 0, "Portronics", "Type-C Cable 1m", "", "Grey", "charger", 120, 249, 399, 31,
     10, "8905099501231"},
    {306, "accessory", 0, "boAt", "Rockerz 255 Pro+", "Neckband", "Active Black", "earphones", 820,
     1299, 3990, 0, 3, "8904130854321"},
    {307, "accessory", 0, "Portronics", "Car Charger Dual USB", "", "Black", "charger", 250, 449,
     999, 7, 2, "8905099507899"},
    {308, "accessory", 7, "", "Buds T300", "", "Stylish Black", "earphones", 1070, 2299, 3999, 5, 2,
     "6941764421908"},
    {309, "accessory", 2, "", "20W USB-C Power Adapter", "", "White", "charger", 950, 1900, 1900, 4,
     2, "0194252156939"},
    {310, "accessory", 0, "Spigen", "Ultra Hybrid Case", "iPhone 15", "Crystal Clear", "cover", 650,
     1099, 2999, 6, 2, "8809896750127"},
    {311, "accessory", 0, "Ambrane", "Power Bank 10000mAh", "20W", "Black", "charger", 680, 1199,
     2999, 8, 3, "8904314712345"},
    {312, "accessory", 0, "JBL", "Tune 215BT", "Neckband", "Black", "earphones", 1300, 2799, 3999,
     2, 2, "6925281974571"},
};

// The type allocation codes the demo's IMEIs start with, per brand.
const char *tacOf(int brandId)
{
    // Brands 3 and 4 share one code. Brand 0 and any unlisted brand fall to the default. Each code
    // is eight digits, and the six-digit serial in `seedImeis` makes fourteen.
    switch (brandId) {
    case 1:
        return "35678910";
    case 2:
        return "35391211";
    case 3:
    case 4:
        return "86201234";
    case 5:
        return "86987654";
    case 6:
        return "86412309";
    case 7:
        return "86645501";
    case 8:
        return "86753091";
    case 9:
        return "35923710";
    default:
        return "35000000";
    }
}

// Fourteen digits and their Luhn check digit.
QString withCheckDigit(const QString &digits)
{
    // This walks from the rightmost digit, and the check digit will be appended to its right. That
    // is why the digits at even distances from the right (0, 2, …) are doubled, and a doubled
    // value above 9 has 9 taken off. For "7992739871" the sum is 67, so the check digit is (10 -
    // 7) % 10 = 3.
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i) {
        int d = digits.at(digits.size() - 1 - i).digitValue();
        if (i % 2 == 0) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // The outer `% 10` turns a sum that is already a multiple of 10 into check digit 0 rather than
    // 10.
    return digits + QString::number((10 - sum % 10) % 10);
}

// Whole amounts are stored as 64-bit integers and fractional ones as doubles. So 16999.0 becomes
// the integer 16999, while 16999.5 stays a double.
json::value number(double n)
{
    if (n == std::trunc(n))
        return std::int64_t(n);
    return n;
}

// This holds all mutable state for one installed server, and every handler in `install` shares it
// through the same pointer. Per-product history and IMEI lists are keyed by the numeric product
// id. `nextId` feeds both new products and catalog imports. It starts above every seeded product
// id, and the catalog's own ids are never used as product ids.
struct Store {
    std::vector<json::object> products;
    std::map<qint64, json::array> imeis;
    // Handlers add entries with `insert` at the front to keep this order.
    std::map<qint64, std::vector<json::object>> movements; // newest first
    std::vector<json::object> catalog;
    qint64 nextId = 1001;
};

// Mobiles get their code before the category is looked at. Any accessory category other than
// charger or earphones, such as "cover", gets the last code.
const char *hsnOf(const QString &type, const QString &category)
{
    if (type == QLatin1String("mobile"))
        return "8517";
    if (category == QLatin1String("charger"))
        return "8504";
    if (category == QLatin1String("earphones"))
        return "8518";
    return "3926";
}

// Builds the product JSON that `/products` serves from a seed. It uses the same field names that
// `saveProduct` and the import write, so seeded and created products can be edited alike.
json::object record(const Seed &s)
{
    json::object o{{"id", s.id}, {"type", s.type}, {"name", s.name}};
    if (*s.variant)
        o["variant"] = s.variant;
    if (*s.color)
        o["color"] = s.color;
    if (s.brandId) {
        o["brand_id"] = s.brandId;
    } else if (*s.brandName) {
        o["brand_name"] = s.brandName;
    }
    if (*s.category)
        o["category"] = s.category;
    o["condition"] = s.condition;
    o["hsn"] = hsnOf(QString::fromLatin1(s.type), QString::fromLatin1(s.category));
    o["gst_percent"] = 18;
    o["purchase_price"] = number(s.cost);
    o["sale_price"] = number(s.sale);
    o["mrp"] = number(s.mrp);
    o["low_stock_alert"] = s.alert;
    o["stock_qty"] = s.stock;
    // Out-of-stock products are not flagged as low here. Entry 306 (stock 0, alert 3) gets false,
    // while 302 (stock 3, alert 5) gets true. `refreshFlags` applies the same rule after edits.
    o["low_stock"] = s.stock > 0 && s.stock <= s.alert;
    if (*s.barcode)
        o["barcode"] = s.barcode;
    o["active"] = s.active;
    return o;
}

QString daysAgo(int days)
{
    // Anchoring to a fixed day keeps the seeded history identical on every run. Adjustments made
    // through the API use today's date instead.
    return QDate(2024, 6, 14).addDays(-days).toString(Qt::ISODate);
}

// Seeds a history whose quantities add up to the seed's stock. For mobile 11 with stock 6, `sold`
// is 3. That gives a sale of -1 (id 111, four days back), a sale of -2 (id 113) and a purchase of
// 6 + 3 = 9 (id 114, 51 days back, `suppliers[2]`), and 9 - 1 - 2 = 6. Entries are pushed in
// newest-first order.
void seedHistory(Store &store, const Seed &s)
{
    std::vector<json::object> &m = store.movements[s.id];
    const bool mobile = QLatin1String(s.type) == QLatin1String("mobile");
    // `sold` is between 1 and 3, and it is split into a recent one-unit sale plus an older sale of
    // the rest.
    const int sold = (s.id % 3) + 1;
    static const char *suppliers[] = {"Shree Ganesh Distributors", "Mobile Hub Wholesale",
                                      "Pune Telecom Traders"};
    m.push_back({{"id", s.id * 10 + 1},
                 {"qty", -1},
                 {"type", "sale"},
                 {"date", daysAgo(s.id % 9 + 2).toStdString()},
                 {"reference", QStringLiteral("SM/24-25/%1").arg(140 + s.id % 50).toStdString()}});
    // An even-id accessory loses one unit to this adjustment, and the purchase below adds that
    // unit back so the total still equals stock.
    if (!mobile && s.id % 2 == 0)
        m.push_back({{"id", s.id * 10 + 2},
                     {"qty", -1},
                     {"type", "adjustment"},
                     {"date", daysAgo(15).toStdString()},
                     {"notes", "Damaged in display"}});
    // When `sold` is 1, the first sale already accounts for it.
    if (sold > 1)
        m.push_back(
            {{"id", s.id * 10 + 3},
             {"qty", 1 - sold},
             {"type", "sale"},
             {"date", daysAgo(24).toStdString()},
             {"reference", QStringLiteral("SM/24-25/%1").arg(90 + s.id % 40).toStdString()}});
    m.push_back({{"id", s.id * 10 + 4},
                 {"qty", std::max(0, s.stock) + sold + (!mobile && s.id % 2 == 0 ? 1 : 0)},
                 {"type", "purchase"},
                 {"date", daysAgo(40 + s.id % 20).toStdString()},
                 {"reference", QStringLiteral("PB-%1").arg(400 + s.id % 70).toStdString()},
                 {"notes", suppliers[s.id % 3]}});
    // Inactive or negative-stock seeds end up with no history. Entry 83 is therefore removed
    // outright by DELETE instead of being deactivated.
    if (s.stock < 0 || !s.active)
        m.clear();
}

// One unit per item in stock, each with two Luhn-valid IMEIs. For product 11, unit 0 has serial
// "011104" (11 × 1000 + 104), prefixed with brand 1's code. imei2 uses the next serial, "011105".
void seedImeis(Store &store, const Seed &s)
{
    // Accessories get no entry in `store.imeis`. A mobile with zero stock still gets an empty
    // list.
    if (QLatin1String(s.type) != QLatin1String("mobile"))
        return;
    json::array units;
    for (int i = 0; i < s.stock; ++i) {
        const QString serial = QStringLiteral("%1").arg(qlonglong(s.id * 1000 + i * 37 + 104), 6,
                                                        10, QLatin1Char('0'));
        const QString imei1 = withCheckDigit(QString::fromLatin1(tacOf(s.brandId)) + serial);
        const QString serial2 = QStringLiteral("%1").arg(qlonglong(s.id * 1000 + i * 37 + 105), 6,
                                                         10, QLatin1Char('0'));
        const QString imei2 = withCheckDigit(QString::fromLatin1(tacOf(s.brandId)) + serial2);
        // The unit id is product id × 100 + index. Odd-indexed units are recorded 150 below the
        // seed's cost.
        units.push_back(json::object{{"id", s.id * 100 + i},
                                     {"imei1", imei1.toStdString()},
                                     {"imei2", imei2.toStdString()},
                                     {"status", "in_stock"},
                                     {"purchase_rate", number(s.cost - (i % 2) * 150)}});
    }
    store.imeis[s.id] = units;
}

// One entry of the accessory catalog that `/catalog` lists and `/catalog/import` turns into
// products.
struct CatalogSeed {
    int id;
    const char *brand;
    const char *name;
    const char *category;
    double mrp;
    const char *hsn;
    // A non-zero value is the seed product this item already corresponds to. The importer reads it
    // as "already added".
    int addedProduct; // 0: not among the shop's products
};

const CatalogSeed catalogSeeds[] = {
    {501, "boAt", "Airdopes 141", "earphones", 4490, "8518", 301},
    {502, "boAt", "Airdopes 161", "earphones", 2990, "8518", 0},
    {503, "boAt", "Rockerz 255 Pro+", "earphones", 3990, "8518", 306},
    {504, "boAt", "Bassheads 100", "earphones", 999, "8518", 0},
    {505, "JBL", "Tune 215BT", "earphones", 3999, "8518", 312},
    {506, "JBL", "Wave Buds", "earphones", 4999, "8518", 0},
    {507, "Realme", "Buds T300", "earphones", 3999, "8518", 308},
    {508, "Realme", "Buds Wireless 3", "earphones", 2999, "8518", 0},
    {509, "Samsung", "25W Travel Adapter", "charger", 1999, "8504", 302},
    {510, "Samsung", "45W Super Fast Charger", "charger", 3499, "8504", 0},
    {511, "Apple", "20W USB-C Power Adapter", "charger", 1900, "8504", 309},
    {512, "Portronics", "Type-C Cable 1m", "charger", 399, "8504", 305},
    {513, "Portronics", "Konnect L Lightning Cable", "charger", 499, "8504", 0},
    {514, "Portronics", "Car Charger Dual USB", "charger", 999, "8504", 307},
    {515, "Ambrane", "Power Bank 10000mAh", "charger", 2999, "8504", 311},
    {516, "Ambrane", "Power Bank 20000mAh", "charger", 3999, "8504", 0},
    {517, "Mi", "33W SonicCharge Adapter", "charger", 1499, "8504", 0},
    {518, "Spigen", "Ultra Hybrid Case iPhone 15", "cover", 2999, "3926", 310},
    {519, "Spigen", "Rugged Armor Galaxy S23 FE", "cover", 1999, "3926", 0},
    {520, "", "Tempered Glass 9H 6.5 inch", "cover", 499, "3926", 303},
    {521, "", "Silicone Back Cover Galaxy A15", "cover", 599, "3926", 304},
    {522, "", "Flip Cover Redmi Note 13", "cover", 699, "3926", 0},
    {523, "", "Privacy Glass iPhone 13", "cover", 799, "3926", 0},
    {524, "", "Camera Lens Protector", "cover", 349, "3926", 0},
    {525, "Noise", "Buds VS104", "earphones", 3499, "8518", 0},
    {526, "Noise", "Air Buds Pro 3", "earphones", 4999, "8518", 0},
    {527, "Boult", "Z40 Earbuds", "earphones", 3999, "8518", 0},
    {528, "Zebronics", "Type-C to 3.5mm Adapter", "charger", 299, "8504", 0},
};

// Seeds products first, then history and IMEIs per product, then the catalog. The history and IMEI
// helpers index by seed id, so the order within the loop does not matter.
std::shared_ptr<Store> makeStore()
{
    auto store = std::make_shared<Store>();
    for (const Seed &s : seeds) {
        store->products.push_back(record(s));
        seedHistory(*store, s);
        seedImeis(*store, s);
    }
    for (const CatalogSeed &c : catalogSeeds) {
        json::object o{{"id", c.id}, {"name", c.name}};
        if (*c.brand)
            o["brand"] = json::object{{"name", c.brand}};
        o["category"] = c.category;
        o["mrp"] = number(c.mrp);
        o["gst_percent"] = 18;
        o["hsn"] = c.hsn;
        // A null `added_product_id` is what lets `/catalog/import` add the item.
        o["added_product_id"] = c.addedProduct ? json::value(c.addedProduct) : json::value();
        store->catalog.push_back(o);
    }
    return store;
}

// A case-insensitive substring test on one text field, used by both searches.
bool contains(const json::object &o, const char *key, const QString &q)
{
    return common::str(o, key).contains(q, Qt::CaseInsensitive);
}

// The lookup list's brands by id (fixtures_core.cpp), for searching by brand.
QString brandById(int id)
{
    static const char *names[] = {"",     "Samsung", "Apple",   "Xiaomi",   "Redmi",  "Vivo",
                                  "Oppo", "Realme",  "OnePlus", "Motorola", "Generic"};
    // Index 0 and any id outside the table give an empty string.
    return id > 0 && id < int(std::size(names)) ? QString::fromLatin1(names[id]) : QString();
}

// A product carries either a lookup `brand_id` or a free-text `brand_name`, and the id wins if
// both are present.
QString brandName(const json::object &p)
{
    if (json::at(p, "brand_id"))
        return brandById(int(common::numOf(p, "brand_id")));
    return common::str(p, "brand_name");
}

// Ids are compared as text, so the path segment "11" matches the product whose id is 11. The
// returned pointer goes into `store.products` and stays valid only until that vector is inserted
// into or erased from.
json::object *find(Store &store, const QString &id)
{
    for (json::object &p : store.products)
        if (common::str(p, "id") == id)
            return &p;
    return nullptr;
}

fake::Reply page(const json::array &all, const fake::Request &r, int perPage)
{
    // The last page is at least 1, even with no rows. For 31 hits at 15 per page, last = (31 + 14)
    // / 15 = 3.
    const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
    // A missing or non-numeric `page` parses as 0 and is clamped to 1. A `page` past the end is
    // clamped to the last page, so page=9 on three pages returns page 3.
    const int at = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
    json::array rows;
    for (size_t i = size_t(at - 1) * perPage; i < all.size() && rows.size() < size_t(perPage); ++i)
        rows.push_back(all[i]);
    return fake::Reply::json(json::object{
        {"data", rows}, {"current_page", at}, {"last_page", last}, {"total", all.size()}});
}

// A 422 response whose `errors` maps the field to a one-element array holding the same message.
fake::Reply validation(const char *key, const char *message)
{
    return fake::Reply::json(
        json::object{{"message", message}, {"errors", json::object{{key, json::array{message}}}}},
        422);
}

void refreshFlags(json::object &p)
{
    const double qty = common::numOf(p, "stock_qty");
    p["low_stock"] = qty > 0 && qty <= common::numOf(p, "low_stock_alert");
}

// Handles both create (`existing` null) and update. Body fields are laid over the current product,
// and an explicit null removes a field. Validation runs on the merged copy before anything is
// written, so a rejected PUT leaves the product unchanged.
fake::Reply saveProduct(Store &store, json::object *existing, const json::object &body)
{
    json::object merged = existing ? *existing : json::object{};
    for (const auto &kv : body) {
        if (kv.value().is_null())
            merged.erase(kv.key());
        else
            merged[kv.key()] = kv.value();
    }
    if (common::str(merged, "name").trimmed().isEmpty())
        return validation("name", "The name field is required.");
    if (!json::at(merged, "sale_price"))
        return validation("sale_price", "The sale price field is required.");
    // The presence check comes first so that a missing price gets its own message.
    if (common::numOf(merged, "sale_price") <= 0)
        return validation("sale_price", "The sale price must be greater than 0.");
    if (existing) {
        *existing = merged;
        refreshFlags(*existing);
        return fake::Reply::json(json::object{{"data", *existing}});
    }
    // On create, the server overrides any id, stock or active flag sent in the body. Stock starts
    // at 0, so the new product is not flagged low.
    merged["id"] = store.nextId++;
    merged["stock_qty"] = 0;
    merged["active"] = true;
    refreshFlags(merged);
    // Inserting at the front makes the newest product show first in GET /products.
    store.products.insert(store.products.begin(), merged);
    return fake::Reply::json(json::object{{"data", merged}}, 201);
}

void install(fake::FakeServer &server)
{
    // Every handler captures this pointer, so changes persist across requests for as long as the
    // server keeps the handlers.
    auto store = makeStore();

    server.on("GET", "/products", [store](const fake::Request &r) {
        const QString type = r.queryValue(QStringLiteral("type"));
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array hits;
        for (const json::object &p : store->products) {
            if (!type.isEmpty() && common::str(p, "type") != type)
                continue;
            // `q` matches name, variant, color or the resolved brand name. So "samsung" finds
            // products that store only `brand_id` 1.
            if (!q.isEmpty() && !contains(p, "name", q) && !contains(p, "variant", q) &&
                !contains(p, "color", q) && !brandName(p).contains(q, Qt::CaseInsensitive))
                continue;
            hits.push_back(p);
        }
        return page(hits, r, 15);
    });
    server.on("GET", "/products/*", [store](const fake::Request &r) {
        // For "/products/11/movements", section 2 is "11" and section 3 is "movements". Section 0
        // is the empty text before the leading slash.
        const QString id = r.path.section(u'/', 2, 2);
        json::object *p = find(*store, id);
        if (!p)
            return fake::Reply::error(404, QStringLiteral("Product not found."));
        if (r.path.section(u'/', 3, 3) == QLatin1String("movements")) {
            json::array all;
            for (const json::object &m : store->movements[common::str(*p, "id").toLongLong()])
                all.push_back(m);
            return page(all, r, 20);
        }
        // IMEIs are added to a copy, so the stored product never carries `imeis_in_stock`.
        json::object out = *p;
        if (common::str(out, "type") == QLatin1String("mobile"))
            out["imeis_in_stock"] = store->imeis[common::str(out, "id").toLongLong()];
        return fake::Reply::json(json::object{{"data", out}});
    });
    server.on("POST", "/products",
              [store](const fake::Request &r) { return saveProduct(*store, nullptr, r.object()); });
    server.on("PUT", "/products/*", [store](const fake::Request &r) {
        json::object *p = find(*store, r.path.section(u'/', 2, 2));
        if (!p)
            return fake::Reply::error(404, QStringLiteral("Product not found."));
        return saveProduct(*store, p, r.object());
    });
    // The only POST action on a product is "adjust-stock". Any other action, or an unknown id,
    // gives 404.
    server.on("POST", "/products/*", [store](const fake::Request &r) {
        json::object *p = find(*store, r.path.section(u'/', 2, 2));
        if (!p || r.path.section(u'/', 3, 3) != QLatin1String("adjust-stock"))
            return fake::Reply::error(404, QStringLiteral("Not found."));
        const json::object body = r.object();
        const double qty = common::numOf(body, "qty");
        if (qty == 0)
            return validation("qty", "The quantity must not be 0.");
        // Mobile stock is tied to individual IMEI units, so a bare quantity change is refused for
        // phones. Any other type can go up or down.
        if (common::str(*p, "type") == QLatin1String("mobile"))
            return fake::Reply::error(
                422, QStringLiteral("Phones come in through purchase bills, by IMEI."));
        (*p)["stock_qty"] = number(common::numOf(*p, "stock_qty") + qty);
        refreshFlags(*p);
        // The new entry goes to the front to keep the history newest first, which GET movements
        // pages through.
        auto &history = store->movements[common::str(*p, "id").toLongLong()];
        history.insert(
            history.begin(),
            json::object{{"qty", number(qty)},
                         {"type", "adjustment"},
                         {"date", QDate::currentDate().toString(Qt::ISODate).toStdString()},
                         {"notes", json::js(common::str(body, "notes"))}});
        return fake::Reply::json(
            json::object{{"message", "Stock adjusted."}, {"stock_qty", (*p)["stock_qty"]}});
    });
    server.on("DELETE", "/products/*", [store](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        json::object *p = find(*store, id);
        if (!p)
            return fake::Reply::error(404, QStringLiteral("Product not found."));
        // A product with any recorded movement stays in the list as inactive. Only products
        // without history are removed.
        if (!store->movements[id.toLongLong()].empty()) {
            (*p)["active"] = false;
            return fake::Reply::json(
                json::object{{"message", "Product deactivated."}, {"deactivated", true}});
        }
        store->products.erase(
            std::remove_if(store->products.begin(), store->products.end(),
                           [&](const json::object &o) { return common::str(o, "id") == id; }),
            store->products.end());
        return fake::Reply::json(json::object{{"message", "Product deleted."}});
    });

    // Products are skipped only when `active` is explicitly false. Value at cost adds qty ×
    // purchase_price over positive stock: product 11 alone contributes 6 × 13540 = 81240.
    server.on("GET", "/stock/summary", [store](const fake::Request &) {
        double value = 0;
        json::array low;
        for (const json::object &p : store->products) {
            const json::value *active = json::at(p, "active");
            if (active && active->is_bool() && !active->get_bool())
                continue;
            const double qty = common::numOf(p, "stock_qty");
            if (qty > 0)
                value += qty * common::numOf(p, "purchase_price");
            // Unlike the per-product `low_stock` flag, this list also takes out-of-stock products.
            if (qty <= common::numOf(p, "low_stock_alert"))
                low.push_back(p);
        }
        return fake::Reply::json(json::object{
            {"data", json::object{{"value_at_cost", number(value)}, {"low_stock", low}}}});
    });

    server.on("GET", "/catalog", [store](const fake::Request &r) {
        const QString category = r.queryValue(QStringLiteral("category"));
        const QString brandId = r.queryValue(QStringLiteral("brand_id"));
        // `brand_id` is resolved through the same lookup table and then matched to the catalog's
        // brand name by text. So `brand_id` 7 selects the "Realme" items 507 and 508.
        const QString brand = brandById(brandId.toInt());
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array hits;
        for (const json::object &c : store->catalog) {
            const json::object *b = json::objectAt(c, "brand");
            const QString itemBrand = b ? common::str(*b, "name") : QString();
            if (!category.isEmpty() && common::str(c, "category") != category)
                continue;
            if (!brandId.isEmpty() && itemBrand.compare(brand, Qt::CaseInsensitive) != 0)
                continue;
            if (!q.isEmpty() && !contains(c, "name", q) &&
                !itemBrand.contains(q, Qt::CaseInsensitive))
                continue;
            hits.push_back(c);
        }
        return page(hits, r, 20);
    });
    // Each requested catalog item becomes a new accessory unless it already has a product. Ids not
    // in the catalog land in neither list.
    server.on("POST", "/catalog/import", [store](const fake::Request &r) {
        json::array added;
        json::array skipped;
        const json::array *items = json::arrayAt(r.object(), "items");
        if (!items || items->empty())
            return validation("items", "Select at least one item.");
        for (const json::value &entry : *items) {
            const QString id = common::str(json::at(entry, "catalog_item_id"));
            for (json::object &c : store->catalog) {
                if (common::str(c, "id") != id)
                    continue;
                // This is how a second import of the same item, even within one request, is
                // reported as skipped and not duplicated.
                if (!json::at(c, "added_product_id")->is_null()) {
                    skipped.push_back(c["id"]);
                    break;
                }
                // Without a `sale_price` in the entry, the sale price defaults to the catalog MRP.
                // An imported product starts with no stock and an alert level of 2.
                json::object p{{"id", store->nextId++},
                               {"type", "accessory"},
                               {"name", c["name"]},
                               {"category", c["category"]},
                               {"condition", "new"},
                               {"hsn", c["hsn"]},
                               {"gst_percent", c["gst_percent"]},
                               {"mrp", c["mrp"]},
                               {"sale_price", json::first(entry.as_object(), {"sale_price"})
                                                  ? entry.as_object().at("sale_price")
                                                  : c["mrp"]},
                               {"stock_qty", 0},
                               {"low_stock_alert", 2},
                               {"active", true}};
                // A purchase price is set only when the entry gives one.
                if (const json::value *cost = json::first(entry.as_object(), {"purchase_price"}))
                    p["purchase_price"] = *cost;
                if (const json::object *b = json::objectAt(c, "brand"))
                    p["brand_name"] = b->at("name");
                // Marking the catalog item links it to the new product, and later imports skip it.
                c["added_product_id"] = p["id"];
                store->products.insert(store->products.begin(), p);
                added.push_back(c["id"]);
                break;
            }
        }
        return fake::Reply::json(
            json::object{{"added", added}, {"skipped_already_added", skipped}});
    });
}

const demo::Registrar stock(45, install);

} // namespace
