// The invoice detail over real HTTP against the fake server: what a bill shows, collecting a
// balance (the exact request, the reload and the bottom bar afterwards), the customer's links,
// what staff may not do, and the screens it opens.

#include "base/format.h"
#include "components/drop.h"
#include "components/field.h"
#include "kit/loader.h"
#include "screens/bill_viewer/bill_viewer_screen.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/links.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/close_guard.h"
#include "ui/nav.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Builds one sold phone line. Its id 71 is the item id that the replace test expects in the
// replacement-options path. It carries two IMEIs, and the screen is expected to show only imei1 in
// its chip. A line with an IMEI (or an imei_id) is the kind that gets the item menu.
json::object phoneItem()
{
    // The tax split is 18% shared equally: 15253.39 × 0.09 = 1372.805, which appears as 1372.81
    // and 1372.80. Together with the taxable value they make 17999.00, the line total.
    return json::object{
        {"id", 71},
        {"product", json::object{{"type", "mobile"}, {"name", "Galaxy A15 5G"}}},
        {"imei", json::object{{"imei1", "352915114340683"}, {"imei2", "352915114340691"}}},
        {"imei_id", 5003},
        {"qty", 1},
        {"rate", 17999},
        {"discount", 0},
        {"gst_percent", 18},
        {"cgst", 1372.81},
        {"sgst", 1372.8},
        {"total", 17999}};
}

// Builds the base bill that most tests serve. Any key in `extra` replaces the base key of the same
// name, and new keys are added. For example, `sale({{"due", 0}})` keeps everything else and
// settles the balance.
json::object sale(json::object extra = {})
{
    // The amounts agree with each other: total 17999 − paid 5000 = due 12999. That is why the bar
    // reads "Collect ₹12,999.00" on a plain load.
    json::object s{{"id", 7},
                   {"invoice_no", "SM/25-26/0142"},
                   {"invoice_date", "2025-03-05"},
                   {"status", "partial"},
                   {"customer", json::object{{"id", 13},
                                             {"name", "Nikhil Traders"},
                                             {"mobile", "9765432109"},
                                             {"gstin", "27AAKFN4521M1ZY"},
                                             {"address", "Market Yard, Pune"},
                                             {"state_code", "27"}}},
                   {"items", json::array{phoneItem()}},
                   {"payments", json::array{json::object{{"mode", "cash"},
                                                         {"amount", 5000},
                                                         {"reference", "Counter"},
                                                         {"date", "2025-03-05"}}}},
                   {"total", 17999},
                   {"paid", 5000},
                   {"due", 12999},
                   {"taxable", 15253.39},
                   {"cgst", 1372.81},
                   {"sgst", 1372.8},
                   {"round_off", 0}};
    // Each extra key overwrites the base value whole. Nested objects such as customer are
    // replaced, not merged.
    for (const auto &kv : extra)
        s[kv.key()] = kv.value();
    return s;
}

// JSON text in the form the client writes it (key order kept, 15 and 15.5 distinct).
QByteArray normal(const QByteArray &jsonText)
{
    // Both sides of a body comparison go through the client's own serializer. A hand-written
    // expectation then matches only on content and key order, not on spacing.
    return json::serialize(json::parse(jsonText));
}

QString text(const QWidget *root, const QString &name)
{
    const auto *l = testing::find<QLabel>(root, name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Reads the summary rows as "label=value" strings, in the order `findChildren` returns the direct
// children of summaryBox. Children without a sumLabel property are skipped, so spacers and other
// widgets do not count as rows.
QStringList sumLabels(const QWidget *screen)
{
    QStringList out;
    // With no summaryBox at all, the list stays empty and the row comparison fails rather than
    // crashing.
    if (auto *box = testing::find<QWidget>(screen, QStringLiteral("summaryBox"))) {
        for (QWidget *w : box->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            const QString label = w->property("sumLabel").toString();
            if (!label.isEmpty())
                out << label + u'=' + w->property("sumValue").toString();
        }
    }
    return out;
}

// Finds the visible collect dialog, or gives null. It covers both ways the dialog can sit: as a
// child of a visible top-level window, or as a top-level window of its own.
QDialog *collectDialog()
{
    // The first match wins. Tests that expect no dialog rely on this giving null once the dialog
    // is hidden, not only once it is deleted.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->isVisible())
            if (auto *d = w->findChild<QDialog *>(QStringLiteral("collectDialog")))
                if (d->isVisible())
                    return d;
        // The dialog itself must also be visible. A hidden dialog kept for later reuse must not
        // count as open.
        if (auto *d = qobject_cast<QDialog *>(w);
            d && d->objectName() == "collectDialog" && d->isVisible())
            return d;
    }
    return nullptr;
}

// The question before closing the window, once it shows.
QDialog *closeQuestion()
{
    // `found` keeps the last matching dialog of a pass and is never cleared. Once set, the wait
    // ends.
    QDialog *found = nullptr;
    // The wait's outcome is not checked here. Callers test the returned pointer instead, which is
    // null if the question never showed.
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w);
                d && d->isVisible() && d->objectName() == QLatin1String("confirmDialog"))
                found = d;
        return found != nullptr;
    });
    return found;
}

// Assumes the dialog has a dialogText label. Callers only pass the dialog returned by
// `closeQuestion`.
QString questionText(const QDialog *dialog)
{
    return dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text();
}

} // namespace

// Each test builds its own navigator and screen against the fake server in `env`. The server is
// reset in `init`, so routes and request counts from one test never leak into the next.
class TestInvoiceScreen : public QObject {
    Q_OBJECT
    testing::Env env;
    // URLs handed to the launcher, in the order the buttons asked for them. Nothing is really
    // opened.
    QList<QUrl> launched;
    // Replaced on every `open()` call. Tests read its depth and top to see what a button pushed or
    // replaced.
    nav::Navigator *navigator = nullptr;

    // The default id 7 matches the /sales/7 route that `serve` registers. Pass `justCreated` to
    // get the banner. Pass `waitForLoad` false when the load is held or fails, since the wait
    // would otherwise time out.
    InvoiceScreen *open(json::value id = json::value(7), bool justCreated = false,
                        bool waitForLoad = true)
    {
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 412, 915);
        auto *screen = new InvoiceScreen(std::move(id), justCreated);
        navigator->push(screen);
        // `QVERIFY` returns from the function it is in, and that must be a void function. The
        // immediately called lambda gives it one. On a failed wait the test is marked failed, but
        // `screen` is still returned.
        if (waitForLoad)
            [&] { QVERIFY(testing::waitUntil([&] { return screen->sale().has_value(); })); }();
        return screen;
    }

    // The record is wrapped in a "data" object, the envelope the screen is expected to unwrap.
    void serve(json::object record)
    {
        env->server.on("GET", "/sales/7", Reply::json(json::object{{"data", record}}));
    }

private Q_SLOTS:
    // Set once for the whole run. It answers true, so the screen treats every link as opened while
    // the URL is only recorded.
    void initTestCase()
    {
        sales::setLauncher([this](const QUrl &url) {
            launched << url;
            return true;
        });
    }
    void init()
    {
        // Routes and counts start empty each test. Tests that never call `serve` get whatever the
        // fake server answers for an unknown route.
        env->reset();
        launched.clear();
        // Owners see the return button and item menus. `staffSeesNoReturnAndNoReplace` overrides
        // this to staff.
        Shop::role = QStringLiteral("owner");
        // The payment modes are listed in this order: cash, upi, card. The collect test picks
        // index 1 and expects "upi" in the posted body. State code 27 resolves to the state name
        // shown on the customer's fourth line.
        Meta::data = json::object{
            {"payment_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}},
                                          json::object{{"key", "upi"}, {"label", "UPI"}},
                                          json::object{{"key", "card"}, {"label", "Card"}}}},
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}}}}};
    }
    // Clears the recorder, so no later code calls into a destroyed test object.
    void cleanupTestCase() { sales::setLauncher({}); }

    void loadsTheSaleByItsId()
    {
        serve(sale());
        // The id is given as text. The request must still go to /sales/7, and only once.
        InvoiceScreen *screen = open(json::value("7"));
        QCOMPARE(env->server.count("GET", "/sales/7"), 1);
        QCOMPARE(text(screen, "invoiceNo"), QStringLiteral("SM/25-26/0142"));
        QCOMPARE(text(screen, "invoiceDate"), QStringLiteral("05 Mar 2025"));
        QCOMPARE(text(screen, "total"), QStringLiteral("₹17,999.00"));
        QCOMPARE(text(screen, "paidCell"), QStringLiteral("₹5,000.00"));
        QCOMPARE(text(screen, "customerName"), QStringLiteral("Nikhil Traders"));
        QCOMPARE(text(screen, "customerLine_0"), QStringLiteral("+91 9765432109"));
        QCOMPARE(text(screen, "customerLine_1"), QStringLiteral("GSTIN 27AAKFN4521M1ZY"));
        QCOMPARE(text(screen, "customerLine_3"), QStringLiteral("Maharashtra"));
        QCOMPARE(text(screen, "initials"), QStringLiteral("NT"));
        QCOMPARE(text(screen, "imeiChip"), QStringLiteral("IMEI 352915114340683"));
        QCOMPARE(text(screen, "paymentMode"), QStringLiteral("Cash"));
        QCOMPARE(text(screen, "paymentSub"), QStringLiteral("Counter • 05 Mar 2025"));
        // Without `justCreated`, there is no banner.
        QVERIFY(!testing::find<QWidget>(screen, "createdBanner"));
    }

    // The bill scrolls by the page keys wherever the keyboard is on the screen, which keeps it
    // where it was: on the bottom bar, on an action, on the customer's call button.
    void pageKeysScrollTheBill_data()
    {
        // Holds the object name of the widget that takes focus before the keys are pressed.
        QTest::addColumn<QString>("on");
        QTest::newRow("main button") << "mainButton";
        QTest::newRow("return") << "returnButton";
        QTest::newRow("view bill") << "viewBillButton";
        QTest::newRow("call") << "callButton";
    }
    void pageKeysScrollTheBill()
    {
        QFETCH(QString, on);
        json::array items;
        // Twelve lines with distinct ids 100 to 111 make the bill taller than one page. The scroll
        // bar's maximum then exceeds its page step, which is checked below.
        for (int i = 0; i < 12; ++i) {
            json::object item = phoneItem();
            item["id"] = 100 + i;
            items.push_back(item);
        }
        serve(sale(json::object{{"items", items}}));
        InvoiceScreen *screen = open();
        QWidget *window = screen->window();
        // The window must be active, or the key clicks never reach the focused control.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto *control = testing::find<QWidget>(screen, on);
        QVERIFY(control);
        control->setFocus(Qt::TabFocusReason);
        QVERIFY(control->hasFocus());
        auto *scroll = testing::find<QScrollArea>(screen, "invoiceScroll");
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->maximum() > bar->pageStep());
        QCOMPARE(bar->value(), 0);
        // PageDown moves the bar by some amount. That value is kept as `page`, so the arrow keys
        // can be checked against it: Down goes past it, and Up returns exactly to it.
        QTest::keyClick(control, Qt::Key_PageDown);
        const int page = bar->value();
        QVERIFY(page > 0);
        QTest::keyClick(control, Qt::Key_Down);
        QVERIFY(bar->value() > page);
        QTest::keyClick(control, Qt::Key_Up);
        QCOMPARE(bar->value(), page);
        // End goes to the maximum and Home to zero. The focus check at the end proves the keys
        // scrolled the bill without moving the keyboard.
        QTest::keyClick(control, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(control, Qt::Key_PageUp);
        QVERIFY(bar->value() < bar->maximum());
        QTest::keyClick(control, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QVERIFY(control->hasFocus());
    }

    void justCreatedShowsTheBanner()
    {
        serve(sale());
        InvoiceScreen *screen = open(json::value(7), true);
        // The banner repeats the bill total in the same currency format as the total label.
        QCOMPARE(text(screen, "createdText"), QStringLiteral("Bill created · ₹17,999.00"));
    }

    void dueAmountAndBar_data()
    {
        // The record holds only the due-related keys and status. The test merges it over a sale
        // with "due" removed, so these keys alone decide the balance.
        QTest::addColumn<QString>("record"); // the due keys and status, as JSON
        QTest::addColumn<QString>("dueCell");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("mainButton");
        // A null "due" falls back to balance_due: 250 gives "₹250.00". An empty status then takes
        // its pill from the balance (orange DUE).
        QTest::newRow("due null, balance_due 250")
            << R"({"due": null, "balance_due": 250, "status": ""})"
            << "₹250.00"
            << "DUE"
            << "orange"
            << "Collect ₹250.00";
        // A present "due" of 0 wins over balance_due 250. The bill counts as paid, and the main
        // button starts a new bill.
        QTest::newRow("due 0 wins over balance_due")
            << R"({"due": 0, "balance_due": 250, "status": ""})"
            << "₹0.00"
            << "PAID"
            << "green"
            << "New Bill";
        // A numeric string is parsed, so "1200.50" shows as ₹1,200.50.
        QTest::newRow("due as text") << R"({"due": "1200.50", "status": "partial"})"
                                     << "₹1,200.50"
                                     << "PARTIAL"
                                     << "orange"
                                     << "Collect ₹1,200.50";
        // A settled return keeps its own status word in the pill, with the green tone of a paid
        // bill.
        QTest::newRow("returned and settled") << R"({"due": 0, "status": "returned"})"
                                              << "₹0.00"
                                              << "RETURNED"
                                              << "green"
                                              << "New Bill";
        // Underscores in the status become spaces, and the text is upper-cased: part_paid gives
        // PART PAID.
        QTest::newRow("status with underscore") << R"({"due": 10, "status": "part_paid"})"
                                                << "₹10.00"
                                                << "PART PAID"
                                                << "orange"
                                                << "Collect ₹10.00";
        // Less than a paisa shows as ₹0.00: nothing is owed.
        QTest::newRow("due below a paisa") << R"({"due": 0.004, "status": ""})"
                                           << "₹0.00"
                                           << "PAID"
                                           << "green"
                                           << "New Bill";
    }
    // Fetches the row's record, due cell, pill text, pill tone and main-button label.
    void dueAmountAndBar()
    {
        QFETCH(QString, record);
        QFETCH(QString, dueCell);
        QFETCH(QString, pill);
        QFETCH(QString, tone);
        QFETCH(QString, mainButton);
        json::object s = sale();
        // Erased before merging, so rows that omit "due" really lack the key, rather than
        // inheriting 12999 from the base sale.
        s.erase("due");
        const json::value parsed = json::parse(record);
        for (const auto &kv : parsed.as_object())
            s[kv.key()] = kv.value();
        serve(s);
        InvoiceScreen *screen = open();
        QCOMPARE(text(screen, "dueCell"), dueCell);
        QCOMPARE(text(screen, "statusPill"), pill);
        // The tone is a dynamic property on the pill label, read here as the style's input.
        QCOMPARE(testing::find<QLabel>(screen, "statusPill")->property("tone").toString(), tone);
        QCOMPARE(screen->bar()->mainButton()->text(), mainButton);
    }

    void collectPostsTheExactBodyAndReloads()
    {
        // Counts GETs of the bill. The first answer is the base sale and every later one is the
        // paid-down record, so a reload is visible both in the count and in the numbers.
        int loads = 0;
        env->server.on("GET", "/sales/7", [&loads](const fake::Request &) {
            ++loads;
            // After the payment the server reports the smaller balance.
            return Reply::json(loads == 1 ? sale() : sale({{"paid", 7000}, {"due", 10999}}));
        });
        env->server.on("POST", "/sales/7/payments",
                       Reply::json(json::object{{"message", "Payment recorded"}}, 201));
        InvoiceScreen *screen = open();
        QCOMPARE(screen->bar()->mainButton()->text(), QStringLiteral("Collect ₹12,999.00"));

        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        auto *amount = testing::find<Field>(dialog, "collectAmount");
        // The amount starts from the due, written without decimals for a whole number.
        QCOMPARE(amount->text(), QStringLiteral("12999"));
        auto *mode = testing::find<Drop>(dialog, "collectMode");
        QCOMPARE(common::str(mode->value()), QStringLiteral("cash"));
        // `setCurrentIndex` alone does not emit `activated`, which Qt reserves for user choices.
        // The signal is emitted by hand so the Drop takes the new mode, upi.
        mode->combo()->setCurrentIndex(1);
        Q_EMIT mode->combo()->activated(1);
        amount->setText(QStringLiteral("2000"));
        // Leading and trailing blanks are typed on purpose. The body must carry the reference
        // trimmed.
        testing::find<Field>(dialog, "collectReference")->setText(QStringLiteral("  UTR 4183 "));
        testing::find<QPushButton>(dialog, "collectSave")->click();

        // Waits for the reload that follows a successful post, which is the second GET.
        QVERIFY(testing::waitUntil([&] { return loads == 2; }));
        const auto posts = env->server.requests("POST", "/sales/7/payments");
        QCOMPARE(posts.size(), 1);
        // The amount typed as text "2000" goes out as the number 2000, and key order is mode,
        // amount, reference.
        QCOMPARE(json::serialize(posts.first().json()),
                 normal(R"({"mode":"upi","amount":2000,"reference":"UTR 4183"})"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Payment recorded"));
        // `dueOf` reads the reloaded record. The wait guards against checking the bar before the
        // new record is applied.
        QVERIFY(testing::waitUntil([&] { return sales::dueOf(*screen->sale()) == 10999; }));

        // The bar's label and its action both follow the reloaded record.
        QCOMPARE(screen->bar()->mainButton()->text(), QStringLiteral("Collect ₹10,999.00"));
        QCOMPARE(text(screen, "dueCell"), QStringLiteral("₹10,999.00"));
        // Opening the dialog again must start from the new due and reset the mode to cash, not
        // keep upi from the last payment.
        screen->bar()->mainButton()->click();
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        QCOMPARE(testing::find<Field>(dialog, "collectAmount")->text(), QStringLiteral("10999"));
        QCOMPARE(common::str(testing::find<Drop>(dialog, "collectMode")->value()),
                 QStringLiteral("cash"));
        testing::find<QPushButton>(dialog, "collectCancel")->click();
    }

    void settledAfterPaymentTurnsTheBarToNewBill()
    {
        // The second load reports the bill fully paid: paid 17999, due 0.
        int loads = 0;
        env->server.on("GET", "/sales/7", [&loads](const fake::Request &) {
            ++loads;
            return Reply::json(
                loads == 1 ? sale() : sale({{"paid", 17999}, {"due", 0}, {"status", "paid"}}));
        });
        // An empty 204 reply still counts as a recorded payment and leads to a reload.
        env->server.on("POST", "/sales/7/payments", Reply::empty(204));
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        // Saved without edits, so the body holds the defaults: cash and the full due of 12999.
        // There is no reference key, because none was typed.
        testing::find<QPushButton>(dialog, "collectSave")->click();
        QVERIFY(testing::waitUntil([&] { return loads == 2; }));
        QVERIFY(testing::waitUntil(
            [&] { return screen->bar()->mainButton()->text() == QStringLiteral("New Bill"); }));
        QCOMPARE(json::serialize(env->server.requests("POST", "/sales/7/payments").first().json()),
                 normal(R"({"mode":"cash","amount":12999})"));
    }

    void paymentBody_data()
    {
        // The `paymentBody` inputs as typed, and the exact body expected for them.
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QByteArray>("body");
        // An empty amount becomes 0 in the body. The dialog's own check stops that case before
        // sending, as `collectAnswersAmountsThatAreNoNumber` shows.
        QTest::newRow("empty amount") << ""
                                      << "" << QByteArray(R"({"mode":"cash","amount":0})");
        // A reference of only blanks is left out entirely, not sent as an empty string.
        QTest::newRow("blank reference") << "15"
                                         << "   " << QByteArray(R"({"mode":"cash","amount":15})");
        // "15.50" becomes the number 15.5. `normal` keeps it distinct from 15, so the comparison
        // is exact.
        QTest::newRow("decimal") << "15.50"
                                 << "R1"
                                 << QByteArray(R"({"mode":"cash","amount":15.5,"reference":"R1"})");
    }
    void paymentBody()
    {
        QFETCH(QString, amount);
        QFETCH(QString, reference);
        QFETCH(QByteArray, body);
        QCOMPARE(
            json::serialize(InvoiceScreen::paymentBody(QStringLiteral("cash"), amount, reference)),
            normal(body));
    }

    void collectStartsFromTheDueTextAsSent()
    {
        // The due arrives as text. The dialog must show it exactly as sent ("15.00"), not
        // reformatted to "15".
        serve(sale({{"due", "15.00"}}));
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        QCOMPARE(testing::find<Field>(dialog, "collectAmount")->text(), QStringLiteral("15.00"));
        testing::find<QPushButton>(dialog, "collectCancel")->click();
    }

    void cancellingTheDialogSendsNothing()
    {
        serve(sale());
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        // `reject()` is what Escape or Cancel would do.
        dialog->reject();
        QVERIFY(testing::settle());
        // No post, and no reload either: the single GET is the first load.
        QCOMPARE(env->server.count("POST", "/sales/7/payments"), 0);
        QCOMPARE(env->server.count("GET", "/sales/7"), 1);
    }

    void collectAnswersAmountsThatAreNoNumber_data()
    {
        // Holds the amount typed into the dialog and the error text expected under it.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("answer");
        // A thousands comma is not accepted as a separator. "1,500" is refused, not read as 1500.
        QTest::newRow("grouping comma") << "1,500"
                                        << "Enter a number";
        QTest::newRow("letters") << "abc"
                                 << "Enter a number";
        // A negative amount gets a different answer than a non-number.
        QTest::newRow("below zero") << "-200"
                                    << "Enter 0 or more";
        // Nothing to record, which would yet say "Payment recorded".
        QTest::newRow("under a paisa") << "0.004"
                                       << "Enter an amount";
        // Zero and empty get the same answer as an amount under a paisa: all three would post
        // nothing of value.
        QTest::newRow("zero") << "0"
                              << "Enter an amount";
        QTest::newRow("empty") << ""
                               << "Enter an amount";
    }
    void collectAnswersAmountsThatAreNoNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, answer);
        serve(sale());
        // Answers a valid post with an empty object and status 201. The toast then falls back to
        // "Payment recorded", since the reply has no message.
        env->server.on("POST", "/sales/7/payments", Reply::json(json::object{}, 201));
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        auto *amount = testing::find<Field>(dialog, "collectAmount");
        amount->setText(typed);
        // The save is refused on the spot. There is no request, so the checks below need no
        // waiting.
        testing::find<QPushButton>(dialog, "collectSave")->click();
        // Nothing is recorded as 0: the dialog stays open with the answer under the amount.
        QVERIFY(dialog->isVisible());
        QCOMPARE(amount->errorText(), answer);
        QCOMPARE(env->server.count("POST", "/sales/7/payments"), 0);
        QCOMPARE(testing::toastText(screen), QString());
        // The same dialog stays usable after the refusal. Correcting the amount posts once with
        // 1500.
        amount->setText(QStringLiteral("1500"));
        testing::find<QPushButton>(dialog, "collectSave")->click();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Payment recorded"));
        QCOMPARE(json::serialize(env->server.requests("POST", "/sales/7/payments").first().json()),
                 normal(R"({"mode":"cash","amount":1500})"));
    }

    // The `collecting()` state spans the dialog and the request after it. While it is set,
    // main-button clicks neither open a second dialog nor send a second payment.
    void collectPressedAgainWhileThePaymentIsOut()
    {
        serve(sale());
        // The server takes the payment and then the connection ends without an answer: the
        // outcome is unknown.
        fake::Gate payment = env->server.hold("POST", "/sales/7/payments", Reply::drop());
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        // Pressed again while the dialog is open: no second dialog.
        screen->bar()->mainButton()->click();
        QVERIFY(screen->collecting());
        testing::find<QPushButton>(dialog, "collectSave")->click();
        // Checks that the request really reached the server before the extra clicks are made.
        QVERIFY(payment.waitForArrival());
        QVERIFY(screen->collecting());
        // Two more clicks while the post is out. Neither may reopen the dialog.
        screen->bar()->mainButton()->click();
        screen->bar()->mainButton()->click();
        QVERIFY(!collectDialog());
        payment.release();
        // A dropped connection gives a warning that the payment may have gone through. It does not
        // give the generic failure text.
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("No answer from the server. The payment may have been recorded: "
                                "check the bill before collecting again."));
        QVERIFY(testing::waitUntil([&] { return !screen->collecting(); }));
        QCOMPARE(env->server.count("POST", "/sales/7/payments"), 1);
        QVERIFY(!collectDialog());
        QCOMPARE(env->server.count("GET", "/sales/7"), 1); // nothing known, nothing reloaded
    }

    // A gateway's answer in the server's place may follow a payment the server recorded: no
    // dialog comes back ready to post it again, the notice says to check the bill, and the bill
    // is read again.
    void aGatewayAnswerIsAnUnknownOutcome_data()
    {
        // Holds the gateway status that replaces the server's answer to the payment post.
        QTest::addColumn<int>("status");
        QTest::newRow("502") << 502;
        QTest::newRow("503") << 503;
        QTest::newRow("504") << 504;
    }
    void aGatewayAnswerIsAnUnknownOutcome()
    {
        QFETCH(int, status);
        serve(sale());
        // The body carries a message, but the check below expects the screen's own unknown-outcome
        // text instead.
        env->server.on("POST", "/sales/7/payments",
                       Reply::json(json::object{{"message", "Bad gateway"}}, status));
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        testing::find<QPushButton>(dialog, "collectSave")->click();
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("The server may have recorded the payment: check the bill before "
                                "collecting again."));
        // Unlike a dropped connection, a gateway answer leads to a second GET so the bill shows
        // whatever was recorded.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales/7") == 2; }));
        QVERIFY(testing::waitUntil([&] { return !screen->collecting(); }));
        QVERIFY(!collectDialog());
        QCOMPARE(env->server.count("POST", "/sales/7/payments"), 1);
    }

    // The window closed while a payment is out, and then the payment refused: the question
    // stays in front, now naming the payment typed, and the dialog waits behind it. "Stay" brings
    // the dialog back with the amount and the refusal under it; "Close" closes the window, and
    // nothing more is sent.
    void aRefusedPaymentWaitsBehindTheCloseQuestion_data()
    {
        // True picks the question's stay button, false its close button.
        QTest::addColumn<bool>("stay");
        QTest::newRow("stay") << true;
        QTest::newRow("close") << false;
    }
    void aRefusedPaymentWaitsBehindTheCloseQuestion()
    {
        QFETCH(bool, stay);
        const QString refusal = QStringLiteral("Amount exceeds the balance.");
        serve(sale());
        // The refusal arrives as status 422. It has a general message and the same text under
        // "errors.amount", which is where the field error comes from.
        fake::Gate payment = env->server.hold(
            "POST", "/sales/7/payments",
            Reply::json(
                json::object{{"message", json::js(refusal)},
                             {"errors", json::object{{"amount", json::array{json::js(refusal)}}}}},
                422));
        InvoiceScreen *screen = open();
        QPointer<QWidget> window = screen->window();
        // Closing only hides the window, so `isVisible` can be checked afterwards. The QPointer
        // still catches any deletion.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        closeGuard::install(window);
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        testing::find<Field>(dialog, "collectAmount")->setText(QStringLiteral("1500"));
        testing::find<QPushButton>(dialog, "collectSave")->click();
        QVERIFY(payment.waitForArrival());

        // With a payment out, the guard refuses the close and asks instead.
        QVERIFY(!window->close());
        QDialog *ask = closeQuestion();
        QVERIFY(ask);
        QVERIFY2(questionText(ask).contains(QStringLiteral("still on its way")),
                 qPrintable(questionText(ask)));
        payment.release();
        // After the refusal, the question names the amount typed, formatted from "1500" as
        // ₹1,500.00.
        const QString named = QStringLiteral("Close Velmora? The payment of ₹1,500.00 you typed "
                                             "was not recorded and will be lost.");
        QVERIFY2(testing::waitUntil([&] { return questionText(ask) == named; }),
                 qPrintable(questionText(ask)));
        // The collect dialog must not reappear over the question, and the question must remain the
        // active modal widget.
        QVERIFY(testing::settle());
        QVERIFY(!collectDialog());
        QVERIFY(ask->isVisible());
        QVERIFY(QApplication::activeModalWidget() == ask);

        // A real mouse click goes through the dialog's own button handling, not a direct call on
        // the dialog.
        QTest::mouseClick(testing::find<QPushButton>(ask, stay ? "cancelButton" : "yesButton"),
                          Qt::LeftButton);
        if (stay) {
            // Staying restores the dialog with the typed amount intact. The refusal shows under
            // the field instead of being lost with the toast.
            QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
            auto *amount = testing::find<Field>(dialog, "collectAmount");
            QCOMPARE(amount->text(), QStringLiteral("1500"));
            QCOMPARE(amount->errorText(), refusal);
            QVERIFY(window->isVisible());
            testing::find<QPushButton>(dialog, "collectCancel")->click();
        } else {
            QVERIFY(testing::waitUntil([&] { return !window->isVisible(); }));
            QVERIFY(testing::settle());
            QVERIFY(!collectDialog());
        }
        // Either way the collecting state ends, and only the one post was ever sent.
        QVERIFY(testing::waitUntil([&] { return !screen->collecting(); }));
        QCOMPARE(env->server.count("POST", "/sales/7/payments"), 1);
    }

    void collectFailureShowsTheErrorAndKeepsTheRecord()
    {
        serve(sale());
        // An empty "errors" object gives no field error. The message alone reaches the toast.
        env->server.on("POST", "/sales/7/payments",
                       Reply::json(json::object{{"message", "Amount exceeds the balance."},
                                                {"errors", json::object{}}},
                                   422));
        InvoiceScreen *screen = open();
        screen->bar()->mainButton()->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] { return (dialog = collectDialog()) != nullptr; }));
        testing::find<QPushButton>(dialog, "collectSave")->click();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Amount exceeds the balance."));
        QVERIFY(testing::settle());
        // A refused payment changes nothing, so the bill is not read again.
        QCOMPARE(env->server.count("GET", "/sales/7"), 1);
    }

    void buttonsDoNothingBeforeTheFirstLoad()
    {
        // Keeps the first load pending, so the screen can be examined before any record exists.
        fake::Gate load = env->server.hold("GET", "/sales/7", Reply::json(sale()));
        InvoiceScreen *screen = open(json::value(7), false, false);
        QVERIFY(load.waitForArrival());
        // Before the load, the bar already has its resting look: "New Bill" and a visible return
        // button.
        QCOMPARE(screen->bar()->mainButton()->text(), QStringLiteral("New Bill"));
        QVERIFY(screen->bar()->returnButton()->isVisible());
        screen->bar()->mainButton()->click();
        screen->bar()->returnButton()->click();
        // Runs any queued pushes or dialogs, so the depth and dialog checks see what the clicks
        // would have done.
        testing::flushPostedEvents();
        // Neither click pushed a screen nor replaced the invoice.
        QCOMPARE(navigator->depth(), 1);
        QCOMPARE(navigator->top(), screen);
        QVERIFY(!collectDialog());
        load.release();
        QVERIFY(testing::waitUntil([&] { return screen->sale().has_value(); }));
        // Once the record arrives, the main button turns into a collect button for the due.
        QCOMPARE(screen->bar()->mainButton()->text(), QStringLiteral("Collect ₹12,999.00"));
    }

    void walkInCustomer()
    {
        json::object s = sale();
        // A null customer is treated as a walk-in: fixed name, initials "WC", and no call or chat
        // buttons, since there is no number.
        s["customer"] = nullptr;
        serve(s);
        InvoiceScreen *screen = open();
        QCOMPARE(text(screen, "customerName"), QStringLiteral("Walk-in customer"));
        QCOMPARE(text(screen, "initials"), QStringLiteral("WC"));
        QVERIFY(!testing::find<QPushButton>(screen, "callButton"));
        QVERIFY(!testing::find<QPushButton>(screen, "chatButton"));
    }

    void callAndChatOpenDigitsOnlyLinks_data()
    {
        // Holds the stored mobile, the text shown, and the call and chat URLs expected.
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("tel");
        QTest::addColumn<QString>("chat");
        QTest::newRow("ten digits") << "9765432109"
                                    << "+91 9765432109"
                                    << "tel:9765432109"
                                    << "https://wa.me/919765432109";
        // The displayed line keeps the number as typed, query included. Both links keep only the
        // digits, and the chat link adds the country code 91 in front.
        QTest::newRow("typed with blanks and a query") << "97654 32109?text=hi"
                                                       << "+91 97654 32109?text=hi"
                                                       << "tel:9765432109"
                                                       << "https://wa.me/919765432109";
    }
    void callAndChatOpenDigitsOnlyLinks()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, shown);
        QFETCH(QString, tel);
        QFETCH(QString, chat);
        json::object s = sale();
        s["customer"] = json::object{{"name", "Priya"}, {"mobile", json::js(mobile)}};
        serve(s);
        InvoiceScreen *screen = open();
        QCOMPARE(text(screen, "customerLine_0"), shown);
        testing::find<QPushButton>(screen, "callButton")->click();
        testing::find<QPushButton>(screen, "chatButton")->click();
        // Each click launches once, in the same order as the clicks.
        QCOMPARE(launched.size(), 2);
        QCOMPARE(launched.at(0).toString(), tel);
        QCOMPARE(launched.at(1).toString(), chat);
    }

    void staffSeesNoReturnAndNoReplace()
    {
        // A staff role hides return and the per-line replace menu, but collecting and new bills
        // stay open to staff.
        Shop::role = QStringLiteral("staff");
        serve(sale());
        InvoiceScreen *screen = open();
        QVERIFY(!screen->bar()->returnButton()->isVisible());
        QVERIFY(screen->bar()->mainButton()->isVisible());
        QVERIFY(!testing::find<QToolButton>(screen, "itemMenu"));
    }

    void itemLines()
    {
        // An accessory: 3 × 100 minus a discount of 20 gives the total of 280. One unit has come
        // back.
        json::object accessory{{"id", 72},       {"product_name", "Type-C Cable"},
                               {"qty", 3},       {"rate", 100},
                               {"discount", 20}, {"returned_qty", 1},
                               {"total", 280}};
        // No "product" object and no "qty": the title comes from "name", and the quantity counts
        // as 1.
        json::object idOnly{
            {"id", 73}, {"name", "Old stock phone"}, {"imei_id", 9}, {"rate", 5000}};
        // The string entry is not a line. It gets no tile, but it still counts in the heading
        // badge.
        serve(sale({{"items", json::array{accessory, "not a line", idOnly}}}));
        InvoiceScreen *screen = open();
        // Tiles are numbered by shown lines, so itemTile_1 is the third entry of the list and
        // itemTile_2 does not exist.
        auto *first = testing::find<QWidget>(screen, "itemTile_0");
        QCOMPARE(text(first, "qtyChip"), QStringLiteral("3 × ₹100.00"));
        QCOMPARE(text(first, "discChip"), QStringLiteral("Disc ₹20.00"));
        QCOMPARE(text(first, "returnedChip"), QStringLiteral("Returned 1"));
        QVERIFY(!testing::find<QLabel>(first, "imeiChip"));
        QVERIFY(!testing::find<QToolButton>(first, "itemMenu"));
        // A line without an IMEI or imei_id gets a non-phone icon and no item menu.
        QCOMPARE(testing::find<QLabel>(first, "lineIcon")->property("phone").toBool(), false);

        auto *second = testing::find<QWidget>(screen, "itemTile_1");
        QCOMPARE(text(second, "itemTitle"), QStringLiteral("Old stock phone"));
        QCOMPARE(text(second, "qtyChip"), QStringLiteral("1 × ₹5,000.00"));
        QVERIFY(!testing::find<QLabel>(second, "imeiChip"));
        // The imei_id alone is enough for the replace menu, though no IMEI chip can be shown
        // without the IMEI object.
        QVERIFY(testing::find<QToolButton>(second, "itemMenu"));
        QVERIFY(!testing::find<QWidget>(screen, "itemTile_2"));
        // The heading counts every entry of the list, as the server sent it.
        QCOMPARE(text(testing::find<QWidget>(screen, "head_Items"), "headBadge"),
                 QStringLiteral("(3)"));
    }

    void noItems()
    {
        serve(sale({{"items", json::array{}}}));
        InvoiceScreen *screen = open();
        QCOMPARE(text(testing::find<QWidget>(screen, "head_Items"), "headBadge"),
                 QStringLiteral("(0)"));
        // An empty list gives a zero badge and a placeholder label in place of tiles.
        QCOMPARE(text(screen, "noItems"), QStringLiteral("No items"));
    }

    void summaryRows_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("rows");
        // The taxable, CGST and SGST rows come first on every bill, and the paid and balance rows
        // come last. Only the rows between them vary.
        const QString base =
            QStringLiteral("Taxable value=₹15,253.39|CGST=₹1,372.81|SGST=₹1,372.80");
        const QString tail = QStringLiteral("Paid=₹5,000.00|Balance due=₹12,999.00");
        auto rows = [&](const QString &middle) {
            // Joined with "|" and split again. `rows({})` then gives just the first and last rows,
            // with no empty middle entry.
            QString all = base + u'|' + (middle.isEmpty() ? QString() : middle + u'|') + tail;
            return all.split(u'|');
        };
        QTest::newRow("plain") << "{}" << rows({});
        // An "exchange" object gives a deduction row labelled with the model.
        QTest::newRow("exchange map alone")
            << R"({"exchange": {"model": "Redmi Note 10", "value": 3500}})"
            << rows(QStringLiteral("Exchange Redmi Note 10=- ₹3,500.00"));
        // When "exchanges" is present, the single "exchange" is ignored. A list entry with no
        // model and a non-number value still gives a row: an empty model and ₹0.00.
        QTest::newRow("exchanges list wins")
            << R"({"exchange": {"model": "Ignored", "value": 1}, "exchanges": [{"model": "Vivo Y21", "value": "2500"}, {"value": "x"}]})"
            << rows(QStringLiteral("Exchange Vivo Y21=- ₹2,500.00|Exchange =- ₹0.00"));
        // A null or zero-valued round-off adds no row, even when the zero comes as text.
        QTest::newRow("round off null") << R"({"round_off": null})" << rows({});
        QTest::newRow("round off text zero") << R"({"round_off": "0.00"})" << rows({});
        // A negative round-off is written with the minus against the symbol ("-₹0.40"). Deductions
        // use "- " with a space.
        QTest::newRow("round off negative")
            << R"({"round_off": -0.4})" << rows(QStringLiteral("Round off=-₹0.40"));
        // `billed_by` may be an object with a name or a plain string. Both give the same row.
        QTest::newRow("billed by and discount")
            << R"({"billed_by": {"name": "Amit"}, "discount": 150})"
            << rows(QStringLiteral("Billed by=Amit|Discount=- ₹150.00"));
        QTest::newRow("billed by as text")
            << R"({"billed_by": "Ravi"})" << rows(QStringLiteral("Billed by=Ravi"));
    }
    void summaryRows()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, rows);
        json::object s = sale();
        // Removed so the base sale's zero round-off does not decide the rows. Each row alone
        // decides.
        s.erase("round_off");
        const json::value parsed = json::parse(extra);
        for (const auto &kv : parsed.as_object())
            s[kv.key()] = kv.value();
        serve(s);
        InvoiceScreen *screen = open();
        QCOMPARE(sumLabels(screen), rows);
        // The grand total is the record's total field, unchanged by exchange or discount rows.
        QCOMPARE(text(screen, "grandTotal"), QStringLiteral("₹17,999.00"));
    }

    void returnClosingWithTrueReloads()
    {
        serve(sale());
        // A return whose reply has no body still counts as saved.
        env->server.on("POST", "/sales/7/return", Reply::empty(204));
        InvoiceScreen *screen = open();
        // Opens the return screen. The wait below finds it on top of the navigator.
        screen->bar()->returnButton()->click();
        ReturnScreen *ret = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (ret = qobject_cast<ReturnScreen *>(navigator->top())) != nullptr; }));
        ret->step(0, +1);
        // Saving is called directly. The test then only waits for the return screen to close
        // itself.
        ret->_save();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        // Closing after a saved return leads the invoice to read the bill again.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales/7") == 2; }));
        QCOMPARE(env->server.count("POST", "/sales/7/return"), 1);
    }

    void replaceMenuOpensTheReplacementScreen()
    {
        serve(sale());
        // An empty list of options is enough to check which item's options are fetched: 71, the
        // phone line's id.
        env->server.on("GET", "/sales/7/items/71/replacement-options", Reply::json(json::array{}));
        InvoiceScreen *screen = open();
        auto *menu = testing::find<QToolButton>(screen, "itemMenu");
        QVERIFY(menu && menu->menu());
        // `trigger()` skips running the menu. `tst_counter_flow` covers the real click inside a
        // running menu.
        QAction *replace = menu->menu()->actions().value(0);
        QCOMPARE(replace->text(), QStringLiteral("Replace phone"));
        replace->trigger();
        QVERIFY(
            testing::waitUntil([&] { return qobject_cast<ReplaceScreen *>(navigator->top()); }));
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/sales/7/items/71/replacement-options") == 1;
        }));
        // Going back without replacing anything must not reload the bill.
        navigator->back();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/sales/7"), 1);
    }

    void newBillReplacesTheInvoice()
    {
        // A due of 0 makes the main button "New Bill".
        serve(sale({{"due", 0}}));
        env->server.on("GET", "/lookup", Reply::json(json::array{}));
        InvoiceScreen *screen = open();
        QPointer<InvoiceScreen> guard = screen;
        screen->bar()->mainButton()->click();
        QVERIFY(testing::waitUntil([&] { return qobject_cast<PosScreen *>(navigator->top()); }));
        // The counter screen takes the invoice's place rather than stacking on it, so the depth
        // stays 1.
        QCOMPARE(navigator->depth(), 1);
        // The invoice is deleted once replaced. The QPointer turns null at that point.
        QVERIFY(testing::waitUntil([&] { return guard.isNull(); }));
    }

    void viewBillOpensTheViewerInEachLayout()
    {
        serve(sale());
        InvoiceScreen *screen = open();
        // The thermal button opens the viewer in the thermal layout. The view-bill button opens it
        // in the other layout.
        testing::find<QToolButton>(screen, "thermalButton")->click();
        BillViewerScreen *viewer = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (viewer = qobject_cast<BillViewerScreen *>(navigator->top())); }));
        QVERIFY(viewer->thermal());
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        testing::find<QToolButton>(screen, "viewBillButton")->click();
        QVERIFY(testing::waitUntil(
            [&] { return (viewer = qobject_cast<BillViewerScreen *>(navigator->top())); }));
        QVERIFY(!viewer->thermal());
    }

    void loadFailureShowsRetryAndTheBarStaysInert()
    {
        // A 500 error on the first load leaves the screen with no record.
        env->server.on("GET", "/sales/7", Reply::error(500, QStringLiteral("Server error")));
        InvoiceScreen *screen = open(json::value(7), false, false);
        // The loader holds the error, which is where the retry is offered.
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        QVERIFY(!screen->sale());
        // With no record, the main button does nothing: no dialog opens and no screen is pushed.
        screen->bar()->mainButton()->click();
        QVERIFY(testing::settle());
        QCOMPARE(navigator->depth(), 1);
    }
};

// Creates the application object, runs every private slot of the test class in order, and exits
// with the number of failures.
QTEST_MAIN(TestInvoiceScreen)
#include "tst_invoice_screen.moc"
