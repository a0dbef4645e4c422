// The desktop shell driven by its keys, menus and bars against the fake server: the keyboard map
// for both roles, going back, fresh pages, the entry page that closes itself, the role filters
// of the menus, the title and status bars, the bell, log-out and the pages still to come.

#include "components/chip_button.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "kit/unread_count.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/desktop/desk_items.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/desktop/shell_menus.h"
#include "screens/desktop/shell_parts.h"
#include "screens/home/unavailable_screen.h"
#include "screens/info/page_screen.h"
#include "screens/info/pages_screen.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock/stock_summary_screen.h"
#include "screens/stock_list/products_tabs.h"
#include "screens/support/delete_account_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/screen_registry.h"

#include <QDialog>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>
#include <algorithm>

using fake::Reply;

Q_DECLARE_METATYPE(desktop::ShellKey)

namespace {

// Sets the session's shop to a fixed shop name and GSTIN under the given role. Only the staff role
// gets a staff record with a name and designation; the owner gets a null staff value. The bar
// tests compare against these exact strings.
void signIn(const QString &role)
{
    Shop::set(json::object{
        {"data", json::object{{"shop_name", "Sai Mobiles"}, {"gstin", "27ABCDE1234F1Z0"}}},
        {"role", json::js(role)},
        {"staff", role == QLatin1String("staff")
                      ? json::value(json::object{{"name", "Amit Sharma"}, {"designation", "Sales"}})
                      : json::value()}});
}

// What the content area shows: the root page's class, or the title of a page still to come.
QString shown(DesktopShell *shell)
{
    // A shell with no root page yet reads "(empty)". A page still to come is told apart by its
    // title. Any other page is named by its meta-object class name, which is what the keyboard
    // map's page column holds, such as "PosScreen".
    QWidget *page = shell->rootPage();
    if (!page)
        return QStringLiteral("(empty)");
    if (auto *u = qobject_cast<UnavailableScreen *>(page))
        return QStringLiteral("Unavailable: ") + u->title();
    return QString::fromLatin1(page->metaObject()->className());
}

// The ids keep the order of the rows, so comparing the result checks the menu's order as well as
// its contents.
QStringList ids(const QList<desktop::DarkItem *> &rows)
{
    QStringList out;
    for (auto *r : rows)
        out << r->item().id;
    return out;
}

} // namespace

// Each test builds its own shell through open(). The env fixture holds the fake server whose
// request log the tests count against.
class TestDesktopShell : public QObject {
    Q_OBJECT
    testing::Env env;
    // The application stack made by the latest open(). The delete-account and log-out tests look
    // at it to see what covers the shell.
    nav::Navigator *app = nullptr;

    // The shell inside an application stack that knows "/login", in a wide window.
    DesktopShell *open(const QString &role = QStringLiteral("owner"), int width = 1366)
    {
        // The role is set before the shell is built, so the shell starts out under that role.
        signIn(role);
        app = new nav::Navigator();
        // Only "/login" is routed, since log-out is the one flow here that leaves the shell. Its
        // page is a bare widget named "loginPage", which the log-out test waits for.
        app->setRoutes({{QStringLiteral("/login"), [] {
                             auto *w = new QWidget();
                             w->setObjectName(QStringLiteral("loginPage"));
                             return w;
                         }}});
        auto *shell = new DesktopShell();
        app->push(shell);
        // The height is fixed at 820. The width is the parameter because the entry bar's mode
        // depends on it.
        QWidget *window = testing::showInWindow(app, width, 820);
        window->activateWindow();
        // QVERIFY returns from the function it is in, which cannot happen in a function that
        // returns a pointer. Each check is therefore wrapped in a lambda. A failure is still
        // recorded, but open() goes on and returns the shell.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window)); }();
        [&] {
            // Tests start only after the dashboard has asked for its data at least once. Later
            // counts of "/dashboard" are taken relative to this.
            QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/dashboard") > 0; }));
        }();
        return shell;
    }

    // The key goes to the focused widget when that widget lies inside the shell. Otherwise it goes
    // to the top of the shell's inner stack, or to the shell itself when it has no inner stack.
    // Either way, the shell's shortcuts see the key as if it were typed in the page.
    void press(DesktopShell *shell, int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || !shell->isAncestorOf(target))
            target = shell->inner() ? shell->inner()->top() : shell;
        // The key arrives as an int because the data columns store ints, so it is cast back to
        // Qt::Key.
        QTest::keyClick(target, Qt::Key(key), mods);
    }

private Q_SLOTS:
    // Every test starts with a reset fixture, a zero unread count and empty answers for everything
    // the dashboard and the lists load. A test that needs other answers registers them after this,
    // as the F5 test does for "/pages".
    void init()
    {
        env->reset();
        // The unread count is a process-wide instance, so an earlier test's count would otherwise
        // still show on the bell.
        notifications::UnreadCount::instance()->set(0);
        env->server.on("GET", "/dashboard", Reply::json(json::object{{"today_sales", 0}}));
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/customers", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/suppliers", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/pages", Reply::json(json::array{}));
        env->server.on("GET", "/expenses", Reply::json(json::array{}));
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 0}}));
    }
    void cleanup()
    {
        // The screens of the test go, and the requests they had sent are answered before the
        // next test clears the server's log.
        env->reset();
        // A settle that does not finish fails the test that just ran, not the next one.
        QVERIFY(testing::settle());
    }

    void keyboardMap_data()
    {
        // Keys and modifiers are stored as ints and cast back in keyboardMap.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("role");
        // An empty item means the press must leave the shell on the dashboard with its generation
        // unchanged.
        QTest::addColumn<QString>("item"); // "" when the key is refused or unbound
        QTest::addColumn<QString>("page");
        const int none = Qt::NoModifier, ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
        const QString owner = QStringLiteral("owner"), staff = QStringLiteral("staff");
        // Item ids are Latin-1. The page column is read as UTF-8.
        auto row = [&](const char *name, int key, int mods, const QString &role, const char *item,
                       const char *page) {
            QTest::newRow(name) << key << mods << role << QString::fromLatin1(item)
                                << QString::fromUtf8(page);
        };
        // F2 opens the sale entry for both roles, and Ctrl+N is a second key for the same item.
        row("F2 owner", Qt::Key_F2, none, owner, "e_sale", "PosScreen");
        row("F2 staff", Qt::Key_F2, none, staff, "e_sale", "PosScreen");
        row("Ctrl+N", Qt::Key_N, ctrl, staff, "e_sale", "PosScreen");
        // A binding matches only with its exact modifiers. F2 with Ctrl or Shift added opens
        // nothing.
        row("Ctrl+F2 is no binding", Qt::Key_F2, ctrl, owner, "", "");
        row("Shift+F2 is no binding", Qt::Key_F2, int(Qt::ShiftModifier), owner, "", "");
        row("F3 staff", Qt::Key_F3, none, staff, "e_imei", "ImeiSearchScreen");
        row("F4 owner", Qt::Key_F4, none, owner, "e_purchase", "PurchaseFormScreen");
        // A refused key is one bound to an owner-only item. Under staff it behaves like an unbound
        // key such as F8.
        row("F4 staff refused", Qt::Key_F4, none, staff, "", "");
        row("F6 owner", Qt::Key_F6, none, owner, "e_product", "ProductFormScreen");
        row("F6 staff refused", Qt::Key_F6, none, staff, "", "");
        row("F7 staff", Qt::Key_F7, none, staff, "e_customer", "PartyFormScreen");
        row("F8 unbound", Qt::Key_F8, none, owner, "", "");
        row("F9 owner", Qt::Key_F9, none, owner, "e_expense", "ExpenseFormScreen");
        row("F9 staff refused", Qt::Key_F9, none, staff, "", "");
        row("Ctrl+2", Qt::Key_2, ctrl, staff, "sales", "SalesListScreen");
        row("Ctrl+3", Qt::Key_3, ctrl, staff, "stock", "ProductsTabs");
        row("Ctrl+4 owner", Qt::Key_4, ctrl, owner, "purchases", "PurchasesListScreen");
        row("Ctrl+4 staff refused", Qt::Key_4, ctrl, staff, "", "");
        row("Ctrl+5", Qt::Key_5, ctrl, staff, "customers", "PartiesScreen");
        // Several keys lead to ReportDetailScreen for different report items. Alt+5 shows that a
        // report item can also name another screen, here ExpensesScreen for r_expense.
        row("Ctrl+6 owner", Qt::Key_6, ctrl, owner, "r_sales", "ReportDetailScreen");
        row("Ctrl+6 staff refused", Qt::Key_6, ctrl, staff, "", "");
        row("Ctrl+7", Qt::Key_7, ctrl, staff, "summary", "StockSummaryScreen");
        row("Alt+S owner", Qt::Key_S, alt, owner, "suppliers", "PartiesScreen");
        row("Alt+S staff refused", Qt::Key_S, alt, staff, "", "");
        row("Alt+E owner", Qt::Key_E, alt, owner, "expenses", "ExpensesScreen");
        row("Alt+T owner", Qt::Key_T, alt, owner, "staff", "StaffListScreen");
        row("Alt+Y owner", Qt::Key_Y, alt, owner, "salary", "SalaryScreen");
        row("Alt+Y staff refused", Qt::Key_Y, alt, staff, "", "");
        row("Alt+1 owner", Qt::Key_1, alt, owner, "r_gst", "ReportDetailScreen");
        row("Alt+2 owner", Qt::Key_2, alt, owner, "r_purchase", "ReportDetailScreen");
        row("Alt+3 owner", Qt::Key_3, alt, owner, "r_pnl", "ReportDetailScreen");
        row("Alt+4 staff", Qt::Key_4, alt, staff, "r_stock", "ReportDetailScreen");
        row("Alt+5 owner", Qt::Key_5, alt, owner, "r_expense", "ExpensesScreen");
        row("Alt+5 staff refused", Qt::Key_5, alt, staff, "", "");
        row("Alt+G owner", Qt::Key_G, alt, owner, "settings", "SettingsScreen");
        row("Alt+G staff refused", Qt::Key_G, alt, staff, "", "");
        row("Alt+N staff", Qt::Key_N, alt, staff, "notif", "NotificationsScreen");
        row("Alt+H owner", Qt::Key_H, alt, owner, "support", "SupportScreen");
        row("Alt+H staff refused", Qt::Key_H, alt, staff, "", "");
        row("Alt+A staff", Qt::Key_A, alt, staff, "about", "PagesScreen");
    }
    void keyboardMap()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, role);
        QFETCH(QString, item);
        QFETCH(QString, page);
        DesktopShell *shell = open(role);
        // Each opened item advances the generation by exactly one, so it is read before the press
        // and compared after it.
        const int generation = shell->generation();
        press(shell, key, Qt::KeyboardModifiers(mods));
        if (item.isEmpty()) {
            QCOMPARE(shell->currentId(), QStringLiteral("dash"));
            QCOMPARE(shell->generation(), generation);
            QCOMPARE(shown(shell), QStringLiteral("DeskDashboard"));
        } else {
            QCOMPARE(shell->currentId(), item);
            QCOMPARE(shell->generation(), generation + 1);
            QCOMPARE(shown(shell), page);
            // The title bar shows the label of the item that was opened, taken from the same item
            // table the menus use.
            QCOMPARE(shell->titleBar()->itemLabel(), desktop::byId(item)->label);
        }
    }

    // Every key of the shell stands once in its one table: a key given twice would leave one of
    // its actions dead without a word.
    void everyKeyOnce_data()
    {
        QTest::addColumn<QList<desktop::ShellKey>>("keys");
        QTest::addColumn<QStringList>("clashes");
        // The shell's own table has no clash, so the expected list is empty.
        QTest::newRow("the shell's keys") << desktop::shellKeys() << QStringList{};
        QList<desktop::ShellKey> twice = desktop::shellKeys();
        // The clash names the key and then its items in table order: the one already bound to
        // Alt+S first, the added one second.
        twice << desktop::ShellKey{QStringLiteral("Alt+S"), QStringLiteral("stock")};
        QTest::newRow("a key given twice")
            << twice << QStringList{QStringLiteral("Alt+S: suppliers, stock")};
        QList<desktop::ShellKey> refresh = desktop::shellKeys();
        // F5 is held by refresh, which keyClashes reports under the name "#refresh", so no item
        // may take it.
        refresh << desktop::ShellKey{QStringLiteral("F5"), QStringLiteral("summary")};
        QTest::newRow("an item on the refresh key")
            << refresh << QStringList{QStringLiteral("F5: #refresh, summary")};
    }
    void everyKeyOnce()
    {
        QFETCH(QList<desktop::ShellKey>, keys);
        QFETCH(QStringList, clashes);
        // keyClashes gives one string per key bound more than once, in the form "key: id, id".
        QCOMPARE(desktop::keyClashes(keys), clashes);
    }

    // The key an item shows in its tooltip and key chip is one that opens it.
    void itemsShowTheKeysThatOpenThem()
    {
        // bindings() are the key-to-item pairs the shell acts on. Each item's shortcut text must
        // parse through keyOf, and its key must be bound to that same item.
        const QList<desktop::Binding> bound = desktop::bindings();
        for (const desktop::Item &item : desktop::_all()) {
            // Items with no shortcut text show no key and are not checked.
            if (item.shortcut.isEmpty())
                continue;
            const std::optional<QKeyCombination> key = desktop::keyOf(item.shortcut);
            // A shortcut text that does not parse fails the test with the item's id.
            QVERIFY2(key, qPrintable(item.id));
            // A text that parses but opens a different item, or nothing, fails with the id and the
            // text.
            const bool opens = std::any_of(bound.cbegin(), bound.cend(), [&](const auto &b) {
                return b.key == *key && b.id == item.id;
            });
            QVERIFY2(opens, qPrintable(item.id + u' ' + item.shortcut));
        }
    }

    // F3 opens the IMEI search with the focus in its box, so a barcode reader's digits and
    // Enter trace the phone without a click.
    void f3ThenABarcodeReader()
    {
        // Registered before the shell opens, so the search's first load is already answered.
        env->server.on("GET", "/stock/imeis", Reply::json(json::object{{"data", json::array{}}}));
        DesktopShell *shell = open(QStringLiteral("staff"));
        press(shell, Qt::Key_F3);
        auto *search = qobject_cast<ImeiSearchScreen *>(shell->rootPage());
        QVERIFY(search);
        // Focus can arrive only after the event loop has run, so the test waits for it.
        QVERIFY(testing::waitUntil([&] { return search->searchField()->hasFocus(); }));
        // The digits go to whatever holds focus, as they would from a reader, not straight into
        // the field.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("352915114182301"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Only the last request is checked. The search also loads once when it opens, without the
        // typed digits.
        QVERIFY(testing::waitUntil([&] {
            const auto asked = env->server.requests("GET", "/stock/imeis");
            return !asked.isEmpty() &&
                   asked.last().queryValue(QStringLiteral("q")) == QLatin1String("352915114182301");
        }));
    }

    void ctrl1GivesAFreshDashboard()
    {
        DesktopShell *shell = open();
        // The page is kept so the test can show that Ctrl+1 builds a new dashboard rather than
        // keeping the old one.
        QWidget *first = shell->rootPage();
        // open() may already have seen one or more dashboard loads, so the counts are taken
        // relative to this number. Ctrl+1 makes it loads+1 and F5 makes it loads+2.
        const int loads = env->server.count("GET", "/dashboard");
        press(shell, Qt::Key_1, Qt::ControlModifier);
        // The new dashboard is in place as soon as the key is handled; only its data load is
        // asynchronous.
        QVERIFY(shell->rootPage() != first);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("GET", "/dashboard") == loads + 1; }));
        // F5 on the dashboard does the same.
        press(shell, Qt::Key_F5);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("GET", "/dashboard") == loads + 2; }));
        QCOMPARE(shell->currentId(), QStringLiteral("dash"));
    }

    // F5 starts the shown item afresh, as its menu item does: the IMEI search forgets its chip
    // and its text, and a page opened from a list gives way to the list.
    void f5StartsTheItemAfresh()
    {
        // The IMEI statuses are set before the search is built, since its status chips come from
        // them.
        Meta::data = json::object{{"imei_statuses", json::array{"in_stock", "sold"}}};
        env->server.on("GET", "/stock/imeis", Reply::json(json::object{{"data", json::array{}}}));
        // These replace the empty "/pages" answer from init with one page and that page's content,
        // so the About list has one tile to open.
        env->server.on("GET", "/pages",
                       Reply::json(json::array{
                           json::object{{"slug", "terms"}, {"title", "Terms & conditions"}}}));
        env->server.on("GET", "/pages/terms",
                       Reply::json(json::object{{"title", "Terms"}, {"html", "<p>Fees</p>"}}));
        DesktopShell *shell = open();
        press(shell, Qt::Key_F3);
        auto *search = qobject_cast<ImeiSearchScreen *>(shell->rootPage());
        QVERIFY(search);
        // Requests to "/stock/imeis" are counted step by step: 1 when the search opens, 2 after
        // the chip, 3 after Enter, and 4 after F5 builds a fresh search.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/stock/imeis") == 1; }));
        search->chips().at(2)->click(); // "Sold"
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/stock/imeis") == 2; }));
        search->searchField()->setFocus();
        QTest::keyClicks(search->searchField(), QStringLiteral("3529"));
        QTest::keyClick(search->searchField(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/stock/imeis") == 3; }));
        // Read after the chip and the typed text have changed the search, so the F5 step is
        // measured on its own.
        const int generation = shell->generation();

        press(shell, Qt::Key_F5);
        auto *fresh = qobject_cast<ImeiSearchScreen *>(shell->rootPage());
        // F5 gives a new screen object of the same class, not a reset of the old one.
        QVERIFY(fresh && fresh != search);
        QCOMPARE(shell->generation(), generation + 1);
        QCOMPARE(shell->currentId(), QStringLiteral("e_imei"));
        QVERIFY(fresh->searchField()->text().isEmpty());
        // The fresh search starts on its first chip again, not on the one chosen before.
        QVERIFY(fresh->chips().at(0)->isSelected());
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/stock/imeis") == 4; }));
        // The fourth load carries neither the typed text nor the chosen status.
        const fake::Request again = env->server.requests("GET", "/stock/imeis").last();
        QVERIFY(again.queryValue(QStringLiteral("q")).isEmpty());
        QVERIFY(again.queryValue(QStringLiteral("status")) != QLatin1String("sold"));

        // shell->open returns whether the item was opened.
        QVERIFY(shell->open(QStringLiteral("about")));
        PageTile *tile = nullptr;
        // The tile exists only once the "/pages" answer has been shown, so the test waits for it.
        // It is assigned inside the lambda so the click can use it.
        QVERIFY(testing::waitUntil(
            [&] { return (tile = shell->rootPage()->findChild<PageTile *>()) != nullptr; }));
        // The tile opens the page above the list on the shell's inner stack.
        QTest::mouseClick(tile, Qt::LeftButton);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<PageScreen *>(shell->inner()->top()) != nullptr; }));
        // The list is kept so the test can show that F5 builds a new list rather than only
        // uncovering the old one.
        QWidget *list = shell->rootPage();
        press(shell, Qt::Key_F5);
        // F5 drops the page opened from the list and rebuilds the list as the only page, still
        // under the About item.
        QCOMPARE(shell->inner()->depth(), 1);
        QVERIFY(qobject_cast<PagesScreen *>(shell->rootPage()));
        QVERIFY(shell->rootPage() != list);
        QCOMPARE(shell->currentId(), QStringLiteral("about"));
    }

    void escGoesBackThenToTheDashboard()
    {
        DesktopShell *shell = open();
        press(shell, Qt::Key_5, Qt::ControlModifier);
        QCOMPARE(shell->currentId(), QStringLiteral("customers"));
        // A bare widget stands for a page opened from the list and is pushed above it on the inner
        // stack.
        auto *detail = new QWidget();
        detail->setObjectName(QStringLiteral("detailPage"));
        shell->_push(detail);
        QCOMPARE(shell->inner()->depth(), 2);
        // With focus inside the detail, press() sends Escape to that page rather than to the top
        // of the stack.
        detail->setFocus();
        press(shell, Qt::Key_Escape);
        // The first Escape only pops the pushed page, and the item stays on customers.
        QCOMPARE(shell->inner()->depth(), 1);
        QCOMPARE(shell->currentId(), QStringLiteral("customers"));
        // The second Escape, with a single page left, goes back to the dashboard.
        press(shell, Qt::Key_Escape);
        QCOMPARE(shell->currentId(), QStringLiteral("dash"));
        const int generation = shell->generation();
        // Escape on the dashboard does nothing, and the generation proves that no new page was
        // built.
        press(shell, Qt::Key_Escape);
        QCOMPARE(shell->currentId(), QStringLiteral("dash"));
        QCOMPARE(shell->generation(), generation);
    }

    void clickingTheCurrentItemGivesAFreshPage()
    {
        DesktopShell *shell = open();
        shell->open(QStringLiteral("sales"));
        shell->_push(new QWidget());
        QCOMPARE(shell->inner()->depth(), 2);
        // A QPointer because closing the old page may delete it, and the pointer then reads null
        // instead of dangling.
        QPointer<QWidget> old = shell->rootPage();
        auto *row = testing::find<desktop::DarkItem>(shell, QStringLiteral("menu_sales"));
        QVERIFY(row->isCurrent());
        // Tapping the row of the item already shown pops the pushed page and builds a new root
        // page. The old root is closed.
        row->tap();
        QCOMPARE(shell->inner()->depth(), 1);
        QVERIFY(shell->rootPage() != old);
        QVERIFY(!nav::isOpen(old));
        QCOMPARE(shown(shell), QStringLiteral("SalesListScreen"));
    }

    void savedEntryFormLeavesTheDashboard()
    {
        // The answer to the POST has status 201 and the new customer's data.
        env->server.on(
            "POST", "/customers",
            Reply::json(json::object{{"data", json::object{{"id", 8}, {"name", "Kavya"}}}}, 201));
        DesktopShell *shell = open(QStringLiteral("staff"));
        // F7 opens the customer form, which staff may use.
        press(shell, Qt::Key_F7);
        QCOMPARE(shown(shell), QStringLiteral("PartyFormScreen"));
        QWidget *form = shell->rootPage();
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Kavya"));
        testing::find<Field>(form, QStringLiteral("mobile"))->setText(QStringLiteral("9845012345"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The save is asynchronous, so the test waits for the shell to return to the dashboard.
        QVERIFY(testing::waitUntil([&] { return shell->currentId() == QLatin1String("dash"); }));
        QCOMPARE(env->server.count("POST", "/customers"), 1);
        QCOMPARE(shown(shell), QStringLiteral("DeskDashboard"));
        // After the save the dashboard is the only page, so nothing of the form is left on the
        // stack.
        QCOMPARE(shell->inner()->depth(), 1);
    }

    void billSavedFromTheEntryFrameShowsItsInvoice()
    {
        // The counter replaces itself with the invoice: the whole framed page is replaced.
        DesktopShell *shell = open();
        press(shell, Qt::Key_F2);
        QWidget *pos = shell->rootPage();
        QVERIFY(qobject_cast<PosScreen *>(pos));
        auto *n = shell->inner();
        // rootPage() gives the PosScreen itself, while the stack may hold it inside an EntryFrame.
        // Replacing the counter must take the frame with it, leaving one page and no frame on top.
        n->replaceByProgram(pos, new QWidget());
        QCOMPARE(n->depth(), 1);
        QVERIFY(!qobject_cast<desktop::EntryFrame *>(n->top()));
    }

    void menusFollowTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("heads");
        QTest::addColumn<QStringList>("right");
        QTest::addColumn<QStringList>("entries");
        // The owner sees four left groups and three right heads. Items appear in the order of the
        // menus.
        QTest::newRow("owner") << "owner"
                               << QStringList{"OVERVIEW", "SALES", "INVENTORY", "ACCOUNTS"}
                               << QStringList{"dash",    "sales",     "customers", "stock",
                                              "summary", "purchases", "suppliers", "expenses",
                                              "staff",   "salary"}
                               << QStringList{"REPORTS", "ACCOUNT", "HELP"}
                               << QStringList{"r_sales", "r_purchase", "r_gst", "r_pnl",
                                              "r_stock", "r_expense",  "r_all", "settings",
                                              "notif",   "support",    "about"}
                               << QStringList{"e_sale",     "e_purchase", "e_product",
                                              "e_customer", "e_expense",  "e_imei"};
        // Staff lose the ACCOUNTS group with purchases, suppliers, expenses, staff and salary.
        // They also lose every report except stock, the ACCOUNT head, and three of the six entry
        // buttons.
        QTest::newRow("staff") << "staff" << QStringList{"OVERVIEW", "SALES", "INVENTORY"}
                               << QStringList{"dash", "sales", "customers", "stock", "summary"}
                               << QStringList{"REPORTS", "HELP"}
                               << QStringList{"r_stock", "notif", "about"}
                               << QStringList{"e_sale", "e_customer", "e_imei"};
    }
    void menusFollowTheRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, left);
        QFETCH(QStringList, heads);
        QFETCH(QStringList, right);
        QFETCH(QStringList, entries);
        DesktopShell *shell = open(role);
        QCOMPARE(shell->leftMenu()->groupTitles(), groups);
        // The left menu is compared in order.
        QCOMPARE(ids(shell->leftMenu()->items()), left);
        QCOMPARE(shell->rightMenu()->headTitles(), heads);
        QStringList tiles;
        // Tiles are collected in the order of the item table, so this checks which tiles the right
        // menu holds, not how they are placed.
        for (const desktop::Item &i : desktop::_all())
            if (shell->rightMenu()->tiles().contains(i.id))
                tiles << i.id;
        QCOMPARE(tiles, right);
        QStringList shownEntries;
        // The entry bar is compared in its own button order.
        for (auto *b : shell->entryBar()->buttons())
            shownEntries << b->item().id;
        QCOMPARE(shownEntries, entries);
    }

    void entryBarLooksByWidth()
    {
        DesktopShell *shell = open(QStringLiteral("owner"), 1366);
        // At 1366 the bar is in its widest mode, and each button's tip gives the label with its
        // key in brackets after two spaces.
        QCOMPARE(shell->entryBar()->mode(), 2);
        QCOMPARE(shell->entryBar()->buttons().front()->property("tip").toString(),
                 QStringLiteral("Sale Entry  (F2)"));
        shell->window()->resize(1000, 820);
        // The mode changes only after the resize has been laid out, so the test waits for it.
        QVERIFY(testing::waitUntil([&] { return shell->entryBar()->mode() == 1; }));
    }

    // However wide a page would like to be, the menus, the entry bar and the status bar stay
    // whole in the window, and the page is given the room between the menus.
    void frameFitsTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("role");
        QTest::newRow("1024 x 768") << QSize(1024, 768) << QStringLiteral("owner");
        QTest::newRow("1000 x 700") << QSize(1000, 700) << QStringLiteral("owner");
        QTest::newRow("1366 x 820") << QSize(1366, 820) << QStringLiteral("owner");
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QStringLiteral("owner");
        QTest::newRow("1024 x 768, staff") << QSize(1024, 768) << QStringLiteral("staff");
    }
    void frameFitsTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(QString, role);
        // Every size starts from a 1366-wide shell and is then resized, so narrowing and widening
        // are both covered.
        DesktopShell *shell = open(role, 1366);
        auto *wide = new QWidget();
        wide->setObjectName(QStringLiteral("widePage"));
        // A page whose minimum size is larger than any window here checks that a page cannot push
        // the bars out.
        wide->setMinimumSize(3000, 2000);
        shell->_push(wide);
        shell->window()->resize(size);
        // Posted layout events run before anything is measured.
        testing::flushPostedEvents();
        const QRect window = shell->window()->rect();
        for (QWidget *part :
             {static_cast<QWidget *>(shell->titleBar()), static_cast<QWidget *>(shell->entryBar()),
              static_cast<QWidget *>(shell->leftMenu()), static_cast<QWidget *>(shell->rightMenu()),
              static_cast<QWidget *>(shell->statusBar())}) {
            // Each part's rectangle in window coordinates must lie inside the window. The part's
            // object name says which one failed.
            const QRect at(part->mapTo(shell->window(), QPoint()), part->size());
            QVERIFY2(window.contains(at), qPrintable(part->objectName()));
        }
        // The menus keep fixed widths at every size.
        QCOMPARE(shell->leftMenu()->width(), 232);
        QCOMPARE(shell->rightMenu()->width(), 220);
        // The page has the room between the menus, as its layout frame.
        QWidget *content = shell->findChild<QWidget *>(QStringLiteral("contentArea"));
        // The content area takes the whole width between the menus. At 1024 that is 1024 − 232 −
        // 220 = 572.
        QCOMPARE(content->width(), size.width() - 232 - 220);
        QCOMPARE(common::frameWidth(wide), content->width());
        QVERIFY(common::isWide(wide));
        // The title bar's painted part and the shop name never overlap.
        QWidget *shop = shell->titleBar()->findChild<QWidget *>(QStringLiteral("titleShop"));
        // The shop name starts no further left than the title bar layout's left margin.
        QVERIFY(shop->x() >= shell->titleBar()->layout()->contentsMargins().left());
    }

    void entryModes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mode");
        // The rows fit a switch at count × 172 for mode 2 and count × 132 for mode 1. For six
        // buttons that gives 1032 and 792; for three it gives 516 and 396. One pixel less drops a
        // mode.
        QTest::newRow("six, 1032") << 1032 << 6 << 2;
        QTest::newRow("six, 1031") << 1031 << 6 << 1;
        QTest::newRow("six, 792") << 792 << 6 << 1;
        QTest::newRow("six, 791") << 791 << 6 << 0;
        QTest::newRow("three, 516") << 516 << 3 << 2;
        QTest::newRow("three, 396") << 396 << 3 << 1;
        QTest::newRow("three, 395") << 395 << 3 << 0;
    }
    void entryModes()
    {
        QFETCH(int, width);
        QFETCH(int, count);
        QFETCH(int, mode);
        QCOMPARE(desktop::entryMode(width, count), mode);
    }

    void labelsMatchExactly()
    {
        DesktopShell *shell = open();
        // Labels match exactly, with case. A lowercase label opens nothing and the shell stays on
        // the dashboard.
        QVERIFY(!shell->_openLabel(QStringLiteral("stock summary")));
        QCOMPARE(shell->currentId(), QStringLiteral("dash"));
        QVERIFY(shell->_openLabel(QStringLiteral("Stock Summary")));
        QCOMPARE(shell->currentId(), QStringLiteral("summary"));
        // A report label opens its report in the same shell.
        QVERIFY(shell->_openLabel(QStringLiteral("Sale Register")));
        QCOMPARE(shown(shell), QStringLiteral("ReportDetailScreen"));
        // The role is changed on the shell already built.
        signIn(QStringLiteral("staff"));
        // "All Reports" is refused under staff, and the shell stays on the report opened before.
        QVERIFY(!shell->_openLabel(QStringLiteral("All Reports")));
        QCOMPARE(shell->currentId(), QStringLiteral("r_sales"));
    }

    void barsShowShopAndRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QStringList>("menu");
        // The status line has the GSTIN, then five spaces, a bar and five spaces, then "Owner" or
        // "Staff: " with the name. The account text is "Owner" for the owner and the staff
        // member's name for staff.
        QTest::newRow("owner") << "owner"
                               << "Owner"
                               << "GSTIN 27ABCDE1234F1Z0     |     Owner"
                               << QStringList{"Signed in as Owner", "Shop settings", "Log out"};
        QTest::newRow("staff") << "staff"
                               << "Amit Sharma"
                               << "GSTIN 27ABCDE1234F1Z0     |     Staff: Amit Sharma"
                               << QStringList{"Staff · Amit Sharma", "Log out"};
    }
    void barsShowShopAndRole()
    {
        QFETCH(QString, role);
        QFETCH(QString, account);
        QFETCH(QString, status);
        QFETCH(QStringList, menu);
        DesktopShell *shell = open(role);
        // The title bar shows the shop name in capitals, so "Sai Mobiles" becomes "SAI MOBILES".
        QCOMPARE(shell->titleBar()->shopText(), QStringLiteral("SAI MOBILES"));
        QCOMPARE(shell->titleBar()->accountText(), account);
        QCOMPARE(shell->statusBar()->leftText(), status);
        // The keys line is the same text for both roles.
        QCOMPARE(shell->statusBar()->keysText(),
                 QStringLiteral("F2 Sale   F3 IMEI   F4 Purchase   F5 Refresh   Esc Back"));
        QMenu *m = shell->titleBar()->openAccountMenu();
        QStringList texts;
        for (QAction *a : m->actions())
            texts << a->text();
        QCOMPARE(texts, menu);
        // The first line of the account menu says who is signed in and cannot be chosen.
        QVERIFY(!m->actions().front()->isEnabled());
        m->close();
    }

    // The account menu draws its first line as a line that cannot be chosen (faint, not in the
    // text's ink) and "Log out" in red, its text as well as its icon.
    void accountMenuLines()
    {
        DesktopShell *shell = open();
        QMenu *m = shell->titleBar()->openAccountMenu();
        // The menu is grabbed only once it is exposed, so its lines are laid out and painted.
        QVERIFY(QTest::qWaitForWindowExposed(m));
        const QList<QAction *> actions = m->actions();
        QCOMPARE(actions.size(), 3);
        QVERIFY(!actions[0]->isEnabled());
        QVERIFY(actions[1]->isEnabled() && actions[2]->isEnabled());
        const QImage shot = m->grab().toImage();
        // Action geometry is in logical pixels, so it is scaled by the image's device pixel ratio
        // to reach the grabbed pixels.
        const qreal dpr = shot.devicePixelRatio();
        // The pixels of a line that are drawn in a dark, unsaturated ink, and those drawn red.
        struct Ink {
            int dark = 0;
            int red = 0;
        };
        auto inkOf = [&](QAction *a) {
            Ink ink;
            const QRect r = m->actionGeometry(a);
            // QRect's right and bottom are inclusive, hence the +1 before scaling the far edge.
            for (int y = int(r.top() * dpr); y < int((r.bottom() + 1) * dpr); ++y)
                for (int x = int(r.left() * dpr); x < int((r.right() + 1) * dpr); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    // Dark ink is a low HSV value with little saturation.
                    if (c.value() < 110 && c.hsvSaturation() < 90)
                        ++ink.dark;
                    // Red ink needs a strong red channel that beats green and blue by 70 each.
                    if (c.red() > 150 && c.red() > c.green() + 70 && c.red() > c.blue() + 70)
                        ++ink.red;
                }
            return ink;
        };
        const Ink who = inkOf(actions[0]), settings = inkOf(actions[1]), logout = inkOf(actions[2]);
        // The enabled settings line shows that the dark-ink test does find ordinary text. Zero
        // dark pixels on the other two lines therefore means they really use other inks.
        QVERIFY2(settings.dark > 20, "an enabled line is drawn in the text's ink");
        QCOMPARE(who.dark, 0);
        QCOMPARE(logout.dark, 0);
        QVERIFY(logout.red > 40);
        m->close();
    }

    void noGstinAndSettingsFromTheAccountMenu()
    {
        DesktopShell *shell = open();
        // The shop data is swapped after the shell opened, and refresh() makes the bars read it
        // again.
        Shop::data = json::object{{"shop_name", "Sai Mobiles"}};
        shell->refresh();
        // With no GSTIN the status line says "No GSTIN" in its place, with the same separator.
        QCOMPARE(shell->statusBar()->leftText(), QStringLiteral("No GSTIN     |     Owner"));
        QMenu *m = shell->titleBar()->openAccountMenu();
        for (QAction *a : m->actions())
            if (a->text() == QLatin1String("Shop settings"))
                a->trigger();
        QCOMPARE(shell->currentId(), QStringLiteral("settings"));
    }

    void bellFollowsTheUnreadCount()
    {
        // Registered before open, so the first unread-count load already returns 150.
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 150}}));
        DesktopShell *shell = open();
        // The count arrives asynchronously. 150 is shown in full on the badge.
        QVERIFY(testing::waitUntil(
            [&] { return shell->titleBar()->bell()->badgeText() == QLatin1String("150"); }));
        notifications::UnreadCount::instance()->set(0);
        // The bell follows the shared count at once; a count of zero shows no badge text.
        QCOMPARE(shell->titleBar()->bell()->badgeText(), QString());
        shell->titleBar()->bell()->tap();
        QCOMPARE(shell->currentId(), QStringLiteral("notif"));
    }

    // Every item of the menus, the entry bar and the reports names a screen of the program:
    // none opens the page of a screen still to come.
    void everyItemHasItsScreen()
    {
        for (const desktop::Item &item : desktop::_all()) {
            // Items that name no screen are skipped. Every other screen name must be known to the
            // registry, or the test names the item and the screen.
            if (item.screen.isEmpty())
                continue;
            QVERIFY2(registry::available(item.screen), qPrintable(item.id + u' ' + item.screen));
        }
    }

    // The stock pages open as the menus and keys ask for them.
    void stockPages()
    {
        DesktopShell *shell = open();
        QVERIFY(shell->open(QStringLiteral("stock")));
        auto *tabs = qobject_cast<ProductsTabs *>(shell->rootPage());
        QVERIFY(tabs);
        // Opened from the menu, the product tabs stand alone and start on their first tab.
        QVERIFY(!tabs->isEmbedded());
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(shell->open(QStringLiteral("e_product")));
        auto *form = qobject_cast<ProductFormScreen *>(shell->rootPage());
        QVERIFY(form);
        // The product entry opens a new draft of type "mobile", not an edit.
        QCOMPARE(form->draft().type, QStringLiteral("mobile"));
        QVERIFY(!form->draft().editing());
        QVERIFY(shell->open(QStringLiteral("summary")));
        QVERIFY(qobject_cast<StockSummaryScreen *>(shell->rootPage()));
    }

    void deleteAccountCoversTheWindow()
    {
        DesktopShell *shell = open();
        shell->rightMenu()->deleteTile()->tap();
        // The delete-account screen goes onto the application stack above the shell, not into the
        // shell's content.
        QCOMPARE(app->depth(), 2);
        QVERIFY(qobject_cast<DeleteAccountScreen *>(app->top()));
    }

    void logoutFromTheRightMenu_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("logoutStatus");
        // The 500 row checks that a failing log-out on the server still signs the user out here.
        QTest::newRow("cancelled") << false << 200;
        QTest::newRow("confirmed") << true << 200;
        QTest::newRow("confirmed, server failing") << true << 500;
    }
    void logoutFromTheRightMenu()
    {
        QFETCH(bool, yes);
        QFETCH(int, logoutStatus);
        env->server.on("POST", "/auth/logout",
                       logoutStatus == 200 ? Reply::json(json::object{})
                                           : Reply::error(logoutStatus, "down"));
        // The token is saved and awaited before the shell opens, so log-out has a token to clear.
        testing::await(Api::saveToken(QStringLiteral("tok")));
        DesktopShell *shell = open();
        shell->rightMenu()->logoutTile()->tap();
        QDialog *dialog = nullptr;
        // The confirmation appears asynchronously, so the test waits until it is shown.
        QVERIFY(testing::waitUntil([&] {
            dialog = shell->window()->findChild<QDialog *>(QStringLiteral("confirmDialog"));
            return dialog && dialog->isVisible();
        }));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Log out of Velmora on this computer?"));
        testing::find<QPushButton>(dialog, yes ? QStringLiteral("yesButton")
                                               : QStringLiteral("cancelButton"))
            ->click();
        if (!yes) {
            // Settling first means that any request sent on cancel would show up in the count.
            QVERIFY(testing::settle());
            QCOMPARE(env->server.count("POST", "/auth/logout"), 0);
            QCOMPARE(Api::token().value_or(QString()), QStringLiteral("tok"));
            QCOMPARE(app->top(), shell);
            return;
        }
        QVERIFY(testing::waitUntil(
            [&] { return app->top() && app->top()->objectName() == QLatin1String("loginPage"); }));
        QCOMPARE(env->server.count("POST", "/auth/logout"), 1);
        // Log-out posts an empty JSON object.
        QCOMPARE(env->server.requests("POST", "/auth/logout").first().body, QByteArray("{}"));
        QVERIFY(!Api::token());
        QVERIFY(Shop::data.empty());
        // The login page replaces the whole stack, so the shell is gone and one page is left.
        QCOMPARE(app->depth(), 1);
    }
};

// QTEST_MAIN builds the application and runs the private slots in order. The moc include is needed
// because the Q_OBJECT class lives in this .cpp file.
QTEST_MAIN(TestDesktopShell)
#include "tst_desktop_shell.moc"
