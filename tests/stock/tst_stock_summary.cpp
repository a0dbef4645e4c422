// The stock summary over real HTTP: both sources loaded at once (the product walk without type
// or search, at most 20 pages), the figures on the page, the fallbacks, and a failure of either
// request shown with "Retry".

#include "base/format.h"
#include "components/error_view.h"
#include "components/stock_parts.h"
#include "components/tap_panel.h"
#include "kit/loader.h"
#include "screens/products/product_detail_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/stock/stock_summary_screen.h"
#include "screens/stock_list/products_tabs.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

json::object product(int id, const char *type, double qty, double cost, double sale,
                     double alert = 2)
{
    return json::object{{"id", id},
                        {"type", type},
                        {"name", "P"},
                        {"stock_qty", qty},
                        {"purchase_price", cost},
                        {"sale_price", sale},
                        {"low_stock_alert", alert}};
}

QString text(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

} // namespace

// Each test sets routes on the fake server, opens the summary screen in a navigator and reads the
// figures back through object names.
class TestStockSummary : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set afresh by each test that opens the screen; env->reset() deletes the previous test's
    // windows, and the navigator inside them goes with them.
    nav::Navigator *navigator = nullptr;

    StockSummaryScreen *open()
    {
        navigator = new nav::Navigator();
        auto *screen = new StockSummaryScreen();
        navigator->push(screen);
        testing::showInWindow(navigator, 1366, 820);
        // Returns once the first load has ended, with data or an error, or once the wait's
        // patience runs out; the test's own checks then decide.
        testing::waitUntil([screen] { return !screen->loader()->isLoading(); });
        return screen;
    }

private Q_SLOTS:
    void init()
    {
        // Answers anything still held, clears routes, log, Shop and Meta, and signs in with the
        // test token, so no test sees another's state.
        env->reset();
        // Set after reset(), because reset() clears Shop.
        Shop::role = QStringLiteral("owner");
    }

    void figuresOnThePage()
    {
        // The summary comes only after the walk has asked for its page: both run at once.
        fake::Gate summary = env->server.hold("GET", "/stock/summary",
                                              Reply::json(json::object{{"data", json::object{}}}));
        // Page "1" answers with ids 1 and 2; every other page number answers with ids 3 and 4.
        // Both pages report last_page 2, so the walk asks for exactly two pages.
        env->server.on("GET", "/products", [](const fake::Request &r) {
            if (r.queryValue(QStringLiteral("page")) == QLatin1String("1"))
                return Reply::json(
                    json::object{{"data", json::array{product(1, "mobile", 2, 1000, 1500),
                                                      product(2, "accessory", 1, 100, 250, 0)}},
                                 {"last_page", 2}});
            json::object inactive = product(4, "mobile", 5, 10, 20);
            inactive["active"] = false;
            return Reply::json(
                json::object{{"data", json::array{product(3, "mobile", 0, 500, 700), inactive}},
                             {"last_page", 2}});
        });
        // Opened by hand rather than with open(): open() waits for loading to end, and the held
        // summary keeps it loading.
        navigator = new nav::Navigator();
        auto *s = new StockSummaryScreen();
        navigator->push(s);
        testing::showInWindow(navigator, 1366, 820);
        QVERIFY(summary.waitForArrival());
        // Both product pages are requested while the summary is still held, which shows the walk
        // does not wait for the summary.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/products") == 2; }));
        summary.release();
        QVERIFY(testing::waitUntil([&] { return !s->loader()->isLoading(); }));
        // The walk asks for every product, with no type or search filter.
        for (const fake::Request &r : env->server.requests("GET", "/products")) {
            QVERIFY(!r.hasQuery(QStringLiteral("type")));
            QVERIFY(!r.hasQuery(QStringLiteral("q")));
        }
        // The summary data is empty, so the value at cost comes from the products: 2×1000 + 1×100
        // = 2,100. The inactive id 4 and id 3, at quantity 0, add nothing.
        QCOMPARE(s->findChild<QWidget *>(QStringLiteral("valueAtCost"))->accessibleName(),
                 QStringLiteral("₹2,100.00"));
        // Units are 2 + 1 + 0 = 3; the 5 units of the inactive product are left out.
        QCOMPARE(text(s, QStringLiteral("unitsPill")), QStringLiteral("3 units"));
        // 2×1500 + 1×250 = 3,250.
        QCOMPARE(text(s, QStringLiteral("saleValue")), QStringLiteral("₹3,250.00"));
        // Sale value less value at cost: 3,250 − 2,100 = 1,150.
        QCOMPARE(text(s, QStringLiteral("expectedMargin")), QStringLiteral("₹1,150.00"));
        QCOMPARE(text(s, QStringLiteral("mobilesTileUnits")), QStringLiteral("2"));
        // 2 of the 3 units are mobiles, 66.7%, shown rounded as 67%.
        QCOMPARE(text(s, QStringLiteral("mobilesTileShare")), QStringLiteral("67% of units"));
        QCOMPARE(text(s, QStringLiteral("accessoriesTileShare")), QStringLiteral("33% of units"));
        // Three of the four products; the inactive one is not counted.
        QCOMPARE(text(s, QStringLiteral("activeProducts")), QStringLiteral("3 products"));
        // Id 2 holds 1 against an alert of 0 and is healthy. Id 1 holds 2 against an alert of 2
        // and is low. Id 3 holds 0 and is out.
        QCOMPARE(text(s, QStringLiteral("healthyCount")), QStringLiteral("1"));
        QCOMPARE(text(s, QStringLiteral("lowCount")), QStringLiteral("1"));
        QCOMPARE(text(s, QStringLiteral("outCount")), QStringLiteral("1"));
        // The restock badge counts the low and out products together: 1 + 1.
        QCOMPARE(text(s->findChild<QWidget *>(QStringLiteral("restockHead")),
                      QStringLiteral("sectionHeadBadge")),
                 QStringLiteral("2"));
        const QList<QWidget *> cards = s->findChildren<QWidget *>(QStringLiteral("alertCard"));
        QCOMPARE(cards.size(), 2);
        // The low card comes before the out card; "2 / 2" is stock over alert level.
        QCOMPARE(text(cards.at(0), QStringLiteral("alertTag")), QStringLiteral("Low stock"));
        QCOMPARE(text(cards.at(0), QStringLiteral("alertFigures")), QStringLiteral("2 / 2 alert"));
        QCOMPARE(text(cards.at(1), QStringLiteral("alertTag")), QStringLiteral("Out of stock"));
        // Ranked by value at cost: id 1 at 2,000, then id 2 at 100. Id 3, worth 0, gets no row.
        const QList<QWidget *> top = s->findChildren<QWidget *>(QStringLiteral("topRow"));
        QCOMPARE(top.size(), 2);
        QCOMPARE(text(top.at(0), QStringLiteral("topValue")), QStringLiteral("₹2,000.00"));
        QCOMPARE(text(top.at(0), QStringLiteral("rank")), QStringLiteral("1"));
        QCOMPARE(text(top.at(1), QStringLiteral("topUnits")), QStringLiteral("1 units"));
    }

    void serverFiguresAndLists()
    {
        // Fourteen restock items, with quantities alternating between 0 and 1.
        json::array restock;
        for (int i = 0; i < 14; ++i)
            restock.push_back(product(100 + i, "mobile", i % 2, 10, 20));
        env->server.on("GET", "/stock/summary",
                       Reply::json(json::object{{"value_at_cost", 99999}, {"low_stock", restock}}));
        json::array many;
        for (int i = 0; i < 7; ++i)
            many.push_back(product(i + 1, "mobile", 3, 100 * (i + 1), 100));
        // A plain array without paging fields is read as a single page.
        env->server.on("GET", "/products", Reply::json(many));
        StockSummaryScreen *s = open();
        QCOMPARE(s->findChild<QWidget *>(QStringLiteral("valueAtCost"))->accessibleName(),
                 QStringLiteral("₹99,999.00"));
        // The sale value is always counted here, so the margin can go below 0.
        QCOMPARE(text(s, QStringLiteral("expectedMargin")), QStringLiteral("-₹97,899.00"));
        // The badge counts all 14 items of the server's list, although only 10 cards are drawn.
        QCOMPARE(text(s->findChild<QWidget *>(QStringLiteral("restockHead")),
                      QStringLiteral("sectionHeadBadge")),
                 QStringLiteral("14"));
        QCOMPARE(s->findChildren<QWidget *>(QStringLiteral("alertCard")).size(), 10);
        const QList<QWidget *> top = s->findChildren<QWidget *>(QStringLiteral("topRow"));
        // Five of the seven products are ranked. The first holds 3 × 700 = 2,100.
        QCOMPARE(top.size(), 5);
        QCOMPARE(text(top.at(0), QStringLiteral("topValue")), QStringLiteral("₹2,100.00"));
    }

    void nothingToShow()
    {
        // A 204 with no body leaves every summary figure to its fallback.
        env->server.on("GET", "/stock/summary", Reply::empty(204));
        env->server.on("GET", "/products", Reply::json(json::array{}));
        StockSummaryScreen *s = open();
        // The keyboard is on the page, so that the arrows and Page Down scroll it.
        QVERIFY(testing::waitUntil([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget()->objectName() == QLatin1String("summaryScroll");
        }));
        // With nothing to restock, the page shows the all-above panel instead.
        QVERIFY(s->findChild<QWidget *>(QStringLiteral("allAbove")));
        QCOMPARE(text(s->findChild<QWidget *>(QStringLiteral("restockHead")),
                      QStringLiteral("sectionHeadBadge")),
                 QStringLiteral("0"));
        // No products means no ranking panel at all.
        QVERIFY(!s->findChild<QWidget *>(QStringLiteral("topPanel")));
        QCOMPARE(text(s, QStringLiteral("healthyCount")), QStringLiteral("0"));
        // Zero units in total gives 0%, not a division by zero.
        QCOMPARE(text(s, QStringLiteral("mobilesTileShare")), QStringLiteral("0% of units"));
        QVERIFY(s->findChild<stockui::SegmentBar *>()->segments().isEmpty());
    }

    void theWalkStopsAtTwentyPages()
    {
        env->server.on("GET", "/stock/summary", Reply::json(json::object{}));
        env->server.on("GET", "/products", [](const fake::Request &r) {
            // The page number is used as the id, so each page yields a distinct product with 1
            // unit.
            const int p = r.queryValue(QStringLiteral("page")).toInt();
            return Reply::json(json::object{{"data", json::array{product(p, "mobile", 1, 1, 2)}},
                                            {"last_page", 35}});
        });
        StockSummaryScreen *s = open();
        QVERIFY(testing::settle());
        // The server claims 35 pages, and the walk stops after page 20.
        QCOMPARE(env->server.count("GET", "/products"), 20);
        QCOMPARE(text(s, QStringLiteral("unitsPill")), QStringLiteral("20 units"));
        // The page says that the figures leave out the products past the last page read.
        auto *note = s->findChild<QLabel *>(QStringLiteral("cutNote"));
        QVERIFY(note && note->isVisible());
        QCOMPARE(note->text(),
                 QStringLiteral("These figures count the first 20 pages of products only."));
    }

    void theWholeListHasNoNote()
    {
        env->server.on("GET", "/stock/summary", Reply::json(json::object{}));
        env->server.on("GET", "/products", [](const fake::Request &r) {
            const int p = r.queryValue(QStringLiteral("page")).toInt();
            // The last page is exactly the 20th, so the walk reaches the end and no note is
            // needed.
            return Reply::json(json::object{{"data", json::array{product(p, "mobile", 1, 1, 2)}},
                                            {"last_page", 20}});
        });
        StockSummaryScreen *s = open();
        QCOMPARE(text(s, QStringLiteral("unitsPill")), QStringLiteral("20 units"));
        QVERIFY(!s->findChild<QLabel *>(QStringLiteral("cutNote")));
    }

    void eitherFailureShowsRetry_data()
    {
        QTest::addColumn<bool>("summaryFails");
        QTest::newRow("the summary") << true;
        QTest::newRow("a page of products") << false;
    }
    void eitherFailureShowsRetry()
    {
        QFETCH(bool, summaryFails);
        // One failing reply is shared by both parametrised rows; its message is expected verbatim
        // in the error view.
        const Reply broken = Reply::error(500, QStringLiteral("Try later"));
        // In each row exactly one of the two requests fails and the other succeeds.
        env->server.on("GET", "/stock/summary",
                       summaryFails ? broken : Reply::json(json::object{}));
        env->server.on("GET", "/products", summaryFails ? Reply::json(json::array{}) : broken);
        StockSummaryScreen *s = open();
        auto *error = s->findChild<ErrorView *>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Try later"));
        env->server.on("GET", "/stock/summary", Reply::json(json::object{}));
        env->server.on("GET", "/products", Reply::json(json::array{}));
        // Cleared after the healthy routes are set, so the counts below cover only the retry.
        env->server.clearLog();
        error->retryButton()->click();
        // The all-above panel appears only once the retried load has finished.
        QVERIFY(testing::waitUntil([&] { return s->findChild<QWidget *>("allAbove") != nullptr; }));
        QCOMPARE(env->server.count("GET", "/stock/summary"), 1);
        // An empty array is a single page, so the retry makes one products request.
        QCOMPARE(env->server.count("GET", "/products"), 1);
    }

    void tilesOpenTheStockTabs()
    {
        env->server.on("GET", "/stock/summary", Reply::json(json::object{}));
        env->server.on("GET", "/products", Reply::json(json::array{}));
        StockSummaryScreen *s = open();
        QTest::mouseClick(s->findChild<QWidget *>(QStringLiteral("accessoriesTile")),
                          Qt::LeftButton);
        // The accessories tile pushes the stock tabs as a full screen, on the second tab, index 1.
        QVERIFY(testing::waitUntil([&] { return qobject_cast<ProductsTabs *>(navigator->top()); }));
        auto *tabs = static_cast<ProductsTabs *>(navigator->top());
        QCOMPARE(tabs->currentIndex(), 1);
        QVERIFY(!tabs->isEmbedded());
    }

    // An alert card and a rank row open the product's detail, with no reload on return; a
    // product without an id gives a row that cannot be tapped.
    void rowsOpenTheProduct_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("alert card") << "alertCard";
        QTest::newRow("rank row") << "topRow";
    }
    void rowsOpenTheProduct()
    {
        QFETCH(QString, row);
        // A product whose "id" key is erased, so it cannot lead to a detail screen.
        json::object withoutId = product(0, "mobile", 1, 100, 150);
        withoutId.erase("id");
        env->server.on("GET", "/stock/summary", Reply::json(json::object{}));
        // Both are mobiles at quantity 1 against an alert of 2, so both appear as alert cards.
        // Their values at cost, 5,000 and 100, put id 41 first in the ranking too.
        env->server.on("GET", "/products",
                       Reply::json(json::array{product(41, "mobile", 1, 5000, 6000), withoutId}));
        env->server.on("GET", "/products/41",
                       Reply::json(json::object{{"data", product(41, "mobile", 1, 5000, 6000)}}));
        StockSummaryScreen *s = open();
        const auto rows = s->findChildren<TapPanel *>(row);
        // In both rows the item with an id comes first and the one without comes second.
        QCOMPARE(rows.size(), 2);
        QVERIFY(rows.at(0)->isTappable());
        QVERIFY(!rows.at(1)->isTappable());
        QTest::mouseClick(rows.at(0), Qt::LeftButton);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ProductDetailScreen *>(navigator->top()); }));
        // The detail screen loads product 41 itself.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/products/41") == 1; }));
        // Cleared before going back, so any reload on return would show in the counts.
        env->server.clearLog();
        navigator->back();
        QVERIFY(testing::settle());
        QCOMPARE(navigator->top(), s);
        QCOMPARE(env->server.count("GET", "/stock/summary"), 0);
        QCOMPARE(env->server.count("GET", "/products"), 0);
    }

    // Restock opens a new, empty purchase; the page is read again only after a saved one.
    void restockOpensANewPurchase_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("closed without saving") << false;
    }
    void restockOpensANewPurchase()
    {
        QFETCH(bool, saved);
        // Quantity 0 makes the single product out of stock, which gives exactly one alert card
        // with a restock button.
        env->server.on("GET", "/stock/summary", Reply::json(json::object{}));
        env->server.on("GET", "/products",
                       Reply::json(json::array{product(5, "mobile", 0, 10, 20)}));
        StockSummaryScreen *s = open();
        // Cleared so that only requests made after the restock button is clicked are counted.
        env->server.clearLog();
        auto *card = s->findChild<QWidget *>(QStringLiteral("alertCard"));
        QVERIFY(card);
        card->findChild<QPushButton *>(QStringLiteral("restockButton"))->click();
        PurchaseFormScreen *form = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (form = qobject_cast<PurchaseFormScreen *>(navigator->top())); }));
        QCOMPARE(form->lineCount(), 0);
        // A true result stands for a saved purchase; a null result for a form closed without
        // saving.
        nav::closeByProgram(form, saved ? json::value(true) : json::value());
        QVERIFY(testing::waitUntil([&] { return navigator->top() == s; }));
        // Settles first, so that a missing reload is really absent and not just late.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/stock/summary"), saved ? 1 : 0);
        // Restock never fetches the product itself.
        QCOMPARE(env->server.count("GET", "/products/5"), 0);
    }
};

// QTEST_MAIN builds the QApplication before the test object, so the Env member finds an
// application when it is made.
QTEST_MAIN(TestStockSummary)
#include "tst_stock_summary.moc"
