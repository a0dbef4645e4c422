// The demo shop's reports: GET /reports/<key> for the sales register, GST summary, purchase
// register, profit report, profit and loss and stock report, for any period. The figures are
// made up day by day from a fixed seed, so a period always answers the same; days before the
// shop opened (1 April 2024) and after today have no business.

#include "fixtures.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>

namespace {

const QDate opened(2024, 4, 1);

struct Item {
    const char *name;
    const char *brand;
    const char *hsn;
    int price; // with GST
    int cost;  // before GST
    int stock;
    bool phone;
};

const Item items[] = {
    {"Galaxy A15 5G 8/128", "Samsung", "85171300", 16999, 12650, 6, true},
    {"Galaxy S23 FE 8/256", "Samsung", "85171300", 49999, 38900, 2, true},
    {"Galaxy M34 5G 6/128", "Samsung", "85171300", 15499, 11800, 4, true},
    {"Redmi Note 13 5G 8/256", "Redmi", "85171300", 18999, 14350, 5, true},
    {"Redmi 13C 4/128", "Redmi", "85171300", 8999, 6780, 9, true},
    {"iPhone 15 128 GB", "Apple", "85171300", 69900, 56200, 1, true},
    {"iPhone 13 128 GB", "Apple", "85171300", 49900, 40100, 2, true},
    {"Vivo Y28 5G 6/128", "Vivo", "85171300", 13999, 10550, 3, true},
    {"OnePlus Nord CE4 Lite 8/128", "OnePlus", "85171300", 19999, 15300, 0, true},
    {"Realme Narzo 70x 5G", "Realme", "85171300", 11999, 9050, 4, true},
    {"Samsung 25W USB-C charger", "Samsung", "85044030", 1499, 780, 14, false},
    {"boAt Airdopes 141", "Generic", "85183020", 1299, 690, 11, false},
    {"Tempered glass 9H", "Generic", "70071900", 299, 45, 86, false},
    {"Silicone back cover", "Generic", "39269099", 249, 60, 64, false},
    {"Type-C cable 1 m", "Generic", "85444999", 349, 95, 40, false},
    {"Redmi 10000 mAh power bank", "Redmi", "85076000", 1799, 1120, 0, false},
};
constexpr int itemCount = int(sizeof(items) / sizeof(items[0]));

const char *const customers[] = {
    "Walk-in",      "Rohan Gaikwad",  "Priya Deshmukh", "Amit Shinde",   "Sneha Kulkarni",
    "Walk-in",      "Farhan Shaikh",  "Kavita Jadhav",  "Rahul Pawar",   "Walk-in",
    "Meena Iyer",   "Sanjay Bhosale", "Neha Joshi",     "Arjun Nair",    "Walk-in",
    "Pooja Chavan", "Vikram Rathod",  "Swati Mane",     "Imran Qureshi", "Deepak More"};
const char *const suppliers[] = {"Poorvika Distributors", "Sai Mobile Wholesale",
                                 "Shree Ganesh Telecom", "Om Sai Accessories"};
const char *const supplierGstins[] = {"27AAGCP4521L1Z3", "27ABKFS8812M1Z6", "30AAPFG7788K1Z9",
                                      "27BXQPS3345N1Z1"};
const char *const staff[] = {"", "Sunil Patil", "Asha More"};
const char *const modes[] = {"cash", "upi", "upi", "card", "cash", "upi", "bank"};

// The same numbers for the same day, every run.
struct Dice {
    quint64 state;
    explicit Dice(qint64 seed)
        : state(quint64(seed) * 6364136223846793005ULL + 1442695040888963407ULL)
    {
    }
    int roll(int n)
    {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return int((state >> 33) % quint64(n));
    }
};

double r2(double v)
{
    return std::round(v * 100) / 100;
}

struct Line {
    int item;
    int qty;
    double value; // with GST
};

struct Sale {
    int number;
    QDate date;
    QString customer;
    QString staffName;
    QString mode;
    std::vector<Line> lines;
    double total = 0;
    double paid = 0;
    bool b2b = false;
};

// Every sale of the days in the period, in order.
std::vector<Sale> salesOf(QDate from, QDate to)
{
    std::vector<Sale> out;
    const QDate first = std::max(from, opened);
    const QDate last = std::min(to, QDate::currentDate());
    int number = 1 + int(opened.daysTo(first)) * 3;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        Dice dice(d.toJulianDay());
        const int bills = 1 + dice.roll(4);
        for (int b = 0; b < bills; ++b) {
            Sale s;
            s.number = number++;
            s.date = d;
            s.customer = QString::fromLatin1(customers[dice.roll(20)]);
            s.staffName = QString::fromLatin1(staff[dice.roll(3)]);
            s.mode = QString::fromLatin1(modes[dice.roll(7)]);
            const int phone = dice.roll(10);
            s.lines.push_back({phone, 1, double(items[phone].price)});
            const int extras = dice.roll(3);
            for (int e = 0; e < extras; ++e) {
                const int acc = 10 + dice.roll(6);
                const int qty = 1 + dice.roll(2);
                s.lines.push_back({acc, qty, double(items[acc].price * qty)});
            }
            for (const Line &l : s.lines)
                s.total += l.value;
            s.b2b = dice.roll(25) == 0;
            s.paid = dice.roll(9) == 0 ? std::floor(s.total * 0.6 / 100) * 100 : s.total;
            out.push_back(std::move(s));
        }
    }
    return out;
}

QString invoiceNo(const Sale &s)
{
    const int fy = s.date.month() >= 4 ? s.date.year() : s.date.year() - 1;
    return QStringLiteral("SM/%1-%2/%3")
        .arg(fy % 100, 2, 10, QLatin1Char('0'))
        .arg((fy + 1) % 100, 2, 10, QLatin1Char('0'))
        .arg(s.number, 4, 10, QLatin1Char('0'));
}

json::value money(double v)
{
    return r2(v);
}

json::object figure(const char *label, json::value value)
{
    return json::object{{"label", label}, {"value", std::move(value)}};
}

json::object salesReport(const std::vector<Sale> &sales)
{
    json::array rows;
    double total = 0, taxable = 0, paid = 0;
    int phones = 0;
    json::object byMode;
    QMap<QString, std::pair<int, double>> byStaff;
    std::vector<std::pair<double, int>> sold(itemCount);
    for (const Sale &s : sales) {
        const double t = r2(s.total / 1.18);
        total += s.total;
        taxable += t;
        paid += s.paid;
        for (const Line &l : s.lines) {
            phones += items[l.item].phone ? l.qty : 0;
            sold[size_t(l.item)].first += l.value;
            sold[size_t(l.item)].second += l.qty;
        }
        const std::string mode = json::ss(s.mode);
        byMode[mode] = r2(common::numOf(json::at(byMode, mode)) + s.paid);
        byStaff[s.staffName].first += 1;
        byStaff[s.staffName].second += s.total;
        rows.push_back(json::object{{"id", s.number},
                                    {"invoice_no", json::js(invoiceNo(s))},
                                    {"invoice_date", json::js(common::ymd(s.date))},
                                    {"customer", json::js(s.customer)},
                                    {"taxable", t},
                                    {"gst", r2(s.total - t)},
                                    {"total", s.total},
                                    {"paid", s.paid},
                                    {"due", r2(s.total - s.paid)},
                                    {"status", s.paid >= s.total ? "paid" : "due"}});
    }
    json::array staffRows;
    for (auto it = byStaff.cbegin(); it != byStaff.cend(); ++it)
        staffRows.push_back(json::object{
            {"name", json::js(it.key())}, {"bills", it->first}, {"total", r2(it->second)}});
    std::vector<int> order(itemCount);
    for (int i = 0; i < itemCount; ++i)
        order[size_t(i)] = i;
    std::sort(order.begin(), order.end(),
              [&sold](int a, int b) { return sold[size_t(a)].first > sold[size_t(b)].first; });
    json::array top;
    for (int i = 0; i < 5 && sold[size_t(order[size_t(i)])].second > 0; ++i) {
        const int k = order[size_t(i)];
        top.push_back(json::object{{"name", items[k].name},
                                   {"qty", sold[size_t(k)].second},
                                   {"total", r2(sold[size_t(k)].first)}});
    }
    return json::object{
        {"summary",
         json::array{figure("Total sales", money(total)), figure("Bills", int(sales.size())),
                     figure("Taxable value", money(taxable)),
                     figure("GST collected", money(total - taxable)),
                     figure("Received", money(paid)), figure("Due", money(total - paid)),
                     figure("Phones sold", phones)}},
        {"payment_modes", byMode},
        {"by_staff", staffRows},
        {"top_products", top},
        {"rows", rows}};
}

struct Purchase {
    QDate date;
    int supplier;
    double taxable;
    double paid;
    int number;
};

std::vector<Purchase> purchasesOf(QDate from, QDate to)
{
    std::vector<Purchase> out;
    const QDate first = std::max(from, opened);
    const QDate last = std::min(to, QDate::currentDate());
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        Dice dice(d.toJulianDay() * 7 + 3);
        if (d.dayOfWeek() != 2 && d.dayOfWeek() != 5)
            continue;
        Purchase p;
        p.date = d;
        p.supplier = dice.roll(4);
        p.taxable = 18000 + dice.roll(60) * 1350;
        p.paid = dice.roll(3) == 0 ? std::floor(p.taxable * 1.18 * 0.5 / 1000) * 1000
                                   : r2(p.taxable * 1.18);
        p.number = 4100 + int(opened.daysTo(d));
        out.push_back(p);
    }
    return out;
}

json::object purchasesReport(const std::vector<Purchase> &bills)
{
    json::array rows;
    double total = 0, paid = 0, gst = 0;
    for (const Purchase &p : bills) {
        const double g = r2(p.taxable * 0.18);
        const double t = r2(p.taxable + g);
        total += t;
        paid += p.paid;
        gst += g;
        rows.push_back(json::object{{"id", p.number},
                                    {"bill_no", json::js(QStringLiteral("PB-%1").arg(p.number))},
                                    {"bill_date", json::js(common::ymd(p.date))},
                                    {"supplier", suppliers[p.supplier]},
                                    {"gstin", supplierGstins[p.supplier]},
                                    {"taxable", p.taxable},
                                    {"gst", g},
                                    {"total", t},
                                    {"paid", p.paid},
                                    {"due", r2(t - p.paid)},
                                    {"status", p.paid >= t ? "paid" : "due"}});
    }
    return json::object{
        {"summary",
         json::array{figure("Total purchases", money(total)), figure("Bills", int(bills.size())),
                     figure("Input GST", money(gst)), figure("Amount paid", money(paid)),
                     figure("Amount due", money(total - paid))}},
        {"rows", rows}};
}

json::object gstReport(const std::vector<Sale> &sales, const std::vector<Purchase> &bills)
{
    double b2cTaxable = 0, igstOut = 0, cgstOut = 0, inputGst = 0;
    int b2cCount = 0;
    json::array b2b;
    QMap<QString, std::pair<int, double>> byHsn;
    for (const Sale &s : sales) {
        const double t = r2(s.total / 1.18);
        for (const Line &l : s.lines) {
            byHsn[QString::fromLatin1(items[l.item].hsn)].first += l.qty;
            byHsn[QString::fromLatin1(items[l.item].hsn)].second += l.value / 1.18;
        }
        if (s.b2b) {
            igstOut += r2(s.total - t);
            b2b.push_back(json::object{{"invoice_no", json::js(invoiceNo(s))},
                                       {"invoice_date", json::js(common::ymd(s.date))},
                                       {"customer", "Shree Ganesh Telecom"},
                                       {"gstin", "30AAPFG7788K1Z9"},
                                       {"taxable", t},
                                       {"igst", r2(s.total - t)},
                                       {"total", s.total}});
        } else {
            ++b2cCount;
            b2cTaxable += t;
            cgstOut += r2((s.total - t) / 2);
        }
    }
    for (const Purchase &p : bills)
        inputGst += r2(p.taxable * 0.18);
    const double creditNotes = sales.size() > 20 ? 228.66 : 0;
    const double igstIn = r2(inputGst * 0.2);
    const double cgstIn = r2((inputGst - igstIn) / 2);
    json::array heads{json::object{{"head", "IGST"},
                                   {"output", r2(igstOut)},
                                   {"credit_notes", 0},
                                   {"input", igstIn},
                                   {"net", r2(igstOut - igstIn)}},
                      json::object{{"head", "CGST"},
                                   {"output", r2(cgstOut)},
                                   {"credit_notes", r2(creditNotes / 2)},
                                   {"input", cgstIn},
                                   {"net", r2(cgstOut - creditNotes / 2 - cgstIn)}},
                      json::object{{"head", "SGST"},
                                   {"output", r2(cgstOut)},
                                   {"credit_notes", r2(creditNotes / 2)},
                                   {"input", cgstIn},
                                   {"net", r2(cgstOut - creditNotes / 2 - cgstIn)}}};
    double net = 0;
    for (const json::value &h : heads)
        net += common::numOf(h.get_object(), "net");
    json::array hsnRows;
    const QMap<QString, const char *> hsnNames{{QStringLiteral("85171300"), "Mobile phones"},
                                               {QStringLiteral("85044030"), "Chargers"},
                                               {QStringLiteral("85183020"), "Earphones"},
                                               {QStringLiteral("70071900"), "Tempered glass"},
                                               {QStringLiteral("39269099"), "Back covers"},
                                               {QStringLiteral("85444999"), "Cables"},
                                               {QStringLiteral("85076000"), "Power banks"}};
    for (auto it = byHsn.cbegin(); it != byHsn.cend(); ++it)
        hsnRows.push_back(json::object{{"hsn", json::js(it.key())},
                                       {"description", hsnNames.value(it.key(), "Other")},
                                       {"qty", it->first},
                                       {"taxable", r2(it->second)},
                                       {"gst_amount", r2(it->second * 0.18)}});
    const double taxable = b2cTaxable + igstOut / 0.18;
    json::array credit;
    if (creditNotes > 0)
        credit.push_back(json::object{{"credit_note_no", "CN/0007"},
                                      {"invoice_no", "SM/25-26/0031"},
                                      {"customer", "Amit Shinde"},
                                      {"taxable", 1270.34},
                                      {"gst", creditNotes}});
    return json::object{
        {"summary",
         json::array{figure("Output GST", money(igstOut + 2 * cgstOut)),
                     figure("Input GST", money(inputGst)), figure("Net GST payable", money(net))}},
        {"rows", json::object{{"heads", heads},
                              {"b2c", json::object{{"invoices", b2cCount},
                                                   {"taxable", r2(b2cTaxable)},
                                                   {"cgst", r2(cgstOut)},
                                                   {"sgst", r2(cgstOut)}}},
                              {"by_rate", json::array{json::object{
                                              {"gst_rate", 18},
                                              {"taxable", r2(taxable)},
                                              {"cgst", r2(cgstOut)},
                                              {"sgst", r2(cgstOut)},
                                              {"igst", r2(igstOut)},
                                              {"total_tax", r2(igstOut + 2 * cgstOut)}}}},
                              {"by_hsn", hsnRows},
                              {"b2b", b2b},
                              {"credit_notes", credit}}}};
}

json::object profitReport(const std::vector<Sale> &sales)
{
    json::array rows;
    double value = 0, cost = 0;
    int count = 0;
    for (const Sale &s : sales) {
        for (const Line &l : s.lines) {
            const double v = r2(l.value / 1.18);
            const double c = double(items[l.item].cost) * l.qty;
            value += v;
            cost += c;
            count += l.qty;
            rows.push_back(json::object{{"invoice_no", json::js(invoiceNo(s))},
                                        {"invoice_date", json::js(common::ymd(s.date))},
                                        {"product", items[l.item].name},
                                        {"qty", l.qty},
                                        {"sale_value", v},
                                        {"cost", c},
                                        {"profit", r2(v - c)},
                                        {"margin_percent", v > 0 ? r2((v - c) / v * 100) : 0.0}});
        }
    }
    return json::object{{"summary", json::array{figure("Sale value before GST", money(value)),
                                                figure("Purchase cost", money(cost)),
                                                figure("Gross profit", money(value - cost)),
                                                figure("Items sold", count)}},
                        {"rows", rows}};
}

json::object pnlReport(const std::vector<Sale> &sales, QDate from, QDate to)
{
    double value = 0, cost = 0;
    for (const Sale &s : sales)
        for (const Line &l : s.lines) {
            value += r2(l.value / 1.18);
            cost += double(items[l.item].cost) * l.qty;
        }
    // Monthly costs, shared out over the days of the period the shop was open.
    const QDate first = std::max(from, opened);
    const QDate last = std::min(to, QDate::currentDate());
    const double months = std::max<qint64>(0, first.daysTo(last) + 1) / 30.0;
    const double rent = r2(18000 * months), power = r2(2650 * months), salary = r2(32000 * months),
                 tea = r2(1200 * months);
    const double exchange = r2(value * 0.004);
    const double gross = value + exchange - cost;
    const double net = gross - rent - power - salary - tea;
    return json::object{
        {"summary", json::array{figure("Sales income", money(value + exchange)),
                                figure("Gross profit", money(gross)),
                                figure("Total expenses", money(rent + power + salary + tea)),
                                figure("Net profit", money(net))}},
        {"lines",
         json::array{
             json::object{
                 {"kind", "income"}, {"label", "Sales (before GST)"}, {"amount", r2(value)}},
             json::object{{"kind", "income"}, {"label", "Exchange margin"}, {"amount", exchange}},
             json::object{{"kind", "cost"}, {"label", "Cost of goods sold"}, {"amount", r2(cost)}},
             json::object{{"kind", "subtotal"}, {"label", "Gross profit"}, {"amount", r2(gross)}},
             json::object{{"kind", "expense"}, {"label", "Shop rent"}, {"amount", rent}},
             json::object{{"kind", "expense"}, {"label", "Electricity"}, {"amount", power}},
             json::object{{"kind", "expense"}, {"label", "Staff salary"}, {"amount", salary}},
             json::object{{"kind", "expense"}, {"label", "Tea & snacks"}, {"amount", tea}},
             json::object{{"kind", "total"}, {"label", "Net profit"}, {"amount", r2(net)}}}}};
}

json::object stockReport()
{
    json::array rows;
    double atCost = 0, atSale = 0;
    int units = 0;
    for (const Item &i : items) {
        const double v = double(i.cost) * i.stock;
        atCost += v;
        atSale += double(i.price) * i.stock;
        units += i.stock;
        rows.push_back(json::object{{"product", i.name},
                                    {"brand", i.brand},
                                    {"hsn", i.hsn},
                                    {"stock", i.stock},
                                    {"purchase_price", i.cost},
                                    {"sale_price", i.price},
                                    {"stock_value", v}});
    }
    return json::object{
        {"summary",
         json::array{figure("Products", itemCount), figure("Units in stock", units),
                     figure("Value at cost", money(atCost)), figure("Sale value", money(atSale))}},
        {"rows", rows}};
}

fake::Reply report(const fake::Request &r)
{
    const QString key = r.path.section(u'/', 2);
    QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    const QDate today = QDate::currentDate();
    if (!from.isValid())
        from = QDate(today.year(), today.month(), 1);
    if (!to.isValid())
        to = today;
    // Nothing was recorded before the shop opened or after today.
    if (to < opened || from > today)
        return fake::Reply::json(json::object{});
    if (key == QLatin1String("sales"))
        return fake::Reply::json(salesReport(salesOf(from, to)));
    if (key == QLatin1String("purchases"))
        return fake::Reply::json(purchasesReport(purchasesOf(from, to)));
    if (key == QLatin1String("gst"))
        return fake::Reply::json(gstReport(salesOf(from, to), purchasesOf(from, to)));
    if (key == QLatin1String("profit"))
        return fake::Reply::json(profitReport(salesOf(from, to)));
    if (key == QLatin1String("pnl"))
        return fake::Reply::json(pnlReport(salesOf(from, to), from, to));
    if (key == QLatin1String("stock"))
        return fake::Reply::json(stockReport());
    return fake::Reply::error(404, QStringLiteral("Unknown report."));
}

const demo::Registrar reports(40, [](fake::FakeServer &server) {
    server.on("GET", "/reports/*", [](const fake::Request &r) { return report(r).delayed(150); });
});

} // namespace
