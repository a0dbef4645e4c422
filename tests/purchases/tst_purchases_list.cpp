// The purchases list over real HTTP against the fake server: its request and search, the
// bill card at phone width and the table row on the desktop (the columns' fallbacks), opening a
// bill by keyboard, reloading only after a change, and a new purchase.

#include "base/format.h"
#include "base/record_model.h"
#include "components/bill_card.h"
#include "components/desk_table.h"
#include "components/table_view.h"
#include "kit/paged_list.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchases_list_screen.h"
#include "testing.h"
#include "ui/nav.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using fake::Reply;

namespace {

// Builds one purchase record with every key the list reads; each key in extra is copied over the
// base, so row(2) gives bill_no "SGM/2" and the same supplier, date, count, total and due as any
// other row.
json::object row(int id, json::object extra = {})
{
    json::object r{{"id", id},
                   {"bill_no", json::js(QStringLiteral("SGM/%1").arg(id))},
                   {"bill_date", "2025-03-05"},
                   {"supplier", json::object{{"id", 21}, {"name", "Shree Ganesh Mobiles"}}},
                   {"items_count", 3},
                   {"total", 36344},
                   {"due", 16344}};
    // A key already in r, such as "due", is replaced rather than duplicated, so a test can
    // override a single field.
    for (const auto &kv : extra)
        r[kv.key()] = kv.value();
    return r;
}

} // namespace

class TestPurchasesList : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set by each call to open and read by the tests to find the top screen or go back.
    nav::Navigator *navigator = nullptr;

    // The default 412 by 915 size gives the card look and 1366 by 820 gives the table look, as the
    // tests check with isTableLook. It returns only after at least one GET /purchases is logged
    // and the list has stopped loading.
    PurchasesListScreen *open(int width = 412, int height = 915)
    {
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, width, height);
        auto *screen = new PurchasesListScreen();
        navigator->push(screen);
        // QVERIFY returns from the enclosing function on failure and so needs a void function; the
        // lambda gives it one inside a method that returns a pointer.
        [&] {
            QVERIFY(testing::waitUntil([&] {
                return env->server.count("GET", "/purchases") > 0 && !screen->list()->isLoading();
            }));
        }();
        return screen;
    }

private Q_SLOTS:
    // Qt Test calls init before each test function, so routes and the request log from one test
    // never reach the next.
    void init() { env->reset(); }

    void firstPageAndSearch()
    {
        // An empty page must make the list show its empty view and message, checked below.
        env->server.on("GET", "/purchases", Reply::json(json::array{}));
        PurchasesListScreen *screen = open();
        QCOMPARE(testing::find<QLabel>(screen, "appBarTitle")->text(), QStringLiteral("Purchases"));
        // The first load sends page=1 and nothing else: no q key, and a query of exactly one
        // entry.
        QCOMPARE(env->server.last().queryValue("page"), QStringLiteral("1"));
        QVERIFY(!env->server.last().hasQuery("q"));
        QCOMPARE(env->server.last().query.size(), 1);
        QCOMPARE(screen->list()->shownView(), QStringLiteral("empty"));
        QCOMPARE(screen->list()->searchBox()->placeholderText(),
                 QStringLiteral("Search bill no or supplier"));
        bool saysEmpty = false;
        for (QLabel *l : screen->findChildren<QLabel *>())
            saysEmpty = saysEmpty || l->text() == QStringLiteral("No purchase bills yet");
        QVERIFY(saysEmpty);
        // The pause after typing, without the wait.
        screen->list()->searchTimer()->setInterval(0);
        QTest::keyClicks(screen->list()->searchBox(), QStringLiteral("ganesh"));
        // keyClicks sends all six keys before the event loop runs, so the zero-interval timer
        // fires once, and the log holds just the first load plus one search, which makes the count
        // 2.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/purchases") == 2; }));
        QCOMPARE(env->server.last().queryValue("q"), QStringLiteral("ganesh"));
        QCOMPARE(screen->newButton()->text(), QStringLiteral("New Purchase"));
    }

    // Each row gives one raw record and the card's expected title, party and pill.
    void cardsAtPhoneWidth_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("party");
        QTest::addColumn<QString>("pill");
        QTest::newRow("number and due")
            << R"({"id":7,"bill_no":"MT-8841","supplier_name":"Metro Telecom","bill_date":"2025-03-05","total":1000,"balance_due":250})"
            << "Bill MT-8841"
            << "Metro Telecom"
            << "Due ₹250.00";
        // An empty bill_no falls back to "#" plus the id, an empty supplier name to "Supplier",
        // and no due or balance_due key to "Paid".
        QTest::newRow("no number, no supplier name, no due keys")
            << R"({"id":42,"bill_no":"","supplier":{"name":""},"grand_total":500})"
            << "Bill #42"
            << "Supplier"
            << "Paid";
        // A due of 0.004 is under one paisa, so the pill reads "Paid", not a due amount.
        QTest::newRow("due below a paisa")
            << R"({"id":8,"bill_no":"MT-8842","supplier_name":"Metro Telecom","total":1000,"due":0.004})"
            << "Bill MT-8842"
            << "Metro Telecom"
            << "Paid";
    }
    void cardsAtPhoneWidth()
    {
        QFETCH(QString, record);
        QFETCH(QString, title);
        QFETCH(QString, party);
        QFETCH(QString, pill);
        // Each data row is served as a one-record page, so the first row is that record.
        env->server.on("GET", "/purchases", Reply::json(json::array{json::parse(record.toUtf8())}));
        PurchasesListScreen *screen = open();
        QVERIFY(!screen->list()->isTableLook());
        // At phone width each row holds a BillCard, which is read here through its data and pill
        // text.
        auto *card = screen->list()->rows().first()->findChild<BillCard *>();
        QVERIFY(card);
        QCOMPARE(card->data().title, title);
        QCOMPARE(card->data().party, party);
        QCOMPARE(card->data().partyIcon, QStringLiteral("truck"));
        QCOMPARE(card->pillText(), pill);
    }

    void tableRowsOnTheDesktop_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("cells"); // bill, date, supplier, items, amount, balance
        // True when the balance cell is expected to be red and bold; otherwise it must be faint
        // and not bold.
        QTest::addColumn<bool>("dueInRed");
        // items_count 3 wins over the items list of length 1.
        QTest::newRow("all keys")
            << R"({"id":1,"bill_no":"SGM/1","bill_date":"2025-03-05","supplier":{"name":"Shree Ganesh"},"items_count":3,"items":[{}],"total":36344,"due":16344})"
            << QStringList{"SGM/1", "05 Mar 2025", "Shree Ganesh", "3", "₹36,344.00", "₹16,344.00"}
            << true;
        // Without items_count the count is the length of items (2), the string "500" in
        // grand_total still formats as rupees, and a balance_due of 0 leaves the balance blank.
        QTest::newRow("fallbacks: id, supplier_name, items list, grand_total, paid")
            << R"({"id":42,"bill_no":"","supplier_name":"Metro","items":[{},{}],"grand_total":"500","balance_due":0})"
            << QStringList{"#42", "—", "Metro", "2", "₹500.00", "—"} << false;
        // With no total the amount shows "₹0.00", while items, date and balance stay blank.
        QTest::newRow("nothing about items or dues")
            << R"({"id":5,"supplier":{"name":""}})"
            << QStringList{"#5", "—", "Supplier", "—", "₹0.00", "—"} << false;
        // The same sub-paisa due as in the card test leaves the balance blank and faint.
        QTest::newRow("due below a paisa")
            << R"({"id":6,"bill_no":"SGM/6","supplier_name":"Metro","total":1000,"due":0.004})"
            << QStringList{"SGM/6", "—", "Metro", "—", "₹1,000.00", "—"} << false;
    }
    void tableRowsOnTheDesktop()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, cells);
        QFETCH(bool, dueInRed);
        env->server.on("GET", "/purchases", Reply::json(json::array{json::parse(record.toUtf8())}));
        PurchasesListScreen *screen = open(1366, 820);
        QVERIFY(screen->list()->isTableLook());
        DeskTable *table = screen->list()->table();
        const QStringList keys{"bill", "date", "supplier", "items", "amount", "balance"};
        for (int i = 0; i < keys.size(); ++i) {
            const QString shown = table->textAt(0, keys.at(i));
            // Blank cells are mapped to "—" so the data rows can spell them out.
            QCOMPARE(shown.isEmpty() ? QStringLiteral("—") : shown, cells.at(i));
        }
        // modelRow turns the first row on screen into its model row before the tone and boldness
        // are read from the model.
        const table::Cell balance =
            table->model()->cell(table->modelRow(0), table->model()->columnOf("balance"));
        QCOMPARE(balance.tone, dueInRed ? table::Tone::Red : table::Tone::Faint);
        QCOMPARE(balance.bold, dueInRed);
        const table::Cell bill =
            table->model()->cell(table->modelRow(0), table->model()->columnOf("bill"));
        QCOMPARE(bill.tone, table::Tone::Brand);
        QVERIFY(bill.bold);
        // In the table look no per-row widgets are built, so rows() stays empty.
        QVERIFY(screen->list()->rows().isEmpty());
    }

    // Enter opens the bill under the cursor; back without a change leaves the list alone, a
    // deleted bill starts it over.
    void openingABillReloadsOnlyAfterAChange()
    {
        // The detail route wraps the record in "data"; the delete route replies with an empty
        // object.
        env->server.on("GET", "/purchases", Reply::json(json::array{row(1), row(2)}));
        env->server.on("GET", "/purchases/2", Reply::json(json::object{{"data", row(2)}}));
        env->server.on("DELETE", "/purchases/2", Reply::json(json::object{}));
        PurchasesListScreen *screen = open(1366, 820);
        DeskTable *table = screen->list()->table();
        table->view()->setFocus();
        // Home then Down moves the cursor to the second row, so Return opens bill 2.
        QTest::keyClick(table->view(), Qt::Key_Home);
        QTest::keyClick(table->view(), Qt::Key_Down);
        QTest::keyClick(table->view(), Qt::Key_Return);
        PurchaseDetailScreen *detail = nullptr;
        QVERIFY(testing::waitUntil([&] {
            detail = qobject_cast<PurchaseDetailScreen *>(navigator->top());
            return detail && detail->bill().has_value();
        }));
        QCOMPARE(detail->id(), json::value(2));
        // The bill's screen hands its result back as it closes: a reload would be under way
        // by the time back returns.
        navigator->back();
        QCOMPARE(navigator->top(), screen);
        // Going back from an unchanged bill must not start a reload.
        QVERIFY(!screen->list()->isLoading());

        // Clearing the log lets the wait below count only the reload caused by the delete.
        env->server.clearLog();
        // The cursor is still on the second row, so the same bill opens again.
        QTest::keyClick(table->view(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] {
            detail = qobject_cast<PurchaseDetailScreen *>(navigator->top());
            return detail && detail->bill().has_value();
        }));
        detail->_delete();
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] {
            // Only a visible confirmDialog is taken, so a hidden one among the window's children
            // is never clicked.
            for (QDialog *d : navigator->window()->findChildren<QDialog *>("confirmDialog"))
                if (d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        }));
        testing::find<QPushButton>(dialog, "yesButton")->click();
        // Confirming the delete must cause exactly one reload, and that reload starts over at page
        // 1.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/purchases") == 1; }));
        QCOMPARE(env->server.last().queryValue("page"), QStringLiteral("1"));
    }

    void aSavedPurchaseStartsTheListOver()
    {
        env->server.on("GET", "/purchases", Reply::json(json::array{row(1)}));
        PurchasesListScreen *screen = open();
        screen->newButton()->click();
        PurchaseFormScreen *form = nullptr;
        // The assignment inside the lambda keeps the form pointer for use after the wait.
        QVERIFY(testing::waitUntil(
            [&] { return (form = qobject_cast<PurchaseFormScreen *>(navigator->top())); }));
        // Back without saving: nothing to reload.
        navigator->back();
        QCOMPARE(navigator->top(), screen);
        QVERIFY(!screen->list()->isLoading());
        env->server.clearLog();
        screen->newButton()->click();
        QVERIFY(testing::waitUntil(
            [&] { return (form = qobject_cast<PurchaseFormScreen *>(navigator->top())); }));
        // Closing the form by program with true stands for a save here, and it must cause exactly
        // one new list request, unlike the plain back above.
        nav::closeByProgram(form, true);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/purchases") == 1; }));
    }
};

// QTEST_MAIN supplies main; the moc include is needed because the Q_OBJECT class is defined in
// this .cpp file.
QTEST_MAIN(TestPurchasesList)
#include "tst_purchases_list.moc"
