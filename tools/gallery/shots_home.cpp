// The two shells and the dashboards: the desktop shell of the owner and of a staff member (each
// of its items is in shots_shell.cpp), the phone-style home on each tab, the More tab of both
// roles, and each dashboard on its own, the phone's also with latest bills in lakhs and crores,
// long enough for its list to scroll, and the desktop shell's with top sellers in crores; and the
// sales list at phone width with a bill in crores of every status.

#include "fake_server.h"
#include "fixtures.h"
#include "gallery.h"
#include "net/api.h"

#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/home/home_screen.h"
#include "screens/home/links.h"
#include "screens/home/more_tab.h"
#include "screens/home/phone_home.h"
#include "screens/home/unavailable_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "session/shop.h"
#include "ui/nav.h"

#include <QDate>
#include <QObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <functional>
#include <vector>

namespace {

using gallery::asStaff;

QWidget *homeScreen()
{
    return gallery::inNavigator(new HomeScreen());
}

void selectTab(QWidget *content, int tab)
{
    if (auto *phone = content->findChild<PhoneHome *>())
        phone->select(tab);
}

const std::vector<QSize> narrow{QSize(412, 915)};
const std::vector<QSize> wide{QSize(1366, 820)};

const gallery::Registrar owner({QStringLiteral("HomeScreen"), homeScreen, 1500, {}});
const gallery::Registrar
    staff({QStringLiteral("HomeScreenStaff"), [] { return asStaff(homeScreen); }, 1500, {}});
const gallery::Registrar salesTab({QStringLiteral("HomeScreenSales"), homeScreen, 900,
                                   [](QWidget *c) { selectTab(c, 1); }, narrow});
const gallery::Registrar stockTab({QStringLiteral("HomeScreenStock"), homeScreen, 900,
                                   [](QWidget *c) { selectTab(c, 2); }, narrow});
const gallery::Registrar reportsTab({QStringLiteral("HomeScreenReports"), homeScreen, 900,
                                     [](QWidget *c) { selectTab(c, 3); }, narrow});
const gallery::Registrar moreTab({QStringLiteral("HomeScreenMore"), homeScreen, 900,
                                  [](QWidget *c) { selectTab(c, 4); }, narrow});
const gallery::Registrar
    more({QStringLiteral("MoreTab"), [] { return gallery::inNavigator(new MoreTab()); }, 300, {}});
const gallery::Registrar
    moreStaff({QStringLiteral("MoreTabStaff"),
               [] { return asStaff([] { return gallery::inNavigator(new MoreTab()); }); },
               300,
               {}});
const gallery::Registrar unavailable(
    {QStringLiteral("UnavailableScreen"),
     [] { return gallery::inNavigator(new UnavailableScreen(QStringLiteral("Stock Summary"))); },
     100,
     {}});
const gallery::Registrar deskDashboard({QStringLiteral("DeskDashboard"),
                                        [] {
                                            auto *dash = new DeskDashboard([](const QString &) {},
                                                                           [](QWidget *page) {
                                                                               return nav::push(
                                                                                   nullptr, page);
                                                                           });
                                            return gallery::inNavigator(dash);
                                        },
                                        1500,
                                        {}});
const gallery::Registrar deskDashboardStaff({QStringLiteral("DeskDashboardStaff"),
                                             [] {
                                                 return asStaff([] {
                                                     auto *dash = new DeskDashboard(
                                                         [](const QString &) {},
                                                         [](QWidget *page) {
                                                             return nav::push(nullptr, page);
                                                         });
                                                     return gallery::inNavigator(dash);
                                                 });
                                             },
                                             1500,
                                             {},
                                             wide});
const gallery::Registrar dashboard({QStringLiteral("Dashboard"),
                                    [] { return gallery::inNavigator(new Dashboard({})); },
                                    1500,
                                    {}});
const gallery::Registrar dashboardWeek({QStringLiteral("DashboardWeek"),
                                        [] { return gallery::inNavigator(new Dashboard({})); }, 900,
                                        [](QWidget *c) {
                                            if (auto *d = c->findChild<Dashboard *>())
                                                d->setWeek(true);
                                        },
                                        narrow});

// A bill of the shots below: its number, its customer, its status and its figures.
struct BigBill {
    int no;
    const char *customer;
    const char *status;
    double total;
    double paid;
};

// A shop whose latest bills run into lakhs and crores with balances due, "Due ₹1,19,900.00"
// among them, and whose chart of the month reaches crores a day.
const std::vector<BigBill> bigBills{
    {917, "Priya Raghunathan", "partial", 139900, 20000},
    {918, "Venkataraghavan Subramaniam", "unpaid", 739400, 0},
    {919, "Pratik Enterprises", "partial", 10501905, 100000},
    {920, "Shree Ganesh Mobiles", "unpaid", 98765432.10, 0},
    {921, "Asha More", "paid", 89999, 89999},
    {922, "Nikhil Traders", "partial", 249999, 200000},
};

// A dealer's bills in crores, one of every status the server sends.
const std::vector<BigBill> everyStatus{
    {931, "Pratik Enterprises", "paid", 10501905, 10501905},
    {932, "Venkataraghavan Subramaniam", "partial", 98765432.10, 20000},
    {933, "Shree Ganesh Mobiles", "partially_paid", 12345798.50, 5000000},
    {934, "Nikhil Traders", "unpaid", 99999999.99, 0},
    {935, "Asha More", "due", 10501905, 100000},
    {936, "Priya Raghunathan", "part_returned", 98769929.40, 5000000},
    {937, "Sai Distributors", "returned", 11990000, 11990000},
    {938, "Kulkarni Mobile Point", "cancelled", 10501905, 0},
};

// A server of the shot's own while the shot lives: the program talks to it rather than to the
// gallery's demo shop.
class ShotServer : public QObject {
public:
    ShotServer() : m_previous(Api::server())
    {
        m_server.start();
        Api::setServer(m_server.url());
    }
    ~ShotServer() override { Api::setServer(m_previous); }

protected:
    fake::FakeServer m_server;

private:
    QUrl m_previous;
};

// Lists the bills as the latest and as the sales.
class BigBillsServer final : public ShotServer {
public:
    explicit BigBillsServer(const std::vector<BigBill> &bills)
    {
        json::array recent;
        for (const BigBill &b : bills) {
            // A cancelled bill owes nothing.
            const bool cancelled = QLatin1String(b.status) == QLatin1String("cancelled");
            recent.push_back(json::object{
                {"id", 7000 + b.no},
                {"invoice_no",
                 json::js(QStringLiteral("SM/2026-27/%1").arg(b.no, 6, 10, QLatin1Char('0')))},
                {"invoice_date", json::js(QDate::currentDate().toString(Qt::ISODate))},
                {"status", b.status},
                {"customer_name", b.customer},
                {"total", b.total},
                {"paid", b.paid},
                {"due", cancelled ? 0.0 : b.total - b.paid}});
        }
        m_server.on(
            "GET", "/dashboard",
            fake::Reply::json(json::object{{"data", json::object{{"today_sales", 10501905},
                                                                 {"today_bills", 6},
                                                                 {"month_sales", 120345678.9},
                                                                 {"low_stock_count", 3},
                                                                 {"mobiles_in_stock", 1250},
                                                                 {"accessories_in_stock", 18400},
                                                                 {"recent_bills", recent}}}}));
        m_server.on("GET", "/sales",
                    fake::Reply::json(
                        json::object{{"data", recent}, {"current_page", 1}, {"last_page", 1}}));
    }
};

// The demo shop in a month whose top sellers run into crores, the largest amount the program
// takes among them.
class CroreSellersServer final : public ShotServer {
public:
    CroreSellersServer()
    {
        demo::install(m_server);
        struct Seller {
            const char *name;
            int qty;
            double total;
        };
        const Seller sellers[] = {
            {"Apple iPhone 15 Pro Max 256GB Natural Titanium", 1042, 123457989.00},
            {"Samsung Galaxy S24 Ultra", 812, 98769929.40},
            {"Redmi Note 13 Pro+ 5G", 12345, 999999999.99},
            {"OnePlus 12R", 700, 10501905},
            {"boAt Rockerz 255 Pro+", 99999, 5000000},
        };
        json::array top;
        for (const Seller &s : sellers)
            top.push_back(json::object{{"name", s.name}, {"qty", s.qty}, {"total", s.total}});
        m_server.on("GET", "/reports/sales",
                    fake::Reply::json(json::object{{"top_products", std::move(top)}}));
    }
};

// The screen in a navigator, made and shown while its own server lives.
QWidget *withServer(ShotServer *server, const std::function<QWidget *()> &screen)
{
    QWidget *w = gallery::inNavigator(screen());
    server->setParent(w);
    return w;
}

QWidget *withBills(const std::vector<BigBill> &bills, const std::function<QWidget *()> &screen)
{
    return withServer(new BigBillsServer(bills), screen);
}

// The desktop dashboard scrolled to the foot of its top sellers, the stock alerts above them.
void toTopSellers(QWidget *content)
{
    auto *dash = content->findChild<DeskDashboard *>();
    QWidget *top = dash ? dash->panel(QStringLiteral("Top Selling Products")) : nullptr;
    if (!top)
        return;
    for (QWidget *p = top->parentWidget(); p; p = p->parentWidget())
        if (auto *scroll = qobject_cast<QScrollArea *>(p)) {
            const int bottom = top->mapTo(scroll->widget(), QPoint(0, top->height())).y();
            scroll->verticalScrollBar()->setValue(bottom + 8 - scroll->viewport()->height());
            return;
        }
}

QWidget *bigBillsDashboard()
{
    return withBills(bigBills, [] { return new Dashboard({}); });
}

// Scrolled to the end: the last bills beside the scroll bar.
void scrollToEnd(QWidget *content)
{
    if (auto *d = content->findChild<Dashboard *>())
        if (auto *scroll = d->findChild<QScrollArea *>())
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
}

const gallery::Registrar
    dashboardBigBills({QStringLiteral("DashboardBigBills"), bigBillsDashboard, 900, {}, narrow});
const gallery::Registrar dashboardBigBillsEnd({QStringLiteral("DashboardBigBillsEnd"),
                                               bigBillsDashboard, 900, scrollToEnd, narrow});
// The desktop shell's dashboard with top sellers in crores.
const gallery::Registrar croreSellers({QStringLiteral("DesktopShellDashboardCroreSellers"),
                                       [] {
                                           return withServer(new CroreSellersServer(),
                                                             [] { return new HomeScreen(); });
                                       },
                                       1500,
                                       toTopSellers,
                                       {QSize(1366, 820), QSize(1024, 768), QSize(1920, 1080)}});
// Every status beside a total in crores, on phones of 412 and of 360 pixels.
const gallery::Registrar salesEveryStatus(
    {QStringLiteral("SalesListScreenEveryStatus"),
     [] { return withBills(everyStatus, [] { return new SalesListScreen(false); }); },
     900,
     {},
     {QSize(412, 915), QSize(360, 800)}});

} // namespace
