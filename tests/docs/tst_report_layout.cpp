// The report's table layout read back from the PDF: how many pages a fixed register takes, and
// that text columns keep room for their text when amounts and dates crowd the page.

#include "pdf_check.h"

#include "invoice/invoice_pdf.h"
#include "report/report_pdf.h"
#include "session/meta.h"
#include "testing.h"

#include <QtTest>
#include <array>
#include <cmath>

namespace {

const json::object kShop{{"shop_name", "Sai Mobile Point"},
                         {"address", "Laxmi Road"},
                         {"city", "Pune"},
                         {"state_code", "27"},
                         {"pincode", "411002"},
                         {"mobile", "9876543210"},
                         {"gstin", "27AAKFS4821M1Z3"}};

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
        // Which face "Helvetica" finds depends on the fonts a machine has; page counts are
        // pinned against the documents' own Noto Sans.
        QVERIFY(InvoicePdf::_fonts());
        QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Noto Sans"));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Helvetica"))).family(),
                 QStringLiteral("Noto Sans"));
    }
    void init()
    {
        env->reset();
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}}}}};
    }

    // 400 rows of nine columns: every row on one line but the few whose customer has three
    // words, so the register takes as many pages as its rows need and no more.
    void registerPageCount()
    {
        pdfcheck::Pdf pdf(render(salesRegister(400)));
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.pages(), 13);
        // A full page of the body holds more than 30 rows.
        QVERIFY(pdf.text(1).count(QStringLiteral("SMP/24-25/")) > 30);
    }

    // With five amount columns the table is wider than the page: the amounts give up a little
    // (their widest cells set smaller) before the customer column wraps, and the customer
    // column keeps room for its two-word names instead of shrinking to its longest word.
    void textColumnsKeepRoom_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::newRow("two words") << "Priya Kulkarni";
        QTest::newRow("two longer words") << "Mahesh Kulkarni";
        QTest::newRow("hyphenated") << "Walk-in";
    }
    void textColumnsKeepRoom()
    {
        QFETCH(QString, customer);
        const QString text = pdfcheck::Pdf(render(salesRegister(40))).all();
        // Read back on one line: no line break between the words.
        QVERIFY2(text.contains(customer), qPrintable(customer));
        // And the amounts of lakhs are still whole: "Rs." stays with its number.
        QVERIFY(text.contains(QStringLiteral("Rs. 1,52,999.00")));
        QVERIFY(text.contains(QStringLiteral("Rs. 1,29,660.17")));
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
        QStringList pages;
        for (int i = 0; i < pdf.pages(); ++i)
            pages << pdf.text(i);
        for (const json::value &bill : bills) {
            QStringList cells;
            for (const auto &kv : bill.as_object())
                if (kv.key() != "id" && kv.key() != "customer")
                    cells << ReportPdf::_cell(json::qs(kv.key()), &kv.value());
            qsizetype page = 0;
            while (page < pages.size() && !pages[page].contains(cells.front()))
                ++page;
            QVERIFY2(page < pages.size(), qPrintable(cells.front()));
            const QList<QRectF> at = pdf.whereInOrder(int(page), cells);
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
};

QTEST_MAIN(TestReportLayout)
#include "tst_report_layout.moc"
