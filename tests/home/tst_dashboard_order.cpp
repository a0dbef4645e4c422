// Loads that overlap: an answer of an earlier load never overwrites a newer one, whichever
// comes back first. Replies are held at the fake server and released in a chosen order.

#include "base/format.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/dashboard/desk_panels.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QtTest>

using fake::Reply;

namespace {

// Builds a `/dashboard` answer carrying only `today_sales`, with no `data` wrapper. The tests
// below expect `figures(200)` to show as ₹200.00, so the desk dashboard reads this flat shape.
Reply figures(int todaySales)
{
    return Reply::json(json::object{{"today_sales", todaySales}});
}

// One page with a single bill on `day` for `total`. `last_page` 1 keeps the dashboard from asking
// for a second page, so each load sends exactly one `/sales` request to the gate.
Reply salesOn(const QDate &day, int total)
{
    return Reply::json(json::object{
        {"data",
         json::array{json::object{{"invoice_date", json::js(common::ymd(day))}, {"total", total}}}},
        {"last_page", 1}});
}

} // namespace

class TestDashboardOrder : public QObject {
    Q_OBJECT
    testing::Env env;

    // Staff role, so the owner-only reads stay off and only `/dashboard`, `/sales` and `/products`
    // are asked. Showing the screen starts its first load.
    DeskDashboard *desk()
    {
        Shop::set(json::object{{"data", json::object{{"shop_name", "S"}}}, {"role", "staff"}});
        auto *navigator = new nav::Navigator();
        auto *dash = new DeskDashboard({}, {});
        navigator->push(dash);
        testing::showInWindow(navigator, 1366, 820);
        return dash;
    }

private Q_SLOTS:
    void cleanup()
    {
        env->reset();
        QVERIFY(testing::settle());
    }
    // Empty answers for the routes that are not held, so each test waits only on the route its
    // gate holds.
    void init()
    {
        env->reset();
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
    }

    void deskDashboardKeepsTheNewerFigures()
    {
        // The hold must be in place before `desk()` shows the screen, or the first load's request
        // would be answered at once.
        fake::Gate gate = env->server.hold("GET", "/dashboard");
        DeskDashboard *dash = desk();
        QVERIFY(gate.waitForArrival(1));
        // A second load while the first is still held; the gate now holds two requests, index 0
        // older and index 1 newer.
        dash->_load();
        QVERIFY(gate.waitForArrival(2));
        gate.release(1, figures(200));
        QVERIFY(testing::waitUntil([&] { return !dash->loading(); }));
        QCOMPARE(dash->kpi(QStringLiteral("Today's Sales"))->value(), QStringLiteral("₹200.00"));
        // The older answer arrives last; the figure must stay 200 and loading must not turn back
        // on.
        gate.release(0, figures(100));
        QVERIFY(testing::settle());
        QCOMPARE(dash->kpi(QStringLiteral("Today's Sales"))->value(), QStringLiteral("₹200.00"));
        QVERIFY(!dash->loading());
    }

    void deskChartKeepsTheNewerPeriod()
    {
        env->server.on("GET", "/dashboard", figures(0));
        // Three chart loads pile up: the first show, then week, then 30 days.
        fake::Gate gate = env->server.hold("GET", "/sales");
        DeskDashboard *dash = desk();
        QVERIFY(gate.waitForArrival(1));
        dash->setRange(QStringLiteral("week"));
        QVERIFY(gate.waitForArrival(2));
        dash->setRange(QStringLiteral("30"));
        QVERIFY(gate.waitForArrival(3));
        const QDate today = QDate::currentDate();
        // The newest period answers first. Its 30 points end today with 30, which is what the
        // final check reads.
        gate.release(2, salesOn(today, 30));
        QVERIFY(testing::waitUntil([&] { return dash->series().size() == 30; }));
        gate.release(1, salesOn(today, 7));
        gate.release(0, salesOn(today, 1));
        QVERIFY(testing::settle());
        QCOMPARE(dash->series().size(), 30);
        QCOMPARE(dash->series().back().amount, 30.0);
    }

    void phoneDashboardKeepsTheNewerFiguresAndPoints()
    {
        fake::Gate figuresGate = env->server.hold("GET", "/dashboard");
        Shop::set(json::object{{"data", json::object{{"shop_name", "S"}}}, {"role", "owner"}});
        auto *dash = new Dashboard({});
        testing::showInWindow(dash, 412, 915);
        QVERIFY(figuresGate.waitForArrival(1));
        dash->reload();
        QVERIFY(figuresGate.waitForArrival(2));
        figuresGate.release(1, figures(700));
        QVERIFY(testing::waitUntil([&] { return !dash->loading(); }));
        // A failure of the older load, after the newer one has succeeded, must not raise the error
        // state.
        figuresGate.release(0, Reply::error(500, "late failure"));
        QVERIFY(testing::settle());
        QCOMPARE(dash->cellValue(QStringLiteral("Today's sales")), QStringLiteral("₹700.00"));
        QVERIFY(!dash->error());

        fake::Gate pointsGate = env->server.hold("GET", "/sales");
        // Week then month: the second request (month) is the newer one. A month series has
        // `today.day()` points, one per day so far.
        dash->setWeek(true);
        QVERIFY(pointsGate.waitForArrival(1));
        dash->setWeek(false);
        QVERIFY(pointsGate.waitForArrival(2));
        const QDate today = QDate::currentDate();
        pointsGate.release(1, salesOn(today, 31));
        QVERIFY(testing::waitUntil([&] { return !dash->chartLoading(); }));
        pointsGate.release(0, salesOn(today, 7));
        QVERIFY(testing::settle());
        QCOMPARE(dash->points().size(), today.day());
        QCOMPARE(dash->points().back().amount, 31.0);
        QVERIFY(!dash->chartLoading());
    }
};

QTEST_MAIN(TestDashboardOrder)
#include "tst_dashboard_order.moc"
