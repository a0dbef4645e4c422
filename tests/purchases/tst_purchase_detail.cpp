// The purchase bill's detail against the fake server: what it shows, a payment to the supplier
// (the sheet, the running total sent, the bill read again just before it goes out and a payment
// recorded meanwhile elsewhere), deletion, a second press, and what the screen closes with.

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/decimal_field.h"
#include "components/kv.h"
#include "components/status_chip.h"
#include "kit/loader.h"
#include "screens/purchases/links.h"
#include "screens/purchases/pay_sheet.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/purchases/purchase_tile.h"
#include "session/meta.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/close_guard.h"
#include "ui/nav.h"
#include "ui/save_runner.h"
#include "ui/theme.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

// Parses a JSON text written in the test into a value. The fixtures below use raw string literals,
// so quotes and braces need no escaping.
json::value J(const char *text)
{
    return json::parse(QByteArray(text));
}

// Builds the standard record for bill 130, then lays each key of extra over it. The merge is
// shallow: an extra "items" or "supplier" replaces the whole nested value, and keys the base lacks
// are added. The figures agree with each other: 30,845 taxable plus 5,552.10 GST less 500 discount
// is 35,897.10, and 35,897.10 less the 20,000 paid leaves 15,897.10 due. The items list holds a
// full mobile line with three IMEI entries, a line with only a name, rate and amount, and a bare
// string that is not a line object.
json::object bill(json::object extra = {})
{
    json::object b = J(R"({
        "id": 130, "bill_no": "SGM/24-25/0412", "bill_date": "2025-03-05",
        "supplier": {"id": 21, "name": "Shree Ganesh Mobile Distributors",
                     "mobile": "9822098220", "gstin": "27AAECS5678K1ZP"},
        "items": [
          {"product": {"id": 201, "type": "mobile", "name": "Galaxy A15 5G", "brand_name": "Acme",
                       "variant": "8GB/128GB"},
           "qty": 2, "rate": 15400, "gst_percent": 18, "cgst": 2772, "sgst": 2772,
           "total": 36344,
           "imeis": [{"imei1": "356789104567891", "imei2": "356789104567899", "status": "in_stock"},
                     {"imei1": "862012345678903", "status": "sold"},
                     {"imei1": "862012345678911"}]},
          {"product_name": "Tempered Glass 9H", "rate": 45, "gst_percent": 18, "amount": 53.1},
          "not a line"
        ],
        "subtotal": 30845, "gst_amount": 5552.1, "cgst": 2776.05, "sgst": 2776.05,
        "is_igst": false, "discount": 500, "total": 35897.1,
        "paid_amount": 20000, "due": 15897.1, "notes": "Delivered by Ramesh."})")
                         .as_object();
    // Assigning by key overwrites an existing entry rather than adding a duplicate. So
    // bill({{"due", 0}}) changes only the due and keeps everything else from the base.
    for (const auto &kv : extra)
        b[kv.key()] = kv.value();
    return b;
}

QString text(const QWidget *root, const QString &name)
{
    const auto *l = testing::find<QLabel>(root, name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Flattens the totals panel into "label=value" strings in findChildren order, so a whole list can
// be compared at once. The label comes from the row's "label" dynamic property and the value from
// its child QLabel named "value". Without a "totals" panel the list is empty.
QStringList totalRows(const QWidget *screen)
{
    QStringList out;
    if (auto *panel = testing::find<QWidget>(screen, "totals"))
        for (QWidget *row : panel->findChildren<QWidget *>("totalRow"))
            out << row->property("label").toString() + u'=' + text(row, "value");
    return out;
}

// Only a visible dialog counts, so a question that was answered and hidden but not yet deleted is
// not found again. Returns nullptr when no visible "confirmDialog" is a descendant of window.
QDialog *confirmDialog(QWidget *window)
{
    for (QDialog *d : window->findChildren<QDialog *>("confirmDialog"))
        if (d->isVisible())
            return d;
    return nullptr;
}

// The pay sheet is looked for among QApplication's top-level widgets, not among the screen's
// children, and only a visible one is returned. A sheet that was rejected but still exists is
// therefore treated as gone, which is what the "comes back" checks rely on.
PaySheet *sheet()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *s = dynamic_cast<PaySheet *>(w); s && s->isVisible())
            return s;
    return nullptr;
}

} // namespace

// Qt Test runs each private slot as a test function and calls init() before each one. The helpers
// share three fields: the fake environment, the navigator of the current test, and the result that
// the screen's push resolves to.
class TestPurchaseDetail : public QObject {
    Q_OBJECT
    testing::Env env;
    // Replaced with a fresh navigator by open() and by the tests that build their screen by hand,
    // so each test works on its own stack.
    nav::Navigator *navigator = nullptr;
    // Holds what awaiting the screen's push yields. open() resets it to the string "pending", so a
    // test can tell "no answer yet" apart from the true or false the screen closes with.
    std::shared_ptr<json::value> result;

    // Pushes a blank page first so the detail screen has a page below it to go back to. It then
    // pushes the screen and waits until the bill has loaded, so every caller starts from a filled
    // screen. The id defaults to 130, matching the routes that serve() registers.
    PurchaseDetailScreen *open(json::value id = json::value(130))
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        auto *screen = new PurchaseDetailScreen(std::move(id));
        result = std::make_shared<json::value>(json::value("pending"));
        // The coroutine is a capture-less lambda that takes its inputs as parameters. Parameters
        // are copied into the coroutine frame, while captures would belong to the temporary lambda
        // object that is destroyed at the end of this statement, long before the push finishes.
        // The shared_ptr keeps result alive for the frame as well.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, screen, result);
        // Every test uses the same window size, so layout checks such as line clamping and clipped
        // text give repeatable results.
        testing::showInWindow(navigator, 412, 915);
        // QVERIFY returns from the enclosing function on failure, and a bare return does not
        // compile in a function that returns a pointer. Wrapping it in a void lambda records the
        // failure and still lets open() return the screen.
        [&] { QVERIFY(testing::waitUntil([&] { return screen->bill().has_value(); })); }();
        return screen;
    }

    // Registers a fixed GET reply that wraps record under "data", as the screen expects. Several
    // tests call it again partway through and rely on the later route for the same method and path
    // taking over from the earlier one.
    void serve(json::object record)
    {
        env->server.on("GET", "/purchases/130", Reply::json(json::object{{"data", record}}));
    }

    // Accepts focus on w or on any of its descendants, because a composite field such as the
    // decimal field can put the keyboard focus in an inner line edit. Returns false once waitUntil
    // gives up.
    static bool holdsFocus(const QWidget *w)
    {
        return testing::waitUntil([w] {
            const QWidget *f = QApplication::focusWidget();
            return f && (f == w || w->isAncestorOf(f));
        });
    }

    // Presses Pay and waits for a visible sheet. It returns nullptr, with the failure already
    // recorded through the lambda wrapper, if no sheet appears.
    PaySheet *openSheet(PurchaseDetailScreen *screen)
    {
        testing::find<QPushButton>(screen, "payButton")->click();
        PaySheet *s = nullptr;
        [&] { QVERIFY(testing::waitUntil([&] { return (s = sheet()) != nullptr; })); }();
        return s;
    }

private Q_SLOTS:
    // Resets the fake server's routes and counters before each test. It also clears the global
    // session metadata, so nothing set by one test changes how the next screen renders.
    void init()
    {
        env->reset();
        Meta::data = json::object{};
    }

    void showsTheBill()
    {
        serve(bill());
        PurchaseDetailScreen *screen = open();
        // Exactly one read on opening: showing the bill issues no further request.
        QCOMPARE(env->server.count("GET", "/purchases/130"), 1);
        QCOMPARE(text(screen, "appBarTitle"), QStringLiteral("Purchase Bill"));
        // With 20,000 paid of 35,897.10 the bill is neither unpaid nor paid, which gives the
        // part-paid state.
        QCOMPARE(text(screen, "payState"), QStringLiteral("PART PAID"));
        QCOMPARE(text(screen, "billTitle"), QStringLiteral("SGM/24-25/0412"));
        QCOMPARE(text(screen, "billDate"), QStringLiteral("05 Mar 2025"));
        QCOMPARE(text(screen, "billAmount"), QStringLiteral("₹35,897.10"));
        QCOMPARE(text(screen, "paidValue"), QStringLiteral("₹20,000.00"));
        QCOMPARE(text(screen, "dueValue"), QStringLiteral("₹15,897.10"));
        // 20,000 / 35,897.10 is 55.7%, and the label shows 56%.
        QCOMPARE(text(screen, "paidPercent"), QStringLiteral("56% paid"));
        QCOMPARE(text(screen, "supplierInitials"), QStringLiteral("SG"));
        QCOMPARE(text(screen, "supplierMobile"), QStringLiteral("+91 9822098220"));
        QCOMPARE(text(screen, "supplierGstin"), QStringLiteral("GSTIN 27AAECS5678K1ZP"));
        QCOMPARE(testing::find<QWidget>(screen, "call")->property("link").toString(),
                 QStringLiteral("tel:9822098220"));
        QCOMPARE(text(screen, "sectionBadge"), QStringLiteral("2 • 3 pcs"));
        const auto cards = screen->findChildren<QWidget *>("itemCard");
        QCOMPARE(cards.size(), 2);
        // The rate is shown before tax, while the amount is the line's total: 2 × 15,400 = 30,800,
        // plus 2,772 CGST and 2,772 SGST, gives 36,344.
        QCOMPARE(text(cards.at(0), "itemQty"), QStringLiteral("2 × ₹15,400.00 excl. GST"));
        QCOMPARE(text(cards.at(0), "itemAmount"), QStringLiteral("₹36,344.00"));
        QCOMPARE(cards.at(0)->findChildren<QWidget *>("imeiRow").size(), 3);
        // Three IMEI rows but four IMEI labels: the first entry carries both imei1 and imei2, and
        // the other two carry only imei1.
        QCOMPARE(cards.at(0)->findChildren<QLabel *>("imei").size(), 4);
        // Only the two IMEI entries that have a "status" key get a chip. The third entry has none
        // and shows no chip.
        QCOMPARE(cards.at(0)->findChildren<StatusChip *>().size(), 2);
        QCOMPARE(testing::find<ClampLabel>(cards.at(1), "itemTitle")->text(),
                 QStringLiteral("Tempered Glass 9H"));
        QCOMPARE(text(cards.at(1), "itemQty"), QStringLiteral("1 × ₹45.00 excl. GST"));
        // A line without an "imeis" list has no IMEI block at all, not an empty one.
        QVERIFY(!testing::find<QWidget>(cards.at(1), "imeiBlock"));
        // Since is_igst is false, the tax shows as CGST and SGST rather than IGST. The discount
        // appears as a subtraction, and paid and due close the list.
        QCOMPARE(totalRows(screen),
                 (QStringList{"Taxable value=₹30,845.00", "CGST=₹2,776.05", "SGST=₹2,776.05",
                              "Discount=- ₹500.00", "Bill total=₹35,897.10",
                              "Paid to supplier=₹20,000.00", "Balance due=₹15,897.10"}));
        QCOMPARE(text(screen, "notesText"), QStringLiteral("Delivered by Ramesh."));
        QCOMPARE(testing::find<QPushButton>(screen, "payButton")->text(),
                 QStringLiteral("Pay ₹15,897.10"));
    }

    // A line's name takes two lines at most, the second cut with an ellipsis (the whole name in
    // its tooltip); the card gives both lines their height, so nothing is clipped mid-line.
    void aLongNameTakesTwoLines()
    {
        const QString name = QStringLiteral(
            "Samsung Galaxy S24 Ultra 5G 12 GB RAM 512 GB Storage Titanium Violet with Galaxy AI "
            "and S Pen");
        json::object b = bill();
        // Replaces only the second line's name, the one-piece line that has no IMEIs, so the card
        // measured below holds nothing but the long title.
        b["items"].as_array()[1].as_object()["product_name"] = json::js(name);
        serve(b);
        PurchaseDetailScreen *screen = open();
        // Runs posted events such as deferred layout and elision, so the shown lines and sizes are
        // final before they are read.
        testing::flushPostedEvents();
        QWidget *card = screen->findChildren<QWidget *>("itemCard").at(1);
        auto *title = testing::find<ClampLabel>(card, "itemTitle");
        QCOMPARE(title->text(), name);
        QCOMPARE(title->toolTip(), name);
        const QStringList lines = title->shownLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
        // The label must be at least as tall as it asks to be at its current width. Otherwise the
        // second line would be cut through its middle even though the text was elided correctly.
        QVERIFY2(title->height() >= title->heightForWidth(title->width()),
                 qPrintable(QStringLiteral("%1 px of %2")
                                .arg(title->height())
                                .arg(title->heightForWidth(title->width()))));
        // testing::cutTexts lists any text in the card that does not fit its widget. An empty list
        // means no label, the quantity and amount lines included, is clipped.
        const QStringList cuts = testing::cutTexts(card);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
    }

    void headerAndTotals_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("dateLine");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("percent");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("pay");
        QTest::newRow("no bill number, unpaid, inter-state")
            << R"({"bill_no":"","paid_amount":0,"due":null,"total":11800,"subtotal":10000,)"
               R"("gst_amount":1800,"cgst":0,"sgst":0,"igst":1800,"discount":0,"notes":""})"
            << "Bill #130"
            << "05 Mar 2025 • no supplier bill no."
            << "UNPAID"
            << "0% paid"
            << QStringList{"Taxable value=₹10,000.00", "IGST=₹1,800.00", "Bill total=₹11,800.00",
                           "Paid to supplier=₹0.00", "Balance due=₹11,800.00"}
            << "Pay ₹11,800.00";
        // A null gst_amount is worked out from the other figures: 11,300 total − 10,000 taxable +
        // 500 discount = 1,800, shown as a plain "GST" row. Paid equals total, so the bill is paid
        // and Pay reads "Fully paid".
        QTest::newRow("no GST figures: worked out, paid in full")
            << R"({"gst_amount":null,"cgst":0,"sgst":0,"total":11300,"subtotal":10000,)"
               R"("discount":500,"paid_amount":11300,"due":0})"
            << "SGM/24-25/0412"
            << "05 Mar 2025"
            << "PAID"
            << "100% paid" << QStringList{"Taxable value=₹10,000.00",    "GST=₹1,800.00",
                                          "Discount=- ₹500.00",          "Bill total=₹11,300.00",
                                          "Paid to supplier=₹11,300.00", "Balance due=₹0.00"}
            << "Fully paid";
        // A zero bill counts as paid, while the percent stays at 0% instead of dividing by a zero
        // total. All-zero tax and discount rows are left out.
        QTest::newRow("bill amount 0")
            << R"({"total":0,"paid_amount":0,"due":0,"subtotal":0,"gst_amount":0,"cgst":0,)"
               R"("sgst":0,"discount":0})"
            << "SGM/24-25/0412"
            << "05 Mar 2025"
            << "PAID"
            << "0% paid"
            << QStringList{"Taxable value=₹0.00", "Bill total=₹0.00", "Paid to supplier=₹0.00",
                           "Balance due=₹0.00"}
            << "Fully paid";
    }
    void headerAndTotals()
    {
        QFETCH(QString, extra);
        QFETCH(QString, title);
        QFETCH(QString, dateLine);
        QFETCH(QString, state);
        QFETCH(QString, percent);
        QFETCH(QStringList, rows);
        QFETCH(QString, pay);
        // The extra JSON is merged over the standard bill, so fields a row does not name, such as
        // bill_date and notes, keep their base values.
        serve(bill(json::parse(extra).as_object()));
        PurchaseDetailScreen *screen = open();
        QCOMPARE(text(screen, "billTitle"), title);
        QCOMPARE(text(screen, "billDate"), dateLine);
        QCOMPARE(text(screen, "payState"), state);
        QCOMPARE(text(screen, "paidPercent"), percent);
        QCOMPARE(totalRows(screen), rows);
        QCOMPARE(testing::find<QPushButton>(screen, "payButton")->text(), pay);
        // The notes block is absent exactly when the row empties the notes. In the other rows the
        // base note is kept and the block is shown.
        QCOMPARE(!testing::find<QWidget>(screen, "notes"), extra.contains("\"notes\":\"\""));
    }

    void paymentSendsTheRunningTotal()
    {
        // The server's bill, shared with its routes (which outlive the test until the reset).
        auto stored = std::make_shared<json::object>(
            bill({{"total", 1000}, {"paid_amount", 200}, {"due", 800}}));
        env->server.on("GET", "/purchases/130", [stored](const fake::Request &) {
            return Reply::json(json::object{{"data", *stored}});
        });
        env->server.on("PATCH", "/purchases/130/payment", [stored](const fake::Request &r) {
            // The server takes the sent paid_amount as the new total paid, not as an increment,
            // and recomputes the due from the fixed total of 1,000.
            const double paid = common::numOf(r.object(), "paid_amount");
            (*stored)["paid_amount"] = paid;
            (*stored)["due"] = 1000 - paid;
            return Reply::json(json::object{{"message", "Payment recorded"}});
        });
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        // The amount field is prefilled with the whole due of 800.
        QCOMPARE(s->amountField()->text(), QStringLiteral("800"));
        s->amountField()->setText(QStringLiteral("50"));
        QCOMPARE(testing::find<KV>(s, "paidEarlier")->value(), QStringLiteral("₹200.00"));
        QCOMPARE(testing::find<KV>(s, "payingNow")->value(), QStringLiteral("₹50.00"));
        // Paid after is paid earlier plus paying now: 200 + 50 = 250.
        QCOMPARE(testing::find<KV>(s, "paidAfter")->value(), QStringLiteral("₹250.00"));
        s->saveButton()->click();
        // Pressed again while the payment is on its way: nothing more opens or goes out.
        QVERIFY(screen->paying());
        testing::find<QPushButton>(screen, "payButton")->click();
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("PATCH", "/purchases/130/payment") == 1; }));
        // The request carries the running total 250, not the 50 typed, so the server's figure is
        // replaced rather than added to.
        QCOMPARE(env->server.requests("PATCH", "/purchases/130/payment").first().body,
                 QByteArray(R"({"paid_amount":250})"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Payment recorded"));
        // Read on opening, just before paying, and after.
        QVERIFY(
            testing::waitUntil([&] { return env->server.count("GET", "/purchases/130") == 3; }));
        QVERIFY(testing::waitUntil([&] {
            // After the server stored 250 as paid, the remaining due is 1,000 − 250 = 750.
            return testing::find<QPushButton>(screen, "payButton")->text() ==
                   QStringLiteral("Pay ₹750.00");
        }));
        QVERIFY(screen->changed());
        navigator->back();
        // A recorded payment makes the screen resolve to true when it is left, which tells the
        // caller the bill changed.
        QCOMPARE(*result, json::value(true));
    }

    // Someone else paid the supplier between the screen's load and this payment: the fresh
    // figures are shown and the user is asked again; the total sent includes the other payment.
    void aPaymentMeanwhileIsNotOverwritten()
    {
        auto stored = std::make_shared<json::object>(
            bill({{"total", 1000}, {"paid_amount", 200}, {"due", 800}}));
        env->server.on("GET", "/purchases/130", [stored](const fake::Request &) {
            return Reply::json(json::object{{"data", *stored}});
        });
        // The PATCH reply here is fixed and the stored bill does not follow it. The test only
        // looks at what is sent.
        env->server.on("PATCH", "/purchases/130/payment",
                       Reply::json(json::object{{"message", "Payment recorded"}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        s->amountField()->setText(QStringLiteral("50"));
        // Meanwhile, at the other counter.
        (*stored)["paid_amount"] = 300;
        (*stored)["due"] = 700;
        s->saveButton()->click();

        PaySheet *again = nullptr;
        QVERIFY(testing::waitUntil([&] {
            return (again = sheet()) != nullptr && testing::find<QLabel>(again, "sheetNote");
        }));
        // The mismatch between the loaded and the fresh paid amount stops the payment before any
        // PATCH goes out.
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        QCOMPARE(text(again, "sheetNote"),
                 QStringLiteral("Another payment was recorded on this bill meanwhile: paid earlier "
                                "is now ₹300.00. Check the amount and save again."));
        QCOMPARE(text(again, "sheetDue"), QStringLiteral("Balance due ₹700.00"));
        QCOMPARE(testing::find<KV>(again, "paidEarlier")->value(), QStringLiteral("₹300.00"));
        // The typed amount survives the round trip, so the user only has to confirm it again.
        QCOMPARE(again->amountField()->text(), QStringLiteral("50"));
        // The screen shows the fresh bill behind the sheet.
        QCOMPARE(testing::find<QPushButton>(screen, "payButton")->text(),
                 QStringLiteral("Pay ₹700.00"));
        again->saveButton()->click();
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("PATCH", "/purchases/130/payment") == 1; }));
        // Sent as a running total over the fresh figure: 300 + 50 = 350, so the other counter's
        // 100 is kept.
        QCOMPARE(env->server.requests("PATCH", "/purchases/130/payment").first().body,
                 QByteArray(R"({"paid_amount":350})"));
    }

    // The fresh read is on its way when the other counter's payment lands: held, then answered
    // with the new figures. A second press meanwhile opens nothing.
    void aPaymentWhileTheBillIsReadAgain()
    {
        serve(bill({{"total", 1000}, {"paid_amount", 200}, {"due", 800}}));
        env->server.on("PATCH", "/purchases/130/payment",
                       Reply::json(json::object{{"message", "Payment recorded"}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        s->amountField()->setText(QStringLiteral("50"));
        // The gate holds this GET reply, which has 300 paid, until read.open(). waitForArrival()
        // then reports that the screen's read has reached the server.
        fake::Gate read = env->server.hold(
            "GET", "/purchases/130",
            Reply::json(json::object{
                {"data", bill({{"total", 1000}, {"paid_amount", 300}, {"due", 700}})}}));
        s->saveButton()->click();
        QVERIFY(read.waitForArrival());
        QVERIFY(screen->paying());
        testing::find<QPushButton>(screen, "payButton")->click();
        // While the read is held, the screen stays in its paying state and a second Pay press
        // opens no sheet.
        QVERIFY(!sheet());
        read.open();
        PaySheet *again = nullptr;
        QVERIFY(testing::waitUntil([&] { return (again = sheet()) != nullptr; }));
        QCOMPARE(testing::find<KV>(again, "paidEarlier")->value(), QStringLiteral("₹300.00"));
        // After the held read answers with different figures, the sheet comes back instead of a
        // payment going out. Settling first makes sure no late PATCH slips through.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        again->saveButton()->click();
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("PATCH", "/purchases/130/payment") == 1; }));
        QCOMPARE(env->server.requests("PATCH", "/purchases/130/payment").first().body,
                 QByteArray(R"({"paid_amount":350})"));
    }

    // The bill read again and the payment built on it are one change: from the read to the
    // payment's answer the screen is held, Esc leaves nothing and says why. A gateway's 502 may
    // hide a payment the server recorded: the bill is read again and shows what it holds.
    void theReadAndThePaymentAreOneHeldChange()
    {
        // The opening read has nothing paid, and the held read below brings the same figures. So
        // the read itself raises no "paid meanwhile" and the payment goes out.
        serve(bill({{"total", 5000}, {"paid_amount", 0}, {"due", 5000}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        s->amountField()->setText(QStringLiteral("2000"));
        fake::Gate read = env->server.hold(
            "GET", "/purchases/130",
            Reply::json(json::object{
                {"data", bill({{"total", 5000}, {"paid_amount", 0}, {"due", 5000}})}}));
        fake::Gate patch = env->server.hold("PATCH", "/purchases/130/payment",
                                            Reply::error(502, QStringLiteral("Bad Gateway")));
        s->saveButton()->click();
        QVERIFY(read.waitForArrival());
        // The save is already underway while only the read is out, before any PATCH is sent.
        QVERIFY(save::underway(screen));
        QTest::keyClick(screen, Qt::Key_Escape);
        // Esc during the save is refused with a notice, and the screen stays on top of the
        // navigator.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Saving\u2026 wait for the answer"));
        QCOMPARE(navigator->top(), screen);

        // Letting the read through starts the payment, which the second gate then holds.
        read.open();
        QVERIFY(patch.waitForArrival());
        QVERIFY(save::underway(screen));
        QTest::keyClick(screen, Qt::Key_Escape);
        QCOMPARE(navigator->top(), screen);
        // The server recorded it before the gateway failed.
        serve(bill({{"total", 5000}, {"paid_amount", 2000}, {"due", 3000}}));
        patch.release();
        QVERIFY(testing::waitUntil(
            [&] { return testing::toastText(screen) == PurchaseDetailScreen::paymentGateway; }));
        QVERIFY(testing::waitUntil([&] {
            return screen->bill() && common::numOf(*screen->bill(), "paid_amount") == 2000;
        }));
        // The held change ends once the read after the 502 has answered.
        QVERIFY(!save::underway(screen));
        QCOMPARE(testing::find<QPushButton>(screen, "payButton")->text(),
                 QStringLiteral("Pay ₹3,000.00"));
        QCOMPARE(navigator->top(), screen);
    }

    // While the payment itself is out, the pay button does nothing.
    void aSecondPressWhileThePaymentIsOut()
    {
        serve(bill({{"total", 1000}, {"paid_amount", 200}, {"due", 800}}));
        fake::Gate patch = env->server.hold("PATCH", "/purchases/130/payment",
                                            Reply::json(json::object{{"message", "ok"}}));
        PurchaseDetailScreen *screen = open();
        // Saves the prefilled amount, the whole due of 800, without typing.
        openSheet(screen)->saveButton()->click();
        QVERIFY(patch.waitForArrival());
        QVERIFY(screen->paying());
        // The pay button is disabled outright while the payment is out. The click on the next line
        // checks that even a direct click() opens nothing.
        QVERIFY(!testing::find<QPushButton>(screen, "payButton")->isEnabled());
        testing::find<QPushButton>(screen, "payButton")->click();
        QVERIFY(!sheet());
        patch.release();
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Payment recorded"));
        QVERIFY(testing::settle());
        // arrived() counts the requests that reached the gate: one, so the second press sent
        // nothing.
        QCOMPARE(patch.arrived(), 1);
        // A recorded payment marks the screen as changed even though nothing was typed.
        QVERIFY(screen->changed());
    }

    void theSheetsChipsAndRefusals()
    {
        // A due with paise, so the prefill and the chip amounts show how the sheet rounds.
        serve(bill({{"total", 201.2}, {"paid_amount", 100}, {"due", 101.2}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        // The 101.20 due is prefilled as 101.
        QCOMPARE(s->amountField()->text(), QStringLiteral("101"));
        QCOMPARE(text(s, "sheetDue"), QStringLiteral("Balance due ₹101.20"));
        // From a due of 101.20 the three chips give 25, 51 and 101. These match a quarter (25.30),
        // a half (50.60) and the whole, each shown without paise.
        const QStringList expected{"25", "51", "101"};
        for (int i = 0; i < 3; ++i) {
            testing::find<QPushButton>(s, QStringLiteral("share_%1").arg(i))->click();
            QCOMPARE(s->amountField()->text(), expected.at(i));
        }
        // A grouped number with a comma, zero, letters and an empty field each leave Save
        // disabled. The text is printed on failure to show which input let it through.
        for (const QString &bad :
             {QStringLiteral("1,500"), QStringLiteral("0"), QStringLiteral("abc"), QString()}) {
            s->amountField()->setText(bad);
            QVERIFY2(!s->saveButton()->isEnabled(), qPrintable(bad));
        }
        // A second press on Pay while the sheet is open opens nothing more.
        QVERIFY(screen->paying());
        testing::find<QPushButton>(screen, "payButton")->click();
        int sheets = 0;
        for (QWidget *w : QApplication::topLevelWidgets())
            sheets += dynamic_cast<PaySheet *>(w) && w->isVisible();
        QCOMPARE(sheets, 1);
        s->reject();
        QVERIFY(testing::waitUntil([&] { return !screen->paying(); }));
        // Cancelling sends nothing, not even the read that precedes a payment. The only GET is the
        // one made on opening.
        QCOMPARE(env->server.count("GET", "/purchases/130"), 1);
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        navigator->back();
        // Leaving after a cancelled sheet resolves to false, because nothing changed.
        QCOMPARE(*result, json::value(false));
    }

    // The call button dials the digits, however the number was stored; a quantity is written
    // without a bare point.
    void supplierLinkAndQuantities_data()
    {
        QTest::addColumn<QString>("mobile");
        QTest::addColumn<QString>("link");
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("qtyLine");
        // 1.999 is shown as 2 rather than 2.00 or "2.". The other two rows keep their decimals,
        // 1.5 and 2.25.
        QTest::newRow("grouped digits") << "98220 98220"
                                        << "tel:9822098220" << 1.999 << "2 × ₹15,400.00 excl. GST";
        QTest::newRow("with the country code")
            << "+91 98220-98220"
            << "tel:9822098220" << 1.5 << "1.5 × ₹15,400.00 excl. GST";
        QTest::newRow("as digits") << "9822098220"
                                   << "tel:9822098220" << 2.25 << "2.25 × ₹15,400.00 excl. GST";
    }
    void supplierLinkAndQuantities()
    {
        QFETCH(QString, mobile);
        QFETCH(QString, link);
        QFETCH(double, qty);
        QFETCH(QString, qtyLine);
        json::object b = bill();
        b["supplier"].as_object()["mobile"] = json::js(mobile);
        // Only the first line's quantity is changed. Its rate of 15,400 stays, so the whole
        // expected line is known.
        b["items"].as_array()[0].as_object()["qty"] = qty;
        serve(b);
        PurchaseDetailScreen *screen = open();
        // The visible number is the stored text after the "+91 " prefix, while the link keeps only
        // the ten digits.
        QCOMPARE(text(screen, "supplierMobile"), QStringLiteral("+91 ") + mobile);
        QCOMPARE(testing::find<QWidget>(screen, "call")->property("link").toString(), link);
        const auto cards = screen->findChildren<QWidget *>("itemCard");
        QCOMPARE(text(cards.at(0), "itemQty"), qtyLine);
    }

    // The bill cannot be read again just before the payment: nothing is sent, and the sheet
    // comes back with the amount typed and what went wrong.
    void aFailedReadKeepsTheAmount()
    {
        serve(bill());
        env->server.on("PATCH", "/purchases/130/payment",
                       Reply::json(json::object{{"message", "Payment recorded"}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        s->amountField()->setText(QStringLiteral("1250.50"));
        // From here every read fails. This covers the read made just before the payment, since the
        // opening read has already been served.
        env->server.on("GET", "/purchases/130",
                       Reply::error(500, QStringLiteral("The bill could not be read.")));
        s->saveButton()->click();
        PaySheet *again = nullptr;
        QVERIFY(testing::waitUntil([&] {
            return (again = sheet()) != nullptr && testing::find<QLabel>(again, "sheetNote");
        }));
        // The note is the server's message followed by the statement that nothing was sent.
        QCOMPARE(text(again, "sheetNote"),
                 QStringLiteral("The bill could not be read. Nothing was sent."));
        QCOMPARE(again->amountField()->text(), QStringLiteral("1250.50"));
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        // Read again once the server answers: the payment goes out with the amount kept.
        serve(bill());
        again->saveButton()->click();
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("PATCH", "/purchases/130/payment") == 1; }));
        // 20,000 paid earlier + 1,250.50 typed = 21,250.50, sent as 21250.5.
        QCOMPARE(env->server.requests("PATCH", "/purchases/130/payment").first().body,
                 QByteArray(R"({"paid_amount":21250.5})"));
    }

    void aFailedPaymentChangesNothing()
    {
        serve(bill());
        env->server.on("PATCH", "/purchases/130/payment",
                       Reply::error(500, QStringLiteral("Could not record the payment.")));
        PurchaseDetailScreen *screen = open();
        // A QPointer becomes null if the first sheet is deleted, so the wait below can test it
        // whether the sheet was hidden or destroyed.
        QPointer<PaySheet> first = openSheet(screen);
        first->amountField()->setText(QStringLiteral("1250.50"));
        first->saveButton()->click();
        // The toast carries the server's message verbatim.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Could not record the payment."));
        QVERIFY(!screen->changed());
        // The sheet comes back with the amount typed and the reason under it.
        PaySheet *again = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (!first || !first->isVisible()) && (again = sheet()) != nullptr; }));
        QCOMPARE(again->amountField()->text(), QStringLiteral("1250.50"));
        QCOMPARE(again->amountField()->errorText(),
                 QStringLiteral("Could not record the payment."));
        // Focus goes back to the amount field, so the user can correct the amount at once.
        QVERIFY(holdsFocus(again->amountField()));
        again->reject();
        QVERIFY(testing::waitUntil([&] { return !screen->paying(); }));
        // Two reads: on opening and just before the payment. A refused payment causes no further
        // read.
        QCOMPARE(env->server.count("GET", "/purchases/130"), 2);
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 1);
    }

    // The window closed while the payment is out, and then the payment refused: the question
    // stays in front, now naming the payment typed, and the sheet comes back only after "Stay".
    void aRefusedPaymentWaitsBehindTheCloseQuestion()
    {
        serve(bill());
        fake::Gate patch =
            env->server.hold("PATCH", "/purchases/130/payment",
                             Reply::error(500, QStringLiteral("Could not record the payment.")));
        PurchaseDetailScreen *screen = open();
        QPointer<QWidget> window = screen->window();
        // Keeps the window object after a close, so its visibility can still be checked at the
        // end.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        // With the guard installed, closing the window while a payment is out asks first instead
        // of closing.
        closeGuard::install(window);
        PaySheet *first = openSheet(screen);
        first->amountField()->setText(QStringLiteral("1250.50"));
        first->saveButton()->click();
        QVERIFY(patch.waitForArrival());

        // close() returns false because the guard refuses it and shows the question instead.
        QVERIFY(!window->close());
        QDialog *ask = nullptr;
        QVERIFY(testing::waitUntil([&] { return (ask = confirmDialog(window)) != nullptr; }));
        // The refusal arrives while the question is showing, which is the order this test is
        // about.
        patch.release();
        const QString named =
            QStringLiteral("Close Velmora? The payment of ₹1,250.50 to the supplier that you "
                           "typed was not recorded and will be lost.");
        // The question's text is rewritten with the amount typed, ₹1,250.50, once the payment has
        // been refused.
        QVERIFY(testing::waitUntil([&] { return text(ask, "dialogText") == named; }));
        QVERIFY(testing::settle());
        // The sheet does not come back over the question; it waits until the question is answered.
        QVERIFY(!sheet());

        // The cancel button is the "Stay" answer to the question.
        QTest::mouseClick(testing::find<QPushButton>(ask, "cancelButton"), Qt::LeftButton);
        PaySheet *again = nullptr;
        QVERIFY(testing::waitUntil([&] { return (again = sheet()) != nullptr; }));
        QCOMPARE(again->amountField()->text(), QStringLiteral("1250.50"));
        QCOMPARE(again->amountField()->errorText(),
                 QStringLiteral("Could not record the payment."));
        again->reject();
        QVERIFY(testing::waitUntil([&] { return !screen->paying(); }));
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 1);
        // The window remains open after Stay, and only one PATCH was ever sent.
        QVERIFY(window->isVisible());
    }

    // No answer, or an answer that points elsewhere (the bill itself, which reads fine): the
    // payment may have been recorded, and nothing says it was. An answer that points elsewhere
    // is named as the unexpected answer it is.
    void aPaymentWithoutAnswerMayHaveGoneThrough_data()
    {
        QTest::addColumn<int>("redirect"); // 0: the connection drops
        QTest::addColumn<QString>("notice");
        // A dropped connection gives the screen's own notice that the payment's fate is unknown.
        QTest::newRow("dropped") << 0 << PurchaseDetailScreen::paymentUnknown;
        QTest::newRow("moved to the bill") << 301 << "Unexpected reply from the server";
        QTest::newRow("found at the bill") << 302 << "Unexpected reply from the server";
    }
    void aPaymentWithoutAnswerMayHaveGoneThrough()
    {
        QFETCH(int, redirect);
        QFETCH(QString, notice);
        serve(bill());
        // Both redirects point at the bill's own GET route, which answers normally. The redirect
        // must not be taken as a recorded payment.
        env->server.on("PATCH", "/purchases/130/payment",
                       redirect ? Reply::redirect(redirect, "/purchases/130") : Reply::drop());
        PurchaseDetailScreen *screen = open();
        openSheet(screen)->saveButton()->click();
        QCOMPARE(testing::waitForToast(screen), notice);
        // Whatever the answer, the screen does not claim a change it cannot confirm.
        QVERIFY(!screen->changed());
        // The payment was sent once and not repeated after the missing or redirected answer.
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 1);
    }

    // A running total that no number can hold would go out as null, or as 0 over every earlier
    // payment: nothing is sent.
    void aPaymentThatCannotBeWrittenIsNotSent_data()
    {
        QTest::addColumn<double>("paidEarlier");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("byTheField"); // the amount itself is refused under its field
        // 1e308 rupees is 1e310 paise, beyond the largest double (about 1.8e308), so the running
        // total cannot be formed and a toast explains why.
        QTest::newRow("too large to hold in paise") << 1e308 << "5000" << false;
        // An amount past the most a money input takes never reaches the sum.
        QTest::newRow("the amount is past the most")
            << 1.7e308 << (QStringLiteral("1") + QString(308, u'0')) << true;
    }
    void aPaymentThatCannotBeWrittenIsNotSent()
    {
        QFETCH(double, paidEarlier);
        QFETCH(QString, typed);
        QFETCH(bool, byTheField);
        // The due is set to 5,000 so the sheet opens with an ordinary due while paid_amount is
        // extreme.
        serve(bill({{"paid_amount", paidEarlier}, {"due", 5000}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        s->amountField()->setText(typed);
        s->saveButton()->click();
        if (byTheField)
            QCOMPARE(s->amountField()->errorText(),
                     QStringLiteral("Enter at most ₹99,99,99,999.99"));
        else
            QCOMPARE(
                testing::waitForToast(screen),
                QStringLiteral("Check the amounts: one of them is too large or not a number."));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        QVERIFY(!screen->changed());
    }

    // The bill read just before the payment brings no bill, or no paid amount to build on (none,
    // no number, or one below 0): that is a failed read, never a bill with nothing paid, whose
    // total would wipe out the ₹20,000 paid earlier. Saving again reads again and still sends
    // nothing.
    void aBillReadWithoutAPaidAmountSendsNothing_data()
    {
        QTest::addColumn<QString>("reply");
        // Replies that bring no bill object.
        QTest::newRow("empty") << R"({})";
        QTest::newRow("data null") << R"({"data":null})";
        QTest::newRow("data empty") << R"({"data":{}})";
        // Replies that bring a bill whose paid amount cannot be used: text, an object, missing,
        // negative, or negative written as text.
        QTest::newRow("paid amount as words")
            << R"({"data":{"id":130,"total":35897.1,"paid_amount":"twenty","due":15897.1}})";
        QTest::newRow("paid amount as a map")
            << R"({"data":{"id":130,"total":35897.1,"paid_amount":{"value":20000}}})";
        QTest::newRow("no paid amount") << R"({"data":{"id":130,"total":35897.1,"due":15897.1}})";
        QTest::newRow("paid amount below 0")
            << R"({"data":{"id":130,"total":35897.1,"paid_amount":-5,"due":15897.1}})";
        QTest::newRow("paid amount below 0 as text")
            << R"({"data":{"id":130,"total":35897.1,"paid_amount":"-0.5","due":15897.1}})";
        // This row has no "paid_amount" key at all, only a negative "paid", so it also lacks a
        // usable paid amount.
        QTest::newRow("paid below 0")
            << R"({"data":{"id":130,"total":35897.1,"paid":-20000,"due":15897.1}})";
    }
    void aBillReadWithoutAPaidAmountSendsNothing()
    {
        QFETCH(QString, reply);
        serve(bill());
        env->server.on("PATCH", "/purchases/130/payment",
                       Reply::json(json::object{{"message", "Payment recorded"}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        s->amountField()->setText(QStringLiteral("1000"));
        // Replaced after opening, so only the reads made on Save get the bad reply.
        env->server.on("GET", "/purchases/130", Reply::json(json::parse(reply)));
        // Each press reads again, which is why the GET count is 1 + press, and then sends nothing.
        // s is looked up again each time because the sheet that comes back may be a different
        // widget.
        for (int press = 1; press <= 2; ++press) {
            s->saveButton()->click();
            QVERIFY(testing::waitUntil([&] {
                return env->server.count("GET", "/purchases/130") == 1 + press &&
                       (s = sheet()) != nullptr && testing::find<QLabel>(s, "sheetNote");
            }));
            QCOMPARE(text(s, "sheetNote"),
                     QStringLiteral("Could not read the bill. Nothing was sent."));
            // Paid earlier still shows the 20,000 from the loaded bill; the bad read did not set
            // it to 0.
            QCOMPARE(testing::find<KV>(s, "paidEarlier")->value(), QStringLiteral("₹20,000.00"));
            QCOMPARE(s->amountField()->text(), QStringLiteral("1000"));
        }
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        // The refusal appears only as the sheet's note, with no toast on the screen.
        QCOMPARE(testing::toastText(screen), QString());
        // The screen keeps showing the bill it loaded.
        QCOMPARE(text(screen, "paidValue"), QStringLiteral("₹20,000.00"));
        s->reject();
        QVERIFY(testing::waitUntil([&] { return !screen->paying(); }));
        QVERIFY(!screen->changed());
    }

    // A load that brings no bill is a failed load with its Retry, not a bill of blanks that
    // could be paid.
    void aLoadWithoutABillFails_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("empty") << R"({})";
        QTest::newRow("data null") << R"({"data":null})";
        QTest::newRow("data empty") << R"({"data":{}})";
        // A top-level JSON list instead of an object is also no bill.
        QTest::newRow("a list") << R"([{"id":130}])";
    }
    void aLoadWithoutABillFails()
    {
        QFETCH(QString, reply);
        env->server.on("GET", "/purchases/130", Reply::json(json::parse(reply)));
        // Built by hand, with no page below and no result captured, because only the load matters
        // here.
        navigator = new nav::Navigator();
        auto *screen = new PurchaseDetailScreen(json::value(130));
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        QVERIFY(!screen->bill());
        // Without a bill the bottom bar stays hidden, so there is no Pay action.
        QVERIFY(!testing::find<QWidget>(screen, "bottomBar")->isVisible());
        serve(bill());
        // Reload fetches again, and with the valid bill now served it fills the screen and shows
        // the bar.
        screen->loader()->reload();
        QVERIFY(testing::waitUntil([&] { return screen->bill().has_value(); }));
        QVERIFY(testing::find<QWidget>(screen, "bottomBar")->isVisible());
    }

    // Less than a paisa pays nothing: Save stays off and the field says why; Enter does not
    // close the sheet.
    void anAmountUnderAPaisaIsNoPayment_data()
    {
        QTest::addColumn<QString>("typed");
        // Both amounts round to 0.00 at two places.
        QTest::newRow("0.004") << "0.004";
        QTest::newRow("0.0049") << "0.0049";
    }
    void anAmountUnderAPaisaIsNoPayment()
    {
        QFETCH(QString, typed);
        serve(bill());
        env->server.on("PATCH", "/purchases/130/payment",
                       Reply::json(json::object{{"message", "Payment recorded"}}));
        PurchaseDetailScreen *screen = open();
        PaySheet *s = openSheet(screen);
        // Selecting all and then typing replaces the prefilled due through key events on the inner
        // line edit, so the field's checks run as they do for the user.
        s->amountField()->lineEdit()->selectAll();
        QTest::keyClicks(s->amountField()->lineEdit(), typed);
        QCOMPARE(s->amountField()->text(), typed);
        QVERIFY(!s->saveButton()->isEnabled());
        QCOMPARE(s->amountField()->errorText(), QStringLiteral("Enter an amount"));
        // Return in the field does not submit or close the sheet while the amount is refused.
        QTest::keyClick(s->amountField()->lineEdit(), Qt::Key_Return);
        QVERIFY(testing::settle());
        QCOMPARE(sheet(), s);
        QCOMPARE(env->server.count("PATCH", "/purchases/130/payment"), 0);
        // A paisa is an amount.
        s->amountField()->setText(QStringLiteral("0.01"));
        QVERIFY(s->saveButton()->isEnabled());
        QCOMPARE(s->amountField()->errorText(), QString());
    }

    // Paid to the paisa, the bill reads as paid everywhere, though the arithmetic leaves a
    // trace (0.30000000000000004 less 0.3) or the server sends a due below a paisa.
    void aBillPaidToThePaisa_data()
    {
        QTest::addColumn<QString>("extra");
        // 0.30000000000000004 − 0.3 is about 5.6e-17, under a paisa. With due null the due is
        // worked out from total and paid.
        QTest::newRow("a trace of a paisa left by the arithmetic")
            << R"({"total":0.30000000000000004,"paid_amount":0.3,"due":null,"subtotal":0.3,)"
               R"("gst_amount":0,"cgst":0,"sgst":0,"discount":0})";
        // The server's due of 0.004 is under a paisa and is treated as nothing due.
        QTest::newRow("a due below a paisa")
            << R"({"total":1000,"paid_amount":999.996,"due":0.004,"subtotal":1000,)"
               R"("gst_amount":0,"cgst":0,"sgst":0,"discount":0})";
    }
    void aBillPaidToThePaisa()
    {
        QFETCH(QString, extra);
        serve(bill(json::parse(extra).as_object()));
        PurchaseDetailScreen *screen = open();
        QCOMPARE(text(screen, "payState"), QStringLiteral("PAID"));
        QCOMPARE(text(screen, "dueValue"), QStringLiteral("₹0.00"));
        // The due figure is drawn in the theme's green, compared through the theme's role name.
        QCOMPARE(testing::find<QLabel>(screen, "dueValue")->property("ink").toString(),
                 theme::roleName(QColor(theme::green)));
        QCOMPARE(text(screen, "paidPercent"), QStringLiteral("100% paid"));
        QWidget *balance = nullptr;
        // Picks the "Balance due" row by its label property rather than by position.
        for (QWidget *row :
             testing::find<QWidget>(screen, "totals")->findChildren<QWidget *>("totalRow"))
            if (row->property("label").toString() == QStringLiteral("Balance due"))
                balance = row;
        QVERIFY(balance);
        QCOMPARE(text(balance, "value"), QStringLiteral("₹0.00"));
        QCOMPARE(testing::find<QLabel>(balance, "value")->property("ink").toString(),
                 theme::roleName(QColor(theme::green)));
        auto *pay = testing::find<QPushButton>(screen, "payButton");
        QCOMPARE(pay->text(), QStringLiteral("Fully paid"));
        // With nothing due, Pay opens no sheet.
        pay->click();
        QVERIFY(!sheet());
    }

    void fullyPaidDoesNothing()
    {
        // Paid equals the base total of 35,897.10.
        serve(bill({{"paid_amount", 35897.1}, {"due", 0}}));
        PurchaseDetailScreen *screen = open();
        auto *pay = testing::find<QPushButton>(screen, "payButton");
        QCOMPARE(pay->text(), QStringLiteral("Fully paid"));
        pay->click();
        // The press does not even enter the paying state.
        QVERIFY(!screen->paying());
        QVERIFY(!sheet());
    }

    void deleteAsksThenCloses()
    {
        serve(bill());
        // The gate holds the DELETE reply, so the test can press again while the deletion is out.
        fake::Gate deletion = env->server.hold(
            "DELETE", "/purchases/130", Reply::json(json::object{{"message", "Purchase deleted"}}));
        PurchaseDetailScreen *screen = open();
        testing::find<QPushButton>(screen, "deleteBill")->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (dialog = confirmDialog(screen->window())) != nullptr; }));
        QCOMPARE(text(dialog, "dialogTitle"), QStringLiteral("Delete purchase bill?"));
        QCOMPARE(text(dialog, "dialogText"),
                 QStringLiteral("Its stock will be removed. Not allowed if any phone from this "
                                "bill is sold."));
        // Pressed again while asking: still one question, one request.
        testing::find<QPushButton>(screen, "deleteBill")->click();
        // Counts every confirm dialog, visible or not, so a second question created and hidden
        // would still count.
        QCOMPARE(screen->window()->findChildren<QDialog *>("confirmDialog").size(), 1);
        testing::find<QPushButton>(dialog, "yesButton")->click();
        // And while the deletion is on its way.
        QVERIFY(deletion.waitForArrival());
        // The screen reports that a deletion is in flight while the reply is held.
        QVERIFY(screen->deleting());
        testing::find<QPushButton>(screen, "deleteBill")->click();
        // Pressing delete again while the deletion is out opens no new question.
        QVERIFY(!confirmDialog(screen->window()));
        deletion.release();
        // result starts as the string "pending", so waiting until it is a bool waits for the
        // screen to close.
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // A deletion resolves the screen to true, the same as a recorded payment.
        QCOMPARE(*result, json::value(true));
        // The deletion was sent once.
        QCOMPARE(env->server.count("DELETE", "/purchases/130"), 1);
        QVERIFY(!confirmDialog(navigator->window()));
    }

    void refusedOrCancelledDeletionKeepsTheBill()
    {
        serve(bill());
        // Every DELETE is refused with 422 and the server's reason.
        env->server.on("DELETE", "/purchases/130",
                       Reply::error(422, QStringLiteral("A phone from this bill has been sold.")));
        PurchaseDetailScreen *screen = open();
        testing::find<QPushButton>(screen, "deleteBill")->click();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (dialog = confirmDialog(screen->window())) != nullptr; }));
        testing::find<QPushButton>(dialog, "cancelButton")->click();
        // Cancelling ends the deleting state without sending anything.
        QVERIFY(testing::waitUntil([&] { return !screen->deleting(); }));
        QCOMPARE(env->server.count("DELETE", "/purchases/130"), 0);

        testing::find<QPushButton>(screen, "deleteBill")->click();
        QVERIFY(testing::waitUntil(
            [&] { return (dialog = confirmDialog(screen->window())) != nullptr; }));
        testing::find<QPushButton>(dialog, "yesButton")->click();
        // The refusal is shown with the server's reason as a toast.
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("A phone from this bill has been sold."));
        // The screen stays open after a refused deletion, so its push has not resolved.
        QCOMPARE(*result, json::value("pending"));
        navigator->back();
        // Leaving afterwards gives false: a refused deletion is no change.
        QCOMPARE(*result, json::value(false));
    }

    void aFailedLoadShowsRetryAndNoBar()
    {
        // The load fails with 404.
        env->server.on("GET", "/purchases/130",
                       Reply::error(404, QStringLiteral("Purchase bill not found.")));
        navigator = new nav::Navigator();
        auto *screen = new PurchaseDetailScreen(json::value(130));
        navigator->push(screen);
        testing::showInWindow(navigator, 412, 915);
        // The loader exposes the error, which is where the screen offers Retry.
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        QVERIFY(!testing::find<QWidget>(screen, "bottomBar")->isVisible());
        serve(bill());
        // Reloading after the route is fixed fills the screen and shows the bar.
        screen->loader()->reload();
        QVERIFY(testing::waitUntil([&] { return screen->bill().has_value(); }));
        QVERIFY(testing::find<QWidget>(screen, "bottomBar")->isVisible());
    }

    // The tile tells its list only about a bill that changed.
    void tileReportsOnlyChanges()
    {
        serve(bill());
        env->server.on("DELETE", "/purchases/130", Reply::json(json::object{}));
        navigator = new nav::Navigator();
        auto *page = new QWidget();
        navigator->push(page);
        testing::showInWindow(navigator, 412, 915);
        int changes = 0;
        // The tile other areas (the supplier's page) get for a bill.
        auto *tile = qobject_cast<PurchaseTile *>(purchases::tile(
            bill(), [&changes] { ++changes; }, page));
        QVERIFY(tile);
        // Opens the bill from the tile directly, the same path a tap on the tile would take.
        tile->_open();
        PurchaseDetailScreen *detail = nullptr;
        QVERIFY(testing::waitUntil([&] {
            detail = qobject_cast<PurchaseDetailScreen *>(navigator->top());
            return detail && detail->bill().has_value();
        }));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == page; }));
        // Opening and leaving an unchanged bill does not notify the list.
        QCOMPARE(changes, 0);
        tile->_open();
        QVERIFY(testing::waitUntil([&] {
            detail = qobject_cast<PurchaseDetailScreen *>(navigator->top());
            return detail && detail->bill().has_value();
        }));
        // Calls the delete action directly; the confirm dialog still appears and must be answered.
        detail->_delete();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (dialog = confirmDialog(navigator->window())) != nullptr; }));
        testing::find<QPushButton>(dialog, "yesButton")->click();
        // A deletion notifies the list exactly once.
        QVERIFY(testing::waitUntil([&] { return changes == 1; }));
    }
};

QTEST_MAIN(TestPurchaseDetail)
#include "tst_purchase_detail.moc"
