// The expense screens inside the desktop shell, against the fake server: F9 opens a new expense
// in the entry frame and a saved one gives the content area back to the dashboard; Alt+E opens
// the list, an entry opens over it in the content area and Esc walks back; the phone-style
// home's registry names both screens.

#include "components/desk_table.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "components/table_view.h"
#include "kit/loader.h"
#include "kit/unread_count.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/expenses/expenses_view.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"

#include <QLineEdit>
#include <QtTest>

using fake::Reply;

// Every test builds its own navigator and shell through open(). The shared env is reset in both
// init and cleanup, so the fake server's routes and request counts start again in each test.
class TestExpensesInShell : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *app = nullptr;

    // Sets the shop session and pushes a DesktopShell as the navigator's page. It then shows the
    // window at the given size and waits for the window to be active and for the dashboard's first
    // GET /dashboard. The default of 1366 by 820 gives the wide layout that the table checks rely
    // on.
    DesktopShell *open(int width = 1366, int height = 820)
    {
        Shop::set(
            json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}}, {"role", "owner"}});
        app = new nav::Navigator();
        auto *shell = new DesktopShell();
        app->push(shell);
        QWidget *window = testing::showInWindow(app, width, height);
        window->activateWindow();
        // QVERIFY returns from the function it sits in, which a function returning a pointer
        // cannot do. The immediately invoked lambda gives it a void function to return from, so a
        // failure is recorded and open() still returns the shell.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window)); }();
        [&] {
            QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/dashboard") > 0; }));
        }();
        return shell;
    }

    // Sends the key to the focused widget when that widget lies inside the shell. Otherwise it
    // goes to the top page of the shell's inner navigator, or to the shell itself when there is no
    // inner one, so shortcuts reach the shell before anything inside it has focus.
    void press(DesktopShell *shell, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || !shell->isAncestorOf(target))
            target = shell->inner() ? shell->inner()->top() : shell;
        QTest::keyClick(target, Qt::Key(key), mods);
    }

private Q_SLOTS:
    void init()
    {
        // Fixes the session's lookups to one category and one mode before any screen is built.
        env->reset();
        notifications::UnreadCount::instance()->set(0);
        Meta::data = json::parse(QByteArray(R"({"expense_categories": [
            {"key": "tea", "label": "Tea & snacks"}], "expense_modes": [
            {"key": "cash", "label": "Cash"}]})"))
                         .as_object();
        // Each GET the shell may make gets a canned reply. The list answers a bare array holding
        // one entry, which the narrow case of the layout test counts as its single row.
        env->server.on("GET", "/dashboard", Reply::json(json::object{{"today_sales", 0}}));
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 0}}));
        env->server.on("GET", "/expenses",
                       Reply::json(json::parse(QByteArray(R"([{"id": 5, "category": "tea",
                           "amount": "640", "expense_date": "2025-07-02"}])"))));
    }
    void cleanup()
    {
        env->reset();
        QVERIFY(testing::settle());
    }

    // Both names resolve in the registry. The form built with an empty argument set and a title is
    // a new entry, not an edit. The unique_ptr owns it because it is never pushed.
    void registryNamesBothScreens()
    {
        QVERIFY(registry::available(QStringLiteral("ExpensesScreen")));
        QVERIFY(registry::available(QStringLiteral("ExpenseFormScreen")));
        std::unique_ptr<QWidget> form(registry::screen(QStringLiteral("ExpenseFormScreen"), {},
                                                       QStringLiteral("Expense Entry")));
        auto *f = qobject_cast<ExpenseFormScreen *>(form.get());
        QVERIFY(f);
        QVERIFY(!f->editing());
    }

    void f9SavesANewExpenseAndGivesBackTheDashboard()
    {
        // The POST answers 201. The test later checks that exactly one POST was sent and that it
        // carried the amount as the typed string "640".
        env->server.on("POST", "/expenses", Reply::json(json::object{{"message", "Saved"}}, 201));
        DesktopShell *shell = open();
        // F9 makes the form the shell's root page rather than stacking it over the dashboard.
        press(shell, Qt::Key_F9);
        auto *form = qobject_cast<ExpenseFormScreen *>(shell->rootPage());
        QVERIFY(form);
        // Focus reaches the amount field only after the form is shown, so it is polled before
        // typing. keyClicks then goes to whichever widget holds focus.
        QVERIFY(testing::waitUntil([&] {
            return form->findChild<Field *>(QStringLiteral("amount"))->lineEdit()->hasFocus();
        }));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("640"));
        form->findChild<SaveBar *>()->button()->click();
        // Once the save is answered, the root page is a DeskDashboard again.
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<DeskDashboard *>(shell->rootPage()) != nullptr; }));
        QCOMPARE(env->server.count("POST", "/expenses"), 1);
        QCOMPARE(env->server.requests("POST", "/expenses").first().object().at("amount"),
                 json::value("640"));
    }

    void altEListsAndEscWalksBack()
    {
        DesktopShell *shell = open();
        // Alt+E puts the list at the root. The wait needs the view, its table and the table's
        // focus, and the table exists only in the wide layout.
        press(shell, Qt::Key_E, Qt::AltModifier);
        auto *list = qobject_cast<ExpensesScreen *>(shell->rootPage());
        QVERIFY(list);
        QVERIFY(testing::waitUntil([&] {
            return list->view() && list->view()->table() &&
                   list->view()->table()->view()->hasFocus();
        }));
        // Enter opens the entry over the list, inside the content area.
        press(shell, Qt::Key_Return);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ExpenseFormScreen *>(shell->inner()->top()) != nullptr; }));
        // With the form open over the list, the shell still reports the expenses section as
        // current.
        QCOMPARE(shell->currentId(), QStringLiteral("expenses"));
        // Taken before Esc, so the comparison afterwards shows that returning to the list asked
        // the server for nothing.
        const int loads = env->server.count("GET", "/expenses");
        press(shell, Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return shell->inner()->top() == list; }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/expenses"), loads); // back reloads nothing
        // A second Esc leaves the list, and the current id goes back to "dash".
        press(shell, Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return shell->currentId() == QLatin1String("dash"); }));
    }

    // The summary column and the table side by side only where both have their room; a small
    // window's content area stacks the total, the categories and the entries as lines, with
    // nothing cut and nothing scrolled sideways.
    void entriesAsTableOrLinesByTheRoomGiven_data()
    {
        // At 1366 by 820 the list should be the wide table. At 1024 by 768 it should be stacked
        // lines.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("table");
        QTest::newRow("1366 x 820") << QSize(1366, 820) << true;
        QTest::newRow("1024 x 768") << QSize(1024, 768) << false;
    }
    void entriesAsTableOrLinesByTheRoomGiven()
    {
        QFETCH(QSize, window);
        QFETCH(bool, table);
        DesktopShell *shell = open(window.width(), window.height());
        press(shell, Qt::Key_E, Qt::AltModifier);
        auto *list = qobject_cast<ExpensesScreen *>(shell->rootPage());
        QVERIFY(list);
        QVERIFY(testing::waitUntil([&] { return list->view() && list->view()->focusTarget(); }));
        QCOMPARE(list->view()->isWideLayout(), table);
        QCOMPARE(list->view()->table() != nullptr, table);
        // In the narrow case the single entry from init is one row. The wide case has no row
        // widgets because the entries are in the table.
        QCOMPARE(list->view()->rows().size(), table ? 0 : 1);
        // Both helpers list every clipped text and sideways scroll under the list. Both must be
        // empty, and their joined text becomes the failure message.
        const QStringList cuts = testing::cutTexts(list) + testing::sidewaysScrolls(list);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestExpensesInShell)
#include "tst_expenses_in_shell.moc"
