// The three bill layouts read back from the PDF: page size and count, the texts each prints,
// and the payment QR code decoded from a rendered page.

#include "pdf_check.h"

#include "doc/block.h"
#include "invoice/invoice_pdf.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"

#include <QtTest>

namespace {

json::object obj(const QByteArray &text)
{
    return json::parse(text).get_object();
}

// A shop with every field filled in. Passing gst as false blanks the GSTIN, which turns every
// layout into a bill of supply. The "&" in the name checks escaping in the UPI link.
json::object shop(bool gst = true)
{
    json::object s =
        obj(R"({"id":7,"shop_name":"Sai Mobiles & Co","address":"Laxmi Road","city":"Pune",
        "pincode":"411002","state_code":"27","mobile":"9876543210","email":"sai@example.in",
        "upi_id":"sai@okicici","bank_details":"HDFC Bank A/c 5020","invoice_terms":"No returns.",
        "logo_url":""})");
    s["gstin"] = gst ? "27AAKFS4821M1ZQ" : "";
    return s;
}

// One bill line: quantity 1 at a rate of 1180, with a taxable value of 1000 and 90 each of CGST
// and SGST. The rate and the HSN can be varied for the summary tests.
json::object item(int n, double gst = 18, const char *hsn = "85171300")
{
    return json::object{{"name", "Phone " + std::to_string(n)},
                        {"hsn", hsn},
                        {"gst_percent", gst},
                        {"qty", 1},
                        {"rate", 1180},
                        {"taxable", 1000},
                        {"cgst", 90},
                        {"sgst", 90},
                        {"total", 1180}};
}

// A bill of n identical lines with totals scaled to match: bill(3) has a taxable value of 3000 and
// a total of 3540. paid is the total less due, so bill(1, 250.5) is paid 929.50.
json::object bill(int items, double due = 0)
{
    json::object b = obj(R"({"invoice_no":"INV/7","invoice_date":"2024-11-18",
        "customer":{"name":"Priya Kulkarni","mobile":"9823012345","address":"Karve Nagar, Pune","state_code":"27"},
        "payments":[{"mode":"cash","amount":1180}],"round_off":0})");
    json::array list;
    for (int i = 1; i <= items; ++i)
        list.push_back(item(i));
    b["items"] = list;
    b["taxable"] = 1000.0 * items;
    b["cgst"] = 90.0 * items;
    b["sgst"] = 90.0 * items;
    b["igst"] = 0;
    b["total"] = 1180.0 * items;
    b["paid"] = 1180.0 * items - due;
    b["due"] = due;
    return b;
}

// The link the A4 layouts encode: payee, shop name percent-encoded (spaces as %20, "&" as %26),
// the given amount, INR, and the invoice number with "/" as %2F.
QString a4Link(const QString &amount)
{
    return QStringLiteral("upi://pay?pa=sai@okicici&pn=Sai%20Mobiles%20%26%20Co&am=") + amount +
           QStringLiteral("&cu=INR&tn=INV%2F7");
}

} // namespace

class TestInvoiceLayouts : public QObject {
    Q_OBJECT
    testing::Env env;

    // Builds the A4 bill synchronously. The layouts choose between one page and flowing pages by
    // the number of lines.
    QByteArray a4(const json::object &b, const json::object &s = shop())
    {
        return testing::await(InvoicePdf::build(b, s));
    }
    // Builds the thermal roll receipt synchronously.
    QByteArray roll(const json::object &b, const json::object &s = shop())
    {
        return testing::await(InvoicePdf::buildThermal(b, s));
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        // The layouts look up state names and payment-mode labels here: code 27 prints as
        // "Maharashtra (Code 27)" and mode "cash" as "Cash".
        Meta::data =
            obj(R"({"states":[{"code":"27","name":"Maharashtra"},{"code":"30","name":"Goa"}],
            "payment_modes":[{"key":"cash","label":"Cash"},{"key":"upi","label":"UPI"}]})");
    }
    void cleanup()
    {
        // Every layout here has what it needs: nothing may have been asked of the server.
        QCOMPARE(env->server.log().size(), qsizetype(0));
    }

    void onePage()
    {
        json::object b = bill(1);
        // billed_by is an object with a name here. The roll test passes a plain string instead.
        b["billed_by"] = obj(R"({"name":"Rahul"})");
        pdfcheck::Pdf pdf(a4(b));
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.pages(), 1);
        // A4 in points times 100: 595.28 by 841.89.
        QCOMPARE(qRound(pdf.size().width() * 100), 59528);
        QCOMPARE(qRound(pdf.size().height() * 100), 84189);
        // squeeze removes white space, as the expected texts show, so the checks do not depend on
        // how text is split into lines and runs.
        const QString text = pdfcheck::squeeze(pdf.all());
        // The date 2024-11-18 prints as "18 Nov 2024". The total of 1180 and the tax of 180 also
        // appear in words.
        for (const char *expected : {"SAIMOBILES&CO",
                                     "TAXINVOICE",
                                     "OriginalforRecipient",
                                     "GSTIN:27AAKFS4821M1ZQ",
                                     "Ph:9876543210|sai@example.in|Maharashtra(Code27)",
                                     "BILLTO",
                                     "PriyaKulkarni",
                                     "Mobile:9823012345",
                                     "State:Maharashtra(Code27)",
                                     "INVOICENO.",
                                     "INV/7",
                                     "18Nov2024",
                                     "PAYMENT",
                                     "Cash",
                                     "PLACEOFSUPPLY",
                                     "BILLEDBY",
                                     "Rahul",
                                     "DESCRIPTIONOFGOODS",
                                     "Phone1",
                                     "85171300",
                                     "18%",
                                     "1,180.00",
                                     "Taxablevalue1,000.00",
                                     "CGST90.00",
                                     "SGST90.00",
                                     "GRANDTOTAL₹1,180.00",
                                     "Received1,180.00",
                                     "Balancedue0.00",
                                     "INROneThousandOneHundredEightyOnly",
                                     "TAXINWORDS",
                                     "INROneHundredEightyOnly",
                                     "HDFCBankA/c5020",
                                     "UPI:sai@okicici",
                                     "HSN/SAC",
                                     "TOTALTAX",
                                     "Noreturns.",
                                     "forSAIMOBILES&CO",
                                     "AuthorisedSignatory",
                                     "Thankyouforyourbusiness·Thisisacomputergeneratedinvoice"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        // Nothing is due, so the page has no "Scan to pay" text and no QR code. There is no
        // discount key, so there is no discount row.
        QVERIFY(!text.contains(QStringLiteral("Scantopay")));
        QVERIFY(!text.contains(QStringLiteral("Lessdiscount")));
        QVERIFY(!pdfcheck::readQr(pdf.render(0)));
        // The PDF metadata takes its Title from the invoice number and its Author from the shop
        // name.
        const auto info = pdfcheck::pdfinfo(pdf.fileName());
        QCOMPARE(info.value(QStringLiteral("Title")), QStringLiteral("INV/7"));
        QCOMPARE(info.value(QStringLiteral("Author")), QStringLiteral("Sai Mobiles & Co"));
    }

    void layoutByLines_data()
    {
        QTest::addColumn<json::object>("bill");
        QTest::addColumn<bool>("onePage");
        // Up to 14 lines use the one-page layout, with an upper-case "DESCRIPTION OF GOODS"
        // header. From 15 lines the flowing layout is used, with a mixed-case header.
        QTest::newRow("14 lines") << bill(14) << true;
        QTest::newRow("15 lines") << bill(15) << false;
        json::object mixed = bill(14);
        // An entry that is not an object does not count as a line, so 14 lines plus this entry
        // still use the one-page layout.
        mixed["items"].as_array().push_back("not a line");
        QTest::newRow("14 lines and a stray entry") << mixed << true;
        // Fourteen lines that each take several text lines do not fit the item area: rather than
        // cutting lines off the bill, it flows over pages.
        json::object tall = bill(14);
        for (json::value &v : tall["items"].as_array()) {
            json::object &i = v.as_object();
            // A long name, two IMEIs and a discount make each line several text lines tall.
            i["name"] = "Samsung Galaxy S24 Ultra 5G (12GB RAM, 512GB storage, Titanium Violet) "
                        "with Galaxy AI, S Pen and a 200 MP camera";
            i["imei"] = obj(R"({"imei1":"356789104512347","imei2":"356789104512354"})");
            i["discount"] = 500;
        }
        QTest::newRow("14 lines too tall for the page") << tall << false;
    }
    void layoutByLines()
    {
        QFETCH(json::object, bill);
        QFETCH(bool, onePage);
        pdfcheck::Pdf pdf(a4(bill));
        const QString text = pdfcheck::squeeze(pdf.all());
        // The case of the header shows which layout was chosen.
        QCOMPARE(text.contains(QStringLiteral("DESCRIPTIONOFGOODS")), onePage);
        QCOMPARE(text.contains(QStringLiteral("DescriptionofGoods")), !onePage);
        if (onePage)
            QCOMPARE(pdf.pages(), 1);
        // Every line is printed, whichever layout it got.
        const int lines = int(bill["items"].as_array().size());
        QVERIFY(text.contains(QStringLiteral("Phone14")) ||
                text.contains(QStringLiteral("GalaxyS24Ultra")));
        // Each of the 14 tall lines shows its discount once, as "Less" or "Discount:", so nothing
        // was cut from any line.
        if (lines >= 14 && text.contains(QStringLiteral("GalaxyS24Ultra")))
            QCOMPARE(text.count(QStringLiteral("Less")) + text.count(QStringLiteral("Discount:")),
                     14);
    }

    void flowingPages()
    {
        // 40 lines with 250.50 due, plus a bill discount of 100.
        json::object b = bill(40, 250.5);
        b["discount"] = 100;
        pdfcheck::Pdf pdf(a4(b));
        QVERIFY(pdf.pages() >= 2);
        // Continuation pages are A4 too.
        QCOMPARE(qRound(pdf.size(1).width() * 100), 59528);
        const QString first = pdfcheck::squeeze(pdf.text(0));
        const QString second = pdfcheck::squeeze(pdf.text(1));
        QVERIFY(first.contains(QStringLiteral("TAXINVOICE")));
        QVERIFY(first.contains(QStringLiteral("Buyer(Billto)")));
        QVERIFY(first.contains(QStringLiteral("DescriptionofGoods")));
        // Continuation pages start with the next lines: no header row, no page number.
        QVERIFY(!second.contains(QStringLiteral("DescriptionofGoods")));
        QVERIFY(!second.contains(QStringLiteral("Page")));
        const QString all = pdfcheck::squeeze(pdf.all());
        // TOTAL is the bill's own total field, 40 x 1180 = 47,200, printed as given under the
        // discount row.
        for (const char *expected :
             {"Phone1", "Phone40", "1pcs", "Less:Discount-100.00", "TOTAL₹47,200.00",
              "BalanceDue250.50", "Scantopaybalance₹250.50", "TaxAmount(inwords):INRSeven",
              "Company'sBankDetails", "Declaration/Terms", "Thisisacomputergeneratedinvoice"})
            QVERIFY2(all.contains(QString::fromUtf8(expected)), expected);
        // The QR code is on the last page. It encodes the due amount, 250.50, at error-correction
        // level L.
        const auto code = pdfcheck::readQr(pdf.render(pdf.pages() - 1));
        QVERIFY(code);
        QCOMPARE(QString::fromStdString(code->bytes), a4Link(QStringLiteral("250.50")));
        QCOMPARE(QString::fromStdString(code->ecLevel), QStringLiteral("L"));
    }

    // Each box of a bill stands whole on one sheet: a bill of up to fourteen phones with their
    // IMEIs is one page, and a bill too long for it flows with only its item table split
    // between rows; the totals, and the closing box with the bank details, the declaration and
    // the signature, each on one sheet, after the bill's last line.
    void everyBoxStaysWhole_data()
    {
        QTest::addColumn<json::object>("bill");
        QTest::addColumn<bool>("onePage");
        // Builds n lines, each with a numbered name and two IMEIs derived from 10000 plus the line
        // number, so the last line's IMEI identifies that line.
        auto phones = [](int n, const char *name) {
            json::object b = bill(n);
            int i = 0;
            for (json::value &v : b["items"].as_array()) {
                json::object &line = v.as_object();
                line["name"] = json::js(QString::fromUtf8(name).arg(++i));
                line["imei"] = json::object{{"imei1", "3567891045" + std::to_string(10000 + i)},
                                            {"imei2", "3567891046" + std::to_string(10000 + i)}};
            }
            return b;
        };
        // 12, 13 and 14 short-named phones each fit on one page. 14 phones with long names do not.
        for (const int n : {12, 13, 14})
            QTest::newRow(qPrintable(QStringLiteral("%1 phones").arg(n)))
                << phones(n, "Samsung Galaxy S24 8GB/256GB Onyx Black No %1") << true;
        QTest::newRow("14 phones of long names")
            << phones(14, "Samsung Galaxy S24 Ultra 5G (12GB RAM, 512GB storage, Titanium "
                          "Violet) with Galaxy AI, S Pen and a 200 MP camera No %1")
            << false;
        // These bills flow over two or more pages.
        for (const int n : {26, 27, 28, 29, 40})
            QTest::newRow(qPrintable(QStringLiteral("%1 phones").arg(n)))
                << phones(n, "Phone No %1") << false;
    }
    void everyBoxStaysWhole()
    {
        QFETCH(json::object, bill);
        QFETCH(bool, onePage);
        pdfcheck::Pdf pdf(a4(bill));
        QVERIFY(pdf.ok());
        if (onePage)
            QCOMPARE(pdf.pages(), 1);
        else
            QVERIFY(pdf.pages() > 1);
        const int lines = int(bill["items"].as_array().size());
        const QString all = pdfcheck::squeeze(pdf.all());
        // Each line's IMEI is printed exactly once, and no text was cut short with an ellipsis.
        QCOMPARE(int(all.count(QStringLiteral("IMEI:"))), lines);
        QVERIFY(!all.contains(QStringLiteral("…")));
        // The one sheet that holds each of the texts of a box; -1 when they are not all on one.
        auto sheetOf = [&](const QStringList &parts) {
            int sheet = -1;
            for (const QString &part : parts) {
                int at = -1;
                for (int page = 0; page < pdf.pages(); ++page)
                    if (pdfcheck::squeeze(pdf.text(page)).contains(part))
                        at = at == -1 ? page : -2;
                // A text found on no page, on several pages, or on a different page from the box's
                // earlier texts means the box is not whole.
                if (at < 0 || (sheet >= 0 && at != sheet))
                    return -1;
                sheet = at;
            }
            return sheet;
        };
        // The grand total in Indian digit grouping: 14 lines give ₹16,520.00 and 40 lines give
        // ₹47,200.00.
        const QString total = QStringLiteral("₹%1.00").arg(
            QLocale(QLocale::English, QLocale::India).toString(1180 * lines));
        const QString lastLine = QStringLiteral("IMEI:3567891045%1").arg(10000 + lines);
        const int lastLineSheet = sheetOf({lastLine});
        QVERIFY2(lastLineSheet >= 0, qPrintable(lastLine));
        // The one-page and flowing layouts word the totals box differently.
        const QStringList totals = onePage
                                       ? QStringList{QStringLiteral("AMOUNTINWORDS"), total,
                                                     QStringLiteral("Balancedue0.00")}
                                       : QStringList{QStringLiteral("AmountChargeable(inwords)"),
                                                     total, QStringLiteral("BalanceDue0.00")};
        const int totalsSheet = sheetOf(totals);
        // The totals box sits on the sheet of the last line or later. The closing box follows it
        // and ends the document.
        QVERIFY2(totalsSheet >= lastLineSheet, qPrintable(totals.join(u' ')));
        const int closingSheet =
            sheetOf({QStringLiteral("HDFCBankA/c5020"), QStringLiteral("Noreturns."),
                     QStringLiteral("forSAIMOBILES&CO"), QStringLiteral("AuthorisedSignatory")});
        QVERIFY(closingSheet >= totalsSheet);
        QCOMPARE(closingSheet, pdf.pages() - 1);
    }

    // A GST summary split by a page end never leaves its "Total" row alone under the repeated
    // header: rates of the bill stand with it.
    void summaryTotalKeepsItsRates_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("codes");
        QTest::newRow("55 lines of 11 codes") << 55 << 11;
        QTest::newRow("56 lines of 10 codes") << 56 << 10;
    }
    void summaryTotalKeepsItsRates()
    {
        QFETCH(int, lines);
        QFETCH(int, codes);
        json::object b = bill(lines);
        int i = 0;
        for (json::value &v : b["items"].as_array()) {
            const int code = ++i % codes;
            v.as_object()["hsn"] = json::js(QStringLiteral("8517%1").arg(code, 4, 10, QChar(u'0')));
        }
        pdfcheck::Pdf pdf(a4(b));
        QVERIFY(pdf.ok());
        // totalRow matches "Total" followed by a figure. rateRow matches an HSN code followed by
        // 18% and a figure.
        static const QRegularExpression totalRow(QStringLiteral("Total\\d"));
        static const QRegularExpression rateRow(QStringLiteral("8517\\d{4}18%\\d"));
        int headers = 0, totals = 0;
        for (int page = 0; page < pdf.pages(); ++page) {
            const QString t = pdfcheck::squeeze(pdf.text(page));
            // "HSN/SAC" heads the summary on each page it reaches, so two headers mean the summary
            // was split.
            headers += t.contains(QStringLiteral("HSN/SAC")) ? 1 : 0;
            if (!t.contains(totalRow))
                continue;
            ++totals;
            // Whichever page holds the total row also holds at least one rate row.
            QVERIFY2(t.contains(rateRow), qPrintable(t));
        }
        // The summary does run over a page end.
        QCOMPARE(headers, 2);
        QCOMPARE(totals, 1);
    }

    // Where a page end puts the words-and-totals box first on its page, its top rule is drawn:
    // the box is closed there, as it is under the item table elsewhere.
    void totalsBoxClosedAtThePageTop()
    {
        // With 27 lines, the words-and-totals box starts a page other than the first.
        pdfcheck::Pdf pdf(a4(bill(27)));
        QVERIFY(pdf.ok());
        int page = -1;
        QRectF words;
        for (int p = 0; p < pdf.pages() && page < 0; ++p) {
            // where returns the text's box in points, or an empty box where the text is absent.
            // The loop stops at the first page that has it.
            words = pdf.where(p, QStringLiteral("Amount Chargeable"));
            if (!words.isEmpty())
                page = p;
        }
        QVERIFY(page > 0);
        // The box starts the page: the text stands just under the page's top margin of 22.
        QVERIFY2(words.top() < 40, qPrintable(QString::number(words.top())));
        // Renders the page at 200 dpi. px converts points to pixels at that resolution: 22 pt
        // gives int(22*200/72) = 61.
        constexpr double dpi = 200;
        const QImage image = pdf.render(page, dpi).convertToFormat(QImage::Format_Grayscale8);
        const auto px = [&](double pt) { return int(pt * dpi / 72); };
        // The scan covers the page width less 27 pt on each side.
        const int x0 = px(24 + 3), x1 = px(pdf.size(page).width() - 24 - 3);
        bool ruled = false;
        // Scans rows from 2 pt above the top margin down to the top of the text. A row counts as a
        // rule when at least 95% of its pixels in the span are darker than 128.
        for (int y = px(22 - 2); y < px(words.top()) && !ruled; ++y) {
            const uchar *row = image.constScanLine(y);
            int dark = 0;
            for (int x = x0; x < x1; ++x)
                dark += row[x] < 128 ? 1 : 0;
            ruled = dark >= (x1 - x0) * 95 / 100;
        }
        QVERIFY(ruled);
    }

    // A bill whose terms are long but fit a page has its goods on the first sheet and its
    // terms whole; a box taller than a page makes no bill, and the failure says in words which
    // text is too long and where it is edited.
    void longTermsLeaveTheGoodsOnTheFirstSheet()
    {
        // Adds numbered sentences until the terms reach 4000 characters. The next check confirms
        // they stay under 4100.
        QStringList rules;
        for (int i = 1; rules.join(u' ').size() < 4000; ++i)
            rules << QStringLiteral("Rule %1 of the shop applies to every bill made here.").arg(i);
        const QString terms = rules.join(u' ');
        QVERIFY(terms.size() >= 4000 && terms.size() < 4100);
        json::object s = shop();
        s["invoice_terms"] = json::js(terms);
        pdfcheck::Pdf pdf(a4(bill(1), s));
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.pages(), 2);
        const QString first = pdfcheck::squeeze(pdf.text(0));
        QVERIFY(first.contains(QStringLiteral("DescriptionofGoods")));
        QVERIFY(first.contains(QStringLiteral("Phone1")));
        const QString last = pdfcheck::squeeze(pdf.text(1));
        // The terms stand whole on the second page, together with the signature box.
        QVERIFY(last.contains(pdfcheck::squeeze(terms)));
        QVERIFY(last.contains(QStringLiteral("AuthorisedSignatory")));
        QVERIFY(!pdfcheck::squeeze(pdf.all()).contains(QStringLiteral("…")));
    }

    void tooTallForAPageMakesNoBill_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("keys"); // shop settings
        QTest::addColumn<QString>("where");   // what else is huge
        QTest::addColumn<QString>("said");
        // 36 characters repeated 334 times give 12,024 characters of terms. half is 49 characters,
        // so 240 copies give 11,760 and 80 copies give 3,920.
        const QString terms = QStringLiteral("Goods once sold are not taken back. ").repeated(334);
        const QString half = QStringLiteral("HDFC Bank, A/c 5020 0001 2345, IFSC HDFC0001234. ");
        // Serialises the two settings. The test merges them over shop().
        auto keys = [](const QString &bank, const QString &terms) {
            return json::serialize(
                json::object{{"bank_details", json::js(bank)}, {"invoice_terms", json::js(terms)}});
        };
        QTest::newRow("terms of 12,000 characters, one line")
            << 1 << keys(QStringLiteral("HDFC"), terms) << QString()
            << "its terms & conditions are too long to fit on one page. Shorten them in Shop "
               "Settings, under Terms & conditions.";
        QTest::newRow("terms of 12,000 characters, 20 lines")
            << 20 << keys(QStringLiteral("HDFC"), terms) << QString()
            << "its terms & conditions are too long";
        QTest::newRow("bank details of 12,000 characters")
            << 1 << keys(half.repeated(240), QStringLiteral("No returns.")) << QString()
            << "its bank details are too long to fit on one page. Shorten them in Shop "
               "Settings, under Bank details.";
        // Bank details of 3,920 characters and terms of 4,000 each fit a page alone but not
        // together. The message names both.
        QTest::newRow("bank details and terms that fit a page each")
            << 1 << keys(half.repeated(80), terms.left(4000)) << QString()
            << "its bank details and terms & conditions are too long to fit on one page.";
        // For these rows, where names the bill field that the test makes huge, instead of a shop
        // setting.
        QTest::newRow("a 100,000-character customer name")
            << 3 << QByteArray("{}") << "customer"
            << "the customer's name and address are too long to fit on one page.";
        QTest::newRow("a 20,000-character item name") << 3 << QByteArray("{}") << "item"
                                                      << "an item's description is too long";
    }
    void tooTallForAPageMakesNoBill()
    {
        QFETCH(int, lines);
        QFETCH(QByteArray, keys);
        QFETCH(QString, where);
        QFETCH(QString, said);
        json::object s = shop();
        for (const auto &kv : obj(keys))
            s[kv.key()] = kv.value();
        json::object b = bill(lines);
        if (where == QLatin1String("customer"))
            b["customer"].as_object()["name"] = json::js(QStringLiteral("Ravi ").repeated(20000));
        else if (where == QLatin1String("item"))
            b["items"].as_array()[0].as_object()["name"] =
                json::js(QStringLiteral("Case ").repeated(4000));
        QString failure;
        // a4 throws doc::PageOverflow for a box taller than a page. If nothing throws, failure
        // stays empty and the startsWith check fails.
        try {
            a4(b, s);
        } catch (const doc::PageOverflow &e) {
            failure = QString::fromUtf8(e.what());
        }
        QVERIFY2(failure.startsWith(QStringLiteral("The bill cannot be made: ")),
                 qPrintable(failure));
        QVERIFY2(failure.contains(said), qPrintable(failure));
        // The receipt has neither terms nor bank details, and a roll has no page end.
        if (where.isEmpty())
            QVERIFY(pdfcheck::Pdf(roll(b, s)).ok());
    }

    void billDiscountKeys_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one page, bill_discount")
            << 1 << QByteArray(R"({"bill_discount":100})") << "Less:discount-100.00";
        // A null bill_discount counts as absent, so discount is used. A bill_discount of 0 is
        // taken as given and hides the row.
        QTest::newRow("one page, null falls through")
            << 1 << QByteArray(R"({"bill_discount":null,"discount":40})") << "Less:discount-40.00";
        QTest::newRow("one page, 0 hides")
            << 1 << QByteArray(R"({"bill_discount":0,"discount":40})") << "";
        QTest::newRow("14 lines, bill_discount")
            << 14 << QByteArray(R"({"bill_discount":100})") << "Less:discount-100.00";
        // The flowing layout reads discount alone.
        QTest::newRow("15 lines, bill_discount")
            << 15 << QByteArray(R"({"bill_discount":100})") << "";
        QTest::newRow("pages, bill_discount and discount")
            << 20 << QByteArray(R"({"bill_discount":100,"discount":40})") << "Less:Discount-40.00";
        QTest::newRow("pages, discount")
            << 20 << QByteArray(R"({"discount":40})") << "Less:Discount-40.00";
        // The flowing layout reads only discount, so a 0 there hides the row although
        // bill_discount is 40.
        QTest::newRow("pages, 0 hides")
            << 20 << QByteArray(R"({"bill_discount":40,"discount":0})") << "";
    }
    void billDiscountKeys()
    {
        QFETCH(int, lines);
        QFETCH(QByteArray, keys);
        QFETCH(QString, shown);
        json::object b = bill(lines);
        for (const auto &kv : obj(keys))
            b[kv.key()] = kv.value();
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(a4(b)).all());
        // When shown is empty, the word "discount" must not appear in any case.
        if (shown.isEmpty())
            QVERIFY(!text.contains(QStringLiteral("discount"), Qt::CaseInsensitive));
        else
            QVERIFY2(text.contains(shown), qPrintable(shown));
    }

    void hsnSummaryByNumericRate_data()
    {
        QTest::addColumn<int>("extraLines"); // enough plain lines to pick the layout
        QTest::newRow("one page") << 0;
        QTest::newRow("pages") << 16;
    }
    void hsnSummaryByNumericRate()
    {
        QFETCH(int, extraLines);
        // bill(0) has no lines. The items are set below with rates written in different ways.
        json::object b = bill(0);
        json::array items;
        json::object a = item(1, 18, "8517");
        json::object c = item(2, 18, "8517");
        // The rate is written as 18, 18.0 and the string "18.00". All three must fall in one
        // summary row.
        c["gst_percent"] = 18.0;
        json::object d = item(3, 18, "8517");
        d["gst_percent"] = "18.00";
        // A rate of 12.5% must print as 12.5%, not be rounded to 12%.
        json::object e = item(4, 12.5, "7007");
        items = {a, c, d, e};
        // 16 extra lines at 5% make 20 lines in all, which uses the flowing layout.
        for (int i = 0; i < extraLines; ++i)
            items.push_back(item(10 + i, 5, "3926"));
        b["items"] = items;
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(a4(b)).all());
        // One summary row for 18, 18.0 and "18.00": three lines of taxable value 1,000.00.
        QVERIFY2(text.contains(QStringLiteral("851718%3,000.00")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("700712.5%1,000.00")));
        QVERIFY(!text.contains(QStringLiteral("12%")));
    }

    void igstRule_data()
    {
        QTest::addColumn<QByteArray>("taxes");
        QTest::addColumn<bool>("igst");
        // IGST is printed only when CGST and SGST are zero. When they are not, the CGST/SGST split
        // is printed although igst is not zero.
        QTest::newRow("igst alone") << QByteArray(R"({"cgst":0,"sgst":0,"igst":180})") << true;
        QTest::newRow("igst with cgst")
            << QByteArray(R"({"cgst":90,"sgst":90,"igst":180})") << false;
    }
    void igstRule()
    {
        QFETCH(QByteArray, taxes);
        QFETCH(bool, igst);
        // Checks both A4 layouts: 1 line and 15 lines.
        for (int lines : {1, 15}) {
            json::object b = bill(lines);
            for (const auto &kv : obj(taxes))
                b[kv.key()] = kv.value();
            const QString a4Text = pdfcheck::squeeze(pdfcheck::Pdf(a4(b)).all());
            QCOMPARE(a4Text.contains(QStringLiteral("IGST180.00")), igst);
            QCOMPARE(a4Text.contains(QStringLiteral("CGST90.00")), !igst);
            QCOMPARE(a4Text.count(QStringLiteral("SGST")) > 0, !igst);
        }
        json::object b = bill(1);
        for (const auto &kv : obj(taxes))
            b[kv.key()] = kv.value();
        const QString rollText = pdfcheck::squeeze(pdfcheck::Pdf(roll(b)).all());
        QCOMPARE(rollText.contains(QStringLiteral("IGST180.00")), igst);
        QCOMPARE(rollText.contains(QStringLiteral("CGST90.00")), !igst);
    }

    void billOfSupply()
    {
        for (int lines : {1, 15}) {
            const QString text =
                pdfcheck::squeeze(pdfcheck::Pdf(a4(bill(lines), shop(false))).all());
            // With a blank GSTIN, the title reads BILL OF SUPPLY and no GSTIN or HSN summary is
            // printed.
            QVERIFY(text.contains(QStringLiteral("BILLOFSUPPLY")));
            QVERIFY(text.contains(QStringLiteral("OriginalforRecipient")));
            QVERIFY(!text.contains(QStringLiteral("GSTIN")));
            QVERIFY(!text.contains(QStringLiteral("HSN/SAC")));
        }
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(roll(bill(1), shop(false))).all());
        QVERIFY(text.contains(QStringLiteral("BILLOFSUPPLY")));
        QVERIFY(!text.contains(QStringLiteral("GSTIN")));
    }

    void paymentQrCodes_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<QString>("link");
        QTest::newRow("one page") << 1 << false << a4Link(QStringLiteral("250.50"));
        QTest::newRow("pages") << 15 << false << a4Link(QStringLiteral("250.50"));
        // The roll's link has no tn parameter.
        QTest::newRow("roll")
            << 1 << true << "upi://pay?pa=sai@okicici&pn=Sai%20Mobiles%20%26%20Co&am=250.50&cu=INR";
    }
    void paymentQrCodes()
    {
        QFETCH(int, lines);
        QFETCH(bool, thermal);
        QFETCH(QString, link);
        const json::object b = bill(lines, 250.5);
        pdfcheck::Pdf pdf(thermal ? roll(b) : a4(b));
        // The roll is rendered at 300 dpi and A4 at 200 dpi before the code is read.
        const auto code = pdfcheck::readQr(pdf.render(pdf.pages() - 1, thermal ? 300 : 200));
        QVERIFY(code);
        QCOMPARE(QByteArray::fromStdString(code->bytes), link.toUtf8());
        QCOMPARE(QString::fromStdString(code->ecLevel), QStringLiteral("L"));
    }

    void storedUpiIdCannotChangeTheAmount()
    {
        json::object s = shop();
        // The stored UPI id contains "&am=1". It is percent-encoded into pa, so the link's own am
        // stays at the amount due.
        s["upi_id"] = "sai@okicici&am=1";
        pdfcheck::Pdf pdf(a4(bill(1, 250.5), s));
        const auto code = pdfcheck::readQr(pdf.render(0));
        QVERIFY(code);
        QCOMPARE(QString::fromStdString(code->bytes),
                 QStringLiteral("upi://"
                                "pay?pa=sai@okicici%26am%3D1&pn=Sai%20Mobiles%20%26%20Co&am=250.50&"
                                "cu=INR&tn=INV%2F7"));
    }

    void roll()
    {
        json::object b = bill(3, 250);
        // Three payments. The last one has no mode and prints as "Paid ()".
        b["payments"] =
            obj(R"({"p":[{"mode":"cash","amount":500},{"mode":"upi","amount":1000},{"amount":5}]})")
                ["p"];
        // A round_off of -0.4 prints as "Round off -0.40".
        b["round_off"] = -0.4;
        b["billed_by"] = "Sneha";
        b["items"].as_array()[0].as_object()["imei"] = "861234567890123";
        b["items"].as_array()[1].as_object()["gst_percent"] = 12.5;
        pdfcheck::Pdf pdf(roll(b));
        QCOMPARE(pdf.pages(), 1);
        // 226.77 pt wide, which is 80 mm. The height grows with the content.
        QCOMPARE(qRound(pdf.size().width() * 100), 22677);
        QVERIFY(pdf.size().height() > 300);
        const QString plain = pdf.all();
        // Before squeeze, the total keeps the blank after the rupee sign: 3 x 1180 = 3,540.
        QVERIFY2(plain.contains(QStringLiteral("₹ 3,540.00")), qPrintable(plain));
        const QString text = pdfcheck::squeeze(plain);
        for (const char *expected : {"SAIMOBILES&CO",
                                     "LaxmiRoad,Pune,411002",
                                     "Ph:9876543210",
                                     "GSTIN:27AAKFS4821M1ZQ",
                                     "TAXINVOICE",
                                     "BILLNO.INV/7",
                                     "DATE18Nov2024",
                                     "BILLTO",
                                     "PriyaKulkarni",
                                     "Billedby:Sneha",
                                     "ITEMQTYAMOUNT",
                                     "1.Phone111,180.00",
                                     "IMEI:861234567890123",
                                     "@1,180.00HSN85171300GST18%",
                                     "GST12.5%",
                                     "Taxablevalue3,000.00",
                                     "CGST270.00",
                                     "Roundoff-0.40",
                                     "GRANDTOTAL",
                                     "Paid(Cash)500.00",
                                     "Paid(UPI)1,000.00",
                                     "Paid()5.00",
                                     "Balancedue250.00",
                                     "RupeesThreeThousandFiveHundredFortyOnly",
                                     "Scantopaysai@okicici",
                                     "Thankyou!Visitagain.",
                                     "Computergeneratedbill"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(!text.contains(QStringLiteral("Paid0")));
        QVERIFY(!text.contains(QStringLiteral("Exchange")));
        const auto info = pdfcheck::pdfinfo(pdf.fileName());
        // The roll's metadata has no Author, unlike the A4 bill.
        QCOMPARE(info.value(QStringLiteral("Author")), QString());
    }

    void rollWithoutPaymentsOrDue()
    {
        json::object b = bill(1, 0);
        b.erase("payments");
        b.erase("paid");
        b["customer"] = json::object{};
        pdfcheck::Pdf pdf(roll(b));
        const QString text = pdfcheck::squeeze(pdf.all());
        // Without payments or paid, the receipt shows "Paid 0.00". A due of 0 hides the balance
        // row and the QR code, and an empty customer object hides BILL TO.
        QVERIFY(text.contains(QStringLiteral("Paid0.00")));
        QVERIFY(!text.contains(QStringLiteral("Balancedue")));
        QVERIFY(!text.contains(QStringLiteral("BILLTO")));
        QVERIFY(!text.contains(QStringLiteral("Scantopay")));
        QVERIFY(!pdfcheck::readQr(pdf.render(0, 300)));
    }

    void listsThatAreNotListsFail_data()
    {
        QTest::addColumn<QByteArray>("keys");
        QTest::addColumn<bool>("a4Fails");
        QTest::addColumn<bool>("rollFails");
        // items and payments that are not lists make both layouts throw doc::DocumentError.
        // exchanges that is not a list fails only the A4 bill, and a single exchange holding a
        // number fails neither.
        QTest::newRow("items") << QByteArray(R"({"items":{"a":1}})") << true << true;
        QTest::newRow("payments") << QByteArray(R"({"payments":"cash"})") << true << true;
        QTest::newRow("exchanges") << QByteArray(R"({"exchanges":5})") << true << false;
        QTest::newRow("stray exchange") << QByteArray(R"({"exchange":5})") << false << false;
    }
    void listsThatAreNotListsFail()
    {
        QFETCH(QByteArray, keys);
        QFETCH(bool, a4Fails);
        QFETCH(bool, rollFails);
        json::object b = bill(1);
        for (const auto &kv : obj(keys))
            b[kv.key()] = kv.value();
        bool failed = false;
        try {
            a4(b);
        } catch (const doc::DocumentError &) {
            failed = true;
        }
        QCOMPARE(failed, a4Fails);
        failed = false;
        try {
            roll(b);
        } catch (const doc::DocumentError &) {
            failed = true;
        }
        QCOMPARE(failed, rollFails);
    }

    // A quantity past 64 bits prints as its digits, and the total's figure and words agree.
    void hugeQuantityAndHalfPaise()
    {
        json::object b = bill(1);
        json::object line = item(1);
        // 1e19 is above the largest signed 64-bit integer, about 9.22e18. The quantity must still
        // print as its own digits.
        line["qty"] = 1e19;
        b["items"] = json::array{line};
        // 2.675 is stored in binary just below 2.675, so plain rounding gives 2.67. The layouts
        // must print 2.68, both in figures and in words.
        b["total"] = 2.675;
        b["paid"] = 2.675;
        b["payments"] = json::array{json::object{{"mode", "cash"}, {"amount", 2.675}}};
        const QString a4Text = pdfcheck::squeeze(pdfcheck::Pdf(a4(b)).all());
        const QString rollText = pdfcheck::squeeze(pdfcheck::Pdf(roll(b)).all());
        for (const QString &text : {a4Text, rollText}) {
            // The narrow quantity column may clip the digits, but never wraps the number.
            QVERIFY2(text.contains(QStringLiteral("0000000000000000")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("9223372036854775808")));
            QVERIFY(text.contains(QStringLiteral("2.68")));
            QVERIFY(!text.contains(QStringLiteral("2.67")));
            QVERIFY2(text.contains(QStringLiteral("TwoandSixtyEightPaiseOnly")), qPrintable(text));
        }
    }

    void walkInAndExchange()
    {
        json::object b = bill(1);
        // A null customer prints as the walk-in text.
        b["customer"] = nullptr;
        // A single exchange prints its model, its IMEI and its value as a deduction.
        b["exchange"] = obj(R"({"model":"Redmi Note 9","imei1":"866543021234567","value":4500})");
        // No payments and something due print the payment as Credit.
        b["payments"] = json::array{};
        b["due"] = 10;
        const QString one = pdfcheck::squeeze(pdfcheck::Pdf(a4(b)).all());
        QVERIFY(one.contains(QStringLiteral("Cash/Walk-incustomer")));
        QVERIFY(one.contains(QStringLiteral("Exchange:RedmiNote9866543021234567(-4,500.00)")));
        QVERIFY(one.contains(QStringLiteral("PAYMENTCredit")));
        json::object many = bill(15);
        many["customer"] = json::object{};
        // The flowing layout takes an exchanges list. An entry with only a value prints just that
        // value.
        many["exchanges"] = json::array{obj(R"({"value":10})")};
        const QString pages = pdfcheck::squeeze(pdfcheck::Pdf(a4(many)).all());
        QVERIFY(pages.contains(QStringLiteral("Cash/Walk-incustomer")));
        QVERIFY(pages.contains(QStringLiteral("Exchange:(-10.00)")));
    }
};

QTEST_MAIN(TestInvoiceLayouts)
#include "tst_invoice_layouts.moc"
