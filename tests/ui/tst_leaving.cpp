// Leaving while a save is on its way: closing the window and logging out first ask, naming the
// save that may still be recorded; going on stops what has not gone out yet, and nothing of it is
// sent afterwards. Without a save on its way (a step that is no save counts as none) both go as
// before.

#include "components/field.h"
#include "components/save_bar.h"
#include "net/api.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/register_screen.h"
#include "screens/home/links.h"
#include "screens/parties/party_form_screen.h"
#include "testing.h"
#include "ui/close_guard.h"
#include "ui/nav.h"
#include "ui/save_runner.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryFile>
#include <QtTest>
#include <memory>

using fake::Reply;

namespace {

QDialog *question()
{
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w);
                d && d->isVisible() && d->findChild<QLabel *>(QStringLiteral("dialogText")))
                found = d;
        return found != nullptr;
    });
    return found;
}

QString questionText(QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text();
}

void answer(QDialog *dialog, bool yes)
{
    QTest::mouseClick(dialog->findChild<QPushButton *>(yes ? QStringLiteral("yesButton")
                                                           : QStringLiteral("cancelButton")),
                      Qt::LeftButton);
}

// The screen above another in a window of its own, which asks before closing.
QWidget *guardedWindow(QWidget *screen)
{
    auto *navigator = new nav::Navigator();
    navigator->push(new QWidget());
    navigator->push(screen);
    QWidget *window = testing::showInWindow(navigator);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    closeGuard::install(window);
    return window;
}

void saveForm(QWidget *form)
{
    QTest::mouseClick(testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button(),
                      Qt::LeftButton);
}

// A server that takes an upload's first bytes and then reads no more, so that the upload stays
// on its way, part sent, until the client stops it; every later connection is answered 204.
class StallingServer final : public QTcpServer {
    bool draining = false;

public:
    QPointer<QTcpSocket> upload;
    qint64 received = 0; // of the upload, once it was stopped
    bool uploadEnded = false;
    int answered = 0;

    // Reads what came, and all that comes after: a socket whose bounded buffer is full reads
    // nothing more from the line, so it would never see the client go.
    void drain()
    {
        draining = true;
        upload->setReadBufferSize(0);
        received += upload->readAll().size();
    }

    StallingServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                if (!upload) {
                    upload = socket;
                    // What Qt takes from the line is bounded: once full, the client's bytes
                    // wait in the kernel, and then in the client.
                    socket->setReadBufferSize(64 * 1024);
                    connect(socket, &QTcpSocket::readyRead, this, [this] {
                        if (draining)
                            received += upload->readAll().size();
                    });
                    connect(socket, &QTcpSocket::disconnected, this, [this] {
                        received += upload->readAll().size();
                        uploadEnded = true;
                    });
                    continue;
                }
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    if (!socket->readAll().contains("\r\n\r\n"))
                        return;
                    ++answered;
                    socket->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n");
                });
            }
        });
    }
};

// An upload of the expenses form's kind, sent through the save kit for the screen.
QCoro::Task<void> sendUpload(QWidget *screen, QString file, std::shared_ptr<bool> unknown,
                             std::shared_ptr<bool> done)
{
    save::Action action = [file] {
        return Api::multipart(QStringLiteral("/expenses"),
                              {{QStringLiteral("amount"), QStringLiteral("4321")}}, file,
                              QStringLiteral("receipt"));
    };
    save::Hooks hooks;
    hooks.onUnknownOutcome = [unknown](int) { *unknown = true; };
    auto upload = save::attempt(screen, std::move(action), std::move(hooks));
    co_await upload;
    *done = true;
}

} // namespace

class TestLeaving : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init() { env->reset(); }

    // The window's close button while the new customer is on its way: the question first;
    // "Stay" keeps the window and the save; "Close" closes it and stops the save.
    void closingTheWindowAsksWhileASaveIsOnItsWay()
    {
        fake::Gate gate =
            env->server.hold("POST", "/customers", Reply::json(json::object{{"id", 5}}, 201));
        auto *form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
        QPointer<QWidget> window = guardedWindow(form);
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Kavya Reddy"));
        saveForm(form);
        QVERIFY(gate.waitForArrival());

        QVERIFY(!window->close());
        QDialog *ask = question();
        QVERIFY(ask);
        QCOMPARE(questionText(ask),
                 QStringLiteral("Close Velmora? The save of \u201CNew Customer\u201D is still on "
                                "its way: it may still be recorded."));
        answer(ask, false);
        QVERIFY(testing::waitUntil([&] { return !ask->isVisible(); }));
        QVERIFY(window->isVisible());
        QCOMPARE(Api::changesUnderway(), 1);

        QVERIFY(!window->close());
        ask = question();
        QVERIFY(ask);
        answer(ask, true);
        QVERIFY(testing::waitUntil([&] { return !window->isVisible(); }));
        QCOMPARE(Api::changesUnderway(), 0);
        gate.release();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 1);
        delete window;
    }

    // The question follows the save while it is open: once the refusal is in, it no longer
    // says the save may still be recorded but what would be lost. Enter stays, as ever.
    void theQuestionFollowsTheSavesAnswer_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::newRow("close") << true;
        QTest::newRow("log out") << false;
    }
    void theQuestionFollowsTheSavesAnswer()
    {
        QFETCH(bool, closing);
        const QString taken = QStringLiteral("This name is taken.");
        fake::Gate gate = env->server.hold(
            "POST", "/customers",
            Reply::json(
                json::object{{"message", json::js(taken)},
                             {"errors", json::object{{"name", json::array{json::js(taken)}}}}},
                422));
        auto *form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
        QPointer<QWidget> window = guardedWindow(form);
        QTest::keyClicks(testing::find<Field>(form, QStringLiteral("name"))->lineEdit(),
                         QStringLiteral("Kavya Reddy"));
        saveForm(form);
        QVERIFY(gate.waitForArrival());

        if (closing)
            QVERIFY(!window->close());
        else
            home::logout(form, QStringLiteral("computer"));
        QDialog *ask = question();
        QVERIFY(ask);
        const QString asked = closing ? QStringLiteral("Close Velmora?")
                                      : QStringLiteral("Log out of Velmora on this computer?");
        QVERIFY2(questionText(ask).startsWith(asked), qPrintable(questionText(ask)));
        QVERIFY2(questionText(ask).contains(QStringLiteral("may still be recorded")),
                 qPrintable(questionText(ask)));

        gate.release();
        const QString lost = QStringLiteral(" What you entered in Customer name will be lost.");
        testing::waitUntil([&] { return questionText(ask) == asked + lost; });
        QCOMPARE(questionText(ask), asked + lost);
        QPointer<QDialog> d = ask;
        QVERIFY(testing::waitUntil([&] { return QApplication::activeWindow() == ask; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return !d || !d->isVisible(); }));
        QVERIFY(window->isVisible());
        QVERIFY(nav::isOpen(form));
        QCOMPARE(Api::changesUnderway(), 0);
        delete window;
    }

    // The question follows a success as it follows a refusal: once the new customer is saved
    // (201) and its form closes, or the new shop is made (200) and registration gives way to the
    // home, nothing typed is lost any more, and the question is the plain one. The box takes
    // the size of its shorter text, with no gap under it, and "Stay" is still what Enter gives.
    void theQuestionFollowsASuccess_data()
    {
        QTest::addColumn<bool>("closing");
        QTest::addColumn<bool>("registering");
        QTest::newRow("close, customer saved") << true << false;
        QTest::newRow("log out, customer saved") << false << false;
        QTest::newRow("close, shop registered") << true << true;
    }
    void theQuestionFollowsASuccess()
    {
        QFETCH(bool, closing);
        QFETCH(bool, registering);
        QWidget *form = nullptr;
        QPointer<nav::Navigator> stack;
        fake::Gate gate;
        if (registering) {
            gate = env->server.hold(
                "POST", "/auth/register",
                Reply::json(json::object{{"token", "new-shop-token"},
                                         {"shop", json::object{{"shop_name", "Kavya Mobiles"}}}}));
            auto *screen =
                new RegisterScreen(QStringLiteral("reg-token-1"), QStringLiteral("9123456780"));
            form = screen;
            stack = new nav::Navigator();
            stack->setRoutes({{QStringLiteral("/home"), [] {
                                   auto *home = new QWidget();
                                   home->setObjectName(QStringLiteral("HomeStub"));
                                   return home;
                               }}});
            stack->push(new QWidget());
            stack->push(auth::framed(screen));
            QWidget *window = testing::showInWindow(stack);
            window->setAttribute(Qt::WA_DeleteOnClose, false);
            closeGuard::install(window);
            QTest::keyClicks(
                testing::find<QWidget>(screen, "shop_nameField")->findChild<QLineEdit *>(),
                QStringLiteral("Kavya Mobiles"));
            testing::find<QCheckBox>(screen, "termsCheck")->setChecked(true);
            testing::find<QPushButton>(screen, "submitButton")->click();
        } else {
            gate =
                env->server.hold("POST", "/customers", Reply::json(json::object{{"id", 5}}, 201));
            form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
            guardedWindow(form);
            stack = nav::Navigator::of(form);
            QTest::keyClicks(testing::find<Field>(form, QStringLiteral("name"))->lineEdit(),
                             QStringLiteral("Kavya Reddy"));
            saveForm(form);
        }
        QPointer<QWidget> window = form->window();
        QVERIFY(gate.waitForArrival());

        if (closing)
            QVERIFY(!window->close());
        else
            home::logout(form, QStringLiteral("computer"));
        QDialog *ask = question();
        QVERIFY(ask);
        const QString asked = closing ? QStringLiteral("Close Velmora?")
                                      : QStringLiteral("Log out of Velmora on this computer?");
        const QString lost = registering ? QStringLiteral("What you entered in Shop name")
                                         : QStringLiteral("What you entered in Customer name");
        QVERIFY2(questionText(ask).startsWith(asked + u' ' + lost), qPrintable(questionText(ask)));
        QVERIFY2(questionText(ask).contains(QStringLiteral("may still be recorded")),
                 qPrintable(questionText(ask)));
        const int tall = ask->height();
        auto *stay = ask->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        const QPoint stayWasAt = stay->mapToGlobal(QPoint(0, 0));

        gate.release();
        QVERIFY(testing::waitUntil([&] { return stack->depth() == 1; }));
        QVERIFY(testing::waitUntil([&] { return questionText(ask) == asked; }));
        QVERIFY(ask->isVisible());
        // Laid out again for the shorter text: as high as it needs at its width, and lower; its
        // buttons stay where they were, under a pointer about to press one.
        QVERIFY2(ask->height() < tall,
                 qPrintable(QStringLiteral("%1, was %2").arg(ask->height()).arg(tall)));
        QCOMPARE(ask->height(), ask->heightForWidth(ask->width()));
        auto *text = ask->findChild<QLabel *>(QStringLiteral("dialogText"));
        QVERIFY(text->geometry().bottom() < stay->geometry().top());
        QVERIFY(stay->geometry().top() - text->geometry().bottom() <= ask->layout()->spacing() + 1);
        QCOMPARE(stay->mapToGlobal(QPoint(0, 0)), stayWasAt);
        QCOMPARE(stay->text(), QStringLiteral("Stay"));
        QVERIFY(stay->isDefault());

        QPointer<QDialog> d = ask;
        QVERIFY(testing::waitUntil([&] { return QApplication::activeWindow() == ask; }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return !d || !d->isVisible(); }));
        QVERIFY(window->isVisible());
        QCOMPARE(env->server.count("POST", "/auth/logout"), 0);
        delete window;
    }

    // The user's doors out of a page wait while its save is out: a choice that closes it
    // (leavePage) and a button that puts another page in its place (leaveFor, which then builds
    // nothing). Once the answer is in, they act.
    void theUsersDoorsWaitForTheSave()
    {
        fake::Gate gate =
            env->server.hold("POST", "/customers", Reply::json(json::object{{"id", 5}}, 201));
        auto *form = new PartyFormScreen(QStringLiteral("customers"), std::nullopt);
        QPointer<QWidget> window = guardedWindow(form);
        auto *navigator = nav::Navigator::of(form);
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Kavya Reddy"));
        saveForm(form);
        QVERIFY(gate.waitForArrival());
        int built = 0;
        const auto make = [&built] {
            ++built;
            return new QWidget();
        };
        QVERIFY(!nav::leaveFor(form, make));
        QVERIFY(!nav::leavePage(form, json::value(7), nav::Entry::Drop));
        QVERIFY(!nav::leavePage(form));
        QCOMPARE(testing::toastText(form), QStringLiteral("Saving\u2026 wait for the answer"));
        QCOMPARE(built, 0);
        QCOMPARE(navigator->top(), form);
        QCOMPARE(navigator->depth(), 2);

        gate.release();
        QVERIFY(testing::waitUntil([&] { return navigator->depth() == 1; }));
        // The form closed itself after its save; a page in its place goes at once.
        QWidget *next = new QWidget();
        navigator->push(next);
        QVERIFY(nav::leaveFor(next, make));
        QCOMPARE(built, 1);
        QVERIFY(navigator->top() != next);
        QVERIFY(nav::leavePage(navigator->top()));
        QCOMPARE(navigator->depth(), 1);
        delete window;
    }

    // Nothing on its way: the window closes at once, without a question.
    void closingTheWindowWithNothingOnItsWay()
    {
        QPointer<QWidget> window = testing::showInWindow(new QWidget());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        closeGuard::install(window);
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        delete window;
    }

    // Log out while an expense's receipt is being uploaded: the question says so, and "Yes"
    // stops the upload part sent, before the sign-out goes out.
    void loggingOutStopsAnUploadOnItsWay()
    {
        StallingServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        Api::setServer(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort())));
        // A receipt far larger than what the line and the two ends can hold unread.
        QTemporaryFile receipt;
        QVERIFY(receipt.open());
        const QByteArray block(1024 * 1024, 'r');
        for (int i = 0; i < 48; ++i)
            QCOMPARE(receipt.write(block), block.size());
        receipt.flush();
        auto unknown = std::make_shared<bool>(false);
        auto done = std::make_shared<bool>(false);
        auto *context = new QWidget();
        testing::showInWindow(context);
        sendUpload(context, receipt.fileName(), unknown, done);
        QVERIFY(
            testing::waitUntil([&] { return server.upload && server.upload->bytesAvailable(); }));
        QCOMPARE(Api::changesUnderway(), 1);

        home::logout(context, QStringLiteral("computer"));
        QDialog *ask = question();
        QVERIFY(ask);
        QCOMPARE(questionText(ask),
                 QStringLiteral("Log out of Velmora on this computer?\nA save is still on its "
                                "way: it may still be recorded."));
        answer(ask, true);
        QVERIFY(testing::waitUntil([&] { return *done; }));
        server.drain();
        QVERIFY(testing::waitUntil([&] { return server.uploadEnded; }));
        QVERIFY(*unknown);
        QVERIFY(server.received < receipt.size());
        // The sign-out itself still goes out, after the upload was stopped.
        QVERIFY(testing::waitUntil([&] { return server.answered == 1; }));
        QVERIFY(testing::waitUntil([] { return !Api::token(); }));
        QCOMPARE(Api::changesUnderway(), 0);
    }

    // A step that is no save (a sign-in code asked for, a notice marked read) is not asked about:
    // the window closes at once, and the log-out's question is the plain one.
    void aStepOnItsWayIsNoSave()
    {
        fake::Gate gate = env->server.hold("POST", "/notifications/read-all");
        env->server.on("POST", "/auth/logout", Reply::empty());
        auto *screen = new QWidget();
        QPointer<QWidget> window = testing::showInWindow(screen);
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        closeGuard::install(window);
        save::Hold step(screen, save::Hold::Kind::Step);
        auto read = Api::post(QStringLiteral("/notifications/read-all"));
        QVERIFY(gate.waitForArrival());
        QCOMPARE(Api::changesUnderway(), 1);
        QVERIFY(save::savesUnderway(screen).isEmpty());

        home::logout(screen, QStringLiteral("computer"));
        QDialog *ask = question();
        QVERIFY(ask);
        QCOMPARE(questionText(ask), QStringLiteral("Log out of Velmora on this computer?"));
        answer(ask, false);
        QVERIFY(testing::waitUntil([&] { return !ask->isVisible(); }));

        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
        step.release();
        gate.release();
        QVERIFY(testing::settle());
        delete window;
    }

    // Two changes of one screen on their way at once (a notice marked read while all are): its
    // inputs take no typing until both answers are in, whichever comes first.
    void twoChangesOfOneScreenHoldItsInputsUntilBothAreIn_data()
    {
        QTest::addColumn<bool>("firstAnsweredFirst");
        QTest::newRow("first answered first") << true;
        QTest::newRow("second answered first") << false;
    }
    void twoChangesOfOneScreenHoldItsInputsUntilBothAreIn()
    {
        QFETCH(bool, firstAnsweredFirst);
        auto *screen = new QWidget();
        auto *input = new QLineEdit(screen);
        testing::showInWindow(screen);
        auto first = std::make_unique<save::Hold>(screen, save::Hold::Kind::Step);
        auto second = std::make_unique<save::Hold>(screen, save::Hold::Kind::Step);
        QVERIFY(input->isReadOnly());
        (firstAnsweredFirst ? first : second)->release();
        QVERIFY(save::underway(screen));
        QVERIFY(input->isReadOnly());
        (firstAnsweredFirst ? second : first)->release();
        QVERIFY(!save::underway(screen));
        QVERIFY(!input->isReadOnly());
        QVERIFY(!input->property("held").toBool());
    }

    // Nothing on its way: the question is the plain one.
    void loggingOutWithNothingOnItsWay()
    {
        env->server.on("POST", "/auth/logout", Reply::empty());
        QWidget *context = testing::showInWindow(new QWidget());
        home::logout(context, QStringLiteral("device"));
        QDialog *ask = question();
        QVERIFY(ask);
        QCOMPARE(questionText(ask), QStringLiteral("Log out of Velmora on this device?"));
        answer(ask, true);
        QVERIFY(testing::waitUntil([] { return !Api::token(); }));
        QCOMPARE(env->server.count("POST", "/auth/logout"), 1);
    }
};

QTEST_MAIN(TestLeaving)
#include "tst_leaving.moc"
