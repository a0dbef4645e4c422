// Every screen of the desktop shell as the owner sees it: each item of the menus, the entry bar
// and the reports list, and the pages they open (a bill, a purchase bill, a product, a party, a
// staff member, a ticket thread, the counter with a bill rung up), inside the real shell at
// 1366 x 820 and at 1024 x 768 with the demo shop's data (the screens that rearrange themselves
// also at sizes between and above). Nothing of the shell or the screen may be cut: no text
// shortened with an ellipsis, run past its room or shrunk unreadably, no part hidden at a side,
// and no sideways scrolling.
//
// At phone width (412 x 915) the phone-style home reads whole in the same way, each of its tabs
// and every page the More tab opens, and the pages above (where a card's name on one line may
// end in an ellipsis, as the card is drawn, but no money figure is cut): every list and loader
// among them offers the stand-in for pull-to-refresh (a refresh button of its own, and F5 where the
// keyboard is on it), and every page the More tab names is served.
//
// Screens not yet mended are listed in `notYetMended` below: each is expected to fail, with its
// reason, and the test fails as soon as a listed screen reads whole, so that mending a screen
// means deleting its row.

#include "components/error_view.h"
#include "demo_shell.h"
#include "fixtures.h"
#include "fixtures_crores.h"
#include "fixtures_invoice.h"
#include "kit/loader.h"
#include "kit/paged_list.h"
#include "net/api.h"
#include "screens/dashboard/dashboard.h"
#include "screens/desktop/desk_items.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "screens/home/more_tab.h"
#include "screens/home/phone_home.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/products/product_detail_screen.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/stock_list/product_list.h"
#include "screens/support/ticket_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "shell_names.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/keyboard.h"
#include "ui/nav.h"

#include <QAbstractButton>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <vector>

namespace {

// A screen that does not read whole yet, at one window width (0: at both).
struct NotMended {
    const char *screen;
    int width;
    const char *reason;
};

// Every screen reads whole now; the table stays for a screen caught cut before it is mended.
const std::vector<NotMended> notYetMended = {};

const NotMended *listed(const QString &screen, int width)
{
    for (const NotMended &row : notYetMended)
        if (screen == QLatin1String(row.screen) && (row.width == 0 || row.width == width))
            return &row;
    return nullptr;
}

// Pages opened over an item in the content area.
struct Page {
    const char *name;
    const char *item;
};
const Page pages[] = {
    {"Bill", "sales"},           {"PurchaseBill", "purchases"}, {"Product", "stock"},
    {"Party", "customers"},      {"StaffMember", "staff"},      {"Ticket", "support"},
    {"SaleEntryBill", "e_sale"},
};
// A wholesale account in crores: a dealer's bill, a distributor owed ₹9,87,65,432.10, its
// purchase bill, and the counter with a phone of ₹1,39,900 and a line of more than a crore.
const Page crorePages[] = {
    {"CroreBill", "sales"},
    {"CroreSupplier", "suppliers"},
    {"CrorePurchaseBill", "purchases"},
    {"CroreSaleEntry", "e_sale"},
};

// The tabs of the phone-style home, by index.
const char *const phoneTabs[] = {"Home", "Sales", "Stock", "Reports", "More"};

// A shown part of the screen that loads from the server and would be pulled down to refresh
// on a phone: a list or a loader.
bool loadsData(QWidget *screen)
{
    for (QWidget *w : screen->findChildren<QWidget *>())
        if (w->isVisible() && (qobject_cast<Loader *>(w) || qobject_cast<PagedList *>(w) ||
                               qobject_cast<ProductList *>(w) || qobject_cast<Dashboard *>(w)))
            return true;
    return false;
}

QWidget *pageNamed(const QString &name)
{
    if (name == QLatin1String("Bill"))
        return new InvoiceScreen(json::value(demo::invoice::dueSaleId), false);
    if (name == QLatin1String("PurchaseBill"))
        return new PurchaseDetailScreen(json::value(129));
    if (name == QLatin1String("Product"))
        return new ProductDetailScreen(json::value(33));
    if (name == QLatin1String("Party"))
        return new PartyDetailScreen(QStringLiteral("customers"), json::value(13));
    if (name == QLatin1String("StaffMember"))
        return new StaffDetailScreen(json::value(1));
    if (name == QLatin1String("Ticket"))
        return new TicketScreen(json::value(1048));
    if (name == QLatin1String("CroreBill"))
        return new InvoiceScreen(json::value(demo::crores::saleId), true);
    if (name == QLatin1String("CroreSupplier"))
        return new PartyDetailScreen(QStringLiteral("suppliers"),
                                     json::value(demo::crores::supplierId));
    if (name == QLatin1String("CrorePurchaseBill"))
        return new PurchaseDetailScreen(json::value(demo::crores::purchaseId));
    return nullptr;
}

} // namespace

class TestShellFit : public QObject {
    Q_OBJECT
    testing::Env env;
    testing::DemoShells shells;
    QPointer<QWidget> phoneWindow;
    nav::Navigator *phoneApp = nullptr;

    // The phone-style home in a window of phone width, back at its tabs.
    HomeScreen *phoneHome()
    {
        if (!phoneWindow) {
            phoneApp = new nav::Navigator();
            phoneApp->push(new HomeScreen());
            phoneWindow = testing::showInWindow(phoneApp, 412, 915);
        }
        while (phoneApp->depth() > 1) {
            const int depth = phoneApp->depth();
            phoneApp->back();
            if (phoneApp->depth() < depth)
                continue;
            // The counter with a bill rung up asks before the bill is lost: "Leave".
            QDialog *ask = testing::DemoShells::question();
            auto *leave =
                ask ? ask->findChild<QPushButton *>(QStringLiteral("yesButton")) : nullptr;
            if (!leave)
                break;
            leave->click();
            if (!testing::waitUntil([&] { return phoneApp->depth() < depth; }))
                break;
        }
        settle();
        return phoneWindow->findChild<HomeScreen *>();
    }

    int requests() const { return int(env->server.log().size()); }

    // What the phone window shows cut. A phone-width card writes a party's or a report's name on
    // one line ending in an ellipsis where it runs out of room; nothing else is cut, never a
    // money figure, and no page asks for more than the phone's width.
    QStringList phoneCuts() const
    {
        QStringList problems;
        for (const QString &p :
             testing::cutTexts(phoneWindow) + testing::sidewaysScrolls(phoneWindow))
            if (!p.contains(QLatin1String(" is cut short (")) || p.contains(u'₹'))
                problems << p;
        if (phoneWindow->width() != 412 || phoneWindow->minimumSizeHint().width() > 412)
            problems << QStringLiteral("widens the window to %1 px (it asks for %2)")
                            .arg(phoneWindow->width())
                            .arg(phoneWindow->minimumSizeHint().width());
        return problems;
    }

    DesktopShell *shellAt(QSize size) { return shells.at(size); }
    static void settle() { testing::DemoShells::settle(); }

    json::object hit(const char *query)
    {
        json::object params;
        params["q"] = query;
        const json::array hits =
            json::rows(testing::await(Api::get(QStringLiteral("/lookup"), params)));
        return hits.empty() ? json::object{} : hits.front().as_object();
    }

    // Two phones and an accessory, a named customer and a split payment.
    void ringUp(PosScreen *pos)
    {
        pos->_add(hit("356789104567891"));
        pos->_add(hit("8806094916537"));
        pos->_add(hit("8904355100218"));
        auto typeInto = [pos](const char *name, const char *text) {
            if (auto *edit = pos->findChild<QLineEdit *>(QLatin1String(name)))
                edit->setText(QString::fromUtf8(text));
        };
        typeInto("customerMobile", "9822012345");
        typeInto("customerName", "Venkataraghavan Subramaniam");
        if (auto *split = pos->findChild<QAbstractButton *>(QStringLiteral("splitPayment")))
            split->click();
    }

    // A phone of ₹1,39,900 and a line of more than a crore: ₹1,05,02,499.00 to pay.
    void ringUpCrores(PosScreen *pos)
    {
        json::object phone = hit("356789104567891");
        phone["sale_price"] = 139900;
        pos->_add(phone);
        json::object lot = hit("8904355100218");
        lot["sale_price"] = 10362599;
        pos->_add(lot);
    }

    // The counter's bill for the page: the crores, or the ordinary one.
    void ringUpFor(PosScreen *pos, const QString &page)
    {
        if (page == QLatin1String("CroreSaleEntry"))
            ringUpCrores(pos);
        else
            ringUp(pos);
    }

private Q_SLOTS:
    void initTestCase() { shells.signIn(env); }

    void cleanupTestCase()
    {
        delete phoneWindow;
        shells.closeAll();
    }

    void readsWhole_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1366, 820), QSize(1024, 768)}) {
            for (const desktop::Item &item : desktop::_all()) {
                const QString screen = shellnames::camel(item.label);
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(screen).arg(size.width())))
                    << screen << item.id << QString() << size;
            }
            for (const Page &p : pages) {
                const QString screen = QString::fromLatin1(p.name);
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(screen).arg(size.width())))
                    << screen << QString::fromLatin1(p.item) << screen << size;
            }
        }
        // The figures in crores where the shell leaves a page the least room.
        for (const Page &p : crorePages) {
            const QString screen = QString::fromLatin1(p.name);
            QTest::newRow(qPrintable(screen + QStringLiteral("-1024")))
                << screen << QString::fromLatin1(p.item) << screen << QSize(1024, 768);
        }
    }

    void readsWhole()
    {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QSize, size);
        DesktopShell *shell = shellAt(size);
        QVERIFY(shell);
        QVERIFY(testing::DemoShells::open(shell, item));
        settle();
        if (QWidget *over = pageNamed(page)) {
            shell->_push(over);
            settle();
        } else if (page.contains(QLatin1String("SaleEntry"))) {
            // The counter shown now; one of an earlier opening may still await its deletion.
            PosScreen *pos = nullptr;
            for (PosScreen *p : shell->findChildren<PosScreen *>())
                if (p->isVisible())
                    pos = p;
            QVERIFY(pos);
            ringUpFor(pos, page);
            settle();
        }
        QStringList cuts = testing::cutTexts(shell) + testing::sidewaysScrolls(shell);
        if (cuts.size() > 12) {
            const qsizetype more = cuts.size() - 12;
            cuts = cuts.mid(0, 12) << QStringLiteral("... and %1 more").arg(more);
        }
        if (const NotMended *row = listed(screen, size.width()))
            QEXPECT_FAIL("", row->reason, Continue);
        QVERIFY2(cuts.isEmpty(), qPrintable(QStringLiteral("%1 at %2 x %3:\n  %4")
                                                .arg(screen)
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(cuts.join(QStringLiteral("\n  ")))));
    }

    void phoneReadsWhole_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("page");
        for (const char *tab : phoneTabs)
            QTest::newRow(tab) << QString::fromLatin1(tab) << QString() << QString();
        // Every row of the More tab that opens a page.
        MoreTab more;
        for (const QString &section : more.sections())
            for (const QString &row : more.rows(section))
                if (row != QLatin1String("Log out"))
                    QTest::newRow(qPrintable(QStringLiteral("More-") + row))
                        << QStringLiteral("More") << row << QString();
        for (const Page &p : pages)
            QTest::newRow(p.name) << QString() << QString() << QString::fromLatin1(p.name);
        for (const Page &p : crorePages)
            QTest::newRow(p.name) << QString() << QString() << QString::fromLatin1(p.name);
    }
    void phoneReadsWhole()
    {
        QFETCH(QString, tab);
        QFETCH(QString, row);
        QFETCH(QString, page);
        HomeScreen *home = phoneHome();
        QVERIFY(home && home->phone());
        QWidget *screen = nullptr;
        if (!tab.isEmpty()) {
            const int index = int(std::find(std::begin(phoneTabs), std::end(phoneTabs), tab) -
                                  std::begin(phoneTabs));
            home->phone()->select(index);
            settle();
            screen = home->phone()->page(index);
        }
        if (!row.isEmpty()) {
            auto *more = qobject_cast<MoreTab *>(screen);
            QVERIFY(more);
            auto *r = more->findChild<QWidget *>(
                QStringLiteral("more_") + QString(row).remove(u' ').remove(u',').remove(u'&'));
            QVERIFY(r);
            QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(30, 20));
            QVERIFY(testing::waitUntil([&] { return phoneApp->depth() == 2; }));
            settle();
            screen = phoneApp->top();
        }
        if (!page.isEmpty()) {
            if (QWidget *over = pageNamed(page)) {
                phoneApp->push(over);
            } else {
                auto *pos = new PosScreen();
                phoneApp->push(pos);
                settle();
                ringUpFor(pos, page);
            }
            settle();
            screen = phoneApp->top();
        }
        QVERIFY(screen);
        QStringList problems = phoneCuts();
        for (ErrorView *e : screen->findChildren<ErrorView *>())
            if (e->isVisible())
                problems << QStringLiteral("shows an error instead of its page");

        if (loadsData(screen)) {
            // The stand-in for pull-to-refresh: a button of the screen's own, and F5.
            QToolButton *refresh = nullptr;
            for (QToolButton *b :
                 screen->findChildren<QToolButton *>(QStringLiteral("refreshButton")))
                if (b->isVisible())
                    refresh = b;
            if (!refresh) {
                problems << QStringLiteral("has no refresh button");
            } else {
                const int before = requests();
                refresh->click();
                settle();
                if (requests() == before)
                    problems << QStringLiteral("its refresh button loads nothing");
            }
            QWidget *entry = keyboard::entryOf(screen);
            if (entry) {
                entry->setFocus(Qt::OtherFocusReason);
                const int before = requests();
                QTest::keyClick(entry, Qt::Key_F5);
                settle();
                if (requests() == before)
                    problems << QStringLiteral("F5 on %1 loads nothing").arg(entry->objectName());
            }
        }
        if (problems.size() > 12) {
            const qsizetype more = problems.size() - 12;
            problems = problems.mid(0, 12) << QStringLiteral("... and %1 more").arg(more);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 at 412 x 915:\n  %2")
                                                    .arg(QTest::currentDataTag(),
                                                         problems.join(QStringLiteral("\n  ")))));
    }

    // The screens whose arrangement changes with the room between the two sizes above, at
    // windows where each of their arrangements is nearest its limit: the counter's customer
    // fields and line rows, the dashboard's panels in pairs and as drawn.
    void readsWholeBetweenSizes_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        for (const QSize size :
             {QSize(1100, 800), QSize(1240, 800), QSize(1300, 800), QSize(1760, 900)}) {
            QTest::newRow(qPrintable(QStringLiteral("Dashboard-%1").arg(size.width())))
                << QStringLiteral("Dashboard") << QStringLiteral("dash") << QString() << size;
            QTest::newRow(qPrintable(QStringLiteral("SaleEntryBill-%1").arg(size.width())))
                << QStringLiteral("SaleEntryBill") << QStringLiteral("e_sale")
                << QStringLiteral("SaleEntryBill") << size;
        }
    }
    void readsWholeBetweenSizes() { readsWhole(); }

    // The bill lists of a shop whose bills run into lakhs: long numbers, long names and
    // seven-figure amounts with a balance still due fit the shell without a sideways scroll.
    void lakhsReadWhole_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1366, 820), QSize(1024, 768)})
            for (const char *item : {"purchases", "sales"})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(item).arg(size.width())))
                    << QString::fromLatin1(item) << size;
    }
    void lakhsReadWhole()
    {
        QFETCH(QString, item);
        QFETCH(QSize, size);
        json::array purchases, sales;
        for (int i = 0; i < 8; ++i) {
            const double total = 1234567.89 + 111111 * i;
            purchases.push_back(json::object{
                {"id", 900 + i},
                {"bill_no",
                 json::js(QStringLiteral("SGM/2026-27/%1").arg(123 + i, 6, 10, QLatin1Char('0')))},
                {"bill_date", "2026-12-05"},
                {"supplier",
                 json::object{{"id", 21}, {"name", "Shree Ganesh Mobile Distributors Pvt Ltd"}}},
                {"items_count", 48},
                {"total", total},
                {"due", total - 1000000}});
            sales.push_back(json::object{
                {"id", 900 + i},
                {"invoice_no",
                 json::js(QStringLiteral("SM/2026-27/%1").arg(123 + i, 6, 10, QLatin1Char('0')))},
                {"invoice_date", "2026-12-05"},
                {"status", "completed"},
                {"customer_name", "Priya Raghunathan"},
                {"customer_mobile", "9822012345"},
                {"items_count", 12},
                {"total", total},
                {"paid", 1000000},
                {"due", total - 1000000}});
        }
        auto page = [](json::array rows) {
            return fake::Reply::json(json::object{
                {"data", std::move(rows)}, {"current_page", 1}, {"last_page", 1}, {"total", 8}});
        };
        env->server.on("GET", "/purchases", page(purchases));
        env->server.on("GET", "/sales", page(sales));
        DesktopShell *shell = shellAt(size);
        QVERIFY(shell);
        QVERIFY(testing::DemoShells::open(shell, item));
        settle();
        const QStringList cuts = testing::cutTexts(shell) + testing::sidewaysScrolls(shell);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QStringLiteral("\n  "))));
    }

    // The phone dashboard of a shop whose month and whose latest bills run into lakhs or crores,
    // with balances due, its list long enough to scroll: each figure reads whole in its cell, and
    // each bill's total and "Due" pill whole beside the scroll bar ("Due ₹1,19,900.00"), with
    // the list at its top and scrolled to its end.
    void phoneDashboardBigFiguresReadWhole_data()
    {
        QTest::addColumn<QString>("bills");
        QTest::addColumn<bool>("atEnd");
        for (const char *bills : {"crores", "lakhs", "lakhs and crores"})
            for (const bool atEnd : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    QLatin1String(bills),
                    atEnd ? QStringLiteral("scrolled to the end") : QStringLiteral("at the top"))))
                    << QString::fromLatin1(bills) << atEnd;
    }
    void phoneDashboardBigFiguresReadWhole()
    {
        QFETCH(QString, bills);
        QFETCH(bool, atEnd);
        struct Bill {
            double total;
            double paid;
            const char *status;
        };
        QList<Bill> sums;
        if (bills == QLatin1String("crores"))
            for (int i = 0; i < 6; ++i)
                sums << Bill{10501905 + 11111111.11 * i, 100000, "due"};
        else if (bills == QLatin1String("lakhs"))
            sums = {{139900, 20000, "partial"},  {739400, 0, "unpaid"},
                    {249999, 200000, "partial"}, {119900, 0, "unpaid"},
                    {764999, 25000, "partial"},  {89999, 89999, "paid"}};
        else
            sums = {{139900, 20000, "partial"},    {739400, 0, "unpaid"},
                    {10501905, 100000, "partial"}, {9999999999.99, 0, "unpaid"},
                    {89999, 89999, "paid"},        {249999, 200000, "partial"}};
        json::array recent;
        for (qsizetype i = 0; i < sums.size(); ++i) {
            const Bill &b = sums.at(i);
            recent.push_back(json::object{
                {"id", demo::crores::saleId},
                {"invoice_no",
                 json::js(QStringLiteral("SM/2026-27/%1").arg(917 + i, 6, 10, QLatin1Char('0')))},
                {"invoice_date", json::js(QDate::currentDate().toString(Qt::ISODate))},
                {"status", b.status},
                {"customer_name", "Pratik Enterprises"},
                {"total", b.total},
                {"paid", b.paid},
                {"due", b.total - b.paid}});
        }
        env->server.on(
            "GET", "/dashboard",
            fake::Reply::json(json::object{{"data", json::object{{"today_sales", 10501905},
                                                                 {"today_bills", 6},
                                                                 {"month_sales", 999999999.99},
                                                                 {"low_stock_count", 3},
                                                                 {"mobiles_in_stock", 1250},
                                                                 {"accessories_in_stock", 18400},
                                                                 {"recent_bills", recent}}}}));
        // A month without sales: the chart's scale is no part of this.
        env->server.on("GET", "/sales",
                       fake::Reply::json(json::object{
                           {"data", json::array{}}, {"current_page", 1}, {"last_page", 1}}));
        HomeScreen *home = phoneHome();
        QVERIFY(home && home->phone());
        home->phone()->select(0);
        settle();
        auto *dash = home->phone()->findChild<Dashboard *>();
        QVERIFY(dash);
        testing::await(dash->reload());
        settle();
        QString month;
        for (QWidget *cell : dash->findChildren<QWidget *>(QStringLiteral("kpiCell")))
            if (cell->property("label").toString() == QLatin1String("This month"))
                if (auto *value = cell->findChild<QLabel *>(QStringLiteral("cellValue")))
                    month = value->text();
        QCOMPARE(month, QStringLiteral("₹99,99,99,999.99"));
        QStringList pills;
        for (QLabel *pill : dash->findChildren<QLabel *>(QStringLiteral("billPill")))
            pills << pill->text();
        QCOMPARE(pills.size(), sums.size());
        if (bills != QLatin1String("crores"))
            QCOMPARE(pills.first(), QStringLiteral("Due ₹1,19,900.00"));

        // Long enough to scroll: the scroll bar takes its room beside the bills.
        auto *scroll = dash->findChild<QScrollArea *>();
        QVERIFY(scroll);
        QScrollBar *bar = scroll->verticalScrollBar();
        QVERIFY(bar->isVisible() && bar->maximum() > 0);
        bar->setValue(atEnd ? bar->maximum() : 0);
        settle();
        const QStringList problems = phoneCuts();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
    }

    // The sales and purchase lists at phone width, with bills of everyday lakhs and of crores
    // still due, long enough to scroll: each "Due" pill reads whole beside the scroll bar, at
    // the top of the list and at its end.
    void phoneListsOfLakhsReadWhole_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<bool>("atEnd");
        for (const char *list : {"sales", "purchases"})
            for (const bool atEnd : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(
                    QLatin1String(list),
                    atEnd ? QStringLiteral("scrolled to the end") : QStringLiteral("at the top"))))
                    << QString::fromLatin1(list) << atEnd;
    }
    void phoneListsOfLakhsReadWhole()
    {
        QFETCH(QString, list);
        QFETCH(bool, atEnd);
        // The largest amount the program takes, ₹99,99,99,999.99, among them.
        const double totals[] = {139900, 739400, 249999, 10501905, 9999999999.99, 119900};
        const double paid[] = {20000, 0, 200000, 100000, 0, 0};
        json::array purchases, sales;
        for (int i = 0; i < 12; ++i) {
            const double total = totals[i % 6];
            const double due = total - paid[i % 6];
            purchases.push_back(json::object{
                {"id", 900 + i},
                {"bill_no",
                 json::js(QStringLiteral("SGM/2026-27/%1").arg(123 + i, 6, 10, QLatin1Char('0')))},
                {"bill_date", "2026-12-05"},
                {"supplier",
                 json::object{{"id", 21}, {"name", "Shree Ganesh Mobile Distributors Pvt Ltd"}}},
                {"items_count", 48},
                {"total", total},
                {"due", due}});
            sales.push_back(json::object{
                {"id", 900 + i},
                {"invoice_no",
                 json::js(QStringLiteral("SM/2026-27/%1").arg(123 + i, 6, 10, QLatin1Char('0')))},
                {"invoice_date", "2026-12-05"},
                {"status", due > 0 ? "partial" : "paid"},
                {"customer_name", "Venkataraghavan Subramaniam"},
                {"customer_mobile", "9822012345"},
                {"items_count", 12},
                {"total", total},
                {"paid", total - due},
                {"due", due}});
        }
        auto page = [](json::array rows) {
            return fake::Reply::json(json::object{
                {"data", std::move(rows)}, {"current_page", 1}, {"last_page", 1}, {"total", 12}});
        };
        env->server.on("GET", "/purchases", page(purchases));
        env->server.on("GET", "/sales", page(sales));
        HomeScreen *home = phoneHome();
        QVERIFY(home && home->phone());
        QWidget *screen = nullptr;
        if (list == QLatin1String("sales")) {
            home->phone()->select(1);
            screen = home->phone()->page(1);
        } else {
            home->phone()->select(4);
            settle();
            QWidget *row =
                home->phone()->page(4)->findChild<QWidget *>(QStringLiteral("more_Purchases"));
            QVERIFY(row);
            QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(30, 20));
            QVERIFY(testing::waitUntil([&] { return phoneApp->depth() == 2; }));
            screen = phoneApp->top();
        }
        QVERIFY(screen);
        auto *paged = screen->findChild<PagedList *>();
        QVERIFY(paged);
        testing::await(paged->refresh());
        settle();
        QStringList pills;
        for (QLabel *pill : screen->findChildren<QLabel *>(QStringLiteral("billPill")))
            if (pill->isVisible())
                pills << pill->text();
        QVERIFY2(pills.contains(QStringLiteral("Due ₹1,19,900.00")), qPrintable(pills.join(u'|')));
        QAbstractScrollArea *scroll = nullptr;
        for (QAbstractScrollArea *a : paged->findChildren<QAbstractScrollArea *>())
            if (a->isVisible() && a->verticalScrollBar()->maximum() > 0)
                scroll = a;
        QVERIFY(scroll);
        QVERIFY(scroll->verticalScrollBar()->isVisible());
        scroll->verticalScrollBar()->setValue(atEnd ? scroll->verticalScrollBar()->maximum() : 0);
        settle();
        const QStringList problems = phoneCuts();
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestShellFit)
#include "tst_shell_fit.moc"
