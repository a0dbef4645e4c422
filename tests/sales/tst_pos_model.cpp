// The bill model of the counter screen: every total from typed inputs, and the request body.

#include "base/format.h"
#include "screens/sales/data/pos_model.h"

#include <QtTest>
#include <limits>

using sales::Bill;
using sales::Line;

namespace {

// A line described in a test row: {"rate": "1000", "qty": "2", "disc": "150", "pct": true,
// "gst": 18, "product_gst": 12, "imei": 5}.
Line lineFrom(const json::object &spec)
{
    // Every built line starts from a hit carrying product_id 1, which is why request bodies show
    // product_id 1. The optional keys below are copied into the hit before the Line constructor
    // reads it, so the constructor sees the phone id and the GST rates.
    json::object hit{{"product_id", 1}};
    if (const json::value *imei = json::at(spec, "imei"))
        hit["imei_id"] = *imei;
    // "gst" sits on the hit itself, while "product_gst" goes into a nested product record. The
    // totals rows use this pair to check that the hit's own rate is read, and that the product's
    // rate is used when the hit has none.
    if (const json::value *gst = json::at(spec, "gst"))
        hit["gst_rate"] = *gst;
    if (const json::value *pg = json::at(spec, "product_gst"))
        hit["product"] = json::object{{"id", 1}, {"name", "X"}, {"gst_rate", *pg}};
    // The typed fields are set only after construction, overwriting the starting rate taken from
    // the hit. Keys missing from the spec leave the Line's own defaults in place.
    Line line(hit);
    line.rate = common::str(spec, "rate");
    if (json::at(spec, "qty"))
        line.quantity = common::str(spec, "qty");
    if (json::at(spec, "disc"))
        line.discount = common::str(spec, "disc");
    if (const json::value *pct = json::at(spec, "pct"))
        line.percent = pct->as_bool();
    return line;
}

} // namespace

// Each check pairs a _data slot that fills rows with a slot of the same name, which QtTest runs
// once per row.
class TestPosModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the expected round2 result (paise) and round0 result (whole rupees) for one
    // input. Halves go away from zero, so -2.5 gives -3 and -0.005 gives -0.01.
    void rounding_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("r2");
        QTest::addColumn<double>("r0");
        // These two rows pin round2 on inputs a double cannot hold exactly: 1.005 must give 1.00
        // while 2.675 must give 2.68.
        QTest::newRow("1.005 stays below the half") << 1.005 << 1.00 << 1.0;
        QTest::newRow("2.675 is exactly a half") << 2.675 << 2.68 << 3.0;
        QTest::newRow("1178.5 up") << 1178.5 << 1178.5 << 1179.0;
        QTest::newRow("-2.5 away from zero") << -2.5 << -2.5 << -3.0;
        QTest::newRow("-0.005") << -0.005 << -0.01 << 0.0;
        QTest::newRow("299.999") << 299.999 << 300.0 << 300.0;
    }
    void rounding()
    {
        QFETCH(double, x);
        QFETCH(double, r2);
        QFETCH(double, r0);
        QCOMPARE(sales::round2(x), r2);
        QCOMPARE(sales::round0(x), r0);
    }

    // readNumber accepts only plain signed decimals, with optional blanks around them. Grouping
    // commas, currency signs, letters, empty text and exponents give no value, and typedNumber
    // then serialises as JSON null.
    void reading_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("typed"); // JSON of the value sent
        QTest::newRow("integer") << "1500" << true << 1500.0 << "1500";
        QTest::newRow("blanks around") << " 35 " << true << 35.0 << "35";
        QTest::newRow("decimal") << "12.5" << true << 12.5 << "12.5";
        QTest::newRow("signed") << "-50" << true << -50.0 << "-50";
        QTest::newRow("plus") << "+7" << true << 7.0 << "7";
        QTest::newRow("leading point") << ".5" << true << 0.5 << "0.5";
        QTest::newRow("grouping comma") << "1,500" << false << 0.0 << "null";
        QTest::newRow("rupee sign") << "₹100" << false << 0.0 << "null";
        QTest::newRow("letters") << "abc" << false << 0.0 << "null";
        QTest::newRow("empty") << "" << false << 0.0 << "null";
        QTest::newRow("exponent") << "1e3" << false << 0.0 << "null";
    }
    void reading()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, number);
        QFETCH(QString, typed);
        const auto n = sales::readNumber(text);
        QCOMPARE(n.has_value(), isNumber);
        // value_or(0) lets failing rows compare against 0.0, so the number column only matters
        // when isNumber is true.
        QCOMPARE(n.value_or(0), number);
        // typedNumber is checked through its JSON text: " 35 " must come out as 35 and "+7" as 7,
        // so the parsed number is sent, not the typed text.
        QCOMPARE(QString::fromUtf8(json::serialize(sales::typedNumber(text))), typed);
    }

    // A new line's rate comes from sale_price, falls to rate when sale_price is null, and is "0"
    // when neither exists. JSON integers stay integers, reals keep at least one decimal place in
    // shortest form, and strings pass through as written.
    void startingRate_data()
    {
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QString>("rate");
        QTest::newRow("integer price") << R"({"sale_price": 15999})"
                                       << "15999";
        QTest::newRow("real keeps its point") << R"({"sale_price": 15999.0})"
                                              << "15999.0";
        QTest::newRow("real in shortest form") << R"({"sale_price": 15999.50})"
                                               << "15999.5";
        QTest::newRow("text unchanged") << R"({"sale_price": "499.00"})"
                                        << "499.00";
        QTest::newRow("null price falls to rate") << R"({"sale_price": null, "rate": 250})"
                                                  << "250";
        QTest::newRow("nothing gives 0") << R"({"name": "Cable"})"
                                         << "0";
        // Large and small reals stay plain decimals, so the line still reads as a number.
        QTest::newRow("1e5") << R"({"sale_price": 100000.0})"
                             << "100000.0";
        // Exponent input is written back as plain digits, 2e5 as 200000.0 and 1e-7 as 0.0000001,
        // so readNumber, which rejects exponents, still accepts the starting rate.
        QTest::newRow("2e5") << R"({"sale_price": 2e5})"
                             << "200000.0";
        QTest::newRow("1e6") << R"({"sale_price": 1e6})"
                             << "1000000.0";
        QTest::newRow("1.5e7") << R"({"sale_price": 1.5e7})"
                               << "15000000.0";
        QTest::newRow("123456789.5") << R"({"sale_price": 123456789.5})"
                                     << "123456789.5";
        QTest::newRow("1e-7") << R"({"sale_price": 1e-7})"
                              << "0.0000001";
    }
    void startingRate()
    {
        QFETCH(QString, hit);
        QFETCH(QString, rate);
        const json::object rec = json::parse(hit).as_object();
        QCOMPARE(Line(rec).rate, rate);
        // The rate the line starts with is a number the bill counts, not an "Enter a number".
        Bill bill;
        bill.lines.append(Line(rec));
        // For every starting rate, amountErrors must stay empty and subtotal must equal the
        // numeric value of the key the rate came from.
        QVERIFY(bill.amountErrors().isEmpty());
        QCOMPARE(bill.subtotal(), common::numOf(json::first(rec, {"sale_price", "rate"})));
    }

    // Each row builds a bill from line specs (see lineFrom) plus bill settings, then checks every
    // derived amount. The shares column lists each line's part of the bill discount in line order.
    void totals_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("billDisc");
        QTest::addColumn<bool>("billPct");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("exchange"); // empty: exchange off
        QTest::addColumn<QStringList>("pays");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("itemDisc");
        QTest::addColumn<double>("billDiscAmount");
        QTest::addColumn<QList<double>>("shares");
        QTest::addColumn<double>("extraTax");
        QTest::addColumn<double>("payable");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("balance");

        using L = QList<double>;
        const QStringList none;
        // Discounts clamp to the line: 150 percent of 1000 removes the whole 1000. The line
        // discount is therefore 1000, and subtotal, which is net of line discounts, drops to 0.
        QTest::newRow("percent above 100 takes the whole line")
            << R"([{"rate":"1000","disc":"150","pct":true}])"
            << "" << false << true << "" << none << 0.0 << 1000.0 << 0.0 << L{0} << 0.0 << 0.0
            << 0.0 << 0.0;
        QTest::newRow("negative rupee discount counts as 0")
            << R"([{"rate":"1000","disc":"-50"}])"
            << "" << false << true << "" << none << 1000.0 << 0.0 << 0.0 << L{0} << 0.0 << 1000.0
            << 0.0 << 1000.0;
        QTest::newRow("rupee discount above the gross")
            << R"([{"rate":"500","qty":"2","disc":"1500"}])"
            << "" << false << true << "" << none << 0.0 << 1000.0 << 0.0 << L{0} << 0.0 << 0.0
            << 0.0 << 0.0;
        // 10 percent of 333.33 is 33.333, rounded per line to 33.33 before subtraction, which
        // leaves a net of exactly 300.00.
        QTest::newRow("line percent rounded to paise")
            << R"([{"rate":"333.33","disc":"10","pct":true}])"
            << "" << false << true << "" << none << 300.0 << 33.33 << 0.0 << L{0} << 0.0 << 300.0
            << 0.0 << 300.0;
        QTest::newRow("quantity multiplies an accessory")
            << R"([{"rate":"250","qty":"3"}])"
            << "" << false << true << "" << none << 750.0 << 0.0 << 0.0 << L{0} << 0.0 << 750.0
            << 0.0 << 750.0;
        // A line carrying imei_id counts as one unit whatever quantity is typed, so a typed 4
        // still gives 15999.
        QTest::newRow("a phone is always one unit")
            << R"([{"rate":"15999","qty":"4","imei":7}])"
            << "" << false << true << "" << none << 15999.0 << 0.0 << 0.0 << L{0} << 0.0 << 15999.0
            << 0.0 << 15999.0;
        QTest::newRow("unreadable rate and quantity count as 0")
            << R"([{"rate":"1,500"},{"rate":"100","qty":"x"}])"
            << "" << false << true << "" << none << 0.0 << 0.0 << 0.0 << L{0, 0} << 0.0 << 0.0
            << 0.0 << 0.0;
        // The bill discount is spread in proportion to each line's net. 100 × 1000/3000 = 33.333
        // rounds to 33.33, and the last line takes 100 − 33.33 = 66.67, so the shares add up to
        // the discount exactly.
        QTest::newRow("bill discount shared by net")
            << R"([{"rate":"1000"},{"rate":"2000"}])"
            << "100" << false << true << "" << none << 3000.0 << 0.0 << 100.0 << L{33.33, 66.67}
            << 0.0 << 2900.0 << 0.0 << 2900.0;
        // Sharing 0.01 over nets of 1, 1 and 0, each of the first two shares is 0.005, rounded up
        // to 0.01. The last line then gets 0.01 − 0.02 = −0.01 although its net is 0, and payable
        // 1.99 rounds to 2.
        QTest::newRow("last line takes the remainder, even below zero")
            << R"([{"rate":"1"},{"rate":"1"},{"rate":"0"}])"
            << "0.01" << false << true << "" << none << 2.0 << 0.0 << 0.01 << L{0.01, 0.01, -0.01}
            << 0.0 << 2.0 << 0.0 << 2.0;
        QTest::newRow("one line takes the whole bill discount")
            << R"([{"rate":"999"}])"
            << "99.99" << false << true << "" << none << 999.0 << 0.0 << 99.99 << L{99.99} << 0.0
            << 899.0 << 0.0 << 899.0;
        // 10 percent of 2999.99 is 299.999, rounded to 300.00. Payable 2699.99 then rounds to the
        // whole rupee 2700.
        QTest::newRow("bill percent 10 of 2999.99")
            << R"([{"rate":"2999.99"}])"
            << "10" << true << true << "" << none << 2999.99 << 0.0 << 300.0 << L{300} << 0.0
            << 2700.0 << 0.0 << 2700.0;
        QTest::newRow("bill percent above 100 clamps")
            << R"([{"rate":"800"}])"
            << "150" << true << true << "" << none << 800.0 << 0.0 << 800.0 << L{800} << 0.0 << 0.0
            << 0.0 << 0.0;
        QTest::newRow("bill rupees above the subtotal clamp")
            << R"([{"rate":"800"}])"
            << "5000" << false << true << "" << none << 800.0 << 0.0 << 800.0 << L{800} << 0.0
            << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative bill discount counts as 0")
            << R"([{"rate":"800"}])"
            << "-20" << false << true << "" << none << 800.0 << 0.0 << 0.0 << L{0} << 0.0 << 800.0
            << 0.0 << 800.0;
        // With tax on top, 999 × 18% = 179.82, and payable 1178.82 rounds to 1179. The next row
        // shows the same line adds no tax when prices include GST.
        QTest::newRow("GST on top of 999 at 18")
            << R"([{"rate":"999","gst":18}])"
            << "" << false << false << "" << none << 999.0 << 0.0 << 0.0 << L{0} << 179.82 << 1179.0
            << 0.0 << 1179.0;
        QTest::newRow("prices with GST add no tax")
            << R"([{"rate":"999","gst":18}])"
            << "" << false << true << "" << none << 999.0 << 0.0 << 0.0 << L{0} << 0.0 << 999.0
            << 0.0 << 999.0;
        QTest::newRow("product's GST when the hit has none")
            << R"([{"rate":"1000","product_gst":12}])"
            << "" << false << false << "" << none << 1000.0 << 0.0 << 0.0 << L{0} << 120.0 << 1120.0
            << 0.0 << 1120.0;
        QTest::newRow("no GST anywhere adds none")
            << R"([{"rate":"1000"}])"
            << "" << false << false << "" << none << 1000.0 << 0.0 << 0.0 << L{0} << 0.0 << 1000.0
            << 0.0 << 1000.0;
        // Tax is taken on each line's net after its share: (1000 − 33.33) × 18% = 174.00 and (2000
        // − 66.67) × 12% = 232.00. That totals 406, so payable is 3000 − 100 + 406 = 3306.
        QTest::newRow("GST on the taxable after each share, rounded per line")
            << R"([{"rate":"1000","gst":18},{"rate":"2000","gst":12}])"
            << "100" << false << false << "" << none << 3000.0 << 0.0 << 100.0 << L{33.33, 66.67}
            << 406.0 << 3306.0 << 0.0 << 3306.0;
        // Nets are 12999 − 500 = 12499 and 998 − 99.8 = 898.2, for a subtotal of 13397.2. The 5
        // percent bill discount is 669.86, split 624.95 and 44.91. Tax is 18% of 11874.05 =
        // 2137.33 plus 18% of 853.29 = 153.59, and 15018.26 rounds to 15018.
        QTest::newRow("line and bill discounts with GST on top")
            << R"([{"rate":"12999","disc":"500","gst":18},{"rate":"499","qty":"2","disc":"10","pct":true,"gst":18}])"
            << "5" << true << false << "" << none << 13397.2 << 599.8 << 669.86 << L{624.95, 44.91}
            << 2290.92 << 15018.0 << 0.0 << 15018.0;
        // The exchange value is subtracted from the bill, so payable can go below zero while the
        // balance due stays at 0.
        QTest::newRow("exchange above the bill gives a payable below zero")
            << R"([{"rate":"3000"}])"
            << "" << false << true << "5000" << none << 3000.0 << 0.0 << 0.0 << L{0} << 0.0
            << -2000.0 << 0.0 << 0.0;
        QTest::newRow("exchange of unreadable value counts as 0")
            << R"([{"rate":"3000"}])"
            << "" << false << true << "5,000" << none << 3000.0 << 0.0 << 0.0 << L{0} << 0.0
            << 3000.0 << 0.0 << 3000.0;
        QTest::newRow("half rupee rounds away from zero")
            << R"([{"rate":"1178.5"}])"
            << "" << false << true << "" << none << 1178.5 << 0.0 << 0.0 << L{0} << 0.0 << 1179.0
            << 0.0 << 1179.0;
        // 100 − 102.5 = −2.5 rounds away from zero, to −3 in payable.
        QTest::newRow("minus 2.5 payable rounds to -3")
            << R"([{"rate":"100"}])"
            << "" << false << true << "102.5" << none << 100.0 << 0.0 << 0.0 << L{0} << 0.0 << -3.0
            << 0.0 << 0.0;
        // Empty and unreadable payment amounts add nothing, so paid is 10000 + 2000.50 = 12000.5
        // and the balance is 16997 − 12000.5 = 4996.5.
        QTest::newRow("split payments and the balance")
            << R"([{"rate":"15999","imei":1},{"rate":"499","qty":"2"}])"
            << "" << false << true << "" << QStringList{"10000", "2000.50", "", "abc"} << 16997.0
            << 0.0 << 0.0 << L{0, 0} << 0.0 << 16997.0 << 12000.5 << 4996.5;
        QTest::newRow("overpaid bill has no balance")
            << R"([{"rate":"500"}])"
            << "" << false << true << "" << QStringList{"700"} << 500.0 << 0.0 << 0.0 << L{0} << 0.0
            << 500.0 << 700.0 << 0.0;
        // An empty bill gives an empty share list and zero everywhere, even with a bill discount
        // typed.
        QTest::newRow("empty bill") << "[]"
                                    << "100" << false << false << "" << none << 0.0 << 0.0 << 0.0
                                    << L{} << 0.0 << 0.0 << 0.0 << 0.0;
    }
    void totals()
    {
        QFETCH(QString, lines);
        QFETCH(QString, billDisc);
        QFETCH(bool, billPct);
        QFETCH(bool, inclusive);
        QFETCH(QString, exchange);
        QFETCH(QStringList, pays);

        Bill bill;
        const json::value specs = json::parse(lines);
        for (const auto &spec : specs.as_array())
            bill.lines.append(lineFrom(spec.as_object()));
        bill.billDiscount = billDisc;
        bill.billPercent = billPct;
        bill.taxInclusive = inclusive;
        // Exchange is on only when the column is non-empty, so rows with an empty string test the
        // bill with exchange off.
        bill.exchangeOn = !exchange.isEmpty();
        bill.exchangeValue = exchange;
        // Payment rows are replaced only when the test row lists some. Rows with none keep the
        // bill's own starting pays, which the expectations require to add up to 0.
        if (!pays.isEmpty()) {
            bill.pays.clear();
            for (const QString &amount : pays)
                bill.pays.append(sales::Pay{QStringLiteral("cash"), amount, {}});
        }

        QTEST(bill.subtotal(), "subtotal");
        QTEST(bill.itemDiscounts(), "itemDisc");
        QTEST(bill.billDiscAmount(), "billDiscAmount");
        QFETCH(QList<double>, shares);
        const QList<double> got = bill.billShares();
        // Sizes are compared first so the index loop below cannot read past the expected list.
        QCOMPARE(got.size(), shares.size());
        double sum = 0;
        for (qsizetype i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i], shares[i]);
            sum += got[i];
        }
        // The sum check is skipped when there is no discount amount or no subtotal, as in the
        // empty bill. round2 removes the floating error left by adding the shares.
        if (bill.billDiscAmount() > 0 && bill.subtotal() > 0)
            QCOMPARE(sales::round2(sum), bill.billDiscAmount());
        QTEST(bill.extraTax(), "extraTax");
        QTEST(bill.payable(), "payable");
        QTEST(bill.paidTotal(), "paid");
        QTEST(bill.balanceDue(), "balance");
    }

    // payFull writes into the last payment row whatever payable remains after the other rows,
    // rounded to whole rupees and never below 0. For example, 1000 − 100.50 = 899.5 gives 900, and
    // 100 − 150 gives 0.
    void payFull_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("one empty row") << "1179" << QStringList{""} << QStringList{"1179"};
        QTest::newRow("second row takes the rest")
            << "1179" << QStringList{"500", "200"} << QStringList{"500", "679"};
        QTest::newRow("half rupee rounds up")
            << "1000" << QStringList{"100.50", ""} << QStringList{"100.50", "900"};
        QTest::newRow("nothing due writes 0")
            << "100" << QStringList{"150", "9"} << QStringList{"150", "0"};
        // A rate of 2 × 10^19, above the 64-bit integer range, must still be written back as plain
        // digits rather than as an exponent or a wrapped value.
        QTest::newRow("beyond 64 bits")
            << "20000000000000000000" << QStringList{""} << QStringList{"20000000000000000000"};
    }
    void payFull()
    {
        QFETCH(QString, rate);
        QFETCH(QStringList, before);
        QFETCH(QStringList, after);
        Bill bill;
        Line line(json::object{{"product_id", 1}});
        line.rate = rate;
        bill.lines.append(line);
        bill.pays.clear();
        for (const QString &a : before)
            bill.pays.append(sales::Pay{QStringLiteral("cash"), a, {}});
        bill.payFull();
        QStringList got;
        for (const auto &p : bill.pays)
            got << p.amount;
        QCOMPARE(got, after);
    }

    // duplicatePhone returns the index of the line with the same imei_id, matching 41 and "41"
    // alike, and −1 otherwise. mergeTarget finds an accessory line by product_id or by id.
    void addingHits()
    {
        Bill bill;
        bill.lines.append(Line(json::object{{"imei_id", 41}, {"product_id", 3}}));
        bill.lines.append(Line(json::object{{"product_id", 9}, {"name", "Charger"}}));
        bill.lines.append(Line(json::object{{"id", 12}, {"name", "Cover"}}));
        QCOMPARE(bill.duplicatePhone(json::object{{"imei_id", 41}}), 0);
        QCOMPARE(bill.duplicatePhone(json::object{{"imei_id", "41"}}), 0);
        QCOMPARE(bill.duplicatePhone(json::object{{"imei_id", 42}}), -1);
        QCOMPARE(bill.duplicatePhone(json::object{{"product_id", 9}}), -1);
        QCOMPARE(bill.mergeTarget(json::object{{"product_id", 9}}), 1);
        QCOMPARE(bill.mergeTarget(json::object{{"id", 12}}), 2);
        // A phone never merges, and an accessory never merges into a phone line.
        QCOMPARE(bill.mergeTarget(json::object{{"imei_id", 50}, {"product_id", 9}}), -1);
        // product_id 3 belongs only to the phone line at index 0, so an accessory hit with that id
        // finds no target.
        QCOMPARE(bill.mergeTarget(json::object{{"product_id", 3}}), -1);
        QCOMPARE(bill.itemCount(), 3);
        // Quantities typed up to the 64-bit limit add up without wrapping.
        {
            Bill big;
            for (const char *q : {"9223372036854775807", "5"}) {
                Line l(json::object{{"product_id", 1}});
                l.quantity = QString::fromLatin1(q);
                big.lines.append(l);
            }
            // INT64_MAX plus 5 saturates at the maximum instead of wrapping negative. With
            // INT64_MIN in place of 5, the sum is exactly −1.
            QCOMPARE(big.itemCount(), std::numeric_limits<qint64>::max());
            big.lines[1].quantity = QStringLiteral("-9223372036854775808");
            QCOMPARE(big.itemCount(), qint64(-1));
        }
        bill.lines[1].quantity = QStringLiteral("4");
        bill.lines[2].quantity = QStringLiteral("x");
        // Phone 1 + accessory 4 + unreadable "x" counted as 0 gives 5.
        QCOMPARE(bill.itemCount(), 5);
    }

    // productId prefers product_id, then product.id when product_id is null, then the hit's own
    // id. It returns the JSON value as it is, so the string id "7" stays a string.
    void productId_data()
    {
        QTest::addColumn<QString>("hit");
        QTest::addColumn<QString>("id");
        QTest::newRow("product_id first") << R"({"product_id": 5, "product": {"id": 6}, "id": 7})"
                                          << "5";
        QTest::newRow("then the product record")
            << R"({"product_id": null, "product": {"id": 6}, "id": 7})"
            << "6";
        QTest::newRow("then the hit's own id") << R"({"id": "7"})"
                                               << "\"7\"";
    }
    void productId()
    {
        QFETCH(QString, hit);
        QFETCH(QString, id);
        const Line line(json::parse(hit).as_object());
        QCOMPARE(QString::fromUtf8(json::serialize(line.productId())), id);
    }

    // QMap sorts the error keys, so bill_discount comes before items and payments. Empty discount
    // text raises nothing, while "1,500", "5 %", "1,00" and "1,000" each raise an error.
    void amountErrors()
    {
        Bill bill;
        Line line(json::object{{"product_id", 1}});
        line.rate = QStringLiteral("1,500");
        line.discount = QStringLiteral("");
        bill.lines.append(line);
        Line second(json::object{{"product_id", 2}});
        second.discount = QStringLiteral("5 %");
        second.percent = true;
        bill.lines.append(second);
        bill.billDiscount = QStringLiteral("1,00");
        bill.exchangeValue = QStringLiteral("2,000"); // exchange off: not read
        bill.pays = {sales::Pay{QStringLiteral("cash"), QStringLiteral("1,000"), {}},
                     sales::Pay{QStringLiteral("upi"), QStringLiteral("200"), {}}};
        const QMap<QString, QString> e = bill.amountErrors();
        QCOMPARE(e.keys(), (QStringList{"bill_discount", "items.0.rate", "items.1.discount_percent",
                                        "payments.0.amount"}));
        QCOMPARE(e.value("items.0.rate"), QStringLiteral("Enter a number"));
        // Once exchange is on, the same "2,000" exchange value is read and gets its own key.
        bill.exchangeOn = true;
        QVERIFY(bill.amountErrors().contains(QStringLiteral("exchange.value")));
    }

    // body is the exact JSON text expected from request, so key order and number formatting both
    // matter.
    void request_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("body");
        QTest::newRow("walk-in, nothing paid")
            << R"({"lines":[{"rate":"499","disc":"0"}]})"
            << R"({"invoice_date":"2025-01-10","tax_inclusive":true,"items":[{"product_id":1,"qty":1,"rate":499}],"payments":[]})";
        // The mobile is trimmed, and a mobile alone sends a customer with an empty name and the
        // state code. Address and gstin without a mobile send no customer at all, as the next row
        // shows.
        QTest::newRow("mobile without a name sends an empty name")
            << R"({"lines":[{"rate":"10"}],"mobile":" 9822012345 ","state":"27"})"
            << R"({"invoice_date":"2025-01-10","tax_inclusive":true,"customer":{"name":"","mobile":"9822012345","state_code":"27"},"items":[{"product_id":1,"qty":1,"rate":10}],"payments":[]})";
        QTest::newRow("address alone sends no customer")
            << R"({"lines":[{"rate":"10"}],"address":"Pune","gstin":"27AAA"})"
            << R"({"invoice_date":"2025-01-10","tax_inclusive":true,"items":[{"product_id":1,"qty":1,"rate":10}],"payments":[]})";
        // An unreadable rate goes out as 0 and an unreadable accessory quantity as 1. Percent
        // discounts go as discount_percent and bill_discount_percent numbers, while a rupee
        // discount of 0 is left out, as in the first row.
        QTest::newRow("percent discounts as typed, unreadable rate as 0")
            << R"({"lines":[{"rate":"abc","disc":"12.5","pct":true,"qty":"x"}],"bill":"5","billPct":true,"inclusive":false})"
            << R"({"invoice_date":"2025-01-10","tax_inclusive":false,"items":[{"product_id":1,"qty":1,"rate":0,"discount_percent":12.5}],"bill_discount_percent":5,"payments":[]})";
        // Phone lines send imei_id and no qty. The exchange model is trimmed and sent with
        // brand_id null and add_to_stock true, and payments of 0 or empty text are dropped.
        QTest::newRow("exchange without a brand, zero payments left out")
            << R"({"lines":[{"rate":"20000.50","imei":77}],"exchange":"3000","model":" Redmi 9 ","pays":["0","","1000"]})"
            << R"({"invoice_date":"2025-01-10","tax_inclusive":true,"items":[{"product_id":1,"imei_id":77,"rate":20000.5}],"exchange":{"brand_id":null,"model":"Redmi 9","value":3000,"add_to_stock":true},"payments":[{"mode":"cash","amount":1000}]})";
    }
    void request()
    {
        QFETCH(QString, setup);
        QFETCH(QString, body);
        const json::object s = json::parse(setup).as_object();
        Bill bill;
        bill.invoiceDate = QDate(2025, 1, 10);
        for (const auto &spec : s.at("lines").as_array())
            bill.lines.append(lineFrom(spec.as_object()));
        bill.customerMobile = common::str(s, "mobile");
        bill.customerAddress = common::str(s, "address");
        bill.customerGstin = common::str(s, "gstin");
        if (json::at(s, "state"))
            bill.customerState = common::str(s, "state");
        bill.billDiscount = common::str(s, "bill");
        // The keys only need to be present: billPct turns percent on and inclusive turns
        // tax-inclusive off, whatever value each holds.
        if (json::at(s, "billPct"))
            bill.billPercent = true;
        if (json::at(s, "inclusive"))
            bill.taxInclusive = false;
        if (json::at(s, "exchange")) {
            bill.exchangeOn = true;
            bill.exchangeValue = common::str(s, "exchange");
            bill.exchangeModel = common::str(s, "model");
        }
        if (const json::array *pays = json::arrayAt(s, "pays")) {
            bill.pays.clear();
            for (const auto &a : *pays)
                bill.pays.append(sales::Pay{QStringLiteral("cash"), json::text(a), {}});
        }
        // request fills rows with the pays index of each payment it keeps. In the exchange row
        // only the third pay, index 2, survives.
        QList<int> rows;
        QCOMPARE(QString::fromUtf8(json::serialize(bill.request(&rows))), body);
        if (json::at(s, "pays"))
            QCOMPARE(rows, QList<int>{2});
    }

    // lookupHits takes its list from data, falling to results when data is null, or from items, or
    // from a bare array. Anything else, including a data object or an empty body, gives no hits.
    void lookupReplies_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("hits");
        QTest::newRow("data null falls to results") << R"({"data":null,"results":[{},{}]})" << 2;
        QTest::newRow("items only") << R"({"items":[{}]})" << 1;
        QTest::newRow("bare list") << R"([{},{},{}])" << 3;
        QTest::newRow("object without a list key") << R"({"message":"ok"})" << 0;
        QTest::newRow("data that is not a list") << R"({"data":{"id":1}})" << 0;
        QTest::newRow("no body") << "" << 0;
    }
    void lookupReplies()
    {
        QFETCH(QString, reply);
        QFETCH(int, hits);
        QCOMPARE(int(sales::lookupHits(json::parse(reply)).size()), hits);
    }
};

// QTEST_MAIN runs every private slot. The moc include is needed because this .cpp declares a
// Q_OBJECT class.
QTEST_MAIN(TestPosModel)
#include "tst_pos_model.moc"
