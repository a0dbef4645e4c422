// Sign-in by number and code over real HTTP against the fake server.

#include "base/format.h"
#include "net/api.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/auth_widgets.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/register_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

class TestLogin : public QObject {
    Q_OBJECT
    testing::Env env;
    // QPointer becomes null once the navigator is destroyed; screen() and cleanup check for that
    // before using it.
    QPointer<nav::Navigator> navigator;

    LoginScreen *screen() const
    {
        // The screen is looked up by object name on every call rather than stored, so it is null
        // until open() has built a navigator.
        return navigator ? navigator->findChild<LoginScreen *>(QStringLiteral("LoginScreen"))
                         : nullptr;
    }
    // These helpers find their widgets by object name through screen() on each call, so they
    // always act on the current sign-in screen.
    QLineEdit *mobileField() const { return testing::find<QLineEdit>(screen(), "mobileField"); }
    QLineEdit *otpField() const { return testing::find<QLineEdit>(screen(), "otpField"); }
    QPushButton *getOtp() const { return testing::find<QPushButton>(screen(), "getOtpButton"); }
    QLabel *label(const char *name) const { return testing::find<QLabel>(screen(), name); }

    // The sign-in page on a stack that also knows "/home", as the program has it.
    void open()
    {
        // Each test gets a fresh stack, built after init has reset the environment.
        navigator = new nav::Navigator();
        navigator->setRoutes({
            {QStringLiteral("/login"), [] { return auth::loginRoute(); }},
            {QStringLiteral("/home"),
             [] {
                 auto *w = new QWidget();
                 w->setObjectName(QStringLiteral("HomeStub"));
                 return w;
             }},
        });
        // This leaves /login as the only screen, which is the depth of 1 that later tests compare
        // against.
        navigator->clearToByProgram(QStringLiteral("/login"));
        // A phone-sized window, well below the 1000-pixel desktop switch.
        testing::showInWindow(navigator, 412, 915);
        QVERIFY(screen());
    }

    // Enters a number and sends it; waits until the request has been answered.
    void requestCode(const QString &number = QStringLiteral("9876543210"))
    {
        // Focus goes first so that the typed keys reach the number field.
        mobileField()->setFocus();
        testing::type(mobileField(), number);
        QVERIFY(getOtp()->isEnabled());
        getOtp()->click();
        // Returns only once busy has cleared, so the send-otp answer has been handled before the
        // caller goes on.
        QVERIFY(testing::waitUntil([&] { return !screen()->busy(); }));
    }

    // The default reply's message and 45 seconds are the values sendShowsServerMessage expects in
    // the toast and the countdown label.
    void sendOk(json::object reply = {{"message", "OTP sent to your phone"}, {"resend_after", 45}})
    {
        env->server.on("POST", "/auth/send-otp", Reply::json(reply));
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        Api::resetForTests(); // no one is signed in yet
        open();
    }
    void cleanup()
    {
        // Closing the window after each test means the next init starts from a new stack and not
        // one left over.
        if (navigator)
            navigator->window()->close();
    }

    void invalidNumberNeverReachesServer_data()
    {
        QTest::addColumn<QString>("typed");
        // Too short, wrong first digit (5 or 0) and empty: none of these enables Get OTP.
        QTest::newRow("nine digits") << "987654321";
        QTest::newRow("starts with 5") << "5876543210";
        QTest::newRow("starts with 0") << "0876543210";
        QTest::newRow("empty") << "";
    }
    void invalidNumberNeverReachesServer()
    {
        QFETCH(QString, typed);
        testing::type(mobileField(), typed);
        QVERIFY(!getOtp()->isEnabled());
        auto *box = testing::find<NumberBox>(screen(), "mobileBox");
        // The border stays grey while the number is only incomplete; it turns red only after an
        // attempt to send.
        QCOMPARE(box->borderColour(), QColor(0xFFE3E8F4));

        // With the button disabled, Enter is the remaining way to submit, and it shows the error
        // instead of sending anything.
        QTest::keyClick(mobileField(), Qt::Key_Return);
        QCOMPARE(label("mobileError")->text(),
                 QStringLiteral("Enter a valid 10-digit mobile number"));
        QVERIFY(label("mobileError")->isVisible());
        QCOMPARE(box->borderColour(), QColor(0xFFDC2626));
        // settle lets pending events run, so any request that had been sent would already be in
        // the log when its size is checked.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);

        // The next edit removes the message.
        testing::type(mobileField(), QStringLiteral("1"));
        QVERIFY(label("mobileError")->isHidden());
    }

    void validNumberShowsBlueBoxAndPasteIsCleaned()
    {
        // "+91 98765 43210" comes back as "9876543210": the +91 prefix and the spaces are dropped,
        // leaving ten digits.
        mobileField()->setText(QStringLiteral("+91 98765 43210"));
        QCOMPARE(mobileField()->text(), QStringLiteral("9876543210"));
        QVERIFY(getOtp()->isEnabled());
        // A valid number gives the box a blue border.
        QCOMPARE(testing::find<NumberBox>(screen(), "mobileBox")->borderColour(),
                 QColor(0xFF1749D6));
    }

    // More digits than a number or a code has are refused whole, typed or pasted, and said
    // under the field: never cut to the first ten or six. What is only dressed ("+91 ...") is
    // cleaned as before.
    void tooManyDigitsAreRefusedWhole_data()
    {
        // code chooses the OTP field over the number field; start is typed first; brought is then
        // typed or pasted; kept is the text expected afterwards; said is the note expected under
        // the field, "" when there is none.
        QTest::addColumn<bool>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("brought");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("said");
        // "98765 43210 12" holds twelve digits, more than ten, so none of it is taken and the
        // field stays empty.
        QTest::newRow("mobile, twelve digits pasted")
            << false << ""
            << "98765 43210 12" << true << ""
            << "Not pasted: this field holds at most 10 digits.";
        // When a digit is typed rather than pasted, the field keeps its ten digits and the note
        // has no "Not pasted:" prefix.
        QTest::newRow("mobile, an eleventh digit typed") << false << "9876543210"
                                                         << "1" << false << "9876543210"
                                                         << "This field holds at most 10 digits.";
        // The pasted text holds twelve digits counting 91, but once the +91 is dropped ten are
        // left, so it is taken with no note.
        QTest::newRow("mobile, dressed number pasted") << false << ""
                                                       << "+91 98765 43210" << true << "9876543210"
                                                       << "";
        // Read as its ten digits, the number would follow the two typed: twelve in all.
        QTest::newRow("mobile, after digits typed")
            << false << "98"
            << "+91 98765 43210" << true << "98"
            << "Not pasted: this field holds at most 10 digits.";
        // Seven digits against a code of six: refused whole.
        QTest::newRow("code, seven digits pasted")
            << true << ""
            << "1234567" << true << ""
            << "Not pasted: this field holds at most 6 digits.";
        // 123456 and 10 make eight digits in all, so the text is refused rather than cut to its
        // first six.
        QTest::newRow("code, two numbers of a text message pasted")
            << true << ""
            << "Your code is 123456, valid for 10 minutes" << true << ""
            << "Not pasted: this field holds at most 6 digits.";
    }

    // A stray letter leaves what was typed as it was, in the number and in the code; the rest
    // typed after it completes what is sent.
    void aStrayLetterKeepsWhatWasTyped_data()
    {
        // start is typed, then stray, then rest; start followed by rest must give the full number
        // or code.
        QTest::addColumn<bool>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("stray");
        QTest::addColumn<QString>("rest");
        QTest::newRow("mobile") << false << "98765"
                                << "r"
                                << "43210";
        QTest::newRow("code") << true << "1234"
                              << "w"
                              << "56";
    }
    void aStrayLetterKeepsWhatWasTyped()
    {
        QFETCH(bool, code);
        QFETCH(QString, start);
        QFETCH(QString, stray);
        QFETCH(QString, rest);
        // Both rows need the send reply; the 422 on verify only lets the completed code be sent
        // and logged.
        sendOk();
        env->server.on("POST", "/auth/verify-otp",
                       Reply::json(json::object{{"message", "Invalid OTP"}}, 422));
        // The code row must first reach the code step, where the OTP field is used.
        if (code)
            requestCode();
        QLineEdit *field = code ? otpField() : mobileField();
        field->setFocus();
        testing::type(field, start);
        testing::type(field, stray);
        // The letter is dropped and what was typed before it stays as it was.
        QCOMPARE(field->text(), start);
        testing::type(field, rest);
        QCOMPARE(field->text(), start + rest);
        if (code) {
            // Six digits send the code on their own, with no button press, so the test only waits
            // for the request.
            QVERIFY(testing::waitUntil(
                [&] { return env->server.count("POST", "/auth/verify-otp") == 1; }));
            const fake::Request sent = env->server.last();
            QCOMPARE(common::str(sent.object(), "otp"), start + rest);
            return;
        }
        // The number field does not send by itself, so Get OTP is clicked.
        getOtp()->click();
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("POST", "/auth/send-otp") == 1; }));
        const fake::Request sent = env->server.last();
        // "98765" followed by "43210" gives "9876543210".
        QCOMPARE(common::str(sent.object(), "mobile"), start + rest);
    }

    // The code of a text message pasted whole: the words go, the six digits are the code, and
    // the sixth verifies it.
    void aTextMessagesCodeIsTaken()
    {
        sendOk();
        requestCode();
        env->server.on("POST", "/auth/verify-otp",
                       Reply::json(json::object{{"message", "Invalid OTP"}}, 422));
        QLineEdit *field = otpField();
        field->setFocus();
        // The clipboard is cleared right after the paste so that later tests never paste this
        // text.
        QGuiApplication::clipboard()->setText(QStringLiteral("Your code is 123456\n"));
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        QCOMPARE(field->text(), QStringLiteral("123456"));
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("POST", "/auth/verify-otp") == 1; }));
        const fake::Request sent = env->server.last();
        QCOMPARE(common::str(sent.object(), "otp"), QStringLiteral("123456"));
    }
    void tooManyDigitsAreRefusedWhole()
    {
        QFETCH(bool, code);
        QFETCH(QString, start);
        QFETCH(QString, brought);
        QFETCH(bool, pasted);
        QFETCH(QString, kept);
        QFETCH(QString, said);
        if (code) {
            sendOk();
            // Rows for the code need the code step first.
            requestCode();
        }
        QLineEdit *field = code ? otpField() : mobileField();
        field->setFocus();
        // In the "after digits typed" row this leaves "98" in the field before the paste.
        testing::type(field, start);
        if (pasted) {
            QGuiApplication::clipboard()->setText(brought);
            QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
            QGuiApplication::clipboard()->clear();
        } else {
            testing::type(field, brought);
        }
        QCOMPARE(field->text(), kept);
        QLabel *note = label(code ? "otpFieldNote" : "mobileFieldNote");
        // A hidden note counts as "", so rows that expect no note pass whether the label is hidden
        // or blank.
        QCOMPARE(note->isVisible() ? note->text() : QString(), said);
        QVERIFY(testing::settle());
        // Nothing refused may reach verify-otp; for the number rows this count stays 0 anyway.
        QCOMPARE(env->server.count("POST", "/auth/verify-otp"), 0);
    }

    void sendStartsCountdown_data()
    {
        QTest::addColumn<QString>("resendAfter"); // JSON text of the value, "" when absent
        QTest::addColumn<int>("seconds");
        // Absent and null both fall back to 60; "45" as text reads as 45; 30.9 becomes 30; 0 and
        // text that is not a number both give 0, which shows Resend at once.
        QTest::newRow("absent") << "" << 60;
        QTest::newRow("number") << "45" << 45;
        QTest::newRow("numeric text") << "\"45\"" << 45;
        QTest::newRow("real") << "30.9" << 30;
        QTest::newRow("zero") << "0" << 0;
        QTest::newRow("not a number") << "\"soon\"" << 0;
        QTest::newRow("null") << "null" << 60;
    }
    void sendStartsCountdown()
    {
        QFETCH(QString, resendAfter);
        QFETCH(int, seconds);
        json::object reply;
        // The empty row leaves resend_after out of the reply, unlike the null row, which sends it
        // as JSON null.
        if (!resendAfter.isEmpty())
            reply["resend_after"] = json::parse(resendAfter);
        // This reply replaces the default one and has no message, so the toast shows "OTP sent".
        sendOk(reply);
        requestCode();

        const fake::Request r = env->server.last();
        QCOMPARE(r.method, QByteArray("POST"));
        QCOMPARE(r.path, QStringLiteral("/auth/send-otp"));
        // The serialized body must match exactly: mobile is the only field and nothing else is
        // sent.
        QCOMPARE(json::serialize(r.json()), QByteArray(R"({"mobile":"9876543210"})"));

        QVERIFY(screen()->otpStep());
        QCOMPARE(screen()->secondsLeft(), seconds);
        QCOMPARE(testing::waitForToast(screen()), QStringLiteral("OTP sent"));
        auto *resend = testing::find<QPushButton>(screen(), "resendButton");
        if (seconds > 0) {
            QVERIFY(resend->isHidden());
            // Seconds are padded to two digits: 45 gives "0:45" and 5 gives "0:05".
            QCOMPARE(label("resendCountdown")->text(),
                     QStringLiteral("Resend code in 0:%1").arg(seconds, 2, 10, QChar(u'0')));
        } else {
            QVERIFY(resend->isVisible());
        }
        // After a successful send, focus moves to the code field.
        QVERIFY(otpField()->hasFocus());
    }

    void sendShowsServerMessage()
    {
        sendOk();
        requestCode();
        QCOMPARE(testing::waitForToast(screen()), QStringLiteral("OTP sent to your phone"));
        QCOMPARE(label("resendCountdown")->text(), QStringLiteral("Resend code in 0:45"));
        // The sent-to label shows the number with +91 in front of it.
        QCOMPARE(label("sentTo")->text().contains(QStringLiteral("+91 9876543210")), true);
    }

    void countdownTicksDownToResend()
    {
        sendOk({{"resend_after", 2}});
        requestCode();
        QCOMPARE(label("resendCountdown")->text(), QStringLiteral("Resend code in 0:02"));
        // _tick is called directly, so the countdown runs 2, 1, 0 without waiting real seconds.
        screen()->_tick();
        QCOMPARE(label("resendCountdown")->text(), QStringLiteral("Resend code in 0:01"));
        screen()->_tick();
        QCOMPARE(screen()->secondsLeft(), 0);
        QVERIFY(testing::find<QPushButton>(screen(), "resendButton")->isVisible());
        // At zero, Resend shows and the timer named resendTimer stops.
        QVERIFY(!screen()->findChild<QTimer *>(QStringLiteral("resendTimer"))->isActive());
    }

    void countdownText_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << "Resend code in 0:45";
        QTest::newRow("5") << 5 << "Resend code in 0:05";
        // 75 gives "0:75": the seconds are never split into minutes.
        QTest::newRow("75, minutes never shown") << 75 << "Resend code in 0:75";
    }
    void countdownText()
    {
        QFETCH(int, seconds);
        QFETCH(QString, text);
        QCOMPARE(LoginScreen::countdownText(seconds), text);
    }

    void tooManyRequestsShowsCodeStep_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("seconds");
        // retry_after given as a number or as text means 30 seconds; absent or 0 means none.
        QTest::newRow("retry_after 30")
            << R"({"message":"Too many attempts.","retry_after":30})" << 30;
        QTest::newRow("retry_after as text")
            << R"({"message":"Too many attempts.","retry_after":"30"})" << 30;
        QTest::newRow("without retry_after") << R"({"message":"Too many attempts."})" << 0;
        QTest::newRow("retry_after 0")
            << R"({"message":"Too many attempts.","retry_after":0})" << 0;
    }
    void tooManyRequestsShowsCodeStep()
    {
        QFETCH(QString, body);
        QFETCH(int, seconds);
        // The 429 is sent as raw bytes so that each row's JSON reaches the client exactly as
        // written.
        env->server.on("POST", "/auth/send-otp",
                       Reply::raw(429, body.toUtf8(), "application/json"));
        requestCode();
        // A 429 still moves to the code step, with the countdown taken from retry_after and the
        // message kept as the number error.
        QVERIFY(screen()->otpStep());
        QCOMPARE(screen()->secondsLeft(), seconds);
        QCOMPARE(screen()->mobileError(), QStringLiteral("Too many attempts."));
        // The message waits under the number box.
        testing::find<QPushButton>(screen(), "editButton")->click();
        QVERIFY(!screen()->otpStep());
        QCOMPARE(label("mobileError")->text(), QStringLiteral("Too many attempts."));
        QVERIFY(label("mobileError")->isVisible());
    }

    void sendErrorStaysOnNumber()
    {
        // The reply has a general message and a field error for mobile; the field error is the
        // text that must appear.
        env->server.on(
            "POST", "/auth/send-otp",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", {{"mobile", {"This number is blocked."}}}}},
                        422));
        requestCode();
        QVERIFY(!screen()->otpStep());
        QCOMPARE(label("mobileError")->text(), QStringLiteral("This number is blocked."));
        QVERIFY(getOtp()->isEnabled());
        // A field error appears under the field only, with no toast.
        QCOMPARE(testing::toastText(screen()), QString());
    }

    // A page from a hotel or captive portal (or a reply cut short) is no answer: the screen
    // says so and stays where it is.
    void sendAnsweredByAPortalPage()
    {
        // A 200 status with an HTML page: the status alone does not make the reply an answer.
        env->server.on(
            "POST", "/auth/send-otp",
            Reply::raw(200, "<html><body>Sign in to the Wi-Fi</body></html>", "text/html"));
        requestCode();
        QVERIFY(!screen()->otpStep());
        QCOMPARE(label("mobileError")->text(), QStringLiteral("Unexpected reply from the server"));
        QCOMPARE(testing::toastText(screen()), QString());
        QVERIFY(getOtp()->isEnabled());
        // Exactly one request: an unreadable reply is not tried again.
        QCOMPARE(env->server.count("POST", "/auth/send-otp"), 1);
    }

    void verifyWithoutAnAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        // An HTML page, JSON cut off mid-string, and a well-formed but empty object all count as
        // no answer.
        QTest::newRow("portal page")
            << QByteArray("<html><body>Sign in</body></html>") << QByteArray("text/html");
        QTest::newRow("cut short")
            << QByteArray("{\"status\":\"registration_req") << QByteArray("application/json");
        QTest::newRow("no registration token")
            << QByteArray("{}") << QByteArray("application/json");
    }
    void verifyWithoutAnAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        sendOk();
        requestCode();
        env->server.on("POST", "/auth/verify-otp", Reply::raw(200, body, contentType));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(testing::waitUntil([&] { return !screen()->otpError().isEmpty(); }));
        QCOMPARE(label("otpError")->text(), QStringLiteral("Unexpected reply from the server"));
        // Depth 1 with no token: nothing was pushed and no sign-in took place.
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(screen()->otpStep());
        QVERIFY(!Api::token());
        QVERIFY(!screen()->busy());
    }

    void wrongCodeStaysInRedBoxes()
    {
        sendOk();
        requestCode();
        env->server.on("POST", "/auth/verify-otp",
                       Reply::json(json::object{{"message", "The OTP is incorrect."},
                                                {"errors", {{"otp", {"Incorrect code."}}}}},
                                   422));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(testing::waitUntil([&] { return !screen()->otpError().isEmpty(); }));
        QCOMPARE(env->server.count("POST", "/auth/verify-otp"), 1);
        QCOMPARE(label("otpError")->text(), QStringLiteral("Incorrect code."));
        QVERIFY(label("otpError")->isVisible());
        QCOMPARE(otpField()->text(), QStringLiteral("123456"));
        auto *boxes = testing::find<OtpBoxes>(screen(), "otpBoxes");
        // A wrong code turns the border of all six boxes red.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(boxes->targetLook(i).border, QColor(0xFFDC2626));
        QVERIFY(!screen()->busy());

        // One changed digit clears the message; completing six verifies again.
        QTest::keyClick(otpField(), Qt::Key_Backspace);
        // Removing one digit is enough to clear the error.
        QVERIFY(screen()->otpError().isEmpty());
        // The boxes turn blue again; box 5, now empty after the backspace, is the focused one and
        // gets a border width of 2.
        QCOMPARE(boxes->targetLook(0).border, QColor(0xFF1749D6));
        QCOMPARE(boxes->targetLook(5).border, QColor(0xFF1749D6)); // the next box, focused
        QCOMPARE(boxes->targetLook(5).width, 2.0);
        // One digit brings the code back to six, which sends verify a second time.
        testing::type(otpField(), QStringLiteral("7"));
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("POST", "/auth/verify-otp") == 2; }));
    }

    void signedInGoesHome()
    {
        sendOk();
        requestCode();
        env->server.on("POST", "/auth/verify-otp",
                       Reply::json(json::object{
                           {"status", "logged_in"},
                           {"token", "tok-123"},
                           {"role", "staff"},
                           {"staff", {{"id", 4}, {"name", "Anil"}}},
                           {"shop", {{"data", {{"id", 1}, {"shop_name", "Sai Mobiles"}}}}}}));
        testing::type(otpField(), QStringLiteral("123456"));
        // The home stub on top is the sign that the sign-in went through.
        QVERIFY(testing::waitUntil([&] {
            return navigator->top() && navigator->top()->objectName() == QLatin1String("HomeStub");
        }));
        const fake::Request r = env->server.last();
        QCOMPARE(r.path, QStringLiteral("/auth/verify-otp"));
        // device_name is sent together with the number and the code; the comparison also fixes the
        // order of the keys.
        QCOMPARE(json::serialize(r.json()),
                 QByteArray(
                     R"({"mobile":"9876543210","otp":"123456","device_name":"Velmora Android"})"));
        QCOMPARE(Api::token().value_or(QString()), QStringLiteral("tok-123"));
        QCOMPARE(Shop::role, QStringLiteral("staff"));
        QCOMPARE(common::str(Shop::staff, "name"), QStringLiteral("Anil"));
        QCOMPARE(common::str(Shop::data, "shop_name"), QStringLiteral("Sai Mobiles"));
        // Depth 1: home replaces the sign-in screen rather than being pushed on top of it.
        QCOMPARE(navigator->depth(), 1);
    }

    void signInStartsFromClearedShop()
    {
        // Left over from a staff member who used this computer before.
        Shop::role = QStringLiteral("staff");
        Shop::staff = json::object{{"id", 9}, {"name", "Old staff"}};
        sendOk();
        requestCode();
        env->server.on(
            "POST", "/auth/verify-otp",
            Reply::json(json::object{{"status", "logged_in"},
                                     {"token", "tok-owner"},
                                     {"role", ""},
                                     {"shop", {{"id", 1}, {"shop_name", "Sai Mobiles"}}}}));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(testing::waitUntil([&] { return Api::token().has_value(); }));
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->objectName() == QLatin1String("HomeStub"); }));
        // The empty role becomes "owner" and the staff left over from before is cleared.
        QCOMPARE(Shop::role, QStringLiteral("owner"));
        QVERIFY(Shop::staff.empty());
        QVERIFY(Shop::isOwner());
    }

    void signedInWithoutTokenStays_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        // A message from the server is shown as it is; an empty token, a token that is not text,
        // or a token with a line break all lead to the generic error and no sign-in.
        QTest::newRow("message") << R"({"status":"logged_in","message":"Account under review."})"
                                 << "Account under review.";
        QTest::newRow("no message") << R"({"status":"logged_in","token":""})"
                                    << "Network error. Please retry.";
        QTest::newRow("token not text") << R"({"status":"logged_in","token":{"a":1}})"
                                        << "Network error. Please retry.";
        QTest::newRow("token with a line break")
            << R"({"status":"logged_in","token":"abc\r\nX-Injected: yes"})"
            << "Network error. Please retry.";
    }
    void signedInWithoutTokenStays()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        sendOk();
        requestCode();
        env->server.on("POST", "/auth/verify-otp",
                       Reply::raw(200, reply.toUtf8(), "application/json"));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(testing::waitUntil([&] { return !screen()->otpError().isEmpty(); }));
        QCOMPARE(label("otpError")->text(), shown);
        QVERIFY(!Api::token());
        QVERIFY(screen()->otpStep());
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(!screen()->busy());
        // The next request carries no header that the reply wrote.
        env->server.on("POST", "/auth/send-otp", Reply::json(json::object{}));
        testing::await(Api::post(QStringLiteral("/auth/send-otp")));
        QVERIFY(!env->server.last().headers.contains("authorization"));
        QVERIFY(!env->server.last().headers.contains("x-injected"));
    }

    void newNumberOpensRegistration()
    {
        sendOk();
        // A different number, so the registration screen can be checked for the number that was
        // verified.
        requestCode(QStringLiteral("9123456780"));
        env->server.on("POST", "/auth/verify-otp",
                       Reply::json(json::object{{"status", "registration_required"},
                                                {"registration_token", "reg-abc"}}));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(testing::waitUntil([&] { return navigator->depth() == 2; }));
        auto *reg = navigator->top()->findChild<RegisterScreen *>();
        QVERIFY(reg);
        // The first entry of the registration screen's parts holds the registration token from the
        // reply.
        QCOMPARE(reg->_parts().value(0).second, QStringLiteral("reg-abc"));
        QVERIFY(testing::find<QLabel>(reg, "verifiedNumber")
                    ->text()
                    .endsWith(QStringLiteral("9123456780")));
        QVERIFY(!Api::token());

        // Back returns to the code step with the code still entered.
        QVERIFY(navigator->back());
        // Back pops the registration screen.
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(screen()->otpStep());
        // The code typed earlier is still in the field.
        QCOMPARE(otpField()->text(), QStringLiteral("123456"));
    }

    void backOnCodeStepReturnsToNumber()
    {
        sendOk();
        requestCode();
        testing::type(otpField(), QStringLiteral("12"));
        QVERIFY(navigator->back()); // handled by the screen, not a pop
        QCOMPARE(navigator->depth(), 1);
        QVERIFY(!screen()->otpStep());
        // Going back clears the code but keeps the number.
        QCOMPARE(otpField()->text(), QString());
        QCOMPARE(mobileField()->text(), QStringLiteral("9876543210"));
        QCOMPARE(screen()->secondsLeft(), 45); // the countdown keeps running
        QVERIFY(!navigator->back());           // the number step is the only screen: nothing to do

        // Get OTP again at once sends a new request.
        getOtp()->click();
        // The running countdown does not block a new send from the number step: a second request
        // is made.
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("POST", "/auth/send-otp") == 2; }));
    }

    void enterTwiceInTheNumberSendsOneRequest()
    {
        sendOk();
        mobileField()->setFocus();
        testing::type(mobileField(), QStringLiteral("9876543210"));
        // A second Enter while the first request runs is ignored.
        QTest::keyClick(mobileField(), Qt::Key_Return);
        // The screen is busy right after the first Enter, so the next two keys arrive while the
        // request is still running.
        QVERIFY(screen()->busy());
        QTest::keyClick(mobileField(), Qt::Key_Return);
        // Neither Return nor the keypad Enter starts a second request.
        QTest::keyClick(mobileField(), Qt::Key_Enter);
        QVERIFY(testing::waitUntil([&] { return screen()->otpStep() && !screen()->busy(); }));
        QCOMPARE(env->server.count("POST", "/auth/send-otp"), 1);
    }

    void digitsWhileVerifyingStartNoSecondRequest()
    {
        sendOk();
        requestCode();
        // Holding the verify reply keeps the screen busy for as long as the test needs to act
        // during the request.
        fake::Gate verifying = env->server.hold(
            "POST", "/auth/verify-otp", Reply::json(json::object{{"message", "Wrong"}}, 422));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(screen()->busy());
        // The verify button is disabled while busy.
        QVERIFY(!testing::find<PrimaryButton>(screen(), "verifyButton")->isEnabled());
        QVERIFY(verifying.waitForArrival());
        // Backspace and then 9 make six digits again while the request is running, yet no second
        // request follows.
        QTest::keyClick(otpField(), Qt::Key_Backspace);
        testing::type(otpField(), QStringLiteral("9"));
        QVERIFY(screen()->busy());
        // Released with no reply given, the gate answers with the held reply, a 422 with "Wrong".
        verifying.release();
        QVERIFY(testing::waitUntil([&] { return !screen()->busy(); }));
        QCOMPARE(env->server.count("POST", "/auth/verify-otp"), 1);
        QCOMPARE(label("otpError")->text(), QStringLiteral("Wrong"));
    }

    // Going back to the number while the code is checked waits for the answer: the step stays
    // and the answer is shown on it, never on a step the user moved to.
    void backWaitsWhileTheCodeIsChecked()
    {
        sendOk();
        requestCode();
        fake::Gate verifying =
            env->server.hold("POST", "/auth/verify-otp",
                             Reply::json(json::object{{"message", "The OTP is wrong."}}, 422));
        testing::type(otpField(), QStringLiteral("123456"));
        QVERIFY(verifying.waitForArrival());
        // Escape while the code is being checked shows a toast instead of going back.
        QTest::keyClick(otpField(), Qt::Key_Escape);
        QCOMPARE(testing::waitForToast(screen()),
                 QStringLiteral("Saving\u2026 wait for the answer"));
        // The edit button is refused in the same way: the step and the typed code both stay.
        testing::find<QPushButton>(screen(), "editButton")->click();
        QVERIFY(screen()->otpStep());
        QCOMPARE(otpField()->text(), QStringLiteral("123456"));
        verifying.release();
        QVERIFY(testing::waitUntil([&] { return !screen()->busy(); }));
        QVERIFY(screen()->otpStep());
        QCOMPARE(label("otpError")->text(), QStringLiteral("The OTP is wrong."));
        // The answer is shown on the code step, and nothing is placed under the number.
        QVERIFY(screen()->mobileError().isEmpty());
    }

    void infoLinksOpenPages_data()
    {
        // button is the object name of the link, path is the page it must fetch, and title is the
        // app bar text of the pushed screen.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("terms") << "termsLink"
                               << "/pages/terms"
                               << "Terms & conditions";
        QTest::newRow("privacy") << "privacyLink"
                                 << "/pages/privacy"
                                 << "Privacy policy";
        QTest::newRow("contact") << "contactLink"
                                 << "/pages/contact"
                                 << "Contact us";
    }
    void infoLinksOpenPages()
    {
        QFETCH(QString, button);
        QFETCH(QString, path);
        QFETCH(QString, title);
        // The wildcard route answers all three page paths with one reply.
        env->server.on("GET", "/pages/*", Reply::json(json::object{{"html", "<p>Hi</p>"}}));
        testing::find<QPushButton>(screen(), button)->click();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", path) == 1; }));
        // Depth 2: the page is pushed on top of the sign-in screen.
        QCOMPARE(navigator->depth(), 2);
        QVERIFY(testing::find<QLabel>(navigator->top(), "appBarTitle")->text() == title);
    }
};

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
