// Every report of the demo shop, over its whole life and over a month, and registers of the
// longest numbers and amounts a shop may have, made into documents and read back word by word:
// every table's figures, dates and codes are whole on their line, every word of a table's body
// is set at one size, no smaller than the footer's; a totals row never stands on a page without
// the rows before it, nor a table's header without a row under it.

#include "pdf_check.h"
#include "report_reading.h"

#include "fixtures.h"
#include "net/api.h"
#include "screens/reports/data/report_info.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"

#include <QtTest>
#include <algorithm>

namespace {

// The footer's size: no word of a table is smaller.
constexpr double kLeast = 7.5;
// Sizes read from widths on the page are good to about this much.
constexpr double kReadError = 0.06;

const std::array<const char *, 6> kReports{"sales", "gst", "purchases", "profit", "pnl", "stock"};

// Registers of the longest data a shop has to print: invoice and bill numbers of 16 characters
// (the most a GST invoice number may hold), amounts in crores, long names.
const std::array<const char *, 5> kNames{
    "Venkataraghavan Subramaniam", "Sri Lakshmi Narasimha Mobiles", "Walk-in",
    "Chandrasekharan Venkatachalapathy", "Shree Ganesh Mobile Distributors"};

json::object longest(const QString &key, int rows)
{
    json::array list;
    for (int i = 0; i < rows; ++i) {
        const double taxable = 10462440.17 + 1000 * i;
        const double gst = std::round(taxable * 18) / 100;
        const double total = taxable + gst;
        const double paid = i % 3 == 1 ? 0 : total;
        const QString number = QStringLiteral("SMP/26-27/%1").arg(100001 + i);
        const QString date = QStringLiteral("2026-04-%1").arg(1 + i % 28, 2, 10, QChar(u'0'));
        const QString name = QString::fromLatin1(kNames[size_t(i) % kNames.size()]);
        json::object row;
        if (key == QLatin1String("sales") || key == QLatin1String("purchases")) {
            // A register: the document, its date and party, the supplier's GSTIN, the amounts.
            const bool sales = key == QLatin1String("sales");
            row = json::object{{"id", i},
                               {sales ? "invoice_no" : "bill_no", json::js(number)},
                               {sales ? "invoice_date" : "bill_date", json::js(date)},
                               {sales ? "customer" : "supplier", json::js(name)}};
            if (!sales)
                row["gstin"] = "27AAGCP4521L1Z3";
            row["taxable"] = taxable;
            row["gst"] = gst;
            row["total"] = total;
            row["paid"] = paid;
            row["due"] = total - paid;
            row["status"] = paid < total ? "due" : "paid";
        } else if (key == QLatin1String("gst"))
            row = json::object{{"invoice_no", json::js(number)},
                               {"invoice_date", json::js(date)},
                               {"customer", json::js(name)},
                               {"gstin", "29ABKFS8812M1Z6"},
                               {"taxable", taxable},
                               {"igst", gst},
                               {"cgst", 0},
                               {"sgst", 0},
                               {"total", total}};
        else if (key == QLatin1String("profit"))
            row = json::object{{"invoice_no", json::js(number)},
                               {"invoice_date", json::js(date)},
                               {"product", "Samsung Galaxy S24 Ultra 12/512 Titanium Violet"},
                               {"qty", 120},
                               {"sale_value", taxable},
                               {"cost", taxable * 0.88},
                               {"profit", taxable * 0.12},
                               {"margin_percent", 12}};
        else
            row = json::object{{"product", "Samsung Galaxy S24 Ultra 12/512 Titanium Violet"},
                               {"brand", "Samsung"},
                               {"hsn", "85171300"},
                               {"stock", 1250},
                               {"purchase_price", 102876.54},
                               {"sale_price", 129999},
                               {"stock_value", taxable}};
        list.push_back(std::move(row));
    }
    if (key == QLatin1String("gst"))
        return json::object{
            {"rows", json::object{{"heads", json::array{json::object{{"head", "IGST"},
                                                                     {"output", 37664778.12},
                                                                     {"credit_notes", 137250.5},
                                                                     {"input", 11299433.25},
                                                                     {"net", 26228094.37}}}},
                                  {"b2b", list}}}};
    return json::object{{"payment_modes", json::object{{"cash", 123456789.5}, {"upi", 98765432.1}}},
                        {"rows", list}};
}

struct Checked {
    int pages = 0;
    bool landscape = false;
    double least = 99, most = 0;
};

// Reads the document back against its report and says what does not hold.
Checked check(const QByteArray &bytes, const json::object &data, QStringList &problems,
              bool namesInTwoLines = false)
{
    static reading::Widths widths;
    pdfcheck::Pdf pdf(bytes);
    Checked out;
    if (!pdf.ok()) {
        problems << QStringLiteral("unreadable PDF");
        return out;
    }
    out.pages = pdf.pages();
    const std::vector<reading::Table> tables = reading::tablesOf(data);
    reading::Reading r = reading::read(pdf, tables, widths);
    out.landscape = r.landscape;
    problems << r.problems;
    for (size_t t = 0; t < tables.size(); ++t) {
        const reading::Table &table = tables[t];
        const auto &found = r.rows[t];
        double least = 99, most = 0;
        for (size_t i = 0; i < found.size(); ++i) {
            const reading::Found &f = found[i];
            if (f.page < 0)
                continue;
            for (qsizetype w = 0; w < f.sizes.size(); ++w)
                if (f.sizes[w] > 0) {
                    least = std::min(least, f.sizes[w]);
                    most = std::max(most, f.sizes[w]);
                }
            // A figure, a date or a code stands on one line; a name takes at most two.
            QMap<int, QList<double>> tops;
            for (qsizetype w = 0; w < f.boxes.size(); ++w)
                tops[f.cellOf[w]] << f.boxes[w].top();
            for (auto it = tops.cbegin(); it != tops.cend(); ++it) {
                QList<double> lines;
                for (double top : it.value())
                    if (std::none_of(lines.cbegin(), lines.cend(),
                                     [top](double l) { return std::abs(l - top) < 1; }))
                        lines << top;
                const QString cell = table.rows[i][it.key()];
                if (table.whole[size_t(it.key())] && lines.size() > 1)
                    problems << QStringLiteral("%1: \"%2\" broken").arg(table.heading, cell);
                if (namesInTwoLines && lines.size() > 2)
                    problems << QStringLiteral("%1: \"%2\" in %3 lines")
                                    .arg(table.heading, cell)
                                    .arg(lines.size());
            }
        }
        if (least < kLeast - kReadError || most - least > 2 * kReadError)
            problems << QStringLiteral("%1: words set at %2 to %3 pt")
                            .arg(table.heading)
                            .arg(least)
                            .arg(most);
        out.least = std::min(out.least, least);
        out.most = std::max(out.most, most);
        // The totals row stands with the last two rows of the body, or the one there is.
        if (table.total && found.back().page >= 0) {
            const int page = found.back().page;
            const size_t body = found.size() - 1;
            for (size_t i = body - std::min<size_t>(2, body); i < body; ++i)
                if (found[i].page != page)
                    problems << QStringLiteral("%1: the totals row on page %2 without row %3")
                                    .arg(table.heading)
                                    .arg(page + 1)
                                    .arg(i);
        }
        // Every page the header stands on has a row of the body under it.
        for (int page : r.headers[t]) {
            const bool rowThere =
                std::any_of(found.begin(), found.end() - (table.total ? 1 : 0),
                            [page](const reading::Found &f) { return f.page == page; });
            if (!rowThere)
                problems << QStringLiteral("%1: a header without a row on page %2")
                                .arg(table.heading)
                                .arg(page + 1);
        }
    }
    return out;
}

} // namespace

class TestReportPages : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(reading::documentFace());
        // Signed in to the demo shop once: its past is replayed on the first request.
        env->reset();
        demo::install(env->server);
        testing::await(Api::saveToken(QString::fromLatin1(demo::demoToken)));
        testing::await(Meta::load());
        Shop::set(testing::await(Api::get(QStringLiteral("/me"))));
    }

    void demoShop_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        const QDate today = QDate::currentDate();
        const QDate month(today.year(), today.month(), 1);
        for (const char *key : kReports) {
            QTest::addRow("%s, its whole life", key) << key << QDate(2000, 1, 1) << today;
            QTest::addRow("%s, this month", key) << key << month << today;
            QTest::addRow("%s, last month", key) << key << month.addMonths(-1) << month.addDays(-1);
        }
    }
    void demoShop()
    {
        QFETCH(QString, key);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const json::value reply = testing::await(Api::get(
            QStringLiteral("/reports/") + key, json::object{{"from", json::js(common::ymd(from))},
                                                            {"to", json::js(common::ymd(to))}}));
        QVERIFY(reply.is_object());
        const json::object data = reply.as_object();
        const QString title = reports::reportInfo(key)->title;
        const QByteArray pdf = testing::await(ReportPdf::build(data, from, to, Shop::data, title));
        QStringList problems;
        const Checked c = check(pdf, data, problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        if (c.most > 0)
            qInfo("%s: %d pages%s, words at %.2f to %.2f pt", qPrintable(title), c.pages,
                  c.landscape ? " turned" : "", c.least, c.most);
        else
            qInfo("%s: %d pages, no table", qPrintable(title), c.pages);
    }

    // The longest data turns the page of the registers: sixteen-character numbers, a GSTIN and
    // five columns of crores leave their names no room upright at the least size; turned,
    // every table is set at the body's size. Names keep to two lines either way.
    void longestData_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("turned");
        for (const char *key : kReports) {
            if (QByteArray(key) == "pnl")
                continue;
            // The registers of invoices and bills; the product names of the profit report
            // keep to two lines upright, beside its three columns of amounts, and so do the
            // customers of three B2B invoices, whose totals have a digit fewer than sixty's.
            const bool turned = QByteArray(key) != "stock" && QByteArray(key) != "profit";
            QTest::addRow("%s, 3 rows", key) << key << 3 << (turned && QByteArray(key) != "gst");
            QTest::addRow("%s, 60 rows", key) << key << 60 << turned;
        }
    }
    void longestData()
    {
        QFETCH(QString, key);
        QFETCH(int, rows);
        QFETCH(bool, turned);
        const json::object data = longest(key, rows);
        const QByteArray pdf = testing::await(ReportPdf::build(
            data, QDate(2026, 4, 1), QDate(2026, 4, 30), Shop::data, QStringLiteral("Register")));
        QStringList problems;
        const Checked c = check(pdf, data, problems, true);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
        QCOMPARE(c.landscape, turned);
        if (turned)
            QVERIFY2(c.least > reading::kBody - kReadError, qPrintable(QString::number(c.least)));
    }
};

QTEST_MAIN(TestReportPages)
#include "tst_report_pages.moc"
