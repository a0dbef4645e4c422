// The dashboards' arithmetic as plain data: payload and page readers, daily sums and the day
// series across month and year ends, the comparison lines, the stock rules, top sellers, the
// expense reader and slices, the chart scales and labels, and the unread count.

#include "base/format.h"
#include "kit/unread_count.h"
#include "screens/dashboard/charts.h"
#include "screens/dashboard/data/chart_math.h"
#include "screens/dashboard/data/dash_data.h"
#include "screens/expenses/data/expense_data.h"
#include "session/meta.h"
#include "testing.h"
#include "text_fit.h"

#include <QtTest>

namespace {

json::object obj(const char *text)
{
    return json::parse(QByteArray(text)).as_object();
}

dash::DaySums sums(std::initializer_list<std::pair<const char *, double>> days)
{
    dash::DaySums out;
    for (const auto &[d, a] : days)
        out.insert(QString::fromLatin1(d), a);
    return out;
}

} // namespace

class TestDashData : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init() { env->reset(); }

    // ---- GET /dashboard ----

    void payloadAndFigures_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<double>("todaySales");
        QTest::addColumn<double>("bills");
        QTest::newRow("wrapped in data")
            << R"({"data": {"today_sales": 1500, "today_bills": 3}})" << 1500.0 << 3.0;
        QTest::newRow("bare payload")
            << R"({"today_sales": "1500", "bills_today": 3})" << 1500.0 << 3.0;
        QTest::newRow("null falls to the next key")
            << R"({"today_sales": null, "sales_today": 5})" << 5.0 << 0.0;
        QTest::newRow("no keys") << R"({"other": 1})" << 0.0 << 0.0;
        QTest::newRow("data not a map") << R"({"data": [1], "today_sales": 9})" << 9.0 << 0.0;
        QTest::newRow("a list") << R"([1, 2])" << 0.0 << 0.0;
        QTest::newRow("empty body") << "" << 0.0 << 0.0;
        QTest::newRow("text figure") << R"({"today_sales": "n/a"})" << 0.0 << 0.0;
    }
    void payloadAndFigures()
    {
        QFETCH(QString, reply);
        QFETCH(double, todaySales);
        QFETCH(double, bills);
        const json::object data = dash::payload(json::parse(reply));
        QCOMPARE(dash::v(data, {"today_sales", "sales_today"}), todaySales);
        QCOMPARE(dash::v(data, {"today_bills", "bills_today"}), bills);
    }

    void recentBills()
    {
        QCOMPARE(dash::recentBills(obj(R"({})"))->size(), size_t(0));
        QCOMPARE(dash::recentBills(obj(R"({"recent_bills": [{"id": 1}, 2, {"id": 3}]})"))->size(),
                 size_t(2));
        QCOMPARE(dash::recentBills(obj(R"({"recent_bills": null, "recent": [{"id": 1}]})"))->size(),
                 size_t(1));
        QVERIFY(!dash::recentBills(obj(R"({"recent_bills": "x"})")).has_value());
    }

    void plainNumbers()
    {
        QCOMPARE(dash::plainNumber(obj(R"({"low_stock_count": 3})"), {"low_stock_count"}), "3");
        QCOMPARE(dash::plainNumber(obj(R"({"mobiles": 2.5})"), {"mobiles"}), "2.5");
        QCOMPARE(dash::plainNumber(obj(R"({"mobiles": "12"})"), {"mobiles"}), "12");
        QCOMPARE(dash::plainNumber(obj(R"({})"), {"mobiles"}), "0");
    }

    // ---- Pages ----

    void pages_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("deskRows");
        QTest::addColumn<int>("deskLast");
        QTest::addColumn<int>("phoneRows");
        QTest::addColumn<int>("phoneLast");
        QTest::newRow("last page as text")
            << R"({"data": [{"a": 1}], "last_page": "3"})" << 1 << 3 << 1 << 3;
        QTest::newRow("no last page") << R"({"data": [{"a": 1}, 5]})" << 1 << 1 << 1 << 1;
        QTest::newRow("last page not a number")
            << R"({"data": [], "last_page": "many"})" << 0 << 0 << 0 << 0;
        QTest::newRow("real last page") << R"({"data": [], "last_page": 2.9})" << 0 << 2 << 0 << 2;
        QTest::newRow("bare list") << R"([{"a": 1}, {"a": 2}])" << 2 << 1 << 0 << 0;
        QTest::newRow("nothing") << "" << 0 << 1 << 0 << 0;
    }
    void pages()
    {
        QFETCH(QString, reply);
        QFETCH(int, deskRows);
        QFETCH(int, deskLast);
        QFETCH(int, phoneRows);
        QFETCH(int, phoneLast);
        const json::value r = json::parse(reply);
        QCOMPARE(int(dash::deskPage(r).rows.size()), deskRows);
        QCOMPARE(dash::deskPage(r).last, deskLast);
        QCOMPARE(int(dash::phonePage(r).rows.size()), phoneRows);
        QCOMPARE(dash::phonePage(r).last, phoneLast);
    }

    // ---- Daily sums ----

    void dayKeys_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("key");
        QTest::addColumn<double>("amount");
        QTest::newRow("iso date-time")
            << R"({"invoice_date": "2024-05-03T10:15:00Z", "total": 100})"
            << "2024-05-03" << 100.0;
        QTest::newRow("blank separated, late evening")
            << R"({"invoice_date": "2024-05-03 23:30:00", "total": "250.50"})"
            << "2024-05-03" << 250.5;
        QTest::newRow("date, grand total") << R"({"date": "2024-05-04", "grand_total": 80})"
                                           << "2024-05-04" << 80.0;
        QTest::newRow("neither date") << R"({"total": "x"})"
                                      << "" << 0.0;
    }
    void dayKeys()
    {
        QFETCH(QString, sale);
        QFETCH(QString, key);
        QFETCH(double, amount);
        QCOMPARE(dash::dayKey(obj(sale.toUtf8().constData())), key);
        QCOMPARE(dash::saleAmount(obj(sale.toUtf8().constData())), amount);
    }

    void addSalesSumsPerDay()
    {
        dash::DaySums s;
        dash::addSales(s, json::parse(QByteArray(R"([{"invoice_date": "2024-05-03", "total": 10},
            {"invoice_date": "2024-05-03T09:00:00", "total": 5}, 7,
            {"invoice_date": "2024-05-04", "total": 1}])"))
                              .as_array());
        QCOMPARE(s.value("2024-05-03"), 15.0);
        QCOMPARE(s.value("2024-05-04"), 1.0);
    }

    void daySeries_data()
    {
        QTest::addColumn<QString>("range");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("lastMonthStart");
        QTest::newRow("week over a month end")
            << "week" << QDate(2024, 3, 3) << 7 << QDate(2024, 2, 26) << QDate(2024, 2, 1);
        QTest::newRow("week over a year end")
            << "week" << QDate(2025, 1, 2) << 7 << QDate(2024, 12, 27) << QDate(2024, 12, 1);
        QTest::newRow("30 days on 1 March, common year")
            << "30" << QDate(2025, 3, 1) << 30 << QDate(2025, 1, 31) << QDate(2025, 2, 1);
        QTest::newRow("30 days on 1 March, leap year")
            << "30" << QDate(2024, 3, 1) << 30 << QDate(2024, 2, 1) << QDate(2024, 2, 1);
        QTest::newRow("month on the 12th")
            << "month" << QDate(2024, 7, 12) << 12 << QDate(2024, 7, 1) << QDate(2024, 6, 1);
        QTest::newRow("month on 1 January")
            << "month" << QDate(2025, 1, 1) << 1 << QDate(2025, 1, 1) << QDate(2024, 12, 1);
        // The day clocks change on in Europe: calendar days, never 24-hour steps.
        QTest::newRow("week over a clock change")
            << "week" << QDate(2024, 3, 31) << 7 << QDate(2024, 3, 25) << QDate(2024, 2, 1);
    }
    void daySeries()
    {
        QFETCH(QString, range);
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QDate, first);
        QFETCH(QDate, lastMonthStart);
        const QDate start = dash::periodStart(range, today);
        QCOMPARE(start, first);
        QCOMPARE(dash::lastMonthStart(today), lastMonthStart);
        const QList<dash::Day> s = dash::series(sums({}), start, today);
        QCOMPARE(int(s.size()), days);
        QCOMPARE(s.front().day, first);
        QCOMPARE(s.back().day, today);
        for (int i = 1; i < s.size(); ++i)
            QCOMPARE(s[i - 1].day.addDays(1), s[i].day);
    }

    void seriesTakesEachDaysSum()
    {
        const auto s = dash::series(sums({{"2025-01-31", 100}, {"2025-02-01", 50}}),
                                    QDate(2025, 1, 30), QDate(2025, 2, 1));
        QCOMPARE(s.size(), 3);
        QCOMPARE(s[0].amount, 0.0);
        QCOMPARE(s[1].amount, 100.0);
        QCOMPARE(s[2].amount, 50.0);
    }

    void comparisonBases_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<double>("lastMonthToDate");
        QTest::addColumn<double>("yesterday");
        // Sales on 31 Dec, 1, 2 and 28 Feb, 1 and 31 Mar (2025 is a common year).
        QTest::newRow("1 March: 1 February alone, yesterday 28 February")
            << QDate(2025, 3, 1) << 10.0 << 28.0;
        QTest::newRow("31 March: the whole of February") << QDate(2025, 3, 31) << 40.0 << 0.0;
        QTest::newRow("2 February: 1 and 2 January") << QDate(2025, 2, 2) << 0.0 << 10.0;
        QTest::newRow("1 January: December of the year before") << QDate(2025, 1, 1) << 0.0 << 31.0;
        QTest::newRow("31 January: the whole of December") << QDate(2025, 1, 31) << 31.0 << 0.0;
    }
    void comparisonBases()
    {
        QFETCH(QDate, today);
        QFETCH(double, lastMonthToDate);
        QFETCH(double, yesterday);
        const dash::DaySums s = sums({{"2024-12-31", 31},
                                      {"2025-02-01", 10},
                                      {"2025-02-02", 2},
                                      {"2025-02-01", 10},
                                      {"2025-02-28", 28},
                                      {"2025-03-01", 1},
                                      {"2025-03-31", 3}});
        QCOMPARE(dash::lastMonthToDate(s, today), lastMonthToDate);
        QCOMPARE(dash::yesterdaySales(s, today), yesterday);
    }

    // ---- KPI lines ----

    void changeRules_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("base");
        QTest::addColumn<QString>("line");
        QTest::newRow("no base") << 150.0 << 0.0 << "";
        QTest::newRow("negative base") << 150.0 << -5.0 << "";
        QTest::newRow("a rise of a half") << 150.0 << 100.0 << "+50% vs yday";
        QTest::newRow("a rise of a quarter") << 125.0 << 100.0 << "+25% vs yday";
        QTest::newRow("all gone") << 0.0 << 100.0 << "-100% vs yday";
        QTest::newRow("equal") << 100.0 << 100.0 << "+0% vs yday";
        QTest::newRow("rounded to the nearest") << 101.0 << 300.0 << "-66% vs yday";
        QTest::newRow("half away from zero, up") << 100.5 << 100.0 << "+1% vs yday";
        QTest::newRow("half away from zero, down") << 99.5 << 100.0 << "-1% vs yday";
    }
    void changeRules()
    {
        QFETCH(double, current);
        QFETCH(double, base);
        QFETCH(QString, line);
        QCOMPARE(dash::changeText(current, base, QStringLiteral("yday")).value_or(QString()), line);
    }

    void financialYear_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("label");
        QTest::newRow("31 March") << QDate(2025, 3, 31) << "Financial Year : 2024 - 2025";
        QTest::newRow("1 April") << QDate(2025, 4, 1) << "Financial Year : 2025 - 2026";
        QTest::newRow("1 January") << QDate(2026, 1, 1) << "Financial Year : 2025 - 2026";
    }
    void financialYear()
    {
        QFETCH(QDate, today);
        QFETCH(QString, label);
        QCOMPARE(dash::financialYear(today), label);
    }

    void rupeesWithoutPaise()
    {
        QCOMPARE(dash::rupeesNoPaise(1500), QStringLiteral("₹1,500"));
        QCOMPARE(dash::rupeesNoPaise(150000.5), QStringLiteral("₹1,50,000.50"));
        QCOMPARE(dash::rupeesNoPaise(0), QStringLiteral("₹0"));
    }

    // ---- Stock ----

    void lowStockRules_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("alert");
        QTest::newRow("3 in stock, no alert level")
            << R"({"stock_qty": 3, "low_stock_alert": 0})" << false;
        QTest::newRow("3 in stock, alert at 5")
            << R"({"stock_qty": 3, "low_stock_alert": 5})" << true;
        QTest::newRow("at the alert level")
            << R"({"stock_qty": "5", "low_stock_alert": "5"})" << true;
        QTest::newRow("above the alert level")
            << R"({"stock_qty": 6, "low_stock_alert": 5})" << false;
        QTest::newRow("none left") << R"({"stock_qty": 0})" << true;
        QTest::newRow("below zero") << R"({"stock_qty": -1, "low_stock_alert": 2})" << true;
        QTest::newRow("flagged low") << R"({"stock_qty": 40, "low_stock": true})" << true;
        QTest::newRow("flag as text is no flag")
            << R"({"stock_qty": 40, "low_stock": "true"})" << false;
        QTest::newRow("no stock figure") << R"({})" << true;
    }
    void lowStockRules()
    {
        QFETCH(QString, product);
        QFETCH(bool, alert);
        QCOMPARE(dash::isStockAlert(obj(product.toUtf8().constData())), alert);
    }

    void alertsLowestFirstAndStockFigures()
    {
        const json::array products = json::parse(QByteArray(R"([
            {"id": 1, "stock_qty": 4, "low_stock_alert": 5, "purchase_price": 100},
            {"id": 2, "stock_qty": -1, "purchase_price": 50},
            {"id": 3, "stock_qty": 10, "low_stock_alert": 2, "purchase_price": "12.5"},
            {"id": 4, "stock_qty": 0, "purchase_price": 1000}])"))
                                         .as_array();
        const json::array alerts = dash::stockAlerts(products);
        QCOMPARE(alerts.size(), size_t(3));
        QCOMPARE(common::str(alerts[0].as_object(), "id"), "2");
        QCOMPARE(common::str(alerts[1].as_object(), "id"), "4");
        QCOMPARE(common::str(alerts[2].as_object(), "id"), "1");
        const dash::StockTotals t = dash::stockTotals(products);
        QCOMPARE(t.qty, 14.0);
        QCOMPARE(t.value, 525.0);
    }

    void activeFlag_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("active");
        QTest::newRow("absent") << R"({"id": 1})" << true;
        QTest::newRow("false") << R"({"active": false})" << false;
        QTest::newRow("0") << R"({"active": 0})" << true;
        QTest::newRow("text false") << R"({"active": "false"})" << true;
        QTest::newRow("null") << R"({"active": null})" << true;
    }
    void activeFlag()
    {
        QFETCH(QString, product);
        QFETCH(bool, active);
        json::array rows{json::parse(product)};
        QCOMPARE(dash::activeProducts(rows).size(), size_t(active ? 1 : 0));
    }

    void categoryText()
    {
        Meta::data = obj(R"({"accessory_categories": [{"key": "charger", "label": "Charger"}]})");
        QCOMPARE(dash::categoryText(obj(R"({"type": "mobile", "category": "charger"})")),
                 "Mobiles");
        QCOMPARE(dash::categoryText(obj(R"({"type": "accessory", "category": "charger"})")),
                 "Charger");
        QCOMPARE(dash::categoryText(obj(R"({"type": "accessory", "category": "cable"})")), "cable");
        QCOMPARE(dash::categoryText(obj(R"({"type": "accessory"})")), "");
    }

    // ---- Top sellers ----

    void topProducts_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows"); // -1: none found
        QTest::newRow("data map") << R"({"data": {"top_products": [{"name": "A"}, 3]}})" << 1;
        QTest::newRow("top_items") << R"({"top_items": [{"name": "A"}, {"name": "B"}]})" << 2;
        QTest::newRow("under rows") << R"({"rows": {"items": [{"name": "A"}]}})" << 1;
        QTest::newRow("rows products") << R"({"rows": {"products": []}})" << 0;
        QTest::newRow("not a list") << R"({"top_products": {"name": "A"}})" << -1;
        QTest::newRow("nothing") << R"({"summary": {}})" << -1;
        QTest::newRow("a list reply") << R"([{"name": "A"}])" << -1;
    }
    void topProducts()
    {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        const auto top = dash::topProducts(json::parse(reply));
        QCOMPARE(top ? int(top->size()) : -1, rows);
    }

    void topProductFields()
    {
        const json::object row =
            obj(R"({"product_name": "Galaxy A15", "quantity": "3.7", "amount": "53997"})");
        QCOMPARE(dash::topName(row), "Galaxy A15");
        QCOMPARE(dash::topQty(row), 3.0);
        QCOMPARE(dash::topValue(row), 53997.0);
    }

    // ---- Expenses ----

    void expenseReader_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("categories"); // "key=total" joined by ","
        QTest::newRow("empty list") << "[]" << 0 << 0.0 << "";
        QTest::newRow("none") << "" << 0 << 0.0 << "";
        QTest::newRow("text") << R"("oops")" << 0 << 0.0 << "";
        QTest::newRow("rows summed and grouped")
            << R"({"data": [{"amount": "250", "category": "rent"}, {"amount": 100}]})" << 2 << 350.0
            << "rent=250,other=100";
        QTest::newRow("paginated rows and a summary")
            << R"({"data": {"data": [{"amount": 250}, {"amount": 60}], "current_page": 1},
                  "summary": {"total": "300", "by_category": {"rent": 250,
                  "tea": {"total": 50, "label": "Tea"}}}})"
            << 2 << 300.0 << "rent=250,tea=50";
        QTest::newRow("a total that is no number")
            << R"({"total": "n/a", "data": [{"amount": 10}, {"amount": "x"}]})" << 2 << 10.0
            << "other=10";
        QTest::newRow("category totals are not rows")
            << R"({"data": [{"category": "rent", "total": 10}],
                  "expenses": [{"amount": 5, "category": "tea"}]})"
            << 1 << 5.0 << "tea=5";
        QTest::newRow("four keys deep is not found")
            << R"({"data": {"data": {"data": {"data": [{"amount": 5}]}}}})" << 0 << 0.0 << "";
        QTest::newRow("three keys deep is found")
            << R"({"data": {"data": {"data": [{"amount": 5}]}}})" << 1 << 5.0 << "other=5";
        QTest::newRow("top-level total wins")
            << R"({"total": 70, "data": {"total": 5, "rows": [{"amount": 1}]}})" << 1 << 70.0
            << "other=1";
        QTest::newRow("categories as a list keep the server's order")
            << R"({"categories": [{"category": "tea", "total": 5}, {"category": "rent",
                  "total": 50}], "data": []})"
            << 0 << 0.0 << "tea=5,rent=50";
        QTest::newRow("computed totals largest first")
            << R"([{"amount": 5, "category": "tea"}, {"amount": 50, "category": "rent"},
                  {"amount": 7, "category": "tea"}])"
            << 3 << 62.0 << "rent=50,tea=12";
    }
    void expenseReader()
    {
        QFETCH(QString, reply);
        QFETCH(int, rows);
        QFETCH(double, total);
        QFETCH(QString, categories);
        const ExpenseData d = ExpenseData::of(json::parse(reply));
        QCOMPARE(int(d.rows.size()), rows);
        QCOMPARE(d.total, total);
        QStringList shown;
        for (const json::value &c : d.categories)
            shown << common::str(c.as_object(), "category") + u'=' +
                         QString::number(common::numOf(json::at(c, "total")));
        QCOMPARE(shown.join(u','), categories);
    }

    void categoryTotalsAsTextStayText()
    {
        const ExpenseData d =
            ExpenseData::of(json::parse(QByteArray(R"({"by_category": {"rent": "500"}})")));
        QVERIFY(d.categories.front().as_object().at("total").is_string());
        QCOMPARE(d.categories.front().as_object().at("category").as_string(), "rent");
    }

    void expenseSlices()
    {
        Meta::data = obj(R"({"expense_categories": [{"key": "rent", "label": "Rent"}]})");
        const ExpenseData d =
            ExpenseData::of(json::parse(QByteArray(R"({"total": 0, "by_category": {
            "rent": 9, "b": 8, "c": {"total": 7, "label": "Cee"}, "d": 6, "e": 5, "f": 4,
            "g": 3, "h": 2, "i": 1}})")));
        const QList<dash::Slice> s = dash::expenseSlices(d);
        QCOMPARE(s.size(), 7);
        QCOMPARE(s[0].label, "Rent");
        QCOMPARE(s[1].label, "b");
        QCOMPARE(s[2].label, "Cee");
        QCOMPARE(s[2].amount, 7.0);
        QVERIFY(!dash::shareText(9, d.total));
        QCOMPARE(dash::shareText(25, 200).value(), "13%");
    }

    // ---- Charts ----

    void niceSteps_data()
    {
        QTest::addColumn<double>("raw");
        QTest::addColumn<double>("step");
        QTest::newRow("1000") << 1000.0 << 1000.0;
        QTest::newRow("2469") << 2469.0 << 5000.0;
        QTest::newRow("600") << 600.0 << 1000.0;
        QTest::newRow("0.4") << 0.4 << 0.5;
        QTest::newRow("150") << 150.0 << 200.0;
    }
    void niceSteps()
    {
        QFETCH(double, raw);
        QFETCH(double, step);
        QCOMPARE(charts::niceStep(raw), step);
    }

    void scales_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QString>("phone");
        QTest::newRow("nothing sold") << 0.0 << "₹0 ₹1K ₹2K ₹3K ₹4K ₹5K"
                                      << "₹0 ₹2K ₹4K ₹6K ₹8K ₹10K";
        QTest::newRow("12,345") << 12345.0 << "₹0 ₹5K ₹10K ₹15K ₹20K ₹25K"
                                << "₹0 ₹2.5K ₹5K ₹7.5K ₹10K ₹12.5K";
        QTest::newRow("lakhs") << 400000.0 << "₹0 ₹100K ₹200K ₹300K ₹400K ₹500K"
                               << "₹0 ₹1L ₹2L ₹3L ₹4L ₹5L";
    }
    void scales()
    {
        QFETCH(double, largest);
        QFETCH(QString, area);
        QFETCH(QString, phone);
        AreaChart a;
        a.setSeries({{QDate(2025, 1, 1), largest}, {QDate(2025, 1, 2), 0}});
        QCOMPARE(a.scaleLabels().join(u' '), area);
        ChartPainter c;
        c.setPoints({{QDate(2025, 1, 1), largest}}, true);
        QCOMPARE(c.scaleLabels().join(u' '), phone);
    }

    // A day of crores: the value labels are wider than the room left of the grid, and are set
    // smaller, then from the chart's edge, never cut ("₹2500L", "₹250000K").
    void scaleLabelsOfCroresStayWhole()
    {
        const double crores = 2.3e8;
        ChartPainter phone;
        phone.setPoints({{QDate(2025, 1, 1), crores}, {QDate(2025, 1, 2), 1e6}}, true);
        phone.resize(380, 180);
        AreaChart desk;
        desk.setSeries({{QDate(2025, 1, 1), crores}, {QDate(2025, 1, 2), 0}});
        desk.resize(600, 240);
        QCOMPARE(phone.scaleLabels().last(), QStringLiteral("₹2500L"));
        QCOMPARE(desk.scaleLabels().last(), QStringLiteral("₹250000K"));
        for (QWidget *chart : {static_cast<QWidget *>(&phone), static_cast<QWidget *>(&desk)}) {
            const QStringList cuts = testing::cutTexts(chart);
            QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
            int labels = 0;
            for (const testing::DrawnText &drawn : testing::textsDrawn(chart)) {
                if (!drawn.text.startsWith(u'₹'))
                    continue;
                ++labels;
                QVERIFY2(drawn.extent.left() >= 0, qPrintable(drawn.text));
            }
            QCOMPARE(labels, 6);
        }
    }

    void shortLabels_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");
        QTest::newRow("0") << 0.0 << "₹0";
        QTest::newRow("500") << 500.0 << "₹500";
        QTest::newRow("999.9") << 999.9 << "₹999";
        QTest::newRow("2000") << 2000.0 << "₹2K";
        QTest::newRow("1500") << 1500.0 << "₹1.5K";
        QTest::newRow("100000") << 100000.0 << "₹1L";
        QTest::newRow("150000") << 150000.0 << "₹1.5L";
    }
    void shortLabels()
    {
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(charts::shortLabel(value), label);
    }

    void labelledPoints()
    {
        QList<int> thirty;
        for (int k = 0; k <= 28; k += 2)
            thirty << k;
        thirty << 29;
        QCOMPARE(charts::areaLabelled(30), thirty);
        QCOMPARE(charts::areaLabelled(7), QList<int>({0, 1, 2, 3, 4, 5, 6}));
        QCOMPARE(charts::pointX(0, 1, 44, 100), 94.0);

        // A month that has reached its 12th day: 01, 05 and 10 labelled; the 12th dotted too.
        QList<Pt> month;
        for (int d = 1; d <= 12; ++d)
            month << Pt{QDate(2024, 7, d), double(d)};
        ChartPainter c;
        c.setPoints(month, false);
        QCOMPARE(c.dayLabels(), QStringList({"01", "05", "10"}));
        QCOMPARE(c.dottedPoints(), QList<int>({0, 4, 9, 11}));

        // A week from the Thursday before to a Wednesday: every point by its weekday.
        QList<Pt> week;
        for (int d = 0; d < 7; ++d)
            week << Pt{QDate(2024, 7, 4).addDays(d), 0};
        c.setPoints(week, true);
        QCOMPARE(c.dayLabels(), QStringList({"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"}));
        QCOMPARE(c.dottedPoints().size(), 7);
    }

    void donutSweeps()
    {
        Donut d;
        d.setSlices({{0, Qt::red}, {0, Qt::blue}});
        QVERIFY(d.sweeps().isEmpty());
        d.setSlices({{5, Qt::red}});
        QCOMPARE(d.sweeps(), QList<double>({360.0}));
        d.setSlices({{1, Qt::red}, {3, Qt::blue}});
        QCOMPARE(d.sweeps(), QList<double>({90.0, 270.0}));
    }

    // ---- Unread count ----

    void unreadCount_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("count");
        QTest::newRow("bare number") << "5" << 5;
        QTest::newRow("count as text") << R"({"count": "7"})" << 7;
        QTest::newRow("count null, unread") << R"({"count": null, "unread": 3})" << 3;
        QTest::newRow("data") << R"({"data": 2})" << 2;
        QTest::newRow("none of the keys") << R"({"total": 9})" << 0;
        QTest::newRow("not numeric") << R"({"count": "many"})" << 0;
        QTest::newRow("truncated") << R"({"count": 4.9})" << 4;
    }
    void unreadCount()
    {
        QFETCH(QString, reply);
        QFETCH(int, count);
        QCOMPARE(notifications::unreadOf(json::parse(reply)), count);
    }

    void unreadRefreshKeepsTheCountOnFailure()
    {
        env->server.on("GET", "/notifications/unread-count",
                       fake::Reply::json(json::object{{"count", 4}}));
        testing::await(notifications::refreshUnread());
        QCOMPARE(notifications::unreadNotifications(), 4);
        env->server.on("GET", "/notifications/unread-count", fake::Reply::error(500, "down"));
        testing::await(notifications::refreshUnread());
        QCOMPARE(notifications::unreadNotifications(), 4);
        env->server.on("GET", "/notifications/unread-count", fake::Reply::drop());
        testing::await(notifications::refreshUnread());
        QCOMPARE(notifications::unreadNotifications(), 4);
        notifications::UnreadCount::instance()->set(0);
    }
};

QTEST_MAIN(TestDashData)
#include "tst_dash_data.moc"
