// Held replies of the fake server, which the other tests use to order replies: requests are
// logged on arrival, wait until released, answer in the order the test chooses and with any
// reply, and nothing held outlives the test.

#include "base/format.h"
#include "net/api.h"
#include "testing.h"

#include <QtTest>

using fake::Reply;

namespace {

json::object named(const char *name)
{
    return json::object{{"name", name}};
}

QString nameOf(const json::value &v)
{
    return common::str(v.as_object(), "name");
}

QString failureOf(const ApiException &e)
{
    return QStringLiteral("<%1>").arg(e.status);
}

json::object query(const QString &q)
{
    return json::object{{"q", json::js(q)}};
}

// What came back, in order ("<status>" for a failure). Shared with the requests, which may end
// after a failed test has returned.
using Answers = std::shared_ptr<QStringList>;

// Runs a GET and records what came back once it ends.
QCoro::Task<void> fetchInto(QString path, json::object query, Answers answers)
{
    try {
        answers->append(nameOf(co_await Api::get(std::move(path), std::move(query))));
    } catch (const ApiException &e) {
        answers->append(failureOf(e));
    }
}

} // namespace

class TestFakeServer : public QObject {
    Q_OBJECT
    testing::Env env;
    const QString search = QStringLiteral("/search");

private Q_SLOTS:
    void init() { env->reset(); }

    void heldRequestsAreLoggedAndAnswerInTheChosenOrder()
    {
        fake::Gate gate;
        env->server.on("GET", "/search", [gate](const fake::Request &r) {
            return Reply::json(named(qPrintable(r.queryValue(QStringLiteral("q"))))).held(gate);
        });
        const Answers answers = std::make_shared<QStringList>();
        auto older = fetchInto(search, query(QStringLiteral("old")), answers);
        QVERIFY(gate.waitForArrival());
        auto newer = fetchInto(search, query(QStringLiteral("new")), answers);
        QVERIFY(gate.waitForArrival(2));
        QCOMPARE(env->server.count("GET", "/search"), 2);
        QCOMPARE(gate.request(0).queryValue(QStringLiteral("q")), QStringLiteral("old"));
        QCOMPARE(gate.waiting(), 2);
        QVERIFY(answers->isEmpty());

        gate.release(1);
        QVERIFY(testing::waitUntil([&] { return answers->size() == 1; }));
        QCOMPARE(*answers, QStringList{QStringLiteral("new")});
        QCOMPARE(gate.waiting(), 1);
        gate.release(0);
        QVERIFY(testing::waitUntil([&] { return answers->size() == 2; }));
        QCOMPARE(*answers, (QStringList{QStringLiteral("new"), QStringLiteral("old")}));
        QVERIFY(testing::settle());
    }

    void releaseMayAnswerWithAnyReply_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("answer");
        QTest::newRow("another body") << 0 << "other";
        QTest::newRow("a status") << 1 << "<422>";
    }
    void releaseMayAnswerWithAnyReply()
    {
        QFETCH(int, kind);
        QFETCH(QString, answer);
        const Reply replies[] = {Reply::json(named("other")),
                                 Reply::error(422, QStringLiteral("Check the form"))};
        fake::Gate gate = env->server.hold("GET", "/search", Reply::json(named("held")));
        const Answers answers = std::make_shared<QStringList>();
        auto task = fetchInto(search, query(QStringLiteral("a")), answers);
        QVERIFY(gate.waitForArrival());
        gate.release(0, replies[kind]);
        QVERIFY(testing::waitUntil([&] { return answers->size() == 1; }));
        QCOMPARE(answers->first(), answer);
    }

    // The network layer tries a dropped request again: an open gate answers the retries too.
    void aHeldFaultComesOutOnRelease()
    {
        fake::Gate gate = env->server.hold("GET", "/search", Reply::drop());
        const Answers answers = std::make_shared<QStringList>();
        auto task = fetchInto(search, query(QStringLiteral("a")), answers);
        QVERIFY(gate.waitForArrival());
        QVERIFY(answers->isEmpty());
        gate.open();
        QVERIFY(testing::waitUntil([&] { return answers->size() == 1; }));
        QCOMPARE(answers->first(), QStringLiteral("<0>"));
    }

    void anOpenGateLetsLaterRequestsThrough()
    {
        fake::Gate gate = env->server.hold("GET", "/search", Reply::json(named("x")));
        const Answers answers = std::make_shared<QStringList>();
        auto first = fetchInto(search, query(QStringLiteral("a")), answers);
        QVERIFY(gate.waitForArrival());
        gate.open();
        auto second = fetchInto(search, query(QStringLiteral("b")), answers);
        QVERIFY(testing::waitUntil([&] { return answers->size() == 2; }));
        QCOMPARE(gate.arrived(), 2);
        QCOMPARE(gate.waiting(), 0);
    }

    // A request's body is parsed once and lent: a handler may keep pointers into it while it
    // answers (under the sanitizers a copy that died under them would be caught), and the log
    // holds that same parse.
    void aRequestLendsTheBodyItParsedOnce()
    {
        const json::object *lent = nullptr;
        const json::value *parsed = nullptr;
        bool same = false;
        env->server.on("POST", "/catalog/import", [&](const fake::Request &r) {
            const json::array *items = json::arrayAt(r.object(), "items");
            lent = &r.object();
            parsed = &r.json();
            same = &r.object() == lent && &r.json() == parsed; // lent again, the same value
            return Reply::json(json::object{{"added", items ? int(items->size()) : -1}});
        });
        const json::value answer = testing::await(Api::post(
            QStringLiteral("/catalog/import"),
            json::object{{"items", json::array{json::object{{"catalog_item_id", 502}},
                                               json::object{{"catalog_item_id", 504}}}}}));
        QCOMPARE(common::numOf(json::at(answer, "added")), 2.0);
        QVERIFY(same);
        const fake::Request logged = env->server.last();
        QCOMPARE(&logged.json(), parsed);
        QCOMPARE(&logged.object(), lent);
        const fake::Request copy = logged;
        QCOMPARE(&copy.object(), lent);
    }

    // Whatever the body is, it is read once, and no object is an empty one.
    void aBodyThatIsNoObjectLendsAnEmptyOne_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("isNull");
        QTest::newRow("a list") << QByteArray("[1,2]") << false;
        QTest::newRow("a number") << QByteArray("12") << false;
        QTest::newRow("form text") << QByteArray("items=1&q=2") << true;
        QTest::newRow("cut short") << QByteArray(R"({"items":[)") << true;
        QTest::newRow("nothing") << QByteArray() << true;
    }
    void aBodyThatIsNoObjectLendsAnEmptyOne()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, isNull);
        fake::Request r;
        r.body = body;
        QVERIFY(r.object().empty());
        QCOMPARE(r.json().is_null(), isNull);
        QCOMPARE(&r.json(), &r.json());
        QCOMPARE(&r.object(), &r.object());
    }

    // A test that ends with a request still held leaves nothing hanging into the next one.
    void whatIsStillHeldAtTheEndIsAnswered()
    {
        fake::Gate gate = env->server.hold("GET", "/search");
        const Answers answers = std::make_shared<QStringList>();
        auto task = fetchInto(search, {}, answers);
        QVERIFY(gate.waitForArrival());
        env->reset();
        QCOMPARE(*answers, QStringList{QStringLiteral("<503>")});
        QCOMPARE(gate.waiting(), 0);
        QVERIFY(env->server.log().isEmpty());
    }
};

QTEST_MAIN(TestFakeServer)
#include "tst_fake_server.moc"
