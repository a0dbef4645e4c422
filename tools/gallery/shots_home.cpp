// The two shells and the dashboards: the desktop shell of the owner and of a staff member (each
// of its items is in shots_shell.cpp), the phone-style home on each tab, the More tab of both
// roles, and each dashboard on its own.

#include "gallery.h"

#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/home/home_screen.h"
#include "screens/home/links.h"
#include "screens/home/more_tab.h"
#include "screens/home/phone_home.h"
#include "screens/home/unavailable_screen.h"
#include "session/shop.h"
#include "ui/nav.h"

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

} // namespace
