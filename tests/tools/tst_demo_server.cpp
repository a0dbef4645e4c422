// The demo server bills like a real shop, over real HTTP: a bill made at the counter carries
// the GST split from inclusive prices (or GST added on top), HSN, IMEI and quantity on its lines,
// a number in the series of the saved bills, and can be returned; a shop registered in the run
// starts with its own empty data.

#include "base/format.h"
#include "testing.h"

#include <QDate>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The financial year of a date as bills are numbered in it: "25-26".
QString financialYear(const QDate &date)
{
    const int start = date.month() >= 4 ? date.year() : date.year() - 1;
    return QStringLiteral("%1-%2")
        .arg(start % 100, 2, 10, QLatin1Char('0'))
        .arg((start + 1) % 100, 2, 10, QLatin1Char('0'));
}

json::object phoneLine(int imeiId, int rate)
{
    return json::object{{"product_id", 11}, {"imei_id", imeiId}, {"rate", rate}};
}

json::object chargerLine(int qty)
{
    return json::object{{"product_id", 201}, {"qty", qty}, {"rate", 499}};
}

json::object bill(json::array items, json::object customer, bool inclusive = true)
{
    json::object body{{"invoice_date", json::js(common::ymd(QDate::currentDate()))},
                      {"tax_inclusive", inclusive}};
    if (!customer.empty())
        body["customer"] = customer;
    body["items"] = std::move(items);
    body["payments"] = json::array{};
    return body;
}

double num(const json::object &o, std::string_view key)
{
    return common::numOf(json::at(o, key));
}

json::object itemOf(const json::object &sale, size_t i)
{
    return json::arrayAt(sale, "items")->at(i).as_object();
}

} // namespace

class TestDemoServer : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;
    QProcess server;
    QTemporaryDir dir;
    QUrl url;

    json::object post(const QString &path, json::object body)
    {
        return json::record(testing::await(Api::post(path, std::move(body))));
    }
    json::value get(const QString &path, json::object query = {})
    {
        return testing::await(Api::get(path, std::move(query)));
    }
    // The number of the newest saved bill, in its series: "SM/25-26/141" gives 141.
    int newestNumber()
    {
        const json::array rows = json::rows(get(QStringLiteral("/sales")));
        return rows.empty()
                   ? 0
                   : common::str(rows.front().as_object(), "invoice_no").section(u'/', -1).toInt();
    }

private Q_SLOTS:
    void initTestCase()
    {
        env = std::make_unique<testing::Env>();
        const QString program = QStringLiteral(VELMORA_DEMO_SERVER);
        if (!QFileInfo::exists(program))
            QSKIP("demo-server is not built");
        const QString portFile = dir.filePath(QStringLiteral("port"));
        server.start(program, {QStringLiteral("--port-file"), portFile});
        QVERIFY(server.waitForStarted());
        QVERIFY(testing::waitUntil([&] { return QFileInfo(portFile).size() > 0; }, 60000));
        QFile f(portFile);
        QVERIFY(f.open(QIODevice::ReadOnly));
        url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(f.readAll())));
    }
    void init()
    {
        env->reset();
        Api::setServer(url);
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
    }
    void cleanupTestCase()
    {
        server.kill();
        server.waitForFinished();
        env.reset();
    }

    void aCounterBillSplitsTheGstFromInclusivePrices()
    {
        const json::array hits =
            json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "356789104567891"}}));
        QCOMPARE(hits.size(), size_t(1));
        const int last = newestNumber();
        QVERIFY(last > 0);
        const json::object sale =
            post(QStringLiteral("/sales"), bill(json::array{phoneLine(101, 16999), chargerLine(2)},
                                                json::object{{"name", "Priya Deshmukh"},
                                                             {"mobile", "9822012345"},
                                                             {"state_code", "27"}}));
        // The next number in the series of the saved bills.
        QCOMPARE(common::str(sale, "invoice_no"),
                 QStringLiteral("SM/%1/%2").arg(financialYear(QDate::currentDate())).arg(last + 1));
        QCOMPARE(newestNumber(), last + 1);
        const json::object phone = itemOf(sale, 0);
        QCOMPARE(common::str(phone, "hsn"), QStringLiteral("8517"));
        QCOMPARE(common::str(*json::objectAt(phone, "imei"), "imei1"),
                 QStringLiteral("356789104567891"));
        QCOMPARE(num(phone, "qty"), 1.0);
        QCOMPARE(num(phone, "gst_percent"), 18.0);
        // 16,999 with 18 % inside: 14,405.93 taxable and 2,593.07 of GST, half each way.
        QCOMPARE(num(phone, "taxable"), 14405.93);
        QCOMPARE(num(phone, "cgst") + num(phone, "sgst"), 2593.07);
        QVERIFY(qAbs(num(phone, "cgst") - num(phone, "sgst")) < 0.015);
        QCOMPARE(num(phone, "igst"), 0.0);
        QCOMPARE(num(phone, "total"), 16999.0);
        const json::object charger = itemOf(sale, 1);
        QCOMPARE(common::str(charger, "hsn"), QStringLiteral("8504"));
        QCOMPARE(num(charger, "qty"), 2.0);
        QCOMPARE(num(charger, "total"), 998.0);
        QCOMPARE(num(sale, "total"), 17997.0);
        QCOMPARE(num(sale, "taxable"), 14405.93 + 845.76);
        QCOMPARE(num(sale, "cgst") + num(sale, "sgst"), 17997.0 - (14405.93 + 845.76));
        QCOMPARE(common::str(sale, "status"), QStringLiteral("due"));
        // Opened again, as the invoice does.
        const json::object again =
            json::record(get(QStringLiteral("/sales/") + common::str(sale, "id")));
        QCOMPARE(common::str(again, "invoice_no"), common::str(sale, "invoice_no"));
        // The phone is sold: the counter finds it no more.
        QVERIFY(json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "356789104567891"}}))
                    .empty());
    }

    void anotherStateIsBilledWithIgstAndGstOnTop()
    {
        json::object body = bill(json::array{chargerLine(1)},
                                 json::object{{"name", "Rahul Iyer"}, {"state_code", "29"}}, false);
        body["bill_discount"] = 99;
        const json::object sale = post(QStringLiteral("/sales"), body);
        const json::object line = itemOf(sale, 0);
        // 499 less the bill discount of 99 is taxed at 18 % on top: 72.00 of IGST.
        QCOMPARE(num(line, "taxable"), 400.0);
        QCOMPARE(num(line, "igst"), 72.0);
        QCOMPARE(num(line, "cgst"), 0.0);
        QCOMPARE(num(sale, "total"), 472.0);
    }

    void aCounterBillCanBeReturned()
    {
        const json::object sale =
            post(QStringLiteral("/sales"), bill(json::array{phoneLine(104, 15499)}, {}));
        const QString id = common::str(sale, "id");
        const json::object line = itemOf(sale, 0);
        const json::object done = post(
            QStringLiteral("/sales/") + id + QStringLiteral("/return"),
            json::object{
                {"items", json::array{json::object{{"sale_item_id", line.at("id")}, {"qty", 1}}}},
                {"refund_mode", "cash"},
                {"refund_amount", 15499},
                {"reason", "Changed mind"}});
        QVERIFY(!common::str(done, "credit_note_no").isEmpty());
        const json::object returned = json::record(get(QStringLiteral("/sales/") + id));
        QCOMPARE(common::str(returned, "status"), QStringLiteral("returned"));
        QCOMPARE(num(itemOf(returned, 0), "returned_qty"), 1.0);
        // Back in stock.
        QCOMPARE(json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "862012345678903"}}))
                     .size(),
                 size_t(1));
    }

    void aNewShopStartsEmpty()
    {
        testing::await(Api::clearToken());
        const json::value verified =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", "9811122233"}, {"otp", "123456"}}));
        const QString registration = common::str(json::at(verified, "registration_token"));
        QVERIFY(!registration.isEmpty());
        const json::value made = testing::await(
            Api::multipart(QStringLiteral("/auth/register"),
                           {{QStringLiteral("registration_token"), registration},
                            {QStringLiteral("shop_name"), QStringLiteral("Balaji Mobile Point")},
                            {QStringLiteral("owner_name"), QStringLiteral("Suresh Naidu")},
                            {QStringLiteral("address"), QStringLiteral("Shop 3, Station Road")},
                            {QStringLiteral("city"), QStringLiteral("Nagpur")},
                            {QStringLiteral("pincode"), QStringLiteral("440001")},
                            {QStringLiteral("state_code"), QStringLiteral("27")}},
                           std::nullopt, QStringLiteral("logo")));
        const QString token = common::str(json::at(made, "token"));
        QVERIFY(!token.isEmpty());
        QVERIFY(token != QLatin1String("demo-token"));
        testing::await(Api::saveToken(token));
        QCOMPARE(common::str(json::record(get(QStringLiteral("/me"))), "shop_name"),
                 QStringLiteral("Balaji Mobile Point"));
        QVERIFY(json::rows(get(QStringLiteral("/sales"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/customers"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/suppliers"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/lookup"), json::object{{"q", "galaxy"}})).empty());
        // Signing in again with the number opens this shop, not a new registration.
        const json::value again =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", "9811122233"}, {"otp", "123456"}}));
        QCOMPARE(common::str(json::at(again, "token")), token);
        // The demo shop keeps its own.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        QVERIFY(!json::rows(get(QStringLiteral("/sales"))).empty());
    }
};

QTEST_MAIN(TestDemoServer)
#include "tst_demo_server.moc"
