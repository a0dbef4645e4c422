// Replies as a busy shop's server sends them, long enough that the work on them is done on a pool
// thread: the client decoding replies of megabytes, a month's Sale Register of 6,000 bills opened,
// searched and sorted, the desktop dashboard reading a month of 1,500 bills, and the staff list of
// 2,500 members opened twice. Each of these once freed memory twice when built with GCC.

#include "base/format.h"
#include "kit/loader.h"
#include "net/exchange.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/reports/data/register_model.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/register_list.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_table.h"
#include "screens/staff/staff_list_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QLineEdit>
#include <QPointer>
#include <QThreadPool>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

const char *const kCustomers[] = {"Ravi Kumar", "Asha More", "Zoya Shaikh", "Bhavesh Patel"};

// One bill of the month as the sales report lists it.
json::object bill(int i)
{
    const double total = 1000 + (i * 37) % 90000;
    return json::object{
        {"id", i},
        {"invoice_no", json::js(QStringLiteral("SM/26-27/%1").arg(i + 1))},
        {"invoice_date",
         json::js(QStringLiteral("2026-12-%1").arg(1 + i % 28, 2, 10, QChar(u'0')))},
        {"customer", kCustomers[i % 4]},
        {"taxable", total / 1.18},
        {"gst", total - total / 1.18},
        {"total", total},
        {"paid", total},
        {"due", 0},
        {"status", "paid"}};
}

json::array bills(int n)
{
    json::array out;
    out.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        out.push_back(bill(i));
    return out;
}

// A reply of at least `bytes`: rows of a product list, as many as it takes.
json::object replyOf(qint64 bytes)
{
    auto row = [](int i) {
        return json::object{
            {"id", i},
            {"name",
             json::js(QStringLiteral("Redmi Note 13 Pro 5G 256 GB Midnight Black %1").arg(i))},
            {"note", "Sold with a tempered glass and a back cover \u20b9 in the box, checked"},
            {"price", 23999.5}};
    };
    const qint64 each = json::serialize(row(0)).size() + 1;
    const int n = int(bytes / each) + 1;
    json::array rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i)
        rows.push_back(row(i));
    return json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}};
}

} // namespace

class TestLongReplies : public QObject {
    Q_OBJECT
    testing::Env env;
    // Shown in a window of the test's own (testing::showInWindow); the test frees that window,
    // and the navigator with it.
    QPointer<nav::Navigator> navigator;

    template <typename Screen> Screen *open(Screen *screen)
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
        Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobile Point"}}},
                               {"role", "owner"}});
    }
    void cleanup()
    {
        if (navigator)
            delete navigator->window();
        navigator = nullptr;
        QThreadPool::globalInstance()->waitForDone();
        env->reset();
        QVERIFY(testing::settle());
    }

    // Past the size at which a reply is decoded on a pool thread, read twice in a row.
    void clientDecodesLongReplies_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::newRow("1 MiB") << qint64(1) * 1024 * 1024;
        QTest::newRow("30 MiB") << qint64(30) * 1024 * 1024;
    }
    void clientDecodesLongReplies()
    {
        QFETCH(qint64, bytes);
        const json::object reply = replyOf(bytes);
        const QByteArray body = json::serialize(reply);
        QVERIFY(body.size() >= bytes && body.size() > net::kDecodeAsideBytes);
        env->server.on("GET", "/rows", Reply::raw(200, body, "application/json"));
        for (int round = 0; round < 2; ++round) {
            const json::value got = testing::await(Api::get(QStringLiteral("/rows")));
            const json::array &rows = json::rows(got);
            QCOMPARE(rows.size(), reply.at("data").as_array().size());
            QCOMPARE(rows.back(), reply.at("data").as_array().back());
        }
    }

    // A month's Sale Register: its list searched by customer, then its table sorted by the
    // customer and by the total, each order worked out on a pool thread.
    void saleRegisterOfSixThousandBills()
    {
        const int n = 6000;
        QVERIFY(n >= reports::RegisterModel::searchAsideFrom && n >= ReportTable::orderAsideFrom);
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", bills(n)}}));
        auto *s = open(new ReportDetailScreen(reports::reportInfo(QStringLiteral("sales")).value(),
                                              DateRange{QDate(2026, 12, 1), QDate(2026, 12, 31)}));
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        auto *list = testing::find<RegisterList>(s, QStringLiteral("sectionList_0"));
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), n);

        auto *field = s->findChild<QLineEdit *>(QStringLiteral("sectionSearch"));
        field->setFocus();
        testing::type(field, QStringLiteral("Zoya"));
        QVERIFY(testing::waitUntil([list] { return list->model()->rowCount() == 6000 / 4; }));
        QCOMPARE(list->registerModel()->line(0).title, QStringLiteral("SM/26-27/3"));
        field->clear();
        QCOMPARE(list->model()->rowCount(), n);

        s->findChild<QToolButton *>(QStringLiteral("tableToggle"))->click();
        auto *table = testing::find<ReportTable>(s, QStringLiteral("sectionTable_0"));
        QVERIFY(table);
        QCOMPARE(table->shownRows(), n);
        table->sortBy(QStringLiteral("customer"), Qt::AscendingOrder);
        QVERIFY(testing::waitUntil([table] { return !table->isSorting(); }));
        QCOMPARE(table->textAt(0, QStringLiteral("customer")), QStringLiteral("Asha More"));
        QCOMPARE(table->textAt(n - 1, QStringLiteral("customer")), QStringLiteral("Zoya Shaikh"));
        table->sortBy(QStringLiteral("total"), Qt::DescendingOrder);
        QVERIFY(testing::waitUntil([table] { return !table->isSorting(); }));
        double highest = 0;
        for (int i = 0; i < n; ++i)
            highest = std::max(highest, 1000.0 + (i * 37) % 90000);
        QCOMPARE(table->textAt(0, QStringLiteral("total")), common::money(highest));
    }

    // The dashboard's top sellers come from the month's sales report, read at every sign-in.
    void dashboardReadsAMonthOfBills()
    {
        json::array top{json::object{{"name", "iPhone 15"}, {"qty", 12}, {"total", 838800}}};
        const json::object report{
            {"data", json::object{{"rows", bills(1500)}, {"top_products", top}}}};
        QVERIFY(json::serialize(report).size() > net::kDecodeAsideBytes);
        env->server.on("GET", "/dashboard", Reply::json(json::object{}));
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/reports/sales", Reply::json(report));
        env->server.on("GET", "/expenses", Reply::json(json::object{}));
        auto *nav = new nav::Navigator();
        navigator = nav;
        auto *dash = new DeskDashboard([](const QString &) {},
                                       [nav](QWidget *page) { return nav->push(page); });
        nav->push(dash);
        testing::showInWindow(nav, 1366, 820);
        QVERIFY(testing::waitUntil([dash] { return dash->topProducts().size() == 1; }));
        QCOMPARE(common::str(dash->topProducts().at(0).as_object(), "name"),
                 QStringLiteral("iPhone 15"));
    }

    // The staff list of a large chain, opened, closed and opened again.
    void staffListOpenedTwice()
    {
        json::array members;
        for (int i = 0; i < 2500; ++i)
            members.push_back(json::object{
                {"id", i + 1},
                {"name", json::js(QStringLiteral("Staff member with a long name %1").arg(i))},
                {"mobile", json::js(QStringLiteral("98%1").arg(10000000 + i))},
                {"is_active", true},
                {"salary", 18000},
                {"salary_type", "monthly"}});
        const json::object reply{{"data", members}};
        QVERIFY(json::serialize(reply).size() > net::kDecodeAsideBytes);
        env->server.on("GET", "/staff", Reply::json(reply));
        for (int round = 1; round <= 2; ++round) {
            auto *screen = open(new StaffListScreen());
            QVERIFY(testing::waitUntil([&] {
                return env->server.count("GET", "/staff") == round && screen->loader() &&
                       !screen->loader()->isLoading();
            }));
            QVERIFY(!screen->loader()->error());
            if (navigator)
                delete navigator->window();
            navigator = nullptr;
        }
    }
};

QTEST_MAIN(TestLongReplies)
#include "tst_long_replies.moc"
