// The program-wide reaction to a sign-in the server refuses (401) or a blocked shop (403),
// with a real screen stack behind sessionGuard::root.

#include "net/api.h"
#include "net/secret_store.h"
#include "testing.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/session_guard.h"

#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#ifndef Q_MOC_RUN // moc cannot read the C++20 headers below it
#include "base/async.h"
#include "ui/dialogs.h"
#endif

using fake::Reply;

namespace {

// A credential store that counts removals and can answer slowly, as a real one does: a slow
// removal waits until the test ends it with finishRemoval().
class CountingStore final : public SecretStore {
public:
    // Counts every remove call, slow or not. Tests expect exactly one per sign-out.
    int removes = 0;
    // When set, remove suspends on removal until finishRemoval is called.
    bool slow = false;
    // True only while a slow remove is suspended. Tests poll it to release a second failure
    // mid-removal.
    bool removing = false;
    async::Completion<bool> removal;
    // Holds the stored secrets in memory. Tests check the "token" key here.
    QHash<QString, QString> values;

    // Resumes a remove suspended on removal, with true.
    void finishRemoval() const { removal.complete(true); }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (values.contains(key))
            co_return values.value(key);
        co_return std::nullopt;
    }
    QCoro::Task<void> write(QString key, QString value) override
    {
        values.insert(key, value);
        co_return;
    }
    // When slow, the key is erased only after the wait ends, so the token stays in the store while
    // removing is true.
    QCoro::Task<void> remove(QString key) override
    {
        ++removes;
        if (slow) {
            removing = true;
            co_await removal;
            removing = false;
        }
        values.remove(key);
    }
};

// Parses reply bodies written as JSON text in the test data.
json::value js(const QString &text)
{
    return json::parse(text);
}

// A sheet whose save is on its way: it refuses to be dismissed, as the pay sheets do.
class StubbornDialog final : public QDialog {
public:
    using QDialog::QDialog;
    // Ignoring reject keeps Escape and programmatic rejects from closing it. The sign-out test
    // still expects it hidden or deleted afterwards.
    void reject() override {}
};

} // namespace

class TestSession : public QObject {
    Q_OBJECT
    testing::Env env;
    // The test owns the store. init replaces it and installs it into Api with setSecretStore.
    CountingStore *store = nullptr;
    // A QPointer becomes null if the navigator is deleted, and route() and blockedDialog() check
    // that before use.
    QPointer<nav::Navigator> navigator;
    // Counts how many times each route's factory ran since init, so tests can assert the sign-in
    // screen was built exactly once.
    QHash<QString, int> built;

    // Gives the route of the top screen, or an empty string when there is no navigator.
    QString route() const { return navigator ? navigator->routeOf(navigator->top()) : QString(); }
    // Finds the shop-blocked dialog by object name anywhere under the navigator's window.
    QDialog *blockedDialog() const
    {
        return navigator
                   ? navigator->window()->findChild<QDialog *>(QStringLiteral("shopBlockedDialog"))
                   : nullptr;
    }

private Q_SLOTS:
    void cleanupTestCase()
    {
        env->reset();
        if (store)
            store->finishRemoval(); // a test that failed midway leaves no waiting removal
        delete store;
    }

    // Starts each test signed in with token "tok", a fresh counting store, and a navigator showing
    // only "/home" that sessionGuard reacts through.
    void init()
    {
        env->reset();
        if (store)
            store->finishRemoval(); // a test that failed midway leaves no waiting removal
        delete store;
        store = new CountingStore();
        Api::setSecretStore(store);
        built.clear();
        navigator = new nav::Navigator();
        QHash<QString, nav::Navigator::Factory> routes;
        for (const QString &name :
             {QStringLiteral("/"), QStringLiteral("/login"), QStringLiteral("/home")}) {
            // Each factory counts its builds and names the widget after its route.
            routes.insert(name, [this, name] {
                ++built[name];
                auto *w = new QWidget();
                w->setObjectName(name);
                return w;
            });
        }
        navigator->setRoutes(routes);
        testing::showInWindow(navigator, 800, 600);
        navigator->clearToByProgram(QStringLiteral("/home"));
        // Clears the counts after the initial "/home" build, so tests see only the screens they
        // cause.
        built.clear();
        sessionGuard::root = navigator;
        testing::await(Api::saveToken(QStringLiteral("tok")));
        // Resets the count after saving the token, so only removals caused by the test are
        // counted.
        store->removes = 0;
    }

    void unauthorisedSignsOut()
    {
        env->server.on("GET", "/sales", Reply::error(401, QStringLiteral("Token expired")));
        // The caller still receives the 401 with the server's message. The sign-out happens
        // afterwards, so the test waits for the route.
        const ApiException e = testing::failure(Api::get(QStringLiteral("/sales")));
        QCOMPARE(e.status, 401);
        QCOMPARE(e.message, QStringLiteral("Token expired"));
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        QVERIFY(!Api::token());
        QVERIFY(!store->values.contains(QStringLiteral("token")));
        // The sign-in screen replaces the whole stack rather than being pushed on top of home.
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(built.value(QStringLiteral("/login")), 1);
        QVERIFY(!blockedDialog());
    }

    void concurrentFailuresSignOutOnce_data()
    {
        // Each row sets whether the store's removal waits and which status the second request
        // answers with.
        QTest::addColumn<bool>("slowStore");
        QTest::addColumn<int>("status");
        QTest::newRow("401, quick store") << false << 401;
        QTest::newRow("401, slow store") << true << 401;
        QTest::newRow("401 then 403, slow store") << true << 403;
    }
    void concurrentFailuresSignOutOnce()
    {
        QFETCH(bool, slowStore);
        QFETCH(int, status);
        store->slow = slowStore;
        // Held gates keep both requests at the server until released, so both are in flight under
        // the same sign-in.
        fake::Gate a = env->server.hold("GET", "/a", Reply::error(401, QStringLiteral("Expired")));
        fake::Gate b = env->server.hold("GET", "/b", Reply::json(json::object{}, status));
        auto first = Api::get(QStringLiteral("/a"));
        auto second = Api::get(QStringLiteral("/b"));
        QVERIFY(a.waitForArrival());
        QVERIFY(b.waitForArrival());
        a.release();
        QCOMPARE(testing::failure(std::move(first)).status, 401);
        // A slow store is still clearing the token when the second failure comes.
        if (slowStore)
            QVERIFY(testing::waitUntil([&] { return store->removing; }));
        // The second failure lands while the first sign-out may still be removing the token.
        b.release();
        QCOMPARE(testing::failure(std::move(second)).status, status);
        // Lets a pending removal finish. In the quick-store row nothing is waiting.
        store->finishRemoval();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        // _redirecting is the guard's in-progress flag, and it must drop back once the sign-in
        // screen is up.
        QVERIFY(testing::waitUntil([&] { return !sessionGuard::_redirecting; }));
        QVERIFY(testing::settle());
        // Two failures under one sign-in must give one removal and one sign-in screen. A 403
        // arriving during the 401's sign-out shows no blocked dialog.
        QCOMPARE(store->removes, 1);
        QCOMPARE(built.value(QStringLiteral("/login")), 1);
        QVERIFY(!blockedDialog());
        QVERIFY(!sessionGuard::_redirecting);
    }

    // A failure of a request made under an earlier sign-in leaves the new sign-in alone.
    void staleFailureKeepsNewSignIn()
    {
        // This request goes out under "tok" and is held until the token has been replaced.
        fake::Gate old =
            env->server.hold("GET", "/sales", Reply::error(401, QStringLiteral("Old")));
        auto stale = Api::get(QStringLiteral("/sales"));
        QVERIFY(old.waitForArrival());
        testing::await(Api::saveToken(QStringLiteral("fresh")));
        old.release();
        QCOMPARE(testing::failure(std::move(stale)).status, 401);
        // settle lets any reaction to the stale 401 run before the checks.
        QVERIFY(testing::settle());
        QVERIFY(!sessionGuard::_redirecting);
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("fresh")));
        QCOMPARE(route(), QStringLiteral("/home"));
    }

    void blockedShopDialogThenSignIn_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("escape");
        // The server's message is shown as sent. An empty body falls back to a fixed text, which
        // that row dismisses with Escape.
        QTest::newRow("server message, OK")
            << R"({"message":"Your shop is blocked. Call 1800-123-456."})"
            << "Your shop is blocked. Call 1800-123-456." << false;
        QTest::newRow("default message, dismissed") << "{}"
                                                    << "This shop has been blocked." << true;
    }
    void blockedShopDialogThenSignIn()
    {
        QFETCH(QString, reply);
        QFETCH(QString, text);
        QFETCH(bool, escape);
        env->server.on("POST", "/sales", Reply::json(js(reply), 403));
        // The dialog appears after the request has already failed to its caller.
        const ApiException e = testing::failure(Api::post(QStringLiteral("/sales")));
        QCOMPARE(e.status, 403);
        QVERIFY(
            testing::waitUntil([&] { return blockedDialog() && blockedDialog()->isVisible(); }));
        QDialog *dialog = blockedDialog();
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Shop blocked"));
        QCOMPARE(testing::find<QLabel>(dialog, QStringLiteral("dialogText"))->text(), text);
        // The token is already gone while the dialog is shown.
        QVERIFY(!Api::token());
        QVERIFY(testing::settle());
        QCOMPARE(route(), QStringLiteral("/home")); // only after the dialog closes
        // Either way of closing the dialog leads to the sign-in screen.
        if (escape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            testing::find<QPushButton>(dialog, QStringLiteral("okButton"))->click();
        QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        QCOMPARE(built.value(QStringLiteral("/login")), 1);
        // The 403 sign-out removes the stored token once.
        QCOMPARE(store->removes, 1);
    }

    // Whatever ends the sign-in closes what it had open: a sheet (also one busy with a save of
    // its own), a dialog opened from it, a menu. The "Shop blocked" dialog is the sign-out's own.
    void signOutClosesDialogsSheetsAndMenus_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("401") << "401";
        QTest::newRow("403") << "403";
        QTest::newRow("log out") << "log out";
    }
    void signOutClosesDialogsSheetsAndMenus()
    {
        QFETCH(QString, how);
        QWidget *window = navigator->window();
        auto *sheet = new QDialog(window);
        sheet->setObjectName(QStringLiteral("sheet"));
        int sheetCode = -1;
        // The coroutine starts at once and waits on the sheet. sheetCode stays -1 until the sheet
        // finishes with a result.
        [](QDialog *d, int *out) -> QCoro::Task<void> {
            *out = co_await dialogs::open(d);
        }(sheet, &sheetCode);
        // A sheet busy with a save refuses to be rejected. The QPointer tells whether the sign-out
        // deleted it.
        auto *busySheet = new StubbornDialog(window);
        QPointer<QDialog> busy = busySheet;
        busySheet->open();
        // This dialog is opened from the sheet and parented to it rather than to the window.
        auto *picker = new QDialog(sheet);
        QPointer<QDialog> inner = picker;
        picker->open();
        auto *menu = new QMenu(window);
        menu->addAction(QStringLiteral("Log out"));
        menu->popup(window->mapToGlobal(QPoint(10, 10)));
        // The menu must be visible before the sign-in ends, or checking that it closed would prove
        // nothing.
        QVERIFY(testing::waitUntil([&] { return menu->isVisible(); }));

        // Ends the sign-in one of three ways: a log-out clearing the token, or a request refused
        // with 401 or 403.
        if (how == QLatin1String("log out")) {
            testing::await(Api::clearToken());
        } else {
            env->server.on("GET", "/sales", Reply::json(json::object{}, how.toInt()));
            QCOMPARE(testing::failure(Api::get(QStringLiteral("/sales"))).status, how.toInt());
        }
        // The awaited sheet must finish as Rejected rather than stay open or never return.
        QVERIFY(testing::waitUntil([&] { return sheetCode == QDialog::Rejected; }));
        QVERIFY(testing::waitUntil([&] { return !busy || !busy->isVisible(); }));
        QVERIFY(!inner || !inner->isVisible());
        QVERIFY(!menu->isVisible());
        // With 403 the blocked dialog opens after the others close, and the sign-in screen comes
        // only once OK is clicked.
        if (how == QLatin1String("403")) {
            QVERIFY(blockedDialog() && blockedDialog()->isVisible());
            testing::find<QPushButton>(blockedDialog(), QStringLiteral("okButton"))->click();
            QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        }
        delete menu;
    }

    // A notice belongs to the sign-in it was shown in: when a 401 or a log-out ends it, the
    // notice goes, rather than standing over the sign-in screen. One shown for a screen (the
    // hold's "Saving… wait for the answer") goes as soon as that screen closes; one of the
    // window stays its time, as "Expense saved" does after its form closed.
    void aNoticeEndsWithItsScreenOrTheSignIn_data()
    {
        QTest::addColumn<QString>("end"); // "401", "log out" or "closed"
        QTest::addColumn<bool>("forTheScreen");
        QTest::addColumn<bool>("stays");
        QTest::newRow("401, the screen's") << "401" << true << false;
        QTest::newRow("401, the window's") << "401" << false << false;
        QTest::newRow("log out, the screen's") << "log out" << true << false;
        QTest::newRow("screen closed, the screen's") << "closed" << true << false;
        QTest::newRow("screen closed, the window's") << "closed" << false << true;
    }
    void aNoticeEndsWithItsScreenOrTheSignIn()
    {
        QFETCH(QString, end);
        QFETCH(bool, forTheScreen);
        QFETCH(bool, stays);
        QWidget *window = navigator->window();
        // Lists the texts of visible toasts, which are labels named "toast" placed directly on the
        // window.
        const auto shownNotices = [window] {
            QStringList texts;
            for (QLabel *l : window->findChildren<QLabel *>(QStringLiteral("toast"),
                                                            Qt::FindDirectChildrenOnly))
                if (l->isVisible())
                    texts << l->text();
            return texts;
        };
        auto *screen = new QWidget();
        navigator->push(screen);
        QVERIFY(testing::waitUntil([&] { return screen->isVisible(); }));
        // Uses the hold's waiting text as the notice in every row.
        const QString wait = leave::waitText();
        // With the screen as owner the notice goes with that screen. With nullptr it belongs to
        // the window.
        common::toast(screen, wait, forTheScreen ? screen : nullptr);
        QCOMPARE(shownNotices(), QStringList{wait});

        if (end == QLatin1String("401")) {
            env->server.on("GET", "/sales", Reply::error(401, QStringLiteral("Token expired")));
            QCOMPARE(testing::failure(Api::get(QStringLiteral("/sales"))).status, 401);
            QVERIFY(testing::waitUntil([&] { return route() == QLatin1String("/login"); }));
        } else if (end == QLatin1String("log out")) {
            testing::await(Api::clearToken());
        } else {
            // Closing the pushed screen returns to "/home" without ending the sign-in.
            navigator->closeByProgram(screen);
            QCOMPARE(route(), QStringLiteral("/home"));
        }
        // Only a window notice outlives a closed screen. Every notice goes when the sign-in ends.
        QCOMPARE(shownNotices(), stays ? QStringList{wait} : QStringList());
        // Nor does it come back: the sign-in screen shows only what is said to it.
        QCoreApplication::processEvents();
        QCOMPARE(shownNotices(), stays ? QStringList{wait} : QStringList());
    }

    // A notice for a screen not shown (covered, or gone) is not shown at all.
    void noNoticeForAScreenNotShown()
    {
        QWidget *window = navigator->window();
        auto *covered = new QWidget();
        // Pushing a second screen leaves the first in the stack but hidden.
        navigator->push(covered);
        navigator->push(new QWidget());
        QVERIFY(testing::waitUntil([&] { return !covered->isVisible(); }));
        // Asks for a notice on a screen that is not visible.
        common::toast(covered, leave::waitText(), covered);
        QCoreApplication::processEvents();
        // Searches every toast label in the window, not only direct children, and expects none to
        // be visible.
        for (QLabel *l : window->findChildren<QLabel *>(QStringLiteral("toast")))
            QVERIFY(!l->isVisible());
    }

    void ownerOnlyRefusalIsANotice_data()
    {
        QTest::addColumn<QString>("message");
        // Each message mentions an owner in a different case or inside a word, and each must be
        // recognised.
        QTest::newRow("capital") << "Only the Owner can delete bills.";
        QTest::newRow("upper") << "OWNER ONLY";
        QTest::newRow("inside a word") << "Ask the shop-owner.";
    }
    void ownerOnlyRefusalIsANotice()
    {
        QFETCH(QString, message);
        // A 403 whose message names an owner is shown as a notice instead of blocking the shop.
        env->server.on("DELETE", "/sales/4", Reply::error(403, message));
        const ApiException e = testing::failure(Api::del(QStringLiteral("/sales/4")));
        QCOMPARE(e.status, 403);
        QCOMPARE(e.message, message);
        // waitForToast returns the notice text, which is the server's message unchanged.
        QCOMPARE(testing::waitForToast(navigator), message);
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(route(), QStringLiteral("/home"));
        QVERIFY(!blockedDialog());
        // Nothing is removed from the store, so the sign-in is kept.
        QCOMPARE(store->removes, 0);
    }

    void otherStatusesLeaveTheSignIn_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("404") << 404;
        QTest::newRow("422") << 422;
        QTest::newRow("500") << 500;
    }
    // Statuses other than 401 and 403 fail to the caller with no sign-out and no notice.
    void otherStatusesLeaveTheSignIn()
    {
        QFETCH(int, status);
        env->server.on("GET", "/x", Reply::error(status, QStringLiteral("no")));
        QCOMPARE(testing::failure(Api::get(QStringLiteral("/x"))).status, status);
        QVERIFY(testing::settle());
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(route(), QStringLiteral("/home"));
        QVERIFY(testing::toastText(navigator).isEmpty());
    }

    void noScreenStackNoReaction()
    {
        // Without a screen stack the guard does nothing, and the token stays.
        sessionGuard::root = nullptr;
        env->server.on("GET", "/me", Reply::error(401, QStringLiteral("Expired")));
        QCOMPARE(testing::failure(Api::get(QStringLiteral("/me"))).status, 401);
        QVERIFY(testing::settle());
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(route(), QStringLiteral("/home"));
    }

    void downloadRefusalDoesNotSignOut_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("401") << 401;
        QTest::newRow("403") << 403;
    }
    // Downloads report 401 and 403 with their own message and no field errors, and leave the
    // sign-in and screens alone.
    void downloadRefusalDoesNotSignOut()
    {
        QFETCH(int, status);
        env->server.on("GET", "/ticket-files/3", Reply::error(status, QStringLiteral("Nope")));
        const ApiException e = testing::failure(Api::download(QStringLiteral("/ticket-files/3")));
        QCOMPARE(e.status, status);
        // The server's "Nope" is not used. The message carries only the status.
        QCOMPARE(e.message, QStringLiteral("Could not download the file (%1)").arg(status));
        QVERIFY(e.errors.empty());
        QVERIFY(testing::settle());
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(route(), QStringLiteral("/home"));
        QVERIFY(!blockedDialog());
    }

    void downloadNetworkFailureComesAsIs()
    {
        // Points Api at a server address that refuses connections, so the download never gets a
        // response.
        Api::setServer(testing::refusedServer());
        bool network = false;
        bool api = false;
        // A connection failure must arrive as NetworkError with a non-empty message, not as
        // ApiException.
        try {
            testing::await(Api::download(QStringLiteral("/expenses/1/receipt")));
        } catch (const ApiException &) {
            api = true;
        } catch (const NetworkError &e) {
            network = !QString::fromUtf8(e.what()).isEmpty();
        }
        QVERIFY(network);
        QVERIFY(!api);
        QCOMPARE(route(), QStringLiteral("/home"));
    }
};

// QTEST_MAIN gives these widget tests a full application.
QTEST_MAIN(TestSession)
#include "tst_session.moc"
