// The purchase bill as plain data: what the form shows (line counts and totals, the bill's
// figures, the subtitle and the save label), the IMEI checks made before anything is sent, the
// POST /purchases body in its key order, the payment body, and the readers of a saved bill.

#include "base/format.h"
#include "screens/purchases/data/purchase_bill.h"
#include "screens/purchases/data/purchase_record.h"
#include "session/meta.h"

#include <QRegularExpression>
#include <QtTest>
#include <limits>

using namespace purchases;

namespace {

// Parses a JSON literal; the readers' tests build their records inline with it.
json::value J(const char *text)
{
    return json::parse(QByteArray(text));
}

// The IMEI rule handed to checkImeis: after trimming, exactly fifteen digits. The bill takes its
// rule as a parameter, so these tests decide what counts as valid.
bool isImei(const QString &token)
{
    static const QRegularExpression re(QStringLiteral("^\\d{15}$"));
    return re.match(token.trimmed()).hasMatch();
}

// A product of type "mobile". A null gst or cost leaves that key out, so a test can build a
// product without a GST or a purchase price.
json::object phone(int id = 11, json::value gst = 18, json::value cost = 15400)
{
    json::object p{{"id", id},
                   {"type", "mobile"},
                   {"name", "Galaxy A15 5G"},
                   {"brand_name", "Samsung"},
                   {"variant", "8GB/128GB"}};
    if (!gst.is_null())
        p["gst_percent"] = gst;
    if (!cost.is_null())
        p["purchase_price"] = cost;
    return p;
}

// Built like phone but for an accessory, whose type is not "mobile" and which is therefore counted
// by quantity.
json::object accessory(int id = 301, json::value gst = 18, json::value cost = 499)
{
    json::object p{{"id", id}, {"type", "accessory"}, {"name", "Type-C Cable 1m"}};
    if (!gst.is_null())
        p["gst_percent"] = gst;
    if (!cost.is_null())
        p["purchase_price"] = cost;
    return p;
}

// A line from a compact text: "P rate gst imeis" for phones, where "|" stands for a line break
// of the IMEI text ("imei1, imei2|imei1"), and "A rate gst qty" for accessories.
PItem lineOf(const QString &spec)
{
    // Fields are split on single spaces, so a double space makes an empty field: "A  18 3" has an
    // empty rate.
    const bool isPhone = spec.section(u' ', 0, 0) == QLatin1String("P");
    // Everything from the fourth field on, inner spaces kept: "P 1 18  X" gives " X", and "A 100
    // 18 " gives an empty quantity.
    const QString rest = spec.section(u' ', 3);
    PItem line(isPhone ? phone() : accessory());
    line.rate = spec.section(u' ', 1, 1);
    // An empty GST field reads as 0.
    line.gst = spec.section(u' ', 2, 2).toDouble();
    if (isPhone) {
        // Copied first because replace works in place and rest is const; each "|" becomes a
        // newline.
        line.imeis = QString(rest).replace(u'|', u'\n');
    } else {
        line.qty = rest;
    }
    return line;
}

const QString A1 = QStringLiteral("356789104567891");
const QString A2 = QStringLiteral("356789104567899");
const QString B1 = QStringLiteral("862012345678903");
const QString B2 = QStringLiteral("862012345678911");

} // namespace

class TestPurchaseBill : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Meta::data is emptied so no test depends on session data.
    void init() { Meta::data = json::object{}; }

    void newBill()
    {
        PurchaseBill bill;
        // A new bill is dated today, with "0" as discount and paid texts and a zero save amount.
        QCOMPARE(bill.billDate, QDate::currentDate());
        QCOMPARE(bill.discount, QStringLiteral("0"));
        QCOMPARE(bill.paid, QStringLiteral("0"));
        QCOMPARE(bill.itemsSubtitle(), QStringLiteral("Add the products on this bill"));
        QCOMPARE(bill.saveLabel(), QStringLiteral("Save purchase • ₹0.00"));
    }

    void lineFromProduct_data()
    {
        QTest::addColumn<QString>("product"); // JSON
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("gst");
        QTest::addColumn<bool>("isPhone");
        QTest::newRow("phone with price and GST")
            << R"({"id":1,"type":"mobile","gst_percent":12,"purchase_price":15400})"
            << "15400" << 12.0 << true;
        // An absent gst_percent, or a null one, gives 18; an absent purchase_price gives an empty
        // rate, not "0".
        QTest::newRow("no GST gives 18, no price an empty rate") << R"({"id":1,"type":"mobile"})"
                                                                 << "" << 18.0 << true;
        QTest::newRow("GST null gives 18") << R"({"id":1,"type":"mobile","gst_percent":null})"
                                           << "" << 18.0 << true;
        // A GST given as text is read as a number, and a fractional price keeps its text form
        // "45.5".
        QTest::newRow("GST as text, price with paise")
            << R"({"id":1,"type":"accessory","gst_percent":"5","purchase_price":45.5})"
            << "45.5" << 5.0 << false;
        QTest::newRow("GST 0 stays 0") << R"({"id":1,"type":"accessory","gst_percent":0})"
                                       << "" << 0.0 << false;
        // Only the exact type "mobile" is a phone; "Mobile" is counted by quantity.
        QTest::newRow("any type but mobile counts by quantity") << R"({"id":1,"type":"Mobile"})"
                                                                << "" << 18.0 << false;
        QTest::newRow("no type") << R"({"id":1})"
                                 << "" << 18.0 << false;
    }
    void lineFromProduct()
    {
        QFETCH(QString, product);
        QFETCH(QString, rate);
        QFETCH(double, gst);
        QFETCH(bool, isPhone);
        // Every line starts with quantity "1" and no IMEI text, phone or not.
        const PItem line(json::parse(product).as_object());
        QCOMPARE(line.rate, rate);
        QCOMPARE(line.gst, gst);
        QCOMPARE(line.isPhone(), isPhone);
        QCOMPARE(line.qty, QStringLiteral("1"));
        QCOMPARE(line.imeis, QString());
    }

    // Rates exclude GST; line totals and the bill total include it. Nothing is rounded.
    void totals_data()
    {
        // lines are in lineOf's compact form; the expected columns are itemsTotal, total, balance,
        // pieces and the subtitle.
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<double>("items");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("balance");
        QTest::addColumn<qint64>("pieces");
        QTest::addColumn<QString>("subtitle");
        // "A1, A2|B1" is two lines, so two phones: 2 x 10000 x 1.18 = 23600.
        QTest::newRow("two phones at 18 %")
            << QStringList{"P 10000 18 " + A1 + ", " + A2 + "|" + B1} << "0"
            << "0" << 23600.0 << 23600.0 << 23600.0 << qint64(2) << "1 product • 2 pcs";
        // 3 x 499 x 1.18 = 1766.46; paid 1000 leaves 766.46.
        QTest::newRow("accessories at 18 %, paid part")
            << QStringList{"A 499 18 3"} << "0"
            << "1000" << 1766.46 << 1766.46 << 766.46 << qint64(3) << "1 product • 3 pcs";
        QTest::newRow("no GST: the rate is the price")
            << QStringList{"A 250 0 4"} << "0"
            << "0" << 1000.0 << 1000.0 << 1000.0 << qint64(4) << "1 product • 4 pcs";
        // Each line takes its own rate: 2 x 100 x 1.05 = 210 plus 100 x 1.28 = 128 gives 338.
        QTest::newRow("rates 5 % and 28 % on one bill")
            << QStringList{"A 100 5 2", "A 100 28 1"} << "0"
            << "0" << 338.0 << 338.0 << 338.0 << qint64(3) << "2 products • 3 pcs";
        // 15400 x 1.18 = 18172 and 20 x 45 x 1.18 = 1062 make 19234; less 500 is 18734; paid 18000
        // leaves 734. The phone counts 1 piece and the cables 20.
        QTest::newRow("discount in rupees off the GST-inclusive total")
            << QStringList{"P 15400 18 " + A1, "A 45 18 20"} << "500"
            << "18000" << 19234.0 << 18734.0 << 734.0 << qint64(21) << "2 products • 21 pcs";
        QTest::newRow("discount with paise")
            << QStringList{"A 100 18 1"} << "18.5"
            << "0" << 118.0 << 99.5 << 99.5 << qint64(1) << "1 product • 1 pcs";
        // The total may go negative, here -150, but the balance stops at 0.
        QTest::newRow("discount above the items: negative total, nothing due")
            << QStringList{"A 100 0 1"} << "250"
            << "0" << 100.0 << -150.0 << 0.0 << qint64(1) << "1 product • 1 pcs";
        QTest::newRow("paid above the total: nothing due")
            << QStringList{"A 100 18 1"} << "0"
            << "500" << 118.0 << 118.0 << 0.0 << qint64(1) << "1 product • 1 pcs";
        // Only whole quantities count: 2.5 and an empty text add no pieces and no value, yet each
        // line still counts as a product.
        QTest::newRow("quantity 2.5 or empty counts 0")
            << QStringList{"A 100 18 2.5", "A 100 18 "} << "0"
            << "0" << 0.0 << 0.0 << 0.0 << qint64(0) << "2 products • 0 pcs";
        QTest::newRow("a phone line without IMEIs counts 0")
            << QStringList{"P 15400 18 "} << "0"
            << "0" << 0.0 << 0.0 << 0.0 << qint64(0) << "1 product • 0 pcs";
        // The trailing " " line is blank, and "A1, A2" is one line, so one phone.
        QTest::newRow("two IMEIs of one phone, then a blank line, count once")
            << QStringList{"P 100 0 " + A1 + ", " + A2 + "| "} << "0"
            << "0" << 100.0 << 100.0 << 100.0 << qint64(1) << "1 product • 1 pcs";
        QTest::newRow("three single-SIM phones of one model count three")
            << QStringList{"P 100 0 " + A1 + "|" + A2 + "|356789104567917"} << "0"
            << "0" << 300.0 << 300.0 << 300.0 << qint64(3) << "1 product • 3 pcs";
        // The middle line " , / " holds no digits but is not blank, so it counts as a phone: three
        // in all.
        QTest::newRow("a line of separators alone counts as a phone")
            << QStringList{"P 100 0 " + A1 + "| , / |" + B1} << "0"
            << "0" << 300.0 << 300.0 << 300.0 << qint64(3) << "1 product • 3 pcs";
        // Only the A1 and B1 lines count; empty and space-only lines around them do not.
        QTest::newRow("blank lines between phones count nothing")
            << QStringList{"P 100 0 |" + A1 + "|  ||" + B1 + "|"} << "0"
            << "0" << 200.0 << 200.0 << 200.0 << qint64(2) << "1 product • 2 pcs";
        // Text with commas is no number: rate "1,500", discount "1,00" and paid "abc" all read 0,
        // while the quantity 1 still counts a piece.
        QTest::newRow("rate, discount and paid that are no numbers count 0")
            << QStringList{"A 1,500 18 1"} << "1,00"
            << "abc" << 0.0 << 0.0 << 0.0 << qint64(1) << "1 product • 1 pcs";
        // Two spaces leave the rate empty: no value, but three pieces.
        QTest::newRow("empty rate counts 0")
            << QStringList{"A  18 3"} << "0"
            << "0" << 0.0 << 0.0 << 0.0 << qint64(3) << "1 product • 3 pcs";
    }
    void totals()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, discount);
        QFETCH(QString, paid);
        QFETCH(double, items);
        QFETCH(double, total);
        QFETCH(double, balance);
        QFETCH(qint64, pieces);
        QFETCH(QString, subtitle);
        PurchaseBill bill;
        for (const QString &spec : lines)
            bill.items << lineOf(spec);
        bill.discount = discount;
        bill.paid = paid;
        // Compared within 1e-6 since values like 1766.46 come from products of doubles.
        QVERIFY(qAbs(bill.itemsTotal() - items) < 1e-6);
        QVERIFY(qAbs(bill.total() - total) < 1e-6);
        QVERIFY(qAbs(bill.balance() - balance) < 1e-6);
        QCOMPARE(bill.pieces(), pieces);
        QCOMPARE(bill.itemsSubtitle(), subtitle);
        // The label always carries the money form of total, whatever its sign.
        QCOMPARE(bill.saveLabel(), QStringLiteral("Save purchase • ") + common::money(total));
    }

    void paidInFullIsWholeRupees_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("paidText");
        QTest::addColumn<QString>("balance");
        // 100.34 x 1.18 = 118.4012: the 40 paise stay due.
        QTest::newRow("40 paise stay due") << "100.34"
                                           << "118"
                                           << "₹0.40";
        // 100.45 x 1.18 = 118.531: rounded up, nothing is due.
        QTest::newRow("rounded up, nothing due") << "100.45"
                                                 << "119"
                                                 << "₹0.00";
    }
    void paidInFullIsWholeRupees()
    {
        QFETCH(QString, rate);
        QFETCH(QString, paidText);
        QFETCH(QString, balance);
        PurchaseBill bill;
        bill.items << lineOf(QStringLiteral("A ") + rate + QStringLiteral(" 18 1"));
        QCOMPARE(bill.paidInFullText(), paidText);
        // Feeding the suggested text back as paid shows what it leaves due.
        bill.paid = bill.paidInFullText();
        QCOMPARE(common::money(bill.balance()), balance);
    }

    // The order of the checks and the notice of the first failure, with the line and the place
    // of the token at fault in its IMEI text.
    void imeiChecks_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("notice");
        // at is the bill line index, the start offset of the bad token in that line's IMEI text,
        // and its length.
        QTest::addColumn<QString>("at"); // "line.from.length", "" when all pass
        const QString title = QStringLiteral("Samsung Galaxy A15 5G (8GB/128GB)");
        QTest::newRow("all good, two IMEIs a phone")
            << QStringList{"P 1 18 " + A1 + ", " + A2 + "|" + B1 + "," + B2} << ""
            << "";
        QTest::newRow("IMEIs separated by a slash or blanks, a line starting with a comma")
            << QStringList{"P 1 18 " + A1 + "/" + A2 + "|," + B1 + "  " + B2} << ""
            << "";
        // A phone line with nothing in it is named by the product title, at offset 0 with length
        // 0.
        QTest::newRow("a phone line without IMEIs")
            << QStringList{"P 1 18 "} << "Enter IMEIs for " + title << "0.0.0";
        QTest::newRow("a phone line of blank lines only")
            << QStringList{"P 1 18  | |"} << "Enter IMEIs for " + title << "0.0.0";
        // A1 and its newline take 16 characters, so the bad token starts at 16 and runs 13.
        QTest::newRow("a box barcode of 13 digits on the second line")
            << QStringList{"P 1 18 " + A1 + "|8901234567890"}
            << "\"8901234567890\" is not a 15-digit IMEI (" + title +
                   "). Box barcodes are 13 digits."
            << "0.16.13";
        // Only the first bad token is reported: the 16-digit one at 0, not the later one with a
        // letter.
        QTest::newRow("16 digits and letters: the first named")
            << QStringList{"P 1 18 3567891045678912, " + A2 + "|86201234567890X"}
            << "\"3567891045678912\" is not a 15-digit IMEI (" + title +
                   "). Box barcodes are 13 digits."
            << "0.0.16";
        // Lines are checked in bill order, so the first line's missing IMEIs are reported before
        // the second line's short token.
        QTest::newRow("lines in order: the empty first line is named before a bad second")
            << QStringList{"P 1 18 ", "P 1 18 12345"} << "Enter IMEIs for " + title << "0.0.0";
        // Offsets count within the whole IMEI text: A1 (15), two newlines (2), B1 (15) and " / "
        // (3) put "123" at 35.
        QTest::newRow("the first bad token of a later phone, after a blank line")
            << QStringList{"P 1 18 " + A1 + "||" + B1 + " / 123"}
            << "\"123\" is not a 15-digit IMEI (" + title + "). Box barcodes are 13 digits."
            << "0.35.3";
        QTest::newRow("on a later line of the bill")
            << QStringList{"A 1 18 2", "P 1 18 " + A1, "P 1 18  " + B1 + ",12345"}
            << "\"12345\" is not a 15-digit IMEI (" + title + "). Box barcodes are 13 digits."
            << "2.17.5";
        // No duplicate check is made, within a line, across lines or across bill lines.
        QTest::newRow("an IMEI twice is the server's to judge")
            << QStringList{"P 1 18 " + A1 + "|" + A1, "P 1 18 " + A1} << ""
            << "";
        // How many IMEIs a phone has is the server's to judge: a line of three goes out whole.
        QTest::newRow("three IMEIs on a line are the server's to judge")
            << QStringList{"P 1 18 " + A1 + "," + A2 + "," + B1} << ""
            << "";
        // A line of separators alone holds no bad token: the server judges it too.
        QTest::newRow("a line of separators alone is the server's to judge")
            << QStringList{"P 1 18 " + A1 + "|,,|" + B1} << ""
            << "";
        QTest::newRow("a phone line of separators alone is the server's to judge")
            << QStringList{"P 1 18 , ,"} << ""
            << "";
        // Accessory lines are skipped, even with quantity 0 or "abc".
        QTest::newRow("quantity lines are not checked")
            << QStringList{"A 1 18 0", "A 1 18 abc"} << ""
            << "";
    }
    void imeiChecks()
    {
        QFETCH(QStringList, lines);
        QFETCH(QString, notice);
        QFETCH(QString, at);
        PurchaseBill bill;
        for (const QString &spec : lines)
            bill.items << lineOf(spec);
        // The first failing check sets notice, line, from and length.
        const ImeiCheck check = bill.checkImeis(isImei);
        QCOMPARE(check.notice, notice);
        QCOMPARE(check.ok(), notice.isEmpty());
        // The position is compared only for rows that expect a failure.
        if (!at.isEmpty())
            QCOMPARE(QStringLiteral("%1.%2.%3").arg(check.line).arg(check.from).arg(check.length),
                     at);
    }

    // A pasted text may break its lines with carriage returns; each is a phone.
    void carriageReturnsBreakLinesToo()
    {
        PurchaseBill bill;
        PItem line(phone());
        line.imeis = A1 + "\r\n" + A2 + "\r" + B1 + "\r\n";
        bill.items << line;
        // "\r\n" breaks once and a lone "\r" breaks too: three phones, with no blank line from the
        // pair.
        QCOMPARE(bill.items.at(0).count(), 3);
        QVERIFY(bill.checkImeis(isImei).ok());
        bill.items[0].imeis = A1 + "\r\n12";
        // "\r\n" counts as two characters in offsets: 15 + 2 puts "12" at 17.
        QCOMPARE(bill.checkImeis(isImei).from, 17);
    }

    void requestBodyInKeyOrder()
    {
        PurchaseBill bill;
        bill.supplier = json::object{{"id", 21}, {"name", "Shree Ganesh"}, {"mobile", "98"}};
        bill.billDate = QDate(2025, 3, 5);
        // bill_no goes out trimmed.
        bill.billNo = QStringLiteral("  SGM/0412 ");
        bill.discount = QStringLiteral("500");
        bill.paid = QStringLiteral("12000.50");
        PItem p(phone(11, 18, 15400));
        // The IMEI text goes out with its outer blank lines and spaces removed, while the empty
        // line between the phones stays.
        p.imeis = "\n  " + A1 + ", " + A2 + "\n\n" + B1 + " \n\n";
        bill.items << p;
        // Without a purchase price the rate is set by hand; the line's gst of 12.5 then replaces
        // the product's 5.
        PItem a(accessory(301, 5, json::value()));
        a.rate = QStringLiteral(" 45.5 ");
        a.qty = QStringLiteral("20");
        a.gst = 12.5;
        bill.items << a;
        // An empty rate and a quantity of 2.5 go out as 0 and 0, with the default GST of 18.
        PItem b(accessory(302));
        b.rate = QString();
        b.qty = QStringLiteral("2.5");
        bill.items << b;
        // Phone lines carry imeis and no qty, quantity lines qty and no imeis; the supplier goes
        // out by id alone and numbers drop trailing zeros, 12000.50 becoming 12000.5.
        const QByteArray expected =
            R"({"supplier_id":21,"bill_no":"SGM/0412","bill_date":"2025-03-05","discount":500,)"
            R"("paid_amount":12000.5,"items":[)"
            R"({"product_id":11,"rate":15400,"gst_percent":18,)"
            R"("imeis":"356789104567891, 356789104567899\n\n862012345678903"},)"
            R"({"product_id":301,"rate":45.5,"gst_percent":12.5,"qty":20},)"
            R"({"product_id":302,"rate":0,"gst_percent":18,"qty":0}]})";
        QCOMPARE(json::serialize(bill.requestBody()), expected);
        // The order as written.
        QStringList keys;
        // Iterating the object yields its keys in insertion order, the order the body is written
        // in.
        for (const auto &kv : bill.requestBody())
            keys << json::qs(kv.key());
        QCOMPARE(keys, (QStringList{"supplier_id", "bill_no", "bill_date", "discount",
                                    "paid_amount", "items"}));
    }

    void idsGoOutAsTheRecordsGiveThem()
    {
        PurchaseBill bill;
        bill.supplier = json::object{{"id", "S-21"}};
        bill.items << PItem(json::object{{"id", "p9"}, {"type", "accessory"}});
        const json::object body = bill.requestBody();
        // Ids given as strings stay strings rather than being turned into numbers.
        QCOMPARE(json::serialize(body.at("supplier_id")), QByteArray("\"S-21\""));
        QCOMPARE(json::serialize(body.at("items").as_array()[0].as_object().at("product_id")),
                 QByteArray("\"p9\""));
    }

    void paymentBody_data()
    {
        QTest::addColumn<double>("paidSoFar");
        QTest::addColumn<double>("now");
        QTest::addColumn<QByteArray>("body");
        // The body carries the new running total, paid so far plus now, not the amount of this
        // payment.
        QTest::newRow("50 on 200 sends the running total 250")
            << 200.0 << 50.0 << QByteArray(R"({"paid_amount":250})");
        // The expected body is parsed and serialised again, so both sides pass through the same
        // serialiser; the row needs 200.1 + 50.2 to come out as the double read from 250.3.
        QTest::newRow("paise add up to the paisa")
            << 200.1 << 50.2 << QByteArray(R"({"paid_amount":2.503E2})");
        QTest::newRow("first payment") << 0.0 << 101.0 << QByteArray(R"({"paid_amount":101})");
    }
    void paymentBody()
    {
        QFETCH(double, paidSoFar);
        QFETCH(double, now);
        QFETCH(QByteArray, body);
        QCOMPARE(json::serialize(purchases::paymentBody(paidSoFar, now)),
                 json::serialize(json::parse(body)));
    }

    void wholeRupees_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        // 101.2 gives 101; a quarter, 25.3, gives 25; a half, 50.6, gives 51.
        QTest::newRow("101.20") << 101.2 << "101";
        QTest::newRow("a quarter of it") << 101.2 * 0.25 << "25";
        QTest::newRow("half of it") << 101.2 * 0.5 << "51";
        // Halves round away from zero: 10.5 to 11 and -10.5 to -11.
        QTest::newRow("half a rupee rounds up") << 10.5 << "11";
        QTest::newRow("negative") << -10.5 << "-11";
        QTest::newRow("not a number") << std::nan("") << "0";
    }
    void wholeRupees()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(purchases::wholeRupees(amount), text);
    }

    // The saved bill as the detail reads it.
    void billFigures_data()
    {
        // Each row is a saved bill's JSON with the expected total, paid, due, GST, paid share and
        // state text.
        QTest::addColumn<QString>("bill");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("due");
        QTest::addColumn<double>("gst");
        QTest::addColumn<double>("share");
        QTest::addColumn<QString>("state");
        // 10000 of 23600 is paid, a share of about 0.42, so PART PAID.
        QTest::newRow("intra-state, part paid")
            << R"({"total":23600,"paid_amount":10000,"due":13600,"subtotal":20000,)"
               R"("gst_amount":3600,"cgst":1800,"sgst":1800})"
            << 23600.0 << 10000.0 << 13600.0 << 3600.0 << 10000.0 / 23600 << "PART PAID";
        // grand_total and balance_due (both as text), paid and tax are read when total,
        // paid_amount, due and gst_amount are absent.
        QTest::newRow("inter-state IGST, unpaid")
            << R"({"grand_total":"11800","paid":0,"balance_due":"11800","taxable":10000,)"
               R"("tax":1800,"igst":1800,"is_igst":true})"
            << 11800.0 << 0.0 << 11800.0 << 1800.0 << 0.0 << "UNPAID";
        // paid_amount is taken even at 0, so paid 500 is ignored and all 500 stays due.
        QTest::newRow("paid_amount 0 wins over paid")
            << R"({"total":500,"paid_amount":0,"paid":500})" << 500.0 << 0.0 << 500.0 << 0.0 << 0.0
            << "UNPAID";
        // Without a due key, due is total less paid: 1000 - 400 = 600, and the share is 0.4.
        QTest::newRow("no due: amount less paid") << R"({"total":1000,"paid":400})" << 1000.0
                                                  << 400.0 << 600.0 << 0.0 << 0.4 << "PART PAID";
        // The GST comes from the other figures: total less taxable plus discount, 11300 - 10000 +
        // 500 = 1800.
        QTest::newRow("no GST figure: worked out from the taxable value and the discount")
            << R"({"total":11300,"subtotal":10000,"discount":500,"paid_amount":11300})" << 11300.0
            << 11300.0 << 0.0 << 1800.0 << 1.0 << "PAID";
        // Overpaid: due goes to -50 without a floor, while the share stops at 1.
        QTest::newRow("no GST and no taxable value")
            << R"({"total":100,"paid_amount":150})" << 100.0 << 150.0 << -50.0 << 0.0 << 1.0
            << "PAID";
        // A zero total gives a share of 0 rather than a division by zero, and nothing due reads
        // PAID.
        QTest::newRow("amount 0 shows 0 % paid") << R"({"total":0,"paid_amount":0,"due":0})" << 0.0
                                                 << 0.0 << 0.0 << 0.0 << 0.0 << "PAID";
        // Text that is no number, "1,000" included, reads as 0.
        QTest::newRow("amounts as text that is no number")
            << R"({"total":"abc","paid_amount":"1,000"})" << 0.0 << 0.0 << 0.0 << 0.0 << 0.0
            << "PAID";
    }
    void billFigures()
    {
        QFETCH(QString, bill);
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(double, due);
        QFETCH(double, gst);
        QFETCH(double, share);
        QFETCH(QString, state);
        const json::object b = json::parse(bill).as_object();
        QCOMPARE(purchases::total(b), total);
        QCOMPARE(purchases::paid(b), paid);
        QCOMPARE(purchases::due(b), due);
        // GST and share are compared within 1e-9 since the share is a quotient.
        QVERIFY(qAbs(purchases::gstTotal(b) - gst) < 1e-9);
        QVERIFY(qAbs(purchases::paidShare(b) - share) < 1e-9);
        // In these rows PAID goes with a due of 0 or below, UNPAID with nothing paid, PART PAID in
        // between.
        QCOMPARE(payStateText(payState(b)), state);
    }

    void igstFlag_data()
    {
        QTest::addColumn<QString>("bill");
        QTest::addColumn<int>("flag"); // -1: not stated
        QTest::newRow("true") << R"({"is_igst":true})" << 1;
        QTest::newRow("false") << R"({"is_igst":false})" << 0;
        // Only a JSON boolean states the flag; 1 counts as not stated.
        QTest::newRow("1 is not stated") << R"({"is_igst":1})" << -1;
        QTest::newRow("absent") << R"({})" << -1;
    }
    void igstFlag()
    {
        QFETCH(QString, bill);
        QFETCH(int, flag);
        const std::optional<bool> got = isIgst(json::parse(bill).as_object());
        QCOMPARE(got ? int(*got) : -1, flag);
    }

    void listReaders()
    {
        // An empty bill_no falls back to the id, an empty supplier name to "Supplier".
        const json::object noNumber =
            J(R"({"id":42,"bill_no":"","supplier":{"name":""}})").as_object();
        QCOMPARE(billTitle(noNumber), QStringLiteral("Bill #42"));
        QCOMPARE(billNoCell(noNumber), QStringLiteral("#42"));
        QCOMPARE(supplierName(noNumber), QStringLiteral("Supplier"));
        // With no due key the list due is 0, and with no items itemsCount is empty.
        QCOMPARE(listDue(noNumber), 0.0);
        QVERIFY(!itemsCount(noNumber));
        const json::object named =
            J(R"({"id":7,"bill_no":"MT-8841","supplier_name":"Metro Telecom","items":[{},3,{}],)"
              R"("due":"250.5","bill_date":"2025-03-05"})")
                .as_object();
        QCOMPARE(billTitle(named), QStringLiteral("Bill MT-8841"));
        QCOMPARE(supplierName(named), QStringLiteral("Metro Telecom"));
        QCOMPARE(listDue(named), 250.5);
        // itemsCount counts all three entries, the number included, while items keeps only the two
        // objects.
        QCOMPARE(*itemsCount(named), qint64(3));
        QCOMPARE(items(named).size(), 2);
        // Dates show as two-digit day, short month name and year.
        QCOMPARE(dateText(named), QStringLiteral("05 Mar 2025"));
        // items_count, when given, wins over the length of items.
        QCOMPARE(*itemsCount(J(R"({"items_count":5,"items":[]})").as_object()), qint64(5));
    }

    void lineReaders()
    {
        const json::object line =
            J(R"({"product":{"name":"Galaxy A15 5G","brand_name":"Samsung","variant":"8/128"},)"
              R"("rate":15400,"amount":18172,"imeis":[{"imei1":"1"},"x",{"imei1":"2","status":"sold"}]})")
                .as_object();
        // The title is brand, then name, then variant in brackets.
        QCOMPARE(itemTitle(line), QStringLiteral("Samsung Galaxy A15 5G (8/128)"));
        // Without a qty a line counts 1.
        QCOMPARE(itemQty(line), 1.0);
        QCOMPARE(itemAmount(line), 18172.0);
        // Only the object entries of imeis are kept, whatever their status: 2 of 3.
        QCOMPARE(itemImeis(line).size(), 2);
        QCOMPARE(itemTitle(J(R"({"product_name":"Cable"})").as_object()), QStringLiteral("Cable"));
        // An empty line counts 1 and "3" given as text counts 3, so 4 pieces.
        QCOMPARE(pieces(QList<json::object>{json::object{}, J(R"({"qty":"3"})").as_object()}), 4.0);
        QCOMPARE(qtyText(2), QStringLiteral("2"));
        QCOMPARE(qtyText(1.5), QStringLiteral("1.5"));
        // First letters of the first two words, upper-cased, with extra spaces ignored; an empty
        // name gives "?".
        QCOMPARE(initials(QStringLiteral("  kumar   sales agency ")), QStringLiteral("KS"));
        QCOMPARE(initials(QString()), QStringLiteral("?"));
    }

    void quantityTexts_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("a half") << 1.5 << "1.5";
        QTest::newRow("two places") << 2.25 << "2.25";
        // At most two decimals with trailing zeros dropped: 1.999 rounds to 2, and 1.199 to 1.2.
        QTest::newRow("rounds up to whole") << 1.999 << "2";
        QTest::newRow("rounds to one place") << 1.199 << "1.2";
        // A value rounding to zero from below shows "0", not "-0"; infinity also shows "0".
        QTest::newRow("a trace below zero") << -0.001 << "0";
        QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << "0";
    }
    void quantityTexts()
    {
        QFETCH(double, qty);
        QFETCH(QString, text);
        QCOMPARE(qtyText(qty), text);
    }
};

// QTEST_GUILESS_MAIN builds only a QCoreApplication, as these tests touch data and no widgets.
QTEST_GUILESS_MAIN(TestPurchaseBill)
#include "tst_purchase_bill.moc"
