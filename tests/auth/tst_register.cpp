// Shop registration: the multipart request, its parts and their order, errors and sign-in.

#include "base/format.h"
#include "components/drop.h"
#include "net/api.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/auth_widgets.h"
#include "screens/auth/register_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include "session/meta.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

using fake::Reply;

// Qt test case for RegisterScreen. Each test starts from init, which resets the fake server and
// the API sign-in, seeds the state list and opens the screen over a login stub. The tests then
// drive the form through widgets found by object name and check what the fake server recorded.
class TestRegister : public QObject {
    Q_OBJECT
    testing::Env env;
    // QPointer turns null once the widget is destroyed, so cleanup can tell whether there is still
    // a window to close.
    QPointer<nav::Navigator> navigator;
    QPointer<RegisterScreen> screen;

    void open()
    {
        // The routes build plain widgets with object names, so a test can tell where navigation
        // ended by reading objectName.
        navigator = new nav::Navigator();
        navigator->setRoutes({
            {QStringLiteral("/login"),
             [] {
                 auto *w = new QWidget();
                 w->setObjectName(QStringLiteral("LoginStub"));
                 return w;
             }},
            {QStringLiteral("/home"),
             [] {
                 auto *w = new QWidget();
                 w->setObjectName(QStringLiteral("HomeStub"));
                 return w;
             }},
        });
        // Clearing to /login first leaves a stack of login stub plus register screen. That is why
        // staying on the screen expects depth 2 and a successful sign-in expects depth 1.
        navigator->clearToByProgram(QStringLiteral("/login"));
        // The token given here is expected back as the registration_token part of the request.
        screen = new RegisterScreen(QStringLiteral("reg-token-1"), QStringLiteral("9123456780"));
        navigator->push(auth::framed(screen));
        testing::showInWindow(navigator, 412, 915);
    }

    void setField(const QString &key, const QString &text)
    {
        // A field is found by its key plus "Field". It holds either a single-line or a multi-line
        // editor, so the QLineEdit is tried first and the QPlainTextEdit is the fallback.
        QWidget *field = testing::find<QWidget>(screen, key + QStringLiteral("Field"));
        // QVERIFY inside a helper only returns from the helper, but the failure is still recorded
        // against the running test.
        QVERIFY(field);
        if (auto *line = field->findChild<QLineEdit *>())
            line->setText(text);
        else
            field->findChild<QPlainTextEdit *>()->setPlainText(text);
    }
    QString errorOf(const QString &key)
    {
        QWidget *field = testing::find<QWidget>(screen, key + QStringLiteral("Field"));
        auto *error = testing::find<QLabel>(field, "error");
        // A label that exists but is hidden counts as no error, so a missing label and a hidden
        // one both give an empty string.
        return error && error->isVisible() ? error->text() : QString();
    }
    void acceptTerms() { testing::find<QCheckBox>(screen, "termsCheck")->setChecked(true); }
    void submit() { testing::find<QPushButton>(screen, "submitButton")->click(); }

    // Part names are kept in the order they were sent, so comparing lists checks order as well as
    // presence.
    static QStringList names(const QList<fake::Part> &parts)
    {
        QStringList out;
        for (const fake::Part &p : parts)
            out << p.name;
        return out;
    }
    static QString value(const QList<fake::Part> &parts, const QString &name)
    {
        for (const fake::Part &p : parts)
            if (p.name == name)
                return QString::fromUtf8(p.body);
        // This marker differs from an empty string, so a part sent with an empty body, such as
        // state_code with no state chosen, is not mistaken for a missing part.
        return QStringLiteral("<absent>");
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        Api::resetForTests(); // no one is signed in yet
        // Two states are seeded before the screen is built; the state drop is expected to label
        // each one as "code - name".
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                                   json::object{{"code", "29"}, {"name", "Karnataka"}}}}};
        open();
    }
    void cleanup()
    {
        if (navigator)
            navigator->window()->close();
    }

    void termsMustBeAccepted()
    {
        // A route is registered so that any request would be logged; an empty log then shows the
        // screen blocked the submission itself.
        env->server.on("POST", "/auth/register", Reply::json(json::object{}));
        submit();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
        auto *error = testing::find<QLabel>(screen, "termsError");
        QCOMPARE(error->text(),
                 QStringLiteral("Please accept the Terms and Privacy policy to continue"));
        QVERIFY(error->isVisible());
        // The termsBox property set to "error" is how the box is marked for error styling.
        QCOMPARE(testing::find<QWidget>(screen, "termsBox")->property("termsBox").toString(),
                 QStringLiteral("error"));
        // Ticking the box leaves the message until the next submission.
        acceptTerms();
        QVERIFY(error->isVisible());
    }

    void emptyFormSendsOnlyTheFixedParts()
    {
        // A 500 reply that carries a message should show that message as the toast.
        env->server.on("POST", "/auth/register",
                       Reply::json(json::object{{"message", "Check the form"}}, 500));
        acceptTerms();
        submit();
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("POST", "/auth/register") == 1; }));
        const QList<fake::Part> parts = env->server.last().parts();
        // With nothing typed, exactly these three parts go out in this order. Empty optional
        // fields are left out, but state_code is always sent, even when empty.
        QCOMPARE(names(parts), QStringList({"registration_token", "state_code", "accept_terms"}));
        QCOMPARE(value(parts, "registration_token"), QStringLiteral("reg-token-1"));
        QCOMPARE(value(parts, "state_code"), QString());
        QCOMPARE(value(parts, "accept_terms"), QStringLiteral("1"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Check the form"));
        // After the failed reply the screen must leave its busy state so the form can be sent
        // again.
        QVERIFY(testing::waitUntil([&] { return !screen->busy(); }));
    }

    void partsInOrderTrimmedWithLogo()
    {
        env->server.on("POST", "/auth/register", Reply::json(json::object{}, 500));
        // A real 8x8 PNG file is written so that the logo part carries genuine PNG bytes and a
        // file name.
        QTemporaryDir dir;
        const QString logo = dir.filePath(QStringLiteral("logo.png"));
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(logo));

        // Another state's GSTIN goes as typed: the server judges it.
        setField("gstin", "29AAGCD2468M1Z4");
        // Spaces only: this trims to empty, so no email part is expected in the list below.
        setField("email", "   ");
        setField("alt_mobile", "9123456789");
        setField("pincode", "411001");
        setField("city", "  Pune ");
        // Only the outer whitespace is trimmed; the inner newline must survive.
        setField("address", " 12, MG Road\nNear Bus Stand ");
        setField("owner_name", "Ravi Kumar");
        setField("shop_name", "  Sai Mobiles  ");
        auto *state = testing::find<Drop>(screen, "stateDrop");
        QVERIFY(state);
        const auto &items = state->items();
        // The item is found by its value "27" rather than by position, so the order of the states
        // does not matter.
        const auto chosen = std::find_if(items.begin(), items.end(), [](const DropItem &i) {
            return common::str(i.value) == QLatin1String("27");
        });
        QVERIFY(chosen != items.end());
        QCOMPARE(chosen->label, QStringLiteral("27 - Maharashtra"));
        // setCurrentIndex alone does not emit activated, which QComboBox sends only on user
        // interaction. The signal is emitted by hand so Drop takes the choice as a user pick.
        state->combo()->setCurrentIndex(int(chosen - items.begin()));
        Q_EMIT state->combo()->activated(state->combo()->currentIndex());
        // The screen's logo hook is called directly with the file path.
        screen->_pickedLogo(logo);
        acceptTerms();
        submit();
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("POST", "/auth/register") == 1; }));
        const QList<fake::Part> parts = env->server.last().parts();
        // Fixed parts come first, then the fields in this order, and the file goes last. Email is
        // absent because it was blank.
        QCOMPARE(names(parts), QStringList({"registration_token", "state_code", "accept_terms",
                                            "shop_name", "owner_name", "address", "city", "pincode",
                                            "alt_mobile", "gstin", "logo"}));
        QCOMPARE(value(parts, "state_code"), QStringLiteral("27"));
        QCOMPARE(value(parts, "gstin"), QStringLiteral("29AAGCD2468M1Z4"));
        QCOMPARE(value(parts, "shop_name"), QStringLiteral("Sai Mobiles"));
        QCOMPARE(value(parts, "city"), QStringLiteral("Pune"));
        QCOMPARE(value(parts, "address"), QStringLiteral("12, MG Road\nNear Bus Stand"));
        QCOMPARE(parts.last().fileName, QStringLiteral("logo.png"));
        // The body must begin with the PNG file signature.
        QVERIFY(parts.last().body.startsWith("\x89PNG"));
        QVERIFY(env->server.last().header("content-type").startsWith("multipart/form-data"));
    }

    void validationErrorsUnderTheirFields()
    {
        // An earlier terms message goes away with the next submission.
        submit();
        acceptTerms();
        // The error map covers several cases. A normal key maps to its field, state_code maps to
        // the drop and registration_token to its own label. city has an empty list and should show
        // nothing, and unknown_key matches no widget.
        env->server.on("POST", "/auth/register",
                       Reply::json(json::object{{"message", "Please check the highlighted fields."},
                                                {"errors",
                                                 {{"shop_name", {"Enter the shop name."}},
                                                  {"pincode", {"The pincode must be 6 digits."}},
                                                  {"state_code", {"Choose the state."}},
                                                  {"registration_token", {"Verification expired."}},
                                                  {"city", json::array{}},
                                                  {"unknown_key", {"Not shown anywhere."}}}}},
                                   422));
        setField("city", "Pune");
        submit();
        QVERIFY(testing::waitUntil([&] { return !errorOf("shop_name").isEmpty(); }));
        QCOMPARE(errorOf("shop_name"), QStringLiteral("Enter the shop name."));
        QCOMPARE(errorOf("pincode"), QStringLiteral("The pincode must be 6 digits."));
        // City's error list was empty, so no message may appear even though the key was present.
        QCOMPARE(errorOf("city"), QString());
        QCOMPARE(errorOf("owner_name"), QString());
        QCOMPARE(
            testing::find<QLabel>(testing::find<QWidget>(screen, "stateDrop"), "error")->text(),
            QStringLiteral("Choose the state."));
        QVERIFY(testing::find<QLabel>(screen, "termsError")->isHidden());
        QCOMPARE(testing::find<QLabel>(screen, "registrationTokenError")->text(),
                 QStringLiteral("Verification expired."));
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("Please check the highlighted fields."));
        // What the user typed stays.
        QCOMPARE(screen->_parts().last(),
                 std::make_pair(QStringLiteral("city"), QStringLiteral("Pune")));
        // A 422 reply must not sign anyone in.
        QVERIFY(!Api::token());
    }

    void successSignsInAsOwner()
    {
        // A staff session set up beforehand shows that registering replaces it with an owner
        // session.
        Shop::role = QStringLiteral("staff");
        Shop::staff = json::object{{"name", "Old staff"}};
        env->server.on(
            "POST", "/auth/register",
            Reply::json(json::object{{"token", "tok-new"},
                                     {"shop", {{"id", 2}, {"shop_name", "Sai Mobiles"}}}}));
        setField("shop_name", "Sai Mobiles");
        acceptTerms();
        submit();
        QVERIFY(testing::waitUntil([&] {
            return navigator->top() && navigator->top()->objectName() == QLatin1String("HomeStub");
        }));
        // Success clears the stack down to home alone.
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(Api::token().value_or(QString()), QStringLiteral("tok-new"));
        QCOMPARE(Shop::role, QStringLiteral("owner"));
        QVERIFY(Shop::staff.empty());
        QCOMPARE(common::str(Shop::data, "shop_name"), QStringLiteral("Sai Mobiles"));
    }

    // Both rows answer 200 without a token: one carries a message and one carries nothing, so the
    // fallback text is shown.
    void successWithoutTokenStays_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("shown");
        QTest::newRow("message")
            << R"({"message":"Shop created. We will call you to activate it."})"
            << "Shop created. We will call you to activate it.";
        QTest::newRow("nothing") << "{}"
                                 << "Network error. Please retry.";
    }
    void successWithoutTokenStays()
    {
        QFETCH(QString, reply);
        QFETCH(QString, shown);
        env->server.on("POST", "/auth/register",
                       Reply::raw(200, reply.toUtf8(), "application/json"));
        acceptTerms();
        submit();
        QCOMPARE(testing::waitForToast(screen), shown);
        QVERIFY(!Api::token());
        // Without a token the stack stays as login stub plus register screen.
        QCOMPARE(navigator->depth(), 2);
        QVERIFY(testing::waitUntil([&] { return !screen->busy(); }));
    }

    void busyIgnoresSecondSubmit()
    {
        // hold keeps the reply back until release, so the screen stays busy for the clicks that
        // follow.
        fake::Gate registering =
            env->server.hold("POST", "/auth/register", Reply::json(json::object{}, 500));
        acceptTerms();
        submit();
        QVERIFY(screen->busy());
        QVERIFY(testing::find<PrimaryButton>(screen, "submitButton")->isBusy());
        submit();
        QVERIFY(registering.waitForArrival());
        submit(); // also once the request is on the server
        registering.release();
        QVERIFY(testing::waitUntil([&] { return !screen->busy(); }));
        // Three extra clicks while busy still add up to a single request.
        QCOMPARE(env->server.count("POST", "/auth/register"), 1);
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestRegister)
#include "tst_register.moc"
