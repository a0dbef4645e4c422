// Each shop's saved bills (fixtures_invoice.h), as they are kept: full bills with their items,
// payments, customers and exchanges, returns with credit notes and phone replacements, each
// moving the shop's stock. The demo shop's bills (Sai Mobiles, Pune) are part of its past: made
// on their days from the phones then on its shelf, one returned the day after, one cancelled,
// two phones swapped. The routes are in fixtures_invoice_routes.cpp.

#include "fixtures_invoice_store.h"
#include "fixtures_figures.h"

#include "base/format.h"
#include "fixtures.h"
#include "fixtures_parties.h"
#include "fixtures_shops.h"
#include "fixtures_staff.h"
#include "fixtures_stock.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

using namespace demo::invoice::kept;
// Amounts go out as integers when they are whole rupees, as the server sends them.
using demo::amount;

// Bills are numbered per financial year (April to March), as "SM/25-26/142".
QString financialYear(const QDate &date)
{
    // The year starts in the date's own year from April on, and in the year before for January to
    // March. So a February date of year N gives start N-1, and an April date gives start N.
    const int start = date.month() >= 4 ? date.year() : date.year() - 1;
    // Both halves are the last two digits, padded with a zero. A start ending in 9 gives "09-10",
    // and one ending in 99 gives "99-00".
    return QStringLiteral("%1-%2")
        .arg(start % 100, 2, 10, QLatin1Char('0'))
        .arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

// The demo shop's bills 1020 ... 1045 are numbered 116 ... 141 of the year's series.
constexpr int kDemoNumberOffset = 904;

// Bill 1045 becomes number 141 (1045 - 904) in the series of the financial year its date falls in.
QString invoiceNo(int id, const QDate &date)
{
    // The prefix SM is fixed here, so only the demo shop's bills carry it. Other shops are
    // numbered by nextBill from their profile.
    return QStringLiteral("SM/%1/%2").arg(financialYear(date)).arg(id - kDemoNumberOffset);
}

// The phone and the model of a bill line, as the bill keeps them.
void putPhone(json::object &item, const QString &shop, const demo::stock::Phone &phone)
{
    // The line keeps the product as the stock's product line gives it, plus the phone's own id
    // under imei_id. takeStock, cancel, takeReturn and swapPhone later find the phone by that id.
    const json::object product = demo::stock::onLine(shop, phone.product);
    item["product_id"] = phone.product;
    item["product"] = product;
    item["product_name"] = json::js(demo::stock::lineName(product));
    item["imei_id"] = phone.id;
    item["imei"] = json::object{{"imei1", json::js(phone.imei1)}, {"imei2", json::js(phone.imei2)}};
}

} // namespace

namespace demo::invoice::kept {

double round2(double x)
{
    return std::round(x * 100) / 100;
}

Store &store(const QString &shop)
{
    // One Store per shop key, returned by reference, so every change made through it stays in that
    // shop's state for later calls.
    return demo::storeFor<Store>(shop);
}

QDate dateOf(const json::object &sale)
{
    // An invoice_date not in ISO form (yyyy-MM-dd) gives an invalid QDate. book() then leaves the
    // bill out of every period.
    return QDate::fromString(common::str(sale, "invoice_date"), Qt::ISODate);
}

json::object *find(Store &shop, qint64 id)
{
    // Returns a pointer into the map, or null when no bill has the id. The past's steps
    // dereference it only for ids the specs hold.
    auto it = shop.sales.find(int(id));
    return it == shop.sales.end() ? nullptr : &it->second;
}

json::object *itemOf(json::object &sale, const QString &itemId)
{
    // Item ids are compared as text. So bill 1035's first line, stored as the number 10351, is
    // found by the string "10351".
    for (json::value &it : sale["items"].as_array())
        if (it.is_object() && common::str(it.as_object(), "id") == itemId)
            return &it.as_object();
    return nullptr;
}

json::object listRow(const json::object &sale)
{
    // Only keys the bill actually has are copied, so a missing one stays out of the row rather
    // than becoming null.
    json::object row;
    for (const char *key : {"id", "invoice_no", "invoice_date", "status", "customer_name",
                            "customer_mobile", "total", "paid", "due"}) {
        if (const json::value *v = json::at(sale, key))
            row[key] = *v;
    }
    // The customer is cut down to id, name and mobile. A walk-in bill, whose customer is null,
    // lists null here.
    if (const json::object *c = json::objectAt(sale, "customer")) {
        // A member missing from the customer becomes a null value rather than a missing key, so
        // all three keys are always present.
        auto member = [c](const char *key) {
            const json::value *v = json::at(*c, key);
            return v ? *v : json::value();
        };
        row["customer"] = json::object{
            {"id", member("id")}, {"name", member("name")}, {"mobile", member("mobile")}};
    } else
        row["customer"] = nullptr;
    // items_count counts lines, not pieces: a line of qty 2 counts once.
    row["items_count"] = json::arrayAt(sale, "items") ? json::arrayAt(sale, "items")->size() : 0;
    return row;
}

double worthOf(const json::object &sale, const std::vector<std::pair<QString, int>> &lines)
{
    // Pieces named for the same item id are added together. So two entries of ("10351", 1) count
    // two pieces of that line.
    std::map<QString, int> back;
    for (const auto &[itemId, qty] : lines)
        back[itemId] += qty;
    double value = 0;
    if (const json::array *items = json::arrayAt(sale, "items"))
        for (const json::value &it : *items) {
            // Bill lines not named in lines are passed over. Ids named but not on the bill add
            // nothing.
            const auto found = back.find(common::str(json::at(it, "id")));
            if (found == back.end())
                continue;
            // A qty of 0 divides by 1 instead, so such a line counts its whole total per piece.
            const double pieces = common::numOf(json::at(it, "qty"));
            value +=
                common::numOf(json::at(it, "total")) / (pieces == 0 ? 1 : pieces) * found->second;
        }
    // Example: a line with total 1499.00 for 2 pieces, 1 coming back, gives 749.5, which rounds to
    // 750.
    return std::round(value);
}

QString takeReturn(const QString &shop, Store &st, json::object &sale,
                   const std::vector<std::pair<QString, int>> &lines, double refund,
                   const QString &mode, const QString &reason, const QDate &date)
{
    // The note is numbered in the bill's financial-year form from the shop's own counter. That
    // counter starts at 7, so the first note is CN/<year>/7 and the counter moves on to 8.
    const QString note =
        QStringLiteral("CN/%1/%2").arg(financialYear(date)).arg(st.nextCreditNote++);
    // One stock entry serves the whole return and refers to the note, so every line taken back by
    // it is logged under the same number.
    const demo::stock::Entry entry{
        date, QStringLiteral("return"), note,
        QStringLiteral("Returned on %1").arg(common::str(sale, "invoice_no"))};
    // The rupee worth is worked out before the loop, from line totals, which the loop does not
    // change.
    const double worth = worthOf(sale, lines);
    double taxable = 0, tax = 0;
    json::array taken;
    for (const auto &[itemId, qty] : lines) {
        json::object &item = *itemOf(sale, itemId);
        // returned_qty grows by the pieces back. Two returns of one piece each from a line of qty
        // 2 leave it at 2.
        item["returned_qty"] = int(common::numOf(json::at(item, "returned_qty"))) + qty;
        // The pieces at what the return screen reckons them, the line's total divided by its
        // pieces (to the paisa): their share of the line's taxable value, and the rest GST.
        const double pieces = std::max(1.0, common::numOf(json::at(item, "qty")));
        // Example: total 1499.00, 2 pieces, 1 back gives back 749.50. With taxable 1270.34 the
        // backTaxable is 635.17 and the GST 114.33.
        const double back = round2(common::numOf(json::at(item, "total")) / pieces * qty);
        const double backTaxable = round2(common::numOf(json::at(item, "taxable")) / pieces * qty);
        taxable += backTaxable;
        tax += back - backTaxable;
        // A line carrying a phone puts that phone back with status "returned". Any other line
        // gives its pieces back to the product's quantity.
        if (const json::value *phone = json::at(item, "imei_id"); phone && !phone->is_null())
            demo::stock::takeBack(shop, demo::figures::idOf(*phone), QStringLiteral("returned"),
                                  entry);
        else
            demo::stock::takeBack(shop, demo::figures::idOf(json::at(item, "product_id")), qty,
                                  entry);
        // The note lists the lines as given, so a line named twice appears twice.
        taken.push_back(json::object{{"sale_item_id", item.at("id")}, {"qty", qty}});
    }
    // Status is judged over every line after this return. A single line still short of its qty
    // makes the bill part_returned.
    bool all = true;
    for (const json::value &it : sale["items"].as_array())
        if (common::numOf(json::at(it, "returned_qty")) < common::numOf(json::at(it, "qty")))
            all = false;
    sale["status"] = all ? "returned" : "part_returned";
    // round_off makes the note add up to the rupee worth. With taxable 635.17, GST 114.33 and
    // worth 750, round_off is 0.50.
    json::object credit{{"credit_note_no", json::js(note)},
                        {"date", json::js(common::ymd(date))},
                        {"items", taken},
                        {"taxable", amount(taxable)},
                        {"gst", amount(tax)},
                        {"round_off", amount(round2(worth - round2(taxable) - round2(tax)))},
                        {"total", amount(worth)},
                        {"refund_mode", json::js(mode)},
                        {"refund_amount", amount(refund)},
                        {"reason", json::js(reason)}};
    // The first return creates the returns array, and later ones append, so a bill keeps all its
    // notes in the order made.
    if (!sale.contains("returns") || !sale["returns"].is_array())
        sale["returns"] = json::array{};
    sale["returns"].as_array().push_back(credit);
    return note;
}

void swapPhone(const QString &shop, json::object &sale, json::object &item,
               const demo::stock::Phone &replacement, const QString &oldStatus,
               const QString &reason, const QDate &date)
{
    // The stock entry carries the bill's number and the reason given. No credit note is made, and
    // the bill's amounts stay as they were.
    const demo::stock::Entry entry{date, QStringLiteral("replacement"),
                                   common::str(sale, "invoice_no"), reason};
    // A line without a phone has nothing taken back, and only the replacement leaves the shelf.
    // The old phone goes back as "replaced" when oldStatus is "in_stock", and as "defective" for
    // any other value.
    if (const json::value *old = json::at(item, "imei_id"); old && !old->is_null())
        demo::stock::takeBack(shop, demo::figures::idOf(*old),
                              oldStatus == QLatin1String("in_stock") ? QStringLiteral("replaced")
                                                                     : QStringLiteral("defective"),
                              entry);
    // The replacement is sold on the same bill id. Then putPhone rewrites the line's phone and
    // product fields, so imei_id names the new phone while rate, tax and total stay.
    demo::stock::sellPhone(shop, replacement.id, demo::figures::idOf(sale, "id"), entry);
    putPhone(item, shop, replacement);
}

} // namespace demo::invoice::kept

namespace {

// ---- The demo shop's bills ----

// A line at the product's sale price.
struct LineSpec {
    // The product id as the stock's product line knows it.
    int product;
    int qty = 1;
    // Rupees off this line, taken from rate times qty before GST is split out.
    double discount = 0;
};

// A payment received on the bill's own date.
struct PaySpec {
    const char *mode;
    double amount; // < 0: the whole payable
    const char *reference = "";
};

// One bill of the demo's past, as buildSale turns it into a stored bill.
struct SaleSpec {
    int id;
    // Counted back from today's date when the past is made, so the bills always fall in the most
    // recent days.
    int daysAgo;
    int customer; // 0: walk-in
    std::vector<LineSpec> lines;
    std::vector<PaySpec> pays;
    // Rupees off the whole bill, shared over the lines by price().
    double billDiscount = 0;
    const char *exchangeModel = "";
    // Taken off the priced total before it is rounded to the rupee.
    double exchangeValue = 0;
    // The bill is made and its stock taken, then cancelled, which puts the stock back.
    bool cancelled = false;
    // Any id the shop's staff do not know falls back to the owner, as 0 does.
    int billedBy = 0; // a staff member's id; 0: the owner
};

const std::vector<SaleSpec> &specs()
{
    // Listed newest first; the past walks the list backwards. The due, walk-in and discounted
    // bills take their ids from constants declared in demo::invoice.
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
    // Both a zero id and an id that names no staff member fall through to the owner.
    if (staffId)
        if (const std::optional<json::object> m = demo::staff::member(shop, staffId))
            return json::object{{"id", staffId}, {"name", m->at("name")}};
    // The owner entry has a name but no id. Without a profile, the name is empty.
    const std::optional<json::object> profile = demo::profileOf(shop);
    return json::object{
        {"name", json::js(profile ? common::str(*profile, "owner_name") : QString())}};
}

// A bill of the demo's past as it was made on its day: the phones then longest on the shelf,
// the GST split from the prices that include it, the payments received.
json::object buildSale(const QString &shop, const SaleSpec &s, Store &st)
{
    // The date moves with today's, so bills with daysAgo 0 are always today's.
    const QDate date = QDate::currentDate().addDays(-s.daysAgo);
    // Customer 0 matches none of the seeded parties, giving a null customer: the walk-in bill.
    const std::optional<json::object> found =
        demo::parties::find(shop, QStringLiteral("customers"), s.customer);
    const json::value customer = found ? json::value(*found) : json::value();
    const std::optional<json::object> profile = demo::profileOf(shop);
    const QString shopState = profile ? common::str(*profile, "state_code") : QString();
    // IGST applies only to a known customer whose state code differs from the shop's, such as a
    // state-29 customer billed by a state-27 shop. Walk-in bills are always intra-state.
    const bool igst =
        customer.is_object() && common::str(customer.get_object(), "state_code") != shopState;

    json::array items;
    std::vector<double> nets;
    int lineNo = 1;
    for (const LineSpec &l : s.lines) {
        const json::object product = demo::stock::onLine(shop, l.product);
        const double rate = common::numOf(product, "sale_price");
        // Line ids are the bill id times ten plus the line's place. Bill 1043's lines are 10431
        // and 10432, which is how the return and the swaps find them.
        json::object item{{"id", s.id * 10 + lineNo++},
                          {"product_id", l.product},
                          {"product", product},
                          {"product_name", json::js(demo::stock::lineName(product))},
                          {"type", demo::stock::isMobile(product) ? "mobile" : "accessory"}};
        if (demo::stock::isMobile(product)) {
            // A phone line takes whichever phone pastPhone gives for that product on the bill's
            // date. The phone's IMEIs are then copied onto the line.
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
        // The net is rate times qty, less the line discount. A rate of 499 for 2 pieces with 50
        // off gives 948.
        nets.push_back(round2(rate * l.qty - l.discount));
    }
    // The sale prices include GST, so price() splits each net into taxable value and tax.
    const demo::invoice::Priced priced =
        demo::invoice::price(items, nets, s.billDiscount, true, igst);
    // Example: a priced total of 24997.34, less a 3500 exchange, is 21497.34. It is billed as
    // 21497 with a round off of -0.34.
    const double beforeRound = priced.total - s.exchangeValue;
    const double total = std::round(beforeRound);
    const double roundOff = round2(total - beforeRound);

    json::array payments;
    double paid = 0;
    for (const PaySpec &p : s.pays) {
        // A negative amount pays the rounded total, so a single such payment settles the bill.
        // Each payment takes the store's next payment id.
        const double a = p.amount < 0 ? total : p.amount;
        json::object pay{{"id", st.nextPaymentId++}, {"mode", p.mode}, {"amount", amount(a)}};
        if (*p.reference)
            pay["reference"] = p.reference;
        pay["date"] = json::js(common::ymd(date));
        payments.push_back(pay);
        paid += a;
    }
    // Overpayment makes due negative. The status then reads paid, and the stored due is clamped to
    // 0.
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
        // A walk-in bill has an empty customer_name and no customer_id or customer_mobile.
        sale["customer_name"] = "";
    }
    sale["items"] = items;
    sale["payments"] = payments;
    json::array exchanges;
    // Only a positive exchangeValue records an exchange, and its phone is never added to stock.
    if (s.exchangeValue > 0)
        exchanges.push_back(json::object{{"brand_id", 4},
                                         {"model", s.exchangeModel},
                                         {"imei1", "864812037712048"},
                                         {"value", amount(s.exchangeValue)},
                                         {"add_to_stock", false}});
    sale["exchanges"] = exchanges;
    // putOn writes the tax totals and zeroes both discount fields. Round off, total, paid and due
    // then come from this function's own figures.
    priced.putOn(sale);
    sale["round_off"] = amount(roundOff);
    sale["total"] = amount(total);
    sale["paid"] = amount(paid);
    sale["due"] = amount(std::max(0.0, due));
    sale["billed_by"] = billedBy(shop, s.billedBy);
    sale["reference"] = "";
    // Every past bill is stamped at the same time of day, at the +05:30 offset.
    sale["created_at"] = json::js(common::ymd(date) + QStringLiteral("T11:30:00+05:30"));
    return sale;
}

// What a bill takes out of the stock: each phone, each accessory's quantity.
void takeStock(const QString &shop, const json::object &sale)
{
    // The entry names the customer, which is empty for a walk-in.
    const demo::stock::Entry entry{dateOf(sale), QStringLiteral("sale"),
                                   common::str(sale, "invoice_no"),
                                   common::str(sale, "customer_name")};
    const qint64 id = demo::figures::idOf(sale, "id");
    // Phone lines sell their phone against the bill id. Other lines take their qty off the
    // product.
    for (const json::value &it : *json::arrayAt(sale, "items")) {
        if (const json::value *phone = json::at(it, "imei_id"); phone && !phone->is_null())
            demo::stock::sellPhone(shop, demo::figures::idOf(*phone), id, entry);
        else
            demo::stock::sell(shop, demo::figures::idOf(json::at(it, "product_id")),
                              common::numOf(json::at(it, "qty")), entry);
    }
}

// A bill called off the day it was made: its stock goes back as it was.
void cancel(const QString &shop, json::object &sale)
{
    // The entry is dated on the bill's own day, so stock returns on the day it left.
    const demo::stock::Entry entry{dateOf(sale), QStringLiteral("cancelled"),
                                   common::str(sale, "invoice_no"),
                                   QStringLiteral("Bill cancelled")};
    for (const json::value &it : *json::arrayAt(sale, "items")) {
        // Phones go back as in_stock and accessories regain their qty, undoing takeStock line for
        // line.
        if (const json::value *phone = json::at(it, "imei_id"); phone && !phone->is_null())
            demo::stock::takeBack(shop, demo::figures::idOf(*phone), QStringLiteral("in_stock"),
                                  entry);
        else
            demo::stock::takeBack(shop, demo::figures::idOf(json::at(it, "product_id")),
                                  common::numOf(json::at(it, "qty")), entry);
    }
    // book() skips bills with this status, so they count in no figure.
    sale["status"] = "cancelled";
}

// Each step holds a number of days ago, a 1 for bills or a 2 for the later changes, and the work
// to run on a shop.
const demo::Past past([] {
    std::vector<demo::PastStep> steps;
    // The bills of a day in the order they were made: the lowest number first.
    for (auto it = specs().rbegin(); it != specs().rend(); ++it)
        steps.push_back({it->daysAgo, 1, [&spec = *it](const QString &shop) {
                             // A bill is built, takes its stock and, when marked, is cancelled,
                             // all before it is stored. So a cancelled bill is kept with status
                             // cancelled.
                             Store &st = store(shop);
                             json::object sale = buildSale(shop, spec, st);
                             takeStock(shop, sale);
                             if (spec.cancelled)
                                 cancel(shop, sale);
                             st.sales[spec.id] = std::move(sale);
                             // Inserting each bill at the front, while the specs are walked oldest
                             // first, leaves the newest bill at the head of order.
                             st.order.insert(st.order.begin(), spec.id);
                             // nextSale ends one past the highest id the specs hold, so counter
                             // bills continue the series.
                             st.nextSale = std::max(st.nextSale, spec.id + 1);
                         }});
    // Returned the day after: the display flickered.
    steps.push_back({4, 2, [](const QString &shop) {
                         Store &st = store(shop);
                         // Bill 1035, made five days ago, is returned four days ago: the day
                         // after.
                         json::object &sale = *find(st, 1035);
                         takeReturn(shop, st, sale, {{QStringLiteral("10351"), 1}},
                                    common::numOf(sale, "total"), QStringLiteral("upi"),
                                    QStringLiteral("Display flickers"),
                                    QDate::currentDate().addDays(-4));
                     }});
    // Two phones swapped for another of the same model: one put back in stock, one defective.
    const std::pair<int, int> swaps[] = {{1023, 38}, {1028, 19}};
    // Each swap comes two days after its bill: 1023 was made 40 days ago and swapped at 38, and
    // 1028 was made at 21 and swapped at 19.
    for (const auto &[id, daysAgo] : swaps)
        steps.push_back(
            {daysAgo, 2, [id = id, daysAgo = daysAgo](const QString &shop) {
                 Store &st = store(shop);
                 json::object &sale = *find(st, id);
                 json::object &item = *itemOf(sale, QStringLiteral("%1").arg(id * 10 + 1));
                 const QDate date = QDate::currentDate().addDays(-daysAgo);
                 const qint64 product = demo::figures::idOf(item, "product_id");
                 // The replacement is whatever phone pastPhone gives for the same product on the
                 // swap's date.
                 const qint64 next = demo::stock::pastPhone(shop, product, date);
                 // Only bill 1028's old phone goes back defective. Bill 1023's goes back replaced,
                 // since swapPhone maps in_stock to replaced.
                 const bool defective = id == 1028;
                 swapPhone(shop, sale, item, *demo::stock::phone(shop, next),
                           defective ? QStringLiteral("defective") : QStringLiteral("in_stock"),
                           defective ? QStringLiteral("Dead on arrival: no display")
                                     : QStringLiteral("Speaker crackles on calls"),
                           date);
             }});
    return steps;
});

} // namespace

namespace demo::invoice {

using namespace kept;

// Writes the four tax figures only. The bill-level discount fields are set to 0 because each
// line's discount already carries its share.
void Priced::putOn(json::object &sale) const
{
    sale["taxable"] = amount(taxable);
    sale["cgst"] = amount(cgst);
    sale["sgst"] = amount(sgst);
    sale["igst"] = amount(igst);
    sale["discount"] = 0;
    sale["bill_discount"] = 0;
}

Priced price(json::array &items, const std::vector<double> &nets, double billDiscount,
             bool inclusive, bool interState)
{
    // subtotal is the sum of the nets, the base on which the bill discount is shared.
    double subtotal = 0;
    for (double net : nets)
        subtotal += net;
    Priced out;
    double shared = 0;
    for (size_t i = 0; i < items.size() && i < nets.size(); ++i) {
        json::object &item = items[i].as_object();
        // Each line but the last gets its share of the bill discount, rounded to the paisa, and
        // the last gets what is left, so the shares add up to the discount exactly. Example: nets
        // 1000 and 500 with 100 off give 66.67, then 33.33.
        const double share = billDiscount <= 0 || subtotal <= 0 ? 0
                             : i + 1 < nets.size() ? round2(nets[i] * billDiscount / subtotal)
                                                   : round2(billDiscount - shared);
        shared += share;
        const double billed = round2(nets[i] - share);
        const double rate = common::numOf(item, "gst_percent");
        double taxable, tax;
        if (inclusive) {
            // Inclusive prices: taxable is billed divided by (1 + rate/100), so 1180 at 18% gives
            // 1000.00 and tax 180.00.
            taxable = round2(billed * 100 / (100 + rate));
            tax = round2(billed - taxable);
        } else {
            // Exclusive prices: the tax goes on top, so 1000 at 18% gives tax 180.00 and a total
            // of 1180.00.
            taxable = billed;
            tax = round2(taxable * rate / 100);
        }
        // For inclusive prices this comes back to billed, to the paisa.
        const double lineTotal = round2(taxable + tax);
        // The line's own discount grows by its share of the bill discount.
        item["discount"] = amount(common::numOf(item, "discount") + share);
        item["taxable"] = amount(taxable);
        item["tax"] = amount(tax);
        if (interState) {
            item["cgst"] = 0;
            item["sgst"] = 0;
            item["igst"] = amount(tax);
            out.igst += tax;
        } else {
            // CGST is half the tax rounded, and SGST takes the rest, so the two always add back to
            // the line's tax.
            const double half = round2(tax / 2);
            item["cgst"] = amount(half);
            item["sgst"] = amount(tax - half);
            item["igst"] = 0;
            out.cgst += half;
            out.sgst += tax - half;
        }
        item["total"] = amount(lineTotal);
        // Totals are summed from the rounded line figures, without rounding again.
        out.taxable += taxable;
        out.total += lineTotal;
    }
    return out;
}

std::pair<int, QString> nextBill(const QString &shop, const QDate &date)
{
    Store &st = store(shop);
    // The id is taken from the shop's counter for every shop. A shop other than the demo starts
    // that counter at 1.
    const int id = st.nextSale++;
    // The demo shop keeps its SM series, offset so that its numbers continue the year's run.
    if (isDemoShop(shop))
        return {id, invoiceNo(id, date)};
    const std::optional<json::object> profile = profileOf(shop);
    QString prefix = profile ? common::str(*profile, "invoice_prefix") : QString();
    // Other shops use their profile's invoice_prefix, or INV when it is empty, then the year and
    // the raw id, as INV/<year>/1 for the first bill.
    if (prefix.isEmpty())
        prefix = QStringLiteral("INV");
    return {id, QStringLiteral("%1/%2/%3").arg(prefix, financialYear(date)).arg(id)};
}

int nextPaymentId(const QString &shop)
{
    // Shares the counter buildSale uses, so payments taken at the counter continue after the
    // past's.
    return store(shop).nextPaymentId++;
}

void addSale(const QString &shop, json::object sale)
{
    // The bill must carry its own id. It is stored under that id and goes to the front of order,
    // newest first.
    const int id = int(common::numOf(json::at(sale, "id")));
    Store &st = store(shop);
    st.sales[id] = std::move(sale);
    st.order.insert(st.order.begin(), id);
}

std::vector<json::object> all(const QString &shop)
{
    Store &st = store(shop);
    std::vector<json::object> out;
    // Copies the bills in the order held, newest first.
    for (int id : st.order)
        out.push_back(st.sales[id]);
    return out;
}

std::optional<json::object> find(const QString &shop, qint64 id)
{
    // Returns a copy, so a caller cannot change the stored bill through it.
    if (const json::object *sale = kept::find(store(shop), id))
        return *sale;
    return std::nullopt;
}

json::object sale(int id)
{
    // Looks in the demo shop's bills. An unknown id gives an empty object.
    return find(QString::fromLatin1(demoToken), id).value_or(json::object{});
}

double CreditNote::value() const
{
    // This matches the rupee worth takeReturn stored: 635.17 + 114.33 + 0.50 = 750.
    return round2(taxable + gst + roundOff);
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
    Book out;
    Store &st = store(shop);
    // Walks order backwards, oldest first, so bills and notes of one date keep the order they were
    // made in through the stable sorts below.
    for (auto id = st.order.rbegin(); id != st.order.rend(); ++id) {
        const json::object &sale = st.sales[*id];
        if (common::str(sale, "status") == QLatin1String("cancelled"))
            continue;
        const QDate billed = dateOf(sale);
        // A bill counts in [from, to] by its own date, both ends included. Its notes are checked
        // on their own dates, so a bill outside the range can still give notes inside it.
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
            if (!note.date.isValid() || note.date < from || note.date > to)
                continue;
            note.number = common::str(r, "credit_note_no");
            note.bill = sale;
            note.taxable = common::numOf(r, "taxable");
            note.gst = common::numOf(r, "gst");
            note.roundOff = common::numOf(r, "round_off");
            // Each line a note took back is matched to the bill's item by id as text, together
            // with its piece count.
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
    // Stable sorts by date keep entries of the same day in the order they were gathered.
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
    // Rows come newest first, as order holds them.
    for (int id : st.order) {
        const json::object &sale = st.sales[id];
        // customer_id is read first. When it is missing or 0, the embedded customer's id is used,
        // so a bill with only a customer object still counts.
        qint64 owner = demo::figures::idOf(json::at(sale, "customer_id"));
        if (const json::object *c = json::objectAt(sale, "customer"); c && owner == 0)
            owner = demo::figures::idOf(json::at(*c, "id"));
        if (owner == customerId)
            out.push_back(listRow(sale));
    }
    return out;
}

} // namespace demo::invoice
