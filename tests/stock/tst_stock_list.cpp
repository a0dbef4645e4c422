// The stock list over real HTTP: the walk over the pages (at most 20, the first shown while the
// rest arrive), search, filter chips, sorting, the two looks, what a row opens, and the faults:
// an older search never overwrites a newer one, a failed reload says so and keeps the rows, and
// a list longer than 20 pages says that it shows the first 20.

#include "base/format.h"
#include "components/desk_table.h"
#include "components/error_view.h"
#include "components/table_view.h"
#include "screens/products/product_detail_screen.h"
#include "screens/stock_list/filter_chip.h"
#include "screens/stock_list/product_list.h"
#include "screens/stock_list/products_tabs.h"
#include "screens/stock_list/stock_card.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Builds one product record of type mobile. The sale price is derived from the cost, so the
// default cost 100 gives a sale price of 130. The alert defaults to 2, so quantities from 1 to 2
// are low under that default.
json::object product(int id, const QString &name, double qty, double cost = 100, double alert = 2)
{
    return json::object{{"id", id},
                        {"type", "mobile"},
                        {"name", json::js(name)},
                        {"stock_qty", qty},
                        {"purchase_price", cost},
                        {"sale_price", cost * 1.3},
                        {"low_stock_alert", alert}};
}

// A page of `count` products from `first`, naming `last` as the last page (none: no key).
json::value page(int first, int count, std::optional<json::value> last = std::nullopt)
{
    json::array rows;
    // Ids run from first upward, and quantities cycle through 1 to 5, so page(200, 2) yields ids
    // 200 and 201 with quantities 1 and 2.
    for (int i = 0; i < count; ++i)
        rows.push_back(product(first + i, QStringLiteral("Phone %1").arg(first + i), 1 + i % 5));
    json::object reply{{"data", rows}};
    // The key is written only when a value is given. An omitted key and a key holding some value
    // are therefore separate cases for the list.
    if (last)
        reply["last_page"] = *last;
    return reply;
}

} // namespace

// Each test builds a fresh screen through show(), or through its own Navigator, and drives it
// against the fake HTTP server in env.
class TestStockList : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set by every show() call and by the tests that build their own tabs, so a test can read the
    // top screen or go back.
    nav::Navigator *navigator = nullptr;

    // Pushes a ProductsTabs screen opened on tab 0 for "mobile" and tab 1 for any other type,
    // shows it at the given width and 820 high, and returns the list of that tab. Width decides
    // the look: 1366 gives the table and 412 gives cards.
    ProductList *show(const QString &type = QStringLiteral("mobile"), int width = 1366)
    {
        navigator = new nav::Navigator();
        // false here, and true only in embeddedTabsRefreshTheListShown, where the tabs sit in the
        // phone-style home.
        auto *tabs = new ProductsTabs(false, type == QLatin1String("mobile") ? 0 : 1);
        navigator->push(tabs);
        testing::showInWindow(navigator, width, 820);
        return tabs->list(type == QLatin1String("mobile") ? 0 : 1);
    }

    // Polled through waitUntil. A list counts as finished once it no longer reports loading,
    // whether it ended in rows or in an error.
    static bool done(ProductList *list) { return !list->isLoading(); }

private Q_SLOTS:
    // QtTest runs this before every test function. The role is put back to owner because
    // ownerAndStaffActions changes it.
    void init()
    {
        env->reset();
        Shop::role = QStringLiteral("owner");
    }

    // ---- The walk ----

    void walk_data()
    {
        // Each request's reply carries this text parsed as JSON under last_page, so a number and a
        // quoted number can both be tried.
        QTest::addColumn<QString>("lastPage"); // JSON, "" for no key
        QTest::addColumn<int>("requests");
        QTest::addColumn<bool>("cut");
        QTest::newRow("no last_page: one page") << "" << 1 << false;
        QTest::newRow("last_page 3") << "3" << 3 << false;
        QTest::newRow("last_page as text") << R"("3")" << 3 << false;
        QTest::newRow("last_page 20") << "20" << 20 << false;
        // 50 pages are named but only 20 are fetched, and the list reports itself as cut.
        QTest::newRow("last_page 50: 20 pages and a note") << "50" << 20 << true;
        // A last_page that reads as no number is treated like a missing key: one page and no note.
        QTest::newRow("unreadable last_page: one page") << R"("many")" << 1 << false;
    }
    // Checks the page walk: how many pages are asked for, in what order, with which query, how
    // many rows result, and whether the cut note shows.
    void walk()
    {
        QFETCH(QString, lastPage);
        QFETCH(int, requests);
        QFETCH(bool, cut);
        // Page p answers with ids p*100 and p*100+1, so page 1 gives 100 and 101. Every page names
        // the same last page.
        env->server.on("GET", "/products", [lastPage](const fake::Request &r) {
            const int p = r.queryValue(QStringLiteral("page")).toInt();
            return Reply::json(
                page(p * 100, 2,
                     lastPage.isEmpty() ? std::nullopt : std::optional(json::parse(lastPage))));
        });
        ProductList *list = show();
        // Waiting for loading to end alone is not enough before counting; settle() follows so the
        // request log is read once things are quiet.
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        QVERIFY(testing::settle());
        const QList<fake::Request> sent = env->server.requests("GET", "/products");
        QCOMPARE(sent.size(), requests);
        for (int i = 0; i < sent.size(); ++i) {
            // Pages go out as 1, 2, 3 … in order. Each carries type=mobile, and none carries q
            // because the search box is empty.
            QCOMPARE(sent.at(i).queryValue(QStringLiteral("page")), QString::number(i + 1));
            QCOMPARE(sent.at(i).queryValue(QStringLiteral("type")), QStringLiteral("mobile"));
            QVERIFY(!sent.at(i).hasQuery(QStringLiteral("q")));
        }
        // Two rows per page: last_page 3 gives 6 items, and last_page 50 gives 20 × 2 = 40.
        QCOMPARE(list->items().size(), requests * 2);
        QCOMPARE(list->isCut(), cut);
        // The note label exists in every case, and only its visibility changes. Its text is
        // checked for the 20-page limit only when cut.
        auto *note = testing::find<QLabel>(list, QStringLiteral("cutNote"));
        QCOMPARE(note->isVisible(), cut);
        if (cut)
            QVERIFY(note->text().contains(QStringLiteral("first 20 pages")));
    }

    void replyShapes_data()
    {
        QTest::addColumn<QString>("reply");
        // The value -1 marks a failed load rather than a count of rows.
        QTest::addColumn<int>("items"); // -1: the reload fails
        // A top-level array is taken as the single page. The number 7 is not an object and is
        // dropped, so three elements give two items.
        QTest::newRow("a bare list is the only page") << R"([{"id":1},7,{"id":2}])" << 2;
        // An object without data is an empty list, not an error.
        QTest::newRow("no data: empty") << R"({"last_page":1})" << 0;
        QTest::newRow("data that is no list fails") << R"({"data":{"id":1}})" << -1;
        QTest::newRow("a number fails") << "42" << -1;
    }
    void replyShapes()
    {
        QFETCH(QString, reply);
        QFETCH(int, items);
        // Status 200 with the text sent as given, so only the shape of the body decides the
        // outcome.
        env->server.on("GET", "/products", Reply::raw(200, reply.toUtf8(), "application/json"));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        // Every shape ends after one request. None of them leads the walk on to a second page.
        QCOMPARE(env->server.count("GET", "/products"), 1);
        if (items < 0) {
            // On a first load with nothing to show, a failure replaces the table with the error
            // view.
            QVERIFY(list->error());
            QCOMPARE(list->shownView(), QStringLiteral("error"));
        } else {
            QVERIFY(!list->error());
            QCOMPARE(list->items().size(), items);
        }
    }

    // The first page shows while the others are on their way.
    void firstPageShowsAtOnce()
    {
        // Holds the reply to page 2 until release(). waitForArrival() reports that the request has
        // reached the server.
        fake::Gate second;
        env->server.on("GET", "/products", [second](const fake::Request &r) {
            const int p = r.queryValue(QStringLiteral("page")).toInt();
            // Three rows per page and last_page 2, so the full list is two pages and 6 rows.
            const Reply reply = Reply::json(page(p * 100, 3, 2));
            return p == 2 ? reply.held(second) : reply;
        });
        ProductList *list = show();
        // While page 2 is held, page 1's three rows are already in the table, loading is still on,
        // and the spinner shows.
        QVERIFY(second.waitForArrival());
        QCOMPARE(list->items().size(), 3);
        QVERIFY(list->isLoading());
        QCOMPARE(list->shownView(), QStringLiteral("table"));
        QCOMPARE(list->table()->shownRows(), 3);
        QVERIFY(testing::find<QWidget>(list, QStringLiteral("searchSpinner"))->isVisible());
        // Once page 2 lands, loading ends, rows grow to 6 and the spinner hides.
        second.release();
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        QCOMPARE(list->items().size(), 6);
        QCOMPARE(list->table()->shownRows(), 6);
        QVERIFY(!testing::find<QWidget>(list, QStringLiteral("searchSpinner"))->isVisible());
    }

    // ---- Searching ----

    void searchWaitsForTheLastKey()
    {
        env->server.on("GET", "/products", Reply::json(page(1, 2)));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        // Clears the log so that only requests caused by the search are counted below.
        env->server.clearLog();
        list->searchBox()->setFocus();
        // The typed text has spaces on both sides. Both the request and q() later carry "gal"
        // without them.
        testing::type(list->searchBox(), QStringLiteral(" gal "));
        // Typing only arms the timer at searchDelayMs; it sends nothing by itself.
        QVERIFY(list->searchTimer()->isActive());
        QCOMPARE(list->searchTimer()->interval(), ProductList::searchDelayMs);
        // The pause is not waited out: held far off, it ends only when the test ends it, however
        // long a loaded machine takes over what follows.
        list->searchTimer()->start(24 * 3600 * 1000);
        QVERIFY(testing::settle());
        // Nothing goes out while the timer is still pending.
        QCOMPARE(env->server.count("GET", "/products"), 0);
        // Fires the timer at once. Exactly one request with q=gal should follow.
        QVERIFY(testing::fire(list->searchTimer()));
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        QVERIFY(testing::settle());
        const QList<fake::Request> sent = env->server.requests("GET", "/products");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().queryValue(QStringLiteral("q")), QStringLiteral("gal"));
        QCOMPARE(list->q(), QStringLiteral("gal"));
    }

    // A slow answer to an older search never replaces the newer search's rows.
    void olderSearchNeverOverwritesNewer()
    {
        // Holds the unfiltered first load, so it is still outstanding when the newer search goes
        // out.
        fake::Gate old;
        // A query of nord is answered at once with one product. Anything else, here the first
        // load, gets four rows held by the gate.
        env->server.on("GET", "/products", [old](const fake::Request &r) {
            if (r.queryValue(QStringLiteral("q")) == QLatin1String("nord"))
                return Reply::json(json::object{
                    {"data", json::array{product(51, QStringLiteral("Nord CE4"), 3)}}});
            return Reply::json(page(1, 4)).held(old);
        });
        ProductList *list = show();
        // The older request must be waiting at the server before the search starts, or the race
        // would not happen.
        QVERIFY(old.waitForArrival());
        list->searchBox()->setText(QStringLiteral("nord"));
        // Enter sends the search without waiting for the timer.
        Q_EMIT list->searchBox()->returnPressed();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 1; }));
        // The older reply, four rows, arrives only after the newer search is already shown.
        old.release();
        QVERIFY(testing::settle());
        // Runs any queued events after settle() so that handling of the late reply has had its
        // chance before the checks.
        QCoreApplication::processEvents();
        // Still one row, still not loading, and the table still shows Nord CE4: the late reply
        // changed nothing.
        QCOMPARE(list->items().size(), 1);
        QCOMPARE(common::str(list->items().first(), "name"), QStringLiteral("Nord CE4"));
        QVERIFY(!list->isLoading());
        QCOMPARE(list->table()->textAt(0, QStringLiteral("product")), QStringLiteral("Nord CE4"));
    }

    // ---- Failures ----

    void failedFirstLoadOffersRetry()
    {
        // Every request fails with status 500 and this message.
        env->server.on("GET", "/products", Reply::error(500, QStringLiteral("Server busy")));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        // With no rows yet, the error view is shown and carries the server's message as given.
        QCOMPARE(list->shownView(), QStringLiteral("error"));
        auto *error = list->findChild<ErrorView *>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Server busy"));
        // The handler is swapped before the retry, so the retry loads two rows and the table comes
        // back.
        env->server.on("GET", "/products", Reply::json(page(1, 2)));
        error->retryButton()->click();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 2; }));
        QCOMPARE(list->shownView(), QStringLiteral("table"));
    }

    // With rows on screen a failed reload keeps them and says so.
    void failedReloadKeepsRowsAndSaysSo()
    {
        env->server.on("GET", "/products", Reply::json(page(1, 3)));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 3; }));
        env->server.on("GET", "/products", Reply::error(500, QStringLiteral("Server busy")));
        // The reload fails while three rows are on screen.
        list->reload();
        // The toast is the fixed prefix followed by the server's message.
        QCOMPARE(testing::waitForToast(list),
                 QStringLiteral("Could not refresh the list: Server busy"));
        QVERIFY(done(list));
        // error() is set, yet the three rows and the table view stay, unlike a failed first load.
        QVERIFY(list->error());
        QCOMPARE(list->items().size(), 3);
        QCOMPARE(list->shownView(), QStringLiteral("table"));
    }

    // A later page that fails drops the pages of that reload: the rows of the last good one
    // come back.
    void failedLaterPageBringsBackTheLastGoodRows()
    {
        // The first load gives ids 1 and 2, which are the rows expected to come back.
        env->server.on("GET", "/products", Reply::json(page(1, 2)));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 2; }));
        // For the reload, page 2 fails. Every other page gives ids 10 to 14 and names 3 as the
        // last page.
        env->server.on("GET", "/products", [](const fake::Request &r) {
            if (r.queryValue(QStringLiteral("page")) == QLatin1String("2"))
                return Reply::error(500, QStringLiteral("Page lost"));
            return Reply::json(page(10, 5, 3));
        });
        list->reload();
        QCOMPARE(testing::waitForToast(list),
                 QStringLiteral("Could not refresh the list: Page lost"));
        QVERIFY(done(list));
        // Back to two rows starting at id 1, so page 1 of the failed reload, which starts at id
        // 10, is not kept.
        QCOMPARE(list->items().size(), 2);
        QCOMPARE(common::numOf(list->items().first(), "id"), 1.0);
        // The count is read after settle() so that a request for page 3 would have been logged;
        // none is expected.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/products"), 3); // 1, then pages 1 and 2
    }

    // A 403 on reload sets the error but raises no "Could not refresh" toast.
    void refusedSignInIsNotAlsoANotice()
    {
        env->server.on("GET", "/products", Reply::json(page(1, 2)));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 2; }));
        env->server.on("GET", "/products", Reply::error(403, QStringLiteral("Owner only")));
        list->reload();
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        QVERIFY(list->error());
        QVERIFY(testing::settle());
        // Passes when there is no toast at all and when there is a different one. Only the refresh
        // notice is ruled out.
        QVERIFY(!testing::toastText(list).startsWith(QStringLiteral("Could not refresh")));
    }

    // ---- Chips, sorting, looks ----

    void chipsFilterAndCount()
    {
        // Quantities 0, 2, 9, -1 and 1 with the default alert of 2.
        env->server.on(
            "GET", "/products",
            Reply::json(json::array{product(1, "A", 0), product(2, "B", 2), product(3, "C", 9),
                                    product(4, "D", -1), product(5, "E", 1)}));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 5; }));
        const auto count = [list](const char *chip) {
            return testing::find<FilterChip>(list, QString::fromLatin1(chip))->count();
        };
        // All 5. In stock: 2, 9 and 1 give 3. Low: 2 and 1, both at or under the alert, give 2.
        // Out: 0 and -1 give 2.
        QCOMPARE(count("chip_all"), 5);
        QCOMPARE(count("chip_inStock"), 3);
        QCOMPARE(count("chip_low"), 2);
        QCOMPARE(count("chip_out"), 2);
        auto *heading = testing::find<QLabel>(list, QStringLiteral("heading"));
        // The heading counts shown rows in models, because this is the mobile tab.
        QCOMPARE(heading->text(), QStringLiteral("5 models"));
        // Picking a chip filters the loaded rows down to 2 and updates the heading, with no new
        // request.
        testing::find<FilterChip>(list, QStringLiteral("chip_low"))->click();
        QCOMPARE(list->filter(), stock_list::StockFilter::low);
        QVERIFY(testing::find<FilterChip>(list, QStringLiteral("chip_low"))->isChosen());
        QCOMPARE(list->table()->shownRows(), 2);
        QCOMPARE(heading->text(), QStringLiteral("2 models"));
        // Counts stay over all products; no request for a filter.
        QCOMPARE(count("chip_all"), 5);
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/products"), 1);
        // A filter that leaves nothing says so.
        list->setFilter(stock_list::StockFilter::inStock);
        env->server.on("GET", "/products", Reply::json(json::array{product(1, "A", 0)}));
        list->reload();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 1; }));
        QCOMPARE(list->shownView(), QStringLiteral("empty"));
        QCOMPARE(testing::find<QLabel>(list, QStringLiteral("emptyTitle"))->text(),
                 QStringLiteral("Nothing matches this filter"));
    }

    void sortMenuAndHeader()
    {
        // Quantities 2, 5 and 1 against costs 100, 10 and 1000 give values 200, 50 and 1000.
        env->server.on(
            "GET", "/products",
            Reply::json(json::array{product(1, "b phone", 2, 100), product(2, "A phone", 5, 10),
                                    product(3, "c phone", 1, 1000)}));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 3; }));
        const auto order = [list] {
            QStringList names;
            for (const json::object &p : list->shown())
                names << common::str(p, "name");
            return names;
        };
        // The default order is by name ignoring case, so "A phone" comes first despite the
        // lower-case b and c.
        QCOMPARE(order(), (QStringList{"A phone", "b phone", "c phone"}));
        auto *menu = testing::find<QToolButton>(list, QStringLiteral("sortButton"))->menu();
        // Sorting by value runs high to low: c at 1000, b at 200, A at 50. The action becomes
        // checked and the table's first row follows.
        menu->findChild<QAction *>(QStringLiteral("sort_value"))->trigger();
        QCOMPARE(order(), (QStringList{"c phone", "b phone", "A phone"}));
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("sort_value"))->isChecked());
        QCOMPARE(list->table()->textAt(0, QStringLiteral("product")), QStringLiteral("c phone"));
        // Stock from high to low is 5, 2, 1, which happens to match the name order.
        menu->findChild<QAction *>(QStringLiteral("sort_stockHigh"))->trigger();
        QCOMPARE(order(), (QStringList{"A phone", "b phone", "c phone"}));
        // A header click on a column of no menu order leaves nothing marked.
        list->table()->sortBy(QStringLiteral("cost"), Qt::AscendingOrder);
        QCOMPARE(list->sort(), std::nullopt);
        QCOMPARE(order(), (QStringList{"A phone", "b phone", "c phone"}));
        for (QAction *a : menu->actions())
            QVERIFY(!a->isChecked());
        // Stock ascending from the header maps back to the stock-low menu order.
        list->table()->sortBy(QStringLiteral("stock"), Qt::AscendingOrder);
        QCOMPARE(list->sort(), std::optional(stock_list::StockSort::stockLow));
    }

    // Enter on the row under the cursor opens the product; coming back reloads the list.
    void enterOpensTheProductAndBackReloads()
    {
        // The detail endpoint answers with product 8 for any id.
        env->server.on("GET", "/products",
                       Reply::json(json::array{product(7, "Galaxy", 2), product(8, "iPhone", 1)}));
        env->server.on("GET", "/products/*",
                       Reply::json(json::object{{"data", product(8, "iPhone", 1)}}));
        ProductList *list = show();
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 2; }));
        list->searchBox()->setFocus();
        // Down in the search box moves focus into the table.
        QTest::keyClick(list->searchBox(), Qt::Key_Down);
        QVERIFY(list->table()->view()->hasFocus());
        // By name, Galaxy comes before iPhone. After Down and Return, the opened screen is checked
        // to carry id 8.
        QTest::keyClick(list->table()->view(), Qt::Key_Down);
        QTest::keyClick(list->table()->view(), Qt::Key_Return);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ProductDetailScreen *>(navigator->top()) != nullptr; }));
        auto *detail = static_cast<ProductDetailScreen *>(navigator->top());
        QCOMPARE(common::str(detail->id()), QStringLiteral("8"));
        // The log is cleared before going back, so the single request waited for is the reload on
        // return.
        env->server.clearLog();
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/products") == 1; }));
    }

    // At 412 wide the list shows cards instead of the table.
    void narrowWindowShowsCards()
    {
        env->server.on("GET", "/products",
                       Reply::json(json::array{product(7, "Galaxy", 5), product(8, "iPhone", 0)}));
        env->server.on("GET", "/products/*",
                       Reply::json(json::object{{"data", product(7, "Galaxy", 2)}}));
        ProductList *list = show(QStringLiteral("mobile"), 412);
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 2; }));
        QCOMPARE(list->shownView(), QStringLiteral("cards"));
        const QList<StockCard *> cards = list->cardsHost()->findChildren<StockCard *>();
        QCOMPARE(cards.size(), 2);
        // The tag reads PCS for the product with 5 in stock and OUT for the one with 0.
        QCOMPARE(cards.first()->findChild<QLabel *>(QStringLiteral("cardTag"))->text(),
                 QStringLiteral("PCS"));
        QCOMPARE(cards.last()->findChild<QLabel *>(QStringLiteral("cardTag"))->text(),
                 QStringLiteral("OUT"));
        // A click on a card opens the product, as Enter does in the table.
        QTest::mouseClick(cards.first(), Qt::LeftButton);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ProductDetailScreen *>(navigator->top()) != nullptr; }));
    }

    // Cards are built a batch at a time, never one per product at once.
    void manyProductsBuildCardsInBatches()
    {
        // Names are zero-padded, so 7 becomes "Phone 007" and name order matches id order.
        json::array many;
        for (int i = 0; i < 300; ++i)
            many.push_back(
                product(i + 1, QStringLiteral("Phone %1").arg(i, 3, 10, QChar(u'0')), 3));
        env->server.on("GET", "/products", Reply::json(many));
        ProductList *list = show(QStringLiteral("mobile"), 412);
        QVERIFY(testing::waitUntil([&] { return done(list) && list->items().size() == 300; }));
        // Right after loading all 300, only cardBatch cards exist.
        QCOMPARE(list->cardsHost()->findChildren<StockCard *>().size(), ProductList::cardBatch);
    }

    // Only owners get the add button. The catalog button appears only for owners on the accessory
    // tab.
    void ownerAndStaffActions_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("catalog");
        QTest::newRow("owner, mobiles") << "owner"
                                        << "mobile" << true << false;
        QTest::newRow("owner, accessories") << "owner"
                                            << "accessory" << true << true;
        QTest::newRow("staff, mobiles") << "staff"
                                        << "mobile" << false << false;
        QTest::newRow("staff, accessories") << "staff"
                                            << "accessory" << false << false;
    }
    void ownerAndStaffActions()
    {
        QFETCH(QString, role);
        QFETCH(QString, type);
        QFETCH(bool, add);
        QFETCH(bool, catalog);
        Shop::role = role;
        // An empty reply, so the empty view's title can be checked for each type.
        env->server.on("GET", "/products", Reply::json(json::array{}));
        ProductList *list = show(type);
        QVERIFY(testing::waitUntil([&] { return done(list); }));
        auto *fab = testing::find<QPushButton>(list, QStringLiteral("addButton"));
        // find() gives null for a widget that was never made, and the test relies on that.
        QCOMPARE(fab != nullptr, add);
        if (fab)
            QCOMPARE(fab->text(), type == QLatin1String("mobile")
                                      ? QStringLiteral("Add Mobile")
                                      : QStringLiteral("Add Accessory"));
        QCOMPARE(testing::find<QPushButton>(list, QStringLiteral("catalogButton")) != nullptr,
                 catalog);
        // The empty title names the tab's kind: mobiles or accessories.
        QCOMPARE(testing::find<QLabel>(list, QStringLiteral("emptyTitle"))->text(),
                 type == QLatin1String("mobile") ? QStringLiteral("No mobiles yet")
                                                 : QStringLiteral("No accessories yet"));
    }

    // Each tab keeps its own state; switching tabs reloads nothing.
    void tabsKeepTheirLists()
    {
        // Mobiles get 2 rows from id 1; any other type gets 3 rows from id 100.
        env->server.on("GET", "/products", [](const fake::Request &r) {
            const bool mobiles = r.queryValue(QStringLiteral("type")) == QLatin1String("mobile");
            return Reply::json(page(mobiles ? 1 : 100, mobiles ? 2 : 3));
        });
        navigator = new nav::Navigator();
        auto *tabs = new ProductsTabs(false, 0);
        navigator->push(tabs);
        testing::showInWindow(navigator, 1366, 820);
        QVERIFY(testing::waitUntil([&] { return done(tabs->list(0)); }));
        QVERIFY(testing::settle());
        // At start only the tab shown, mobiles, has asked.
        QCOMPARE(env->server.count("GET", "/products"), 1); // the other tab loads when shown
        // The filter is set before leaving the tab so its survival can be checked after coming
        // back.
        tabs->list(0)->setFilter(stock_list::StockFilter::low);
        tabs->tabBar()->setCurrentIndex(1);
        QVERIFY(testing::waitUntil([&] { return done(tabs->list(1)); }));
        QCOMPARE(tabs->list(1)->items().size(), 3);
        tabs->tabBar()->setCurrentIndex(0);
        QVERIFY(testing::settle());
        // Going back to tab 0 sent nothing: still one request per tab.
        QCOMPARE(env->server.count("GET", "/products"), 2);
        QCOMPARE(tabs->list(0)->filter(), stock_list::StockFilter::low);
        QCOMPARE(tabs->list(0)->items().size(), 2);
    }

    // Embedded in the phone-style home, whose app bar is not its own, the tabs carry the
    // stand-in for pull-to-refresh: a refresh button beside them and F5 on them, each loading
    // the list shown again, keeping its filter.
    void embeddedTabsRefreshTheListShown_data()
    {
        // Each tab is refreshed once by button and once by F5.
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("byKey");
        QTest::newRow("mobiles, button") << 0 << false;
        QTest::newRow("mobiles, F5") << 0 << true;
        QTest::newRow("accessories, button") << 1 << false;
        QTest::newRow("accessories, F5") << 1 << true;
    }
    void embeddedTabsRefreshTheListShown()
    {
        QFETCH(int, tab);
        QFETCH(bool, byKey);
        const QString type = tab == 0 ? QStringLiteral("mobile") : QStringLiteral("accessory");
        env->server.on("GET", "/products", Reply::json(page(1, 3)));
        navigator = new nav::Navigator();
        // true picks the embedded form. tab picks the tab that opens first.
        auto *tabs = new ProductsTabs(true, tab);
        navigator->push(tabs);
        testing::showInWindow(navigator, 412, 915);
        QVERIFY(testing::waitUntil([&] { return done(tabs->list(tab)); }));
        QVERIFY(testing::settle());
        tabs->list(tab)->setFilter(stock_list::StockFilter::low);
        // Counts only this tab's list requests in the log, so a load of the other tab cannot
        // satisfy the wait.
        auto asked = [this, &type] {
            int n = 0;
            for (const fake::Request &r : env->server.log())
                n += r.path == QLatin1String("/products") &&
                     r.queryValue(QStringLiteral("type")) == type;
            return n;
        };
        QCOMPARE(asked(), 1);
        // The refresh button belongs to the tabs widget, not to the list.
        auto *refresh = testing::find<QToolButton>(tabs, "refreshButton");
        QVERIFY(refresh && refresh->isVisible());
        if (byKey) {
            // F5 is sent to the tab bar while it has focus.
            tabs->tabBar()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(tabs->tabBar(), Qt::Key_F5);
        } else {
            QTest::mouseClick(refresh, Qt::LeftButton);
        }
        // Exactly one more request for this type, after which the filter is still low and the
        // three rows are back.
        QVERIFY(testing::waitUntil([&] { return asked() == 2; }));
        QVERIFY(testing::waitUntil([&] { return done(tabs->list(tab)); }));
        QCOMPARE(tabs->list(tab)->filter(), stock_list::StockFilter::low);
        QCOMPARE(tabs->list(tab)->items().size(), 3);
    }
};

// QtTest's macro supplies main(), which creates the application and runs every private slot as a
// test.
QTEST_MAIN(TestStockList)
#include "tst_stock_list.moc"
