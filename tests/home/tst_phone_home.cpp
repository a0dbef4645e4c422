// The phone-style home against the fake server: its tabs for each role, the switch to the
// desktop shell and back, "New Bill", the More tab's sections and shop card, log-out, and the
// phone dashboard's figures, bell, chart and bills.

#include "base/format.h"
#include "components/elided_label.h"
#include "components/error_view.h"
#include "components/v_app_bar.h"
#include "kit/unread_count.h"
#include "screens/dashboard/dashboard.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/bottom_nav.h"
#include "screens/home/home_screen.h"
#include "screens/home/more_tab.h"
#include "screens/home/phone_home.h"
#include "screens/home/unavailable_screen.h"
#include "screens/info/page_screen.h"
#include "screens/parties/parties_screen.h"
#include "screens/reports/reports_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/sale_tile.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock/stock_summary_screen.h"
#include "screens/stock_list/products_tabs.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Signs in by handing Shop::set an object shaped like a login reply: the shop's data (name,
// mobile, GSTIN), the role as given and the staff record, which is empty unless a test passes one.
// The More tab tests compare the shop card against this mobile and GSTIN.
void signIn(const QString &role, json::object staff = {})
{
    Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"},
                                                 {"mobile", "9876543210"},
                                                 {"gstin", "27ABCDE1234F1Z0"}}},
                           {"role", json::js(role)},
                           {"staff", staff}});
}

// Looks up an ElidedLabel by object name anywhere under root. It returns "(none)" when root is
// null or no such label exists, so a QCOMPARE fails with a readable value instead of dereferencing
// null.
QString textOf(QWidget *root, const QString &name)
{
    auto *l = root ? root->findChild<ElidedLabel *>(name) : nullptr;
    return l ? l->text() : QStringLiteral("(none)");
}

// Keeps the entries' order, so comparing against a QStringList checks which tabs appear and where
// they sit.
QStringList labels(const QList<BottomNav::Entry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out << e.label;
    return out;
}

// Builds one sale row dated today with a total of 500 and nothing due. The invoice number comes
// from the id, so sale(70) gives "SM/70". The chart tests rely on every row adding 500 to today's
// point: ten pages of one sale each sum to 5000.
json::object sale(int id)
{
    return json::object{{"id", id},
                        {"invoice_no", json::js(QStringLiteral("SM/%1").arg(id))},
                        {"invoice_date", json::js(common::ymd(QDate::currentDate()))},
                        {"customer_name", "Priya"},
                        {"total", 500},
                        {"due", 0}};
}

} // namespace

// Each test starts from init's reset environment. The app and window fields are filled by
// openHome, and only tests that call it use them.
class TestPhoneHome : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set only by openHome. Tests that build a Dashboard or MoreTab directly leave it alone and
    // never navigate through it.
    nav::Navigator *app = nullptr;
    QWidget *window = nullptr;

    // Builds a navigator whose only route is /login, answered by a bare widget named "loginPage"
    // so the log-out test can tell when it lands there. HomeScreen is pushed as the first screen
    // and shown in a window width×915. At 412 the home uses the phone layout; at 1366 it switches
    // to the desktop shell (see widthSwitchKeepsTheTab).
    HomeScreen *openHome(int width = 412)
    {
        app = new nav::Navigator();
        app->setRoutes({{QStringLiteral("/login"), [] {
                             auto *w = new QWidget();
                             w->setObjectName(QStringLiteral("loginPage"));
                             return w;
                         }}});
        auto *home = new HomeScreen();
        app->push(home);
        window = testing::showInWindow(app, width, 915);
        return home;
    }

    // Waits until the navigator's top screen is a T and returns it. QVERIFY can only return from a
    // void function, so it runs inside a lambda. On timeout the lambda returns, t holds the last
    // failed cast (null), and the caller's QVERIFY on the result fails.
    template <typename T> T *pushOver(QWidget *root)
    {
        T *t = nullptr;
        // The assignment inside the predicate keeps the cast from the poll that succeeded.
        [&] { QVERIFY(testing::waitUntil([&] { return (t = qobject_cast<T *>(app->top())); })); }();
        Q_UNUSED(root);
        return t;
    }

private Q_SLOTS:
    // Every test starts with the unread count at zero and with replies for /dashboard, /sales and
    // /me, so the home screen's first loads get answers. Tests override these routes where they
    // need other data.
    void init()
    {
        env->reset();
        // The count is a process-wide instance, so a badge from an earlier test would otherwise
        // carry over.
        notifications::UnreadCount::instance()->set(0);
        env->server.on("GET", "/dashboard", Reply::json(json::object{}));
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on(
            "GET", "/me",
            Reply::json(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}}}));
    }
    void cleanup()
    {
        // The screens of the test go, and the requests they had sent are answered before the
        // next test clears the server's log.
        env->reset();
        QVERIFY(testing::settle());
    }

    // ---- Tabs ----

    void bottomEntriesFollowTheRole()
    {
        // entries(true) gives five entries including Reports, and entries(false) the four without
        // it, both in this order.
        QCOMPARE(labels(BottomNav::entries(true)),
                 QStringList({"Home", "Sales", "Stock", "Reports", "More"}));
        QCOMPARE(labels(BottomNav::entries(false)),
                 QStringList({"Home", "Sales", "Stock", "More"}));
        signIn(QStringLiteral("staff"));
        HomeScreen *home = openHome();
        BottomNav *nav = home->phone()->bottomNav();
        QCOMPARE(labels(nav->shown()), QStringList({"Home", "Sales", "Stock", "More"}));
        // 4 is More's tab index. It stays 4 although staff see only four entries, and the home's
        // tab and app bar title follow it.
        nav->tapIndex(4);
        QCOMPARE(home->tab(), 4);
        QCOMPARE(home->phone()->appBar()->title(), QStringLiteral("More"));
    }

    // An empty title stands for a tab with no app bar of its own (Home and Reports). The New Bill
    // button is expected on Home and Sales only.
    void tabsShowTheirBarsAndButton_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("newBill");
        QTest::newRow("home") << 0 << "" << true;
        QTest::newRow("sales") << 1 << "Sales & Invoices" << true;
        QTest::newRow("stock") << 2 << "Products" << false;
        QTest::newRow("reports") << 3 << "" << false;
        QTest::newRow("more") << 4 << "More" << false;
    }
    void tabsShowTheirBarsAndButton()
    {
        QFETCH(int, tab);
        QFETCH(QString, title);
        QFETCH(bool, newBill);
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        PhoneHome *phone = home->phone();
        phone->select(tab);
        QCOMPARE(phone->tab(), tab);
        // The app bar shows exactly when a title is expected, and every titled tab carries the
        // IMEI search action.
        QCOMPARE(phone->appBar()->isVisible(), !title.isEmpty());
        if (!title.isEmpty()) {
            QCOMPARE(phone->appBar()->title(), title);
            QVERIFY(phone->appBar()->findChild<QToolButton *>(QStringLiteral("imeiSearchAction")));
        }
        QCOMPARE(phone->newBillButton()->isVisible(), newBill);
    }

    // The owner's Reports page does not exist until its tab is first selected. For staff,
    // selecting tab 3 is refused: the tab stays at Home, no page is made, and no request under
    // /reports is sent.
    void reportsPageIsMadeForTheOwnerOnly()
    {
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        QVERIFY(!home->phone()->page(3));
        home->phone()->select(3);
        QVERIFY(qobject_cast<ReportsScreen *>(home->phone()->page(3)));
        // Resetting between the two sign-ins means the log scanned below holds only the staff
        // home's requests.
        env->reset();
        signIn(QStringLiteral("staff"));
        home = openHome();
        home->phone()->select(3);
        QCOMPARE(home->phone()->tab(), 0);
        QVERIFY(!home->phone()->page(3));
        // Waiting for the staff home's dashboard load gives any reports request time to appear in
        // the log before it is scanned.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/dashboard") >= 1; }));
        for (const fake::Request &r : env->server.log())
            QVERIFY2(!r.path.startsWith(QLatin1String("/reports")), qPrintable(r.path));
    }

    // F5 reloads the tab shown wherever the keyboard is: a tap on the bottom bar takes no
    // keyboard, which stays on the tab left, or nowhere. The More tab keeps nothing loaded: F5
    // there sends nothing at all.
    void f5ReloadsTheShownTab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("reload");
        QTest::newRow("Home") << 0 << "/dashboard";
        QTest::newRow("Sales") << 1 << "/sales";
        QTest::newRow("Stock") << 2 << "/products";
        QTest::newRow("Reports") << 3 << "/reports/";
        QTest::newRow("More, nothing") << 4 << "";
    }
    void f5ReloadsTheShownTab()
    {
        QFETCH(int, tab);
        QFETCH(QString, reload);
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/reports/*", Reply::json(json::object{}));
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        // Keyboard focus, and so QApplication::focusWidget, only works once the window is active.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        PhoneHome *phone = home->phone();
        QVERIFY(phone);
        // From another tab, with the keyboard in it.
        phone->select(tab == 1 ? 2 : 1);
        QVERIFY(testing::settle());
        // Puts the keyboard in the tab being left, so the F5 below tests that a bar tap does not
        // carry focus into the new tab.
        phone->page(phone->tab())->setFocus();

        BottomNav *bar = phone->bottomNav();
        const QList<BottomNav::Entry> entries = bar->shown();
        // Finds the slot of the wanted tab among the shown entries. The loop has no bound because
        // the owner sees all five tabs.
        int slot = 0;
        while (entries.at(slot).index != tab)
            ++slot;
        // Clicks the middle of that slot, assuming equal slot widths. Example: with five entries
        // on a 412-wide bar, each slot is 82.4 wide and Stock (slot 2) is clicked at x = 2.5 ×
        // 82.4 = 206.
        const double width = double(bar->width()) / entries.size();
        QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier,
                          QPoint(int((slot + 0.5) * width), bar->height() / 2));
        QCOMPARE(phone->tab(), tab);
        QVERIFY(testing::settle());

        // Only requests logged after this point count as the F5 reload.
        const qsizetype before = env->server.log().size();
        // If nothing has focus, the key goes to the window itself.
        QWidget *keys = QApplication::focusWidget();
        QTest::keyClick(keys ? keys : window, Qt::Key_F5);
        // The More tab case expects the log size to stay exactly the same, both from the tab left
        // and from one of More's own rows.
        if (reload.isEmpty()) {
            QVERIFY(testing::settle());
            QCOMPARE(env->server.log().size(), before);
            // With the keyboard on the tab's own rows too.
            auto *more = qobject_cast<MoreTab *>(phone->page(4));
            QVERIFY(more);
            QWidget *row = more->findChild<QWidget *>(QStringLiteral("more_Purchases"));
            QVERIFY(row);
            row->setFocus(Qt::TabFocusReason);
            QVERIFY(row->hasFocus());
            QTest::keyClick(row, Qt::Key_F5);
            QVERIFY(testing::settle());
            QCOMPARE(env->server.log().size(), before);
            return;
        }
        // Scans only the new log entries for a GET whose path starts with the expected prefix.
        // "/reports/" matches whichever report the tab reloads.
        QVERIFY2(testing::waitUntil([&] {
                     const QList<fake::Request> &log = env->server.log();
                     for (qsizetype i = before; i < log.size(); ++i)
                         if (log.at(i).method == "GET" && log.at(i).path.startsWith(reload))
                             return true;
                     return false;
                 }),
                 qPrintable(reload));
    }

    // The Stock tab is chosen at phone width, the window is widened until the desktop shell
    // replaces the phone home, then narrowed back. The shell opens on "dash" rather than Stock,
    // yet the phone comes back on tab 2 with the bottom bar still showing 2.
    void widthSwitchKeepsTheTab()
    {
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome(412);
        home->phone()->select(2);
        window->resize(1366, 820);
        // The phone and shell swap after the resize is handled, so both sides of the swap are
        // waited for rather than checked at once.
        QVERIFY(testing::waitUntil([&] { return home->shell() != nullptr; }));
        QVERIFY(!home->phone());
        QCOMPARE(qobject_cast<DesktopShell *>(home->shell())->currentId(), QStringLiteral("dash"));
        window->resize(412, 915);
        QVERIFY(testing::waitUntil([&] { return home->phone() != nullptr; }));
        QVERIFY(testing::waitUntil([&] { return !home->shell(); }));
        QCOMPARE(home->phone()->tab(), 2);
        QCOMPARE(home->phone()->bottomNav()->selected(), 2);
    }

    // With no signIn the Shop is empty, so the home asks /me. init's /me reply carries shop_name,
    // which is what the wait looks for in Shop::data.
    void homeWithoutAShopAsksWhoIsSignedIn()
    {
        openHome();
        QVERIFY(testing::waitUntil([&] { return Shop::data.contains("shop_name"); }));
        QVERIFY(env->server.count("GET", "/me") >= 1);
    }

    // Runs at desktop width. Waiting for the single dashboard load gives a /me request time to go
    // out, and the test expects none.
    void homeWithAShopDoesNotAsk()
    {
        signIn(QStringLiteral("owner"));
        openHome(1366);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/dashboard") == 1; }));
        QCOMPARE(env->server.count("GET", "/me"), 0);
    }

    // New Bill is pressed from the Sales tab. The dashboard is not reloaded while the POS screen
    // is open, only once it is popped, after which home is the top screen again.
    void newBillReloadsTheDashboardWhenItCloses()
    {
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/dashboard") == 1; }));
        home->phone()->select(1);
        home->phone()->newBillButton()->click();
        auto *pos = pushOver<PosScreen>(home);
        QVERIFY(pos);
        QCOMPARE(env->server.count("GET", "/dashboard"), 1);
        app->back();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/dashboard") == 2; }));
        QCOMPARE(app->top(), home);
    }

    // The Stock page exists before its tab is selected, unlike Reports. Its IMEI action pushes the
    // IMEI search, which asks /stock/imeis exactly once.
    void stockTabAndTheImeiAction()
    {
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        // The Stock tab is the product tabs without an app bar of their own, on Mobiles.
        auto *stock = qobject_cast<ProductsTabs *>(home->phone()->page(2));
        QVERIFY(stock);
        QVERIFY(stock->isEmbedded());
        QCOMPARE(stock->currentIndex(), 0);
        QVERIFY(!stock->findChild<VAppBar *>());
        home->phone()->select(2);
        home->phone()
            ->appBar()
            ->findChild<QToolButton *>(QStringLiteral("imeiSearchAction"))
            ->click();
        auto *imei = pushOver<ImeiSearchScreen>(home);
        QVERIFY(imei);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/stock/imeis") == 1; }));
    }

    // ---- More ----

    void moreSectionsFollowTheRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("sections");
        QTest::addColumn<QStringList>("stock");
        QTest::addColumn<QStringList>("parties");
        QTest::addColumn<QStringList>("help");
        QTest::addColumn<QStringList>("account");
        // The owner's second section is "Parties & reports" and the staff's is "Customers". The
        // test therefore reads that section by position, not by title.
        QTest::newRow("owner") << "owner"
                               << QStringList{"Stock & purchases", "Parties & reports",
                                              "Staff & expenses", "Help & support", "Account"}
                               << QStringList{"Purchases", "Accessory catalog", "Stock summary",
                                              "IMEI search"}
                               << QStringList{"Customers", "Suppliers", "Reports"}
                               << QStringList{"Notifications", "Support tickets", "FAQ",
                                              "Contact us", "About, terms & policies"}
                               << QStringList{"Shop settings", "Delete account", "Log out"};
        QTest::newRow("staff")
            << "staff" << QStringList{"Stock & purchases", "Customers", "Help & support", "Account"}
            << QStringList{"Stock summary", "IMEI search"} << QStringList{"Customers"}
            << QStringList{"Notifications", "FAQ", "Contact us", "About, terms & policies"}
            << QStringList{"Staff login", "Delete account", "Log out"};
    }
    void moreSectionsFollowTheRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, sections);
        QFETCH(QStringList, stock);
        QFETCH(QStringList, parties);
        QFETCH(QStringList, help);
        QFETCH(QStringList, account);
        signIn(role);
        // The More tab is built on its own, without a home or navigator, since only its contents
        // are checked.
        auto *more = new MoreTab();
        testing::showInWindow(more, 412, 915);
        QCOMPARE(more->sections(), sections);
        QCOMPARE(more->rows(QStringLiteral("Stock & purchases")), stock);
        QCOMPARE(more->rows(sections[1]), parties);
        QCOMPARE(more->rows(QStringLiteral("Help & support")), help);
        QCOMPARE(more->rows(QStringLiteral("Account")), account);
        // The shop's settings are the owner's: staff get no edit button on the shop card.
        QCOMPARE(more->findChild<QToolButton *>(QStringLiteral("editShop")) != nullptr,
                 role == QLatin1String("owner"));
        // The card shows signIn's mobile with a "+91 " prefix and the GSTIN after "GSTIN ".
        QCOMPARE(more->findChild<QLabel *>(QStringLiteral("shopMobile"))->text(),
                 QStringLiteral("+91 9876543210"));
        QCOMPARE(more->findChild<QLabel *>(QStringLiteral("shopGstin"))->text(),
                 QStringLiteral("GSTIN 27ABCDE1234F1Z0"));
        // Row object names are "more_" followed by the row label without spaces, so "Delete
        // account" becomes "more_Deleteaccount". The row's subtitle differs by role.
        QCOMPARE(textOf(more->findChild<QWidget *>(QStringLiteral("more_Deleteaccount")),
                        QStringLiteral("rowSubtitle")),
                 role == QLatin1String("owner") ? QStringLiteral("Permanently delete your shop")
                                                : QStringLiteral("Delete your staff login"));
    }

    void staffCardTexts_data()
    {
        QTest::addColumn<QString>("staff");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // With a name and designation, the name is the title and the designation is put before "·
        // Billing access". With an empty staff record, the card falls back to "Staff login" and
        // "Billing access" alone.
        QTest::newRow("name and designation") << R"({"name": "Amit", "designation": "Sales"})"
                                              << "Amit"
                                              << "Sales · Billing access";
        QTest::newRow("nothing known") << "{}"
                                       << "Staff login"
                                       << "Billing access";
    }
    void staffCardTexts()
    {
        QFETCH(QString, staff);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        // The staff record arrives as JSON text from the data table and is parsed into the object
        // signIn passes on.
        signIn(QStringLiteral("staff"), json::parse(staff).as_object());
        auto *more = new MoreTab();
        testing::showInWindow(more, 412, 915);
        QWidget *card = more->findChild<QWidget *>(QStringLiteral("staffCard"));
        QVERIFY(card);
        QCOMPARE(textOf(card, QStringLiteral("rowTitle")), title);
        QCOMPARE(textOf(card, QStringLiteral("rowSubtitle")), subtitle);
        // The Account section's first row carries the same title as the staff card.
        QCOMPARE(more->rows(QStringLiteral("Account")).first(), title);
    }

    // Maps each More row's object name to the class name of the screen it should push.
    void moreRowsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("page");
        QTest::newRow("customers") << "more_Customers"
                                   << "PartiesScreen";
        QTest::newRow("faq") << "more_FAQ"
                             << "PageScreen";
        QTest::newRow("reports") << "more_Reports"
                                 << "ReportsScreen";
        QTest::newRow("purchases") << "more_Purchases"
                                   << "PurchasesListScreen";
        QTest::newRow("expenses") << "more_Expenses"
                                  << "ExpensesScreen";
        QTest::newRow("delete") << "more_Deleteaccount"
                                << "DeleteAccountScreen";
        QTest::newRow("settings") << "more_Shopsettings"
                                  << "SettingsScreen";
    }
    void moreRowsOpenTheirPages()
    {
        QFETCH(QString, row);
        QFETCH(QString, page);
        // Routes for the screens these rows open, so their first loads are answered.
        env->server.on("GET", "/customers", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/pages/faq", Reply::json(json::object{{"title", "FAQ"}}));
        env->server.on("GET", "/expenses", Reply::json(json::array{}));
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        home->phone()->select(4);
        auto *r = home->findChild<QWidget *>(row);
        QVERIFY(r);
        // Clicks near the row's left edge, inside its first 30×20 pixels.
        QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(30, 20));
        // Depth 2 means the home plus the one page the row opened.
        QVERIFY(testing::waitUntil([&] { return app->depth() == 2; }));
        QWidget *top = app->top();
        QString shown = QString::fromLatin1(top->metaObject()->className());
        // An UnavailableScreen is reported as "Unavailable: " plus its title. That matches no
        // expected class name, so a row landing there fails with the title shown.
        if (auto *u = qobject_cast<UnavailableScreen *>(top))
            shown = QStringLiteral("Unavailable: ") + u->title();
        QCOMPARE(shown, page);
        if (auto *p = qobject_cast<PageScreen *>(top))
            QCOMPARE(p->slug(), QStringLiteral("faq"));
    }

    void logoutFromMore_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("offline");
        QTest::newRow("cancelled") << false << false;
        QTest::newRow("confirmed") << true << false;
        QTest::newRow("confirmed without network") << true << true;
    }
    void logoutFromMore()
    {
        QFETCH(bool, yes);
        QFETCH(bool, offline);
        env->server.on("POST", "/auth/logout", Reply::json(json::object{{"message", "ok"}}));
        // A saved token gives log-out something to clear. The cancelled case checks that it
        // survives.
        testing::await(Api::saveToken(QStringLiteral("tok")));
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        home->phone()->select(4);
        auto *more = qobject_cast<MoreTab *>(home->phone()->page(4));
        // Pointing the API at a server that refuses connections means the logout POST never
        // reaches the fake server, so its count stays 0.
        if (offline)
            Api::setServer(testing::refusedServer());
        more->_logout();
        QDialog *dialog = nullptr;
        // The confirm dialog is found by object name under the window and must be visible before a
        // button is clicked.
        QVERIFY(testing::waitUntil([&] {
            dialog = window->findChild<QDialog *>(QStringLiteral("confirmDialog"));
            return dialog && dialog->isVisible();
        }));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Log out of Velmora on this device?"));
        testing::find<QPushButton>(dialog, yes ? QStringLiteral("yesButton")
                                               : QStringLiteral("cancelButton"))
            ->click();
        // Cancelling sends nothing and keeps both the token and the shop data.
        if (!yes) {
            QVERIFY(testing::settle());
            QCOMPARE(env->server.count("POST", "/auth/logout"), 0);
            QVERIFY(Api::token());
            QVERIFY(!Shop::data.empty());
            return;
        }
        // A confirmed log-out ends on the login page as the only screen, with the token and shop
        // data cleared, whether or not the POST got through.
        QVERIFY(testing::waitUntil(
            [&] { return app->top() && app->top()->objectName() == QLatin1String("loginPage"); }));
        QCOMPARE(env->server.count("POST", "/auth/logout"), offline ? 0 : 1);
        QVERIFY(!Api::token());
        QVERIFY(Shop::data.empty());
        QCOMPARE(app->depth(), 1);
    }

    // ---- The phone dashboard ----

    void dashboardFigures()
    {
        // The figures arrive with mixed JSON types. The string "1250.5" is shown as ₹1,250.50 and
        // the number 98000 as ₹98,000.00. Counts are shown as given: 2.5 stays "2.5" and the
        // string "17" stays "17".
        env->server.on("GET", "/dashboard",
                       Reply::json(json::object{{"data", json::object{{"sales_today", "1250.5"},
                                                                      {"today_bills", 3},
                                                                      {"month_sales", 98000},
                                                                      {"low_stock", 0},
                                                                      {"mobiles_in_stock", 2.5},
                                                                      {"accessories", "17"}}}}));
        signIn(QStringLiteral("owner"));
        HomeScreen *home = openHome();
        auto *dash = qobject_cast<Dashboard *>(home->phone()->dashboard());
        QVERIFY(testing::waitUntil([&] { return !dash->loading(); }));
        QCOMPARE(dash->cellValue(QStringLiteral("Today's sales")), QStringLiteral("₹1,250.50"));
        QCOMPARE(dash->cellValue(QStringLiteral("Today's bills")), QStringLiteral("3"));
        QCOMPARE(dash->cellValue(QStringLiteral("This month")), QStringLiteral("₹98,000.00"));
        QCOMPARE(dash->cellValue(QStringLiteral("Low stock")), QStringLiteral("0"));
        QCOMPARE(dash->cellValue(QStringLiteral("Mobiles")), QStringLiteral("2.5"));
        QCOMPARE(dash->cellValue(QStringLiteral("Accessories")), QStringLiteral("17"));
        QWidget *low = dash->cell(QStringLiteral("Low stock"));
        // At zero, the low-stock icon takes the theme's faint colour, read back through the
        // label's "iconColour" property.
        QCOMPARE(low->findChild<QLabel *>()->property("iconColour").toString(),
                 QColor::fromRgb(theme::faint).name());
        // A reload asks who is signed in and how many notifications are unread.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/me") == 1; }));
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("GET", "/notifications/unread-count") == 1; }));
        // The low-stock cell opens the stock summary even at 0.
        QTest::mouseClick(low, Qt::LeftButton);
        QVERIFY(pushOver<StockSummaryScreen>(home));
    }

    void bellBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("badge");
        QTest::newRow("none") << 0 << "";
        QTest::newRow("seven") << 7 << "7";
        QTest::newRow("many") << 150 << "99+";
    }
    void bellBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, badge);
        // badgeFor gives "" for 0, the number itself up to some cap, and "99+" for 150. The
        // dashboard then shows the same text once it has fetched the count.
        QCOMPARE(Dashboard::badgeFor(count), badge);
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", count}}));
        signIn(QStringLiteral("owner"));
        // The argument is the dashboard's callback; recentBillsAndTheEmptyCard passes one to count
        // create-bill clicks, and {} passes none.
        auto *dash = new Dashboard({});
        testing::showInWindow(dash, 412, 915);
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("GET", "/notifications/unread-count") == 1; }));
        QVERIFY(testing::waitUntil([&] { return dash->badgeText() == badge; }));
    }

    void headerOfOwnerAndStaff()
    {
        // A staff shop with no name and a /me that fails leaves the header with no settings button
        // and the "VELMORA" fallback name.
        Shop::set(json::object{{"data", json::object{{"mobile", "1"}}}, {"role", "staff"}});
        env->server.on("GET", "/me", Reply::error(500, "down"));
        auto *dash = new Dashboard({});
        testing::showInWindow(dash, 412, 915);
        QVERIFY(!dash->findChild<QToolButton *>(QStringLiteral("settingsButton")));
        QCOMPARE(textOf(dash, QStringLiteral("shopName")), QStringLiteral("VELMORA"));
        // Switching the Shop to an owner adds the settings button to the same dashboard, without
        // building a new one.
        signIn(QStringLiteral("owner"));
        QVERIFY(testing::waitUntil(
            [&] { return dash->findChild<QToolButton *>(QStringLiteral("settingsButton")); }));
    }

    void recentBillsAndTheEmptyCard()
    {
        // Nine sales with ids 70 to 78.
        json::array nine;
        for (int i = 0; i < 9; ++i)
            nine.push_back(sale(70 + i));
        env->server.on("GET", "/dashboard", Reply::json(json::object{{"recent_bills", nine}}));
        int newSales = 0;
        signIn(QStringLiteral("owner"));
        auto *dash = new Dashboard([&newSales] { ++newSales; });
        testing::showInWindow(dash, 412, 915);
        // Of the nine recent bills, only six tiles are shown.
        QVERIFY(testing::waitUntil([&] { return dash->findChildren<SaleTile *>().size() == 6; }));
        env->server.on("GET", "/dashboard",
                       Reply::json(json::object{{"recent_bills", json::array{}}}));
        // After a reload with no recent bills, the card offers a createBill button. Clicking it
        // calls the dashboard's callback exactly once.
        dash->reload();
        QVERIFY(testing::waitUntil(
            [&] { return dash->findChild<QPushButton *>(QStringLiteral("createBill")); }));
        dash->findChild<QPushButton *>(QStringLiteral("createBill"))->click();
        QCOMPARE(newSales, 1);
    }

    void failedReloadKeepsTheFigures()
    {
        env->server.on("GET", "/dashboard", Reply::json(json::object{{"today_sales", 500}}));
        signIn(QStringLiteral("owner"));
        auto *dash = new Dashboard({});
        testing::showInWindow(dash, 412, 915);
        QVERIFY(testing::waitUntil([&] { return !dash->loading(); }));
        // The failing reload keeps the ₹500.00 from the first load and shows an ErrorView with the
        // server's message. Retrying against a good reply shows 700 and removes the error view.
        env->server.on("GET", "/dashboard", Reply::error(500, "Server is down"));
        // reload returns something awaitable, so the error is in place before the checks below.
        testing::await(dash->reload());
        QCOMPARE(dash->cellValue(QStringLiteral("Today's sales")), QStringLiteral("₹500.00"));
        auto *error = dash->findChild<ErrorView *>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Server is down"));
        env->server.on("GET", "/dashboard", Reply::json(json::object{{"today_sales", 700}}));
        error->retryButton()->click();
        QVERIFY(testing::waitUntil([&] {
            return dash->cellValue(QStringLiteral("Today's sales")) == QStringLiteral("₹700.00");
        }));
        QVERIFY(testing::waitUntil([&] { return !dash->findChild<ErrorView *>(); }));
    }

    void chartPeriodsAndPaging()
    {
        int pages = 0;
        // Every /sales page holds one 500 sale dated today and claims 25 pages. The counter
        // records how many pages the chart actually asks for.
        env->server.on("GET", "/sales", [&pages](const fake::Request &r) {
            ++pages;
            json::array rows{sale(1)};
            return Reply::json(json::object{
                {"data", rows}, {"last_page", 25}, {"current_page", r.queryValue("page").toInt()}});
        });
        signIn(QStringLiteral("owner"));
        auto *dash = new Dashboard({});
        testing::showInWindow(dash, 412, 915);
        const QDate today = QDate::currentDate();
        QVERIFY(testing::waitUntil([&] { return !dash->chartLoading(); }));
        // The month chart stops after 10 of the 25 pages. It has one point per day from the 1st to
        // today, and today's point sums the 10 pages × 500 = 5000.
        QCOMPARE(pages, 10);
        QCOMPARE(dash->points().size(), today.day());
        QCOMPARE(dash->points().back().amount, 5000.0);
        const fake::Request first = env->server.requests("GET", "/sales").first();
        QCOMPARE(first.queryValue("from"), common::ymd(QDate(today.year(), today.month(), 1)));
        QCOMPARE(first.queryValue("to"), common::ymd(today));
        // The period already shown changes nothing; the other one loads a week.
        Q_EMIT dash->periodDrop()->activated(1);
        QVERIFY(testing::settle());
        QCOMPARE(pages, 10);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to act like a
        // user's pick. The week then loads 10 more pages, has 7 points and starts at today minus 6
        // days.
        dash->periodDrop()->setCurrentIndex(0);
        Q_EMIT dash->periodDrop()->activated(0);
        QVERIFY(testing::waitUntil([&] { return pages == 20 && !dash->chartLoading(); }));
        QCOMPARE(dash->points().size(), 7);
        QCOMPARE(dash->chart()->week(), true);
        QCOMPARE(env->server.requests("GET", "/sales").last().queryValue("from"),
                 common::ymd(today.addDays(-6)));
    }

    void failedSalesPageKeepsThePagesRead()
    {
        // Page 2 fails while page 1 succeeds with one 500 sale and a claim of 3 pages.
        env->server.on("GET", "/sales", [](const fake::Request &r) {
            if (r.queryValue("page") == QLatin1String("2"))
                return Reply::error(500, "down");
            return Reply::json(json::object{{"data", json::array{sale(1)}}, {"last_page", 3}});
        });
        signIn(QStringLiteral("owner"));
        auto *dash = new Dashboard({});
        testing::showInWindow(dash, 412, 915);
        QVERIFY(testing::waitUntil([&] { return !dash->chartLoading(); }));
        // Paging stops at the failed page 2: the chart keeps page 1's 500 as today's amount and
        // shows no toast.
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        QCOMPARE(dash->points().back().amount, 500.0);
        QVERIFY(testing::toastText(dash).isEmpty());
    }
};

// Creates the test application and runs each private slot with its data rows. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPhoneHome)
#include "tst_phone_home.moc"
