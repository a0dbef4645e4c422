// The signed-in shop (Shop) and the lookup lists (Meta).

#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"

#include <QSignalSpy>
#include <QtTest>

using fake::Reply;

namespace {

// Tests the session's shop record and lookup lists. Table-driven rows feed reply JSON into
// Shop::set and compare the resulting data, role, staff, owner flag and change count. Each Meta
// getter is checked against its fallback list when the key is missing, null, empty, a list or not
// a list. Meta::load runs against the fake server held by testing::Env, and init calls
// env->reset() before every case. Tests such as support and loadFailuresKeepDefaults rely on
// Meta::data starting empty there. The three parse helpers let every row be written as literal
// JSON text.
json::value js(const QString &text)
{
    return json::parse(text);
}

// Any text that parses to something other than an object gives an empty object rather than
// failing, so rows can write "{}" for an empty staff record.
json::object obj(const QString &text)
{
    const json::value v = json::parse(text);
    return v.is_object() ? v.get_object() : json::object{};
}

// Any text that parses to something other than an array gives an empty array; used for lists
// placed into Meta::data or passed to Meta::label.
json::array arr(const QString &text)
{
    const json::value v = json::parse(text);
    return v.is_array() ? v.get_array() : json::array{};
}

} // namespace

// Each private slot is a Qt Test function, and an xxx_data slot supplies the rows that the slot of
// the same name reads with QFETCH.
class TestShopMeta : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // Qt Test runs init before every test function and before every data row, so the environment
    // is reset per row, not once per function.
    void init() { env->reset(); }

    // These rows pin down how Shop::set reads a reply. A "data" map is unwrapped, and a root role
    // or staff map wins over the record's. A null or absent root value falls back to the record,
    // and a reply that is not a map changes nothing. Every row whose role is not exactly "staff"
    // expects isOwner to be true.
    void set_data()
    {
        QTest::addColumn<QString>("role0");  // role before
        QTest::addColumn<QString>("staff0"); // staff before
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("data"); // "" when the record stays as it was
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("staff");
        QTest::addColumn<bool>("owner");

        // The root role and staff override the record, and only the inner data map becomes
        // Shop::data.
        QTest::newRow("wrapped, staff at the root")
            << "owner"
            << "{}"
            << R"({"data":{"shop_name":"Sai Mobiles"},"role":"staff","staff":{"name":"Ravi"}})"
            << R"({"shop_name":"Sai Mobiles"})"
            << "staff"
            << R"({"name":"Ravi"})" << false;
        // Without a "data" key the whole reply is the record, and its own role is taken.
        QTest::newRow("role inside the record") << "staff"
                                                << "{}"
                                                << R"({"shop_name":"A","role":"owner"})"
                                                << R"({"shop_name":"A","role":"owner"})"
                                                << "owner"
                                                << "{}" << true;
        QTest::newRow("role inside wrapped record")
            << "staff"
            << "{}"
            << R"({"data":{"shop_name":"A","role":"owner"}})"
            << R"({"shop_name":"A","role":"owner"})"
            << "owner"
            << "{}" << true;
        QTest::newRow("no role keeps the role") << "staff"
                                                << "{}"
                                                << R"({"data":{"shop_name":"A"}})"
                                                << R"({"shop_name":"A"})"
                                                << "staff"
                                                << "{}" << false;
        // A null root role counts as absent, so the role inside the record is used.
        QTest::newRow("root role null falls to record")
            << "owner"
            << "{}"
            << R"({"data":{"role":"staff"},"role":null})"
            << R"({"role":"staff"})"
            << "staff"
            << "{}" << false;
        // A numeric role is kept as its text "7", and since that is not "staff" the shop counts as
        // owner.
        QTest::newRow("role as a number") << "staff"
                                          << "{}"
                                          << R"({"data":{"shop_name":"A"},"role":7})"
                                          << R"({"shop_name":"A"})"
                                          << "7"
                                          << "{}" << true;
        // A root staff that is text is ignored, and the record's staff map is not used either, so
        // staff stays "Old".
        QTest::newRow("root staff text keeps staff")
            << "staff"
            << R"({"name":"Old"})"
            << R"({"data":{"staff":{"name":"New"}},"staff":"Ravi"})"
            << R"({"staff":{"name":"New"}})"
            << "staff"
            << R"({"name":"Old"})" << false;
        // A null root staff lets the record's staff map replace the old one.
        QTest::newRow("root staff null takes the record's")
            << "staff"
            << R"({"name":"Old"})"
            << R"({"data":{"staff":{"name":"New"}},"staff":null})"
            << R"({"staff":{"name":"New"}})"
            << "staff"
            << R"({"name":"New"})" << false;
        // A "data" value that is not a map is not unwrapped; the whole reply, data key included,
        // becomes the record.
        QTest::newRow("data not a map: the reply is the record")
            << "owner"
            << "{}"
            << R"({"data":[1],"shop_name":"B"})"
            << R"({"data":[1],"shop_name":"B"})"
            << "owner"
            << "{}" << true;
        // An empty expected record means Shop::data must still equal the seeded record and no
        // change may be raised.
        QTest::newRow("list changes nothing") << "staff"
                                              << R"({"name":"Old"})"
                                              << "[1,2]"
                                              << ""
                                              << "staff"
                                              << R"({"name":"Old"})" << false;
        QTest::newRow("text changes nothing") << "owner"
                                              << "{}"
                                              << R"("ok")"
                                              << ""
                                              << "owner"
                                              << "{}" << true;
        QTest::newRow("null changes nothing") << "owner"
                                              << "{}"
                                              << "null"
                                              << ""
                                              << "owner"
                                              << "{}" << true;
        // Role matching is case-sensitive: "Staff" is kept verbatim and counts as owner.
        QTest::newRow("role Staff is not staff") << "owner"
                                                 << "{}"
                                                 << R"({"role":"Staff"})"
                                                 << R"({"role":"Staff"})"
                                                 << "Staff"
                                                 << "{}" << true;
    }
    // All three Shop fields are seeded before the call, so a row can prove which of them Shop::set
    // leaves untouched.
    void set()
    {
        QFETCH(QString, role0);
        QFETCH(QString, staff0);
        QFETCH(QString, reply);
        QFETCH(QString, data);
        QFETCH(QString, role);
        QFETCH(QString, staff);
        QFETCH(bool, owner);
        const json::object before{{"shop_name", "Before"}};
        Shop::data = before;
        Shop::role = role0;
        Shop::staff = obj(staff0);
        // Only the change from this baseline is checked, so counts left by earlier tests do not
        // matter.
        const int changes0 = Shop::changes();
        QSignalSpy spy(Shop::notifier(), &Shop::changed);

        Shop::set(js(reply));

        // An empty expected record means the seeded "Before" record must survive the call.
        QCOMPARE(json::value(Shop::data), data.isEmpty() ? json::value(before) : js(data));
        QCOMPARE(Shop::role, role);
        QCOMPARE(json::value(Shop::staff), js(staff));
        QCOMPARE(Shop::isOwner(), owner);
        // A reply that replaces the record bumps the counter by exactly one; any other reply
        // leaves it alone.
        const int raised = data.isEmpty() ? 0 : 1;
        QCOMPARE(Shop::changes(), changes0 + raised);
        QCOMPARE(spy.count(), raised); // synchronously, once
        // The signal carries the new counter value; for example, a counter of 4 before the call
        // must emit 5.
        if (raised)
            QCOMPARE(spy.first().first().toInt(), changes0 + 1);
    }

    // After clear the role is back to "owner" and data and staff are empty. The change counter
    // must not move, so clearing is not reported as a change.
    void clearResetsWithoutRaising()
    {
        Shop::set(js(R"({"data":{"shop_name":"A"},"role":"staff","staff":{"name":"R"}})"));
        const int changes = Shop::changes();
        Shop::clear();
        QVERIFY(Shop::data.empty());
        QCOMPARE(Shop::role, QStringLiteral("owner"));
        QVERIFY(Shop::staff.empty());
        QVERIFY(Shop::isOwner());
        QCOMPARE(Shop::changes(), changes);
    }

    // Each row names a Meta key and the list its getter must return when the server gave nothing
    // usable. opt builds one {key,label} entry so the rows stay short.
    void defaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("fallback");
        auto opt = [](const char *k, const char *l) {
            return QStringLiteral(R"({"key":"%1","label":"%2"})")
                .arg(QLatin1String(k), QLatin1String(l));
        };
        // One cash entry is the shared fallback for the four mode lists.
        const QString cash = u'[' + opt("cash", "Cash") + u']';
        QTest::newRow("brands") << "brands"
                                << "[]";
        QTest::newRow("states") << "states"
                                << "[]";
        QTest::newRow("payment_modes") << "payment_modes" << cash;
        QTest::newRow("refund_modes") << "refund_modes" << cash;
        QTest::newRow("expense_modes") << "expense_modes" << cash;
        QTest::newRow("salary_modes") << "salary_modes" << cash;
        QTest::newRow("expense_categories")
            << "expense_categories" << u'[' + opt("other", "Other") + u']';
        QTest::newRow("accessory_categories") << "accessory_categories"
                                              << "[]";
        QTest::newRow("conditions") << "conditions" << u'[' + opt("new", "New") + u']';
        // The GST fallback is plain numbers, not key/label entries.
        QTest::newRow("gst_rates") << "gst_rates"
                                   << "[0,5,12,18,28]";
        QTest::newRow("salary_types")
            << "salary_types"
            << u'[' + opt("salary", "Salary") + u',' + opt("advance", "Advance") + u']';
        QTest::newRow("imei_statuses") << "imei_statuses"
                                       << "[]";
        QTest::newRow("ticket_categories")
            << "ticket_categories" << u'[' + opt("other", "Other") + u']';
        // The key "high" carries the label "Urgent", so the key and its display text differ here.
        QTest::newRow("ticket_priorities")
            << "ticket_priorities"
            << u'[' + opt("low", "Low") + u',' + opt("normal", "Normal") + u',' +
                   opt("high", "Urgent") + u']';
        QTest::newRow("report_tabs")
            << "report_tabs"
            << u'[' + opt("sales", "Sales") + u',' + opt("gst", "GST") + u',' +
                   opt("purchases", "Purchases") + u',' + opt("profit", "Profit") + u',' +
                   opt("stock", "Stock") + u']';
    }
    // The table maps each of the fifteen row keys to its getter, including accessory_categories to
    // Meta::categories. A key missing from the table fails at QVERIFY(getter).
    void defaults()
    {
        QFETCH(QString, key);
        QFETCH(QString, fallback);
        static const QHash<QString, json::array (*)()> getters = {
            {"brands", &Meta::brands},
            {"states", &Meta::states},
            {"payment_modes", &Meta::paymentModes},
            {"refund_modes", &Meta::refundModes},
            {"expense_modes", &Meta::expenseModes},
            {"salary_modes", &Meta::salaryModes},
            {"expense_categories", &Meta::expenseCategories},
            {"accessory_categories", &Meta::categories},
            {"conditions", &Meta::conditions},
            {"gst_rates", &Meta::gstRates},
            {"salary_types", &Meta::salaryTypes},
            {"imei_statuses", &Meta::imeiStatuses},
            {"ticket_categories", &Meta::ticketCategories},
            {"ticket_priorities", &Meta::ticketPriorities},
            {"report_tabs", &Meta::reportTabs},
        };
        const auto getter = getters.value(key);
        QVERIFY(getter);
        const std::string k = json::ss(key);

        // A missing key and a null value must both give the fallback.
        Meta::data = {};
        QCOMPARE(json::value(getter()), js(fallback));
        Meta::data = {{k, nullptr}};
        QCOMPARE(json::value(getter()), js(fallback));
        Meta::data = {{k, json::array{}}}; // an empty list is the server's answer
        QCOMPARE(json::value(getter()), json::value(json::array{}));
        // A list is returned exactly as sent; the bare 7 shows that entries are not filtered by
        // shape.
        const json::array sent = arr(R"([{"key":"x","label":"X"},7])");
        Meta::data = {{k, sent}};
        QCOMPARE(json::value(getter()), json::value(sent));
        // A present value that is not a list gives an empty list, not the fallback, unlike null.
        Meta::data = {{k, "not a list"}};
        QCOMPARE(json::value(getter()), json::value(json::array{}));
    }

    // Clearing the returned list must not affect the next call, which still yields the one cash
    // entry.
    void defaultsAreFreshCopies()
    {
        json::array modes = Meta::paymentModes();
        modes.clear();
        QCOMPARE(Meta::paymentModes().size(), size_t(1));
    }

    // support returns only a map. A text value is treated like a missing one and gives an empty
    // object, while a map comes back unchanged.
    void support()
    {
        QVERIFY(Meta::support().empty());
        Meta::data = obj(R"({"support":"call us"})");
        QVERIFY(Meta::support().empty());
        Meta::data = obj(R"({"support":{"mobile":"9800000000","email":"help@velmora.in"}})");
        QCOMPARE(json::value(Meta::support()),
                 js(R"({"mobile":"9800000000","email":"help@velmora.in"})"));
    }

    // These rows show that Meta::label matches a key by both JSON type and value and returns the
    // first match's label as text. Without a match it returns the key's own text, or "" for null.
    void label_data()
    {
        QTest::addColumn<QString>("list"); // "" for the default payment modes
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("label");
        QTest::newRow("default found") << ""
                                       << R"("cash")"
                                       << "Cash";
        QTest::newRow("default missing") << ""
                                         << R"("upi")"
                                         << "upi";
        QTest::newRow("none") << ""
                              << "null"
                              << "";
        // Key 1 is a number and key "2" appears twice, which tests type-strict matching and
        // first-match order.
        const QString numbered =
            R"([{"key":1,"label":"One"},{"key":"2","label":"Two"},{"key":"2","label":"Later"}])";
        QTest::newRow("number equals number") << numbered << "1"
                                              << "One";
        // The text "1" does not match the numeric key 1, so the key text comes back unchanged.
        QTest::newRow("text is not the number") << numbered << R"("1")"
                                                << "1";
        QTest::newRow("number is not the text") << numbered << "2"
                                                << "2";
        QTest::newRow("first entry wins") << numbered << R"("2")"
                                          << "Two";
        // A numeric label is returned as its text, so 5 becomes "5".
        QTest::newRow("label as number") << R"([{"key":"a","label":5}])"
                                         << R"("a")"
                                         << "5";
    }
    void label()
    {
        QFETCH(QString, list);
        QFETCH(QString, key);
        QFETCH(QString, label);
        // An empty list column selects the default payment modes, which hold only cash.
        const json::array l = list.isEmpty() ? Meta::paymentModes() : arr(list);
        QCOMPARE(Meta::label(l, js(key)), label);
    }

    // Codes are compared as text. A numeric input matches a text entry code, but an entry whose
    // code is stored as a number is never found and the input is echoed.
    void stateName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::newRow("number finds text code") << "27"
                                                << "Maharashtra";
        QTest::newRow("text code") << R"("27")"
                                   << "Maharashtra";
        QTest::newRow("numeric entry code never matches") << "29"
                                                          << "29";
        QTest::newRow("numeric entry code, text") << R"("29")"
                                                  << "29";
        QTest::newRow("unknown") << R"("99")"
                                 << "99";
        QTest::newRow("none") << "null"
                              << "";
    }
    void stateName()
    {
        QFETCH(QString, code);
        QFETCH(QString, name);
        // Only the second entry stores its code as a number, which gives the rows for 29 nothing
        // to match.
        Meta::data = obj(
            R"({"states":[{"code":"27","name":"Maharashtra"},{"code":29,"name":"Karnataka"}]})");
        QCOMPARE(Meta::stateName(js(code)), name);
    }

    // Meta::load stores the reply exactly as received and does not unwrap a "data" map. So the
    // root brands list with one entry is used over data.brands, and the empty gst_rates list
    // replaces the fallback.
    void loadKeepsTheWholeReply()
    {
        const QString reply =
            R"({"brands":[{"id":1,"name":"Samsung"}],"gst_rates":[],"data":{"brands":[]}})";
        env->server.on("GET", "/meta", Reply::json(js(reply)));
        testing::await(Meta::load());
        QCOMPARE(json::value(Meta::data), js(reply));
        QCOMPARE(Meta::brands().size(), size_t(1));
        QVERIFY(Meta::gstRates().empty());
        // One load makes exactly one request.
        QCOMPARE(env->server.count("GET", "/meta"), 1);
    }

    // Each row is a reply that load must treat as no data: an error status, a list body or text
    // that is not JSON.
    void loadFailuresKeepDefaults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"down"})");
        QTest::newRow("list reply") << 200 << QByteArray(R"([{"brands":[]}])");
        QTest::newRow("not json") << 200 << QByteArray("<html>");
        QTest::newRow("signed out") << 401 << QByteArray("{}");
    }
    void loadFailuresKeepDefaults()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        env->server.on("GET", "/meta", Reply::raw(status, body, "application/json"));
        testing::await(Meta::load()); // never fails
        // Data stays empty, so the getters fall back, for example to the five GST rates.
        QVERIFY(Meta::data.empty());
        QCOMPARE(json::value(Meta::gstRates()), js("[0,5,12,18,28]"));
    }

    // With the connection refused, load still completes and leaves the one-entry conditions
    // fallback in place.
    void loadWithoutServer()
    {
        Api::setServer(testing::refusedServer());
        testing::await(Meta::load());
        QVERIFY(Meta::data.empty());
        QCOMPARE(Meta::conditions().size(), size_t(1));
    }
};

QTEST_MAIN(TestShopMeta)
#include "tst_shop_meta.moc"
