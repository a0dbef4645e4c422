// The desktop dashboard against the fake server: what it asks for (dates, pages, caps, the
// owner-only reads), what each panel shows from the answers, and where its links lead.

#include "base/format.h"
#include "components/cell_delegate.h"
#include "components/desk_panel.h"
#include "components/desk_table.h"
#include "components/table_view.h"
#include "screens/dashboard/charts.h"
#include "screens/dashboard/data/dash_data.h"
#include "screens/dashboard/desk_dashboard.h"
#include "screens/dashboard/desk_panels.h"
#include "screens/sales/invoice_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <cstdlib>

using fake::Reply;

namespace {

// Today plus `offset` days, in the `common::ymd` form the server's dates use.
QString day(int offset)
{
    return common::ymd(QDate::currentDate().addDays(offset));
}

// A paid bill dated today: invoice SM/25-26/<id>, total 1000, nothing due. Keys in `extra` replace
// or add fields; for example `{"total", "100"}` replaces the total with a string.
json::object bill(int id, json::object extra = {})
{
    json::object b{{"id", id},
                   {"invoice_no", json::js(QStringLiteral("SM/25-26/%1").arg(id))},
                   {"invoice_date", json::js(day(0))},
                   {"status", "paid"},
                   {"customer", json::object{{"name", "Priya Kulkarni"}}},
                   {"total", 1000},
                   {"due", 0}};
    for (const auto &kv : extra)
        b[kv.key()] = kv.value();
    return b;
}

// Answers any page with `perPage` rows whose ids are page*100+i. For example, 6 rows gives ids
// 100–105 on page 1 and 200–205 on page 2. `lastPage` tells the dashboard how many pages to fetch.
fake::Handler pagedProducts(int perPage, int lastPage, std::function<json::object(int)> make)
{
    return [=](const fake::Request &r) {
        const int page = r.queryValue(QStringLiteral("page")).toInt();
        json::array rows;
        for (int i = 0; i < perPage; ++i)
            rows.push_back(make(page * 100 + i));
        return Reply::json(json::object{{"data", rows}, {"last_page", lastPage}});
    };
}

// Texts of every label named `name` inside `panel`, in the order `findChildren` returns them.
QStringList panelTexts(QWidget *panel, const char *name)
{
    QStringList out;
    for (auto *l : panel->findChildren<QLabel *>(QString::fromLatin1(name)))
        out << l->text();
    return out;
}

} // namespace

class TestDeskDashboard : public QObject {
    Q_OBJECT
    testing::Env env;
    // Labels passed to the dashboard's first callback, which asks the shell to open a section.
    QStringList opened;
    // Pages the dashboard pushed through its second callback, which also forwards them to the
    // navigator.
    QList<QWidget *> pushed;

    // Sets the shop and role, builds the dashboard inside a navigator with recording callbacks,
    // and shows it at `width` x 820, which starts its first load. Returns once loading has ended.
    DeskDashboard *open(const QString &role = QStringLiteral("owner"), int width = 1366)
    {
        Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}},
                               {"role", json::js(role)}});
        opened.clear();
        pushed.clear();
        auto *navigator = new nav::Navigator();
        auto *dash = new DeskDashboard([this](const QString &label) { opened << label; },
                                       [this, navigator](QWidget *page) {
                                           pushed << page;
                                           return navigator->push(page);
                                       });
        navigator->push(dash);
        testing::showInWindow(navigator, width, 820);
        // QVERIFY returns without a value on failure, so it runs inside a void lambda, as this
        // function returns a pointer.
        [&] { QVERIFY(testing::waitUntil([&] { return !dash->loading(); })); }();
        return dash;
    }

private Q_SLOTS:
    // Empty answers for every route the dashboard reads, so a test only sets the routes it checks.
    void init()
    {
        env->reset();
        env->server.on("GET", "/dashboard", Reply::json(json::object{}));
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/reports/sales", Reply::json(json::object{}));
        env->server.on("GET", "/expenses", Reply::json(json::object{}));
    }
    void cleanup()
    {
        // The screens of the test go, and the requests they had sent are answered before the
        // next test clears the server's log.
        env->reset();
        QVERIFY(testing::settle());
    }

    void requestsOfTheOwnerAndOfStaff_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("ownerReads");
        // Only the owner reads `/expenses` and `/reports/sales`; staff skip both.
        QTest::newRow("owner") << "owner" << true;
        QTest::newRow("staff") << "staff" << false;
    }
    void requestsOfTheOwnerAndOfStaff()
    {
        QFETCH(QString, role);
        QFETCH(bool, ownerReads);
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 2}}));
        DeskDashboard *dash = open(role);
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/sales") == 1 &&
                   env->server.count("GET", "/products") == 1 &&
                   env->server.count("GET", "/notifications/unread-count") == 1 &&
                   (!ownerReads || (env->server.count("GET", "/expenses") == 1 &&
                                    env->server.count("GET", "/reports/sales") == 1));
        }));
        // The dashboard figures are asked with no query at all.
        QCOMPARE(env->server.requests("GET", "/dashboard").first().rawQuery, QByteArray());
        const QDate today = QDate::currentDate();
        const QDate monthStart(today.year(), today.month(), 1);
        // Sales run from the first of last month to today. On the 14th, for example, they start on
        // the 1st of the month before, so last month-to-date can be compared.
        const QDate lastMonth = monthStart.addMonths(-1);
        const fake::Request sales = env->server.requests("GET", "/sales").first();
        QCOMPARE(sales.queryValue("from"), common::ymd(lastMonth));
        QCOMPARE(sales.queryValue("to"), common::ymd(today));
        QCOMPARE(sales.queryValue("page"), QStringLiteral("1"));
        // Products are asked with nothing but the first page.
        QCOMPARE(env->server.requests("GET", "/products").first().rawQuery, QByteArray("page=1"));
        // Settling and then counting again shows that no owner read turns up late for staff.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/expenses"), ownerReads ? 1 : 0);
        QCOMPARE(env->server.count("GET", "/reports/sales"), ownerReads ? 1 : 0);
        if (ownerReads) {
            for (const char *path : {"/expenses", "/reports/sales"}) {
                const fake::Request r = env->server.requests("GET", path).first();
                // The owner reads cover only this month, from its first day to today.
                QCOMPARE(r.queryValue("from"), common::ymd(monthStart));
                QCOMPARE(r.queryValue("to"), common::ymd(today));
            }
        }
        // The owner-only panels are built only for the owner.
        QCOMPARE(dash->panel(QStringLiteral("Expense Summary")) != nullptr, ownerReads);
        QCOMPARE(dash->panel(QStringLiteral("Top Selling Products")) != nullptr, ownerReads);
    }

    void pageCaps_data()
    {
        QTest::addColumn<QString>("lastPage");
        QTest::addColumn<int>("salesPages");
        QTest::addColumn<int>("productPages");
        // `last_page` given as the text "3" still means three pages. A value of 25 is cut to 20
        // sales pages and 8 product pages. A null value means the first page only.
        QTest::newRow("3 as text") << "\"3\"" << 3 << 3;
        QTest::newRow("25") << "25" << 20 << 8;
        QTest::newRow("none") << "null" << 1 << 1;
    }
    void pageCaps()
    {
        QFETCH(QString, lastPage);
        QFETCH(int, salesPages);
        QFETCH(int, productPages);
        // A raw body lets `last_page` be written literally: a quoted string, a number or null.
        const QByteArray body = "{\"data\": [], \"last_page\": " + lastPage.toUtf8() + "}";
        env->server.on("GET", "/sales", Reply::raw(200, body, "application/json"));
        env->server.on("GET", "/products", Reply::raw(200, body, "application/json"));
        open();
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/sales") == salesPages &&
                   env->server.count("GET", "/products") == productPages;
        }));
        // After settling, the counts must still match, so no page past the cap is requested later.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/sales"), salesPages);
        QCOMPARE(env->server.count("GET", "/products"), productPages);
        const auto pages = env->server.requests("GET", "/sales");
        // Pages are asked in turn, so the last one asked carries the cap's number.
        QCOMPARE(pages.last().queryValue("page"), QString::number(salesPages));
    }

    void kpisFromThePayloadAndTheSales()
    {
        env->server.on("GET", "/dashboard",
                       Reply::json(json::object{{"data", json::object{{"today_sales", 150},
                                                                      {"bills_today", "4.7"},
                                                                      {"month_sales", 1000}}}}));
        // Yesterday 100; last month up to today's day number 2000 (the first of last month).
        const QDate today = QDate::currentDate();
        const QDate lastMonthFirst = QDate(today.year(), today.month(), 1).addMonths(-1);
        env->server.on(
            "GET", "/sales",
            Reply::json(json::object{
                {"data",
                 json::array{
                     bill(1, {{"invoice_date", json::js(day(-1) + " 18:30:00")}, {"total", "100"}}),
                     bill(2, {{"invoice_date", json::js(common::ymd(lastMonthFirst))},
                              {"total", 2000}}),
                     bill(3, {{"total", 150}})}},
                {"last_page", 1}}));
        DeskDashboard *dash = open();
        QVERIFY(testing::waitUntil([&] { return !dash->series().isEmpty(); }));
        Kpi *sales = dash->kpi(QStringLiteral("Today's Sales"));
        QCOMPARE(sales->value(), QStringLiteral("₹150.00"));
        QCOMPARE(dash->yesterdaySales(), 100.0);
        // Change from yesterday: (150 - 100) / 100 = +50%, shown in green with an up arrow.
        QCOMPARE(sales->changeText(), QStringLiteral("+50% vs yday"));
        QCOMPARE(sales->arrow(), QStringLiteral("up"));
        QCOMPARE(sales->changeColour(), QColor::fromRgb(theme::green));
        // "4.7" from the payload shows as 4 bills.
        QCOMPARE(dash->kpi(QStringLiteral("Today's Bills"))->value(), QStringLiteral("4"));
        Kpi *month = dash->kpi(QStringLiteral("This Month Sales"));
        QCOMPARE(month->value(), QStringLiteral("₹1,000.00"));
        QCOMPARE(dash->lastMonthToDate(), 2000.0);
        // Against last month-to-date: (1000 - 2000) / 2000 = -50%, shown in red with a down arrow.
        QCOMPARE(month->changeText(), QStringLiteral("-50% vs last mth"));
        QCOMPARE(month->arrow(), QStringLiteral("down"));
        QCOMPARE(month->changeColour(), QColor::fromRgb(theme::red));
        // The chart covers this month, one point a day.
        QCOMPARE(dash->series().size(), today.day());
        // Bill 3 is dated today at 150, so the last point of the chart carries it.
        QCOMPARE(dash->series().back().amount, 150.0);
    }

    void loadingMarksAndEmptyPanels()
    {
        // Before its first load (it loads when first shown) the dashboard shows its marks.
        Shop::set(json::object{{"data", json::object{{"shop_name", "S"}}}, {"role", "owner"}});
        // The dashboard is never shown or put in a window, so the test owns and deletes it.
        std::unique_ptr<DeskDashboard> owned(new DeskDashboard({}, {}));
        DeskDashboard *dash = owned.get();
        QVERIFY(dash->loading());
        for (Kpi *k : dash->kpis())
            QCOMPARE(k->value(), QStringLiteral("…"));
        QCOMPARE(dash->kpi(QStringLiteral("Total Stock (Qty)"))->changeText(), QString());
        auto *low = static_cast<DeskPanel *>(dash->panel(QStringLiteral("Low Stock Alerts")));
        QCOMPARE(low->subtitle(), QString());
        // The low-stock table says it is loading, while the other panels show their empty texts
        // straight away.
        QCOMPARE(low->findChild<MiniTable *>()->emptyText(), QStringLiteral("Loading…"));
        QCOMPARE(panelTexts(dash->panel(QStringLiteral("Recent Bills")), "emptyText"),
                 QStringList{QStringLiteral("No bills yet")});
        QCOMPARE(dash->panel(QStringLiteral("Top Selling Products"))
                     ->findChild<MiniTable *>()
                     ->emptyText(),
                 QStringLiteral("Top sellers appear here once the server reports them"));
        QCOMPARE(panelTexts(dash->panel(QStringLiteral("Expense Summary")), "emptyText"),
                 QStringList{QStringLiteral("No expenses this month")});
    }

    void stockPanelAndTile()
    {
        // Maps the category key `charger` to the label "Charger", used by the low-stock table.
        Meta::data =
            json::parse(
                QByteArray(R"({"accessory_categories": [{"key": "charger", "label": "Charger"}]})"))
                .as_object();
        env->server.on("GET", "/products", pagedProducts(6, 2, [](int id) {
                           json::object p{{"id", id},
                                          {"name", json::js(QStringLiteral("Item %1").arg(id))},
                                          {"type", id % 2 ? "accessory" : "mobile"},
                                          {"category", "charger"},
                                          {"stock_qty", id % 3 == 0 ? 0 : 4},
                                          {"low_stock_alert", 5},
                                          {"purchase_price", 250}};
                           // Item 105 is inactive and out of stock, and must be left out of both
                           // counts.
                           if (id == 105)
                               p["active"] = false;
                           return p;
                       }));
        DeskDashboard *dash = open();
        QVERIFY(testing::waitUntil([&] { return dash->products().size() == 11; }));
        // 11 active products: 3 of them out of stock, the other 8 with 4 units under an alert of 5.
        Kpi *stock = dash->kpi(QStringLiteral("Total Stock (Qty)"));
        // 8 items x 4 units = 32. The value is 32 x 250 = ₹8,000.
        QCOMPARE(stock->value(), QStringLiteral("32"));
        QCOMPARE(stock->changeText(), QStringLiteral("Value ₹8,000"));
        QCOMPARE(stock->arrow(), QString());
        auto *low = static_cast<DeskPanel *>(dash->panel(QStringLiteral("Low Stock Alerts")));
        // The subtitle counts all 11 low items, while the table lists only the first 5.
        QCOMPARE(low->subtitle(), QStringLiteral("(11)"));
        auto *table = low->findChild<MiniTable *>();
        QCOMPARE(table->rowCount(), 5);
        // The out-of-stock items 102, 201 and 204 come first. Item 102 is even, so it is a mobile,
        // shown as "Mobiles". Item 201 is an accessory, shown under its category's label.
        QCOMPARE(table->cellText(0, 0), QStringLiteral("Item 102"));
        QCOMPARE(table->cellText(0, 1), QStringLiteral("Mobiles"));
        QCOMPARE(table->cellText(0, 2), QStringLiteral("0"));
        QCOMPARE(table->cellText(1, 1), QStringLiteral("Charger"));
        // Rows 3 and 4 hold items at 4 units, below their alert of 5, so they read "Low Stock"
        // rather than "Out of Stock".
        QCOMPARE(table->cellText(3, 2), QStringLiteral("4"));
        QCOMPARE(table->cellText(0, 3), QStringLiteral("Out of Stock"));
        QCOMPARE(table->cellText(4, 3), QStringLiteral("Low Stock"));
        // "View all" asks the shell for the stock summary section and pushes nothing.
        low->findChild<QPushButton *>(QStringLiteral("viewAll"))->click();
        QCOMPARE(opened, QStringList{QStringLiteral("Stock Summary")});
    }

    void recentBillsOpenInTheContentArea()
    {
        json::array bills;
        for (int i = 0; i < 9; ++i)
            bills.push_back(bill(40 + i));
        // Bill 41 has no invoice number, so it is shown as "#41", and its returned status is shown
        // in the detail.
        bills[1].as_object().erase("invoice_no");
        bills[1].as_object()["status"] = "returned";
        // Bill 42 carries only `balance_due` "0.00" and no `due`, and must still be tagged Paid.
        bills[2].as_object()["balance_due"] = "0.00";
        bills[2].as_object().erase("due");
        // Bill 43 owes 250 with an empty status: its tag reads Due, and its detail falls back to
        // "Completed".
        bills[3].as_object()["due"] = 250;
        bills[3].as_object()["status"] = "";
        env->server.on("GET", "/dashboard",
                       Reply::json(json::object{{"data", json::object{{"recent_bills", bills}}}}));
        DeskDashboard *dash = open();
        QWidget *panel = dash->panel(QStringLiteral("Recent Bills"));
        QList<RecentRow *> rows = panel->findChildren<RecentRow *>();
        // Nine bills come in, and the panel shows the first five.
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows[0]->billNo(), QStringLiteral("SM/25-26/40"));
        // Customer names are shown in capitals.
        QCOMPARE(rows[0]->customer(), QStringLiteral("PRIYA KULKARNI"));
        QCOMPARE(rows[0]->detail(), common::niceDate(day(0)) + QStringLiteral(" · Paid"));
        QCOMPARE(rows[1]->billNo(), QStringLiteral("#41"));
        QVERIFY(rows[1]->detail().endsWith(QStringLiteral(" · Returned")));
        QCOMPARE(rows[2]->tagText(), QStringLiteral("Paid"));
        QCOMPARE(rows[3]->tagText(), QStringLiteral("Due"));
        QVERIFY(rows[3]->detail().endsWith(QStringLiteral(" · Completed")));
        QCOMPARE(rows[0]->amount(), QStringLiteral("₹1,000.00"));
        // Tapping a bill pushes its invoice screen for bill 40, opened as an existing bill rather
        // than one just created.
        rows[0]->tap();
        QCOMPARE(pushed.size(), 1);
        auto *invoice = qobject_cast<InvoiceScreen *>(pushed.first());
        QVERIFY(invoice);
        QCOMPARE(common::str(invoice->id()), QStringLiteral("40"));
        QVERIFY(!invoice->justCreated());
        panel->findChild<QPushButton *>(QStringLiteral("viewAll"))->click();
        QCOMPARE(opened, QStringList{QStringLiteral("Sales & Invoices")});
    }

    void topSellersAndExpenses()
    {
        Meta::data =
            json::parse(QByteArray(R"({"expense_categories": [{"key": "rent", "label": "Rent"}]})"))
                .as_object();
        // Here the report sits under `data`, and the two rows use different key spellings:
        // name/qty/total, then product_name/quantity/sales with string values. Both must be read.
        env->server.on(
            "GET", "/reports/sales",
            Reply::json(json::object{
                {"data",
                 json::object{
                     {"top_products",
                      json::array{
                          json::object{{"name", "iPhone 15"}, {"qty", 2}, {"total", 139800}},
                          json::object{
                              {"product_name", "Case"}, {"quantity", "3"}, {"sales", "897"}}}}}}}));
        env->server.on(
            "GET", "/expenses",
            Reply::json(json::object{
                {"data", json::array{json::object{{"amount", 750}, {"category", "rent"}},
                                     json::object{{"amount", 250}, {"category", "tea"}}}},
                {"total", 1000}}));
        DeskDashboard *dash = open();
        QVERIFY(testing::waitUntil([&] { return dash->topProducts().size() == 2; }));
        QVERIFY(testing::waitUntil([&] { return !dash->expenses().empty(); }));
        auto *top = dash->panel(QStringLiteral("Top Selling Products"))->findChild<MiniTable *>();
        QCOMPARE(top->rowCount(), 2);
        QCOMPARE(top->cellText(0, 0), QStringLiteral("iPhone 15"));
        QCOMPARE(top->cellText(1, 1), QStringLiteral("3"));
        QCOMPARE(top->cellText(0, 2), QStringLiteral("₹1,39,800.00"));
        QWidget *expense = dash->panel(QStringLiteral("Expense Summary"));
        auto *donut = expense->findChild<Donut *>();
        QVERIFY(donut);
        // Each sweep is amount / total x 360: 750 of 1000 gives 270 degrees, and 250 gives 90.
        QCOMPARE(donut->sweeps(), QList<double>({270.0, 90.0}));
        QCOMPARE(expense->findChild<FitLabel *>(QStringLiteral("expenseTotal"))->text(),
                 QStringLiteral("₹1,000"));
        QCOMPARE(panelTexts(expense, "legendShare"), QStringList({"75%", "25%"}));
        QCOMPARE(panelTexts(expense, "legendAmount"), QStringList({"₹750", "₹250"}));
        dash->panel(QStringLiteral("Top Selling Products"))
            ->findChild<QPushButton *>(QStringLiteral("viewAll"))
            ->click();
        QCOMPARE(opened, QStringList{QStringLiteral("All Reports")});
    }

    // The small tables at the widths the shell leaves the dashboard (1366 and 1024 wide windows,
    // and 1920, where the three panels stand side by side), with top sellers in crores: each
    // column takes its share of the row, each cell stands at the left of its column, and every
    // text is drawn whole, a figure too wide for its share in a smaller size.
    void smallTablesKeepTheirShares_data()
    {
        QTest::addColumn<int>("width");
        // Each value is the width left to the dashboard by the shell at that window width.
        QTest::newRow("shell of 1366") << 914;
        QTest::newRow("shell of 1024") << 572;
        QTest::newRow("shell of 1920") << 1468;
    }
    void smallTablesKeepTheirShares()
    {
        QFETCH(int, width);
        // This report has no `data` wrapper. Its totals reach crores, so the figures are wide in
        // Indian grouping; for example, 123457989 shows as ₹12,34,57,989.00.
        env->server.on(
            "GET", "/reports/sales",
            Reply::json(json::object{
                {"top_products",
                 json::array{
                     json::object{{"name", "Apple iPhone 15 Pro Max 256GB Natural Titanium"},
                                  {"qty", 1042},
                                  {"total", 123457989}},
                     json::object{{"name", "Redmi Note 13 Pro+ 5G"},
                                  {"qty", 12345},
                                  {"total", 999999999.99}},
                     json::object{{"name", "OnePlus 12R"}, {"qty", 7}, {"total", 500}}}}}));
        env->server.on("GET", "/products",
                       Reply::json(json::object{
                           {"data", json::array{json::object{{"id", 1},
                                                             {"name", "Samsung Galaxy M34 5G"},
                                                             {"type", "mobile"},
                                                             {"stock_qty", 0}},
                                                json::object{{"id", 2},
                                                             {"name", "boAt Rockerz 255 Pro+"},
                                                             {"type", "accessory"},
                                                             {"stock_qty", 1},
                                                             {"low_stock", true}}}}}));
        DeskDashboard *dash = open(QStringLiteral("owner"), width);
        QVERIFY(testing::waitUntil(
            [&] { return dash->topProducts().size() == 3 && dash->products().size() == 2; }));
        // Every answer in, and the panels it rebuilt laid out.
        for (int round = 0; round < 4; ++round) {
            QVERIFY(testing::settle());
            testing::flushPostedEvents();
        }
        // For each table: the panel's title, the weight of each column, and the texts that must be
        // drawn in full.
        struct Expect {
            const char *panel;
            QList<int> shares;
            QStringList texts;
        };
        const Expect tables[] = {
            {"Top Selling Products",
             {6, 2, 3},
             {"1042", "₹12,34,57,989.00", "12345", "₹99,99,99,999.99", "7", "₹500.00"}},
            {"Low Stock Alerts", {5, 3, 2, 3}, {"Mobiles", "0", "Out of Stock", "1", "Low Stock"}},
        };
        for (const Expect &e : tables) {
            QWidget *panel = dash->panel(QString::fromUtf8(e.panel));
            auto *table = panel->findChild<MiniTable *>()->table();
            TableView *view = table->view();
            const QList<int> widths = view->columnWidths();
            QCOMPARE(widths.size(), e.shares.size());
            // The row's edges aside, the columns share the row by their weights.
            int room = -2 * CellDelegate::edge;
            int weights = 0;
            for (int i = 0; i < widths.size(); ++i) {
                room += widths.at(i);
                weights += e.shares.at(i);
            }
            // The columns, outer edges included, fill the viewport exactly.
            QCOMPARE(room + 2 * CellDelegate::edge, view->viewport()->width());
            for (int i = 0; i < widths.size(); ++i) {
                // The first and last columns each carry one outer edge, which is taken off before
                // comparing them with their share. Two pixels are allowed for rounding.
                const int own =
                    widths.at(i) - (i == 0 || i == widths.size() - 1 ? CellDelegate::edge : 0);
                QVERIFY2(std::abs(own - room * e.shares.at(i) / weights) <= 2,
                         qPrintable(QStringLiteral("%1: column %2 is %3 of %4")
                                        .arg(e.panel)
                                        .arg(i)
                                        .arg(own)
                                        .arg(room)));
            }
            // Every text whole, at the left of its cell.
            const QList<testing::DrawnText> drawn = testing::textsDrawn(view->viewport());
            for (const QString &text : e.texts) {
                const auto at =
                    std::find_if(drawn.begin(), drawn.end(),
                                 [&](const testing::DrawnText &d) { return d.text == text; });
                QVERIFY2(at != drawn.end(), qPrintable(text));
                // The column is found from the centre of the drawn text. Its left should sit at
                // the column start plus padding, and the first column adds the outer edge.
                const int column = view->columnAt(int(at->extent.center().x()));
                const int left = view->columnViewportPosition(column) + CellDelegate::padding +
                                 (column == 0 ? CellDelegate::edge : 0);
                QVERIFY2(std::abs(at->extent.left() - left) <= 8, qPrintable(text));
            }
            // Any text drawn cut short is listed, and the list must be empty.
            const QStringList cuts = testing::cutTexts(panel);
            QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QStringLiteral("\n  "))));
        }
    }

    void failedTopSellersKeepThePanel()
    {
        // The report fails, and `/expenses` answers with a bare array rather than an object.
        env->server.on("GET", "/reports/sales", Reply::error(500, "down"));
        env->server.on("GET", "/expenses", Reply::json(json::array{}));
        DeskDashboard *dash = open();
        // Waiting for the expenses read and settling lets both answers land before checking.
        // Neither may fill data or raise a toast.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/expenses") == 1; }));
        QVERIFY(testing::settle());
        QVERIFY(dash->topProducts().empty());
        QVERIFY(dash->expenses().empty());
        QVERIFY(testing::toastText(dash).isEmpty());
    }

    void periodDropLoadsTheChartAlone()
    {
        DeskDashboard *dash = open();
        QVERIFY(testing::waitUntil([&] {
            return !dash->series().isEmpty() && env->server.count("GET", "/expenses") == 1 &&
                   env->server.count("GET", "/reports/sales") == 1 &&
                   env->server.count("GET", "/products") == 1;
        }));
        // Clearing the log after the first load leaves only the requests the period change causes.
        env->server.clearLog();
        QComboBox *drop = dash->rangeDrop();
        // Index 0 is the seven-day period: only `/sales` is asked again, and `/dashboard` is not.
        drop->setCurrentIndex(0);
        Q_EMIT drop->activated(0);
        QVERIFY(testing::waitUntil([&] { return dash->series().size() == 7; }));
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        QCOMPARE(env->server.count("GET", "/dashboard"), 0);
        const QDate today = QDate::currentDate();
        // The request starts at the earlier of six days back and the first of last month, so the
        // month comparison still has its data.
        const QDate from =
            std::min(today.addDays(-6), QDate(today.year(), today.month(), 1).addMonths(-1));
        QCOMPARE(env->server.last().queryValue("from"), common::ymd(from));
        // Choosing the period already shown loads again.
        Q_EMIT drop->activated(0);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales") == 2; }));
        // Setting the range in code gives 30 points, in both the dashboard's series and the chart
        // widget.
        dash->setRange(QStringLiteral("30"));
        QVERIFY(testing::waitUntil([&] { return dash->series().size() == 30; }));
        QCOMPARE(dash->chart()->series().size(), 30);
    }

    void noneOfTheLoadsShowsAnError()
    {
        env->server.on("GET", "/dashboard", Reply::error(500, "down"));
        // Dropped sales, a failed dashboard and busy products: the chart still gets its days, each
        // at zero, and no toast is shown.
        env->server.on("GET", "/sales", Reply::drop());
        env->server.on("GET", "/products", Reply::error(503, "busy"));
        DeskDashboard *dash = open();
        QVERIFY(testing::waitUntil([&] { return dash->series().size() > 0; }));
        for (const dash::Day &d : dash->series())
            QCOMPARE(d.amount, 0.0);
        // With no figures, today's sales read ₹0.00 rather than staying on the loading mark.
        QCOMPARE(dash->kpi(QStringLiteral("Today's Sales"))->value(), QStringLiteral("₹0.00"));
        QVERIFY(testing::toastText(dash).isEmpty());
    }
};

QTEST_MAIN(TestDeskDashboard)
#include "tst_desk_dashboard.moc"
