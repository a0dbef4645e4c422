// Returns and phone replacement over real HTTP against the fake server: the refund per unit,
// the counts' limits, the exact request bodies, validation errors, replies without a body, and
// the replacement options in each reply shape.

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/pill_choice.h"
#include "kit/loader.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using fake::Reply;

namespace {

// Parses and re-serializes the expected text, so that it compares in the same key order and number
// form as a request body passed through json::serialize, whatever the spacing in the literal.
QByteArray normal(const QByteArray &jsonText)
{
    return json::serialize(json::parse(jsonText));
}

// Builds one sale line named "Line <id>"; a null total, qty or returned argument leaves that key
// out entirely, which is how tests reach the missing-key cases.
json::object item(int id, json::value total, json::value qty, json::value returned = nullptr)
{
    json::object i{{"id", id}, {"product_name", json::js(QStringLiteral("Line %1").arg(id))}};
    if (!total.is_null())
        i["total"] = total;
    if (!qty.is_null())
        i["qty"] = qty;
    if (!returned.is_null())
        i["returned_qty"] = returned;
    return i;
}

json::object saleWith(json::array items)
{
    // Every sale has id 7, which is why each route below is under /sales/7/; items go in
    // unchanged, so non-object entries can be slipped in.
    return json::object{{"id", 7}, {"invoice_no", "SM/25-26/0142"}, {"items", std::move(items)}};
}

// Looks a button up by object name; a missing button comes back null, which
// optionsFailureShowsRetry relies on.
QPushButton *button(QWidget *root, const QString &name)
{
    return testing::find<QPushButton>(root, name);
}

} // namespace

class TestReturnScreen : public QObject {
    Q_OBJECT
    testing::Env env;
    // Points at the navigator made by the latest push; tests read toasts and the top widget from
    // it once the screen has closed.
    nav::Navigator *navigator = nullptr;
    // Empty until the pushed screen closes; then holds what it closed with, true after a save and
    // a null value when closed by the program.
    std::optional<json::value> closedWith;

    // Pushes a screen over a placeholder so that it can close, and records what it closes with.
    template <typename S> S *push(S *screen)
    {
        // A new navigator per push, shown in a phone-sized 412 by 915 window.
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 412, 915);
        // The placeholder underneath keeps the screen under test off the bottom of the stack, so
        // it has somewhere to close to.
        navigator->push(new QWidget());
        // Cleared before the push so a value from an earlier test cannot pass as this screen's
        // result.
        closedWith.reset();
        auto task = navigator->push(screen);
        // Runs the lambda when the push task finishes, that is when the screen closes.
        QCoro::connect(std::move(task), navigator,
                       [this](const json::value &v) { closedWith = v; });
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        // Two refund modes, "cash" at index 0 and "upi" at index 1; bodies below show "cash" as
        // the default and index 1 giving "upi".
        Meta::data = json::object{
            {"refund_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}},
                                         json::object{{"key", "upi"}, {"label", "UPI"}}}}};
    }

    // ---- Return ----

    void refundFollowsTheCounts_data()
    {
        // Refund is the unit price times the count, rounded to whole rupees: 1000 / 3 × 1 = 333.33
        // gives 333, and 12.5 / 1 × 1 gives 13.
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("qty"); // -1: no qty key
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("refund");
        QTest::newRow("a third of 1000") << 1000.0 << 3 << 1 << "333";
        QTest::newRow("all three") << 1000.0 << 3 << 3 << "1000";
        QTest::newRow("half rupee rounds up") << 12.5 << 1 << 1 << "13";
        QTest::newRow("two of 12.5 each") << 25.0 << 2 << 2 << "25";
        // With qty 0 nothing can come back, so count 0 here means no clicks and only the disabled
        // "+" is checked.
        QTest::newRow("qty 0 divides by one") << 500.0 << 0 << 0 << "0";
        // No qty key makes one unit returnable and the whole 799 the unit price.
        QTest::newRow("missing qty allows one") << 799.0 << -1 << 1 << "799";
        // Far beyond 64 bits: plain digits, not a wrapped-around number.
        QTest::newRow("huge total") << 1e19 << 1 << 1 << "10000000000000000000";
    }
    void refundFollowsTheCounts()
    {
        QFETCH(double, total);
        QFETCH(int, qty);
        QFETCH(int, count);
        QFETCH(QString, refund);
        // A negative qty becomes a null value, which item() leaves out of the line.
        auto *screen = push(new ReturnScreen(
            saleWith({item(1, total, qty < 0 ? json::value() : json::value(qty))})));
        for (int i = 0; i < count; ++i)
            button(screen, "plus_0")->click();
        // Only the qty 0 row gets here; its refund field is never checked.
        if (count == 0) {
            // Nothing returnable: plus stays disabled.
            QVERIFY(!button(screen, "plus_0")->isEnabled());
            return;
        }
        QCOMPARE(testing::find<Field>(screen, "refundAmount")->text(), refund);
    }

    void unitPrice_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<double>("unit");
        // Unit price is total / qty, here 1000 / 4 = 250.
        QTest::newRow("total over qty") << R"({"total": 1000, "qty": 4})" << 250.0;
        // Without a total the amount is used, and text numbers are read: "90" / "3" = 30.
        QTest::newRow("amount when no total") << R"({"amount": "90", "qty": "3"})" << 30.0;
        // A total of 0 is still a total, so the amount of 90 is ignored.
        QTest::newRow("total wins over amount") << R"({"total": 0, "amount": 90, "qty": 1})" << 0.0;
        // Qty 0 or no qty divides by one, so the unit price is the whole total.
        QTest::newRow("qty 0") << R"({"total": 500, "qty": 0})" << 500.0;
        QTest::newRow("no qty") << R"({"total": 500})" << 500.0;
        // A total that is not a number counts as 0.
        QTest::newRow("not a number") << R"({"total": "abc", "qty": 2})" << 0.0;
    }
    void unitPrice()
    {
        QFETCH(QString, line);
        QFETCH(double, unit);
        QCOMPARE(ReturnScreen::_unit(json::parse(line).as_object()), unit);
    }

    void returnable_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("left");
        // Returnable is qty minus returned_qty: 2 − 2 = 0.
        QTest::newRow("all returned") << R"({"qty": 2, "returned_qty": 2})" << 0;
        // With no qty key the line counts as one unit.
        QTest::newRow("nothing known") << R"({})" << 1;
        QTest::newRow("text numbers") << R"({"qty": "3", "returned_qty": "1"})" << 2;
        // Fractions are cut, not rounded: 2.7 gives 2.
        QTest::newRow("fraction cut") << R"({"qty": 2.7})" << 2;
        // Returning more than was sold gives 0, never a negative count.
        QTest::newRow("over-returned") << R"({"qty": 1, "returned_qty": 3})" << 0;
        QTest::newRow("qty null counts as one") << R"({"qty": null})" << 1;
    }
    void returnable()
    {
        QFETCH(QString, line);
        QFETCH(int, left);
        QCOMPARE(ReturnScreen::returnable(json::parse(line).as_object()), left);
    }

    void stepButtonsKeepWithinTheReturnable()
    {
        auto *screen = push(new ReturnScreen(
            saleWith({item(1, 200, 2, 2), item(2, 300, 3, 1), "text is skipped"})));
        // Only the two object lines become rows, so the second one is row 1.
        QCOMPARE(screen->items().size(), 2);
        QVERIFY(!button(screen, "minus_0")->isEnabled());
        QVERIFY(!button(screen, "plus_0")->isEnabled());
        QCOMPARE(testing::find<QLabel>(testing::find<QWidget>(screen, "returnRow_1"), "subtitle")
                     ->text(),
                 QStringLiteral("₹100.00 each · returnable 2"));
        button(screen, "plus_1")->click();
        button(screen, "plus_1")->click();
        // Two clicks reach the returnable 2; "+" then turns off and "-" is on.
        QVERIFY(!button(screen, "plus_1")->isEnabled());
        QVERIFY(button(screen, "minus_1")->isEnabled());
        QCOMPARE(testing::find<QLabel>(screen, "count_1")->text(), QStringLiteral("2"));
        // Stepping past the limit in code is clamped too: 2 + 5 stays at 2.
        screen->step(1, +5);
        QCOMPARE(screen->count(1), 2);
    }

    // Repeated Enter on "+" keeps adding, up to what can come back; then the keyboard goes to
    // the refund amount, where a further Enter changes nothing: never to this line's "-" (which
    // would take a piece back) nor to the next line's "+". The same holds for "-".
    void repeatedEnterKeepsStepping()
    {
        auto *screen = push(new ReturnScreen(saleWith({item(1, 3000, 3), item(2, 18999, 1)})));
        // Activating the window lets focus land; the wait that follows gives it time.
        QApplication::setActiveWindow(screen->window());
        QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), button(screen, "plus_0"),
                                  testing::kPatience);
        for (int press = 1; press <= 5; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Presses 1 to 3 give counts 1, 2, 3; presses 4 and 5 leave 3, since after the third
            // the Enter goes to the refund field.
            QCOMPARE(screen->count(0), std::min(press, 3));
            QCOMPARE(screen->count(1), 0);
        }
        auto *refund = testing::find<Field>(screen, "refundAmount");
        QCOMPARE(QApplication::focusWidget(), refund->editor());
        // The refund for all three units is 3000 / 3 × 3 = 3000.
        QCOMPARE(refund->text(), QStringLiteral("3000"));
        button(screen, "minus_0")->setFocus();
        for (int press = 1; press <= 4; ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            // Counts go 2, 1, 0 and stay 0 on the fourth press, which lands on the refund field
            // again.
            QCOMPARE(screen->count(0), std::max(3 - press, 0));
        }
        QCOMPARE(QApplication::focusWidget(), refund->editor());
        QCOMPARE(screen->count(1), 0);
    }

    void handMadeRefundIsReplacedOnTheNextStep()
    {
        auto *screen = push(new ReturnScreen(saleWith({item(1, 1000, 3)})));
        // One of three units gives 333.
        button(screen, "plus_0")->click();
        auto *refund = testing::find<Field>(screen, "refundAmount");
        refund->setText(QStringLiteral("300"));
        button(screen, "plus_0")->click();
        // The typed 300 is overwritten: two units give 1000 / 3 × 2 = 666.67, rounded to 667.
        QCOMPARE(refund->text(), QStringLiteral("667"));
    }

    void savePostsTheExactBody()
    {
        // A 201 reply with the credit note at the root of the body.
        env->server.on("POST", "/sales/7/return",
                       Reply::json(json::object{{"credit_note_no", "CN/25-26/0007"}}, 201));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 1000, 2), item(12, 600, 3)})));
        // Line 12 is set first, then line 11; line 12 goes back to 0 and is not sent.
        button(screen, "plus_1")->click();
        button(screen, "plus_0")->click();
        button(screen, "plus_0")->click();
        button(screen, "minus_1")->click();
        auto *mode = testing::find<Drop>(screen, "refundMode");
        // Setting the index alone does not emit activated in Qt, so the signal is sent by hand as
        // a user pick would; index 1 is "upi".
        mode->combo()->setCurrentIndex(1);
        Q_EMIT mode->combo()->activated(1);
        testing::find<Field>(screen, "refundAmount")->setText(QStringLiteral("950.50"));
        // Spaces around the reason are trimmed before sending.
        testing::find<Field>(screen, "reason")->setText(QStringLiteral("  Screen flicker  "));
        button(screen, "saveReturnButton")->click();

        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        const auto posts = env->server.requests("POST", "/sales/7/return");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(json::serialize(posts.first().json()),
                 normal(R"({"items":[{"sale_item_id":11,"qty":2}],"refund_mode":"upi",)"
                        R"("refund_amount":950.5,"reason":"Screen flicker"})"));
        // A saved return closes the screen with true.
        QCOMPARE(*closedWith, json::value(true));
        // The screen has closed, so the notice is read from the navigator.
        QCOMPARE(testing::waitForToast(navigator),
                 QStringLiteral("Return saved: credit note CN/25-26/0007"));
    }

    void orderFollowsFirstSetting()
    {
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1), item(12, 100, 1)})));
        button(screen, "plus_1")->click();
        button(screen, "plus_0")->click();
        // Lines go out in the order they were first set, 12 before 11; the refund fills in as 100
        // + 100 = 200, the mode defaults to "cash" and an empty reason is sent as "".
        QCOMPARE(json::serialize(screen->requestBody()),
                 normal(R"({"items":[{"sale_item_id":12,"qty":1},{"sale_item_id":11,"qty":1}],)"
                        R"("refund_mode":"cash","refund_amount":200,"reason":""})"));
        testing::find<Field>(screen, "refundAmount")->setText(QString());
        // An emptied refund field is sent as 0.
        QCOMPARE(screen->requestBody().at("refund_amount"), json::value(0));
    }

    void nothingSelectedSendsNothing_data()
    {
        QTest::addColumn<bool>("stepUpAndDown");
        QTest::newRow("untouched") << false;
        QTest::newRow("one and back to zero") << true;
    }
    void nothingSelectedSendsNothing()
    {
        QFETCH(bool, stepUpAndDown);
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        if (stepUpAndDown) {
            // Up and back down to 0 must count the same as never touching the line.
            button(screen, "plus_0")->click();
            button(screen, "minus_0")->click();
        }
        button(screen, "saveReturnButton")->click();
        // The screen stays open, so the notice shows on it, and no request is made.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Select items to return"));
        QCOMPARE(env->server.count("POST", "/sales/7/return"), 0);
    }

    void aSaleWithoutItems()
    {
        // With no items no row is built, but the refund field and save button still are.
        auto *screen = push(new ReturnScreen(saleWith({})));
        QVERIFY(!testing::find<QWidget>(screen, "returnRow_0"));
        QVERIFY(testing::find<Field>(screen, "refundAmount"));
        button(screen, "saveReturnButton")->click();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Select items to return"));
    }

    void savedReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        // The credit note is read from the root of the body or from its "data" object.
        QTest::newRow("credit note at the root")
            << 201 << QByteArray(R"({"credit_note_no":"CN1"})") << "Return saved: credit note CN1";
        QTest::newRow("credit note in data")
            << 200 << QByteArray(R"({"data":{"credit_note_no":"CN1"}})")
            << "Return saved: credit note CN1";
        // With no credit note the notice is just "Return saved".
        QTest::newRow("no credit note")
            << 200 << QByteArray(R"({"message":"ok"})") << "Return saved";
        // A reply without a body still means the return went through.
        QTest::newRow("no content") << 204 << QByteArray() << "Return saved";
        QTest::newRow("empty 200") << 200 << QByteArray() << "Return saved";
    }
    void savedReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        // An empty body is sent with no content type at all, not as empty JSON.
        env->server.on("POST", "/sales/7/return",
                       body.isEmpty() ? Reply::raw(status, {}, {})
                                      : Reply::raw(status, body, "application/json"));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        button(screen, "plus_0")->click();
        button(screen, "saveReturnButton")->click();
        // Every reply shape in the table closes the screen with true and posts once.
        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        QCOMPARE(*closedWith, json::value(true));
        QCOMPARE(testing::waitForToast(navigator), notice);
        QCOMPARE(env->server.count("POST", "/sales/7/return"), 1);
    }

    void validationErrorsShowUnderTheirFields()
    {
        // The server rejects the return with 422 and errors keyed by field.
        env->server.on(
            "POST", "/sales/7/return",
            Reply::json(
                json::object{{"message", "The given data was invalid."},
                             {"errors", json::object{{"refund_amount", json::array{"Too much."}},
                                                     {"reason", json::array{"Say why."}},
                                                     {"items", json::array{"Pick again."}},
                                                     {"items.0.qty", json::array{"Hidden."}},
                                                     {"refund_mode", json::array{}}}}},
                422));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        button(screen, "plus_0")->click();
        button(screen, "saveReturnButton")->click();
        // The top-level message becomes the notice.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
        QCOMPARE(testing::find<Field>(screen, "refundAmount")->errorText(),
                 QStringLiteral("Too much."));
        QCOMPARE(testing::find<Field>(screen, "reason")->errorText(), QStringLiteral("Say why."));
        // An empty error list for refund_mode leaves that field with no error.
        QCOMPARE(testing::find<Drop>(screen, "refundMode")->errorText(), QString());
        auto *itemsError = testing::find<QLabel>(screen, "itemsError");
        // The plain "items" error has its own label above the rows.
        QVERIFY(itemsError->isVisible());
        QCOMPARE(itemsError->text(), QStringLiteral("Pick again."));
        QVERIFY(!closedWith.has_value());
        // After a rejection the screen stays open, save works again and the chosen count is kept.
        QVERIFY(button(screen, "saveReturnButton")->isEnabled());
        QCOMPARE(screen->count(0), 1);
    }

    void lineMessagesStandUnderTheLineThatWasSent()
    {
        // Only the second line goes out: the server's "items.0" is that line.
        env->server.on(
            "POST", "/sales/7/return",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors",
                                      json::object{{"items.0.qty", json::array{"Only 1 left."}}}}},
                        422));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1), item(12, 250, 2)})));
        button(screen, "plus_1")->click();
        button(screen, "plus_1")->click();
        button(screen, "saveReturnButton")->click();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        // The server's "items.0" is matched back through the sent lines to row 1, not row 0.
        QCOMPARE(testing::find<QLabel>(screen, "rowError_1")->text(),
                 QStringLiteral("Only 1 left."));
        QVERIFY(testing::find<QLabel>(screen, "rowError_1")->isVisible());
        QVERIFY(!testing::find<QLabel>(screen, "rowError_0")->isVisible());
        QVERIFY(!closedWith.has_value());
    }

    void returnWithoutAnAnswerIsNotReportedAsFailed()
    {
        // The server drops the request without answering.
        env->server.on("POST", "/sales/7/return", Reply::drop());
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        button(screen, "plus_0")->click();
        button(screen, "saveReturnButton")->click();
        // With no answer the outcome is unknown, so the notice says the return may have been saved
        // rather than that it failed, and the screen stays open.
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("No answer from the server. The return may have been saved: "
                                "check the bill before saving again."));
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
        QVERIFY(!closedWith.has_value());
    }

    void serverFailureKeepsTheScreen()
    {
        env->server.on("POST", "/sales/7/return", Reply::error(500, QStringLiteral("Try later.")));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        button(screen, "plus_0")->click();
        button(screen, "saveReturnButton")->click();
        // The server's error message is shown as the notice.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Try later."));
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
        QVERIFY(!closedWith.has_value());
        // The button label is back from "Saving..." once the request ends.
        QCOMPARE(button(screen, "saveReturnButton")->text(), QStringLiteral("Save return"));
    }

    void busyWhileSaving()
    {
        // The reply waits until the gate is released, so the screen can be checked mid-save.
        fake::Gate saving =
            env->server.hold("POST", "/sales/7/return", Reply::json(json::object{}));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        button(screen, "plus_0")->click();
        button(screen, "saveReturnButton")->click();
        // Waits until the request has reached the server before checking the busy state.
        QVERIFY(saving.waitForArrival());
        QVERIFY(screen->isBusy());
        QCOMPARE(button(screen, "saveReturnButton")->text(), QStringLiteral("Saving..."));
        QVERIFY(!button(screen, "saveReturnButton")->isEnabled());
        // Calls save directly, past the disabled button, to reach the guard inside it.
        screen->_save(); // a second save while busy sends nothing
        saving.release();
        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        // Only the first save posted.
        QCOMPARE(env->server.count("POST", "/sales/7/return"), 1);
    }

    void aLateReplyAfterLeavingChangesNothing()
    {
        fake::Gate saving = env->server.hold("POST", "/sales/7/return",
                                             Reply::json(json::object{{"credit_note_no", "CN9"}}));
        auto *screen = push(new ReturnScreen(saleWith({item(11, 100, 1)})));
        // The placeholder pushed under the screen.
        QWidget *below = navigator->widget(0);
        button(screen, "plus_0")->click();
        button(screen, "saveReturnButton")->click();
        // Closed while the return is out (the user cannot leave it then; the sign-in lost can).
        navigator->closeByProgram(screen);
        QVERIFY(closedWith.has_value());
        // A program close yields a null value, not true.
        QCOMPARE(*closedWith, json::value());
        QVERIFY(saving.waitForArrival());
        saving.release(); // the reply comes after the screen has gone
        // Gives the late reply time to be handled.
        QVERIFY(testing::settle());
        // The late reply leaves no notice on the page below and changes nothing on the stack.
        QCOMPARE(testing::toastText(below), QString());
        QCOMPARE(navigator->top(), below);
    }

    // ---- Replace ----

    void optionsInEachReplyShape_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("rows");
        // Two options: the first with imei_id, name, IMEI and price; the second with only id and
        // product_name.
        const QByteArray two = R"([{"imei_id": 55, "name": "Galaxy A15", "imei1": "352915110000018",
                                    "sale_price": 17999}, {"id": 56, "product_name": "Redmi 13"}])";
        QTest::newRow("bare list") << two << 2;
        // The same list under "data" or under "options" gives the same rows.
        QTest::newRow("data") << QByteArray(R"({"data": )") + two + "}" << 2;
        QTest::newRow("options") << QByteArray(R"({"options": )") + two + "}" << 2;
        // A list under any other key, or an empty list, gives no rows.
        QTest::newRow("none of them") << QByteArray(R"({"phones": []})") << 0;
        QTest::newRow("empty list") << QByteArray("[]") << 0;
    }
    void optionsInEachReplyShape()
    {
        QFETCH(QByteArray, reply);
        QFETCH(int, rows);
        env->server.on("GET", "/sales/7/items/71/replacement-options",
                       Reply::raw(200, reply, "application/json"));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); }));
        // One radio button per option.
        QCOMPARE(screen->findChildren<QRadioButton *>().size(), rows);
        if (rows == 0) {
            // With no options a label says so instead.
            QCOMPARE(testing::find<QLabel>(screen, "noPhones")->text(),
                     QStringLiteral("No phones in stock"));
            return;
        }
        auto *first = testing::find<QWidget>(screen, "option_0");
        QCOMPARE(testing::find<QLabel>(first, "optionTitle")->text(), QStringLiteral("Galaxy A15"));
        // The subtitle is the IMEI, two spaces, then the price with thousands separators and two
        // decimals.
        QCOMPARE(testing::find<QLabel>(first, "optionSubtitle")->text(),
                 QStringLiteral("352915110000018  ₹17,999.00"));
        // With no IMEI and no price the second option still gets the two spaces and ₹0.00.
        QCOMPARE(testing::find<QLabel>(testing::find<QWidget>(screen, "option_1"), "optionSubtitle")
                     ->text(),
                 QStringLiteral("  ₹0.00"));
    }

    void replacePostsTheExactBody()
    {
        // The second option has no imei_id but a text id, "u-56".
        env->server.on("GET", "/sales/7/items/71/replacement-options",
                       Reply::json(json::array{json::object{{"imei_id", 55}, {"name", "A"}},
                                               json::object{{"id", "u-56"}, {"name", "B"}}}));
        // The server answers with no body at all: the replacement still counts as done.
        env->server.on("POST", "/sales/7/items/71/replace", Reply::empty(204));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); }));
        testing::find<QRadioButton>(testing::find<QWidget>(screen, "option_1"), "optionRadio")
            ->click();
        // Marks the old phone "in_stock" instead of the default.
        testing::find<PillChoice>(screen, "oldStatus")->option(QStringLiteral("in_stock"))->click();
        testing::find<Field>(screen, "reason")->setText(QStringLiteral("  Dead on arrival "));
        testing::find<Field>(screen, "priceDifference")->setText(QStringLiteral("-500"));
        button(screen, "replaceButton")->click();

        QVERIFY(testing::waitUntil([&] { return closedWith.has_value(); }));
        QCOMPARE(*closedWith, json::value(true));
        const auto posts = env->server.requests("POST", "/sales/7/items/71/replace");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(json::serialize(posts.first().json()),
                 normal(R"({"new_imei_id":"u-56","old_status":"in_stock",)"
                        R"("reason":"Dead on arrival","price_difference":-500})"));
        QCOMPARE(testing::waitForToast(navigator), QStringLiteral("Phone replaced"));
    }

    void priceDifference_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("sent");
        QTest::newRow("minus five hundred") << "-500" << QByteArray("-500");
        // A typographic minus sign is read like "-".
        QTest::newRow("typographic minus") << "−250" << QByteArray("-250");
        // A leading "+" is dropped: "+99.5" goes out as 99.5.
        QTest::newRow("plus decimal") << "+99.5" << QByteArray("99.5");
        // Letters or nothing typed send 0.
        QTest::newRow("letters") << "abc" << QByteArray("0");
        QTest::newRow("empty") << "" << QByteArray("0");
    }
    void priceDifference()
    {
        QFETCH(QString, typed);
        QFETCH(QByteArray, sent);
        // An empty options list, so nothing is chosen.
        env->server.on("GET", "/sales/7/items/71/replacement-options", Reply::json(json::array{}));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); }));
        testing::find<Field>(screen, "priceDifference")->setText(typed);
        QCOMPARE(json::serialize(screen->requestBody().at("price_difference")), normal(sent));
        // With nothing picked, old_status defaults to "defective" and new_imei_id is null.
        QCOMPARE(screen->requestBody().at("old_status"), json::value("defective"));
        QCOMPARE(screen->requestBody().at("new_imei_id"), json::value());
    }

    void replaceWithoutAChoiceSendsNothing()
    {
        env->server.on("GET", "/sales/7/items/71/replacement-options",
                       Reply::json(json::array{json::object{{"imei_id", 55}}}));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); }));
        button(screen, "replaceButton")->click();
        // Without a chosen phone nothing is posted and a notice asks for one.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Select the replacement phone"));
        QCOMPARE(env->server.count("POST", "/sales/7/items/71/replace"), 0);
    }

    void replaceFailureKeepsEverything()
    {
        env->server.on("GET", "/sales/7/items/71/replacement-options",
                       Reply::json(json::array{json::object{{"imei_id", 55}}}));
        // A 422 whose new_imei_id error is "Sold.".
        env->server.on("POST", "/sales/7/items/71/replace",
                       Reply::json(json::object{{"message", "That phone is sold."},
                                                {"errors", json::object{{"new_imei_id",
                                                                         json::array{"Sold."}}}}},
                                   422));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); }));
        // With only one option, the first radio button is the one to click.
        testing::find<QRadioButton>(screen, "optionRadio")->click();
        button(screen, "replaceButton")->click();
        // The notice shows the field error "Sold.", not the top-level message.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Sold."));
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
        QVERIFY(!closedWith.has_value());
        // The chosen phone is kept after the failure.
        QCOMPARE(screen->chosen(), json::value(55));
        QCOMPARE(button(screen, "replaceButton")->text(), QStringLiteral("Replace"));
    }

    void choicesSurviveAReloadOfTheOptions()
    {
        env->server.on(
            "GET", "/sales/7/items/71/replacement-options",
            Reply::json(json::array{json::object{{"imei_id", 55}}, json::object{{"imei_id", 56}}}));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        QVERIFY(testing::waitUntil([&] { return !screen->loader()->isLoading(); }));
        testing::find<QRadioButton>(testing::find<QWidget>(screen, "option_1"), "optionRadio")
            ->click();
        testing::find<Field>(screen, "reason")->setText(QStringLiteral("Heating"));
        // Loads the options again and waits for it to finish.
        testing::await(screen->loader()->reload());
        QVERIFY(
            testing::find<QRadioButton>(testing::find<QWidget>(screen, "option_1"), "optionRadio")
                ->isChecked());
        QCOMPARE(testing::find<Field>(screen, "reason")->text(), QStringLiteral("Heating"));
    }

    void optionsFailureShowsRetry()
    {
        env->server.on("GET", "/sales/7/items/71/replacement-options",
                       Reply::error(500, QStringLiteral("Stock is offline.")));
        auto *screen = push(new ReplaceScreen(json::value(7), item(71, 17999, 1)));
        // A failed options load leaves an error on the loader.
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        // The replace button is not built while the options could not be loaded.
        QVERIFY(!button(screen, "replaceButton"));
    }
};

QTEST_MAIN(TestReturnScreen)
#include "tst_return_screen.moc"
