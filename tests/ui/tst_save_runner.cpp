// The save runner: busy state, a second press while one runs, 422 messages by key (rows as
// sent turned into rows on screen), the unknown outcome of a save without an answer, a
// redirect named as the unexpected answer it is, the server's message otherwise, and nothing after
// the screen has closed. Actions either wait on a completion the test releases, or go over real
// HTTP to the fake server.

#include "net/api.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/save_runner.h"

#include <QtTest>

// After the Qt headers: moc reads the standard coroutine headers only behind them.
#include "base/async.h"

using fake::Reply;
using namespace std::chrono_literals;

namespace {

// An action whose outcome the test decides: it waits until `release` is completed, then
// returns the value or throws the failure.
struct Held {
    async::Completion<bool> release;
    std::optional<ApiException> failure;
    int calls = 0;

    save::Action action()
    {
        return [this]() -> QCoro::Task<json::value> {
            ++calls;
            auto gate = release;
            co_await gate;
            if (failure)
                throw *failure;
            co_return json::value(json::object{{"id", 9}});
        };
    }
};

// Runs a task in the background and records its value.
struct Outcome {
    bool done = false;
    std::optional<json::value> value;
};
QCoro::Task<void> record(QCoro::Task<std::optional<json::value>> task, Outcome *out)
{
    out->value = co_await std::move(task);
    out->done = true;
}

} // namespace

class TestSaveRunner : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *navigator = nullptr;
    QWidget *screen = nullptr;

    void open()
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        screen = new QWidget();
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 600);
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        open();
    }

    void busyWhileRunningAndASecondPressIsIgnored()
    {
        auto *runner = new save::Runner(screen);
        QList<bool> busy;
        connect(runner, &save::Runner::busyChanged, this, [&](bool on) { busy << on; });
        Held held;
        Outcome first, second;
        auto t1 = record(runner->run(held.action()), &first);
        QVERIFY(runner->isRunning());
        QCOMPARE(busy, QList<bool>{true});
        auto t2 = record(runner->run(held.action()), &second);
        // The second press ends at once, without running its action.
        QVERIFY(second.done);
        QVERIFY(!second.value);
        QCOMPARE(held.calls, 1);
        held.release.complete(true);
        QVERIFY(testing::waitUntil([&] { return first.done; }));
        QCOMPARE(*first.value, json::value(json::object{{"id", 9}}));
        QCOMPARE(busy, (QList<bool>{true, false}));
        QVERIFY(!runner->isRunning());
    }

    void validationMessagesGoUnderTheirFieldsByScreenRow()
    {
        auto *runner = new save::Runner(screen);
        save::Errors placed;
        int clears = 0;
        runner->setErrorPlaces(
            [&](const save::Errors &errors) {
                placed = errors;
                return QStringList{errors.value(QStringLiteral("invoice_date"))};
            },
            [&] { ++clears; });
        // Rows 1 and 3 went out; row 0 and 2 were empty.
        runner->setSentRows(QStringLiteral("payments"), {1, 3});
        env->server.on(
            "POST", "/sales",
            Reply::json(
                json::object{
                    {"message", "The given data was invalid."},
                    {"errors", json::object{{"payments.0.amount", json::array{"UPI limit"}},
                                            {"payments.1", json::array{"Card declined"}},
                                            {"payments.7.amount", json::array{"Out of range"}},
                                            {"items.0.discount", json::array{"Too high"}},
                                            {"invoice_date", json::array{"Closed"}},
                                            {"gstin", json::array{}}}}},
                422));
        const auto reply = testing::await(runner->post(QStringLiteral("/sales"), {}));
        QVERIFY(!reply);
        QCOMPARE(clears, 1);
        const save::Errors expected{
            {QStringLiteral("payments.1.amount"), QStringLiteral("UPI limit")},
            {QStringLiteral("payments.3"), QStringLiteral("Card declined")},
            {QStringLiteral("payments.7.amount"), QStringLiteral("Out of range")},
            {QStringLiteral("items.0.discount"), QStringLiteral("Too high")},
            {QStringLiteral("invoice_date"), QStringLiteral("Closed")}};
        QCOMPARE(placed, expected);
        QCOMPARE(runner->errors(), expected);
        // Some messages found their fields: the notice is the server's summary.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
    }

    void validationWithoutAnyFieldShowsTheMessages()
    {
        auto *runner = new save::Runner(screen);
        env->server.on("POST", "/sales",
                       Reply::json(json::object{{"message", "Invalid."},
                                                {"errors", json::object{{"new_imei_id",
                                                                         json::array{"Sold."}}}}},
                                   422));
        QVERIFY(!testing::await(runner->post(QStringLiteral("/sales"), {})));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Sold."));
    }

    void failuresSayWhatHappened_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("words");      // the runner's own text for no answer, "" for none
        QTest::addColumn<QString>("unexpected"); // its text for an unexpected reply, "" for none
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("mayHaveChanged");
        const QString bill = QStringLiteral("No answer from the server. The bill may have been "
                                            "saved: check Sales before saving again.");
        const QString odd =
            QStringLiteral("Unexpected reply from the server. Check Sales before billing again.");
        QTest::newRow("dropped connection, the form's words")
            << "drop" << bill << "" << bill << true;
        QTest::newRow("dropped connection, general words")
            << "drop"
            << ""
            << ""
            << "No answer from the server. It may have been saved: check before saving again."
            << true;
        QTest::newRow("dropped connection is no unexpected reply")
            << "drop" << bill << odd << bill << true;
        QTest::newRow("no answer in time") << "silent" << bill << "" << bill << true;
        QTest::newRow("no answer in time is no unexpected reply")
            << "silent" << bill << odd << bill << true;
        // Every form says a page came rather than no answer, in its own words for the outcome.
        QTest::newRow("a portal's page instead of the answer")
            << "portal" << bill << ""
            << "Unexpected reply from the server. The bill may have been saved: check Sales "
               "before saving again."
            << true;
        QTest::newRow("a portal's page, general words")
            << "portal"
            << ""
            << ""
            << "Unexpected reply from the server. It may have been saved: check before saving "
               "again."
            << true;
        // A form with words for an unexpected reply: a page came, not no answer.
        QTest::newRow("a portal's page, the form's words for it")
            << "portal" << bill << odd << odd << true;
        // The server answered: not with a save's answer, but an answer all the same.
        for (const char *status : {"301", "302", "303", "307", "308"})
            QTest::newRow(qPrintable(QStringLiteral("redirect %1").arg(QLatin1String(status))))
                << QStringLiteral("redirect %1").arg(QLatin1String(status)) << bill << ""
                << "Unexpected reply from the server" << true;
        QTest::newRow("redirect, the form's words for it")
            << "redirect 302" << bill << odd << odd << true;
        QTest::newRow("refused: surely not saved")
            << "refused" << bill << odd << "No internet connection" << false;
        QTest::newRow("server error") << "500" << bill << odd << "Server is down" << false;
        QTest::newRow("signed out: the program handles it") << "401" << bill << ""
                                                            << "" << false;
    }
    void failuresSayWhatHappened()
    {
        QFETCH(QString, fault);
        QFETCH(QString, words);
        QFETCH(QString, unexpected);
        QFETCH(QString, notice);
        QFETCH(bool, mayHaveChanged);
        if (fault == QLatin1String("drop"))
            env->server.on("POST", "/sales", Reply::drop());
        else if (fault == QLatin1String("silent")) {
            env->server.on("POST", "/sales", Reply::noAnswer());
            Api::setTimeouts(300ms, 300ms);
        } else if (fault == QLatin1String("portal")) {
            env->server.on("POST", "/sales",
                           Reply::raw(200, "<html><body>Sign in</body></html>", "text/html"));
        } else if (fault.startsWith(QLatin1String("redirect "))) {
            env->server.on("POST", "/sales",
                           Reply::redirect(fault.section(u' ', 1).toInt(), "/sales/9"));
        } else if (fault == QLatin1String("refused")) {
            Api::setServer(testing::refusedServer());
        } else {
            env->server.on("POST", "/sales",
                           Reply::error(fault.toInt(), QStringLiteral("Server is down")));
        }
        auto *runner = new save::Runner(screen);
        runner->setUnknownOutcome(words);
        runner->setUnexpectedReply(unexpected);
        QVERIFY(!testing::await(runner->post(QStringLiteral("/sales"), {})));
        if (notice.isEmpty()) {
            QCoreApplication::processEvents();
            QCOMPARE(testing::toastText(screen), QString());
        } else {
            QCOMPARE(testing::waitForToast(screen), notice);
        }
        QVERIFY(!runner->isRunning());
        QCOMPARE(runner->mayHaveChanged(), mayHaveChanged);
    }

    // The server's words are shown whatever shape its "errors" has: a text or a list for the
    // form as a whole is the notice; fields nested in objects or lists stand under their inputs
    // by the request's dotted keys; never JSON. A field's value that is a text, no list, gives
    // that field no message.
    void errorsOfAnyShapeAreShown_data()
    {
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<QString>("placed"); // "key=message" lines placed under inputs
        QTest::addColumn<QString>("notice");
        const QString summary = QStringLiteral("Please check the form.");
        QTest::newRow("a text") << QByteArray(R"("IMEI 354789123456014 is already sold.")")
                                << QString() << "IMEI 354789123456014 is already sold.";
        QTest::newRow("a list of texts") << QByteArray(R"(["Too many lines.","Add a customer."])")
                                         << QString() << "Too many lines.\nAdd a customer.";
        QTest::newRow("a field's single text")
            << QByteArray(R"({"customer.mobile":"10 digits"})") << QString() << summary;
        QTest::newRow("a nested field")
            << QByteArray(R"({"customer":{"mobile":["10 digits"],"gstin":"Not a GSTIN"}})")
            << "customer.mobile=10 digits" << summary;
        QTest::newRow("fields of a list's rows")
            << QByteArray(R"({"items":[{"imeis":["In stock."]},{"rate":[["Too low."]]}]})")
            << "items.0.imeis=In stock.\nitems.1.rate=Too low." << summary;
        QTest::newRow("the form's words beside a field's")
            << QByteArray(R"({"":"The bill is closed.","customer.mobile":["10 digits"]})")
            << "customer.mobile=10 digits"
            << "The bill is closed.";
    }
    void errorsOfAnyShapeAreShown()
    {
        QFETCH(QByteArray, errors);
        QFETCH(QString, placed);
        QFETCH(QString, notice);
        env->server.on("POST", "/sales",
                       Reply::json(json::parse(R"({"message":"Please check the form.","errors":)" +
                                               errors + "}"),
                                   422));
        auto *runner = new save::Runner(screen);
        QStringList shown;
        runner->setErrorPlaces(
            [&](const save::Errors &all) {
                QStringList unplaced;
                for (auto it = all.cbegin(); it != all.cend(); ++it) {
                    if (it.key().isEmpty())
                        unplaced << it.value();
                    else
                        shown << it.key() + u'=' + it.value();
                }
                return unplaced;
            },
            [] {});
        QVERIFY(!testing::await(runner->post(QStringLiteral("/sales"), {})));
        QCOMPARE(testing::waitForToast(screen), notice);
        QCOMPARE(shown.join(u'\n'), placed);
    }

    // A sheet whose inputs cannot hold every key shows the whole error text: no message of a
    // refusal is dropped, and those with an input stand under it too.
    void aFullNoticeKeepsEveryMessage()
    {
        env->server.on(
            "POST", "/salary",
            Reply::json(json::parse(QByteArrayLiteral(
                            R"({"message":"The given data was invalid.","errors":{)"
                            R"("amount":["Too much."],"staff_id":["Inactive member."]}})")),
                        422));
        auto *runner = new save::Runner(screen);
        runner->setFullNotice(true);
        QStringList placed;
        runner->setErrorPlaces(
            [&](const save::Errors &errors) {
                placed << errors.value(QStringLiteral("amount"));
                return QStringList{errors.value(QStringLiteral("staff_id"))};
            },
            [] {});
        QVERIFY(!testing::await(runner->post(QStringLiteral("/salary"), {})));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Too much.\nInactive member."));
        QCOMPARE(placed, QStringList{QStringLiteral("Too much.")});
        QVERIFY(!runner->mayHaveChanged());
    }

    void nothingHappensAfterTheScreenClosed_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }
    void nothingHappensAfterTheScreenClosed()
    {
        QFETCH(bool, succeeds);
        auto *runner = new save::Runner(screen);
        int placed = 0;
        runner->setErrorPlaces(
            [&](const save::Errors &) {
                ++placed;
                return QStringList();
            },
            [] {});
        Held held;
        if (!succeeds)
            held.failure = ApiException(422, QStringLiteral("Invalid."),
                                        json::object{{"name", json::array{"Required"}}});
        Outcome out;
        auto task = record(runner->run(held.action()), &out);
        QWidget *below = navigator->widget(0);
        // The screen closes while the save is out (the user cannot leave it then; the sign-in
        // lost can).
        navigator->closeByProgram(screen);
        held.release.complete(true);
        QVERIFY(testing::waitUntil([&] { return out.done; }));
        QVERIFY(!out.value); // the caller acts on nothing
        QCOMPARE(placed, 0);
        QCoreApplication::processEvents();
        QCOMPARE(testing::toastText(below), QString());
    }

    void busyWrapperSaysTheOutcomeIsUnknown()
    {
        env->server.on("POST", "/sales/7/payments", Reply::drop());
        QList<bool> busy;
        std::function<QCoro::Task<json::value>()> action = [] {
            return Api::post(QStringLiteral("/sales/7/payments"), {});
        };
        std::function<void(bool)> setBusy = [&](bool on) { busy << on; };
        const auto result = testing::await(
            common::busy(screen, action, setBusy, {}, QStringLiteral("Check the bill.")));
        QVERIFY(!result);
        QCOMPARE(busy, (QList<bool>{true, false}));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Check the bill."));
    }
};

QTEST_MAIN(TestSaveRunner)
#include "tst_save_runner.moc"
