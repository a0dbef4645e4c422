// The demo server bills like a real shop, over real HTTP: a bill made at the counter carries
// the GST split from inclusive prices (or GST added on top), HSN, IMEI and quantity on its lines,
// a number in the series of the saved bills, and can be returned; a sale, a purchase, a return
// and a replacement move the shop's stock, its phones by IMEI and its dashboard; a shop
// registered in the run starts with its own empty data and keeps its own.

#include "base/format.h"
#include "fixtures_gstin.h"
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
    return json::object{{"product_id", 302}, {"qty", qty}, {"rate", 499}};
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

// An amount in whole paise, as the figures are compared.
qint64 paise(double amount)
{
    return qRound64(amount * 100);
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
    // The shop's phones whose IMEI holds the text, as the IMEI search lists them.
    json::array phonesByImei(const QString &imei)
    {
        return json::rows(get(QStringLiteral("/stock/imeis"), json::object{{"q", json::js(imei)}}));
    }
    json::object phoneByImei(const QString &imei)
    {
        const json::array found = phonesByImei(imei);
        return found.size() == 1 ? found.front().as_object() : json::object{};
    }
    json::object onShelf(const QString &imei)
    {
        const json::array hits =
            json::rows(get(QStringLiteral("/lookup"), json::object{{"q", json::js(imei)}}));
        return hits.size() == 1 ? hits.front().as_object() : json::object{};
    }
    // A phone model of the shop signed in, bought at `cost` from a supplier of its own on a bill
    // of one phone, and kept for sale at `price`: the product as the server stored it.
    json::object stockOnePhone(const char *model, int cost, int price, const QString &imei,
                               const char *billNo)
    {
        const json::object supplier =
            post(QStringLiteral("/suppliers"), json::object{{"name", "Vidarbha Telecom"},
                                                            {"mobile", "9822000111"},
                                                            {"state_code", "27"}});
        const json::object product =
            post(QStringLiteral("/products"), json::object{{"type", "mobile"},
                                                           {"name", model},
                                                           {"brand_id", 1},
                                                           {"gst_percent", 18},
                                                           {"purchase_price", cost},
                                                           {"sale_price", price},
                                                           {"low_stock_alert", 1}});
        post(QStringLiteral("/purchases"),
             json::object{{"supplier_id", supplier.at("id")},
                          {"bill_no", billNo},
                          {"bill_date", json::js(common::ymd(QDate::currentDate()))},
                          {"discount", 0},
                          {"paid_amount", 0},
                          {"items", json::array{json::object{{"product_id", product.at("id")},
                                                             {"rate", cost},
                                                             {"gst_percent", 18},
                                                             {"imeis", json::js(imei)}}}}});
        return product;
    }
    double stockOf(const json::value &productId)
    {
        return num(json::record(get(QStringLiteral("/products/") + common::str(productId))),
                   "stock_qty");
    }
    double dashboard(std::string_view figure)
    {
        return num(json::record(get(QStringLiteral("/dashboard"))), figure);
    }
    // Signs in as a new shop registered with the mobile number; its token.
    QString registerShop(const char *mobile, const char *name)
    {
        testing::await(Api::clearToken());
        const json::value verified =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", mobile}, {"otp", "123456"}}));
        const QString registration = common::str(json::at(verified, "registration_token"));
        const json::value made = testing::await(
            Api::multipart(QStringLiteral("/auth/register"),
                           {{QStringLiteral("registration_token"), registration},
                            {QStringLiteral("shop_name"), QString::fromLatin1(name)},
                            {QStringLiteral("owner_name"), QStringLiteral("Suresh Naidu")},
                            {QStringLiteral("address"), QStringLiteral("Shop 3, Station Road")},
                            {QStringLiteral("city"), QStringLiteral("Nagpur")},
                            {QStringLiteral("pincode"), QStringLiteral("440001")},
                            {QStringLiteral("state_code"), QStringLiteral("27")}},
                           std::nullopt, QStringLiteral("logo")));
        const QString token = common::str(json::at(made, "token"));
        testing::await(Api::saveToken(token));
        return token;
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

    void checkCharacters_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("problem");
        const QString mismatch = QStringLiteral(
            "The last character of this GSTIN does not match the others: check it for a typing "
            "mistake.");
        QTest::newRow("valid, Maharashtra") << "27AAPFU0939F1ZV" << QString();
        QTest::newRow("valid, Karnataka") << "29AAGCD2468M1Z4" << QString();
        QTest::newRow("valid, the demo shop") << "27ABCDE1234F1Z0" << QString();
        QTest::newRow("a wrong check character") << "27ABCDE1234F1Z5" << mismatch;
        QTest::newRow("two characters swapped") << "27AAPFU9039F1ZV" << mismatch;
        QTest::newRow("too short") << "29ABC"
                                   << "A GSTIN has 15 characters: this one has 5.";
        QTest::newRow("too long") << "27AAPFU0939F1ZV1"
                                  << "A GSTIN has 15 characters: this one has 16.";
        QTest::newRow("no state code") << "00AAPFU0939F1ZV"
                                       << "A GSTIN begins with the 2 digits of a state code.";
        QTest::newRow("letters for the state") << "MHAAPFU0939F1ZV"
                                               << "A GSTIN begins with the 2 digits of a state "
                                                  "code.";
        QTest::newRow("a digit in the PAN's letters")
            << "27AAPF10939F1ZV"
            << "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 digits, a letter.";
        QTest::newRow("lower case") << "27aapfu0939f1zv"
                                    << "Characters 3 to 12 of a GSTIN are a PAN: 5 letters, 4 "
                                       "digits, a letter.";
        QTest::newRow("entity 0") << "27AAPFU0939F0ZV"
                                  << "The 13th character of a GSTIN is 1-9 or a letter.";
        QTest::newRow("no Z") << "27AAPFU0939F1YV"
                              << "The 14th character of a GSTIN is Z.";
    }
    void checkCharacters()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, problem);
        QCOMPARE(gstin::problem(gstin), problem);
    }

    void theCheckCharacterOfFourteen()
    {
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU0939F1Z")), QChar(u'V'));
        QCOMPARE(gstin::checkCharacter(QStringLiteral("29ABCDE1234F1Z")), QChar(u'W'));
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU0939F1z")), QChar());
        QCOMPARE(gstin::checkCharacter(QStringLiteral("27AAPFU")), QChar());
    }

    // What the server says of a GSTIN sent with a state: under the GSTIN when it cannot exist,
    // under the state when that is not the one the GSTIN names.
    void aGstinIsJudgedWithItsState_data()
    {
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("named");
        QTest::addColumn<bool>("atState");
        QTest::addColumn<QString>("message");
        QTest::newRow("the same state") << "29AAGCD2468M1Z4"
                                        << "29"
                                        << "29" << false << QString();
        QTest::newRow("another state")
            << "29AAGCD2468M1Z4"
            << "27"
            << "29" << true
            << "This GSTIN is of state 29, not of state 27: choose its state or check the GSTIN.";
        QTest::newRow("no state sent")
            << "29AAGCD2468M1Z4" << QString() << "29" << false << QString();
        QTest::newRow("half typed")
            << "29ABC"
            << "27"
            << "29" << false << "A GSTIN has 15 characters: this one has 5.";
        QTest::newRow("none") << QString() << "27" << QString() << false << QString();
    }
    void aGstinIsJudgedWithItsState()
    {
        QFETCH(QString, gstin);
        QFETCH(QString, state);
        QFETCH(QString, named);
        QFETCH(bool, atState);
        QFETCH(QString, message);
        QCOMPARE(gstin::stateOf(gstin), named);
        const gstin::Refusal said = gstin::judge(gstin, state);
        QCOMPARE(said.message, message);
        QCOMPARE(said.atState, atState);
    }

    // The demo shop's GSTINs, its own and its parties', are GSTINs that can exist, each of the
    // state its record names.
    void everyGstinOfTheShopIsOne()
    {
        QStringList seen;
        auto judge = [&](const json::object &record, const char *what) {
            const QString g = common::str(record, "gstin");
            if (g.isEmpty())
                return;
            seen << g;
            QVERIFY2(gstin::problem(g).isEmpty(), qPrintable(QLatin1String(what) + u' ' + g));
            QCOMPARE(common::str(record, "state_code"), gstin::stateOf(g));
        };
        judge(json::record(get(QStringLiteral("/settings"))), "shop");
        for (const char *kind : {"/customers", "/suppliers"})
            for (const json::value &party :
                 json::rows(get(QString::fromLatin1(kind), json::object{{"page", 1}})))
                judge(party.as_object(), kind);
        QVERIFY(seen.size() >= 5);
    }

    // The server judges every GSTIN it is sent, the program none: a GSTIN that cannot exist is
    // refused under its key, a state that is not the GSTIN's under the state's, for a bill's
    // customer and for a party; a well-formed one of the state sent is taken.
    void theServerJudgesEveryGstin_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("gstin");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("key"); // "" when it is taken
        QTest::newRow("a bill, a wrong check character") << "/sales"
                                                         << "29AAGCD2468M1Z5"
                                                         << "29"
                                                         << "customer.gstin";
        QTest::newRow("a bill, another state") << "/sales"
                                               << "29AAGCD2468M1Z4"
                                               << "27"
                                               << "customer.state_code";
        QTest::newRow("a bill, well formed") << "/sales"
                                             << "29AAGCD2468M1Z4"
                                             << "29" << QString();
        QTest::newRow("a customer, half typed") << "/customers"
                                                << "29ABC"
                                                << "29"
                                                << "gstin";
        QTest::newRow("a customer, a wrong check character") << "/customers"
                                                             << "27AAPFU0939F1ZW"
                                                             << "27"
                                                             << "gstin";
        QTest::newRow("a supplier, another state") << "/suppliers"
                                                   << "29AAGCD2468M1Z4"
                                                   << "27"
                                                   << "state_code";
        QTest::newRow("a supplier, well formed") << "/suppliers"
                                                 << "27AAPFU0939F1ZV"
                                                 << "27" << QString();
    }
    void theServerJudgesEveryGstin()
    {
        QFETCH(QString, path);
        QFETCH(QString, gstin);
        QFETCH(QString, state);
        QFETCH(QString, key);
        const json::object party{{"name", "Deccan Digital"},
                                 {"gstin", json::js(gstin)},
                                 {"state_code", json::js(state)}};
        const json::object body = path == QLatin1String("/sales")
                                      ? bill(json::array{chargerLine(1)}, party, true)
                                      : party;
        try {
            const json::object made = json::record(testing::await(Api::post(path, body)));
            QVERIFY2(key.isEmpty(), "accepted");
            // A bill keeps it with its customer.
            const json::object *customer = json::objectAt(made, "customer");
            QCOMPARE(common::str(customer ? *customer : made, "gstin"), gstin);
        } catch (const ApiException &e) {
            QVERIFY2(!key.isEmpty(), qPrintable(e.full()));
            QCOMPARE(e.status, 422);
            QVERIFY2(e.field(key.toStdString()).has_value(), qPrintable(e.full()));
        }
    }

    // A phone has one or two IMEIs: a purchase line of text of three is refused at the line's
    // key, naming the line and the code from which it holds too many, and the bill stores
    // nothing, its other phones neither; no code is dropped.
    void aPurchaseLineOfThreeCodesIsRefused()
    {
        const json::value model = 13;
        const double before = stockOf(model);
        auto bills = [&] { return num(get(QStringLiteral("/purchases")).as_object(), "total"); };
        const double billsBefore = bills();
        const QStringList codes{"351111222233331", "351111222233349", "351111222233356",
                                "351111222233364"};
        auto line = [&](const QString &imeis) {
            return json::object{{"product_id", model},
                                {"rate", 13830},
                                {"gst_percent", 18},
                                {"imeis", json::js(imeis)}};
        };
        const ApiException e = testing::failure(Api::post(
            QStringLiteral("/purchases"),
            json::object{{"supplier_id", 22},
                         {"bill_no", "MT-9002"},
                         {"bill_date", json::js(common::ymd(QDate::currentDate()))},
                         {"discount", 0},
                         {"paid_amount", 0},
                         {"items", json::array{line(codes.at(0)),
                                               line(codes.at(1) + "\n" + codes.at(2) + ", " +
                                                    codes.at(3) + ", 351111222233372")}}}));
        QCOMPARE(e.status, 422);
        QCOMPARE(e.field("items.1.imeis"),
                 std::optional<QString>(QStringLiteral(
                     "Line 2 holds 3 IMEIs: a phone has at most two. Put each phone on its own "
                     "line, from 351111222233372.")));
        QCOMPARE(e.field("items.0.imeis"), std::nullopt);
        QCOMPARE(stockOf(model), before);
        QCOMPARE(bills(), billsBefore);
        for (const QString &code : codes)
            QVERIFY2(phoneByImei(code).empty(), qPrintable(code));
    }

    void aCounterBillCanBeReturned()
    {
        const double before = stockOf(onShelf(QStringLiteral("862012345678903")).at("product_id"));
        const json::object sale =
            post(QStringLiteral("/sales"), bill(json::array{phoneLine(104, 15499)}, {}));
        const QString id = common::str(sale, "id");
        const json::object line = itemOf(sale, 0);
        QCOMPARE(stockOf(line.at("product_id")), before - 1);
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
        QCOMPARE(stockOf(line.at("product_id")), before);
        QCOMPARE(common::str(phoneByImei(QStringLiteral("862012345678903")), "status"),
                 QStringLiteral("returned"));
    }

    void aSaleAndAPurchaseMoveTheStockTheTraceAndTheDashboard()
    {
        const QString sold = QStringLiteral("862012345678929");
        const QString bought = QStringLiteral("352099001761481");
        const json::object phone = onShelf(sold);
        QVERIFY(!phone.empty());
        const double modelStock = stockOf(phone.at("product_id"));
        const double mobiles = dashboard("mobiles_in_stock");
        const double todaySales = dashboard("today_sales");

        // Sold at the counter: off the shelf, in the day's sales, traced to its bill.
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", phone.at("product_id")},
                                               {"imei_id", phone.at("imei_id")},
                                               {"rate", 18999}}},
                      {}));
        QCOMPARE(stockOf(phone.at("product_id")), modelStock - 1);
        QCOMPARE(dashboard("mobiles_in_stock"), mobiles - 1);
        QCOMPARE(dashboard("today_sales"), todaySales + 18999);
        QVERIFY(onShelf(sold).empty());
        QCOMPARE(common::str(phoneByImei(sold), "status"), QStringLiteral("sold"));
        const json::array bills =
            json::rows(get(QStringLiteral("/sales"), json::object{{"q", json::js(sold)}}));
        QVERIFY(!bills.empty());
        QCOMPARE(common::str(bills.front().as_object(), "id"), common::str(sale, "id"));

        // Bought on a purchase bill: a model the shop had none of.
        const json::value model = 13;
        QCOMPARE(stockOf(model), 0.0);
        const json::object purchase =
            post(QStringLiteral("/purchases"),
                 json::object{{"supplier_id", 22},
                              {"bill_no", "MT-9001"},
                              {"bill_date", json::js(common::ymd(QDate::currentDate()))},
                              {"discount", 0},
                              {"paid_amount", 0},
                              {"items", json::array{json::object{{"product_id", model},
                                                                 {"rate", 13830},
                                                                 {"gst_percent", 18},
                                                                 {"imeis", json::js(bought)}}}}});
        QCOMPARE(stockOf(model), 1.0);
        QCOMPARE(dashboard("mobiles_in_stock"), mobiles);
        const json::object unit = phoneByImei(bought);
        QCOMPARE(common::str(unit, "status"), QStringLiteral("in_stock"));
        QCOMPARE(common::str(unit, "product_id"), QStringLiteral("13"));
        QVERIFY(json::objectAt(unit, "purchase"));
        QCOMPARE(common::str(*json::objectAt(unit, "purchase"), "id"), common::str(purchase, "id"));
        QVERIFY(!onShelf(bought).empty());
        // The same IMEI cannot come in twice.
        const ApiException again = testing::failure(Api::post(
            QStringLiteral("/purchases"),
            json::object{{"supplier_id", 22},
                         {"items", json::array{json::object{{"product_id", model},
                                                            {"rate", 13830},
                                                            {"gst_percent", 18},
                                                            {"imeis", json::js(bought)}}}}}));
        QCOMPARE(again.status, 422);
        QVERIFY(again.field("items.0.imeis").has_value());
        QCOMPARE(stockOf(model), 1.0);
    }

    void aReplacedPhoneComesBackAsTheOwnerSays_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<QString>("oldStatus");
        QTest::addColumn<QString>("cameBackAs");
        QTest::addColumn<double>("shelfChange");
        QTest::newRow("defective") << "351234560012344"
                                   << "defective"
                                   << "defective" << -2.0;
        QTest::newRow("back in stock") << "356789104567917"
                                       << "in_stock"
                                       << "replaced" << -1.0;
    }
    void aReplacedPhoneComesBackAsTheOwnerSays()
    {
        QFETCH(QString, imei);
        QFETCH(QString, oldStatus);
        QFETCH(QString, cameBackAs);
        QFETCH(double, shelfChange);
        const json::object phone = onShelf(imei);
        QVERIFY(!phone.empty());
        const double before = stockOf(phone.at("product_id"));
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", phone.at("product_id")},
                                               {"imei_id", phone.at("imei_id")},
                                               {"rate", 20000}}},
                      {}));
        const QString item = QStringLiteral("/sales/%1/items/%2")
                                 .arg(common::str(sale, "id"), common::str(itemOf(sale, 0), "id"));
        // The same model first.
        const json::array options = json::rows(get(item + QStringLiteral("/replacement-options")));
        QVERIFY(!options.empty());
        const json::object other = options.front().as_object();
        QCOMPARE(common::str(other, "product_id"), common::str(phone, "product_id"));
        const QString otherImei = common::str(other, "imei1");
        post(item + QStringLiteral("/replace"), json::object{{"new_imei_id", other.at("imei_id")},
                                                             {"old_status", json::js(oldStatus)},
                                                             {"reason", "Speaker"},
                                                             {"price_difference", 0}});
        QCOMPARE(stockOf(phone.at("product_id")), before + shelfChange);
        const json::object old = phoneByImei(imei);
        QCOMPARE(common::str(old, "status"), cameBackAs);
        // The bill no longer lists the old phone: its record names the bill.
        QVERIFY(json::objectAt(old, "sale"));
        QCOMPARE(common::str(*json::objectAt(old, "sale"), "id"), common::str(sale, "id"));
        QCOMPARE(common::str(phoneByImei(otherImei), "status"), QStringLiteral("sold"));
        const json::array bills =
            json::rows(get(QStringLiteral("/sales"), json::object{{"q", json::js(otherImei)}}));
        QVERIFY(!bills.empty());
        QCOMPARE(common::str(bills.front().as_object(), "id"), common::str(sale, "id"));
        QCOMPARE(onShelf(imei).empty(), cameBackAs == QLatin1String("defective"));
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
        QVERIFY(json::rows(get(QStringLiteral("/products"))).empty());
        QVERIFY(phonesByImei(QString()).empty());
        QVERIFY(json::rows(get(QStringLiteral("/purchases"))).empty());
        QVERIFY(json::rows(get(QStringLiteral("/staff"))).empty());
        QVERIFY(json::rows(*json::at(get(QStringLiteral("/expenses")), "data")).empty());
        QCOMPARE(dashboard("mobiles_in_stock"), 0.0);
        QVERIFY(json::arrayAt(json::record(get(QStringLiteral("/dashboard"))), "recent_bills")
                    ->empty());
        const json::value sales = get(QStringLiteral("/reports/sales"));
        QVERIFY(json::arrayAt(sales, "rows") && json::arrayAt(sales, "rows")->empty());
        QCOMPARE(common::str(json::record(get(QStringLiteral("/settings"))), "shop_name"),
                 QStringLiteral("Balaji Mobile Point"));
        // Signing in again with the number opens this shop, not a new registration.
        const json::value again =
            testing::await(Api::post(QStringLiteral("/auth/verify-otp"),
                                     json::object{{"mobile", "9811122233"}, {"otp", "123456"}}));
        QCOMPARE(common::str(json::at(again, "token")), token);
        // The demo shop keeps its own.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        QVERIFY(!json::rows(get(QStringLiteral("/sales"))).empty());
    }

    // A credit note's GST is split into CGST and SGST as the bill's was: the two heads add up to
    // the note to the paisa, each head's net is its own figures' difference, and "Net GST
    // payable" the sum of the nets. A ₹16,999 phone carries ₹2,593.07 of GST, which has no
    // even half. A shop of its own, so that no other note of the day evens the paisa out.
    void aCreditNoteSplitsItsGstAsTheBillDid()
    {
        registerShop("9811122266", "Ganesh Mobile Care");
        const QString imei = QStringLiteral("354812070019994");
        const json::object product = stockOnePhone("Galaxy M35", 14500, 16999, imei, "VT-7");
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", product.at("id")},
                                               {"imei_id", onShelf(imei).at("imei_id")},
                                               {"rate", 16999}}},
                      {}));
        const json::object line = itemOf(sale, 0);
        QCOMPARE(paise(num(line, "cgst") + num(line, "sgst")), paise(2593.07));
        post(QStringLiteral("/sales/") + common::str(sale, "id") + QStringLiteral("/return"),
             json::object{
                 {"items", json::array{json::object{{"sale_item_id", line.at("id")}, {"qty", 1}}}},
                 {"refund_mode", "cash"},
                 {"refund_amount", 16999},
                 {"reason", "Changed mind"}});

        const json::value report = get(QStringLiteral("/reports/gst"));
        const json::object *rows = json::objectAt(report, "rows");
        QVERIFY(rows);
        const json::array *notes = json::arrayAt(*rows, "credit_notes");
        QVERIFY(notes && notes->size() == 1);
        QCOMPARE(paise(num(notes->at(0).as_object(), "gst")), paise(2593.07));
        QMap<QString, json::object> heads;
        for (const json::value &h : *json::arrayAt(*rows, "heads"))
            heads.insert(common::str(json::at(h, "head")), h.as_object());
        QCOMPARE(heads.size(), 3);
        // Split as the bill was.
        QCOMPARE(paise(num(heads[QStringLiteral("CGST")], "credit_notes")),
                 paise(num(line, "cgst")));
        QCOMPARE(paise(num(heads[QStringLiteral("SGST")], "credit_notes")),
                 paise(num(line, "sgst")));
        QCOMPARE(paise(num(heads[QStringLiteral("IGST")], "credit_notes")), 0);
        qint64 nets = 0;
        for (const json::object &h : heads) {
            const qint64 net = paise(num(h, "net"));
            QCOMPARE(net, paise(num(h, "output")) - paise(num(h, "credit_notes")) -
                              paise(num(h, "input")));
            nets += net;
        }
        QString payable;
        for (const json::value &f : *json::arrayAt(report, "summary"))
            if (common::str(json::at(f, "label")) == QLatin1String("Net GST payable"))
                payable = common::str(json::at(f, "value"));
        QVERIFY(!payable.isEmpty());
        QCOMPARE(paise(common::numOf(payable)), nets);
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
    }

    // The GST summary's sections count the same bills alike, whole as billed, a return given
    // back by its credit note alone: "By HSN code" and "By GST rate" add up to the same taxable
    // value and GST, which are the B2B and B2C bills' taxable value and the heads' output. The
    // demo shop's past holds a returned phone; a bill returned today is added to the month.
    void theGstSummarysSectionsAddUpAlike_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<bool>("returnOneToday");
        const QDate today = QDate::currentDate();
        QTest::newRow("the shop's whole past") << QDate(2020, 1, 1) << false;
        QTest::newRow("this month") << QDate(today.year(), today.month(), 1) << false;
        QTest::newRow("this month with a return today")
            << QDate(today.year(), today.month(), 1) << true;
    }
    void theGstSummarysSectionsAddUpAlike()
    {
        QFETCH(QDate, from);
        QFETCH(bool, returnOneToday);
        if (returnOneToday) {
            const json::object sale =
                post(QStringLiteral("/sales"),
                     bill(json::array{chargerLine(3)}, json::object{{"name", "Ravi Kumar"}}));
            const json::object line = itemOf(sale, 0);
            post(QStringLiteral("/sales/") + common::str(sale, "id") + QStringLiteral("/return"),
                 json::object{{"items", json::array{json::object{{"sale_item_id", line.at("id")},
                                                                 {"qty", 2}}}},
                              {"refund_mode", "cash"},
                              {"refund_amount", 998},
                              {"reason", "Not needed"}});
        }
        const json::value report =
            get(QStringLiteral("/reports/gst"),
                json::object{{"from", json::js(common::ymd(from))},
                             {"to", json::js(common::ymd(QDate::currentDate()))}});
        const json::object *rows = json::objectAt(report, "rows");
        QVERIFY(rows);
        // Each section's sum, in whole paise.
        auto sum = [rows](const char *section, std::initializer_list<std::string_view> keys) {
            qint64 out = 0;
            if (const json::array *list = json::arrayAt(*rows, section))
                for (const json::value &r : *list)
                    for (std::string_view k : keys)
                        out += paise(num(r.as_object(), k));
            return out;
        };
        const json::object *b2c = json::objectAt(*rows, "b2c");
        QVERIFY(b2c);
        const qint64 taxable = sum("by_rate", {"taxable"});
        const qint64 gst = sum("by_rate", {"total_tax"});
        QVERIFY(taxable > 0);
        QVERIFY(gst > 0);
        QCOMPARE(sum("by_hsn", {"taxable"}), taxable);
        QCOMPARE(sum("by_hsn", {"gst_amount"}), gst);
        QCOMPARE(sum("by_rate", {"cgst", "sgst", "igst"}), gst);
        QCOMPARE(sum("b2b", {"taxable"}) + paise(num(*b2c, "taxable")), taxable);
        QCOMPARE(sum("heads", {"output"}), gst);
        if (returnOneToday || from.year() == 2020)
            QVERIFY(sum("credit_notes", {"taxable"}) > 0);
    }

    void aNewShopKeepsItsOwnStockBillsAndReports()
    {
        registerShop("9811122244", "Krishna Mobiles");
        const QString imei = QStringLiteral("354812070012346");
        const json::object product = stockOnePhone("Galaxy A06", 8200, 9999, imei, "VT-1");
        QCOMPARE(stockOf(product.at("id")), 1.0);
        QCOMPARE(dashboard("mobiles_in_stock"), 1.0);
        const json::object phone = onShelf(imei);
        QVERIFY(!phone.empty());
        const json::object sale =
            post(QStringLiteral("/sales"),
                 bill(json::array{json::object{{"product_id", product.at("id")},
                                               {"imei_id", phone.at("imei_id")},
                                               {"rate", 9999}}},
                      {}));
        QVERIFY(common::str(sale, "invoice_no").startsWith(QLatin1String("INV/")));
        QCOMPARE(stockOf(product.at("id")), 0.0);
        QCOMPARE(common::str(phoneByImei(imei), "status"), QStringLiteral("sold"));
        // Its reports read its own bill, purchase and stock.
        const json::value sales = get(QStringLiteral("/reports/sales"));
        QCOMPARE(json::arrayAt(sales, "rows")->size(), size_t(1));
        const json::value purchases = get(QStringLiteral("/reports/purchases"));
        QCOMPARE(json::arrayAt(purchases, "rows")->size(), size_t(1));
        const json::value stock = get(QStringLiteral("/reports/stock"));
        QCOMPARE(json::arrayAt(stock, "rows")->size(), size_t(1));
        // The demo shop has none of it.
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        QVERIFY(phonesByImei(imei).empty());
        QVERIFY(json::rows(get(QStringLiteral("/products"), json::object{{"q", "Galaxy A06"}}))
                    .empty());
    }
};

QTEST_MAIN(TestDemoServer)
#include "tst_demo_server.moc"
