// Start-up through VelmoraApp: the splash loads the lookup lists, reads the stored token and
// decides where the user lands; plus the server address setting and the push entry.

#include "base/format.h"
#include "main.h"
#include "net/config.h"
#include "net/secret_store.h"
#include "session/meta.h"
#include "session/push.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/session_guard.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

// Drives application start-up against a fake server and secret store. Each app test may store a
// token and route GET /me replies, then builds the app and waits for the navigator's top route to
// leave the splash "/" for "/home" or "/login". The checks cover request order and headers, what
// Shop, Meta and Api keep afterwards, the blocked-shop dialog and a splash overtaken by another
// route. init resets the environment and Api and installs a default lists reply, and initTestCase
// zeroes the splash minimum, which only the timed test changes and restores. The server address
// parser and the background push entry are tested directly, without an app.
json::value js(const QString &text)
{
    return json::parse(text);
}

// This /me reply has the record under data and the role and staff at the root, so the home title
// can be checked against the shop name in capitals.
const char *const kMe =
    R"({"data":{"shop_name":"Sai Mobiles","city":"Pune"},"role":"staff","staff":{"name":"Ravi"}})";

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
    testing::Env env;
    // A QPointer becomes null once the app is destroyed, which lets route() and blockedDialog()
    // return empty results then.
    QPointer<VelmoraApp> app;

    // This is the route of the navigator's top page, or empty without an app; tests poll it to see
    // where start-up landed.
    QString route() const
    {
        if (!app)
            return {};
        nav::Navigator *n = app->navigator();
        return n->routeOf(n->top());
    }
    // The new app must register its navigator as the session guard's root and begin on the splash
    // route "/" before it is shown.
    void start()
    {
        app = new VelmoraApp();
        QCOMPARE(sessionGuard::root.data(), app->navigator());
        QCOMPARE(route(), QStringLiteral("/"));
        testing::showInWindow(app);
    }
    // The test waits for the write so the token is in the store before the app reads it.
    void storeToken(const QString &token)
    {
        testing::await(env->secrets->write(QStringLiteral("token"), token));
    }
    // The dialog is looked up by object name under the app's window, so this returns null until
    // the dialog exists.
    QDialog *blockedDialog() const
    {
        return app ? app->window()->findChild<QDialog *>(QStringLiteral("shopBlockedDialog"))
                   : nullptr;
    }

private Q_SLOTS:
    // No pause: the splash waits only for the lists and the token, which the tests control.
    void initTestCase() { SplashScreen::minimumMs = 0; }
    void init()
    {
        env->reset();
        Api::resetForTests(); // a new run: only the store may know a token
        // Every test gets a one-brand lists reply unless it routes /meta itself.
        env->server.on("GET", "/meta",
                       Reply::json(js(R"({"brands":[{"id":1,"name":"Samsung"}]})")));
    }

    void storedTokenOpensHome()
    {
        storeToken(QStringLiteral("tok-9"));
        env->server.on("GET", "/me", Reply::json(js(QString::fromUtf8(kMe))));
        start();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/home"); }));

        // The lists are requested first and without a token; the profile follows with the stored
        // token as a Bearer header.
        const QList<fake::Request> log = env->server.log();
        QVERIFY(log.size() >= 2);
        QCOMPARE(env->server.count("GET", "/me"), 1); // the home had a shop and did not ask again
        QCOMPARE(log[0].path, QStringLiteral("/meta"));
        QVERIFY(!log[0].headers.contains("authorization"));
        QCOMPARE(log[1].path, QStringLiteral("/me"));
        QCOMPARE(log[1].header("authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(Meta::brands().size(), size_t(1));
        QCOMPARE(common::str(Shop::data, "shop_name"), QStringLiteral("Sai Mobiles"));
        QCOMPARE(Shop::role, QStringLiteral("staff"));
        // A depth of 1 means home replaced the splash rather than being pushed on top of it.
        QCOMPARE(app->navigator()->depth(), 1);
        QCOMPARE(testing::find<QLabel>(app, QStringLiteral("titleShop"))->text(),
                 QStringLiteral("SAI MOBILES"));
    }

    void noTokenOpensSignIn()
    {
        start();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        QCOMPARE(env->server.count("GET", "/meta"), 1);
        QCOMPARE(env->server.count("GET", "/me"), 0);
        QCOMPARE(app->navigator()->depth(), 1);
        QVERIFY(testing::find<QWidget>(app, QStringLiteral("LoginScreen")));
    }

    // The lists reply is held at the server, so the test can show that the splash waits for it.
    // The stackChanged hook records the gst_rates size at the first route away from "/". The
    // expected value is 2, from the held reply, rather than the five-rate fallback.
    void slowListsAreWaitedFor()
    {
        fake::Gate lists =
            env->server.hold("GET", "/meta", Reply::json(js(R"({"gst_rates":[0,18]})")));
        app = new VelmoraApp();
        int listsWhenLeaving = -1;
        connect(app->navigator(), &nav::Navigator::stackChanged, app, [&] {
            if (listsWhenLeaving < 0 && route() != QLatin1String("/"))
                listsWhenLeaving = int(Meta::gstRates().size());
        });
        testing::showInWindow(app);
        // The pause and the token are done while the lists are still on the server.
        QVERIFY(lists.waitForArrival());
        // Letting events run while the reply is held shows that nothing else moves the route off
        // the splash.
        QCoreApplication::processEvents();
        QCOMPARE(route(), QStringLiteral("/"));
        lists.release();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        QCOMPARE(listsWhenLeaving, 2);
    }

    // With no server reachable, a stored token still opens home, with empty shop data and lists
    // and the token kept.
    void unreachableServerStillOpensHome()
    {
        storeToken(QStringLiteral("tok"));
        Api::setServer(testing::refusedServer());
        start();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/home"); }));
        QVERIFY(Shop::data.empty());
        QVERIFY(Meta::data.empty());
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
    }

    // Also: the home screen asks again when it opens without a shop.
    void serverErrorOpensHomeWhichAsksAgain()
    {
        // The first /me call fails with 500 and later calls succeed. The second call is the home
        // screen's own request and must carry the same token.
        storeToken(QStringLiteral("tok"));
        int calls = 0;
        env->server.on("GET", "/me", [&](const fake::Request &) {
            return ++calls == 1 ? Reply::error(500, QStringLiteral("Down"))
                                : Reply::json(js(QString::fromUtf8(kMe)));
        });
        start();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/home"); }));
        QVERIFY(testing::waitUntil([&] { return !Shop::data.empty(); }));
        QCOMPARE(env->server.count("GET", "/me"), 2);
        QCOMPARE(env->server.requests("GET", "/me").last().header("authorization"),
                 QByteArray("Bearer tok"));
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
        // The title is filled in once the late profile reply arrives.
        QVERIFY(testing::waitUntil([&] {
            auto *name = testing::find<QLabel>(app, QStringLiteral("titleShop"));
            return name && name->text() == QLatin1String("SAI MOBILES");
        }));
    }

    // A 401 on /me removes the token from Api and from the store and lands on sign-in with the
    // splash replaced.
    void rejectedTokenOpensSignIn()
    {
        storeToken(QStringLiteral("old"));
        env->server.on("GET", "/me", Reply::error(401, QStringLiteral("Unauthenticated.")));
        start();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        QVERIFY(!Api::token());
        QVERIFY(!env->secrets->contains(QStringLiteral("token")));
        QVERIFY(Shop::data.empty());
        QCOMPARE(app->navigator()->depth(), 1);
    }

    // A 403 shows a dialog with the server's message, and navigation waits until the user presses
    // OK.
    void blockedShopShowsDialogThenSignIn()
    {
        storeToken(QStringLiteral("tok"));
        env->server.on("GET", "/me",
                       Reply::error(403, QStringLiteral("Blocked for unpaid subscription.")));
        start();
        QVERIFY(
            testing::waitUntil([&] { return blockedDialog() && blockedDialog()->isVisible(); }));
        QCOMPARE(testing::find<QLabel>(blockedDialog(), QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Blocked for unpaid subscription."));
        // After pending events settle the route is still the splash, so the dialog holds start-up
        // until it is dismissed.
        QVERIFY(testing::settle());
        QCOMPARE(route(), QStringLiteral("/"));
        testing::find<QPushButton>(blockedDialog(), QStringLiteral("okButton"))->click();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        QVERIFY(!env->secrets->contains(QStringLiteral("token")));
    }

    // The one timed check: the splash stays for its full 1700 ms even when all else is quick.
    void splashStaysItsFullTime()
    {
        // The zero set in initTestCase is restored before any check, so a failed check cannot
        // leave later tests waiting 1700 ms.
        const int shortWait = SplashScreen::minimumMs;
        SplashScreen::minimumMs = 1700;
        QElapsedTimer clock;
        clock.start();
        start();
        const bool arrived =
            testing::waitUntil([&] { return route() == QLatin1String("/login"); }, 30000);
        const qint64 elapsed = clock.elapsed();
        SplashScreen::minimumMs = shortWait;
        QVERIFY(arrived);
        QVERIFY2(elapsed >= 1700, qPrintable(QString::number(elapsed)));
    }

    // The token and profile are both ready, yet once the route has been replaced by program the
    // splash must neither request /me nor navigate.
    void splashClosedEarlyGoesNowhere()
    {
        storeToken(QStringLiteral("tok"));
        env->server.on("GET", "/me", Reply::json(js(QString::fromUtf8(kMe))));
        start();
        nav::Navigator *n = app->navigator();
        n->clearToByProgram(QStringLiteral("/login")); // something else took over first
        // The lists' reply ends the splash's wait; whatever it started then is in the log.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/meta") == 1; }));
        QVERIFY(testing::settle());
        QCOMPARE(route(), QStringLiteral("/login"));
        QCOMPARE(env->server.count("GET", "/me"), 0);
    }

    // Plain http is accepted only for loopback hosts (127.x, localhost, [::1]), keeping scheme,
    // host and port. https is accepted for any host, trimmed, lower-cased and reduced the same
    // way. Anything else is refused.
    void serverAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url"); // "" when refused
        QTest::newRow("http loopback") << "http://127.0.0.1:8080"
                                       << "http://127.0.0.1:8080";
        QTest::newRow("http localhost, path dropped") << "http://localhost:8000/x?y=1"
                                                      << "http://localhost:8000";
        QTest::newRow("http ipv6 loopback") << "http://[::1]:9000"
                                            << "http://[::1]:9000";
        QTest::newRow("http loopback range") << "http://127.5.0.1"
                                             << "http://127.5.0.1";
        QTest::newRow("http private address") << "http://192.168.1.10:8000"
                                              << "";
        QTest::newRow("http remote") << "http://api.velmora.in"
                                     << "";
        // A host that merely begins with "localhost" is refused.
        QTest::newRow("http look-alike") << "http://localhost.example.com"
                                         << "";
        QTest::newRow("https") << "https://api.velmora.in"
                               << "https://api.velmora.in";
        QTest::newRow("https, port, case") << " HTTPS://Api.Velmora.in:8443/ "
                                           << "https://api.velmora.in:8443";
        QTest::newRow("other scheme") << "ftp://api.velmora.in"
                                      << "";
        QTest::newRow("garbage") << "not a url"
                                 << "";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("no host") << "https://"
                                 << "";
    }
    // An empty expected url means a refusal, which must carry error text, and an accepted url must
    // have none.
    void serverAddress()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        const config::ServerChoice choice = config::serverFrom(text);
        QCOMPARE(choice.url.toString(), url);
        QCOMPARE(choice.error.isEmpty(), !url.isEmpty());
    }

    // config::server applies the same rules to the environment variable: loopback http is accepted
    // and a private http address gives an error. Without the variable the default address uses
    // https.
    void serverAddressFromTheEnvironment()
    {
        qputenv("VELMORA_API_URL", "http://127.0.0.1:7001");
        QCOMPARE(config::server().url.toString(), QStringLiteral("http://127.0.0.1:7001"));
        qputenv("VELMORA_API_URL", "http://10.0.0.5:7001");
        QVERIFY(!config::server().error.isEmpty());
        qunsetenv("VELMORA_API_URL");
        QCOMPARE(config::server().url.scheme(), QStringLiteral("https"));
    }

    // The background handler only increments its run counter; it sets no push token and sends no
    // request.
    void pushBackgroundOnlyRecordsItRan()
    {
        const int runs = push::backgroundRuns();
        push::_background(json::object{{"notification", json::object{{"title", "Hi"}}}});
        QCOMPARE(push::backgroundRuns(), runs + 1);
        QVERIFY(!Push::token);
        QVERIFY(env->server.log().isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
