// One shop's stock (fixtures_stock.h), as it is kept: the products with prices and alert levels,
// the phones by IMEI, each accessory's quantity, each product's movements, and the accessory
// catalog. The demo shop's count of today is where its past (purchase bills, bills and returns,
// replayed by every area) ends: the stock it opened its books with, and a last stock count of
// its accessories, make up the difference. The routes are in fixtures_stock_routes.cpp.

#include "fixtures_stock_store.h"
#include "fixtures_figures.h"

#include "fixtures.h"
#include "fixtures_shops.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>
#include <vector>

namespace {

using namespace demo::stock::kept;
using demo::stock::Entry;
using demo::stock::Phone;

// One product of the demo shop as seeded. stock is the shelf count countStock brings the product
// to, not a quantity given to the product directly.
struct Seed {
    int id;
    const char *type;
    int brandId; // among the lookup brands; 0 for none
    const char *brandName;
    const char *name;
    const char *variant;
    const char *color;
    const char *category;
    double cost;
    double sale;
    double mrp;
    int stock; // on the shelf at today's count
    int alert;
    const char *barcode = "";
    const char *condition = "new";
    bool active = true;
};

// The demo shop's products. Ids 11 to 91 are phones and 301 to 312 accessories; one phone is in
// used condition and one is inactive. A phone seed with a brand id leaves the brand name empty.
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

// The phones the counter's examples use, kept out of the demo's past bills: each stays on the
// shelf until someone sells it. The opening stock of a product starts with its example, when
// the phone came in before any purchase bill the demo keeps.
struct Example {
    qint64 id;
    qint64 product;
    const char *imei1;
    const char *imei2;
};

// Two phones the counter's examples use, for products 22 and 32. Their ids are below 1000, which
// pastPhone passes over, so no past bill takes them.
const Example openingExamples[] = {
    {106, 22, "866543210987652", "866543210987660"},
    {108, 32, "352987654321096", "352987654321104"},
};

// The type allocation codes the demo's IMEIs start with, per brand.
const char *tacOf(qint64 brandId)
{
    // Brands 3 and 4 share one prefix; any brand not listed, 0 included, gets the default prefix.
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
    // Walks from the rightmost digit, doubling the digits at even distance from the end (those
    // that will sit next to the check digit) and taking 9 off any result above 9. Example "12": 2
    // doubles to 4, plus 1 makes 5, and (10 - 5) % 10 = 5 gives "125". The outer % 10 turns a sum
    // ending in 0 into check digit 0 rather than 10.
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
    return digits + QString::number((10 - sum % 10) % 10);
}

// The product type decides first; among the rest, the category does, and anything that is not a
// charger or earphones falls to the last code.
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

// Builds a seed's product record. Empty strings are left out rather than written empty, and a
// brand id wins over a brand name. Every seed is set to 18 percent GST, and prices go through
// number so whole amounts are written as integers.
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
    if (*s.barcode)
        o["barcode"] = s.barcode;
    o["active"] = s.active;
    return o;
}

// One entry of the accessory catalog every shop can import from.
struct CatalogSeed {
    int id;
    const char *brand;
    const char *name;
    const char *category;
    double mrp;
    const char *hsn;
    int addedProduct; // 0: not among the shop's products
};

// Catalog entries with a nonzero product point at seed accessories, so the demo shop sees those as
// already imported.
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

} // namespace

namespace demo::stock::kept {

// Whole values under 1e15 in size are written as 64-bit integers, so 16999.0 is written as 16999
// while 0.5 stays a double; the bound keeps the conversion inside the integer's range.
json::value number(double n)
{
    if (n == std::trunc(n) && std::fabs(n) < 1e15)
        return std::int64_t(n);
    return n;
}

// Gives the shop's store, filled by the lambda with the seed products (demo shop only) and the
// catalog (every shop).
Store &storeOf(const QString &shop)
{
    return demo::storeFor<Store>(shop, [&shop](Store &s) {
        // A shop registered in the run has no products yet, and has imported nothing.
        const bool demoShop = demo::isDemoShop(shop);
        if (demoShop)
            for (const Seed &seed : seeds)
                s.products.push_back(record(seed));
        for (const CatalogSeed &c : catalogSeeds) {
            json::object o{{"id", c.id}, {"name", c.name}};
            if (*c.brand)
                o["brand"] = json::object{{"name", c.brand}};
            o["category"] = c.category;
            o["mrp"] = number(c.mrp);
            o["gst_percent"] = 18;
            o["hsn"] = c.hsn;
            // The demo shop's catalog points at its seed products. Entries without one, and every
            // entry of a registered shop, hold null, so they can all be imported.
            o["added_product_id"] =
                demoShop && c.addedProduct ? json::value(c.addedProduct) : json::value();
            s.catalog.push_back(o);
        }
    });
}

// A record's id through the shared figures reader.
qint64 idOf(const json::object &o)
{
    return demo::figures::idOf(o, "id");
}

// Linear search that returns a pointer into the products themselves, so a caller's change edits
// the stored product.
json::object *find(Store &s, qint64 id)
{
    for (json::object &p : s.products)
        if (idOf(p) == id)
            return &p;
    return nullptr;
}

// Accessories take their count from the quantity map, 0 when the product never moved. Phones count
// their records on the shelf, so returned and replaced units count and sold or defective ones do
// not.
double quantityOf(const Store &s, const json::object &p)
{
    const qint64 id = idOf(p);
    if (!demo::stock::isMobile(p)) {
        const auto it = s.quantity.find(id);
        return it == s.quantity.end() ? 0 : it->second;
    }
    return double(std::count_if(s.phones.begin(), s.phones.end(), [id](const Phone &ph) {
        return ph.product == id && demo::stock::onShelf(ph);
    }));
}

// Returns a copy with stock_qty and low_stock set. low_stock holds only when 0 < qty <= alert: 3
// pieces with alert 5 give true, 0 pieces give false.
json::object withStock(const Store &s, json::object p)
{
    const double qty = quantityOf(s, p);
    p["stock_qty"] = number(qty);
    p["low_stock"] = qty > 0 && qty <= common::numOf(p, "low_stock_alert");
    return p;
}

// Only an explicit boolean false makes a product inactive; a missing or non-boolean field counts
// as active.
bool active(const json::object &p)
{
    const json::value *a = json::at(p, "active");
    return !(a && a->is_bool() && !a->get_bool());
}

// The record carries the next move id, the quantity, the type and the date as year-month-day, plus
// the reference and notes when set. The Move also keeps the date for sorting and the purchase bill
// so undoPurchase can find it.
void addMove(Store &s, qint64 product, double qty, const Entry &e)
{
    json::object m{{"id", s.nextMove++},
                   {"qty", number(qty)},
                   {"type", json::js(e.type)},
                   {"date", json::js(common::ymd(e.date))}};
    if (!e.reference.isEmpty())
        m["reference"] = json::js(e.reference);
    if (!e.notes.isEmpty())
        m["notes"] = json::js(e.notes);
    s.movements[product].push_back(Move{std::move(m), e.date, e.purchase});
}

// Index 0 and ids out of range give an empty name; 8, for example, gives OnePlus.
QString brandById(qint64 id)
{
    static const char *names[] = {"",     "Samsung", "Apple",   "Xiaomi",   "Redmi",  "Vivo",
                                  "Oppo", "Realme",  "OnePlus", "Motorola", "Generic"};
    return id > 0 && id < qint64(std::size(names)) ? QString::fromLatin1(names[id]) : QString();
}

// A brand_id field wins over brand_name even when it names no known brand, which then gives an
// empty name.
QString brandName(const json::object &p)
{
    if (json::at(p, "brand_id"))
        return brandById(demo::figures::idOf(p, "brand_id"));
    return common::str(p, "brand_name");
}

} // namespace demo::stock::kept

namespace {

// A pointer to the stored phone, so sellPhone and takeBack change it in place; null when no phone
// has the id.
Phone *findPhone(Store &s, qint64 id)
{
    for (Phone &p : s.phones)
        if (p.id == id)
            return &p;
    return nullptr;
}

// The opening stock is dated openingDaysAgo days before today, moving with the current date.
QDate openingDay()
{
    return QDate::currentDate().addDays(-demo::stock::openingDaysAgo);
}

// One phone of the stock the shop opened its books with: the product's example first (when
// asked for), then IMEIs of the model's make, at its cost (some bought a little cheaper).
qint64 openingPhone(Store &s, qint64 product, bool example)
{
    const json::object *p = find(s, product);
    // n is how many opening phones this product had before this one. It counts the example phone
    // too, so every later call gets different serials.
    const int n = s.openingMade[product]++;
    const Entry entry{openingDay(), QStringLiteral("opening"), QString(),
                      QStringLiteral("Opening stock")};
    // Opening phones cost what the product's purchase price says; 0 when the product is not in the
    // store.
    const double cost = p ? common::numOf(*p, "purchase_price") : 0;
    for (const Example &e : openingExamples)
        if (example && e.product == product && !findPhone(s, e.id)) {
            s.phones.push_back(Phone{e.id, product, QString::fromLatin1(e.imei1),
                                     QString::fromLatin1(e.imei2), QStringLiteral("in_stock"), cost,
                                     0, 0, entry.date, false, entry.date});
            addMove(s, product, 1, entry);
            return e.id;
        }
    const QString tac = QString::fromLatin1(tacOf(p ? demo::figures::idOf(*p, "brand_id") : 0));
    // Six-digit serial after the brand prefix. Example, product 22 with n = 1: 22000 + 37 + 104 =
    // 22141, padded to "022141"; the second IMEI uses 22142. Eight prefix digits and six serial
    // digits make the fourteen that withCheckDigit completes.
    auto serial = [&](int k) {
        return QStringLiteral("%1").arg(qlonglong(product * 1000 + n * 37 + 104 + k), 6, 10,
                                        QLatin1Char('0'));
    };
    const qint64 id = s.nextPhone++;
    s.phones.push_back(Phone{id, product, withCheckDigit(tac + serial(0)),
                             withCheckDigit(tac + serial(1)), QStringLiteral("in_stock"),
                             cost - (n % 2) * 150, 0, 0, entry.date, false, entry.date});
    addMove(s, product, 1, entry);
    return id;
}

// Today's count of the demo shop: what its past left on the shelf, made up to the count with
// the stock it opened its books with, and the accessories counted short written off.
void countStock(const QString &shop)
{
    // Only seed products still in the store are counted; a seed product deleted in the run is
    // passed over.
    Store &s = storeOf(shop);
    for (const Seed &seed : seeds) {
        json::object *p = find(s, seed.id);
        if (!p)
            continue;
        double have = quantityOf(s, *p);
        if (demo::stock::isMobile(*p)) {
            // Phones are topped up with opening phones until the shelf reaches the count, the
            // example first. Example: product 22 counts 9; with 4 left by the past, 5 are made and
            // the first is 106. Phones above the count are left as they are.
            while (have < seed.stock) {
                openingPhone(s, seed.id, true);
                ++have;
            }
        } else if (have < seed.stock) {
            s.quantity[seed.id] += seed.stock - have;
            addMove(s, seed.id, seed.stock - have,
                    Entry{openingDay(), QStringLiteral("opening"), QString(),
                          QStringLiteral("Opening stock")});
        } else if (have > seed.stock) {
            s.quantity[seed.id] = seed.stock;
            addMove(s, seed.id, seed.stock - have,
                    Entry{QDate::currentDate().addDays(-2), QStringLiteral("adjustment"), QString(),
                          QStringLiteral("Stock count: damaged and missing pieces")});
        }
    }
}

// Registers today's count as a step of the demo's past.
const demo::Past todaysCount([] { return std::vector<demo::PastStep>{{0, 9, countStock}}; });

// The product as a bill line or a phone carries it: with its brand as a record.
json::object withBrand(json::object p)
{
    const QString brand = brandName(p);
    if (json::at(p, "brand_id") && !brand.isEmpty())
        p["brand"] = json::object{{"id", p["brand_id"]}, {"name", json::js(brand)}};
    p.erase("stock_qty");
    p.erase("low_stock");
    return p;
}

} // namespace

namespace demo::stock {

using namespace kept;

// Returned and replaced phones count as on the shelf as well as in-stock ones, so they can be sold
// again.
bool onShelf(const Phone &phone)
{
    return phone.status == QLatin1String("in_stock") || phone.status == QLatin1String("returned") ||
           phone.status == QLatin1String("replaced");
}

// Every product, inactive ones included, with its stock worked out now.
std::vector<json::object> products(const QString &shop)
{
    Store &s = storeOf(shop);
    std::vector<json::object> out;
    for (const json::object &p : s.products)
        out.push_back(withStock(s, p));
    return out;
}

std::optional<json::object> product(const QString &shop, qint64 id)
{
    Store &s = storeOf(shop);
    if (const json::object *p = find(s, id))
        return withStock(s, *p);
    return std::nullopt;
}

// A product no longer in the store still appears on old bills, named "Product <id>".
json::object onLine(const QString &shop, qint64 id)
{
    Store &s = storeOf(shop);
    if (const json::object *p = find(s, id))
        return withBrand(*p);
    return json::object{{"id", id}, {"name", json::js(QStringLiteral("Product %1").arg(id))}};
}

bool isMobile(const json::object &product)
{
    return common::str(product, "type") == QLatin1String("mobile");
}

// "Galaxy A15 5G" of brand 1 gives "Samsung Galaxy A15 5G". "Xiaomi 14" of brand 3 already starts
// with its brand, so it is returned unchanged.
QString lineName(const json::object &product)
{
    const QString name = common::str(product, "name");
    const QString brand = brandName(product);
    if (brand.isEmpty() || name.startsWith(brand, Qt::CaseInsensitive))
        return name;
    return brand + QLatin1Char(' ') + name;
}

// Returns a copy of the phones; changing it does not reach the store.
std::vector<Phone> phones(const QString &shop)
{
    return storeOf(shop).phones;
}

std::optional<Phone> phone(const QString &shop, qint64 id)
{
    if (const Phone *p = findPhone(storeOf(shop), id))
        return *p;
    return std::nullopt;
}

// The first phone, in any status, with either IMEI equal to the one given; an empty IMEI never
// matches.
std::optional<Phone> phoneByImei(const QString &shop, const QString &imei)
{
    for (const Phone &p : storeOf(shop).phones)
        if (!imei.isEmpty() && (p.imei1 == imei || p.imei2 == imei))
            return p;
    return std::nullopt;
}

// The sale price and GST rate come from the product's current record, not from what the phone was
// bought at.
json::object hit(const QString &shop, const Phone &phone)
{
    const json::object product = onLine(shop, phone.product);
    return json::object{{"imei_id", phone.id},
                        {"product_id", phone.product},
                        {"product", product},
                        {"imei1", json::js(phone.imei1)},
                        {"imei2", json::js(phone.imei2)},
                        {"sale_price", number(common::numOf(product, "sale_price"))},
                        {"gst_rate", number(common::numOf(product, "gst_percent"))}};
}

json::array phonesOnShelf(const QString &shop)
{
    std::vector<Phone> shelf;
    for (const Phone &p : storeOf(shop).phones)
        if (onShelf(p))
            shelf.push_back(p);
    // Stable sort by arrival day, so phones that came in the same day keep their order in the
    // store.
    std::stable_sort(shelf.begin(), shelf.end(),
                     [](const Phone &a, const Phone &b) { return a.in < b.in; });
    json::array out;
    for (const Phone &p : shelf)
        out.push_back(hit(shop, p));
    return out;
}

// Id 0 takes the next from nextPhone; the phone carries the entry's purchase bill, so undoPurchase
// can remove it, and adds a +1 movement.
qint64 receivePhone(const QString &shop, qint64 product, const QString &imei1, const QString &imei2,
                    double rate, const Entry &entry, qint64 id)
{
    Store &s = storeOf(shop);
    if (id == 0)
        id = s.nextPhone++;
    s.phones.push_back(Phone{id, product, imei1, imei2, QStringLiteral("in_stock"), rate,
                             entry.purchase, 0, entry.date, false, entry.date});
    addMove(s, product, 1, entry);
    return id;
}

// Adds to the accessory count with no limit, and records the movement with the entry's purchase
// bill.
void receive(const QString &shop, qint64 product, double qty, const Entry &entry)
{
    Store &s = storeOf(shop);
    s.quantity[product] += qty;
    addMove(s, product, qty, entry);
}

// Takes only phones "in_stock" (not returned or replaced) that came in on or before the bill's day
// and have ids of 1000 or more, keeping the earliest arrival; on equal days the first in the store
// wins because of the strict <. When none is found, a new opening phone is made without the
// example.
qint64 pastPhone(const QString &shop, qint64 product, const QDate &date)
{
    Store &s = storeOf(shop);
    const Phone *first = nullptr;
    for (const Phone &p : s.phones)
        if (p.product == product && p.status == QLatin1String("in_stock") && p.in <= date &&
            p.id >= 1000 && (!first || p.in < first->in))
            first = &p;
    return first ? first->id : openingPhone(s, product, false);
}

// An unknown id changes nothing. A sale clears swapped, since the phone now sits on a new bill,
// and records -1 for the product.
void sellPhone(const QString &shop, qint64 id, qint64 sale, const Entry &entry)
{
    Store &s = storeOf(shop);
    Phone *p = findPhone(s, id);
    if (!p)
        return;
    p->status = QStringLiteral("sold");
    p->sale = sale;
    p->swapped = false;
    p->moved = entry.date;
    addMove(s, p->product, -1, entry);
}

// Lowers the accessory count with no check against what is on hand.
void sell(const QString &shop, qint64 product, double qty, const Entry &entry)
{
    Store &s = storeOf(shop);
    s.quantity[product] -= qty;
    addMove(s, product, -qty, entry);
}

// A movement is recorded only when the phone goes from off the shelf to on it. A defective return
// changes the status alone, and a phone already on the shelf gains no second +1. swapped is set
// only by a replacement entry.
void takeBack(const QString &shop, qint64 id, const QString &status, const Entry &entry)
{
    Store &s = storeOf(shop);
    Phone *p = findPhone(s, id);
    if (!p)
        return;
    const bool wasOut = !onShelf(*p);
    p->status = status;
    p->swapped = entry.type == QLatin1String("replacement");
    p->moved = entry.date;
    if (wasOut && onShelf(*p))
        addMove(s, p->product, 1, entry);
}

// A quantity coming back off a bill is booked as stock in.
void takeBack(const QString &shop, qint64 product, double qty, const Entry &entry)
{
    receive(shop, product, qty, entry);
}

// Removes every phone the bill brought, whatever its status now, and every movement tagged with
// the bill. Accessory counts lose each removed movement's quantity first, while phones need no
// count change, as they are counted from their records.
void undoPurchase(const QString &shop, qint64 purchase)
{
    Store &s = storeOf(shop);
    std::erase_if(s.phones, [purchase](const Phone &p) { return p.purchase == purchase; });
    for (auto &[product, moves] : s.movements) {
        for (const Move &m : moves)
            if (m.purchase == purchase && s.quantity.count(product))
                s.quantity[product] -= common::numOf(m.record, "qty");
        std::erase_if(moves, [purchase](const Move &m) { return m.purchase == purchase; });
    }
}

// A used phone product of the same brand id and name, ignoring case, is reused; when several
// match, the last one in the list is taken. Otherwise a new used product is created first in the
// list, priced at the value allowed, with alert level 0. The phone is then received with only its
// first IMEI.
qint64 takeInExchange(const QString &shop, qint64 brandId, const QString &model,
                      const QString &imei1, double value, const Entry &entry)
{
    Store &s = storeOf(shop);
    // A blank model gives the product name "Exchanged phone", so every unnamed exchange of a brand
    // shares one product.
    const QString name = model.trimmed().isEmpty() ? QStringLiteral("Exchanged phone") : model;
    json::object *product = nullptr;
    for (json::object &p : s.products)
        if (isMobile(p) && common::str(p, "condition") == QLatin1String("used") &&
            demo::figures::idOf(p, "brand_id") == brandId &&
            common::str(p, "name").compare(name, Qt::CaseInsensitive) == 0)
            product = &p;
    if (!product) {
        json::object p{{"id", s.nextId++}, {"type", "mobile"}, {"name", json::js(name)}};
        if (brandId > 0)
            p["brand_id"] = brandId;
        p["condition"] = "used";
        p["hsn"] = "8517";
        p["gst_percent"] = 18;
        p["purchase_price"] = number(value);
        p["sale_price"] = number(value);
        p["low_stock_alert"] = 0;
        p["active"] = true;
        s.products.insert(s.products.begin(), std::move(p));
        product = &s.products.front();
    }
    return receivePhone(shop, idOf(*product), imei1, QString(), value, entry);
}

} // namespace demo::stock
