// Each shop's saved bills: the sales list with search and period, full bills, payments against
// a balance, returns with credit notes and phone replacements, each moving the shop's stock.
// The demo shop's bills (Sai Mobiles, Pune) are part of its past: made on their days from the
// phones then on its shelf, one returned the day after, one cancelled, two phones swapped.

#include "fixtures_invoice.h"

#include "base/format.h"
#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_parties.h"
#include "fixtures_shops.h"
#include "fixtures_staff.h"
#include "fixtures_stock.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

// Rounds to the paisa: 1234.567 gives 1234.57. std::round takes a half away from zero.
double round2(double x)
{
    return std::round(x * 100) / 100;
}

// Amounts go out as integers when they are whole rupees, as the server sends them.
using demo::amount;
namespace figures = demo::figures;

// The running state of one shop's bills.
struct Store {
    // Each bill of the shop, keyed by its id. Every listing walks `order` and looks its ids up
    // here, so a bill missing from `order` is never listed.
    std::map<int, json::object> sales; // by id
    std::vector<int> order;            // newest first
    // One counter for the past bills' payments, the payments taken at the counter and
    // nextPaymentId(), so no two payments of a shop share an id.
    int nextPaymentId = 9001;
    // The serial of the next credit note. Each return takes one, whether it belongs to the past or
    // is made at the counter.
    int nextCreditNote = 7;
    // Each past bill raises it to one past its own id, so once the past has run the counter's
    // first bill follows the highest past bill.
    int nextSale = 1; // the id of the next bill made at the counter
};

// One store per shop key, made on first use and kept for the life of the process.
// demo::ready(shop) is called on every access, before the store is handed out.
Store &store(const QString &shop)
{
    static std::map<QString, Store> stores;
    demo::ready(shop);
    return stores[shop];
}

// Bills are numbered per financial year (April to March), as "SM/25-26/142".
QString financialYear(const QDate &date)
{
    // April begins the year: 15 March 2025 gives a start of 2024 and "24-25", while 1 April 2025
    // gives "25-26". Each half keeps two digits, with a leading zero if needed.
    const int start = date.month() >= 4 ? date.year() : date.year() - 1;
    return QStringLiteral("%1-%2")
        .arg(start % 100, 2, 10, QLatin1Char('0'))
        .arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// The demo shop's bills 1020 ... 1045 are numbered 116 ... 141 of the year's series.
constexpr int kDemoNumberOffset = 904;

QString invoiceNo(int id, const QDate &date)
{
    // Bill 1045 dated in May 2025 reads "SM/25-26/141". nextBill() numbers the demo shop's counter
    // bills in the same way.
    return QStringLiteral("SM/%1/%2").arg(financialYear(date)).arg(id - kDemoNumberOffset);
}

QDate dateOf(const json::object &sale)
{
    return QDate::fromString(common::str(sale, "invoice_date"), Qt::ISODate);
}

// The phone and the model of a bill line, as the bill keeps them.
void putPhone(json::object &item, const QString &shop, const demo::stock::Phone &phone)
{
    // The bill keeps the product as it is on the line and both IMEIs of the unit. imei_id is what
    // returns, swaps and cancellations later read to find the same unit again.
    const json::object product = demo::stock::onLine(shop, phone.product);
    item["product_id"] = phone.product;
    item["product"] = product;
    item["product_name"] = json::js(demo::stock::lineName(product));
    item["imei_id"] = phone.id;
    item["imei"] = json::object{{"imei1", json::js(phone.imei1)}, {"imei2", json::js(phone.imei2)}};
}

// ---- The demo shop's bills ----

// A line at the product's sale price.
struct LineSpec {
    int product;
    int qty = 1;
    // Rupees off the line, taken from rate times pieces before any bill discount is shared out.
    double discount = 0;
};

struct PaySpec {
    const char *mode;
    // The whole payable is the rounded total after any exchange, as buildSale works it out.
    double amount; // < 0: the whole payable
    const char *reference = "";
};

struct SaleSpec {
    int id;
    int daysAgo;
    int customer; // 0: walk-in
    std::vector<LineSpec> lines;
    std::vector<PaySpec> pays;
    // Rupees off the whole bill, which price() spreads over the lines in proportion to their nets.
    double billDiscount = 0;
    const char *exchangeModel = "";
    // Taken off the priced total before it is rounded. An exchange entry is written only when this
    // is above 0.
    double exchangeValue = 0;
    bool cancelled = false;
    int billedBy = 0; // a staff member's id; 0: the owner
};

const std::vector<SaleSpec> &specs()
{
    // The bills newest first, as the sales list shows them; the past steps read them in reverse.
    // Each entry gives, in order: id, days ago, customer, lines (product, pieces, discount) and
    // payments, then the optional fields in the order they are declared.
    static const std::vector<SaleSpec> s = {
        {1045, 0, 12, {{21}, {303}}, {{"upi", -1, "UPI 418822310045"}}},
        {1044, 0, 0, {{305, 2}}, {{"cash", -1}}, 0, "", 0, false, 2},
        {1043, 0, 17, {{31}, {302}}, {{"card", 20000, "HDFC **** 4821"}}, 0, "", 0, false, 1},
        {demo::invoice::dueSaleId,
         0,
         13,
         {{11}, {302}, {303, 2, 50}},
         {{"cash", 5000}, {"upi", 6000, "UPI 412345678901"}},
         0,
         "Redmi Note 10 Pro",
         3500},
        {demo::invoice::walkInSaleId, 0, 0, {{301}, {304}}, {{"cash", -1}}},
        {demo::invoice::discountedSaleId,
         1,
         14,
         {{41}},
         {{"cash", 4000}, {"finance", 9859, "Bajaj EMI 22xx91"}},
         139.99},
        {1039, 1, 15, {{31}, {304}}, {{"bank", -1, "NEFT N24115566"}}, 0, "", 0, false, 2},
        {1038, 2, 16, {{71}, {301}}, {{"upi", 15000, "UPI 401177553311"}}, 0, "", 0, false, 1},
        {1037, 3, 11, {{51}}, {{"cash", -1}}, 0, "Vivo Y21", 2500},
        {1036, 4, 0, {{303, 3}, {304, 2}}, {{"cash", -1}}},
        {1035, 5, 12, {{11}}, {{"upi", -1, "UPI 409911223344"}}},
        {1034, 6, 17, {{21}, {302}}, {{"cash", 10000}}, 0, "", 0, false, 2},
        {1033, 8, 13, {{41}, {41}, {303, 2}}, {{"bank", -1, "IMPS 556677"}}, 0, "", 0, false, 1},
        {1032, 10, 14, {{301, 2}}, {{"upi", -1, "UPI 401188990022"}}},
        {1031, 12, 0, {{305}, {303}}, {{"cash", -1}}},
        {1030, 15, 16, {{12}}, {{"finance", -1, "HDB Finance LN7781"}}},
        {1029, 18, 11, {{71}}, {{"cash", 12000}}, 0, "Samsung Galaxy M21", 4000, false, 2},
        {1028, 21, 15, {{51}, {301}}, {{"card", -1, "ICICI **** 1180"}}, 0, "", 0, false, 1},
        {1027, 25, 12, {{31}}, {{"upi", -1, "UPI 400055667788"}}, 0, "", 0, true},
        {1026, 28, 0, {{302}, {305}}, {{"cash", -1}}, 0, "", 0, false, 4},
        {1025, 32, 17, {{11}}, {{"cash", -1}}},
        {1024, 36, 13, {{304, 5}, {303, 5}}, {{"bank", -1, "NEFT N24009911"}}, 0, "", 0, false, 2},
        {1023, 40, 14, {{21, 1, 500}}, {{"upi", 9000, "UPI 400011002233"}}, 0, "", 0, false, 1},
        {1022, 45, 16, {{41}, {303}}, {{"cash", -1}}},
        {1021, 50, 0, {{301}}, {{"cash", -1}}, 0, "", 0, false, 4},
        {1020, 55, 11, {{12}, {304}}, {{"card", -1, "SBI **** 7720"}}},
    };
    return s;
}

json::value billedBy(const QString &shop, int staffId)
{
    // A staff id that finds no member falls through to the owner. The owner's entry has no id, and
    // its name comes from the shop's profile, or is empty without one.
    if (staffId)
        if (const std::optional<json::object> m = demo::staff::member(shop, staffId))
            return json::object{{"id", staffId}, {"name", m->at("name")}};
    const std::optional<json::object> profile = demo::profileOf(shop);
    return json::object{
        {"name", json::js(profile ? common::str(*profile, "owner_name") : QString())}};
}

// A bill of the demo's past as it was made on its day: the phones then longest on the shelf,
// the GST split from the prices that include it, the payments received.
json::object buildSale(const QString &shop, const SaleSpec &s, Store &st)
{
    // Dates count back from today, so the demo's past moves with the calendar and the bills 0 days
    // ago are always dated today.
    const QDate date = QDate::currentDate().addDays(-s.daysAgo);
    const std::optional<json::object> found =
        demo::parties::find(shop, QStringLiteral("customers"), s.customer);
    const json::value customer = found ? json::value(*found) : json::value();
    const std::optional<json::object> profile = demo::profileOf(shop);
    const QString shopState = profile ? common::str(*profile, "state_code") : QString();
    // IGST applies only to a known customer whose state differs from the shop's. A walk-in has no
    // customer object, so it is always taxed within the state.
    const bool igst =
        customer.is_object() && common::str(customer.get_object(), "state_code") != shopState;

    json::array items;
    std::vector<double> nets;
    int lineNo = 1;
    for (const LineSpec &l : s.lines) {
        const json::object product = demo::stock::onLine(shop, l.product);
        const double rate = common::numOf(product, "sale_price");
        json::object item{{"id", s.id * 10 + lineNo++},
                          {"product_id", l.product},
                          {"product", product},
                          {"product_name", json::js(demo::stock::lineName(product))},
                          {"type", demo::stock::isMobile(product) ? "mobile" : "accessory"}};
        if (demo::stock::isMobile(product)) {
            // The unit is the one demo::stock::pastPhone gives for this product on the bill's
            // date, so each bill sells a phone of its own day.
            const qint64 phone = demo::stock::pastPhone(shop, l.product, date);
            putPhone(item, shop, *demo::stock::phone(shop, phone));
        }
        item["hsn"] = json::js(common::str(product, "hsn"));
        item["qty"] = l.qty;
        item["returned_qty"] = 0;
        item["rate"] = amount(rate);
        item["discount"] = amount(l.discount);
        item["gst_percent"] = amount(common::numOf(product, "gst_percent"));
        items.push_back(item);
        // The line's net before the bill discount: for {303, 2, 50}, it is twice the sale price
        // less 50, to the paisa. price() works only from these nets.
        nets.push_back(round2(rate * l.qty - l.discount));
    }
    // Inclusive pricing: the sale prices carry their GST, and price() splits it out of them.
    const demo::invoice::Priced priced =
        demo::invoice::price(items, nets, s.billDiscount, true, igst);
    const double beforeRound = priced.total - s.exchangeValue;
    const double total = std::round(beforeRound);
    // The total is rounded to the rupee after the exchange, and round_off is what rounding added:
    // 10999.6 gives a total of 11000 and a round-off of 0.4.
    const double roundOff = round2(total - beforeRound);

    json::array payments;
    double paid = 0;
    for (const PaySpec &p : s.pays) {
        // A negative amount pays the rounded total, so a bill paid only this way has nothing due.
        const double a = p.amount < 0 ? total : p.amount;
        json::object pay{{"id", st.nextPaymentId++}, {"mode", p.mode}, {"amount", amount(a)}};
        if (*p.reference)
            pay["reference"] = p.reference;
        pay["date"] = json::js(common::ymd(date));
        payments.push_back(pay);
        paid += a;
    }
    // Payments above the total leave this below 0. The status is then "paid", and the due that is
    // sent is clamped to 0.
    const double due = round2(total - paid);

    json::object sale{{"id", s.id},
                      {"invoice_no", json::js(invoiceNo(s.id, date))},
                      {"invoice_date", json::js(common::ymd(date))},
                      // A bill with money still owed is "due", however much of it was paid.
                      {"status", due <= 0 ? "paid" : "due"},
                      {"customer", customer}};
    if (customer.is_object()) {
        sale["customer_id"] = s.customer;
        sale["customer_name"] = customer.get_object().at("name");
        sale["customer_mobile"] = customer.get_object().at("mobile");
    } else {
        // A walk-in bill has no customer_id, and its name is empty, which the search and the lists
        // read as blank.
        sale["customer_name"] = "";
    }
    sale["items"] = items;
    sale["payments"] = payments;
    json::array exchanges;
    if (s.exchangeValue > 0)
        exchanges.push_back(json::object{{"brand_id", 4},
                                         {"model", s.exchangeModel},
                                         {"imei1", "864812037712048"},
                                         {"value", amount(s.exchangeValue)},
                                         {"add_to_stock", false}});
    sale["exchanges"] = exchanges;
    // putOn writes the bill's taxable value and tax sums and zeroes both bill-level discount
    // fields, so discounts show only on the lines.
    priced.putOn(sale);
    sale["round_off"] = amount(roundOff);
    sale["total"] = amount(total);
    sale["paid"] = amount(paid);
    sale["due"] = amount(std::max(0.0, due));
    sale["billed_by"] = billedBy(shop, s.billedBy);
    sale["reference"] = "";
    // The time is fixed, with the India offset, so only the date varies from bill to bill.
    sale["created_at"] = json::js(common::ymd(date) + QStringLiteral("T11:30:00+05:30"));
    return sale;
}

// What a bill takes out of the stock: each phone, each accessory's quantity.
void takeStock(const QString &shop, const json::object &sale)
{
    // Each stock movement of the bill is logged with the bill's own date, number and customer
    // name.
    const demo::stock::Entry entry{dateOf(sale), QStringLiteral("sale"),
                                   common::str(sale, "invoice_no"),
                                   common::str(sale, "customer_name")};
    const qint64 id = qint64(common::numOf(sale, "id"));
    for (const json::value &it : *json::arrayAt(sale, "items")) {
        // A line with an imei_id sells that one unit against the bill's id; any other line sells
        // its quantity of the product.
        if (const json::value *phone = json::at(it, "imei_id"); phone && !phone->is_null())
            demo::stock::sellPhone(shop, qint64(common::numOf(*phone)), id, entry);
        else
            demo::stock::sell(shop, qint64(common::numOf(json::at(it, "product_id"))),
                              common::numOf(json::at(it, "qty")), entry);
    }
}

// Null when the shop has no bill with this id; nothing is created by the lookup.
json::object *find(Store &shop, qint64 id)
{
    auto it = shop.sales.find(int(id));
    return it == shop.sales.end() ? nullptr : &it->second;
}

// Lines are matched by the text of their id. Lines that are not objects are passed over, and null
// is returned when none matches.
json::object *itemOf(json::object &sale, const QString &itemId)
{
    for (json::value &it : sale["items"].as_array())
        if (it.is_object() && common::str(it.as_object(), "id") == itemId)
            return &it.as_object();
    return nullptr;
}

// ---- What comes back after a bill ----

// Takes back the pieces of a bill's lines (sale item id, pieces): a phone goes back on the
// shelf as returned, an accessory's pieces into its quantity; the bill keeps the credit note.
QString takeReturn(const QString &shop, Store &st, json::object &sale,
                   const std::vector<std::pair<QString, int>> &lines, double refund,
                   const QString &mode, const QString &reason, const QDate &date)
{
    // Each return takes the next serial, in the financial year of the return date, as
    // "CN/25-26/7".
    const QString note =
        QStringLiteral("CN/%1/%2").arg(financialYear(date)).arg(st.nextCreditNote++);
    const demo::stock::Entry entry{
        date, QStringLiteral("return"), note,
        QStringLiteral("Returned on %1").arg(common::str(sale, "invoice_no"))};
    double taxable = 0, tax = 0;
    json::array taken;
    for (const auto &[itemId, qty] : lines) {
        json::object &item = *itemOf(sale, itemId);
        // returned_qty adds up across returns, so a second return of the same line counts on from
        // the first.
        item["returned_qty"] = int(common::numOf(json::at(item, "returned_qty"))) + qty;
        // The pieces at what the return screen reckons them, the line's total divided by its
        // pieces (to the paisa): their share of the line's taxable value, and the rest GST.
        const double pieces = std::max(1.0, common::numOf(json::at(item, "qty")));
        // For a line with a total of 1180, a taxable value of 1000 and 2 pieces, returning 1 gives
        // back 590, of which 500 is taxable and 90 is GST.
        const double back = round2(common::numOf(json::at(item, "total")) / pieces * qty);
        const double backTaxable = round2(common::numOf(json::at(item, "taxable")) / pieces * qty);
        taxable += backTaxable;
        tax += back - backTaxable;
        // A phone goes back on the shelf as "returned"; an accessory's pieces are added back to
        // its quantity.
        if (const json::value *phone = json::at(item, "imei_id"); phone && !phone->is_null())
            demo::stock::takeBack(shop, qint64(common::numOf(*phone)), QStringLiteral("returned"),
                                  entry);
        else
            demo::stock::takeBack(shop, qint64(common::numOf(json::at(item, "product_id"))), qty,
                                  entry);
        taken.push_back(json::object{{"sale_item_id", item.at("id")}, {"qty", qty}});
    }
    // The bill is "returned" only when every line, including those untouched by this return, has
    // all its pieces back; otherwise it is "part_returned".
    bool all = true;
    for (const json::value &it : sale["items"].as_array())
        if (common::numOf(json::at(it, "returned_qty")) < common::numOf(json::at(it, "qty")))
            all = false;
    sale["status"] = all ? "returned" : "part_returned";
    json::object credit{{"credit_note_no", json::js(note)},
                        {"date", json::js(common::ymd(date))},
                        {"items", taken},
                        {"taxable", amount(taxable)},
                        {"gst", amount(tax)},
                        {"refund_mode", json::js(mode)},
                        {"refund_amount", amount(refund)},
                        {"reason", json::js(reason)}};
    // The first return creates the returns array, and later ones append to it in the order they
    // are made.
    if (!sale.contains("returns") || !sale["returns"].is_array())
        sale["returns"] = json::array{};
    sale["returns"].as_array().push_back(credit);
    return note;
}

// Gives the customer another phone for the one on a bill line: the new one leaves the shelf on
// the bill; the old one is swapped out, back in stock ("replaced") or defective.
void swapPhone(const QString &shop, json::object &sale, json::object &item,
               const demo::stock::Phone &replacement, const QString &oldStatus,
               const QString &reason, const QDate &date)
{
    const demo::stock::Entry entry{date, QStringLiteral("replacement"),
                                   common::str(sale, "invoice_no"), reason};
    // Only an old status of exactly "in_stock" puts the old unit back as "replaced". Any other
    // status, an empty one included, marks it defective.
    if (const json::value *old = json::at(item, "imei_id"); old && !old->is_null())
        demo::stock::takeBack(shop, qint64(common::numOf(*old)),
                              oldStatus == QLatin1String("in_stock") ? QStringLiteral("replaced")
                                                                     : QStringLiteral("defective"),
                              entry);
    // The new unit is sold against the same bill id. putPhone then overwrites the line's product
    // and IMEIs, so the bill shows only the new phone.
    demo::stock::sellPhone(shop, replacement.id, qint64(common::numOf(sale, "id")), entry);
    putPhone(item, shop, replacement);
}

// A bill called off the day it was made: its stock goes back as it was.
void cancel(const QString &shop, json::object &sale)
{
    // Stock goes back under the bill's own date, with phones as in_stock. The bill stays in the
    // store marked "cancelled", which book() and the dashboard pass over.
    const demo::stock::Entry entry{dateOf(sale), QStringLiteral("cancelled"),
                                   common::str(sale, "invoice_no"),
                                   QStringLiteral("Bill cancelled")};
    for (const json::value &it : *json::arrayAt(sale, "items")) {
        if (const json::value *phone = json::at(it, "imei_id"); phone && !phone->is_null())
            demo::stock::takeBack(shop, qint64(common::numOf(*phone)), QStringLiteral("in_stock"),
                                  entry);
        else
            demo::stock::takeBack(shop, qint64(common::numOf(json::at(it, "product_id"))),
                                  common::numOf(json::at(it, "qty")), entry);
    }
    sale["status"] = "cancelled";
}

const demo::Past past([] {
    // Each step carries its days ago, a second number (1 for the bills, 2 for what came after
    // them) and what it does to a shop.
    std::vector<demo::PastStep> steps;
    // The bills of a day in the order they were made: the lowest number first.
    for (auto it = specs().rbegin(); it != specs().rend(); ++it)
        steps.push_back({it->daysAgo, 1, [&spec = *it](const QString &shop) {
                             Store &st = store(shop);
                             json::object sale = buildSale(shop, spec, st);
                             takeStock(shop, sale);
                             // A cancelled bill takes its stock first and then gives it back, so
                             // its units are logged both as sold and as returned.
                             if (spec.cancelled)
                                 cancel(shop, sale);
                             st.sales[spec.id] = std::move(sale);
                             // Inserting at the front while walking oldest first leaves `order`
                             // newest first.
                             st.order.insert(st.order.begin(), spec.id);
                             st.nextSale = std::max(st.nextSale, spec.id + 1);
                         }});
    // Returned the day after: the display flickered.
    steps.push_back({4, 2, [](const QString &shop) {
                         Store &st = store(shop);
                         json::object &sale = *find(st, 1035);
                         takeReturn(shop, st, sale, {{QStringLiteral("10351"), 1}},
                                    common::numOf(sale, "total"), QStringLiteral("upi"),
                                    QStringLiteral("Display flickers"),
                                    QDate::currentDate().addDays(-4));
                     }});
    // Two phones swapped for another of the same model: one put back in stock, one defective.
    const std::pair<int, int> swaps[] = {{1023, 38}, {1028, 19}};
    for (const auto &[id, daysAgo] : swaps)
        steps.push_back(
            {daysAgo, 2, [id = id, daysAgo = daysAgo](const QString &shop) {
                 Store &st = store(shop);
                 json::object &sale = *find(st, id);
                 // The first line of a bill, its id times ten plus 1: 10231 for bill 1023.
                 json::object &item = *itemOf(sale, QStringLiteral("%1").arg(id * 10 + 1));
                 const QDate date = QDate::currentDate().addDays(-daysAgo);
                 const qint64 product = qint64(common::numOf(item, "product_id"));
                 // The replacement is the unit pastPhone gives for the same product on the day of
                 // the swap.
                 const qint64 next = demo::stock::pastPhone(shop, product, date);
                 // Bill 1028's old phone is written off as defective, while bill 1023's goes back
                 // in stock as replaced.
                 const bool defective = id == 1028;
                 swapPhone(shop, sale, item, *demo::stock::phone(shop, next),
                           defective ? QStringLiteral("defective") : QStringLiteral("in_stock"),
                           defective ? QStringLiteral("Dead on arrival: no display")
                                     : QStringLiteral("Speaker crackles on calls"),
                           date);
             }});
    return steps;
});

// ---- Routes ----

json::object listRow(const json::object &sale)
{
    // Unlike the dashboard's rows, these carry the customer's mobile and the number of lines; the
    // customer is null for a walk-in.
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
    // A bill without an items array counts 0 lines.
    row["items_count"] = json::arrayAt(sale, "items") ? json::arrayAt(sale, "items")->size() : 0;
    return row;
}

// A case-blind substring search over the bill number, the customer's name and mobile, and each
// line's IMEIs and product name. An empty query matches every bill.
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
    // `order` is newest first, so the hits are too. Both ends of the period are inclusive, and a
    // missing or unreadable date leaves that side open.
    for (int id : shop.order) {
        const json::object &sale = shop.sales[id];
        const QDate d = dateOf(sale);
        if (from.isValid() && d < from)
            continue;
        if (to.isValid() && d > to)
            continue;
        if (!matches(sale, q))
            continue;
        hits.push_back(&sale);
    }
    const int perPage = 10;
    // last is at least 1, so an empty list still answers page 1 of 1; 23 hits give 3 pages.
    const int last = std::max<int>(1, int((hits.size() + perPage - 1) / perPage));
    // A missing or unreadable page reads as 0 and is clamped to 1, and a page past the end is
    // clamped to the last one.
    const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
    json::array data;
    // Page 3 of 23 hits gives indices 20 to 22.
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
    // Answers 422 with the message both as the reply's message and as the only error under its
    // field.
    return fake::Reply::json(
        json::object{{"message", json::js(message)},
                     {"errors", json::object{{field, json::array{json::js(message)}}}}},
        422);
}

// paid is summed again from every payment rather than raised by the new one, and due is clamped to
// 0. A bill that is returned, part returned or cancelled keeps its status.
void settle(json::object &sale)
{
    double paid = 0;
    for (const json::value &p : *json::arrayAt(sale, "payments"))
        paid += common::numOf(json::at(p, "amount"));
    const double total = common::numOf(json::at(sale, "total"));
    const double due = std::max(0.0, round2(total - paid));
    sale["paid"] = amount(paid);
    sale["due"] = amount(due);
    // balance_due is updated only on a bill that already has it.
    if (sale.contains("balance_due"))
        sale["balance_due"] = amount(due);
    const QString status = common::str(sale, "status");
    if (status != QLatin1String("returned") && status != QLatin1String("cancelled") &&
        status != QLatin1String("part_returned"))
        sale["status"] = due <= 0 ? "paid" : "due";
}

fake::Reply collect(Store &shop, json::object &sale, const fake::Request &r)
{
    const json::object &body = r.object();
    // The price bounds refuse 0 and anything below it. With no value for an absent amount, a
    // missing amount is refused as required.
    const figures::Figure sent = figures::read(json::at(body, "amount"), figures::price,
                                               QStringLiteral("amount"), std::nullopt);
    if (!sent)
        return validation(sent.problem, "amount");
    const double a = sent.value;
    const double due = common::numOf(json::at(sale, "due"));
    // Half a paisa of slack: a due of 500 allows 500.004 but refuses 500.01.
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

fake::Reply returnRoute(const QString &key, Store &shop, json::object &sale, const fake::Request &r)
{
    const json::object &body = r.object();
    const json::array *lines = json::arrayAt(body, "items");
    // An empty request and a cancelled bill are both refused before any line is read.
    if (!lines || lines->empty())
        return validation(QStringLiteral("Select at least one item to return."), "items");
    if (common::str(sale, "status") == QLatin1String("cancelled"))
        return validation(QStringLiteral("This bill was cancelled."), "items");
    std::vector<std::pair<QString, int>> taking;
    // Pieces asked for are summed per line across the request, so two entries of 1 against a line
    // with 1 left are refused at the second.
    std::map<QString, int> asked;
    for (const json::value &line : *lines) {
        const QString itemId = common::str(json::at(line, "sale_item_id"));
        const figures::Figure pieces = figures::read(json::at(line, "qty"), figures::pieces,
                                                     QStringLiteral("quantity"), std::nullopt);
        if (!pieces)
            return validation(pieces.problem, "items");
        // The pieces bounds accept only whole numbers from 1 to 100000, so the cast loses nothing.
        const int qty = int(pieces.value);
        const json::object *item = itemOf(sale, itemId);
        if (!item)
            return validation(QStringLiteral("The item is not on this bill."), "items");
        // What is left to return is the line's pieces less those already returned.
        const int left = int(common::numOf(json::at(*item, "qty")) -
                             common::numOf(json::at(*item, "returned_qty")));
        asked[itemId] += qty;
        if (asked[itemId] > left)
            return validation(QStringLiteral("Only %1 of this item can be returned.").arg(left),
                              "items");
        taking.emplace_back(itemId, qty);
    }
    // What the pieces come to, worked out as the return screen suggests it: each line's total
    // divided by its pieces, times the pieces back, in the bill's order, rounded to the rupee.
    // The credit note gives back the same lines' taxable value and GST, which make their total.
    double value = 0;
    // Lines are summed unrounded and rounded to the rupee only at the end: 590 and 249.5 make
    // 839.5, which gives a cap of 840.
    for (const json::value &it : *json::arrayAt(sale, "items")) {
        const auto back = asked.find(common::str(json::at(it, "id")));
        if (back == asked.end())
            continue;
        const double pieces = common::numOf(json::at(it, "qty"));
        value += common::numOf(json::at(it, "total")) / (pieces == 0 ? 1 : pieces) * back->second;
    }
    const double most = std::round(value);
    // A missing refund reads as 0, which is allowed: a return may refund nothing.
    const figures::Figure refund = figures::read(json::at(body, "refund_amount"), figures::money,
                                                 QStringLiteral("refund amount"));
    if (!refund)
        return validation(refund.problem, "refund_amount");
    if (refund.value > most + 0.005)
        return validation(
            QStringLiteral("The refund cannot be more than %1.").arg(common::money(most)),
            "refund_amount");
    const QString mode = common::str(body, "refund_mode");
    // All the checks come before takeReturn, so a refused return changes neither the bill nor the
    // stock.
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
    // The unit already on the line is left out, so a phone cannot replace itself.
    const QString sold = common::str(json::at(item, "imei_id"));
    for (const json::value &o : demo::stock::phonesOnShelf(key))
        if (common::str(json::at(o, "imei_id")) != sold)
            out.push_back(o);
    const QString soldProduct = common::str(item, "product_id");
    // Units of the sold product come first, and stable_partition keeps the shelf's order within
    // each group.
    std::stable_partition(out.begin(), out.end(), [&](const json::value &o) {
        return common::str(json::at(o, "product_id")) == soldProduct;
    });
    return out;
}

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
    // The chosen phone must be among the current options. The sold unit or a unit that is no
    // longer on the shelf is refused with 422.
    for (const json::value &o : replacementOptions(key, *item)) {
        if (common::str(json::at(o, "imei_id")) != newId)
            continue;
        const std::optional<demo::stock::Phone> phone =
            demo::stock::phone(key, qint64(common::numOf(json::at(o, "imei_id"))));
        // old_status is passed on as sent, so anything but "in_stock" marks the old phone
        // defective.
        swapPhone(key, sale, *item, *phone, common::str(body, "old_status"),
                  common::str(body, "reason").trimmed(), QDate::currentDate());
        return fake::Reply::json(json::object{{"message", "Phone replaced"},
                                              {"data", json::object{{"id", item->at("id")}}}});
    }
    return validation(QStringLiteral("That phone is no longer in stock."), "new_imei_id");
}

// "/sales/1042/items/10421/replace" -> {"1042", "items", "10421", "replace"}
QStringList segments(const QString &path)
{
    // Empty pieces are dropped, so a trailing or doubled slash does not change the count of
    // segments.
    return path.mid(QStringLiteral("/sales/").size()).split(u'/', Qt::SkipEmptyParts);
}

json::object *find(Store &shop, const QString &id)
{
    bool ok = false;
    // An id that is not a number finds nothing, and the reply is then a 404.
    const qint64 n = id.toLongLong(&ok);
    return ok ? find(shop, n) : nullptr;
}

fake::Reply getSale(const fake::Request &r)
{
    const QString key = demo::shopKey(r);
    const QStringList s = segments(r.path);
    json::object *sale = s.isEmpty() ? nullptr : find(store(key), s.first());
    if (!sale)
        return fake::Reply::error(404, QStringLiteral("Sale not found."));
    // One segment is the bill itself; four segments ending in replacement-options list the phones
    // for a line; anything else is 404.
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

fake::Reply postToSale(const fake::Request &r)
{
    const QString key = demo::shopKey(r);
    Store &shop = store(key);
    const QStringList s = segments(r.path);
    json::object *sale = s.isEmpty() ? nullptr : find(shop, s.first());
    if (!sale)
        return fake::Reply::error(404, QStringLiteral("Sale not found."));
    // Only the payments, return and replace paths change a bill; any other POST path answers 404.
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

namespace demo::invoice {

void Priced::putOn(json::object &sale) const
{
    sale["taxable"] = amount(taxable);
    sale["cgst"] = amount(cgst);
    sale["sgst"] = amount(sgst);
    sale["igst"] = amount(igst);
    sale["discount"] = 0;
    sale["bill_discount"] = 0;
}

// Spreads billDiscount over the lines by their share of the subtotal, and the last line takes
// whatever is left so the shares add up exactly: 100 over nets of 1000 and 2000 gives 33.33 and
// then 66.67.
Priced price(json::array &items, const std::vector<double> &nets, double billDiscount,
             bool inclusive, bool interState)
{
    double subtotal = 0;
    for (double net : nets)
        subtotal += net;
    Priced out;
    double shared = 0;
    // Stops at the shorter of items and nets, so a line without a net is left unpriced.
    for (size_t i = 0; i < items.size() && i < nets.size(); ++i) {
        json::object &item = items[i].as_object();
        // No share when the bill discount or the subtotal is 0 or below.
        const double share = billDiscount <= 0 || subtotal <= 0 ? 0
                             : i + 1 < nets.size() ? round2(nets[i] * billDiscount / subtotal)
                                                   : round2(billDiscount - shared);
        shared += share;
        const double billed = round2(nets[i] - share);
        const double rate = common::numOf(item, "gst_percent");
        double taxable, tax;
        if (inclusive) {
            // Inclusive: a billed 1180 at 18% gives a taxable value of round2(1180 * 100 / 118) =
            // 1000 and tax of 180.
            taxable = round2(billed * 100 / (100 + rate));
            tax = round2(billed - taxable);
        } else {
            taxable = billed;
            // Exclusive: the billed amount is the taxable value, and GST is added on top.
            tax = round2(taxable * rate / 100);
        }
        const double lineTotal = round2(taxable + tax);
        // The line's discount becomes its own discount plus its share of the bill discount.
        item["discount"] = amount(common::numOf(item, "discount") + share);
        item["taxable"] = amount(taxable);
        item["tax"] = amount(tax);
        if (interState) {
            item["cgst"] = 0;
            item["sgst"] = 0;
            item["igst"] = amount(tax);
            out.igst += tax;
        } else {
            // CGST is half the tax rounded to the paisa, and SGST takes the rest, so the two add
            // up to the line's tax.
            const double half = round2(tax / 2);
            item["cgst"] = amount(half);
            item["sgst"] = amount(tax - half);
            item["igst"] = 0;
            out.cgst += half;
            out.sgst += tax - half;
        }
        item["total"] = amount(lineTotal);
        out.taxable += taxable;
        // The bill total is the plain sum of the line totals, without further rounding.
        out.total += lineTotal;
    }
    return out;
}

std::pair<int, QString> nextBill(const QString &shop, const QDate &date)
{
    Store &st = store(shop);
    // Every call uses up an id, whether or not a bill is ever added with it.
    const int id = st.nextSale++;
    // The demo shop's counter bills continue its past series with the same offset; other shops use
    // their own prefix, or INV, then the financial year and the plain id.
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

// The bill's own id is its key, and the id goes to the front of `order`. Stock and the id counter
// are not touched here: nextBill has already moved the counter.
void addSale(const QString &shop, json::object sale)
{
    const int id = int(common::numOf(json::at(sale, "id")));
    Store &st = store(shop);
    st.sales[id] = std::move(sale);
    st.order.insert(st.order.begin(), id);
}

// Copies of the bills, newest first; changing them leaves the store unchanged.
std::vector<json::object> all(const QString &shop)
{
    Store &st = store(shop);
    std::vector<json::object> out;
    for (int id : st.order)
        out.push_back(st.sales[id]);
    return out;
}

// A copy of the bill, or nullopt when the shop has none with that id.
std::optional<json::object> find(const QString &shop, qint64 id)
{
    if (const json::object *sale = ::find(store(shop), id))
        return *sale;
    return std::nullopt;
}

json::object sale(int id)
{
    // The demo shop's bill, or an empty object when it has none with that id.
    return find(QString::fromLatin1(demoToken), id).value_or(json::object{});
}

double CreditNote::value() const
{
    return round2(taxable + gst);
}

// How a return counts, in every figure the server gives: the dashboard, the sales register, the
// GST summary, the profit report and profit and loss. A bill counts whole, as it was billed, in
// the period of its own date, whatever later came back of it; what came back counts in the
// period of the day it came back, through its credit note, and is shown beside the bills (its
// value, its pieces, its tax), never folded into them. A figure after returns is the bills'
// less the credit notes' of the same period. So the pieces of a returned bill are among the
// pieces sold and, beside them, among those returned; GST is charged on the bill and given
// back by the note, as it is filed. A cancelled bill never happened and counts nowhere.
Book book(const QString &shop, const QDate &from, const QDate &to)
{
    // Bills are walked oldest first, which `order` reversed gives. A bill joins if its own date is
    // in the period, and each of its credit notes joins if that note's date is.
    Book out;
    Store &st = store(shop);
    for (auto id = st.order.rbegin(); id != st.order.rend(); ++id) {
        const json::object &sale = st.sales[*id];
        if (common::str(sale, "status") == QLatin1String("cancelled"))
            continue;
        const QDate billed = dateOf(sale);
        if (billed.isValid() && billed >= from && billed <= to)
            out.bills.push_back(sale);
        const json::array *returns = json::arrayAt(sale, "returns");
        if (!returns)
            continue;
        for (const json::value &v : *returns) {
            if (!v.is_object())
                continue;
            const json::object &r = v.get_object();
            CreditNote note;
            note.date = QDate::fromString(common::str(r, "date"), Qt::ISODate);
            // Both ends are inclusive. A note with an unreadable date is left out, just as a bill
            // with one is.
            if (!note.date.isValid() || note.date < from || note.date > to)
                continue;
            note.number = common::str(r, "credit_note_no");
            // The note carries a copy of the whole bill, and its lines pair each line on the bill
            // with the pieces that came back.
            note.bill = sale;
            note.taxable = common::numOf(r, "taxable");
            note.gst = common::numOf(r, "gst");
            if (const json::array *taken = json::arrayAt(r, "items"))
                for (const json::value &t : *taken)
                    for (const json::value &item : *json::arrayAt(sale, "items"))
                        if (common::str(json::at(item, "id")) ==
                            common::str(json::at(t, "sale_item_id")))
                            note.lines.emplace_back(item.as_object(),
                                                    int(common::numOf(json::at(t, "qty"))));
            out.returns.push_back(std::move(note));
        }
    }
    // Stable sorts by date keep the walk's order, lowest id first, within each day.
    std::stable_sort(
        out.bills.begin(), out.bills.end(),
        [](const json::object &a, const json::object &b) { return dateOf(a) < dateOf(b); });
    std::stable_sort(out.returns.begin(), out.returns.end(),
                     [](const CreditNote &a, const CreditNote &b) { return a.date < b.date; });
    return out;
}

json::array customerSales(const QString &shop, qint64 customerId)
{
    Store &st = store(shop);
    json::array out;
    for (int id : st.order) {
        const json::object &sale = st.sales[id];
        // The owner is customer_id when it is set, and otherwise the id of the bill's customer
        // object.
        qint64 owner = qint64(common::numOf(json::at(sale, "customer_id")));
        if (const json::object *c = json::objectAt(sale, "customer"); c && owner == 0)
            owner = qint64(common::numOf(json::at(*c, "id")));
        if (owner == customerId)
            out.push_back(listRow(sale));
    }
    return out;
}

} // namespace demo::invoice
