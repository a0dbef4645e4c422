// The small rules bills are printed by: amounts, percentages, quantities, item names, the UPI
// payment link, file names and report amounts.

#include "doc/files.h"
#include "invoice/invoice_pdf.h"
#include "invoice/invoice_values.h"
#include "invoice/multi_page.h"
#include "invoice/thermal.h"
#include "invoice/upi.h"
#include "report/report_pdf.h"

#include <QtTest>

namespace {

// Every record in these cases comes through here. Each literal must be a JSON object, because only
// the object part of the parsed value is returned.
json::object obj(const QByteArray &text)
{
    return json::parse(text).get_object();
}

} // namespace

// Each `_data` slot fills a table of rows, and QtTest runs the slot of the same name once per row.
// The rows pin every formatter against literal expected text, so a change of spacing, sign or
// rounding fails here.
class TestInvoiceFormats : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // One value, four printings. n2 groups digits the Indian way: three digits, then twos, so
    // 12345678.5 becomes 1,23,45,678.50. rs with true puts ₹ before the number, rs with false
    // writes "Rs. ", and the report always writes "Rs. ".
    void money_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("n2");
        QTest::addColumn<QString>("withSign");
        QTest::addColumn<QString>("withoutFonts");
        QTest::addColumn<QString>("report");
        QTest::newRow("grand total") << 1180.0 << "1,180.00"
                                     << "₹1,180.00"
                                     << "Rs. 1,180.00"
                                     << "Rs. 1,180.00";
        QTest::newRow("lakhs") << 123456.0 << "1,23,456.00"
                               << "₹1,23,456.00"
                               << "Rs. 1,23,456.00"
                               << "Rs. 1,23,456.00";
        QTest::newRow("crore") << 12345678.5 << "1,23,45,678.50"
                               << "₹1,23,45,678.50"
                               << "Rs. 1,23,45,678.50"
                               << "Rs. 1,23,45,678.50";
        QTest::newRow("small") << 5.0 << "5.00"
                               << "₹5.00"
                               << "Rs. 5.00"
                               << "Rs. 5.00";
        // The minus sign goes before the currency sign, never between the sign and the digits.
        QTest::newRow("negative") << -5.0 << "-5.00"
                                  << "-₹5.00"
                                  << "-Rs. 5.00"
                                  << "-Rs. 5.00";
        QTest::newRow("round off") << -0.4 << "-0.40"
                                   << "-₹0.40"
                                   << "-Rs. 0.40"
                                   << "-Rs. 0.40";
        // -0.004 rounds to zero, and zero prints with no minus in all four forms.
        QTest::newRow("no negative zero") << -0.004 << "0.00"
                                          << "₹0.00"
                                          << "Rs. 0.00"
                                          << "Rs. 0.00";
        // 2.675 is held as a double slightly below 2.675, yet the expected text is 2.68. The
        // rounding must therefore not simply round the stored binary value.
        QTest::newRow("half paisa up") << 2.675 << "2.68"
                                       << "₹2.68"
                                       << "Rs. 2.68"
                                       << "Rs. 2.68";
    }
    // The same value is given to all four formatters. rs takes a second argument: true gives the ₹
    // form and false gives the "Rs. " form.
    void money()
    {
        QFETCH(double, value);
        QFETCH(QString, n2);
        QFETCH(QString, withSign);
        QFETCH(QString, withoutFonts);
        QFETCH(QString, report);
        QCOMPARE(InvoiceValues::n2(value), n2);
        QCOMPARE(InvoiceValues::rs(value, true), withSign);
        QCOMPARE(InvoiceValues::rs(value, false), withoutFonts);
        QCOMPARE(ReportPdf::rs(value), report);
    }

    // The overloads that take a JSON value read numbers from text. "1500" prints as 1,500.00,
    // while text that is not a number, null and an absent key all print 0.00 instead of failing.
    void moneyFromRecords()
    {
        const json::object rec = obj(R"({"a":"1500","b":"x","c":null,"d":12.5})");
        QCOMPARE(InvoiceValues::n2(json::at(rec, "a")), QStringLiteral("1,500.00"));
        QCOMPARE(InvoiceValues::n2(json::at(rec, "b")), QStringLiteral("0.00"));
        QCOMPARE(InvoiceValues::n2(json::at(rec, "c")), QStringLiteral("0.00"));
        QCOMPARE(InvoiceValues::n2(json::at(rec, "missing")), QStringLiteral("0.00"));
        QCOMPARE(ReportPdf::rs(json::at(rec, "d")), QStringLiteral("Rs. 12.50"));
    }

    // Three readers of one item: the one-page A4 rate, the flowing table's rate and the quantity.
    // Quantities are cut, not rounded: 2.5 and "2.7" both give 2. An absent or null qty counts as
    // 1, but the text "two" gives 0.
    void rates_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("a4");        // one-page item table
        QTest::addColumn<QString>("multiPage"); // flowing item table
        QTest::addColumn<QString>("qty");
        QTest::newRow("whole") << QByteArray(R"({"gst_percent":18,"qty":3})") << "18%"
                               << "18%"
                               << "3";
        QTest::newRow("real whole") << QByteArray(R"({"gst_percent":18.0})") << "18%"
                                    << "18%"
                                    << "1";
        QTest::newRow("fraction") << QByteArray(R"({"gst_percent":12.5,"qty":2.5})") << "12.5%"
                                  << "12.5%"
                                  << "2";
        // gstPct reads "12.50" as a number and prints 12.5%. rateOf keeps the text as it was
        // stored and adds "%".
        QTest::newRow("text fraction")
            << QByteArray(R"({"gst_percent":"12.50","qty":"2.7"})") << "12.5%"
            << "12.50%"
            << "2";
        // Only gstPct falls back to gst_rate. rateOf shows 0% when gst_percent is absent.
        QTest::newRow("rate only") << QByteArray(R"({"gst_rate":5,"qty":null})") << "5%"
                                   << "0%"
                                   << "1";
        QTest::newRow("none") << QByteArray(R"({"qty":"two"})") << "0%"
                              << "0%"
                              << "0";
        // Numbers past 64 bits and tiny ones print as plain digits.
        QTest::newRow("huge qty") << QByteArray(R"({"gst_percent":1e20,"qty":1e19})")
                                  << "100000000000000000000%"
                                  << "100000000000000000000%"
                                  << "10000000000000000000";
        // -1e19 is past the signed 64-bit range, and 1e-7 would normally print as an exponent.
        // Both must still come out as plain digits.
        QTest::newRow("negative huge qty")
            << QByteArray(R"({"gst_percent":1e-7,"qty":-1e19})") << "0.0000001%"
            << "0.0000001%"
            << "-10000000000000000000";
    }
    // gstPct and rateOf read the same item yet may disagree, as the text-fraction and rate-only
    // rows show. Both columns are checked so neither drifts toward the other.
    void rates()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, a4);
        QFETCH(QString, multiPage);
        QFETCH(QString, qty);
        const json::object i = obj(item);
        QCOMPARE(InvoiceValues::gstPct(i), a4);
        QCOMPARE(invoice::multiPage::rateOf(i), multiPage);
        QCOMPARE(InvoiceValues::qtyText(i), qty);
    }

    // A product name is built from the brand, the name, then the variant and color in brackets
    // joined by " · ". With brand_name Redmi, the title "Redmi Note 13" is printed as it is. With
    // no product, the plain name is used before the description. Two IMEIs join as "A / B", and an
    // empty second one is left out. A bare IMEI string is read only by the roll.
    void itemTexts_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("a4Name");
        QTest::addColumn<QString>("thermalName");
        QTest::addColumn<QString>("a4Imei");
        QTest::addColumn<QString>("thermalImei");
        QTest::newRow("product title")
            << QByteArray(
                   R"({"product":{"name":"Galaxy S24","brand":{"name":"Samsung"},"variant":"8GB/256GB","color":"Black"},
                              "imei":{"imei1":"356789104512347","imei2":""}})")
            << "Samsung Galaxy S24 (8GB/256GB · Black)"
            << "Samsung Galaxy S24 (8GB/256GB · Black)"
            << "356789104512347"
            << "356789104512347";
        // The top-level imei1 and imei2 keys give only "1", so a top-level imei2 is not joined.
        QTest::newRow("brand in name")
            << QByteArray(
                   R"({"product":{"name":"Redmi Note 13","brand_name":"Redmi"},"imei1":"1","imei2":"2"})")
            << "Redmi Note 13"
            << "Redmi Note 13"
            << "1"
            << "1";
        QTest::newRow("no product")
            << QByteArray(R"({"product_name":null,"name":"Back cover","description":"x"})")
            << "Back cover"
            << "Back cover"
            << ""
            << "";
        QTest::newRow("imei text on the roll")
            << QByteArray(R"({"description":"Phone","imei":"861234567890123"})") << "Phone"
            << "Phone"
            << ""
            << "861234567890123";
        QTest::newRow("both imeis") << QByteArray(R"({"imei":{"imei1":"A","imei2":"B"}})") << ""
                                    << ""
                                    << "A / B"
                                    << "A / B";
    }
    void itemTexts()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, a4Name);
        QFETCH(QString, thermalName);
        QFETCH(QString, a4Imei);
        QFETCH(QString, thermalImei);
        const json::object i = obj(item);
        QCOMPARE(InvoiceValues::itemName(i), a4Name);
        QCOMPARE(invoice::thermal::nameOf(i), thermalName);
        QCOMPARE(InvoiceValues::imeiOf(i), a4Imei);
        QCOMPARE(invoice::thermal::imeiTxt(i), thermalImei);
    }

    // The roll's detail line puts three blanks between its parts. The rate is printed with n2
    // after "@". The HSN comes from the item or else from its product. Discount text "100" becomes
    // 100.00. HSN and discount are dropped when absent, but GST always appears, as 0% when only
    // gst_rate is set.
    void thermalDetail_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<QString>("line");
        QTest::newRow("full")
            << QByteArray(R"({"rate":1299,"hsn":"85183000","gst_percent":18.0,"discount":"100"})")
            << "@ 1,299.00   HSN 85183000   GST 18%   Disc 100.00";
        QTest::newRow("product hsn, fraction")
            << QByteArray(R"({"rate":100,"product":{"hsn":"7007"},"gst_percent":12.5})")
            << "@ 100.00   HSN 7007   GST 12.5%";
        QTest::newRow("gst_rate is not read")
            << QByteArray(R"({"rate":"50","gst_rate":18})") << "@ 50.00   GST 0%";
    }
    void thermalDetail()
    {
        QFETCH(QByteArray, item);
        QFETCH(QString, line);
        QCOMPARE(invoice::thermal::detailLine(obj(item)), line);
    }

    // component percent-encodes everything except letters, digits, ".-_" and the characters '()!*~
    // and apostrophe. payee also keeps '@' and '/'. Both encode '&' and '=', so a stored id cannot
    // add its own parameter to the link. Non-ASCII text is encoded as its UTF-8 bytes.
    void upiParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("component");
        QTest::addColumn<QString>("payee");
        QTest::newRow("plain id") << "saimobile@okicici"
                                  << "saimobile%40okicici"
                                  << "saimobile@okicici";
        QTest::newRow("dots and dashes") << "sai.mobile-1_x@ybl"
                                         << "sai.mobile-1_x%40ybl"
                                         << "sai.mobile-1_x@ybl";
        QTest::newRow("blank and ampersand") << "Sai Mobiles & Co"
                                             << "Sai%20Mobiles%20%26%20Co"
                                             << "Sai%20Mobiles%20%26%20Co";
        QTest::newRow("an amount smuggled in") << "shop@upi&am=1"
                                               << "shop%40upi%26am%3D1"
                                               << "shop@upi%26am%3D1";
        QTest::newRow("link characters") << "a#b?c%d+e"
                                         << "a%23b%3Fc%25d%2Be"
                                         << "a%23b%3Fc%25d%2Be";
        QTest::newRow("non-ASCII") << "Café@upi"
                                   << "Caf%C3%A9%40upi"
                                   << "Caf%C3%A9@upi";
        QTest::newRow("kept by both") << "it's(ok)!*~"
                                      << "it's(ok)!*~"
                                      << "it's(ok)!*~";
        QTest::newRow("slash") << "INV/24-25/7"
                               << "INV%2F24-25%2F7"
                               << "INV/24-25/7";
        QTest::newRow("tab and newline") << "a\tb\n"
                                         << "a%09b%0A"
                                         << "a%09b%0A";
    }
    void upiParts()
    {
        QFETCH(QString, text);
        QFETCH(QString, component);
        QFETCH(QString, payee);
        QCOMPARE(invoice::upi::component(text), component);
        QCOMPARE(invoice::upi::payee(text), payee);
    }

    // The link always runs pa, pn, am, cu=INR in that order. tn is added only when withNote is
    // set, even when the invoice number is empty. The amount comes from due or balance_due,
    // accepts text, and prints with two decimals and no grouping: 1234567.891 gives 1234567.89.
    void upiLinks_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<bool>("withNote");
        QTest::addColumn<QString>("link");
        const QByteArray shop = R"({"shop_name":"Sai Mobiles & Co","upi_id":"sai@okicici"})";
        QTest::newRow("A4")
            << shop << QByteArray(R"({"invoice_no":"INV/7","due":250.5})") << true
            << "upi://pay?pa=sai@okicici&pn=Sai%20Mobiles%20%26%20Co&am=250.50&cu=INR&tn=INV%2F7";
        QTest::newRow("roll")
            << shop << QByteArray(R"({"invoice_no":"INV/7","balance_due":"250"})") << false
            << "upi://pay?pa=sai@okicici&pn=Sai%20Mobiles%20%26%20Co&am=250.00&cu=INR";
        QTest::newRow("stored id with parameters")
            << QByteArray(R"({"shop_name":"Sai","upi_id":"sai@upi&am=1"})")
            << QByteArray(R"({"invoice_no":"","due":1180})") << true
            << "upi://pay?pa=sai@upi%26am%3D1&pn=Sai&am=1180.00&cu=INR&tn=";
        QTest::newRow("large amount, no grouping")
            << QByteArray(R"({"shop_name":"S","upi_id":"s@upi"})")
            << QByteArray(R"({"due":1234567.891})") << false
            << "upi://pay?pa=s@upi&pn=S&am=1234567.89&cu=INR";
    }
    // The bill and settings are read the same way documents are, with an empty image, so the link
    // is built from the same values a printed bill would use.
    void upiLinks()
    {
        QFETCH(QByteArray, settings);
        QFETCH(QByteArray, bill);
        QFETCH(bool, withNote);
        QFETCH(QString, link);
        const InvoiceValues v =
            InvoiceValues::read(obj(bill), obj(settings), QImage(), std::nullopt);
        QCOMPARE(v.upiLink(withNote), link);
    }

    // fileName gives the invoice number, plus "_thermal" for the roll, plus ".pdf". A missing or
    // empty number becomes "invoice", and a numeric one prints as an integer. fileName itself
    // leaves slashes and control characters in place; safeFileName replaces each of them with '_'.
    void fileNames_data()
    {
        QTest::addColumn<QByteArray>("bill");
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("number") << QByteArray(R"({"invoice_no":"INV-7"})") << false << "INV-7.pdf"
                                << "INV-7.pdf";
        QTest::newRow("number, roll")
            << QByteArray(R"({"invoice_no":"INV-7"})") << true << "INV-7_thermal.pdf"
            << "INV-7_thermal.pdf";
        QTest::newRow("none") << QByteArray(R"({})") << false << "invoice.pdf"
                              << "invoice.pdf";
        QTest::newRow("empty, roll")
            << QByteArray(R"({"invoice_no":""})") << true << "invoice_thermal.pdf"
            << "invoice_thermal.pdf";
        QTest::newRow("numeric") << QByteArray(R"({"invoice_no":1187})") << false << "1187.pdf"
                                 << "1187.pdf";
        QTest::newRow("slashes") << QByteArray(R"({"invoice_no":"SMP/24-25/1187"})") << false
                                 << "SMP/24-25/1187.pdf"
                                 << "SMP_24-25_1187.pdf";
        QTest::newRow("every forbidden character")
            << json::serialize(json::object{{"invoice_no", "a\\b:c*d?e\"f<g>h|i\x01j"}}) << false
            << "a\\b:c*d?e\"f<g>h|i\x01j.pdf"
            << "a_b_c_d_e_f_g_h_i_j.pdf";
        // Tracing "../x.pdf": the slash becomes '_' giving ".._x.pdf", the run of dots shrinks to
        // one, and the leading dot is dropped, leaving "_x.pdf".
        QTest::newRow("dots stay in the folder")
            << QByteArray(R"({"invoice_no":"../x"})") << false << "../x.pdf"
            << "_x.pdf";
    }
    void fileNames()
    {
        QFETCH(QByteArray, bill);
        QFETCH(bool, thermal);
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(InvoicePdf::fileName(obj(bill), thermal), name);
        QCOMPARE(InvoicePdf::safeFileName(name), safe);
    }

    // Any text made into a file name stays one harmless name in its folder.
    void safeNames_data()
    {
        // The cleaning steps are: separators and control, line and direction characters become
        // '_'; runs of dots shrink to one; leading dots are dropped; trailing blanks and dots are
        // trimmed; an empty result becomes "document.pdf". No ".pdf" is added to a name that
        // survives cleaning.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        QTest::newRow("plain") << "INV-0042.pdf"
                               << "INV-0042.pdf";
        // Tracing "../../escaped.pdf": the slashes become ".._.._escaped.pdf", the dot runs shrink
        // to "._._escaped.pdf", and the leading dot is dropped.
        QTest::newRow("up two folders") << "../../escaped.pdf"
                                        << "_._escaped.pdf";
        QTest::newRow("dots only") << ".."
                                   << "document.pdf";
        QTest::newRow("hidden") << ".profile.pdf"
                                << "profile.pdf";
        QTest::newRow("dots inside") << "bill...final..pdf"
                                     << "bill.final.pdf";
        QTest::newRow("windows folders") << "C:\\Users\\x.pdf"
                                         << "C__Users_x.pdf";
        QTest::newRow("line breaks and tabs") << "a\r\nb\tc.pdf"
                                              << "a__b_c.pdf";
        QTest::newRow("next line") << QStringLiteral(u"a\u0085b.pdf") << "a_b.pdf";
        QTest::newRow("blanks and dots at the ends") << "  report. . "
                                                     << "report";
        // Reserved device names get a '_' in front, in any letter case and with or without an
        // extension. This covers digit 0 and superscript digits after COM and LPT. COM10 is not
        // one of them and is kept as it is.
        QTest::newRow("device name") << "con.pdf"
                                     << "_con.pdf";
        QTest::newRow("port name") << "LPT1"
                                   << "_LPT1";
        QTest::newRow("port zero") << "COM0"
                                   << "_COM0";
        QTest::newRow("printer zero") << "lpt0.pdf"
                                      << "_lpt0.pdf";
        QTest::newRow("port with a superscript")
            << QStringLiteral(u"COM\u00B9.pdf") << QStringLiteral(u"_COM\u00B9.pdf");
        QTest::newRow("console input") << "CONIN$"
                                       << "_CONIN$";
        QTest::newRow("console output") << "conout$.pdf"
                                        << "_conout$.pdf";
        QTest::newRow("a port and more") << "COM10.pdf"
                                         << "COM10.pdf";
        // Direction overrides, isolates and marks are each replaced by '_'. This keeps "exe" from
        // being shown reversed as "pdf".
        QTest::newRow("right-to-left override")
            << QStringLiteral(u"bill\u202Efdp.exe") << "bill_fdp.exe";
        QTest::newRow("direction isolates and marks")
            << QStringLiteral(u"\u2067a\u2069\u200Fb\u061C.pdf") << "_a__b_.pdf";
        // The name is cut to 120 characters while keeping its extension: 116 letters plus ".pdf".
        QTest::newRow("too long") << QString(200, u'a') + QStringLiteral(".pdf")
                                  << QString(116, u'a') + QStringLiteral(".pdf");
        QTest::newRow("nothing") << ""
                                 << "document.pdf";
    }
    // Besides the exact text, every row must come out at 120 characters or fewer.
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(doc::files::safeName(name), safe);
        QVERIFY(doc::files::safeName(name).size() <= 120);
    }

    // The report's file name is a fixed prefix, then the title with blanks as underscores, then
    // both dates as year-month-day joined by "_to_".
    void reportFileName()
    {
        QCOMPARE(ReportPdf::fileName(QStringLiteral("Sales Register"), QDate(2024, 11, 1),
                                     QDate(2024, 11, 30)),
                 QStringLiteral("Velmora_Sales_Register_2024-11-01_to_2024-11-30.pdf"));
    }
};

// QTEST_MAIN builds a main that runs every private slot. The moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestInvoiceFormats)
#include "tst_invoice_formats.moc"
