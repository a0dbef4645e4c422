// The two shells and the dashboards: the desktop shell of the owner and of a staff member, an
// entry page and a page still to come inside it, the phone-style home on each tab, the More
// tab of both roles, and each dashboard on its own.

#include "gallery.h"

#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "screens/home/links.h"
#include "screens/home/more_tab.h"
#include "screens/home/phone_home.h"
#include "screens/home/unavailable_screen.h"
#include "session/shop.h"
#include "ui/nav.h"
#include <QCoreApplication>
#include <QElapsedTimer>

#include <QObject>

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

void openItem(QWidget *content, const QString &id)
{
    if (auto *shell = content->findChild<DesktopShell *>())
        shell->open(id);
}

const std::vector<QSize> narrow{QSize(412, 915)};
const std::vector<QSize> wide{QSize(1366, 820)};

const gallery::Registrar owner({QStringLiteral("HomeScreen"), homeScreen, 1500, {}});
const gallery::Registrar
    staff({QStringLiteral("HomeScreenStaff"), [] { return asStaff(homeScreen); }, 1500, {}});
const gallery::Registrar saleEntry({QStringLiteral("DesktopShellSaleEntry"), homeScreen, 900,
                                    [](QWidget *c) { openItem(c, QStringLiteral("e_sale")); },
                                    wide});
const gallery::Registrar customers({QStringLiteral("DesktopShellCustomers"), homeScreen, 900,
                                    [](QWidget *c) { openItem(c, QStringLiteral("customers")); },
                                    wide});
const gallery::Registrar imeiSearch({QStringLiteral("DesktopShellImeiSearch"), homeScreen, 900,
                                     [](QWidget *c) {
                                         openItem(c, QStringLiteral("e_imei"));
                                         QElapsedTimer t;
                                         t.start();
                                         while (t.elapsed() < 1200)
                                             QCoreApplication::processEvents();
                                     },
                                     wide});
const gallery::Registrar stockPage({QStringLiteral("DesktopShellStock"), homeScreen, 900,
                                    [](QWidget *c) { openItem(c, QStringLiteral("stock")); },
                                    wide});
const gallery::Registrar productEntry({QStringLiteral("DesktopShellProductEntry"), homeScreen, 900,
                                       [](QWidget *c) { openItem(c, QStringLiteral("e_product")); },
                                       wide});
const gallery::Registrar summaryPage({QStringLiteral("DesktopShellStockSummary"), homeScreen, 900,
                                      [](QWidget *c) { openItem(c, QStringLiteral("summary")); },
                                      wide});
const gallery::Registrar settingsPage({QStringLiteral("DesktopShellSettings"), homeScreen, 900,
                                       [](QWidget *c) { openItem(c, QStringLiteral("settings")); },
                                       wide});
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

} // namespace
