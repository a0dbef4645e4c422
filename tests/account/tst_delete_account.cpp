// The account-deletion request against the fake server: the wording for the owner and for a
// staff member, the request body, the confirmation box, the message of the answer, the local
// sign-out and the way back to the sign-in screen, and failures that keep the user signed in.

#include "base/format.h"
#include "components/field.h"
#include "net/secret_store.h"
#include "screens/support/data/account_deletion.h"
#include "screens/support/delete_account_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

// Each test builds a fresh navigator and starts signed in through init and signIn; the fake server
// in env answers for the backend, and its request log shows what was sent.
class TestDeleteAccount : public QObject {
    Q_OBJECT
    testing::Env env;
    // A guarded pointer that turns null if the navigator is deleted; cleanup checks it before
    // closing the window.
    QPointer<nav::Navigator> app;

    void signIn(const QString &role, const QString &shopName)
    {
        // Replaces the session's shop: name and mobile under "data", the role, and a staff entry
        // only for the "staff" role, null otherwise.
        Shop::set(json::object{
            {"data", json::object{{"shop_name", json::js(shopName)}, {"mobile", "9876543210"}}},
            {"role", json::js(role)},
            {"staff", role == QLatin1String("staff") ? json::value(json::object{{"name", "Amit"}})
                                                     : json::value(nullptr)}});
    }
    // The sign-in route, a page under the deletion screen, then the deletion screen.
    DeleteAccountScreen *open()
    {
        // A new navigator per call, whose only route is "/login"; the page pushed below the screen
        // is where cancel must return and what a full sign-out must leave behind.
        app = new nav::Navigator();
        app->setRoutes({{QStringLiteral("/login"), [] {
                             auto *w = new QWidget();
                             w->setObjectName(QStringLiteral("loginPage"));
                             return w;
                         }}});
        auto *below = new QWidget();
        below->setObjectName(QStringLiteral("belowPage"));
        app->push(below);
        auto *screen = new DeleteAccountScreen();
        app->push(screen);
        // Shown in a real 1366×820 window, so focus and visibility checks behave as they do for
        // the user.
        testing::showInWindow(app, 1366, 820);
        return screen;
    }
    QDialog *waitForDialog()
    {
        QDialog *dialog = nullptr;
        // Scans the top-level widgets, since the dialog is a window of its own; it counts only
        // once visible.
        testing::waitUntil([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("accountDeletedDialog") && w->isVisible())
                    dialog = qobject_cast<QDialog *>(w);
            return dialog != nullptr;
        });
        // Stays null when waitUntil gives up before the dialog appears; callers check it with
        // QVERIFY.
        return dialog;
    }

private Q_SLOTS:
    void init()
    {
        // A reset fake server and a stored token "tok", so every screen opens signed in.
        env->reset();
        testing::await(Api::saveToken(QStringLiteral("tok")));
    }
    void cleanup()
    {
        // Only while the navigator still exists.
        if (app)
            app->window()->close();
    }

    void body_data()
    {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("json");
        // A blank reason, or one of whitespace only, leaves the "reason" key out; any other reason
        // is sent trimmed, after "confirm".
        QTest::newRow("none") << ""
                              << R"({"confirm":true})";
        QTest::newRow("blanks only") << "   \n "
                                     << R"({"confirm":true})";
        QTest::newRow("trimmed") << "  Closing the shop \n"
                                 << R"({"confirm":true,"reason":"Closing the shop"})";
    }
    void body()
    {
        QFETCH(QString, reason);
        QFETCH(QString, json);
        // Compared as serialized text, so the order of the keys counts too.
        QCOMPARE(QString::fromStdString(boost::json::serialize(support::deletionBody(reason))),
                 json);
    }

    void message_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        const QString fallback = QStringLiteral("Your account deletion request has been received.");
        // A text message is shown as it stands and a number as its digits; null, a missing key, a
        // body that is not an object and an empty body all fall back to the stock sentence.
        QTest::newRow("message") << R"({"message":"Deleted within 30 days."})"
                                 << "Deleted within 30 days.";
        QTest::newRow("number message") << R"({"message":42})"
                                        << "42";
        QTest::newRow("null message") << R"({"message":null})" << fallback;
        QTest::newRow("no message") << R"({"ok":true})" << fallback;
        QTest::newRow("not a map") << R"(["done"])" << fallback;
        QTest::newRow("empty body") << "" << fallback;
    }
    // The whole way: tick, delete, the answer's message, OK, the sign-in screen with nothing
    // to go back to, no token and no shop.
    void message()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        signIn(QStringLiteral("owner"), QStringLiteral("Sai Mobiles"));
        env->server.on("POST", "/account/delete",
                       Reply::raw(200, reply.toUtf8(), "application/json"));
        DeleteAccountScreen *s = open();
        // Ticking the box is what enables the delete button.
        s->understoodBox()->click();
        QVERIFY(s->deleteButton()->isEnabled());
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        QDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Account deleted"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(), shown);
        // Signed out before the dialog shows.
        QVERIFY(!Api::token());
        // The token is gone from the secret store as well as from memory.
        QVERIFY(!env->secrets->contains(QStringLiteral("token")));
        QVERIFY(Shop::data.empty());
        // The shop's data is emptied, but its role survives the sign-out.
        QCOMPARE(Shop::role, QStringLiteral("owner"));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return app->top() && app->top()->objectName() == QLatin1String("loginPage"); }));
        // Depth 1: the sign-in page replaced both the page below and the screen, leaving nothing
        // to go back to.
        QCOMPARE(app->depth(), 1);
        // Exactly one request, whatever shape the answer had.
        QCOMPARE(env->server.count("POST", "/account/delete"), 1);
    }

    // Only the box's own button closes it: Esc and the window's close button leave it up, on
    // the screen it came from.
    void onlyOkClosesTheBox()
    {
        signIn(QStringLiteral("owner"), QStringLiteral("Sai Mobiles"));
        env->server.on("POST", "/account/delete", Reply::json(json::object{}));
        DeleteAccountScreen *s = open();
        s->understoodBox()->click();
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        QDialog *dialog = waitForDialog();
        QVERIFY(dialog);
        // Esc is swallowed, and close() returns false because the dialog refuses to be closed that
        // way.
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->close());
        // Posted events run first, so a close deferred through the event queue would already have
        // happened.
        testing::flushPostedEvents();
        QVERIFY(dialog->isVisible());
        // The screen stays on top until OK is pressed.
        QCOMPARE(app->top(), static_cast<QWidget *>(s));
        dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        QVERIFY(testing::waitUntil(
            [&] { return app->top() && app->top()->objectName() == QLatin1String("loginPage"); }));
    }

    void wording_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("shop");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        const QString ownerText = QStringLiteral(
            "This will permanently delete your shop and all its data: products, invoices, "
            "customers, staff, expenses. Download your reports first. This cannot be undone.");
        // An owner with a shop name sees it after a dash in the title; without a name the title
        // stops at "Delete shop account". A staff member gets wording about the staff login only.
        QTest::newRow("owner") << "owner"
                               << "Sai Mobiles"
                               << "Delete shop account – Sai Mobiles" << ownerText;
        QTest::newRow("owner without name") << "owner"
                                            << ""
                                            << "Delete shop account" << ownerText;
        QTest::newRow("staff")
            << "staff"
            << "Sai Mobiles"
            << "Delete staff login"
            << "This will delete your staff login. Bills you made stay with the shop.";
    }
    void wording()
    {
        QFETCH(QString, role);
        QFETCH(QString, shop);
        QFETCH(QString, title);
        QFETCH(QString, text);
        signIn(role, shop);
        env->server.on("POST", "/account/delete", Reply::json(json::object{}));
        DeleteAccountScreen *s = open();
        QCOMPARE(s->warningTitle(), title);
        QCOMPARE(s->warningText(), text);
        // The reason field has the keyboard focus as soon as the screen opens.
        QVERIFY(s->reasonField()->editor()->hasFocus());
        // Every role sends the same request.
        testing::type(s->reasonField()->editor(), QStringLiteral("Moving"));
        s->understoodBox()->click();
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        QVERIFY(waitForDialog());
        // The typed reason goes in the body next to the confirmation.
        QCOMPARE(QString::fromStdString(boost::json::serialize(
                     env->server.requests("POST", "/account/delete").at(0).json())),
                 QStringLiteral(R"({"confirm":true,"reason":"Moving"})"));
    }

    void withoutTickNothingIsSent()
    {
        signIn(QStringLiteral("owner"), QStringLiteral("Sai Mobiles"));
        env->server.on("POST", "/account/delete", Reply::json(json::object{}));
        DeleteAccountScreen *s = open();
        // Without the tick the button starts disabled, and clicking it does nothing.
        QVERIFY(!s->deleteButton()->isEnabled());
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        // A direct call to the deletion, bypassing the button, must not send anything either.
        testing::await(s->_delete());
        s->understoodBox()->click();
        s->understoodBox()->click(); // unticked again
        // Ticking twice leaves the box unticked and the button disabled again.
        QVERIFY(!s->understood());
        QVERIFY(!s->deleteButton()->isEnabled());
        // settle lets pending work finish, so a late request would still be counted.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/account/delete"), 0);
    }

    // A failure leaves the user signed in with the reason and the tick, and says why (nothing
    // for 401 and 403, which sign out by themselves).
    void failureKeepsEverything_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("server error") << 500 << "Could not delete now";
        QTest::newRow("invalid") << 422 << "Please confirm the deletion.";
        // Sent elsewhere: whether the request was taken is unknown, so nobody is signed out;
        // an answer came, if not the one a request gets.
        QTest::newRow("redirected") << 302 << "Unexpected reply from the server";
    }
    void failureKeepsEverything()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        signIn(QStringLiteral("owner"), QStringLiteral("Sai Mobiles"));
        // A look-up of the account would find it marked deleted; the checks below still expect
        // everything kept.
        env->server.on("GET", "/account", Reply::json(json::object{{"deleted", true}}));
        // The gate holds the request at the server so the busy state can be checked while the
        // request is out. The 302 row gets a redirect to /account; the others get an error
        // carrying the notice as its message.
        fake::Gate gate = env->server.hold("POST", "/account/delete",
                                           status == 302 ? Reply::redirect(302, "/account")
                                                         : Reply::error(status, notice));
        DeleteAccountScreen *s = open();
        testing::type(s->reasonField()->editor(), QStringLiteral("Too costly"));
        s->understoodBox()->click();
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        // Goes on only once the request has reached the server.
        QVERIFY(gate.waitForArrival(1));
        // While busy, delete, the tick and cancel are all disabled.
        QVERIFY(s->busy());
        QVERIFY(!s->deleteButton()->isEnabled());
        QVERIFY(!s->understoodBox()->isEnabled());
        QVERIFY(!s->cancelButton()->isEnabled());
        // A press while the request is out does nothing but say so.
        QTest::mouseClick(s->deleteButton(), Qt::LeftButton);
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Saving\u2026 wait for the answer"));
        // Lets the held reply go; the failure's notice becomes the next toast.
        gate.release(0);
        QCOMPARE(testing::waitForToast(s), notice);
        QVERIFY(!s->busy());
        // The tick and the typed reason survive the failure, so the user can try again at once.
        QVERIFY(s->understood());
        QVERIFY(s->deleteButton()->isEnabled());
        QCOMPARE(s->reason(), QStringLiteral("Too costly"));
        // Still the token from init and the shop from signIn.
        QCOMPARE(Api::token(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(common::str(Shop::data, "shop_name"), QStringLiteral("Sai Mobiles"));
        QCOMPARE(app->top(), static_cast<QWidget *>(s));
        // The press made during the request sent nothing more.
        QCOMPARE(env->server.count("POST", "/account/delete"), 1);
    }

    void cancelGoesBack()
    {
        signIn(QStringLiteral("owner"), QStringLiteral("Sai Mobiles"));
        DeleteAccountScreen *s = open();
        // Cancel pops back to the page below, and nobody is signed out.
        QTest::mouseClick(s->cancelButton(), Qt::LeftButton);
        QVERIFY(testing::waitUntil(
            [&] { return app->top() && app->top()->objectName() == QLatin1String("belowPage"); }));
        QVERIFY(Api::token());
    }
};

QTEST_MAIN(TestDeleteAccount)
#include "tst_delete_account.moc"
