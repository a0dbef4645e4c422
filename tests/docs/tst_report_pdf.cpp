// The report document: cell formats by column key, and the document read back from the PDF.

#include "pdf_check.h"

#include "base/format.h"
#include "doc/block.h"
#include "report/report_pdf.h"
#include "screens/reports/data/report_values.h"
#include "session/meta.h"
#include "testing.h"

#include <QtTest>

namespace {

json::object obj(const QByteArray &text)
{
    return json::parse(text).get_object();
}

const json::object kShop =
    obj(R"({"shop_name":"Sai Mobile Point","address":"Laxmi Road","city":"Pune",
    "state_code":"27","pincode":"411002","mobile":"9876543210","gstin":"27AAKFS4821M1ZQ"})");

QByteArray render(const json::object &data, const json::object &shop = kShop,
                  QDate from = QDate(2024, 11, 1), QDate to = QDate(2024, 11, 30),
                  const QString &title = QStringLiteral("Sales"))
{
    return testing::await(ReportPdf::build(data, from, to, shop, title));
}

} // namespace

class TestReportPdf : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init()
    {
        env->reset();
        Meta::data = obj(R"({"states":[{"code":"27","name":"Maharashtra"}],
            "payment_modes":[{"key":"cash","label":"Cash"},{"key":"upi","label":"UPI"}]})");
    }

    void moneyKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("money");
        for (const char *k :
             {"taxable", "grand_total", "balance_due", "paid_amount", "stock_value", "net", "cgst",
              "net_sales", "output_gst", "due_date", "total_qty", "margin", "cost_price"})
            QTest::newRow(k) << QString::fromLatin1(k) << true;
        for (const char *k : {"gst_percent", "discount_percent", "gstin", "gst_rate", "qty",
                              "Total", "customer_gstin", "invoice_no", ""})
            QTest::newRow(k) << QString::fromLatin1(k) << false;
    }
    void moneyKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, money);
        QCOMPARE(ReportPdf::_isMoneyKey(key), money);
    }

    // Codes a document never breaks and the screen never takes for a name: by what the key
    // names, whatever its case, so that a name or an amount whose key merely holds such a word
    // is not taken for one.
    void identifierKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("identifier");
        for (const char *k : {"gstin",
                              "customer_gstin",
                              "GSTIN",
                              "Supplier_GSTIN",
                              "gstin_no",
                              "invoice_no",
                              "INVOICE_NO",
                              "bill_no",
                              "credit_note_no",
                              "bill_number",
                              "Invoice_Number",
                              "invoice",
                              "against_invoice",
                              "imei",
                              "imei_1",
                              "imei2",
                              "hsn",
                              "hsn_code",
                              "HSN_Code",
                              "sac",
                              "sac_code",
                              "item_hsn"})
            QTest::newRow(k) << QString::fromLatin1(k) << true;
        for (const char *k : {"gstin_legal_name",
                              "qty_no",
                              "amount_no",
                              "AMOUNT_NO",
                              "total_number",
                              "quantity_number",
                              "billed_by",
                              "bills",
                              "invoices",
                              "invoice_date",
                              "invoice_total",
                              "credit_notes",
                              "notes",
                              "customer",
                              "supplier_name",
                              "status",
                              "number_of_items",
                              "phone",
                              "no_tax",
                              "hsn_description",
                              "no",
                              ""})
            QTest::newRow(k) << QString::fromLatin1(k) << false;
    }
    void identifierKeys()
    {
        QFETCH(QString, key);
        QFETCH(bool, identifier);
        QCOMPARE(reports::isIdentifierColumn(key), identifier);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("value"); // a JSON value; empty for none
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << "total" << QByteArray() << "";
        QTest::newRow("null") << "total" << QByteArray("null") << "";
        QTest::newRow("money") << "grand_total" << QByteArray("123456") << "Rs. 1,23,456.00";
        QTest::newRow("money as text") << "total" << QByteArray(R"("₹1,200")") << "Rs. 1,200";
        QTest::newRow("date") << "invoice_date" << QByteArray(R"("2024-11-05")") << "05 Nov 2024";
        QTest::newRow("money before date") << "due_date" << QByteArray("5") << "Rs. 5.00";
        QTest::newRow("not a date") << "date" << QByteArray(R"("soon")") << "soon";
        QTest::newRow("gst rate") << "gst_rate" << QByteArray("18") << "18%";
        QTest::newRow("percent") << "discount_percent" << QByteArray("12.5") << "12.5%";
        QTest::newRow("gstin") << "gstin" << QByteArray(R"("27AAKFS4821M1ZQ")")
                               << "27AAKFS4821M1ZQ";
        QTest::newRow("count") << "qty" << QByteArray("3") << "3";
        QTest::newRow("capital Total") << "Total" << QByteArray("3") << "3";
        QTest::newRow("flag") << "active" << QByteArray("true") << "true";
    }
    void cells()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        const json::value v = value.isEmpty() ? json::value() : json::parse(value);
        QCOMPARE(ReportPdf::_cell(key, value.isEmpty() ? nullptr : &v), text);
    }

    void periods()
    {
        QCOMPARE(ReportPdf::_period(QDate(2024, 11, 5), QDate(2024, 11, 5)),
                 QStringLiteral("05 Nov 2024"));
        QCOMPARE(ReportPdf::_period(QDate(2024, 11, 1), QDate(2024, 11, 30)),
                 QStringLiteral("01 Nov 2024 to 30 Nov 2024"));
    }

    void emptyReport()
    {
        pdfcheck::Pdf pdf(render(json::object{}));
        QCOMPARE(pdf.pages(), 1);
        QCOMPARE(qRound(pdf.size().width() * 100), 59528);
        const QString text = pdfcheck::squeeze(pdf.all());
        for (const char *expected :
             {"SAIMOBILEPOINT", "LaxmiRoad,Pune,Maharashtra,411002", "Ph:9876543210",
              "GSTIN:27AAKFS4821M1ZQ", "SALESREPORT", "01Nov2024to30Nov2024",
              "Nodataforthisperiod.", "GeneratedbyVelmoraon", "Page1of1"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        const auto info = pdfcheck::pdfinfo(pdf.fileName());
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("Sales report"));
        QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Sai Mobile Point"));
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Velmora"));
        QCOMPARE(info.value(QStringLiteral("Page size")),
                 QStringLiteral("595.28 x 841.89 pts (A4)"));
    }

    void pagesKnowTheirNumberAndCount()
    {
        json::array rows;
        for (int i = 0; i < 150; ++i)
            rows.push_back(json::object{{"id", i},
                                        {"invoice_no", "INV-" + std::to_string(i)},
                                        {"invoice_date", "2024-11-05"},
                                        {"total", 1180}});
        pdfcheck::Pdf pdf(render(json::object{{"rows", rows}}, json::object{}));
        const int n = pdf.pages();
        QVERIFY(n >= 3);
        for (int i = 0; i < n; ++i) {
            const QString text = pdfcheck::squeeze(pdf.text(i));
            QVERIFY2(text.contains(QStringLiteral("Page%1of%2").arg(i + 1).arg(n)),
                     qPrintable(text.left(200)));
            // The running header from the second page on; the table's header on every page.
            QCOMPARE(text.startsWith(QStringLiteral("|Salesreport")), i > 0);
            QVERIFY(text.contains(QStringLiteral("InvoicenoInvoicedateTotal")));
        }
        const QString all = pdfcheck::squeeze(pdf.all());
        QVERIFY(pdfcheck::squeeze(pdf.text(0)).startsWith(QStringLiteral("VelmoraSALESREPORT")));
        QVERIFY(all.contains(QStringLiteral("Details(150)")));
        QVERIFY(all.contains(QStringLiteral("05Nov2024")));
        QVERIFY(!all.contains(QStringLiteral("Id")));
        QVERIFY(all.contains(QStringLiteral("TotalRs.1,77,000.00")));
    }

    void sectionsAndTotals()
    {
        const json::object data = obj(R"({
            "summary":[{"label":"Total sales","value":123456},{"label":"Bills","value":3},{"label":"Top seller","value":"Redmi 13C"},"skip"],
            "payment_modes":{"cash":"50","upi":30,"wallet":"x"},
            "rows":{"by_rate":[{"gst_rate":18,"taxable":"1200","cgst":90,"note":{"a":1}},{"gst_rate":12.5,"taxable":1000,"cgst":75}],
                    "b2c":[],"heads":[{"head":"IGST","net":10}],"lines_text":[{"total":"₹ 5","name":"x"}],
                    "one":[{"only":5},{"only":6}]}})");
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(render(data)).all());
        for (const char *expected :
             {"Summary", "TotalsalesRs.1,23,456.00", "Bills3", "TopsellerRedmi13C", "Paymentmodes",
              "ModeShareAmount", "Cash62.5%Rs.50.00", "UPI37.5%Rs.30.00", "wallet0.0%Rs.0.00",
              "Total100%Rs.80.00", "ByGSTrate(2)", "GstrateTaxableCgst", "18%1200Rs.90.00",
              "12.5%Rs.1,000.00Rs.75.00", "TotalRs.165.00",
              "GSTpayable(Output-Creditnotes-Input=Net)(1)", "Linestext(1)", "Rs.5", "One(2)"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("B2c")));
        QVERIFY(!text.contains(QStringLiteral("Note")));
        QVERIFY(!text.contains(QStringLiteral("₹")));
        // The taxable column's first value is text: no total for it. "Total" appears for the
        // figure, the payment modes, the rate and head sections and the "total" column's
        // header; the column of texts and the one-column section get no totals row.
        QVERIFY(!text.contains(QStringLiteral("Rs.2,200.00")));
        QVERIFY(text.contains(QStringLiteral("TotalRs.10.00")));
        QCOMPARE(text.count(QStringLiteral("Total")), 5);
        QVERIFY(text.contains(QStringLiteral("One(2)Only56")));
    }

    // A column that first appears in a later row comes after the others; the rows before it
    // have an empty cell there. Only money columns with a figure in the first row are totalled:
    // "paid" is money, but the first row has none, so it gets no total.
    void columnThatAppearsLater()
    {
        const json::object data = obj(R"({"rows":[{"invoice_no":"A1","total":100},
            {"invoice_no":"A2","total":50,"paid":5},
            {"invoice_no":"A3","total":25,"paid":"2"}]})");
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(render(data)).all());
        QVERIFY2(text.contains(QStringLiteral(
                     "InvoicenoTotalPaidA1Rs.100.00A2Rs.50.00Rs.5.00A3Rs.25.002TotalRs.175.00")),
                 qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("Rs.7.00")));
    }

    // A column with a number in its first row is set to the right: its figures end together,
    // while a text column's cells start together.
    void numbersEndTogether()
    {
        const json::object data = obj(R"({"rows":[
            {"invoice_no":"A1","customer":"Rohan Gaikwad","total":100},
            {"invoice_no":"A2","customer":"Om","total":152999}]})");
        pdfcheck::Pdf pdf(render(data));
        QVERIFY(pdf.ok());
        const QRectF shortFigure = pdf.where(0, QStringLiteral("100.00"));
        const QRectF longFigure = pdf.where(0, QStringLiteral("1,52,999.00"));
        const QRectF longName = pdf.where(0, QStringLiteral("Rohan Gaikwad"));
        const QRectF shortName = pdf.where(0, QStringLiteral("Om"));
        QVERIFY(!shortFigure.isEmpty() && !longFigure.isEmpty());
        QVERIFY(!longName.isEmpty() && !shortName.isEmpty());
        QVERIFY(std::abs(shortFigure.right() - longFigure.right()) < 1);
        QVERIFY(longFigure.left() < shortFigure.left() - 10);
        QVERIFY(std::abs(longName.left() - shortName.left()) < 1);
    }

    // Sections whose lists hold no records (or records without a column) never break the
    // document: no section for the first, an empty table for the second.
    void sectionsWithoutRecords_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QStringList>("absent");
        QTest::newRow("numbers only") << QByteArray(R"({"rows":{"b2c":[1]}})")
                                      << QStringList{"Nodataforthisperiod."} << QStringList{"B2c"};
        QTest::newRow("beside a real section")
            << QByteArray(
                   R"({"rows":{"b2c":[1,"x",null],"by_rate":[{"gst_rate":18,"taxable":100}]}})")
            << QStringList{"ByGSTrate(1)", "18%Rs.100.00"} << QStringList{"B2c", "Nodata"};
        QTest::newRow("list of numbers")
            << QByteArray(R"({"rows":[1,2]})") << QStringList{"Nodataforthisperiod."}
            << QStringList{"Details"};
        QTest::newRow("records without columns")
            << QByteArray(R"({"rows":{"b2c":[{},{"id":4},{"x":[1]}]}})") << QStringList{"B2c(3)"}
            << QStringList{"Nodata"};
    }
    void sectionsWithoutRecords()
    {
        QFETCH(QByteArray, data);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, absent);
        pdfcheck::Pdf pdf(render(obj(data)));
        QVERIFY(pdf.ok());
        const QString text = pdfcheck::squeeze(pdf.all());
        for (const QString &s : shown)
            QVERIFY2(text.contains(s), qPrintable(text));
        for (const QString &s : absent)
            QVERIFY2(!text.contains(s), qPrintable(text));
    }

    // The GST payable section: each head's output, credit notes, input and net are amounts,
    // numbers or numeric text, with their totals; the head's name stays text.
    void gstPayableInTheAmountFormat()
    {
        const json::object data = obj(R"({"rows":{"heads":[
            {"head":"IGST","output":7626.81,"credit_notes":0.0,"input":4978.8,"net":2648.01},
            {"head":"CGST","output":"1200.5","credit_notes":"10","input":"0","net":"1190.5"}]}})");
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(render(data)).all());
        for (const char *expected :
             {"GSTpayable(Output-Creditnotes-Input=Net)(2)", "HeadOutputCreditnotesInputNet",
              "IGSTRs.7,626.81Rs.0.00Rs.4,978.80Rs.2,648.01",
              "CGSTRs.1,200.50Rs.10.00Rs.0.00Rs.1,190.50",
              "TotalRs.8,827.31Rs.10.00Rs.4,978.80Rs.3,838.51"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("7626.81")));
        QVERIFY(!text.contains(QStringLiteral("0.0R")));
    }

    // A title that says "Report" already takes no second one: not in the banner, the running
    // header or the file's title.
    void reportSaidOnce_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name"); // as the running header and the file's title say it
        QTest::newRow("register") << "Sales Register"
                                  << "Sales Register report";
        QTest::newRow("says report") << "Stock Report"
                                     << "Stock Report";
        QTest::newRow("in small letters") << "profit report"
                                          << "profit report";
        QTest::newRow("a word ending in report") << "Cash Nonreport"
                                                 << "Cash Nonreport report";
    }
    void reportSaidOnce()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        json::array rows;
        for (int i = 0; i < 80; ++i)
            rows.push_back(json::object{{"invoice_no", "INV-" + std::to_string(i)}, {"total", 5}});
        pdfcheck::Pdf pdf(render(json::object{{"rows", rows}}, kShop, QDate(2024, 11, 1),
                                 QDate(2024, 11, 30), title));
        QVERIFY(pdf.pages() >= 2);
        QVERIFY(pdfcheck::squeeze(pdf.text(0))
                    .contains(QStringLiteral("PH:9876543210GSTIN:27AAKFS4821M1ZQ") +
                                  pdfcheck::squeeze(name.toUpper()) + QStringLiteral("01Nov2024"),
                              Qt::CaseInsensitive));
        QVERIFY2(pdfcheck::squeeze(pdf.text(1))
                     .startsWith(pdfcheck::squeeze(QStringLiteral("Sai Mobile Point | ") + name) +
                                 QStringLiteral("01Nov2024")),
                 qPrintable(pdf.text(1).left(80)));
        QCOMPARE(pdfcheck::pdfinfo(pdf.fileName()).value(QStringLiteral("Title")), name);
        // The file's name is the title's own, which says "Report" once.
        QCOMPARE(ReportPdf::fileName(title, QDate(2024, 11, 1), QDate(2024, 11, 30)),
                 QStringLiteral("Velmora_") + QString(title).replace(u' ', u'_') +
                     QStringLiteral("_2024-11-01_to_2024-11-30.pdf"));
    }

    void zeroPaymentModes()
    {
        const QString text = pdfcheck::squeeze(
            pdfcheck::Pdf(render(obj(R"({"payment_modes":{"cash":0,"upi":"0"}})"))).all());
        QVERIFY(text.contains(QStringLiteral("Cash0%Rs.0.00")));
        QVERIFY(text.contains(QStringLiteral("UPI0%Rs.0.00")));
        QVERIFY(text.contains(QStringLiteral("Total100%Rs.0.00")));
    }

    void oneDayAndDetails()
    {
        const QString text = pdfcheck::squeeze(
            pdfcheck::Pdf(
                render(
                    obj(R"({"rows":[{"invoice_no":"A","total":5},{"invoice_no":"B","total":7}]})"),
                    kShop, QDate(2024, 11, 5), QDate(2024, 11, 5)))
                .all());
        QVERIFY(text.contains(QStringLiteral("SALESREPORT05Nov2024")));
        QVERIFY(!text.contains(QStringLiteral("to")));
        QVERIFY(text.contains(QStringLiteral("Details(2)")));
        QVERIFY(text.contains(QStringLiteral("TotalRs.12.00")));
    }

    // A summary figure of crores, too wide for its card at the card's size, keeps its one line
    // inside the card, set smaller: "Rs." never stands over its digits. It is never set below
    // the least size a report prints; a figure wider still widens its card.
    void summaryFigureStaysWhole_data()
    {
        QTest::addColumn<QByteArray>("figure");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("inCard"); // fits the card's 125 points at the least size
        QTest::newRow("crores") << QByteArray(R"({"label":"Total sales","value":5943300000})")
                                << ReportPdf::rs(5943300000.0) << true;
        QTest::newRow("a lakh crore")
            << QByteArray(R"({"label":"Sales after returns","value":-1500000000000.5})")
            << ReportPdf::rs(-1500000000000.5) << true;
        QTest::newRow("past any shop")
            << QByteArray(R"({"label":"Stock value","value":-15000000000000000})")
            << ReportPdf::rs(-15000000000000000.0) << false;
        QTest::newRow("a count") << QByteArray(R"({"label":"Phones sold","value":123456789012})")
                                 << common::countText(123456789012.0, QStringLiteral("Phones sold"))
                                 << true;
        QTest::newRow("a figure as text")
            << QByteArray(R"({"label":"Stock value","value":"5943300000000.25"})")
            << QStringLiteral("5943300000000.25") << true;
    }
    void summaryFigureStaysWhole()
    {
        QFETCH(QByteArray, figure);
        QFETCH(QString, shown);
        QFETCH(bool, inCard);
        json::object data;
        data["summary"] = json::array{obj(figure), obj(R"({"label":"Bills","value":3})")};
        pdfcheck::Pdf pdf(render(data));
        const QString page = pdf.text(0);
        QVERIFY2(page.contains(shown), qPrintable(page));
        const QStringList pieces = shown.split(u' ');
        const QList<QRectF> at = pdf.whereInOrder(0, pieces);
        QVERIFY(!at.front().isEmpty() && !at.back().isEmpty());
        // On one line: the last piece's middle within the first piece's height.
        const double middle = at.back().center().y();
        QVERIFY2(middle > at.front().top() && middle < at.front().bottom(), qPrintable(page));
        // Set no smaller than the report's least size, 7.5 points: as tall as the card's label
        // of 8 points, within the rounding of its box.
        const QRectF label = pdf.whereInOrder(0, {QStringLiteral("Bills")}).front();
        QVERIFY2(at.front().height() >= label.height() * 7.5 / 8 - 0.5,
                 qPrintable(
                     QStringLiteral("%1 against %2").arg(at.front().height()).arg(label.height())));
        // The first card stands at the left margin, 125 wide with 9 of padding, or wider for a
        // figure that needs it; the figure ends inside the page either way.
        const double right = at.back().right();
        const double room = 28 + 125 - 9;
        QVERIFY2(inCard ? right <= room + 0.5 : right > room && right < 595 - 28,
                 qPrintable(QString::number(right)));
    }

    // A cell taller than a page is cut off there with "…"; the rows after it print.
    void aHugeCellDoesNotStopTheReport()
    {
        json::array rows;
        rows.push_back(json::object{{"invoice_no", "FIRSTROW"}, {"total", 5}});
        rows.push_back(json::object{
            {"invoice_no", json::js(QStringLiteral("Long ").repeated(4000))}, {"total", 6}});
        rows.push_back(json::object{{"invoice_no", "LASTROW"}, {"total", 7}});
        pdfcheck::Pdf pdf(render(json::object{{"rows", rows}}));
        QVERIFY(pdf.pages() >= 2);
        const QString text = pdfcheck::squeeze(pdf.all());
        QVERIFY(text.contains(QStringLiteral("FIRSTROW")));
        QVERIFY(text.contains(QStringLiteral("LASTROW")));
        QVERIFY(text.contains(QStringLiteral("…")));
        QVERIFY(text.contains(QStringLiteral("TotalRs.18.00")));
    }

    void summaryThatIsNotAListFails()
    {
        bool failed = false;
        try {
            render(obj(R"({"summary":{"label":"x"}})"));
        } catch (const doc::DocumentError &) {
            failed = true;
        }
        QVERIFY(failed);
        // Other members of the wrong kind are only ignored.
        pdfcheck::Pdf pdf(render(obj(R"({"summary":null,"payment_modes":[1],"rows":"x"})")));
        QVERIFY(pdfcheck::squeeze(pdf.all()).contains(QStringLiteral("Nodataforthisperiod.")));
    }
};

QTEST_MAIN(TestReportPdf)
#include "tst_report_pdf.moc"
