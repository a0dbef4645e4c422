// The faces every document is set in, read back from the PDFs: the bills in the program's own
// Noto Sans, the report in the Helvetica stand-in it carries (Liberation Sans), neither in the
// other's; and the faces loaded safely when a report is laid out on its worker thread while a
// bill is built on the window's thread, both the first documents of their faces.

#include "pdf_check.h"

#include "doc/faces.h"
#include "invoice/invoice_pdf.h"
#include "report/report_pdf.h"
#include "screens/reports/report_document.h"
#include "session/meta.h"
#include "testing.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

json::object obj(const QByteArray &text)
{
    return json::parse(text).get_object();
}

const json::object kShop = obj(
    R"({"id":7,"shop_name":"Sai Mobiles","address":"Laxmi Road","city":"Pune","pincode":"411002",
    "state_code":"27","mobile":"9876543210","gstin":"27AAKFS4821M1ZQ","upi_id":"sai@okicici",
    "bank_details":"HDFC Bank A/c 5020","invoice_terms":"No returns.","logo_url":""})");

json::object bill(int lines)
{
    json::object b = obj(R"({"invoice_no":"INV/9","invoice_date":"2024-11-18","due":0,
        "customer":{"name":"Priya Kulkarni","address":"Karve Nagar, Pune","state_code":"27"},
        "payments":[{"mode":"cash","amount":1180}]})");
    json::array items;
    for (int i = 1; i <= lines; ++i)
        items.push_back(json::object{{"name", "Phone " + std::to_string(i)},
                                     {"hsn", "85171300"},
                                     {"gst_percent", 18},
                                     {"qty", 1},
                                     {"rate", 1180},
                                     {"taxable", 1000},
                                     {"cgst", 90},
                                     {"sgst", 90},
                                     {"total", 1180}});
    b["items"] = items;
    b["taxable"] = 1000.0 * lines;
    b["cgst"] = 90.0 * lines;
    b["sgst"] = 90.0 * lines;
    b["total"] = 1180.0 * lines;
    b["paid"] = 1180.0 * lines;
    return b;
}

// A register long enough that laying it out takes a while, with a rupee sign in a text cell.
json::object report(int rows)
{
    json::array list;
    for (int i = 1; i <= rows; ++i)
        list.push_back(json::object{{"invoice_no", "SMP/" + std::to_string(i)},
                                    {"customer", "Priya Kulkarni"},
                                    {"total", 1180 + i},
                                    {"note", "₹50 off"}});
    return json::object{{"summary", json::array{obj(R"({"label":"Total sales","value":125000})")}},
                        {"rows", list}};
}

const QStringList kNoto{QStringLiteral("NotoSans-Bold"), QStringLiteral("NotoSans-Regular")};
const QStringList kLiberation{QStringLiteral("LiberationSans"),
                              QStringLiteral("LiberationSans-Bold")};

QStringList sortedFonts(pdfcheck::Pdf &pdf)
{
    QStringList fonts = pdf.fonts();
    fonts.sort();
    return fonts;
}

} // namespace

class TestDocumentFaces : public QObject {
    Q_OBJECT
    testing::Env env;
    // Font files loaded from here stay in the font database for the rest of the run.
    QTemporaryDir fontCopies;

    QByteArray reportPdf(const json::object &data)
    {
        return ReportPdf::render(data, QDate(2024, 11, 1), QDate(2024, 11, 30), kShop,
                                 QStringLiteral("Sales Register"));
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        Meta::data = obj(R"({"states":[{"code":"27","name":"Maharashtra"}],
            "payment_modes":[{"key":"cash","label":"Cash"}]})");
    }

    void eachDocumentInItsFace_data()
    {
        QTest::addColumn<QString>("document");
        QTest::addColumn<QStringList>("fonts");
        QTest::addColumn<QString>("money");
        QTest::newRow("A4, one page") << "one page" << kNoto << "₹1,180.00";
        QTest::newRow("A4, pages") << "pages" << kNoto << "₹17,700.00";
        QTest::newRow("roll") << "roll" << kNoto << "₹ 1,180.00";
        QTest::newRow("report") << "report" << kLiberation << "Rs. 1,25,000.00";
    }
    void eachDocumentInItsFace()
    {
        QFETCH(QString, document);
        QFETCH(QStringList, fonts);
        QFETCH(QString, money);
        QByteArray bytes;
        if (document == QLatin1String("report"))
            bytes = reportPdf(report(20));
        else if (document == QLatin1String("roll"))
            bytes = testing::await(InvoicePdf::buildThermal(bill(1), kShop));
        else
            bytes = testing::await(
                InvoicePdf::build(bill(document == QLatin1String("pages") ? 15 : 1), kShop));
        pdfcheck::Pdf pdf(bytes);
        QVERIFY(pdf.ok());
        QCOMPARE(sortedFonts(pdf), fonts);
        QVERIFY2(pdf.all().contains(money), qPrintable(pdf.all().left(2000)));
        // The report writes "Rs." for the sign, even where a text cell holds one.
        QCOMPARE(pdf.all().contains(QStringLiteral("₹")), document != QLatin1String("report"));
    }

    // A report whose own face cannot be loaded is set in the bills' face, still the program's
    // own and the same on every machine; it still writes "Rs.".
    void aReportWithoutItsFace()
    {
        const QStringList liberation = doc::helveticaFiles;
        doc::helveticaFiles = {liberation.at(0), QStringLiteral("/nonexistent/Bold.ttf")};
        pdfcheck::Pdf pdf(reportPdf(report(20)));
        doc::helveticaFiles = liberation;
        QVERIFY(pdf.ok());
        QCOMPARE(sortedFonts(pdf), kNoto);
        QVERIFY(pdf.all().contains(QStringLiteral("Rs. 1,25,000.00")));
        QVERIFY(!pdf.all().contains(QStringLiteral("₹")));
    }

    // The first report and the first bill of the run meet: the report is laid out on its worker
    // thread while the bill is built on this one. Both load their faces for the first time
    // (copies of the program's font files under names not loaded before), and both documents
    // come out whole in their own faces.
    void aReportAndABillAtTheSameTime()
    {
        QVERIFY(fontCopies.isValid());
        auto copy = [&](const QString &from) {
            const QString to = fontCopies.filePath(QFileInfo(from).fileName());
            QFile::copy(from, to);
            return to;
        };
        const QStringList noto = InvoicePdf::_fontFiles;
        const QStringList liberation = doc::helveticaFiles;
        InvoicePdf::_fontFiles = {copy(noto.at(0)), copy(noto.at(1))};
        doc::helveticaFiles = {copy(liberation.at(0)), copy(liberation.at(1))};

        // Started first: its worker thread runs while the bill is built here.
        auto reply = std::make_shared<const json::value>(report(1500));
        QCoro::Task<QByteArray> making =
            reports::buildPdf(reply, DateRange{QDate(2024, 11, 1), QDate(2024, 11, 30)}, kShop,
                              QStringLiteral("Sales Register"));
        const QByteArray billBytes = testing::await(InvoicePdf::build(bill(15), kShop));
        const QByteArray reportBytes = testing::await(std::move(making));
        InvoicePdf::_fontFiles = noto;
        doc::helveticaFiles = liberation;

        pdfcheck::Pdf billPdf(billBytes);
        QVERIFY(billPdf.ok());
        QCOMPARE(sortedFonts(billPdf), kNoto);
        QVERIFY(pdfcheck::squeeze(billPdf.all()).contains(QStringLiteral("TOTAL₹17,700.00")));
        pdfcheck::Pdf reportPdf(reportBytes);
        QVERIFY(reportPdf.ok());
        QVERIFY(reportPdf.pages() > 10);
        QCOMPARE(sortedFonts(reportPdf), kLiberation);
        QVERIFY(pdfcheck::squeeze(reportPdf.all()).contains(QStringLiteral("SMP/1500")));
        QCOMPARE(reports::buildsRunning(), 0);
    }
};

QTEST_MAIN(TestDocumentFaces)
#include "tst_document_faces.moc"
