// A wholesale account whose figures run into crores: a distributor the shop owes ₹9,87,65,432.10,
// its purchase bill for a lot of seventy phones and five hundred chargers, and a dealer's bill of
// more than a crore. They are opened by id (the gallery and the fit tests show them at every
// width) and kept out of the lists, the stock and the reports, whose figures stay the small
// shop's.

#include "fixtures_crores.h"
#include "fixtures.h"

#include "base/format.h"

#include <QDate>
#include <cmath>

namespace {

using demo::amount;
using namespace demo::crores;

// Rounds to whole paise by scaling to paise, rounding and scaling back. For example, 40 ×
// 118559.32 gives 4742372.80, and a float tail such as 0.30000000000000004 becomes 0.3.
double toPaise(double v)
{
    return std::round(v * 100) / 100;
}

// An IMEI of the type allocation code and serial, with its check digit.
QString imeiOf(const char *tac, int serial)
{
    // The digits checked are the type allocation code followed by the serial, zero-padded to six
    // places. An eight-digit code gives fourteen digits, and the check digit below makes fifteen.
    const QString body =
        QString::fromLatin1(tac) + QStringLiteral("%1").arg(serial, 6, 10, QLatin1Char('0'));
    // This is the Luhn sum: every second digit from the left (odd index) is doubled, and 9 is
    // taken off when the double exceeds 9.
    int sum = 0;
    for (int i = 0; i < body.size(); ++i) {
        int d = body.at(i).digitValue();
        if (i % 2 == 1) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
    }
    // The check digit lifts the sum to the next multiple of ten: a sum of 57 gives 3. The outer %
    // 10 turns a sum that is already a multiple of ten into 0 rather than 10.
    return body + QString::number((10 - sum % 10) % 10);
}

// Both the purchase bill (as its nested supplier) and the supplier page (as its base) are built
// from this record, so the two answers carry the same id and fields.
json::object supplierRecord()
{
    return json::object{{"id", supplierId},
                        {"name", "Mahalaxmi Telecom Distributors Pvt Ltd"},
                        {"mobile", "9820455120"},
                        {"email", "accounts@mahalaxmitelecom.in"},
                        {"gstin", "27AAGCM4821K1ZA"},
                        {"address", "Unit 14, Lamington Road, Grant Road East, Mumbai 400007"},
                        {"city", "Mumbai"},
                        {"state_code", "27"}};
}

// One line of the purchase bill. The rate is before 18% GST. tac and from are read only for
// phones: a phone line gets qty IMEIs with serials from, from+1, …, from+qty-1. Accessory lines
// keep the defaults.
struct Lot {
    qint64 product;
    const char *name;
    const char *brand;
    const char *variant;
    bool phone;
    int qty;
    double rate; // excluding GST
    const char *tac = "";
    int from = 0;
};

json::object purchaseRecord()
{
    // The date is taken from the current day on every request, so the bill always looks three days
    // old.
    const QDate date = QDate::currentDate().addDays(-3);
    const Lot lots[] = {
        {11, "iPhone 16 Pro Max", "Apple", "256GB Desert Titanium", true, 40, 118559.32, "35391827",
         410200},
        {21, "Galaxy S25 Ultra", "Samsung", "12GB/512GB Titanium Silverblue", true, 30, 110084.75,
         "35086471", 228300},
        {41, "20W USB-C Power Adapter", "Apple", "", false, 500, 1609.32},
    };
    json::array items;
    double taxable = 0, gst = 0;
    int lines = 0;
    for (const Lot &l : lots) {
        // Each line is rounded to paise before tax. For the phones, 40 × 118559.32 = 4742372.80
        // taxable, and 18% of it, 853627.104, rounds to 853627.10.
        const double lineTaxable = toPaise(l.rate * l.qty);
        const double tax = toPaise(lineTaxable * 0.18);
        json::object product{{"id", l.product},
                             {"type", l.phone ? "mobile" : "accessory"},
                             {"name", l.name},
                             {"brand_name", l.brand}};
        if (*l.variant)
            product["variant"] = l.variant;
        // Item ids are the bill id times ten plus a line number counted from 1, so they are 90011,
        // 90012 and 90013.
        json::object item{{"id", purchaseId * 10 + ++lines},
                          {"product", product},
                          {"qty", l.qty},
                          {"rate", amount(l.rate)},
                          {"gst_percent", 18},
                          {"cgst", amount(toPaise(tax / 2))},
                          {"sgst", amount(tax - toPaise(tax / 2))},
                          {"igst", 0},
                          {"total", amount(toPaise(lineTaxable + tax))}};
        if (l.phone) {
            json::array imeis;
            // There is one IMEI entry per unit. The first six serials of each phone line are
            // marked sold and the rest in stock, so 40 iPhones give 6 sold and 34 in stock.
            for (int i = 0; i < l.qty; ++i)
                imeis.push_back(json::object{{"imei1", json::js(imeiOf(l.tac, l.from + i))},
                                             {"status", i < 6 ? "sold" : "in_stock"}});
            item["imeis"] = imeis;
        }
        items.push_back(item);
        taxable += lineTaxable;
        gst += tax;
    }
    // The taxable sum is 8849575.30 and the GST sum is 1592923.55, so the total is 10442498.85.
    // After the 5000000 paid, the due is 5442498.85.
    const double total = toPaise(taxable + gst);
    return json::object{{"id", purchaseId},
                        {"bill_no", "MTD/2026-27/004817"},
                        {"bill_date", json::js(date.toString(Qt::ISODate))},
                        {"supplier", supplierRecord()},
                        {"supplier_name", "Mahalaxmi Telecom Distributors Pvt Ltd"},
                        {"items_count", std::int64_t(items.size())},
                        {"items", items},
                        {"subtotal", amount(taxable)},
                        {"gst_amount", amount(toPaise(gst))},
                        {"cgst", amount(toPaise(gst / 2))},
                        {"sgst", amount(toPaise(gst - toPaise(gst / 2)))},
                        {"igst", 0},
                        {"is_igst", false},
                        {"discount", 0},
                        {"total", amount(total)},
                        {"paid_amount", 5000000},
                        {"due", amount(toPaise(total - 5000000))},
                        {"notes", "Festive season lot. Balance by RTGS within 30 days."}};
}

// The distributor as its page answers: owed ₹9,87,65,432.10 in all, of which the bill above is
// part; everything bought from it over the years, and so what was paid, in crores too.
json::object supplierDetail()
{
    // The page is built from the bill itself, so the bill's due and the supplier's opening balance
    // stay consistent.
    const json::object bill = purchaseRecord();
    const double owed = 98765432.10;
    const double billDue = common::numOf(bill, "due");
    json::object p = supplierRecord();
    // The opening balance is the amount owed less this bill's due: 98765432.10 − 5442498.85 =
    // 93322933.25. That opening balance plus the bill's due gives balance_due.
    p["opening_balance"] = amount(toPaise(owed - billDue));
    p["balance_due"] = amount(owed);
    p["purchased"] = amount(123456789.50);
    json::object row;
    // The purchases list carries only the summary fields of the bill, without its items or tax
    // split. Every key named here is set in purchaseRecord, so at() finds each one.
    for (const char *key : {"id", "bill_no", "bill_date", "supplier", "supplier_name",
                            "items_count", "total", "paid_amount", "due"})
        row[key] = bill.at(key);
    p["purchases"] = json::array{row};
    return p;
}

// A dealer's bill: two phones at the counter's prices and cases of accessories by the thousand.
json::object saleRecord()
{
    // The sale is dated one day before the current day, recomputed on each request.
    const QDate date = QDate::currentDate().addDays(-1);
    struct SaleLine {
        const char *name;
        bool phone;
        const char *imei;
        int qty;
        double rate; // including GST
    };
    const SaleLine lines[] = {
        {"Apple iPhone 16 Pro Max 256GB Desert Titanium", true, "353918274102015", 1, 139900},
        {"Samsung Galaxy S25 Ultra 12GB/512GB Titanium Silverblue", true, "350864712283007", 1,
         129999},
        {"Apple 20W USB-C Power Adapter", false, "", 4000, 1900},
        {"Spigen Glas.tR EZ Fit iPhone 16 Pro Max (2 pack)", false, "", 4394, 599},
    };
    json::array items;
    double total = 0, taxable = 0;
    int n = 0;
    for (const SaleLine &l : lines) {
        // Rates include GST, so the taxable value is backed out as total × 100 / 118. For example,
        // 139900 gives 118559.32 taxable and 21340.68 tax. The tax is a subtraction, so each
        // line's taxable plus tax equals its total.
        const double lineTotal = toPaise(l.rate * l.qty);
        const double lineTaxable = toPaise(lineTotal * 100 / 118);
        const double tax = toPaise(lineTotal - lineTaxable);
        // The sale's item ids follow the same pattern as the purchase's (90011 upward), because
        // saleId and purchaseId are both 9001.
        json::object item{{"id", saleId * 10 + ++n},
                          {"product_name", l.name},
                          {"type", l.phone ? "mobile" : "accessory"},
                          {"qty", l.qty},
                          {"returned_qty", 0},
                          {"rate", amount(l.rate)},
                          {"discount", 0},
                          {"gst_percent", 18},
                          {"taxable", amount(lineTaxable)},
                          {"tax", amount(tax)},
                          {"cgst", amount(toPaise(tax / 2))},
                          {"sgst", amount(tax - toPaise(tax / 2))},
                          {"igst", 0},
                          {"total", amount(lineTotal)}};
        if (l.phone)
            item["imei1"] = l.imei;
        items.push_back(item);
        total += lineTotal;
        taxable += lineTaxable;
    }
    // The bill's GST is the summed totals less the summed taxable. The totals come to 269899 +
    // 7600000 + 2632006 = 10501905, and with 100000 received the due is 10401905.
    const double gst = toPaise(total - taxable);
    const double paid = 100000;
    const json::object customer{{"id", 0},
                                {"name", "Pratik Enterprises"},
                                {"mobile", "9823345671"},
                                {"gstin", "27AABCP7341R1ZT"},
                                {"address", "Shop 3, Laxmi Road, Pune 411030"},
                                {"state_code", "27"}};
    // The payment date and created_at reuse the invoice date. created_at adds a fixed afternoon
    // time in the +05:30 offset.
    return json::object{
        {"id", saleId},
        {"invoice_no", "SM/2026-27/000917"},
        {"invoice_date", json::js(common::ymd(date))},
        {"status", "due"},
        {"customer", customer},
        {"customer_name", "Pratik Enterprises"},
        {"customer_mobile", "9823345671"},
        {"items", items},
        {"payments", json::array{json::object{{"id", 1},
                                              {"mode", "bank"},
                                              {"amount", amount(paid)},
                                              {"reference", "RTGS HDFCR52026121600431"},
                                              {"date", json::js(common::ymd(date))}}}},
        {"exchanges", json::array{}},
        {"taxable", amount(taxable)},
        {"cgst", amount(toPaise(gst / 2))},
        {"sgst", amount(gst - toPaise(gst / 2))},
        {"igst", 0},
        {"discount", 0},
        {"round_off", 0},
        {"total", amount(total)},
        {"paid", amount(paid)},
        {"due", amount(toPaise(total - paid))},
        {"billed_by", json::object{{"name", "Sai Mobiles"}}},
        {"created_at", json::js(common::ymd(date) + QStringLiteral("T16:05:00+05:30"))}};
}

// This puts the record under "data", the shape the routes answer with.
fake::Reply wrapped(json::object record)
{
    return fake::Reply::json(json::object{{"data", std::move(record)}});
}

// After the areas' own routes, so that these ids are answered here.
const demo::Registrar croreRoutes(90, [](fake::FakeServer &server) {
    // Each route builds its record afresh on every request, so nothing here is kept between calls
    // and the dates follow the current day.
    server.on("GET", QStringLiteral("/purchases/%1").arg(purchaseId),
              [](const fake::Request &) { return wrapped(purchaseRecord()); });
    server.on("GET", QStringLiteral("/suppliers/%1").arg(supplierId),
              [](const fake::Request &) { return wrapped(supplierDetail()); });
    server.on("GET", QStringLiteral("/sales/%1").arg(saleId),
              [](const fake::Request &) { return wrapped(saleRecord()); });
});

} // namespace
