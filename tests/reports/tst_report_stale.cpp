// Replies that come back late: a reply for an earlier period, or of an overtaken load, never
// takes the place of the current one, in the hub and in the report view. Replies are ordered
// by holding them at the fake server.

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "kit/loader.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_screen.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

using fake::Reply;

namespace {

json::object from(const fake::Request &r)
{
    return json::object{
        {"summary",
         json::array{json::object{
             {"label", "Total sales"},
             {"value",
              r.queryValue(QStringLiteral("from")) == QStringLiteral("2025-03-01") ? 300 : 400}}}}};
}

QStringList figureValues(const QWidget *root)
{
    QStringList out;
    for (const QLabel *l : root->findChildren<QLabel *>(QStringLiteral("figureValue")))
        out << l->text();
    return out;
}

} // namespace

class TestReportStale : public QObject {
    Q_OBJECT
    testing::Env env;
    // Shown in a window of the test's own (testing::showInWindow); the test frees that window,
    // and the navigator with it.
    QPointer<nav::Navigator> navigator;

    template <typename Screen> Screen *show(Screen *screen)
    {
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 1366, 820);
        navigator->push(screen);
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        DatePresets::setToday(QDate(2025, 4, 13));
        Meta::data = json::object{
            {"report_tabs", json::array{json::object{{"key", "sales"}, {"label", "Sales"}}}}};
    }
    void cleanup()
    {
        if (navigator)
            delete navigator->window();
        navigator = nullptr;
    }
    void cleanupTestCase() { DatePresets::setToday(std::nullopt); }

    // This month is asked first, then last month; this month's reply comes last.
    void hubKeepsTheLaterPeriod()
    {
        fake::Gate gate = env->server.hold("GET", "/reports/sales");
        auto *s = show(new ReportsScreen());
        QVERIFY(gate.waitForArrival(1));
        s->presets()->chip(QStringLiteral("lastMonth"))->click();
        QVERIFY(gate.waitForArrival(2));
        QVERIFY(s->isLoading());
        gate.release(1, Reply::json(from(gate.request(1))));
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        QCOMPARE(s->_headline(QStringLiteral("sales"))->second, QStringLiteral("₹300.00"));
        gate.release(0, Reply::json(from(gate.request(0))));
        QVERIFY(testing::settle());
        QCOMPARE(s->_headline(QStringLiteral("sales"))->second, QStringLiteral("₹300.00"));
        QCOMPARE(s->range(), (DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)}));
        QVERIFY(!s->isLoading());
    }

    // Two loads of one period (a refresh while the first runs): the later one answers first
    // and stays; the overtaken one is dropped when it ends.
    void hubDropsAnOvertakenLoad()
    {
        fake::Gate gate = env->server.hold("GET", "/reports/sales");
        auto *s = show(new ReportsScreen());
        QVERIFY(gate.waitForArrival(1));
        s->_load();
        QVERIFY(gate.waitForArrival(2));
        json::object later = from(gate.request(1));
        later["summary"].as_array()[0].as_object()["value"] = 999;
        gate.release(1, Reply::json(later));
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        QCOMPARE(s->_headline(QStringLiteral("sales"))->second, QStringLiteral("₹999.00"));
        gate.release(0, Reply::json(from(gate.request(0))));
        QVERIFY(testing::settle());
        QCOMPARE(s->_headline(QStringLiteral("sales"))->second, QStringLiteral("₹999.00"));
    }

    // The view: this month's reply comes after last month was chosen and answered.
    void viewKeepsTheReplyOfThePeriodShown()
    {
        fake::Gate gate = env->server.hold("GET", "/reports/sales");
        auto *s =
            show(new ReportDetailScreen(reports::reportInfo(QStringLiteral("sales")).value()));
        QVERIFY(gate.waitForArrival(1));
        s->presets()->chip(QStringLiteral("lastMonth"))->click();
        QVERIFY(gate.waitForArrival(2));
        gate.release(1, Reply::json(from(gate.request(1))));
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QCOMPARE(figureValues(s), QStringList{"₹300.00"});
        gate.release(0, Reply::json(from(gate.request(0))));
        QVERIFY(testing::settle());
        QCOMPARE(figureValues(s), QStringList{"₹300.00"});
        QCOMPARE(common::numOf(s->data()->at("summary").as_array()[0].as_object(), "value"), 300.0);
    }

    // A refresh overtaken by another: only the latest reply is shown and kept.
    void viewRefreshesInOrder()
    {
        fake::Gate gate = env->server.hold("GET", "/reports/sales");
        auto *s = show(new ReportDetailScreen(reports::reportInfo(QStringLiteral("sales")).value(),
                                              DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)}));
        QVERIFY(gate.waitForArrival(1));
        gate.release(0, Reply::json(from(gate.request(0))));
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        s->loader()->reload();
        s->loader()->reload();
        QVERIFY(gate.waitForArrival(3));
        json::object newer = from(gate.request(2));
        newer["summary"].as_array()[0].as_object()["value"] = 999;
        gate.release(2, Reply::json(newer));
        QVERIFY(testing::waitUntil([s] { return figureValues(s) == QStringList{"₹999.00"}; }));
        gate.release(1, Reply::json(from(gate.request(1))));
        QVERIFY(testing::settle());
        QCOMPARE(figureValues(s), QStringList{"₹999.00"});
        QCOMPARE(common::numOf(s->data()->at("summary").as_array()[0].as_object(), "value"), 999.0);
    }
};

QTEST_MAIN(TestReportStale)
#include "tst_report_stale.moc"
