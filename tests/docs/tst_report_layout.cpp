// The report's table layout read back from the PDF: how many pages a fixed register takes, that
// names wrap at their blanks while figures, dates and codes keep their one line, totals
// included, and that each column reads at one size.

#include "pdf_check.h"
#include "report_reading.h"

#include "base/format.h"
#include "report/report_pdf.h"
#include "session/meta.h"
#include "testing.h"

#include <QtTest>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

const json::object kShop{{"shop_name", "Sai Mobile Point"},
                         {"address", "Laxmi Road"},
                         {"city", "Pune"},
                         {"state_code", "27"},
                         {"pincode", "411002"},
                         {"mobile", "9876543210"},
                         {"gstin", "27AAKFS4821M1ZQ"}};

const std::array<const char *, 8> kCustomers{
    "Walk-in",    "Rohan Gaikwad",      "Shree Ganesh Telecom", "Priya Kulkarni",
    "Neha Joshi", "Om Sai Mobile Shop", "Mahesh Kulkarni",      "Walk-in"};
const std::array<double, 6> kTotals{15999, 1299, 24999, 599, 152999, 8999};

// A sales register: invoice, date, customer, five amounts (up to lakhs) and a status.
json::object salesRegister(int rows)
{
    json::array list;
    for (int i = 0; i < rows; ++i) {
        const double total = kTotals[size_t(i) % kTotals.size()];
        const double taxable = std::round(total / 1.18 * 100) / 100;
        const bool due = i % 7 == 3;
        list.push_back(json::object{{"id", i},
                                    {"invoice_no", "SMP/24-25/" + std::to_string(1000 + i)},
                                    {"invoice_date", "2024-11-" + std::to_string(10 + i % 20)},
                                    {"customer", kCustomers[size_t(i) % kCustomers.size()]},
                                    {"taxable", taxable},
                                    {"gst", std::round((total - taxable) * 100) / 100},
                                    {"total", total},
                                    {"paid", due ? 0.0 : total},
                                    {"due", due ? total : 0.0},
                                    {"status", due ? "due" : "paid"}});
    }
    return json::object{{"rows", list}};
}

const std::array<const char *, 4> kSuppliers{"Shree Ganesh Mobile Distributors",
                                             "Deccan Digital Pvt Ltd",
                                             "Balaji Accessories Wholesale", "Metro Telecom LLP"};
const std::array<double, 5> kBills{44940, 191860, 9990, 76460, 35860};

// A purchase register as the demo shop's: bill number, date, supplier, GSTIN, five amounts of
// up to lakhs and a status. The GSTIN's column may go under another key.
json::object purchaseRegister(int rows, const char *codeKey = "gstin",
                              const QString &code = QStringLiteral("27AAECS5678K1ZP"))
{
    json::array list;
    for (int i = 0; i < rows; ++i) {
        const double taxable = kBills[size_t(i) % kBills.size()];
        const double gst = std::round(taxable * 18) / 100;
        const double paid = i % 3 == 1 ? 20000 : taxable + gst;
        list.push_back(json::object{
            {"id", i},
            {"bill_no", json::js(QStringLiteral("SGM/24-25/%1").arg(301 + i, 4, 10, QChar(u'0')))},
            {"bill_date", "2024-11-" + std::to_string(10 + i % 20)},
            {"supplier", kSuppliers[size_t(i) % kSuppliers.size()]},
            {codeKey, json::js(code)},
            {"taxable", taxable},
            {"gst", gst},
            {"total", taxable + gst},
            {"paid", paid},
            {"due", taxable + gst - paid},
            {"status", paid < taxable + gst ? "due" : "paid"}});
    }
    return json::object{{"rows", list}};
}

// Each cell of a row as it is read back, split at its blanks: money into "Rs." and its digits, a
// date into its day, month and year, a name into its words (which may stand on lines of their
// own), so that the parts can be found and measured.
QStringList cellParts(const json::object &row)
{
    QStringList out;
    for (const auto &kv : row) {
        if (kv.key() == "id")
            continue;
        out << ReportPdf::_cell(json::qs(kv.key()), &kv.value()).split(u' ');
    }
    return out;
}

QByteArray render(const json::object &data, const QString &title = QStringLiteral("Sales Register"))
{
    return testing::await(
        ReportPdf::build(data, QDate(2024, 11, 1), QDate(2024, 11, 30), kShop, title));
}

} // namespace

class TestReportLayout : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void initTestCase()
    {
        // Page counts are pinned against the documents' face.
        QVERIFY(reading::documentFace());
    }
    void init()
    {
        env->reset();
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}}}}};
    }

    // 400 rows of nine columns, whose totals of crores set the width of the figures: the
    // register stays upright, with the customers' names in two lines, and takes as many pages as
    // its rows need and no more.
    void registerPageCount()
    {
        pdfcheck::Pdf pdf(render(salesRegister(400)));
        QVERIFY(pdf.ok());
        QVERIFY(pdf.size(0).width() < pdf.size(0).height());
        QCOMPARE(pdf.pages(), 12);
        // A full page of the body holds 34 rows.
        QCOMPARE(pdf.text(1).count(QStringLiteral("SMP/24-25/")), 34);
    }

    // With five amount columns the table is wider than the page: the customer column wraps
    // before any amount is set smaller, and only at its blanks.
    void namesWrapAtTheirBlanks_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::newRow("two words") << "Priya Kulkarni";
        QTest::newRow("three words") << "Shree Ganesh Telecom";
        QTest::newRow("hyphenated") << "Walk-in";
    }
    void namesWrapAtTheirBlanks()
    {
        QFETCH(QString, customer);
        const QString text = pdfcheck::Pdf(render(salesRegister(40))).all();
        for (const QString &word : customer.split(u' '))
            QVERIFY2(text.contains(word), qPrintable(word));
        QVERIFY(pdfcheck::squeeze(text).contains(pdfcheck::squeeze(customer)));
        // The amounts of lakhs are still whole: "Rs." stays with its number.
        QVERIFY(text.contains(QStringLiteral("Rs. 1,52,999.00")));
        QVERIFY(text.contains(QStringLiteral("Rs. 1,29,660.17")));
    }

    // The totals row is measured with the rows above it: every total reads whole on one line
    // beside "Total", however much wider than the rows' figures it is.
    void totalsReadWhole_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("sales register of crores") << json::serialize(salesRegister(400));
        QTest::newRow("purchase register") << json::serialize(purchaseRegister(10));
        QTest::newRow("one bill") << json::serialize(purchaseRegister(1));
    }
    void totalsReadWhole()
    {
        QFETCH(QByteArray, data);
        const json::object report = json::parse(data).get_object();
        const json::array &rows = report.at("rows").as_array();
        // The last title of the header, then the totals row: its first cell and the totals.
        QStringList totals{QStringLiteral("Due"), QStringLiteral("Total")};
        for (const char *key : {"taxable", "gst", "total", "paid", "due"}) {
            double sum = 0;
            for (const json::value &r : rows)
                sum += common::numOf(r.as_object(), key);
            totals << ReportPdf::rs(sum);
        }
        pdfcheck::Pdf pdf(render(report));
        QVERIFY(pdf.ok());
        const int last = pdf.pages() - 1;
        const QList<QRectF> at = pdf.whereInOrder(last, totals);
        for (qsizetype i = 1; i < totals.size(); ++i) {
            QVERIFY2(!at[i].isEmpty(), qPrintable(totals[i] + u'\n' + pdf.text(last)));
            QVERIFY2(std::abs(at[i].top() - at[1].top()) < 1 &&
                         at[i].height() < 1.5 * at[1].height(),
                     qPrintable(totals[i]));
        }
    }

    // Every cell of a column is set at one size, and every column of a table at that one: at
    // the body's size where the figures fit whole with the names in two lines, else smaller as
    // one (the sales register of lakhs, upright), never a long figure smaller than the short
    // ones around it. The purchase register's GSTINs and amounts do not fit upright: turned, it
    // is set at the body's size.
    void oneSizePerColumn_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("fullSize");
        QTest::newRow("sales register") << json::serialize(salesRegister(16)) << false;
        QTest::newRow("purchase register") << json::serialize(purchaseRegister(40)) << true;
    }
    void oneSizePerColumn()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, fullSize);
        const json::value bills = json::parse(data).at("rows");
        const json::array &rows = bills.as_array();
        // Beside the register, tables with room to spare: the takings by mode and the bills of
        // a day, whose "Rs." and year are at the body's size.
        const json::object report{
            {"payment_modes", json::object{{"cash", 100}}},
            {"rows", json::object{{"bills", bills},
                                  {"days", json::array{json::object{{"invoice_date", "2024-11-01"},
                                                                    {"bills", 3}}}}}}};
        pdfcheck::Pdf pdf(render(report));
        QVERIFY(pdf.ok());
        // Read at once: four hundred rows are looked for part by part.
        const pdfcheck::Words words(pdf.fileName());
        const double symbol =
            words.whereInOrder(0, {QStringLiteral("Cash"), QStringLiteral("Rs.")}).value(1).width();
        QVERIFY(symbol > 0);
        const int last = words.pages() - 1;
        const double year =
            words.whereInOrder(last, {QStringLiteral("Days (1)"), QStringLiteral("2024")})
                .value(1)
                .width();
        QVERIFY(year > 0);
        QMap<int, QList<double>> widths; // by the part's place in its row
        QSet<int> money;                 // the places of "Rs."
        int seen = 0;
        for (int page = 0; page < words.pages(); ++page) {
            const QString &text = words.text(page);
            for (const json::value &r : rows) {
                const QStringList parts = cellParts(r.as_object());
                if (!text.contains(parts.front() + u' ') && !text.contains(parts.front() + u'\n'))
                    continue;
                const QList<QRectF> at = words.whereInOrder(page, parts);
                for (qsizetype i = 0; i < parts.size(); ++i) {
                    QVERIFY2(!at[i].isEmpty(), qPrintable(parts.front() + u' ' + parts[i]));
                    if (parts[i] == QLatin1String("Rs.") || parts[i] == QLatin1String("2024"))
                        widths[int(i)] << at[i].width();
                    if (parts[i] == QLatin1String("Rs."))
                        money.insert(int(i));
                }
                ++seen;
            }
        }
        QCOMPARE(seen, int(rows.size()));
        QVERIFY(widths.size() >= 6);
        for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
            const QList<double> &w = it.value();
            const auto [least, most] = std::minmax_element(w.begin(), w.end());
            QVERIFY2(*most - *least < 0.05,
                     qPrintable(
                         QStringLiteral("part %1: %2 to %3").arg(it.key()).arg(*least).arg(*most)));
            const double full = money.contains(it.key()) ? symbol : year;
            if (fullSize)
                QVERIFY2(std::abs(w.front() - full) < 0.05, qPrintable(QString::number(it.key())));
            else
                // Smaller by more than the widths are read to (a hundredth of the size).
                QVERIFY2(w.front() < full * 0.99, qPrintable(QString::number(it.key())));
        }
    }

    // A GSTIN, a document number or an IMEI reads whole on its one line in a register too wide
    // for the page, while the supplier's name takes more lines.
    void codesNeverBreak_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::newRow("gstin") << "gstin"
                               << "27AAECS5678K1ZP";
        QTest::newRow("supplier's gstin") << "supplier_gstin"
                                          << "29AAGCD2468M1Z4";
        QTest::newRow("imei") << "imei"
                              << "356938035643809";
        QTest::newRow("invoice number") << "invoice_no"
                                        << "SM/26-27/000120";
        QTest::newRow("credit note") << "credit_note_no"
                                     << "CN/2024-25/00007";
        QTest::newRow("hsn") << "hsn"
                             << "85171300";
    }
    void codesNeverBreak()
    {
        QFETCH(QString, key);
        QFETCH(QString, code);
        pdfcheck::Pdf pdf(render(purchaseRegister(12, key.toLatin1().constData(), code)));
        QVERIFY(pdf.ok());
        // Read back line by line: a code broken in two would stand on two lines.
        QStringList lines;
        for (int page = 0; page < pdf.pages(); ++page)
            lines << pdf.text(page).split(QRegularExpression(QStringLiteral("[\\r\\n]+")));
        int codes = 0;
        for (const QString &line : lines)
            codes += int(line.count(code));
        QCOMPARE(codes, 12);
        for (int i = 0; i < 12; ++i) {
            const QString bill = QStringLiteral("SGM/24-25/%1").arg(301 + i, 4, 10, QChar(u'0'));
            QVERIFY2(!lines.filter(bill).isEmpty(), qPrintable(bill));
        }
        // The names are all there, on as many lines as they take.
        QCOMPARE(pdfcheck::squeeze(lines.join(QString()))
                     .count(QStringLiteral("ShreeGaneshMobileDistributors")),
                 3);
    }

    // Every column keeps the room it needs, whatever one cell or the title holds: a name longer
    // than its column's share breaks inside itself, a cell or a title taller than a page is cut
    // off with "…", and every bill's number, date, figures and status stand side by side, left
    // to right, none drawn over the next.
    void nothingDrawnOverAnother_data()
    {
        QTest::addColumn<QString>("customer"); // of the fourth bill
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("mostPages");
        const QString title = QStringLiteral("Sales Register");
        const QString mail =
            QStringLiteral("shreeganeshtelecom.mobileaccessories.pune@laxmiroadmails.com");
        QTest::newRow("a name of 60 characters without a blank") << mail << title << 1;
        QTest::newRow("a cell of 20,000 characters")
            << QStringLiteral("ganesh").repeated(20000 / 6) << title << 3;
        QTest::newRow("a title of 100,000 characters")
            << QStringLiteral("Priya Kulkarni") << QStringLiteral("Sales").repeated(20000) << 1;
    }
    void nothingDrawnOverAnother()
    {
        QFETCH(QString, customer);
        QFETCH(QString, title);
        QFETCH(int, mostPages);
        json::object data = salesRegister(12);
        json::array &bills = data["rows"].as_array();
        bills[3].as_object()["customer"] = json::js(customer);
        pdfcheck::Pdf pdf(render(data, title));
        QVERIFY(pdf.ok());
        QVERIFY2(pdf.pages() <= mostPages, qPrintable(QString::number(pdf.pages())));
        // Read by poppler: a page with a cell cut off after thousands of characters is too much
        // for Qt PDF's reading, which takes its every character for a line of its own.
        const pdfcheck::Words words(pdf.fileName());
        QStringList pages;
        for (int i = 0; i < words.pages(); ++i)
            pages << words.text(i);
        for (const json::value &bill : bills) {
            QStringList cells;
            for (const auto &kv : bill.as_object())
                if (kv.key() != "id" && kv.key() != "customer")
                    cells << ReportPdf::_cell(json::qs(kv.key()), &kv.value());
            qsizetype page = 0;
            while (page < pages.size() && !pages[page].contains(cells.front()))
                ++page;
            QVERIFY2(page < pages.size(), qPrintable(cells.front()));
            const QList<QRectF> at = words.whereInOrder(int(page), cells);
            for (qsizetype c = 0; c < cells.size(); ++c) {
                const QString where = cells.front() + QStringLiteral(": ") + cells[c];
                QVERIFY2(!at[c].isEmpty(), qPrintable(where));
                if (c > 0)
                    QVERIFY2(at[c - 1].right() <= at[c].left() + 0.5 &&
                                 std::abs(at[c].top() - at[0].top()) < at[0].height(),
                             qPrintable(where));
            }
        }
        // Nothing is lost but what was cut off.
        const QString text = pdf.all();
        QVERIFY(text.contains(QStringLiteral("SAI MOBILE POINT")));
        QVERIFY(text.contains(QStringLiteral("01 Nov 2024 to 30 Nov 2024")));
        if (customer.size() < 100)
            QVERIFY(pdfcheck::squeeze(text).contains(pdfcheck::squeeze(customer)));
        else
            QVERIFY(text.contains(QStringLiteral("…")));
        if (title.size() > 100)
            QVERIFY(text.contains(QStringLiteral("…")));
    }

    // A narrow table keeps every cell at its natural width and nothing is set smaller: the
    // text reads back exactly, header included.
    void narrowTableIsNatural()
    {
        json::array rows;
        for (int i = 0; i < 3; ++i)
            rows.push_back(json::object{{"customer", "Shree Ganesh Telecom"}, {"total", 1299}});
        const QString text = pdfcheck::Pdf(render(json::object{{"rows", rows}})).all();
        QVERIFY(text.contains(QStringLiteral("Shree Ganesh Telecom")));
        QVERIFY(text.contains(QStringLiteral("Rs. 3,897.00")));
    }

    // A machine that gives another face for Helvetica and for any sans makes the same register
    // in the same face, upright or turned alike, on as many pages.
    void sameFaceWhateverTheMachineSubstitutes()
    {
        const json::object data = salesRegister(300);
        pdfcheck::Pdf own(render(data));
        QVERIFY(own.ok());
        const QStringList families{QStringLiteral("Helvetica"), QStringLiteral("Arial"),
                                   QStringLiteral("sans-serif"), QStringLiteral("Sans Serif")};
        const QFont kept = QGuiApplication::font();
        for (const QString &f : families)
            QFont::insertSubstitution(f, QStringLiteral("DejaVu Sans"));
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        const QString helvetica = QFontInfo(QFont(QStringLiteral("Helvetica"))).family();
        pdfcheck::Pdf elsewhere(render(data));
        for (const QString &f : families)
            QFont::removeSubstitutions(f);
        QGuiApplication::setFont(kept);
        QCOMPARE(helvetica, QStringLiteral("DejaVu Sans"));
        QVERIFY(elsewhere.ok());
        QStringList fonts = elsewhere.fonts();
        fonts.sort();
        QCOMPARE(fonts, QStringList({QStringLiteral("LiberationSans"),
                                     QStringLiteral("LiberationSans-Bold")}));
        QCOMPARE(own.fonts().size(), fonts.size());
        QCOMPARE(elsewhere.size(0), own.size(0));
        QCOMPARE(elsewhere.pages(), own.pages());
    }
};

QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
