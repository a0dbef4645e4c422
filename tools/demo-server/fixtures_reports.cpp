// Each shop's reports: GET /reports/<key> for the sales register, GST summary, purchase
// register, profit report, profit and loss and stock report, for any period, read from the
// shop's own records: its bills and what came back after them (each counted as
// demo::invoice::book says), its purchase bills, the cost of each phone it sold, its expenses
// and staff payments, and its stock now. A period that ends before the shop's first record, or
// starts after today, has no business.

#include "fixtures.h"
#include "fixtures_expenses.h"
#include "fixtures_figures.h"
#include "fixtures_invoice.h"
#include "fixtures_purchases.h"
#include "fixtures_shops.h"
#include "fixtures_staff.h"
#include "fixtures_stock.h"

#include "base/format.h"

#include <QDate>
#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Rounds to two decimals, the paisa, so 10.006 becomes 1000.6, then 1001, then 10.01; std::round
// sends halves away from zero, and the reports apply it to each figure they write.
double r2(double v)
{
    return std::round(v * 100) / 100;
}

// A count as the server writes it: whole numbers without a fraction.
json::value count(double n)
{
    // 3.0 is written as the integer 3 and 2.5 stays a double; -2.0 also becomes an integer,
    // because fmod gives -0.0, which compares equal to 0.
    if (std::fmod(n, 1.0) == 0)
        return std::int64_t(n);
    return n;
}

// The first day the shop has anything recorded: the demo shop's opening stock count; a shop
// registered in the run, today.
QDate firstDay(const QString &shop)
{
    const QDate today = QDate::currentDate();
    // report() returns an empty object for a period that ends before this day, so a shop
    // registered during the run has no business before today.
    return demo::isDemoShop(shop) ? today.addDays(-demo::stock::openingDaysAgo) : today;
}

// One line of a bill as the reports read it, whole as billed; or what a credit note gives
// back of it (its pieces, and its share of the line's value, tax and cost).
struct Line {
    QString product;
    QString hsn;
    // Copied from the line as is, so it is also the key byRate groups on in gstReport; 18 and 18.0
    // fall in one group.
    double rate = 0; // GST percent
    double qty = 0;
    double total = 0; // with GST
    double taxable = 0;
    // Like total and taxable, each head is the line's figure times the share of pieces, rounded on
    // its own, so the shares of several pieces need not add back to the line exactly.
    double cgst = 0, sgst = 0, igst = 0;
    double cost = 0; // what the shop paid for its pieces, before GST
    // True only when the item's type is "mobile"; the phone counts in the sales report read it.
    bool phone = false;
};

// One bill of the period as the reports read it: whole, as billed (the rule is in
// demo::invoice::book).
struct Sale {
    QString number;
    QDate date;
    QString customer;
    QString gstin;
    QString staffName;
    std::vector<Line> lines;
    // Mode and amount of each payment object on the bill, in bill order; salesReport totals them
    // by mode.
    std::vector<std::pair<QString, double>> payments;
    // Taken from the bill's own header, not summed from the lines, so the report totals match what
    // was billed.
    double total = 0, paid = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0;
    QString status;
};

// What the shop paid for a bill line's pieces: the phone's own rate, else the product's cost.
double costOf(const QString &shop, const json::object &item, double pieces)
{
    // A line carrying a non-null imei_id costs that phone's rate, provided the stock still finds
    // the phone; otherwise it falls back to the product's purchase_price, and to 0 when the
    // product is not found either.
    if (const json::value *phone = json::at(item, "imei_id"); phone && !phone->is_null())
        if (const auto p = demo::stock::phone(shop, demo::figures::idOf(*phone)))
            return r2(p->rate * pieces);
    const std::optional<json::object> product =
        demo::stock::product(shop, demo::figures::idOf(item, "product_id"));
    return r2((product ? common::numOf(*product, "purchase_price") : 0) * pieces);
}

// `pieces` of a bill line, with their share of its figures.
Line lineOf(const QString &shop, const json::object &it, double pieces)
{
    // Taking qty as at least 1 keeps share finite. A line of qty 3 and total 300, asked for 1
    // piece, has share 1/3 and total 100.
    const double qty = std::max(1.0, common::numOf(it, "qty"));
    const double share = pieces / qty;
    Line l;
    l.product = common::str(it, "product_name");
    l.hsn = common::str(it, "hsn");
    l.rate = common::numOf(it, "gst_percent");
    l.qty = pieces;
    l.total = r2(common::numOf(it, "total") * share);
    l.taxable = r2(common::numOf(it, "taxable") * share);
    l.cgst = r2(common::numOf(it, "cgst") * share);
    l.sgst = r2(common::numOf(it, "sgst") * share);
    l.igst = r2(common::numOf(it, "igst") * share);
    // Cost comes from the stock, not from the bill, so a credit note's lines take back the cost of
    // exactly the pieces returned.
    l.cost = costOf(shop, it, pieces);
    l.phone = common::str(it, "type") == QLatin1String("mobile");
    return l;
}

QString customerOf(const json::object &bill)
{
    // A bill with no customer name is shown as Walk-in in every report row that names a customer.
    const QString name = common::str(bill, "customer_name");
    return name.isEmpty() ? QStringLiteral("Walk-in") : name;
}

std::vector<Sale> salesOf(const QString &shop, const demo::invoice::Book &book)
{
    std::vector<Sale> out;
    // The bills are the ones demo::invoice::book picked for the period, in the order it gives
    // them.
    for (const json::object &bill : book.bills) {
        Sale s;
        // A missing or malformed invoice_date leaves an invalid QDate, which common::ymd then
        // writes into the rows.
        s.date = QDate::fromString(common::str(bill, "invoice_date"), Qt::ISODate);
        s.status = common::str(bill, "status");
        s.number = common::str(bill, "invoice_no");
        s.customer = customerOf(bill);
        // A GSTIN on the bill's customer is what later makes gstReport list the sale as B2B.
        if (const json::object *c = json::objectAt(bill, "customer"))
            s.gstin = common::str(*c, "gstin");
        if (const json::object *by = json::objectAt(bill, "billed_by"))
            s.staffName = common::str(*by, "name");
        // Each item is taken whole: pieces equals its own qty, taken as at least 1 like lineOf
        // does, so share is 1 and the figures are the line's own, only rounded. Items that are not
        // objects are skipped.
        if (const json::array *items = json::arrayAt(bill, "items"))
            for (const json::value &v : *items)
                if (v.is_object())
                    s.lines.push_back(lineOf(shop, v.get_object(),
                                             std::max(1.0, common::numOf(v.get_object(), "qty"))));
        if (const json::array *pays = json::arrayAt(bill, "payments"))
            for (const json::value &v : *pays)
                if (v.is_object())
                    s.payments.emplace_back(common::str(v.get_object(), "mode"),
                                            common::numOf(v.get_object(), "amount"));
        // The header figures stay unrounded here; each report rounds them where it writes them.
        s.total = common::numOf(bill, "total");
        s.paid = common::numOf(bill, "paid");
        s.taxable = common::numOf(bill, "taxable");
        s.cgst = common::numOf(bill, "cgst");
        s.sgst = common::numOf(bill, "sgst");
        s.igst = common::numOf(bill, "igst");
        out.push_back(std::move(s));
    }
    return out;
}

// A credit note of the period as the reports read it.
struct Credit {
    QString number;
    QDate date;
    QString invoice;
    QString customer;
    std::vector<Line> lines; // what came back
    double taxable = 0;
    double gst = 0;
    double value = 0;
    // Set when the original bill carried any IGST, so gstReport puts all of the note's GST under
    // IGST instead of splitting it into CGST and SGST.
    bool igst = false;
};

std::vector<Credit> creditsOf(const QString &shop, const demo::invoice::Book &book)
{
    std::vector<Credit> out;
    for (const demo::invoice::CreditNote &note : book.returns) {
        // Aggregate initialisation follows the field order of Credit; lines starts empty and is
        // filled below.
        Credit c{note.number,
                 note.date,
                 common::str(note.bill, "invoice_no"),
                 customerOf(note.bill),
                 {},
                 note.taxable,
                 note.gst,
                 note.value(),
                 common::numOf(note.bill, "igst") > 0};
        for (const auto &[item, pieces] : note.lines)
            c.lines.push_back(lineOf(shop, item, pieces));
        // The lines' shares add up to the note, to the paisa.
        double shared = 0;
        // A note of taxable 100.00 over three lines of 33.33 each gives shared 99.99, and the last
        // line becomes 33.34. Only taxable is adjusted; each line's total, tax heads and cost keep
        // their own rounding.
        for (const Line &l : c.lines)
            shared += l.taxable;
        if (!c.lines.empty())
            c.lines.back().taxable = r2(c.lines.back().taxable + c.taxable - shared);
        out.push_back(std::move(c));
    }
    return out;
}

// The purchase bills of the period, oldest first.
std::vector<json::object> purchasesOf(const QString &shop, QDate from, QDate to)
{
    std::vector<json::object> out;
    // all() gives the bills newest first. The filter keeps that order and includes both ends of
    // the period.
    for (const json::object &bill : demo::purchases::all(shop)) {
        const QDate day = QDate::fromString(common::str(bill, "bill_date"), Qt::ISODate);
        if (day >= from && day <= to)
            out.push_back(bill);
    }
    // Reversing the filtered bills turns newest first into oldest first for the register.
    std::reverse(out.begin(), out.end());
    return out;
}

json::value money(double v)
{
    // Rounds a summary figure and wraps it as a JSON value for figure().
    return r2(v);
}

json::object figure(const char *label, json::value value)
{
    return json::object{{"label", label}, {"value", std::move(value)}};
}

json::object salesReport(const std::vector<Sale> &sales, const std::vector<Credit> &credits)
{
    json::array rows;
    double total = 0, taxable = 0, paid = 0, gst = 0, returned = 0;
    double phones = 0, phonesBack = 0;
    json::object byMode;
    // Keyed on the billing staff's name, so bills with no billed_by share the empty name. The map
    // orders the by_staff rows by name.
    std::map<QString, std::pair<int, double>> byStaff;
    std::map<QString, std::pair<double, double>> sold; // product: qty, value
    for (const Sale &s : sales) {
        total += s.total;
        taxable += s.taxable;
        paid += s.paid;
        gst += s.cgst + s.sgst + s.igst;
        for (const Line &l : s.lines) {
            // Only lines typed mobile count as phones, by their pieces.
            phones += l.phone ? l.qty : 0;
            sold[l.product].first += l.qty;
            sold[l.product].second += l.total;
        }
        for (const auto &[mode, amount] : s.payments) {
            const std::string key = json::ss(mode);
            // The running total for a mode is rounded at each addition, so byMode always holds
            // paisa amounts.
            byMode[key] = r2(common::numOf(json::at(byMode, key)) + amount);
        }
        byStaff[s.staffName].first += 1;
        byStaff[s.staffName].second += s.total;
        // Total and paid are written as billed; due is floored at zero, so an overpaid bill shows
        // 0 rather than a negative amount.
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
    for (const Credit &c : credits) {
        // Returns are counted at each note's full value, GST included, and are reported beside the
        // sales without changing the Bills, Taxable value or GST collected figures.
        returned += c.value;
        for (const Line &l : c.lines)
            phonesBack += l.phone ? l.qty : 0;
    }
    json::array staffRows;
    for (const auto &[name, figures] : byStaff)
        staffRows.push_back(json::object{
            {"name", json::js(name)}, {"bills", figures.first}, {"total", r2(figures.second)}});
    // Ranks products by value sold, highest first; stable_sort keeps ties in the map's name order,
    // so the top five are the same on every call.
    std::vector<std::pair<QString, std::pair<double, double>>> ranked(sold.begin(), sold.end());
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto &x, const auto &y) {
        return x.second.second > y.second.second;
    });
    json::array top;
    for (size_t i = 0; i < ranked.size() && i < 5; ++i)
        top.push_back(json::object{{"name", json::js(ranked[i].first)},
                                   {"qty", count(ranked[i].second.first)},
                                   {"total", r2(ranked[i].second.second)}});
    // Due here is the period's total minus paid, floored at zero, and it is not reduced by the
    // returns.
    return json::object{
        {"summary",
         json::array{
             figure("Total sales", money(total)), figure("Returns (credit notes)", money(returned)),
             figure("Sales after returns", money(total - returned)),
             figure("Bills", int(sales.size())), figure("Taxable value", money(taxable)),
             figure("GST collected", money(gst)), figure("Received", money(paid)),
             figure("Due", money(std::max(0.0, total - paid))),
             figure("Phones sold", count(phones)), figure("Phones returned", count(phonesBack))}},
        {"payment_modes", byMode},
        {"by_staff", staffRows},
        {"top_products", top},
        {"rows", rows}};
}

json::object purchasesReport(const std::vector<json::object> &bills)
{
    json::array rows;
    double total = 0, paid = 0, gst = 0;
    // Each figure is read from the purchase bill as stored; the register only sums and rounds
    // them.
    for (const json::object &b : bills) {
        const double t = common::numOf(b, "total");
        const double p = common::numOf(b, "paid_amount");
        const double g = common::numOf(b, "gst_amount");
        total += t;
        paid += p;
        gst += g;
        const json::object *supplier = json::objectAt(b, "supplier");
        // A bill saved without a supplier bill number is shown by its id, for example "#12".
        const QString no = common::str(b, "bill_no");
        // Status allows half a paisa of slack: a total of 100.00 against 99.996 paid counts as
        // paid, so rounding noise does not leave a bill due.
        rows.push_back(json::object{
            {"id", b.at("id")},
            {"bill_no", json::js(no.isEmpty() ? QStringLiteral("#") + common::str(b, "id") : no)},
            {"bill_date", b.at("bill_date")},
            {"supplier", json::js(common::str(b, "supplier_name"))},
            {"gstin", json::js(supplier ? common::str(*supplier, "gstin") : QString())},
            {"taxable", r2(common::numOf(b, "subtotal"))},
            {"gst", r2(g)},
            {"total", r2(t)},
            {"paid", r2(p)},
            {"due", r2(std::max(0.0, t - p))},
            {"status", p >= t - 0.005 ? "paid" : "due"}});
    }
    return json::object{
        {"summary",
         json::array{figure("Total purchases", money(total)), figure("Bills", int(bills.size())),
                     figure("Input GST", money(gst)), figure("Amount paid", money(paid)),
                     figure("Amount due", money(std::max(0.0, total - paid)))}},
        {"rows", rows}};
}

json::object gstReport(const std::vector<Sale> &sales, const std::vector<Credit> &credits,
                       const std::vector<json::object> &bills)
{
    double b2cTaxable = 0, b2cIgst = 0, b2cCgst = 0, b2cSgst = 0;
    double igstOut = 0, cgstOut = 0, sgstOut = 0;
    int b2cCount = 0;
    json::array b2b;
    // Tax sums for one HSN code or one GST rate; tax() is the three heads together.
    struct Sum {
        double qty = 0, taxable = 0, cgst = 0, sgst = 0, igst = 0;
        double tax() const { return cgst + sgst + igst; }
    };
    std::map<QString, Sum> byHsn;
    std::map<double, Sum> byRate;
    for (const Sale &s : sales) {
        igstOut += s.igst;
        cgstOut += s.cgst;
        sgstOut += s.sgst;
        for (const Line &l : s.lines) {
            // Each sold line adds to its HSN group and to its rate group. Credit note lines are
            // not added here, so by_hsn and by_rate show outward supplies only.
            for (Sum *sum : {&byHsn[l.hsn], &byRate[l.rate]}) {
                sum->qty += l.qty;
                sum->taxable += l.taxable;
                sum->cgst += l.cgst;
                sum->sgst += l.sgst;
                sum->igst += l.igst;
            }
        }
        // Sales to a customer with a GSTIN are listed one by one as B2B; every other sale only
        // adds to the single B2C total.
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
            b2cIgst += s.igst;
            b2cCgst += s.cgst;
            b2cSgst += s.sgst;
        }
    }
    // Returns give back the tax of what came back, by credit note.
    double igstCn = 0, cgstCn = 0, sgstCn = 0;
    json::array credit;
    for (const Credit &c : credits) {
        // A note's GST is split as a bill's is: CGST the half rounded to the paisa, SGST the
        // rest, so the two heads add up to the note and to the figures beside them.
        const double gst = r2(c.gst);
        // The split keeps the halves in paisa: 10.00 of GST gives 5.00 and 5.00, and for an odd
        // paisa CGST takes the rounded half while SGST takes what is left, so the two still add up
        // to the note.
        if (c.igst) {
            igstCn += gst;
        } else {
            const double half = r2(gst / 2);
            cgstCn += half;
            sgstCn += gst - half;
        }
        credit.push_back(json::object{{"credit_note_no", json::js(c.number)},
                                      {"invoice_no", json::js(c.invoice)},
                                      {"customer", json::js(c.customer)},
                                      {"taxable", r2(c.taxable)},
                                      {"gst", r2(c.gst)}});
    }
    // Input tax is the sum of each purchase bill's own IGST, CGST and SGST for the period.
    double igstIn = 0, cgstIn = 0, sgstIn = 0;
    for (const json::object &b : bills) {
        igstIn += common::numOf(b, "igst");
        cgstIn += common::numOf(b, "cgst");
        sgstIn += common::numOf(b, "sgst");
    }
    // Net is output less credit notes less input for one head. It can be negative when input
    // exceeds output.
    auto head = [](const char *name, double output, double cn, double input) {
        return json::object{{"head", name},
                            {"output", r2(output)},
                            {"credit_notes", r2(cn)},
                            {"input", r2(input)},
                            {"net", r2(output - cn - input)}};
    };
    const json::array heads{head("IGST", igstOut, igstCn, igstIn),
                            head("CGST", cgstOut, cgstCn, cgstIn),
                            head("SGST", sgstOut, sgstCn, sgstIn)};
    // The summary's net sums the heads' rounded nets, so it equals the sum of the three rows
    // exactly.
    double net = 0;
    for (const json::value &h : heads)
        net += common::numOf(h.get_object(), "net");
    const std::map<QString, const char *> hsnNames{
        {QStringLiteral("8517"), "Mobile phones"},     {QStringLiteral("8504"), "Chargers"},
        {QStringLiteral("8518"), "Earphones"},         {QStringLiteral("7007"), "Screen guards"},
        {QStringLiteral("3926"), "Covers and guards"}, {QStringLiteral("8544"), "Cables"}};
    json::array hsnRows;
    for (const auto &[hsn, sum] : byHsn) {
        const auto name = hsnNames.find(hsn);
        hsnRows.push_back(
            json::object{{"hsn", json::js(hsn)},
                         {"description", name == hsnNames.end() ? "Accessories" : name->second},
                         {"qty", count(sum.qty)},
                         {"taxable", r2(sum.taxable)},
                         {"gst_amount", r2(sum.tax())}});
    }
    json::array rateRows;
    // Rows come in ascending rate order, and count() writes a whole rate such as 18 without a
    // fraction.
    for (const auto &[rate, sum] : byRate)
        rateRows.push_back(json::object{{"gst_rate", count(rate)},
                                        {"taxable", r2(sum.taxable)},
                                        {"cgst", r2(sum.cgst)},
                                        {"sgst", r2(sum.sgst)},
                                        {"igst", r2(sum.igst)},
                                        {"total_tax", r2(sum.tax())}});
    return json::object{
        {"summary", json::array{figure("Output GST", money(igstOut + cgstOut + sgstOut)),
                                figure("GST on credit notes", money(igstCn + cgstCn + sgstCn)),
                                figure("Input GST", money(igstIn + cgstIn + sgstIn)),
                                figure("Net GST payable", money(net))}},
        {"rows", json::object{{"heads", heads},
                              {"b2c", json::object{{"invoices", b2cCount},
                                                   {"taxable", r2(b2cTaxable)},
                                                   {"igst", r2(b2cIgst)},
                                                   {"cgst", r2(b2cCgst)},
                                                   {"sgst", r2(b2cSgst)}}},
                              {"by_rate", rateRows},
                              {"by_hsn", hsnRows},
                              {"b2b", b2b},
                              {"credit_notes", credit}}}};
}

// Each line billed in the period, and each line given back on a credit note of the period as
// a row of its own against it (pieces, value and cost taken off), so that the rows add up to the
// figures.
json::object profitReport(const std::vector<Sale> &sales, const std::vector<Credit> &credits)
{
    json::array rows;
    double value = 0, returned = 0, cost = 0, pieces = 0, piecesBack = 0;
    // For a return row, sign -1 negates qty, sale value, cost and profit, while the margin is
    // worked out from the unsigned figures. A sale of 1000 costing 800 shows margin 20, and its
    // return shows -1000, -800, -200 and margin 20 again.
    auto row = [&rows](const QString &number, const QDate &date, const Line &l, double sign) {
        const double taxable = sign * l.taxable;
        const double paid = sign * l.cost;
        rows.push_back(json::object{
            {"invoice_no", json::js(number)},
            {"invoice_date", json::js(common::ymd(date))},
            {"product", json::js(l.product)},
            {"qty", count(sign * l.qty)},
            {"sale_value", r2(taxable)},
            {"cost", r2(paid)},
            {"profit", r2(taxable - paid)},
            {"margin_percent", l.taxable > 0 ? r2((l.taxable - l.cost) / l.taxable * 100) : 0.0}});
    };
    for (const Sale &s : sales)
        for (const Line &l : s.lines) {
            value += l.taxable;
            cost += l.cost;
            pieces += l.qty;
            row(s.number, s.date, l, 1);
        }
    for (const Credit &c : credits)
        for (const Line &l : c.lines) {
            returned += l.taxable;
            // Returned pieces take their cost back out of the purchase cost, so gross profit
            // counts only what stayed sold.
            cost -= l.cost;
            piecesBack += l.qty;
            row(c.number, c.date, l, -1);
        }
    return json::object{
        {"summary", json::array{figure("Sale value before GST", money(value)),
                                figure("Returns before GST", money(returned)),
                                figure("Purchase cost", money(cost)),
                                figure("Gross profit", money(value - returned - cost)),
                                figure("Items sold", count(pieces)),
                                figure("Items returned", count(piecesBack))}},
        {"rows", rows}};
}

// The expense categories as the lookup lists name them (fixtures_core.cpp).
QString categoryLabel(const QString &key)
{
    // Built once and shared by every call. A key not in the map is humanized instead of being
    // dropped.
    static const std::map<QString, const char *> labels{
        {QStringLiteral("rent"), "Rent"},
        {QStringLiteral("electricity"), "Electricity"},
        {QStringLiteral("tea"), "Tea & snacks"},
        {QStringLiteral("courier"), "Courier"},
        {QStringLiteral("internet"), "Internet & phone"},
        {QStringLiteral("maintenance"), "Repairs & maintenance"},
        {QStringLiteral("other"), "Other"}};
    const auto it = labels.find(key);
    return it == labels.end() ? common::humanize(key) : QString::fromLatin1(it->second);
}

json::object pnlReport(const QString &shop, const std::vector<Sale> &sales,
                       const std::vector<Credit> &credits, QDate from, QDate to)
{
    double value = 0, returned = 0, cost = 0;
    for (const Sale &s : sales)
        for (const Line &l : s.lines) {
            value += l.taxable;
            cost += l.cost;
        }
    // What came back is no longer sold: its value is given back, its cost is the shop's again.
    for (const Credit &c : credits)
        for (const Line &l : c.lines) {
            returned += l.taxable;
            cost -= l.cost;
        }
    // The period's expenses by category, largest first, then what the staff were paid.
    std::map<QString, double> byCategory;
    for (const json::object &e : demo::expenses::all(shop)) {
        // Expenses are filtered on their own date, both ends of the period included, and summed
        // per category key.
        const QDate day = common::parseDate(common::str(e, "expense_date"));
        if (day >= from && day <= to)
            byCategory[common::str(e, "category")] += common::numOf(e, "amount");
    }
    // Orders categories by amount, largest first; stable_sort keeps equal amounts in key order.
    std::vector<std::pair<QString, double>> ranked(byCategory.begin(), byCategory.end());
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    // What staff were paid within the period counts as an expense of it.
    const double salaries = demo::staff::paidBetween(shop, from, to);
    auto line = [](const char *kind, const QString &label, double amount) {
        return json::object{{"kind", kind}, {"label", json::js(label)}, {"amount", r2(amount)}};
    };
    const double gross = value - returned - cost;
    // Expenses start from the salaries, so the salary is inside Total expenses and Net profit even
    // though its line is listed last.
    double expenses = salaries;
    // The returns line is of kind cost, set against sales income before the subtotal, and uses the
    // taxable values, as in the profit report.
    json::array lines{line("income", QStringLiteral("Sales (before GST)"), value),
                      line("cost", QStringLiteral("Returns (credit notes)"), returned),
                      line("subtotal", QStringLiteral("Sales after returns"), value - returned),
                      line("cost", QStringLiteral("Cost of goods sold"), cost),
                      line("subtotal", QStringLiteral("Gross profit"), gross)};
    for (const auto &[key, amount] : ranked) {
        lines.push_back(line("expense", categoryLabel(key), amount));
        expenses += amount;
    }
    // The salary line appears only when something was paid; a zero amount adds nothing to the
    // total either way.
    if (salaries > 0)
        lines.push_back(line("expense", QStringLiteral("Staff salary"), salaries));
    lines.push_back(line("total", QStringLiteral("Net profit"), gross - expenses));
    return json::object{{"summary", json::array{figure("Sales income", money(value)),
                                                figure("Returns (credit notes)", money(returned)),
                                                figure("Gross profit", money(gross)),
                                                figure("Total expenses", money(expenses)),
                                                figure("Net profit", money(gross - expenses))}},
                        {"lines", lines}};
}

json::object stockReport(const QString &shop)
{
    json::array rows;
    double atCost = 0, atSale = 0, units = 0;
    int products = 0;
    // The stock report reads the stock as it is now and ignores the period, though report() still
    // sends an empty object for a period out of range.
    for (const json::object &p : demo::stock::products(shop)) {
        const json::value *active = json::at(p, "active");
        // A product is skipped only when active is present, is a bool and is false; a missing or
        // non-bool active keeps it listed.
        if (active && active->is_bool() && !active->get_bool())
            continue;
        const double stock = common::numOf(p, "stock_qty");
        const double cost = common::numOf(p, "purchase_price");
        const double price = common::numOf(p, "sale_price");
        // Negative stock is counted as nothing held, so it lowers none of the values or units,
        // while the row's stock column still shows the raw figure.
        const double held = std::max(0.0, stock);
        atCost += cost * held;
        atSale += price * held;
        units += held;
        ++products;
        // The brand comes from the product's stock line entry when it has one, and otherwise from
        // the product's own brand_name.
        const json::object named = demo::stock::onLine(shop, common::numOf(p, "id"));
        const json::object *brand = json::objectAt(named, "brand");
        rows.push_back(json::object{
            {"product", json::js(demo::stock::lineName(p))},
            {"brand", json::js(brand ? common::str(*brand, "name") : common::str(p, "brand_name"))},
            {"hsn", json::js(common::str(p, "hsn"))},
            {"stock", count(stock)},
            {"purchase_price", r2(cost)},
            {"sale_price", r2(price)},
            {"stock_value", r2(cost * held)}});
    }
    return json::object{
        {"summary",
         json::array{figure("Products", products), figure("Units in stock", count(units)),
                     figure("Value at cost", money(atCost)), figure("Sale value", money(atSale))}},
        {"rows", rows}};
}

fake::Reply report(const fake::Request &r)
{
    const QString shop = demo::shopKey(r);
    // For "/reports/sales", section 2 with no end is "sales"; a deeper path such as "/reports/a/b"
    // gives "a/b", which matches no report.
    const QString key = r.path.section(u'/', 2);
    QDate from = QDate::fromString(r.queryValue(QStringLiteral("from")), Qt::ISODate);
    QDate to = QDate::fromString(r.queryValue(QStringLiteral("to")), Qt::ISODate);
    const QDate today = QDate::currentDate();
    // A missing or malformed from defaults to the first of the current month, and a missing to
    // defaults to today.
    if (!from.isValid())
        from = QDate(today.year(), today.month(), 1);
    if (!to.isValid())
        to = today;
    // Nothing was recorded before the shop's first day or after today.
    if (to < firstDay(shop) || from > today)
        return fake::Reply::json(json::object{});
    // The book is built once, before the key is checked, and every report that reads sales or
    // credit notes takes them from it.
    const demo::invoice::Book book = demo::invoice::book(shop, from, to);
    if (key == QLatin1String("sales"))
        return fake::Reply::json(salesReport(salesOf(shop, book), creditsOf(shop, book)));
    if (key == QLatin1String("purchases"))
        return fake::Reply::json(purchasesReport(purchasesOf(shop, from, to)));
    if (key == QLatin1String("gst"))
        return fake::Reply::json(
            gstReport(salesOf(shop, book), creditsOf(shop, book), purchasesOf(shop, from, to)));
    if (key == QLatin1String("profit"))
        return fake::Reply::json(profitReport(salesOf(shop, book), creditsOf(shop, book)));
    if (key == QLatin1String("pnl"))
        return fake::Reply::json(
            pnlReport(shop, salesOf(shop, book), creditsOf(shop, book), from, to));
    if (key == QLatin1String("stock"))
        return fake::Reply::json(stockReport(shop));
    // Any key that is not one of the six reports gets a 404.
    return fake::Reply::error(404, QStringLiteral("Unknown report."));
}

const demo::Registrar reports(40, [](fake::FakeServer &server) {
    // Every report under /reports/ is answered by report() and comes back with a delay of 150 as
    // delayed() counts it.
    server.on("GET", "/reports/*", [](const fake::Request &r) { return report(r).delayed(150); });
});

} // namespace
