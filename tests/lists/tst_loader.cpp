// The one-shot loader over real HTTP: loading, failure with retry, and data kept on screen
// while reloading and after a failed reload.

#include "base/format.h"
#include "components/app_loader.h"
#include "components/error_view.h"
#include "kit/loader.h"
#include "net/api.h"
#include "testing.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using fake::Reply;

namespace {

// The optional out-pointers let a test count how often the builder ran and keep the reload
// function it was given; a null data value builds the "(nothing)" label, anything else builds a
// label with the title.
Loader *makeLoader(int *builds = nullptr, std::function<void()> *reloadOut = nullptr)
{
    // Each load or reload sends one GET to /dashboard.
    return new Loader([] { return Api::get(QStringLiteral("/dashboard")); },
                      [builds, reloadOut](QWidget *, const json::value &data,
                                          std::function<void()> reload) -> QWidget * {
                          if (builds)
                              ++*builds;
                          if (reloadOut)
                              *reloadOut = reload;
                          auto *l = new QLabel(
                              data.is_null() ? QStringLiteral("(nothing)")
                                             : common::str(json::at(json::unwrap(data), "title")));
                          // The object name tells the built content apart from the loader's own
                          // loading and error views.
                          l->setObjectName(QStringLiteral("content"));
                          return l;
                      });
}

// Gives the label text when the loader shows built content, otherwise the view's object name, such
// as "loadingView".
QString shown(Loader *loader)
{
    auto *l = qobject_cast<QLabel *>(loader->view());
    return l ? l->text() : loader->view()->objectName();
}

json::value titled(const char *title)
{
    return json::object{{"data", json::object{{"title", title}}}};
}

} // namespace

class TestLoader : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init() { env->reset(); }

    void showsTheAnimationUntilTheDataArrives()
    {
        // The reply is held back until the gate is released, so the loading state can be looked at
        // while the request is outstanding.
        fake::Gate gate = env->server.hold("GET", "/dashboard", Reply::json(titled("Today")));
        Loader *loader = makeLoader();
        QSignalSpy finished(loader, &Loader::finished);
        testing::showInWindow(loader);
        // Waiting for the request to reach the server makes sure loading has begun before the view
        // is checked.
        QVERIFY(gate.waitForArrival());
        QCOMPARE(loader->view()->objectName(), QStringLiteral("loadingView"));
        auto *animation = testing::find<AppLoader>(loader, QStringLiteral("appLoader"));
        QVERIFY(animation);
        // The first load shows the large 130×130 animation, running.
        QCOMPARE(animation->size(), QSize(130, 130));
        QVERIFY(animation->isAnimating());
        gate.release();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        QCOMPARE(shown(loader), QStringLiteral("Today"));
        QVERIFY(!loader->isLoading());
        // A single request: showing the loader loads once, and the release sends nothing more.
        QCOMPARE(env->server.count("GET", "/dashboard"), 1);
    }

    void failureWithoutDataShowsErrorAndRetryLoads()
    {
        // The error reply carries a message, which the error view shows as it stands.
        env->server.on("GET", "/dashboard", Reply::error(500, QStringLiteral("Try later")));
        Loader *loader = makeLoader();
        QSignalSpy finished(loader, &Loader::finished);
        testing::showInWindow(loader);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        auto *view = qobject_cast<ErrorView *>(loader->view());
        QVERIFY(view);
        QCOMPARE(view->message(), QStringLiteral("Try later"));
        // The route is switched before Retry so the retried request succeeds.
        env->server.on("GET", "/dashboard", Reply::json(titled("Back")));
        view->retryButton()->click();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        QCOMPARE(shown(loader), QStringLiteral("Back"));
        // A successful load clears the earlier error.
        QVERIFY(!loader->error());
    }

    void reloadKeepsTheDataOnScreenAlsoWhenItFails()
    {
        env->server.on("GET", "/dashboard", Reply::json(titled("First")));
        // The builder count shows whether a failed reload built anything.
        int builds = 0;
        std::function<void()> reload;
        Loader *loader = makeLoader(&builds, &reload);
        QSignalSpy finished(loader, &Loader::finished);
        testing::showInWindow(loader);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        QCOMPARE(shown(loader), QStringLiteral("First"));
        // The content widget is kept so later checks can compare pointers, not just text.
        QWidget *content = loader->view();

        // While reloading: the earlier data, not the large animation.
        fake::Gate failing =
            env->server.hold("GET", "/dashboard", Reply::error(503, QStringLiteral("Maintenance")));
        // The reload function handed to the builder; it is the same reload the F5 key runs further
        // down.
        reload();
        QVERIFY(failing.waitForArrival());
        QVERIFY(loader->isLoading());
        QCOMPARE(loader->view(), content);
        // With data already shown, the large animation is not put back while reloading.
        QVERIFY(!testing::find<AppLoader>(loader, QStringLiteral("appLoader")));
        failing.release();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        // Failed: still the earlier data, the failure kept as the error.
        QCOMPARE(loader->view(), content);
        QCOMPARE(shown(loader), QStringLiteral("First"));
        QVERIFY(loader->error());
        // One build in all: neither the reload nor its failure ran the builder again.
        QCOMPARE(builds, 1);

        // F5 runs the same reload; success replaces the data.
        env->server.on("GET", "/dashboard", Reply::json(titled("Second")));
        loader->setFocus();
        // F5 is sent to the loader once it has focus.
        QTest::keyClick(loader, Qt::Key_F5);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 3; }));
        QCOMPARE(shown(loader), QStringLiteral("Second"));
        // Three requests: the first load, the failed reload and the F5 reload.
        QCOMPARE(env->server.count("GET", "/dashboard"), 3);
    }

    void aBuilderThatTakesTheDataOwnsItAndTheViewStaysWhileReloading()
    {
        env->server.on("GET", "/dashboard", Reply::json(titled("First")));
        QStringList taken;
        auto *loader = new Loader(
            [] { return Api::get(QStringLiteral("/dashboard")); },
            [&taken](QWidget *context, const json::value &, std::function<void()>) -> QWidget * {
                // Here the builder's context argument is the loader itself, which the cast relies
                // on; takeData moves the data out, so the builder ends up with the only copy.
                const json::value data = static_cast<Loader *>(context)->takeData();
                taken << common::str(json::at(json::unwrap(data), "title"));
                return new QLabel(taken.last());
            });
        QSignalSpy finished(loader, &Loader::finished);
        testing::showInWindow(loader);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        QCOMPARE(taken, QStringList{QStringLiteral("First")});
        // The builder holds the only copy.
        QVERIFY(loader->data().is_null());
        QWidget *content = loader->view();

        // Still counted as shown data: a reload keeps the view, and so does a failed one.
        fake::Gate failing =
            env->server.hold("GET", "/dashboard", Reply::error(503, QStringLiteral("Maintenance")));
        // The loader still keeps the built view on reload even though its data was taken.
        loader->reload();
        QVERIFY(failing.waitForArrival());
        QCOMPARE(loader->view(), content);
        failing.release();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        QCOMPARE(loader->view(), content);
        // The failed reload keeps the view and records the failure as the error.
        QVERIFY(loader->error());

        env->server.on("GET", "/dashboard", Reply::json(titled("Second")));
        loader->reload();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 3; }));
        // The builder ran for the two successful loads only; the failure in between added nothing.
        QCOMPARE(taken, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
        QCOMPARE(shown(loader), QStringLiteral("Second"));
    }

    void anEmptySuccessReachesTheBuilder()
    {
        // A 204 reply with no body counts as success, not failure.
        env->server.on("GET", "/dashboard", Reply::empty(204));
        Loader *loader = makeLoader();
        QSignalSpy finished(loader, &Loader::finished);
        testing::showInWindow(loader);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        // The builder got null data and built its "(nothing)" label.
        QCOMPARE(shown(loader), QStringLiteral("(nothing)"));
    }

    void aLaterReloadWinsOverAnEarlierOne()
    {
        int calls = 0;
        fake::Gate stale;
        // The handler answers by call count: the first request gets "Start", the second is held as
        // "Stale", and any later one gets "Fresh" at once.
        env->server.on("GET", "/dashboard", [&](const fake::Request &) {
            ++calls;
            if (calls == 2)
                return Reply::json(titled("Stale")).held(stale);
            return Reply::json(titled(calls == 1 ? "Start" : "Fresh"));
        });
        Loader *loader = makeLoader();
        QSignalSpy finished(loader, &Loader::finished);
        testing::showInWindow(loader);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        // This reload is the second request, the one held by the stale gate.
        loader->reload();
        QVERIFY(stale.waitForArrival());
        // Started while the stale reply is still held; its "Fresh" reply comes back first.
        loader->reload();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        QCOMPARE(shown(loader), QStringLiteral("Fresh"));
        // The overtaken reply arrives later and changes nothing.
        stale.release();
        // Gives the stale reply time to arrive and be handled before the checks below.
        QVERIFY(testing::settle());
        // Still two: the overtaken reply neither finishes a load nor changes the view.
        QCOMPARE(finished.size(), 2);
        QCOMPARE(shown(loader), QStringLiteral("Fresh"));
    }
};

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"
