// The REST client over real HTTP against the fake server.

#include "api.h"
#include "testing.h"

#include <QtTest>

using fake::Reply;

class TestApi : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;

private Q_SLOTS:
    void initTestCase() { env = std::make_unique<testing::Env>(); }
    void init() { env->reset(); }
    void cleanupTestCase() { env.reset(); }

    void getDropsNullAndEmptyQueryValues()
    {
        env->server.on("GET", "/sales", Reply::json(json::array{}));
        testing::await(Api::get(QStringLiteral("/sales"),
                                json::object{{"q", ""}, {"page", 1}, {"from", nullptr}}));
        const fake::Request r = env->server.last();
        QCOMPARE(r.path, QStringLiteral("/sales"));
        QCOMPARE(r.rawQuery, QByteArray("page=1"));
        QCOMPARE(r.header("accept"), QByteArray("application/json"));
        QVERIFY(r.header("authorization").isEmpty());
    }
};

QTEST_MAIN(TestApi)
#include "tst_api.moc"
