// Reading sale records: the first key present with a value other than null wins.

#include "screens/sales/data/sale_fields.h"
#include "screens/sales/data/sale_record.h"

#include <QtTest>

namespace {

json::object obj(const char *text)
{
    return json::parse(QByteArray(text)).get_object();
}

} // namespace

class TestSaleRecord : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void amounts_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("expected");
        // Builds one row of the table from plain C strings, so each row below stays on one line.
        auto row = [](const char *name, const char *rec, const char *field, double v) {
            QTest::newRow(name) << QByteArray(rec) << QString::fromLatin1(field) << v;
        };
        // Only a missing or null key falls through to the next key in the chain. Here due is null,
        // so balance_due supplies 250.
        row("due null falls through", R"({"due":null,"balance_due":250})", "due", 250);
        // A present zero is a value and stops the chain. The result is 0, not the 250 under
        // balance_due.
        row("due 0 wins", R"({"due":0,"balance_due":250})", "due", 0);
        // Numbers sent as text are parsed, so "99.50" reads as 99.5.
        row("due as text", R"({"due":"99.50"})", "due", 99.5);
        row("total first", R"({"total":590,"grand_total":600})", "total", 590);
        row("grand_total", R"({"grand_total":600})", "total", 600);
        row("paid_amount", R"({"paid":null,"paid_amount":100})", "paid", 100);
        row("taxable_amount", R"({"taxable_amount":500,"subtotal":9})", "taxable", 500);
        row("subtotal last", R"({"subtotal":9})", "taxable", 9);
        // An empty string counts as present, so taxable wins over subtotal. The empty text then
        // reads as 0 rather than falling through to 9.
        row("empty text wins", R"({"taxable":"","subtotal":9})", "taxable", 0);
        row("bill discount first", R"({"bill_discount":0,"discount":40})", "billDiscount", 0);
        row("bill discount null", R"({"bill_discount":null,"discount":40})", "billDiscount", 40);
        // discount reads only its own key. bill_discount 10 does not touch it, so billDiscount and
        // discount are separate chains.
        row("discount alone", R"({"bill_discount":10,"discount":40})", "discount", 40);
        row("round off signed", R"({"round_off":-0.4})", "roundOff", -0.4);
        // Text with a thousands separator does not parse and gives 0, not 1200.
        row("unparsable text", R"({"total":"1,200"})", "total", 0);
    }
    // Every accessor is evaluated on every row, and the one named by field is compared.
    // QHash::value returns 0.0 for a name missing from the table, so a misspelt field in the data
    // would be compared against 0.
    void amounts()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, field);
        QFETCH(double, expected);
        const json::object rec = json::parse(record).get_object();
        const SaleRecord s(rec);
        const QHash<QString, double> got{{"due", s.due()},
                                         {"total", s.total()},
                                         {"paid", s.paid()},
                                         {"taxable", s.taxable()},
                                         {"billDiscount", s.billDiscount()},
                                         {"discount", s.discount()},
                                         {"roundOff", s.roundOff()}};
        // QCOMPARE on doubles is a fuzzy comparison, so values such as -0.4 and 99.5 match after
        // parsing.
        QCOMPARE(got.value(field), expected);
    }

    // The collect dialog starts from the due as the server sent it: never in exponent form.
    void dueTextIsPlain_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("text");
        // Whole numbers keep a trailing ".0", and exponent input such as 1.5e7 is written out in
        // full digits.
        QTest::newRow("1e5") << QByteArray(R"({"due":100000.0})") << "100000.0";
        QTest::newRow("1.5e7") << QByteArray(R"({"due":1.5e7})") << "15000000.0";
        // balance_due is the fallback when due is absent, as in amounts(). The half remains as a
        // single decimal.
        QTest::newRow("paise") << QByteArray(R"({"balance_due":123456789.5})") << "123456789.5";
        QTest::newRow("tiny") << QByteArray(R"({"due":1e-7})") << "0.0000001";
        // Text dues come back exactly as sent, comma included. Compare amounts(), where "1,200"
        // reads as 0.
        QTest::newRow("text as sent") << QByteArray(R"({"due":"1,500"})") << "1,500";
    }
    void dueTextIsPlain()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, text);
        QCOMPARE(sales::dueText(json::parse(record).get_object()), text);
    }

    void lists()
    {
        // Items that are not objects are dropped, so the three elements give two items. A lone
        // exchange object becomes a one-element list when there is no exchanges list, and absent
        // payments give an empty list.
        const json::object a = obj(R"({"items":["x",{"qty":2},{"name":"Cover"}],
                                        "exchange":{"model":"Redmi Note 9","value":4500}})");
        const SaleRecord s(a);
        QCOMPARE(s.items().size(), size_t(2));
        QCOMPARE(s.exchanges().size(), size_t(1));
        QCOMPARE(s.exchanges().front().model(), QStringLiteral("Redmi Note 9"));
        QCOMPARE(s.payments().size(), size_t(0));
        QVERIFY(!s.malformedList());

        // When an exchanges list is present, the single exchange key is ignored: two entries, not
        // three, kept in their sent order.
        const json::object b =
            obj(R"({"exchanges":[{"model":"A"},{"model":"B"}],"exchange":{"model":"C"}})");
        const SaleRecord t(b);
        QCOMPARE(t.exchanges().size(), size_t(2));
        QCOMPARE(t.exchanges().back().model(), QStringLiteral("B"));

        // A null exchanges list counts as absent, so the single exchange object is used.
        const json::object c = obj(R"({"exchanges":null,"exchange":{"model":"C"}})");
        QCOMPARE(SaleRecord(c).exchanges().size(), size_t(1));

        // malformedList names a list key whose value is neither a list nor null, here an object
        // and then a string. A null list reports nothing.
        QCOMPARE(SaleRecord(obj(R"({"items":{"a":1}})")).malformedList(), QStringLiteral("items"));
        QCOMPARE(SaleRecord(obj(R"({"payments":"cash"})")).malformedList(),
                 QStringLiteral("payments"));
        QVERIFY(!SaleRecord(obj(R"({"items":null})")).malformedList());
    }

    void texts_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("billedBy");
        // number prefers invoice_no over number and id. date is read from invoice_date, and
        // billed_by may be an object with a name.
        QTest::newRow("invoice_no")
            << QByteArray(
                   R"({"invoice_no":"INV-7","number":"N","id":3,"invoice_date":"2025-04-05","billed_by":{"name":"Sneha"}})")
            << "INV-7"
            << "2025-04-05"
            << "Sneha";
        // Without invoice_no, number is used. date comes from date, and billed_by may be a plain
        // string.
        QTest::newRow("number")
            << QByteArray(R"({"number":"N-2","date":"2025-04-06","billed_by":"Rahul"})") << "N-2"
            << "2025-04-06"
            << "Rahul";
        // With only an id, number is the id prefixed with "#". A missing date and a null billed_by
        // both give empty text.
        QTest::newRow("id") << QByteArray(R"({"id":31,"billed_by":null})") << "#31"
                            << ""
                            << "";
    }
    void texts()
    {
        QFETCH(QByteArray, record);
        QFETCH(QString, number);
        QFETCH(QString, date);
        QFETCH(QString, billedBy);
        const json::object rec = json::parse(record).get_object();
        const SaleRecord s(rec);
        QCOMPARE(s.number(), number);
        QCOMPARE(s.date(), date);
        QCOMPARE(s.billedBy(), billedBy);
    }

    void items_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("taxable");
        QTest::addColumn<QString>("hsn");
        QTest::addColumn<QString>("imei");
        // An item with no keys still has quantity 1, not 0, and every other figure is zero or
        // empty.
        QTest::newRow("bare") << QByteArray(R"({})") << 1.0 << 0.0 << 0.0 << ""
                              << "";
        // A null qty also falls back to 1. With no taxable key, taxable is derived as amount minus
        // tax: 590 - 90 = 500.
        QTest::newRow("qty null") << QByteArray(R"({"qty":null,"amount":590,"tax":90})") << 1.0
                                  << 590.0 << 500.0 << ""
                                  << "";
        // A given taxable is kept as is, and tax 5 is not subtracted from it. qty sent as text "2"
        // reads as 2.
        QTest::newRow("taxable given")
            << QByteArray(R"({"qty":"2","total":1180,"taxable":1000,"tax":5,"hsn":"8517"})") << 2.0
            << 1180.0 << 1000.0 << "8517"
            << "";
        // A null taxable falls through to taxable_amount (700). With no hsn on the item, the
        // nested product's hsn is used, and total is 0 because neither amount nor total is
        // present.
        QTest::newRow("taxable_amount")
            << QByteArray(R"({"taxable":null,"taxable_amount":700,"product":{"hsn":"9999"}})")
            << 1.0 << 0.0 << 700.0 << "9999"
            << "";
        // The imei map's imei1 takes precedence over the top-level imei1, giving "111" rather than
        // "333".
        QTest::newRow("imei map") << QByteArray(
                                         R"({"imei":{"imei1":"111","imei2":"222"},"imei1":"333"})")
                                  << 1.0 << 0.0 << 0.0 << ""
                                  << "111";
        // The top-level imei1 is used when there is no map. A null hsn falls through to
        // product.hsn.
        QTest::newRow("imei1") << QByteArray(R"({"imei1":"333","hsn":null,"product":{"hsn":"85"}})")
                               << 1.0 << 0.0 << 0.0 << "85"
                               << "333";
    }
    void items()
    {
        QFETCH(QByteArray, item);
        QFETCH(double, qty);
        QFETCH(double, total);
        QFETCH(double, taxable);
        QFETCH(QString, hsn);
        QFETCH(QString, imei);
        const json::object rec = json::parse(item).get_object();
        const SaleItem i(rec);
        QCOMPARE(i.qty(), qty);
        QCOMPARE(i.total(), total);
        QCOMPARE(i.taxable(), taxable);
        QCOMPARE(i.hsn(), hsn);
        QCOMPARE(i.imei1(), imei);
        // No row sets a returned quantity, so it is 0 for every item.
        QCOMPARE(i.returnedQty(), 0.0);
    }

    void payments()
    {
        // The second payment has no mode and no date. It checks what the accessors give for absent
        // keys.
        const json::object rec = obj(
            R"({"payments":[{"mode":"upi","amount":"250","paid_at":"2025-01-02"},{"amount":10}]})");
        const auto p = SaleRecord(rec).payments();
        QCOMPARE(p.size(), size_t(2));
        QCOMPARE(p[0].modeKey(), QStringLiteral("upi"));
        // A text amount is parsed, so "250" reads as 250, and paid_at supplies the date.
        QCOMPARE(p[0].amount(), 250.0);
        QCOMPARE(p[0].date(), QStringLiteral("2025-01-02"));
        // A missing mode makes mode() return a null pointer. modeKey is therefore checked only on
        // the first payment.
        QVERIFY(p[1].mode() == nullptr);
    }
};

// The test class is declared in this .cpp with Q_OBJECT, so the generated .moc file is included
// right after this macro.
QTEST_MAIN(TestSaleRecord)
#include "tst_sale_record.moc"
