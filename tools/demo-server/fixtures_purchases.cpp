// Each shop's purchase bills: the register, one bill with its phones (each with its state in
// the stock now), a new bill that brings its phones and quantities into the shop's stock,
// payments to suppliers and deletion (which takes the stock out again, while none of its phones
// has left). The demo shop's bills are part of its past, replayed on their days.

#include "fixtures_purchases.h"

#include "fixtures.h"
#include "fixtures_figures.h"
#include "fixtures_parties.h"
#include "fixtures_shops.h"
#include "fixtures_stock.h"

#include "base/format.h"

#include <QDate>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace {

using demo::amount;
namespace figures = demo::figures;

// A real-looking IMEI: the type allocation code, a serial and the Luhn check digit.
QString imei(const char *tac, int serial)
{
    // The serial is zero-padded to six digits, so an eight-digit type allocation code and the
    // serial give the fourteen digits the check digit is computed over.
    QString digits =
        QString::fromLatin1(tac) + QStringLiteral("%1").arg(serial, 6, 10, QChar(u'0'));
    int sum = 0;
    // Luhn: every second digit, counting from the first, is doubled, and 9 is taken off when the
    // double exceeds 9. The check digit then lifts the sum to a multiple of ten: a sum of 47 gives
    // 3, and a sum of 50 gives 0.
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

// One line of a bill: a product at a rate, and the phones it brought (by id) or a quantity.
struct Line {
    // The product's id in the shop's stock.
    qint64 product = 0;
    double rate = 0;
    // Used only when the line has no phones; countOf otherwise counts the phones.
    double qty = 0;
    // Filled by record, one id per phone received. A bill read back lists these phones with their
    // current status.
    std::vector<qint64> phones;
    // A percentage; seeded bills always use 18.
    double gst = 18;
};

// A stored purchase bill. Its total is never stored: totalOf recomputes it from the lines, so a
// payment change alone cannot put it out of step.
struct Bill {
    qint64 id = 0;
    QString no;
    QDate date;
    qint64 supplier = 0;
    std::vector<Line> lines;
    // Taken off the total after GST, not spread over the lines.
    double discount = 0;
    // What has been paid so far. A PATCH replaces it; it is never added to.
    double paid = 0;
    QString notes;
};

struct Store {
    std::vector<Bill> bills; // newest first
    // One past the highest id recorded, so a saved bill never takes a seeded bill's id.
    qint64 nextId = 1;
};

Store &storeOf(const QString &shop)
{
    // The store belongs to the shop named by the key, so shops never see one another's bills.
    return demo::storeFor<Store>(shop);
}

double countOf(const Line &l)
{
    // A line with two phone ids counts 2, whatever qty says; a quantity line of 20 counts 20.
    return l.phones.empty() ? l.qty : double(l.phones.size());
}

json::object supplierOf(const QString &shop, qint64 id)
{
    const std::optional<json::object> s =
        demo::parties::find(shop, QStringLiteral("suppliers"), id);
    // An unknown supplier still gets a name here, so billRecord can always read "name" from the
    // result.
    if (!s)
        return json::object{{"id", id}, {"name", "Supplier"}};
    json::object out;
    // Only these four fields are copied, so the supplier's other details stay off the bill.
    for (const char *key : {"id", "name", "mobile", "gstin"})
        if (const json::value *v = json::at(*s, key))
            out[key] = *v;
    return out;
}

// Supplied from another state: IGST instead of CGST and SGST.
bool interState(const QString &shop, qint64 supplierId)
{
    const std::optional<json::object> s =
        demo::parties::find(shop, QStringLiteral("suppliers"), supplierId);
    const std::optional<json::object> profile = demo::profileOf(shop);
    const QString theirs = s ? common::str(*s, "state_code") : QString();
    const QString ours = profile ? common::str(*profile, "state_code") : QString();
    // If either state code is missing, the bill is treated as intra-state and split into CGST and
    // SGST.
    return !theirs.isEmpty() && !ours.isEmpty() && theirs != ours;
}

QString referenceOf(const Bill &b)
{
    // Used as the stock entry's reference. Bill 126, which has no number, is referred to as "Bill
    // #126".
    return b.no.isEmpty() ? QStringLiteral("Bill #%1").arg(b.id) : b.no;
}

double round2(double x)
{
    // For example, 12.3456 becomes 1234.56, then rounds to 1235, then becomes 12.35.
    return std::round(x * 100) / 100;
}

// A line's value before GST and its GST, in paise.
std::pair<double, double> valueAndTax(const Line &l)
{
    // Each line is rounded on its own before the bill is summed. A rate of 13540 for 2 phones at
    // 18% gives 27080 and 4874.4.
    const double base = round2(l.rate * countOf(l));
    return {base, round2(base * l.gst / 100)};
}

// What a bill comes to: its lines' values and GST, less its discount.
double totalOf(const Bill &b)
{
    // Starting from minus the discount takes it off the summed lines. Bill 128 comes to 11600 in
    // values plus 2088 of GST, less 150, which is 13538.
    double total = -b.discount;
    for (const Line &l : b.lines) {
        const auto [base, tax] = valueAndTax(l);
        total += base + tax;
    }
    return round2(total);
}

json::object billRecord(const QString &shop, const Bill &b)
{
    // The supplier and the shop's profile are read now, so a changed state code alters how an
    // existing bill is split.
    const bool inter = interState(shop, b.supplier);
    json::array items;
    double taxable = 0, gst = 0, cgst = 0, sgst = 0;
    for (const Line &l : b.lines) {
        const double qty = countOf(l);
        const auto [base, tax] = valueAndTax(l);
        taxable += base;
        gst += tax;
        // The product as it appears on a bill, with its stock quantity as it is at the moment of
        // reading.
        json::object product = demo::stock::onLine(shop, l.product);
        if (const std::optional<json::object> now = demo::stock::product(shop, l.product))
            product["stock_qty"] = now->at("stock_qty");
        json::object item{{"product", product},
                          {"qty", amount(qty)},
                          {"rate", amount(l.rate)},
                          {"gst_percent", amount(l.gst)},
                          {"total", amount(base + tax)}};
        if (inter) {
            item["igst"] = amount(tax);
        } else {
            // As a bill of sale splits it: CGST the half, rounded, and SGST the rest, so that
            // the two make the GST to the paisa.
            const double half = round2(tax / 2);
            item["cgst"] = amount(half);
            item["sgst"] = amount(tax - half);
            cgst += half;
            sgst += tax - half;
        }
        // Phone ids that no longer resolve to a phone are left out of the units. The item's qty
        // still counts them.
        if (!l.phones.empty()) {
            json::array units;
            for (qint64 id : l.phones) {
                const std::optional<demo::stock::Phone> p = demo::stock::phone(shop, id);
                if (!p)
                    continue;
                json::object u{{"id", id}, {"imei1", json::js(p->imei1)}};
                if (!p->imei2.isEmpty())
                    u["imei2"] = json::js(p->imei2);
                // This is the phone's status now, not at purchase, which lets a client see what
                // has since been sold.
                u["status"] = json::js(p->status);
                units.push_back(std::move(u));
            }
            item["imeis"] = std::move(units);
        }
        items.push_back(std::move(item));
    }
    // Recomputed with the same per-line rounding as the items, so the total matches the sum shown.
    const double total = totalOf(b);
    const json::object supplier = supplierOf(shop, b.supplier);
    json::object bill{{"id", b.id},
                      {"bill_no", json::js(b.no)},
                      {"bill_date", json::js(b.date.toString(Qt::ISODate))},
                      {"supplier", supplier},
                      {"supplier_name", supplier.at("name")},
                      {"items_count", std::int64_t(items.size())},
                      {"items", std::move(items)},
                      {"subtotal", amount(taxable)},
                      {"gst_amount", amount(gst)},
                      {"cgst", amount(cgst)},
                      {"sgst", amount(sgst)},
                      {"igst", amount(inter ? gst : 0)},
                      {"is_igst", inter},
                      {"discount", amount(b.discount)},
                      {"total", amount(total)},
                      {"paid_amount", amount(b.paid)},
                      {"due", amount(std::max(0.0, total - b.paid))}};
    if (!b.notes.isEmpty())
        bill["notes"] = json::js(b.notes);
    return bill;
}

// Keeps only the summary fields needed for the register. Items, taxes and notes are left to the
// single-bill view.
json::object listRow(const json::object &bill)
{
    json::object row;
    for (const char *key : {"id", "bill_no", "bill_date", "supplier", "supplier_name",
                            "items_count", "total", "paid_amount", "due"})
        if (const json::value *v = json::at(bill, key))
            row[key] = *v;
    return row;
}

// Keeps the bill and brings its stock in: each phone (its id chosen, or the next one) and each
// quantity, on the bill's day.
void record(const QString &shop, Bill bill,
            const std::vector<std::vector<std::pair<QString, QString>>> &imeis,
            const std::vector<std::vector<qint64>> &chosenIds = {})
{
    // The supplier's name goes on each stock entry. It is empty when the supplier is unknown.
    const std::optional<json::object> supplier =
        demo::parties::find(shop, QStringLiteral("suppliers"), bill.supplier);
    const demo::stock::Entry entry{bill.date, QStringLiteral("purchase"), referenceOf(bill),
                                   supplier ? common::str(*supplier, "name") : QString(), bill.id};
    for (size_t i = 0; i < bill.lines.size(); ++i) {
        Line &l = bill.lines[i];
        // The imeis index follows the bill's line index. A line with no IMEIs, or beyond the list,
        // is received as a plain quantity.
        if (i < imeis.size() && !imeis[i].empty()) {
            for (size_t k = 0; k < imeis[i].size(); ++k) {
                // Zero means no id was chosen for this phone.
                const qint64 chosen =
                    i < chosenIds.size() && k < chosenIds[i].size() ? chosenIds[i][k] : 0;
                // The phone id returned is the only place a line's phones are filled in, so this
                // must run before the bill is stored.
                l.phones.push_back(demo::stock::receivePhone(
                    shop, l.product, imeis[i][k].first, imeis[i][k].second, l.rate, entry, chosen));
            }
        } else {
            demo::stock::receive(shop, l.product, l.qty, entry);
        }
    }
    Store &store = storeOf(shop);
    // Seeded bills carry fixed ids, so after bill 130 is recorded the next saved bill is 131.
    store.nextId = std::max(store.nextId, bill.id + 1);
    // Inserting at the front puts the bill just recorded at the head; savePurchase reads it back
    // from there.
    store.bills.insert(store.bills.begin(), std::move(bill));
}

// The demo shop's purchase bills. A phone line lists how many phones came, their IMEIs'
// type allocation codes and first serial; the first phones of a few lines are the ones the
// counter's examples use.
struct Example {
    // The fixed phone id this example phone is given.
    qint64 id;
    const char *imei1;
    const char *imei2;
};

struct LineSeed {
    qint64 product;
    double rate;
    int qty;
    // An empty code marks a quantity line; recordSeed checks only the first code.
    const char *tac1 = "";
    const char *tac2 = "";
    // The first phone's serial. Later phones step by seven.
    int from = 0;
    // These cover the first phones of the line in order; any phone beyond them gets generated
    // IMEIs.
    std::vector<Example> examples = {};
};

struct BillSeed {
    qint64 id;
    const char *no;
    // The bill is dated this many days before the day the server runs, so the past stays recent.
    int daysAgo;
    qint64 supplier;
    std::vector<LineSeed> lines;
    double discount;
    double paid; // < 0: the whole bill
    const char *notes = "";
};

const std::vector<BillSeed> &billSeeds()
{
    // Supplier ids 21 to 24 and product ids refer to the shop's parties and stock. The example
    // phone ids fix which phones the counter's examples find.
    static const std::vector<BillSeed> seeds = {
        {130,
         "SGM/24-25/0412",
         1,
         21,
         {{11,
           13540,
           2,
           "35678910",
           "35678911",
           104567,
           {{101, "356789104567891", "356789104567899"},
            {102, "356789104567917", "356789104567925"}}},
          {21,
           15130,
           3,
           "86201234",
           "86201235",
           567890,
           {{104, "862012345678903", "862012345678911"},
            {105, "862012345678929", "862012345678937"}}},
          {303, 110, 20}},
         500,
         20000,
         "Delivered by Ramesh. 2 boxes of glass pending."},
        {129,
         "MT-8841",
         3,
         22,
         {{51,
           15930,
           2,
           "86753091",
           "86753092",
           234567,
           {{110, "867530912345674", "867530912345682"}}},
          {302, 800, 5}},
         0,
         0},
        {128, "BAW/1187", 6, 23, {{301, 650, 10}, {305, 120, 25}, {304, 140, 15}}, 150, -1},
        {127,
         "DD/KA/2291",
         9,
         24,
         {{12,
           40250,
           2,
           "35123456",
           "35123457",
           1234,
           {{103, "351234560012344", "351234560012351"}}},
          {31,
           55680,
           2,
           "35391211",
           "35391212",
           45678,
           {{107, "353912110456781", "353912110456799"}}}},
         0,
         150000},
        {126, "", 12, 21, {{71, 15930, 2, "86987654", "86987655", 321098}}, 0, -1},
        {125,
         "SGM/24-25/0377",
         18,
         21,
         {{81, 13540, 4, "35298765", "35298766", 432109},
          {41,
           11150,
           2,
           "86987600",
           "86987601",
           987,
           {{109, "869876543210985", "869876543210993"}}}},
         1000,
         45000},
        {124, "MT-8790", 25, 22, {{11, 13390, 2, "35678910", "35678911", 204567}}, 0, -1},
        {123, "BAW/1102", 33, 23, {{303, 105, 50}, {302, 790, 6}}, 0, -1},
        {122, "DD/KA/2207", 41, 24, {{51, 15780, 3, "86753091", "86753092", 334567}}, 2000, 30000},
        {121, "SGM/24-25/0301", 52, 21, {{21, 14980, 3, "86201234", "86201235", 667890}}, 0, -1},
    };
    return seeds;
}

void recordSeed(const QString &shop, const BillSeed &seed)
{
    Bill bill;
    bill.id = seed.id;
    bill.no = QString::fromLatin1(seed.no);
    // Dates are relative to today, so the same seed gives different dates on different days.
    bill.date = QDate::currentDate().addDays(-seed.daysAgo);
    bill.supplier = seed.supplier;
    bill.discount = seed.discount;
    bill.paid = seed.paid;
    bill.notes = QString::fromUtf8(seed.notes);
    std::vector<std::vector<std::pair<QString, QString>>> imeis;
    std::vector<std::vector<qint64>> ids;
    for (const LineSeed &l : seed.lines) {
        // The quantity is kept even for phone lines, because totalOf below reads it before any
        // phone has been received.
        bill.lines.push_back(Line{l.product, l.rate, double(l.qty), {}, 18});
        // Every line gets an IMEI list and an id list, even a quantity line, so their indexes stay
        // aligned with bill.lines in record.
        imeis.emplace_back();
        ids.emplace_back();
        // Tests for an empty string: the first character is the terminator.
        if (!*l.tac1)
            continue;
        for (int i = 0; i < l.qty; ++i) {
            if (i < int(l.examples.size())) {
                const Example &e = l.examples[size_t(i)];
                imeis.back().emplace_back(QString::fromLatin1(e.imei1),
                                          QString::fromLatin1(e.imei2));
                ids.back().push_back(e.id);
            } else {
                imeis.back().emplace_back(imei(l.tac1, l.from + i * 7),
                                          imei(l.tac2, l.from + i * 7));
                // Zero leaves the choice of id to the stock.
                ids.back().push_back(0);
            }
        }
    }
    // Phones are still empty here, so totalOf counts each line by its qty. That equals the number
    // of phones this seed generates.
    if (seed.paid < 0)
        bill.paid = totalOf(bill);
    record(shop, std::move(bill), imeis, ids);
}

// Builds one replay step per seed. Each lambda holds a reference into the static list from
// billSeeds, which lives as long as the program.
const demo::Past past([] {
    std::vector<demo::PastStep> steps;
    for (const BillSeed &seed : billSeeds())
        steps.push_back(
            {seed.daysAgo, 0, [&seed](const QString &shop) { recordSeed(shop, seed); }});
    return steps;
});

fake::Reply validation(const json::object &errors, const QString &message)
{
    // 422 with a message and a map from field name to a list of problems.
    return fake::Reply::json(json::object{{"message", json::js(message)}, {"errors", errors}}, 422);
}

// What a real server checks of a new bill, and what it keeps: the phones of a phone line by
// their IMEIs, one phone per line of text with its one or two IMEIs separated by commas, blanks
// or slashes. A refused bill stores nothing.
fake::Reply savePurchase(const QString &shop, const fake::Request &r)
{
    const json::object &body = r.object();
    json::object errors;
    // Records the figure's problem under the key only when the figure failed to read. A later
    // refusal under the same key replaces an earlier one.
    auto refuse = [&errors](const std::string &key, const figures::Figure &figure) {
        if (!figure)
            errors[key] = json::array{json::js(figure.problem)};
    };
    const json::value *supplierId = json::at(body, "supplier_id");
    // A missing supplier and a null supplier are both reported as none selected.
    if (!supplierId || supplierId->is_null())
        errors["supplier_id"] = json::array{"Select a supplier."};
    else if (!demo::parties::find(shop, QStringLiteral("suppliers"),
                                  demo::figures::idOf(*supplierId)))
        errors["supplier_id"] = json::array{"The selected supplier is invalid."};
    const json::array *items = json::arrayAt(body, "items");
    if (!items || items->empty())
        errors["items"] = json::array{"Add at least one item."};
    std::vector<Line> lines;
    std::vector<std::vector<std::pair<QString, QString>>> imeis;
    // Holds the IMEIs seen so far across all lines of this bill, so an IMEI repeated on two
    // different items is caught.
    std::set<QString> onBill;
    if (items) {
        // "356…,356…", "356… 356…" and "356…/356…" each split into two codes; runs of separators
        // count as one.
        static const QRegularExpression separators(QStringLiteral("[,\\s/]+"));
        static const QRegularExpression fifteen(QStringLiteral("^\\d{15}$"));
        for (size_t i = 0; i < items->size(); ++i) {
            const json::value &item = (*items)[i];
            // Errors are keyed per item, zero-based, as in "items.0.imeis".
            const std::string prefix = "items." + std::to_string(i) + ".";
            const figures::Figure rate = figures::read(json::at(item, "rate"), figures::price,
                                                       QStringLiteral("rate"), std::nullopt);
            const figures::Figure gst = figures::read(json::at(item, "gst_percent"),
                                                      figures::percent, QStringLiteral("GST rate"));
            // The line is built even when the product is invalid. It is never stored, because any
            // error returns before record.
            Line line{
                demo::figures::idOf(json::at(item, "product_id")), rate.value, 0, {}, gst.value};
            const std::optional<json::object> product = demo::stock::product(shop, line.product);
            if (!product)
                errors[prefix + "product_id"] = json::array{"The selected product is invalid."};
            refuse(prefix + "rate", rate);
            refuse(prefix + "gst_percent", gst);
            // The bill's item as the refusals of its IMEIs name it.
            const QString named =
                QStringLiteral("item %1 (%2)")
                    .arg(i + 1)
                    .arg(product ? demo::stock::lineName(*product) : QStringLiteral("a product"));
            imeis.emplace_back();
            if (product && demo::stock::isMobile(*product)) {
                // A missing IMEI text yields no phones, which is refused below as "Enter the IMEI
                // of every phone".
                const QStringList phones = common::str(json::at(item, "imeis")).split(u'\n');
                for (qsizetype n = 0; n < phones.size(); ++n) {
                    const QStringList codes = phones.at(n).split(separators, Qt::SkipEmptyParts);
                    // Blank lines are skipped but still counted in n, so reported line numbers
                    // match the text as typed.
                    if (phones.at(n).trimmed().isEmpty())
                        continue; // a blank line between phones
                    // A line of separators alone is a phone without its code: refused whole,
                    // never passed over, so that the count of phones is the count of lines.
                    if (codes.isEmpty()) {
                        // Only the first such line is reported for an item. A later bad code can
                        // still replace the message.
                        if (!errors.contains(prefix + "imeis"))
                            errors[prefix + "imeis"] = json::array{json::js(
                                QStringLiteral("Line %1 of the IMEIs of %2 holds no IMEI, only "
                                               "\"%3\": enter the phone's IMEI there or remove "
                                               "the line.")
                                    .arg(n + 1)
                                    .arg(named, phones.at(n).trimmed()))};
                        continue;
                    }
                    // A phone has one or two IMEIs: a row of more is refused whole, never
                    // stored as a phone of its first two.
                    if (codes.size() > 2) {
                        if (!errors.contains(prefix + "imeis"))
                            errors[prefix + "imeis"] = json::array{json::js(
                                QStringLiteral("Line %1 of the IMEIs of %2 holds %3 IMEIs: a "
                                               "phone has at most two. Put each phone on its own "
                                               "line, from %4.")
                                    .arg(n + 1)
                                    .arg(named)
                                    .arg(codes.size())
                                    .arg(codes.at(2)))};
                        continue;
                    }
                    for (const QString &c : codes) {
                        QString problem;
                        // Exactly fifteen digits are required, with no check digit test. The
                        // format is checked before duplicates, so a malformed code never enters
                        // onBill.
                        if (!fifteen.match(c).hasMatch())
                            problem = QStringLiteral("%1 is not a 15-digit IMEI.").arg(c);
                        else if (!onBill.insert(c).second)
                            problem = QStringLiteral("IMEI %1 is on this bill twice.").arg(c);
                        else if (const auto known = demo::stock::phoneByImei(shop, c))
                            problem = demo::stock::onShelf(*known)
                                          ? QStringLiteral("IMEI %1 is already in stock.").arg(c)
                                          : QStringLiteral("IMEI %1 was bought before.").arg(c);
                        if (!problem.isEmpty())
                            errors[prefix + "imeis"] = json::array{json::js(problem)};
                    }
                    // Given one code, value(1) returns an empty string, so the phone is stored
                    // with no second IMEI.
                    imeis.back().emplace_back(codes.value(0), codes.value(1));
                }
                // Applies when every line was blank, or the field was missing.
                if (imeis.back().empty() && !errors.contains(prefix + "imeis"))
                    errors[prefix + "imeis"] = json::array{"Enter the IMEI of every phone."};
            } else if (product) {
                const figures::Figure qty = figures::read(json::at(item, "qty"), figures::pieces,
                                                          QStringLiteral("quantity"), std::nullopt);
                refuse(prefix + "qty", qty);
                // Only quantity lines get a quantity. Phone lines are counted by their IMEIs once
                // received.
                line.qty = qty.value;
            }
            lines.push_back(line);
        }
    }
    const figures::Figure discount =
        figures::read(json::at(body, "discount"), figures::money, QStringLiteral("discount"));
    refuse("discount", discount);
    const figures::Figure paid =
        figures::read(json::at(body, "paid_amount"), figures::money, QStringLiteral("paid amount"));
    refuse("paid_amount", paid);
    // All checks run before anything is stored, so a refused bill leaves the store and stock
    // untouched.
    if (!errors.empty())
        return validation(errors, QStringLiteral("The given data was invalid."));
    Store &store = storeOf(shop);
    // A missing or unreadable date makes the bill today's.
    const QDate sent = QDate::fromString(common::str(json::at(body, "bill_date")), Qt::ISODate);
    Bill bill;
    bill.id = store.nextId;
    bill.no = common::str(json::at(body, "bill_no")).trimmed();
    bill.date = sent.isValid() ? sent : QDate::currentDate();
    // This is safe to dereference here, because a missing supplier would have returned above.
    bill.supplier = demo::figures::idOf(*supplierId);
    bill.lines = std::move(lines);
    bill.discount = discount.value;
    bill.paid = paid.value;
    // No ids are chosen, so each new phone takes the stock's next one.
    record(shop, std::move(bill), imeis);
    return fake::Reply::json(json::object{{"message", "Purchase saved"},
                                          {"data", billRecord(shop, storeOf(shop).bills.front())}},
                             201);
}

// Matches on the decimal text of the id, so "130" finds bill 130 but "0130" finds nothing.
Bill *billById(Store &store, const QString &id)
{
    for (Bill &bill : store.bills)
        if (QString::number(bill.id) == id)
            return &bill;
    return nullptr;
}

const demo::Registrar purchasesRoutes(1, [](fake::FakeServer &server) {
    server.on("GET", "/purchases", [](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        // Matches the text case-insensitively against the bill number or the supplier's name.
        const QString q = r.queryValue(QStringLiteral("q")).trimmed();
        json::array all;
        // Builds the full record of every bill and then trims each to a list row. The order is
        // newest first, as stored.
        for (const json::object &bill : demo::purchases::all(shop)) {
            const QString no = common::str(bill, "bill_no");
            const QString name = common::str(bill, "supplier_name");
            if (q.isEmpty() || no.contains(q, Qt::CaseInsensitive) ||
                name.contains(q, Qt::CaseInsensitive))
                all.push_back(listRow(bill));
        }
        const int perPage = 15;
        // 31 matching bills make 3 pages. None still makes 1, so the page clamp below always has a
        // valid range.
        const int last = std::max(1, int((all.size() + perPage - 1) / perPage));
        // A missing or non-numeric page reads as 0 and becomes page 1; a page past the end becomes
        // the last.
        const int page = std::clamp(r.queryValue(QStringLiteral("page")).toInt(), 1, last);
        json::array rows;
        // Page 2 starts at row 15 and stops after 15 rows or at the end.
        for (size_t i = size_t(page - 1) * perPage; i < all.size() && rows.size() < perPage; ++i)
            rows.push_back(all[i]);
        return fake::Reply::json(json::object{
            {"data", rows}, {"current_page", page}, {"last_page", last}, {"total", all.size()}});
    });
    server.on("GET", "/purchases/*", [](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        // For "/purchases/130", section 2 is "130".
        if (Bill *bill = billById(storeOf(shop), r.path.section(u'/', 2, 2)))
            return fake::Reply::json(json::object{{"data", billRecord(shop, *bill)}});
        return fake::Reply::error(404, QStringLiteral("Purchase bill not found."));
    });
    server.on("POST", "/purchases",
              [](const fake::Request &r) { return savePurchase(demo::shopKey(r), r); });
    server.on("PATCH", "/purchases/*", [](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        Bill *bill = billById(storeOf(shop), r.path.section(u'/', 2, 2));
        // Only "/purchases/<id>/payment" is served. Any other sub-path is answered as a missing
        // bill.
        if (!bill || r.path.section(u'/', 3, 3) != QLatin1String("payment"))
            return fake::Reply::error(404, QStringLiteral("Purchase bill not found."));
        // The amount paid so far, sent whole: nothing sent is no payment.
        const figures::Figure paid =
            figures::read(json::at(r.object(), "paid_amount"), figures::money,
                          QStringLiteral("paid amount"), std::nullopt);
        // The problem text serves both as the message and as the field's error.
        if (!paid)
            return validation(json::object{{"paid_amount", json::array{json::js(paid.problem)}}},
                              paid.problem);
        bill->paid = paid.value;
        return fake::Reply::json(
            json::object{{"message", "Payment recorded"}, {"data", billRecord(shop, *bill)}});
    });
    server.on("DELETE", "/purchases/*", [](const fake::Request &r) {
        const QString shop = demo::shopKey(r);
        Store &store = storeOf(shop);
        Bill *bill = billById(store, r.path.section(u'/', 2, 2));
        if (!bill)
            return fake::Reply::error(404, QStringLiteral("Purchase bill not found."));
        // Any phone that still exists and is not in stock blocks the whole deletion. A phone that
        // can no longer be found does not.
        for (const Line &l : bill->lines)
            for (qint64 id : l.phones) {
                const std::optional<demo::stock::Phone> p = demo::stock::phone(shop, id);
                if (p && p->status != QLatin1String("in_stock"))
                    return fake::Reply::error(
                        422, QStringLiteral("Cannot delete: a phone from this bill has "
                                            "been sold or is no longer in stock."));
            }
        // The id is copied because erase_if invalidates the bill pointer.
        const qint64 id = bill->id;
        // The stock is undone before the bill is erased, while its id still names the purchase.
        demo::stock::undoPurchase(shop, id);
        std::erase_if(store.bills, [id](const Bill &b) { return b.id == id; });
        return fake::Reply::json(json::object{{"message", "Purchase deleted"}});
    });
});

} // namespace

namespace demo::purchases {

// Full records, newest first, as the register's search and list rows use them.
std::vector<json::object> all(const QString &shop)
{
    std::vector<json::object> out;
    for (const Bill &b : storeOf(shop).bills)
        out.push_back(billRecord(shop, b));
    return out;
}

// List rows of this supplier's bills only, newest first.
json::array ofSupplier(const QString &shop, qint64 supplierId)
{
    json::array out;
    for (const Bill &b : storeOf(shop).bills)
        if (b.supplier == supplierId)
            out.push_back(listRow(billRecord(shop, b)));
    return out;
}

// A phone's purchase details: the bill's header with the rate the caller passes in. An unknown
// bill id gives an empty object.
json::object forPhone(const QString &shop, qint64 billId, double rate)
{
    for (const Bill &b : storeOf(shop).bills) {
        if (b.id != billId)
            continue;
        return json::object{{"id", b.id},
                            {"bill_no", json::js(b.no)},
                            {"bill_date", json::js(b.date.toString(Qt::ISODate))},
                            {"supplier", supplierOf(shop, b.supplier)},
                            {"rate", amount(rate)}};
    }
    return {};
}

} // namespace demo::purchases
