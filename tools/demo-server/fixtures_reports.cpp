// The demo shop's reports: GET /reports/<key> for the sales register, GST summary, purchase
// register, profit report, profit and loss and stock report, for any period. The sales side is
// read from the shop's saved bills (the ones the sales list and the dashboards show); purchase
// bills are made up day by day from a fixed seed, so a period always answers the same. Days
// before the shop opened (1 April 2024) and after today have no business.

#include "fixtures.h"
#include "fixtures_invoice.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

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

const char *const suppliers[] = {"Poorvika Distributors", "Sai Mobile Wholesale",
                                 "Shree Ganesh Telecom", "Om Sai Accessories"};
const char *const supplierGstins[] = {"27AAGCP4521L1Z3", "27ABKFS8812M1Z6", "30AAPFG7788K1Z9",
                                      "27BXQPS3345N1Z1"};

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

// A count as the server writes it: whole numbers without a fraction.
json::value count(double n)
{
    if (std::fmod(n, 1.0) == 0)
        return std::int64_t(n);
    return n;
}

// One line of a saved bill.
struct Line {
    QString product;
    QString hsn;
    double qty = 0;
    double total = 0; // with GST
    double taxable = 0;
    double cost = 0; // what the shop paid for it, before GST
    bool phone = false;
};

// One saved bill as the reports read it.
struct Sale {
    QString number;
    QDate date;
    QString customer;
    QString gstin;
    QString staffName;
    std::vector<Line> lines;
    std::vector<std::pair<QString, double>> payments;
    double total = 0, paid = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0;
    QString status;
};

// The saved bills of the period (cancelled ones do not count), oldest first.
std::vector<Sale> salesOf(QDate from, QDate to)
{
    std::vector<Sale> out;
    for (const json::object &bill : demo::invoice::all()) {
        Sale s;
        s.date = QDate::fromString(common::str(bill, "invoice_date"), Qt::ISODate);
        s.status = common::str(bill, "status");
        if (!s.date.isValid() || s.date < from || s.date > to || s.date < opened ||
            s.status == QLatin1String("cancelled"))
            continue;
        s.number = common::str(bill, "invoice_no");
        s.customer = common::str(bill, "customer_name");
        if (s.customer.isEmpty())
            s.customer = QStringLiteral("Walk-in");
        if (const json::object *c = json::objectAt(bill, "customer"))
            s.gstin = common::str(*c, "gstin");
        if (const json::object *by = json::objectAt(bill, "billed_by"))
            s.staffName = common::str(*by, "name");
        if (const json::array *items = json::arrayAt(bill, "items"))
            for (const json::value &v : *items) {
                if (!v.is_object())
                    continue;
                const json::object &it = v.get_object();
                Line l;
                l.product = common::str(it, "product_name");
                l.hsn = common::str(it, "hsn");
                l.qty = common::numOf(it, "qty");
                l.total = common::numOf(it, "total");
                l.taxable = common::numOf(it, "taxable");
                l.phone = common::str(it, "type") == QLatin1String("mobile");
                // Phones leave a thin margin, accessories a wide one.
                l.cost = r2(l.taxable * (l.phone ? 0.88 : 0.45));
                s.lines.push_back(l);
            }
        if (const json::array *pays = json::arrayAt(bill, "payments"))
            for (const json::value &v : *pays)
                if (v.is_object())
                    s.payments.emplace_back(common::str(v.get_object(), "mode"),
                                            common::numOf(v.get_object(), "amount"));
        s.total = common::numOf(bill, "total");
        s.paid = common::numOf(bill, "paid");
        s.taxable = common::numOf(bill, "taxable");
        s.cgst = common::numOf(bill, "cgst");
        s.sgst = common::numOf(bill, "sgst");
        s.igst = common::numOf(bill, "igst");
        out.push_back(std::move(s));
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const Sale &a, const Sale &b) { return a.date < b.date; });
    return out;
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
    double total = 0, taxable = 0, paid = 0, gst = 0;
    int phones = 0;
    json::object byMode;
    std::map<QString, std::pair<int, double>> byStaff;
    std::map<QString, std::pair<double, double>> sold; // product: qty, value
    for (const Sale &s : sales) {
        total += s.total;
        taxable += s.taxable;
        paid += s.paid;
        gst += s.cgst + s.sgst + s.igst;
        for (const Line &l : s.lines) {
            phones += l.phone ? int(l.qty) : 0;
            sold[l.product].first += l.qty;
            sold[l.product].second += l.total;
        }
        for (const auto &[mode, amount] : s.payments) {
            const std::string key = json::ss(mode);
            byMode[key] = r2(common::numOf(json::at(byMode, key)) + amount);
        }
        byStaff[s.staffName].first += 1;
        byStaff[s.staffName].second += s.total;
        rows.push_back(json::object{{"invoice_no", json::js(s.number)},
                                    {"invoice_date", json::js(common::ymd(s.date))},
                                    {"customer", json::js(s.customer)},
                                    {"taxable", r2(s.taxable)},
                                    {"gst", r2(s.cgst + s.sgst + s.igst)},
                                    {"total", s.total},
                                    {"paid", s.paid},
                                    {"due", r2(std::max(0.0, s.total - s.paid))},
                                    {"status", json::js(s.status)}});
    }
    json::array staffRows;
    for (const auto &[name, figures] : byStaff)
        staffRows.push_back(json::object{
            {"name", json::js(name)}, {"bills", figures.first}, {"total", r2(figures.second)}});
    std::vector<std::pair<QString, std::pair<double, double>>> ranked(sold.begin(), sold.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) {
        return x.second.second > y.second.second;
    });
    json::array top;
    for (size_t i = 0; i < ranked.size() && i < 5; ++i)
        top.push_back(json::object{{"name", json::js(ranked[i].first)},
                                   {"qty", count(ranked[i].second.first)},
                                   {"total", r2(ranked[i].second.second)}});
    return json::object{
        {"summary",
         json::array{figure("Total sales", money(total)), figure("Bills", int(sales.size())),
                     figure("Taxable value", money(taxable)), figure("GST collected", money(gst)),
                     figure("Received", money(paid)),
                     figure("Due", money(std::max(0.0, total - paid))),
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
        // Stock comes in on Tuesdays.
        if (d.dayOfWeek() != 2)
            continue;
        Purchase p;
        p.date = d;
        p.supplier = dice.roll(4);
        p.taxable = 24000 + dice.roll(40) * 1250;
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
    double b2cTaxable = 0, b2cCgst = 0, b2cSgst = 0, igstOut = 0, cgstOut = 0, sgstOut = 0;
    double taxable = 0;
    int b2cCount = 0;
    json::array b2b;
    std::map<QString, std::pair<double, double>> byHsn; // qty, taxable
    for (const Sale &s : sales) {
        taxable += s.taxable;
        igstOut += s.igst;
        cgstOut += s.cgst;
        sgstOut += s.sgst;
        for (const Line &l : s.lines) {
            byHsn[l.hsn].first += l.qty;
            byHsn[l.hsn].second += l.taxable;
        }
        if (!s.gstin.isEmpty()) {
            b2b.push_back(json::object{{"invoice_no", json::js(s.number)},
                                       {"invoice_date", json::js(common::ymd(s.date))},
                                       {"customer", json::js(s.customer)},
                                       {"gstin", json::js(s.gstin)},
                                       {"taxable", r2(s.taxable)},
                                       {"igst", r2(s.igst)},
                                       {"cgst", r2(s.cgst)},
                                       {"sgst", r2(s.sgst)},
                                       {"total", s.total}});
        } else {
            ++b2cCount;
            b2cTaxable += s.taxable;
            b2cCgst += s.cgst;
            b2cSgst += s.sgst;
        }
    }
    double inputGst = 0;
    for (const Purchase &p : bills)
        inputGst += r2(p.taxable * 0.18);
    // One return in the period gives a credit note.
    double creditNotes = 0;
    json::array credit;
    for (const Sale &s : sales) {
        if (s.status != QLatin1String("returned") || s.lines.empty())
            continue;
        const Line &l = s.lines.front();
        creditNotes += r2(l.total - l.taxable);
        credit.push_back(json::object{{"credit_note_no", "CN/0007"},
                                      {"invoice_no", json::js(s.number)},
                                      {"customer", json::js(s.customer)},
                                      {"taxable", r2(l.taxable)},
                                      {"gst", r2(l.total - l.taxable)}});
        break;
    }
    const double igstIn = r2(inputGst * 0.2);
    const double cgstIn = r2((inputGst - igstIn) / 2);
    auto head = [](const char *name, double output, double cn, double input) {
        return json::object{{"head", name},
                            {"output", r2(output)},
                            {"credit_notes", r2(cn)},
                            {"input", r2(input)},
                            {"net", r2(output - cn - input)}};
    };
    const json::array heads{head("IGST", igstOut, 0, igstIn),
                            head("CGST", cgstOut, creditNotes / 2, cgstIn),
                            head("SGST", sgstOut, creditNotes / 2, cgstIn)};
    double net = 0;
    for (const json::value &h : heads)
        net += common::numOf(h.get_object(), "net");
    const std::map<QString, const char *> hsnNames{
        {QStringLiteral("8517"), "Mobile phones"}, {QStringLiteral("8504"), "Chargers"},
        {QStringLiteral("8518"), "Earphones"},     {QStringLiteral("7007"), "Screen guards"},
        {QStringLiteral("3926"), "Back covers"},   {QStringLiteral("8544"), "Cables"}};
    json::array hsnRows;
    for (const auto &[hsn, figures] : byHsn) {
        const auto name = hsnNames.find(hsn);
        hsnRows.push_back(
            json::object{{"hsn", json::js(hsn)},
                         {"description", name == hsnNames.end() ? "Accessories" : name->second},
                         {"qty", count(figures.first)},
                         {"taxable", r2(figures.second)},
                         {"gst_amount", r2(figures.second * 0.18)}});
    }
    return json::object{
        {"summary",
         json::array{figure("Output GST", money(igstOut + cgstOut + sgstOut)),
                     figure("Input GST", money(inputGst)), figure("Net GST payable", money(net))}},
        {"rows", json::object{{"heads", heads},
                              {"b2c", json::object{{"invoices", b2cCount},
                                                   {"taxable", r2(b2cTaxable)},
                                                   {"cgst", r2(b2cCgst)},
                                                   {"sgst", r2(b2cSgst)}}},
                              {"by_rate", json::array{json::object{
                                              {"gst_rate", 18},
                                              {"taxable", r2(taxable)},
                                              {"cgst", r2(cgstOut)},
                                              {"sgst", r2(sgstOut)},
                                              {"igst", r2(igstOut)},
                                              {"total_tax", r2(igstOut + cgstOut + sgstOut)}}}},
                              {"by_hsn", hsnRows},
                              {"b2b", b2b},
                              {"credit_notes", credit}}}};
}

json::object profitReport(const std::vector<Sale> &sales)
{
    json::array rows;
    double value = 0, cost = 0, pieces = 0;
    for (const Sale &s : sales) {
        for (const Line &l : s.lines) {
            value += l.taxable;
            cost += l.cost;
            pieces += l.qty;
            rows.push_back(
                json::object{{"invoice_no", json::js(s.number)},
                             {"invoice_date", json::js(common::ymd(s.date))},
                             {"product", json::js(l.product)},
                             {"qty", count(l.qty)},
                             {"sale_value", r2(l.taxable)},
                             {"cost", l.cost},
                             {"profit", r2(l.taxable - l.cost)},
                             {"margin_percent",
                              l.taxable > 0 ? r2((l.taxable - l.cost) / l.taxable * 100) : 0.0}});
        }
    }
    return json::object{{"summary", json::array{figure("Sale value before GST", money(value)),
                                                figure("Purchase cost", money(cost)),
                                                figure("Gross profit", money(value - cost)),
                                                figure("Items sold", count(pieces))}},
                        {"rows", rows}};
}

json::object pnlReport(const std::vector<Sale> &sales, QDate from, QDate to)
{
    double value = 0, cost = 0;
    for (const Sale &s : sales)
        for (const Line &l : s.lines) {
            value += l.taxable;
            cost += l.cost;
        }
    // Monthly costs, shared out over the days of the period the shop was open.
    const QDate first = std::max(from, opened);
    const QDate last = std::min(to, QDate::currentDate());
    const double months = double(std::max<qint64>(0, first.daysTo(last) + 1)) / 30.0;
    const double rent = r2(18000 * months), power = r2(2650 * months), salary = r2(32000 * months),
                 tea = r2(1200 * months);
    const double gross = value - cost;
    const double net = gross - rent - power - salary - tea;
    auto line = [](const char *kind, const char *label, double amount) {
        return json::object{{"kind", kind}, {"label", label}, {"amount", r2(amount)}};
    };
    return json::object{
        {"summary",
         json::array{figure("Sales income", money(value)), figure("Gross profit", money(gross)),
                     figure("Total expenses", money(rent + power + salary + tea)),
                     figure("Net profit", money(net))}},
        {"lines",
         json::array{line("income", "Sales (before GST)", value),
                     line("cost", "Cost of goods sold", cost),
                     line("subtotal", "Gross profit", gross), line("expense", "Shop rent", rent),
                     line("expense", "Electricity", power), line("expense", "Staff salary", salary),
                     line("expense", "Tea & snacks", tea), line("total", "Net profit", net)}}};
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
