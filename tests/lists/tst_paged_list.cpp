// The server-paged list over real HTTP against the fake server: paging by scrolling, the
// search debounce, empty and error views, reloads, and replies of superseded queries.

#include "base/format.h"
#include "base/record_model.h"
#include "components/card_list.h"
#include "components/desk_table.h"
#include "components/error_view.h"
#include "components/table_view.h"
#include "kit/paged_list.h"
#include "kit/paged_model.h"
#include "testing.h"
#include "ui/notices.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Builds rows with ids from..from+count-1 and "no" set to prefix and id; rows(21, 20) gives ids 21
// to 40, "Bill 21" to "Bill 40".
json::array rows(int from, int count, const char *prefix = "Bill")
{
    json::array out;
    for (int i = from; i < from + count; ++i)
        out.push_back(json::object{
            {"id", i},
            {"no", json::js(QStringLiteral("%1 %2").arg(QLatin1String(prefix)).arg(i))}});
    return out;
}

// A paged route: "per" rows per page, "last" pages.
fake::Handler pages(int per, int last)
{
    // Page p holds ids (p-1)*per+1 to p*per; with pages(20, 3), page 2 holds 21 to 40. The last
    // page stays the same whatever page is asked for.
    return [per, last](const fake::Request &r) {
        // A missing, zero or non-numeric page reads as page 1.
        const int page = qMax(1, r.queryValue(QStringLiteral("page")).toInt());
        return Reply::json(json::object{{"data", rows((page - 1) * per + 1, per)},
                                        {"current_page", page},
                                        {"last_page", last}});
    };
}

// Each card is a label named after its row id; the fixed height makes the list's total height, and
// so its scroll range, predictable.
PagedList::ItemBuilder rowOf(int height = 80)
{
    return [height](QWidget *, const json::object &item, std::function<void()>) {
        auto *l = new QLabel(common::str(item, "no"));
        l->setObjectName(QStringLiteral("row_") + common::str(item, "id"));
        l->setFixedHeight(height);
        return l;
    };
}

// Two columns of a bill table: its number and an amount that sorts by value.
table::Columns billColumns()
{
    // Both columns read from the rows that rows() builds.
    return {
        {.key = QStringLiteral("no"),
         .title = QStringLiteral("Bill No"),
         .flex = 2,
         .cell = [](const table::Record &r) -> table::Cell {
             return {.text = common::str(r, "no")};
         }},
        {.key = QStringLiteral("id"),
         .title = QStringLiteral("Id"),
         .kind = table::Kind::Money,
         .flex = 1,
         .cell = [](const table::Record &r) -> table::Cell {
             // Shown as text, but sortValue below gives the number, so a sort on this column
             // compares ids as numbers, not as text.
             return {.text = common::str(r, "id")};
         },
         .sortValue = [](const table::Record &r) -> QVariant { return common::numOf(r, "id"); }}};
}

QStringList shownTitles(PagedList *list)
{
    QStringList out;
    // Only row widgets that are labels count; the titles come in the order rows() returns them.
    for (QWidget *w : list->rows())
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
    return out;
}

void scrollToEnd(PagedList *list)
{
    // Lets pending layout run first, so the scroll bar's maximum reflects the rows already added.
    QCoreApplication::processEvents();
    QScrollBar *bar = list->scrollArea()->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace

class TestPagedList : public QObject {
    Q_OBJECT
    testing::Env env;

    // The default 412×915 is a phone-sized window, which gives the card look; the table tests pass
    // a wider size.
    PagedList *show(PagedList::Options o, int width = 412, int height = 915)
    {
        auto *list = new PagedList(std::move(o));
        testing::showInWindow(list, width, height);
        return list;
    }

private Q_SLOTS:
    void init() { env->reset(); }

    void bareListIsOneWholePage()
    {
        // A bare array has no page numbers, so the list treats it as one whole page.
        env->server.on("GET", "/sales", Reply::json(rows(1, 30)));
        auto *list = show({.path = QStringLiteral("/sales"), .itemBuilder = rowOf()});
        QVERIFY(testing::waitUntil([&] { return list->items().size() == 30; }));
        QCOMPARE(list->page(), 1);
        QCOMPARE(list->lastPage(), 1);
        scrollToEnd(list);
        QVERIFY(testing::settle());
        // Scrolling to the end asked for nothing, because page 1 is also the last page.
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        const fake::Request r = env->server.last();
        // The first request carries only the page number, with no other parameters.
        QCOMPARE(r.rawQuery, QByteArray("page=1"));
    }

    void scrollingNearTheEndLoadsTheNextPages()
    {
        env->server.on("GET", "/sales", pages(20, 3));
        // The empty "from" parameter is expected to be left out of the request, while "type" is
        // sent on every page.
        auto *list = show({.path = QStringLiteral("/sales"),
                           .params = json::object{{"type", "retail"}, {"from", ""}},
                           .itemBuilder = rowOf()});
        // The first page's 20 rows of 80 px are taller than the 915 px window, so there is room to
        // scroll.
        QVERIFY(testing::waitUntil([&] { return list->items().size() == 20; }));
        // A full first page does not load the next one by itself.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        // Scrolling to within 300 pixels of the end does.
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        // The range follows the layout, which may not have run yet on a loaded machine.
        QVERIFY(testing::waitUntil([&] {
            // 250 px from the end is within the 300 px the comment above names, so page 2 is asked
            // for.
            bar->setValue(bar->maximum() - 250);
            return list->items().size() == 40;
        }));
        QVERIFY(testing::waitUntil([&] {
            // Scrolling to the very end loads page 3, the last.
            scrollToEnd(list);
            return list->items().size() == 60;
        }));
        // A further scroll to the end, once on the last page, must send nothing, which the count
        // of three checks.
        scrollToEnd(list);
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/sales"), 3);
        const auto sent = env->server.requests("GET", "/sales");
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(sent.at(i).queryValue(QStringLiteral("page")), QString::number(i + 1));
            QCOMPARE(sent.at(i).queryValue(QStringLiteral("type")), QStringLiteral("retail"));
            // An empty parameter is never sent, and a list that is not searchable sends no "q".
            QVERIFY(!sent.at(i).hasQuery(QStringLiteral("from")));
            QVERIFY(!sent.at(i).hasQuery(QStringLiteral("q")));
        }
        QCOMPARE(common::str(list->items().first(), "no"), QStringLiteral("Bill 1"));
        // Only the cards near the view are built: at the end, the last one.
        QCOMPARE(shownTitles(list).last(), QStringLiteral("Bill 60"));
        // Cards are built only near the visible part, so fewer than 60 exist even though 60 items
        // are loaded.
        QVERIFY(list->rows().size() < 60);
        QCOMPARE(list->page(), 3);
    }

    void scrollingFarFromTheEndLoadsNothing()
    {
        env->server.on("GET", "/sales", pages(20, 3));
        auto *list = show({.path = QStringLiteral("/sales"), .itemBuilder = rowOf()});
        QVERIFY(testing::waitUntil([&] { return list->items().size() == 20; }));
        QScrollBar *bar = list->scrollArea()->verticalScrollBar();
        // Waits until the range is large enough that the value set below really lands 400 px from
        // the end, beyond the 300 px threshold.
        QVERIFY(testing::waitUntil([&] { return bar->maximum() > 400; }));
        bar->setValue(bar->maximum() - 400);
        QCoreApplication::processEvents();
        // Still only the first page's request.
        QCOMPARE(env->server.count("GET", "/sales"), 1);
    }

    // A first page that leaves the view half empty keeps loading until the rows fill it.
    void shortPagesKeepLoadingUntilTheViewIsFull()
    {
        env->server.on("GET", "/stock", pages(2, 3));
        // Pages of 2 rows of 40 px: one page is 80 px in an 820 px window, far from filling it.
        auto *list = show({.path = QStringLiteral("/stock"), .itemBuilder = rowOf(40)}, 1366, 820);
        QVERIFY(testing::waitUntil([&] { return list->rows().size() == 6; }));
        QVERIFY(testing::waitUntil([&] { return !list->isLoading(); }));
        // The list asked for pages 2 and 3 by itself and stopped at the last page; without
        // scrolling, the bar stays at the top.
        QCOMPARE(env->server.count("GET", "/stock"), 3);
        QCOMPARE(list->page(), 3);
        QCOMPARE(list->scrollArea()->verticalScrollBar()->value(), 0);
    }

    // Each row gives a raw body and the page and last page the list should end up with: numbers
    // sent as text are read as numbers, page 0 becomes 1, a missing last page takes the current
    // page, and entries that are not objects are dropped, leaving only {"id":1}.
    void missingPageNumbersMeanOneWholePage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("last");
        QTest::newRow("no numbers") << QByteArray(R"({"data":[{"id":1}]})") << 1 << 1;
        QTest::newRow("no last page")
            << QByteArray(R"({"data":[{"id":1}],"current_page":2})") << 2 << 2;
        QTest::newRow("numeric text")
            << QByteArray(R"({"data":[{"id":1}],"current_page":"1","last_page":"1"})") << 1 << 1;
        QTest::newRow("zero page")
            << QByteArray(R"({"data":[{"id":1}],"current_page":0})") << 1 << 1;
        QTest::newRow("data null") << QByteArray(R"({"data":null,"current_page":1})") << 1 << 1;
        QTest::newRow("non-map rows dropped")
            << QByteArray(R"({"data":[1,"x",{"id":1},null],"current_page":1})") << 1 << 1;
    }
    void missingPageNumbersMeanOneWholePage()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, page);
        QFETCH(int, last);
        // A raw reply sends the body bytes exactly as written, including the malformed cases.
        env->server.on("GET", "/parties", Reply::raw(200, body, "application/json"));
        auto *list = show({.path = QStringLiteral("/parties"), .itemBuilder = rowOf()});
        QVERIFY(testing::waitUntil(
            [&] { return env->server.count("GET", "/parties") == 1 && !list->isLoading(); }));
        QCOMPARE(list->page(), page);
        QCOMPARE(list->lastPage(), last);
        // One item when the body holds an {"id":1} row; none for "data": null.
        QCOMPARE(list->items().size(), body.contains("\"id\"") ? 1 : 0);
        // In every case the page is also the last page, so scrolling to the end sends nothing.
        scrollToEnd(list);
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/parties"), 1);
    }

    void typingIsSearchedOnceAfterAPause()
    {
        env->server.on("GET", "/sales", Reply::json(rows(1, 2)));
        auto *list = show({.path = QStringLiteral("/sales"),
                           .itemBuilder = rowOf(),
                           .searchable = true,
                           .hint = QStringLiteral("Search invoice or customer")});
        QVERIFY(testing::waitUntil([&] { return list->rows().size() == 2; }));
        QCOMPARE(list->searchBox()->placeholderText(),
                 QStringLiteral("Search invoice or customer"));
        // The first page's request is cleared from the log so that only search requests are
        // counted.
        env->server.clearLog();
        QVERIFY(list->searchTimer()->isSingleShot());
        // A single-shot timer of 400 ms is the pause: each keystroke restarts it, and only its
        // timeout searches.
        QCOMPARE(list->searchTimer()->interval(), 400);
        QTest::keyClicks(list->searchBox(), QStringLiteral("ram"));
        // Nothing is sent while the user is typing.
        QVERIFY(list->searchTimer()->isActive());
        // Nothing has been sent yet: the timer is still running.
        QCOMPARE(env->server.count("GET", "/sales"), 0);
        // The pause ends: one request for the whole text.
        QSignalSpy finished(list, &PagedList::pageFinished);
        // Fires the timer now instead of waiting out the 400 ms.
        QVERIFY(testing::fire(list->searchTimer()));
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        // One request with the whole text, starting again from page 1.
        QCOMPARE(env->server.last().queryValue(QStringLiteral("q")), QStringLiteral("ram"));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(list->q(), QStringLiteral("ram"));

        // Blanks only: the list starts over without "q".
        list->searchBox()->clear();
        // Blanks only: the search is trimmed to nothing, so "q" is left out and q() is empty.
        QTest::keyClicks(list->searchBox(), QStringLiteral("   "));
        QVERIFY(testing::fire(list->searchTimer()));
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        QVERIFY(!env->server.last().hasQuery(QStringLiteral("q")));
        QCOMPARE(list->q(), QString());
    }

    void sameQueryDoesNotReloadAChangedOneDoes()
    {
        env->server.on("GET", "/sales", Reply::json(rows(1, 2)));
        // The same dates are given again below, so only the later change of "from" differs.
        const json::object params{{"from", "2025-01-01"}, {"to", "2025-01-31"}};
        auto *list = show({.path = QStringLiteral("/sales"),
                           .params = params,
                           .itemBuilder = rowOf(),
                           .searchable = true});
        QVERIFY(testing::waitUntil([&] { return list->rows().size() == 2; }));
        // setQ only stores the text; as the count below shows, it sends nothing by itself.
        list->setQ(QStringLiteral("Asha"));
        // Equal path and parameters: nothing is reloaded.
        list->setQuery(QStringLiteral("/sales"),
                       json::object{{"from", "2025-01-01"}, {"to", "2025-01-31"}});
        QVERIFY(testing::settle());
        // Still only the first load: neither setQ nor the unchanged query sent a request.
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        QSignalSpy finished(list, &PagedList::pageFinished);
        // A changed "from" date reloads from page 1.
        list->setQuery(QStringLiteral("/sales"),
                       json::object{{"from", "2025-01-05"}, {"to", "2025-01-31"}});
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        const fake::Request r = env->server.last();
        QCOMPARE(r.queryValue(QStringLiteral("from")), QStringLiteral("2025-01-05"));
        QCOMPARE(r.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        // The search text survives a change of parameters.
        QCOMPARE(r.queryValue(QStringLiteral("q")), QStringLiteral("Asha"));
    }

    void emptyFirstPageShowsTheEmptyView()
    {
        // An empty array as the first page has no rows to show.
        env->server.on("GET", "/tickets", Reply::json(json::array{}));
        auto *list = show({.path = QStringLiteral("/tickets"),
                           .itemBuilder = rowOf(),
                           .emptyText = QStringLiteral("No tickets yet")});
        QVERIFY(testing::waitUntil([&] { return list->shownView() == QLatin1String("empty"); }));
        QCOMPARE(testing::find<QLabel>(list, QStringLiteral("emptyText"))->text(),
                 QStringLiteral("No tickets yet"));
        QCOMPARE(testing::find<QLabel>(list, QStringLiteral("emptyHint"))->text(),
                 QStringLiteral("Pull down to refresh"));
        // The desktop stand-in for pulling down.
        QSignalSpy finished(list, &PagedList::pageFinished);
        // The refresh button repeats the first-page request, giving two requests for the route in
        // all.
        testing::find<QPushButton>(list, QStringLiteral("emptyRefresh"))->click();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        QCOMPARE(env->server.count("GET", "/tickets"), 2);
    }

    void failedFirstPageShowsErrorAndRetryLoadsAgain()
    {
        // The first page fails, so there are no rows to keep and the error view replaces the list.
        env->server.on("GET", "/sales", Reply::error(500, QStringLiteral("Server error")));
        auto *list = show({.path = QStringLiteral("/sales"), .itemBuilder = rowOf()});
        QVERIFY(testing::waitUntil([&] { return list->shownView() == QLatin1String("error"); }));
        auto *view = testing::find<ErrorView>(list, QStringLiteral("errorView"));
        QVERIFY(view);
        QCOMPARE(view->message(), QStringLiteral("Server error"));
        // The route is switched before Retry so the retried request gets three rows.
        env->server.on("GET", "/sales", Reply::json(rows(1, 3)));
        view->retryButton()->click();
        QVERIFY(testing::waitUntil([&] { return list->rows().size() == 3; }));
        QCOMPARE(list->shownView(), QStringLiteral("list"));
        // A successful load clears the error.
        QVERIFY(!list->error());
    }

    void failedLaterPageKeepsTheRowsAndTriesAgainOnScroll()
    {
        int calls = 0;
        // Only the second request fails, and only if it asks for page 2; any later page-2 request
        // succeeds.
        env->server.on("GET", "/sales", [&](const fake::Request &r) {
            ++calls;
            const int page = r.queryValue(QStringLiteral("page")).toInt();
            if (page == 2 && calls == 2)
                return Reply::error(502, QStringLiteral("Bad gateway"));
            return Reply::json(json::object{
                {"data", rows((page - 1) * 20 + 1, 20)}, {"current_page", page}, {"last_page", 2}});
        });
        auto *list = show({.path = QStringLiteral("/sales"), .itemBuilder = rowOf()});
        QVERIFY(testing::waitUntil([&] { return list->items().size() == 20; }));
        QSignalSpy finished(list, &PagedList::pageFinished);
        // The scroll range follows the layout, which may not have run yet on a loaded machine:
        // scroll until the next page is asked for, then no more.
        QVERIFY(testing::waitUntil([&] {
            // Scrolls only while the list is idle and no page has finished, so the failing page 2
            // is asked for once and not again inside this loop.
            if (!list->isLoading() && finished.isEmpty())
                scrollToEnd(list);
            return finished.size() == 1;
        }));
        // The failure is kept as the error, but the 20 rows, the list view and page 1 all stay.
        QVERIFY(list->error());
        QCOMPARE(list->items().size(), 20);
        QCOMPARE(list->shownView(), QStringLiteral("list"));
        QCOMPARE(list->page(), 1);
        // Back to the top first, so the scrolls to the end below are real changes of value: a
        // scroll bar emits no change when set to the value it already has.
        list->scrollArea()->verticalScrollBar()->setValue(0);
        QVERIFY(testing::waitUntil([&] {
            scrollToEnd(list);
            return list->items().size() == 40;
        }));
        // Three requests: page 1, the failed page 2 and the successful retry of page 2.
        QCOMPARE(env->server.count("GET", "/sales"), 3);
    }

    // A reload while a page is on its way: the old query's rows never show.
    void replyOfASupersededQueryIsDropped()
    {
        fake::Gate old;
        // Only a request with q=new is answered at once; any other is held until the gate is
        // released.
        env->server.on("GET", "/sales", [old](const fake::Request &r) {
            if (r.queryValue(QStringLiteral("q")) == QLatin1String("new"))
                return Reply::json(rows(100, 2, "New"));
            return Reply::json(rows(1, 5, "Old")).held(old);
        });
        // Built, and the spy attached, before the window shows the list, so the first page's
        // result cannot be missed.
        auto *list = new PagedList(
            {.path = QStringLiteral("/sales"), .itemBuilder = rowOf(), .searchable = true});
        QSignalSpy finished(list, &PagedList::pageFinished);
        testing::showInWindow(list);
        // The first query's request is now held at the server.
        QVERIFY(old.waitForArrival());
        list->setQ(QStringLiteral("new"));
        list->reload();
        // The new query's reply comes first and counts.
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        // The first argument of pageFinished is true for a reply that was taken into the list.
        QCOMPARE(finished.at(0).at(0).toBool(), true);
        QCOMPARE(shownTitles(list),
                 (QStringList{QStringLiteral("New 100"), QStringLiteral("New 101")}));
        // Then the old one arrives and is dropped.
        old.release();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        // The dropped reply still reports a finished page, with false as its first argument.
        QCOMPARE(finished.at(1).at(0).toBool(), false);
        QCOMPARE(shownTitles(list),
                 (QStringList{QStringLiteral("New 100"), QStringLiteral("New 101")}));
        QVERIFY(!list->isLoading());
        // Only the new query's two items are held; none of the five old ones were added.
        QCOMPARE(list->items().size(), 2);
    }

    void reloadFromARowAndByF5StartOver()
    {
        // Held by the builder, not by this function: the list outlives the test until the next
        // one begins, and may make cards meanwhile.
        auto rowReload = std::make_shared<std::function<void()>>();
        env->server.on("GET", "/sales", pages(20, 2));
        // Each built card stores the reload function it was given, so the test can call it as a
        // card would.
        auto *list = show({.path = QStringLiteral("/sales"),
                           .itemBuilder = [rowReload](QWidget *c, const json::object &item,
                                                      std::function<void()> reload) {
                               *rowReload = reload;
                               return rowOf()(c, item, reload);
                           }});
        QVERIFY(testing::waitUntil([&] { return list->items().size() == 20; }));
        // Loads page 2 too, so starting over can be seen to drop it again.
        QVERIFY(testing::waitUntil([&] {
            scrollToEnd(list);
            return list->items().size() == 40;
        }));
        QSignalSpy finished(list, &PagedList::pageFinished);
        (*rowReload)();
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        // The card's reload goes back to page 1 and keeps only its 20 items.
        QCOMPARE(list->items().size(), 20);
        QCOMPARE(env->server.last().queryValue(QStringLiteral("page")), QStringLiteral("1"));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_F5);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        // Four requests: pages 1 and 2, the card's reload and the F5 reload, both of page 1.
        QCOMPARE(env->server.count("GET", "/sales"), 4);
        QCOMPARE(env->server.last().queryValue(QStringLiteral("page")), QStringLiteral("1"));
    }

    void wideWindowsGiveTheTableLook_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("table");
        // A 412 px window gives the cards and a 1366 px one the table.
        QTest::newRow("phone") << 412 << false;
        QTest::newRow("desktop") << 1366 << true;
    }
    void wideWindowsGiveTheTableLook()
    {
        QFETCH(int, width);
        QFETCH(bool, table);
        // Both looks read the same three rows from one request.
        env->server.on("GET", "/purchases", Reply::json(rows(1, 3)));
        auto *list = show({.path = QStringLiteral("/purchases"),
                           .itemBuilder = rowOf(),
                           .columns = billColumns()},
                          width, 800);
        QVERIFY(testing::waitUntil([&] { return list->items().size() == 3; }));
        QCOMPARE(list->isTableLook(), table);
        // With columns given, the table exists in both looks; it is only shown in the wide one.
        QVERIFY(list->table());
        QCOMPARE(list->table()->isVisible(), table);
        // The table shows the model's rows without a widget per row; cards exist only when the
        // narrow look asked for them.
        QCOMPARE(list->table()->shownRows(), 3);
        // In the table look no card is built; in the card look one card per row.
        QCOMPARE(list->rows().size(), table ? 0 : 3);
        QCOMPARE(list->table()->textAt(2, QStringLiteral("no")), QStringLiteral("Bill 3"));

        // Crossing the width shows the other look; nothing is reset or built twice.
        QSignalSpy resets(list->model(), &QAbstractItemModel::modelReset);
        // Resizes across the width to the other look.
        list->window()->resize(table ? 412 : 1366, 800);
        QVERIFY(testing::waitUntil([&] { return list->isTableLook() != table; }));
        QCOMPARE(list->rows().size(), 3);
        // The cards are taken after the first switch to the card look, so the round trip below can
        // show they are reused.
        const QList<QWidget *> cards = list->rows();
        list->window()->resize(table ? 1366 : 412, 800);
        QVERIFY(testing::waitUntil([&] { return list->isTableLook() == table; }));
        list->window()->resize(table ? 412 : 1366, 800);
        QVERIFY(testing::waitUntil([&] { return list->isTableLook() != table; }));
        // The same card widgets: none were built again.
        QCOMPARE(list->rows(), cards);
        // Switching looks never resets the model, and no request beyond the first was sent.
        QCOMPARE(resets.size(), 0);
        QCOMPARE(list->table()->shownRows(), 3);
        QCOMPARE(env->server.count("GET", "/purchases"), 1);
    }

    // ---- The table look: the same paging into the model behind the table ----

    void tablePagesFillTheModelAsTheTableScrolls()
    {
        env->server.on("GET", "/sales", pages(30, 3));
        // Pages of 30 rows in a 1366×820 window, so the table look is used from the start.
        auto *list = show(
            {.path = QStringLiteral("/sales"), .itemBuilder = rowOf(), .columns = billColumns()},
            1366, 820);
        QVERIFY(list->isTableLook());
        QVERIFY(testing::waitUntil([&] { return list->model()->rowCount() == 30; }));
        QVERIFY(testing::waitUntil([&] { return !list->isLoading(); }));
        // Lets any pending fetch request be handled before counting.
        QCoreApplication::processEvents();
        // A first page taller than the view asks for nothing more by itself.
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        DeskTable *table = list->table();
        // Sorted meanwhile: new pages take their places in the sorted rows.
        table->sortBy(QStringLiteral("id"), Qt::DescendingOrder);
        QScrollBar *bar = table->view()->verticalScrollBar();
        QVERIFY(testing::waitUntil([&] {
            // 250 px from the end, within reach of the next page, as in the card look.
            bar->setValue(bar->maximum() - 250);
            return list->model()->rowCount() == 60;
        }));
        QVERIFY(testing::waitUntil([&] {
            bar->setValue(bar->maximum());
            return list->model()->rowCount() == 90;
        }));
        QVERIFY(testing::waitUntil([&] { return !list->isLoading(); }));
        // A final scroll to the end on the last page must send nothing.
        bar->setValue(bar->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(env->server.count("GET", "/sales"), 3);
        const auto sent = env->server.requests("GET", "/sales");
        for (int i = 0; i < 3; ++i)
            QCOMPARE(sent.at(i).queryValue(QStringLiteral("page")), QString::number(i + 1));
        QCOMPARE(table->shownRows(), 90);
        // After sorting, ids 1 to 90 descend: row 0 is Bill 90 and row 89 is Bill 1, so pages 2
        // and 3 were placed into the sorted order, not appended.
        QCOMPARE(table->textAt(0, QStringLiteral("no")), QStringLiteral("Bill 90"));
        QCOMPARE(table->textAt(89, QStringLiteral("no")), QStringLiteral("Bill 1"));
        QVERIFY(list->rows().isEmpty()); // no card was built
    }

    void tableOfShortPagesKeepsLoadingUntilFull()
    {
        // Pages of 2 rows cannot fill an 820 px table, so loading goes on by itself up to the last
        // page.
        env->server.on("GET", "/stock", pages(2, 3));
        auto *list = show(
            {.path = QStringLiteral("/stock"), .itemBuilder = rowOf(), .columns = billColumns()},
            1366, 820);
        QVERIFY(testing::waitUntil([&] { return list->model()->rowCount() == 6; }));
        QVERIFY(testing::waitUntil([&] { return !list->isLoading(); }));
        QCOMPARE(env->server.count("GET", "/stock"), 3);
        QCOMPARE(list->page(), 3);
        // On the last page the model reports nothing more to fetch for the root index.
        QVERIFY(!list->model()->canFetchMore({}));
    }

    // Two queries on the way at once, answered in either order: the rows are the latest
    // query's, and the other reply is dropped.
    void tableShowsOnlyTheLatestQuery_data()
    {
        QTest::addColumn<bool>("newerFirst");
        QTest::newRow("older query answers first") << false;
        QTest::newRow("newer query answers first") << true;
    }
    void tableShowsOnlyTheLatestQuery()
    {
        QFETCH(bool, newerFirst);
        fake::Gate gate;
        // Both queries are held by one gate and let through one at a time by index.
        env->server.on("GET", "/sales", [gate](const fake::Request &r) {
            if (r.queryValue(QStringLiteral("q")) == QLatin1String("new"))
                return Reply::json(rows(100, 2, "New")).held(gate);
            return Reply::json(rows(1, 5, "Old")).held(gate);
        });
        auto *list = new PagedList({.path = QStringLiteral("/sales"),
                                    .itemBuilder = rowOf(),
                                    .searchable = true,
                                    .columns = billColumns()});
        QSignalSpy finished(list, &PagedList::pageFinished);
        // The list is not shown yet, and both reloads are called directly, so two requests go out
        // before either can be answered.
        list->reload(); // the first query goes out
        list->setQ(QStringLiteral("new"));
        list->reload(); // the second, before any reply can have come
        testing::showInWindow(list, 1366, 820);
        // Waits until both requests have reached the server.
        QVERIFY(gate.waitForArrival(2));
        // The order of arrival is not fixed, so the held request that carries q=new is looked up
        // by its index.
        const int newer =
            gate.request(0).queryValue(QStringLiteral("q")) == QLatin1String("new") ? 0 : 1;
        const int older = 1 - newer;
        gate.release(newerFirst ? newer : older);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 1; }));
        // Only a reply for the newer query is taken; when the older one answers first it is
        // dropped.
        QCOMPARE(finished.at(0).at(0).toBool(), newerFirst); // an older reply is dropped
        gate.release(newerFirst ? older : newer);
        QVERIFY(testing::waitUntil([&] { return finished.size() == 2; }));
        QCOMPARE(env->server.count("GET", "/sales"), 2);
        int dropped = 0;
        for (const auto &signal : finished)
            dropped += signal.at(0).toBool() ? 0 : 1;
        // Exactly one of the two replies is dropped, in either order.
        QCOMPARE(dropped, 1);
        // The table ends up with the two "New" rows only.
        QCOMPARE(list->table()->shownRows(), 2);
        QCOMPARE(list->table()->textAt(0, QStringLiteral("no")), QStringLiteral("New 100"));
        QCOMPARE(list->table()->textAt(1, QStringLiteral("no")), QStringLiteral("New 101"));
        QVERIFY(!list->isLoading());
    }

    void tableErrorShowsRetryAndALaterFailureKeepsTheRows()
    {
        env->server.on("GET", "/sales", Reply::error(500, QStringLiteral("Server error")));
        auto *list = show(
            {.path = QStringLiteral("/sales"), .itemBuilder = rowOf(), .columns = billColumns()},
            1366, 820);
        // A failed first page in the table look shows the error view, and the table is hidden.
        QVERIFY(testing::waitUntil([&] { return list->shownView() == QLatin1String("error"); }));
        auto *view = testing::find<ErrorView>(list, QStringLiteral("errorView"));
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->message(), QStringLiteral("Server error"));
        QVERIFY(!list->table()->isVisible());

        // Retry: the first page comes; the second fails once and leaves the rows alone.
        int secondPages = 0;
        // Holds the failing page-2 reply so the test can attach its observer before the failure is
        // delivered.
        fake::Gate failing;
        env->server.on("GET", "/sales", [&](const fake::Request &r) {
            const int page = r.queryValue(QStringLiteral("page")).toInt();
            // Only the first page-2 request fails; any later one succeeds.
            if (page == 2 && ++secondPages == 1)
                return Reply::error(502, QStringLiteral("Bad gateway")).held(failing);
            return Reply::json(json::object{
                {"data", rows((page - 1) * 30 + 1, 30)}, {"current_page", page}, {"last_page", 2}});
        });
        view->retryButton()->click();
        QVERIFY(testing::waitUntil([&] { return list->model()->rowCount() == 30; }));
        QVERIFY(list->table()->isVisible());
        QCOMPARE(list->shownView(), QStringLiteral("list"));
        // The second page is asked for by scrolling to the end, or already by the table filling
        // its height (which depends on when the layout ran).
        QScrollBar *bar = list->table()->view()->verticalScrollBar();
        QVERIFY(testing::waitUntil([&] {
            // Scrolls only before page 2 has arrived, while the list is idle and has a range to
            // scroll, so at most one page-2 request goes out.
            if (failing.arrived() == 0 && !list->isLoading() && bar->maximum() > 0)
                bar->setValue(bar->maximum());
            return failing.arrived() == 1;
        }));
        // The list as the failure leaves it, read when it reports the page.
        struct {
            // Filled in from the first pageFinished after the release, so later scrolls cannot
            // change what is checked.
            bool seen = false, error = false, more = true;
            int rows = -1;
            QString view;
        } failed;
        QObject scope; // the connection ends with this test
        // The lambda captures this test's locals by reference, so it must not run once they are
        // gone.
        connect(list, &PagedList::pageFinished, &scope, [&] {
            // std::exchange sets seen and returns its old value, so only the first report is
            // recorded.
            if (!std::exchange(failed.seen, true))
                failed = {true, list->error() != nullptr, list->model()->canFetchMore({}),
                          list->model()->rowCount(), list->shownView()};
        });
        failing.release();
        QVERIFY(testing::waitUntil([&] { return failed.seen; }));
        QVERIFY(failed.error);
        // The failure leaves the 30 rows of page 1 and the list view.
        QCOMPARE(failed.rows, 30);
        QCOMPARE(failed.view, QStringLiteral("list"));
        // The failed page is not asked for again by itself...
        QVERIFY(!failed.more);
        // ...but the next scroll towards the end asks again.
        QVERIFY(testing::waitUntil([&] {
            // Setting one below the maximum and then the maximum gives a real change of value on
            // each pass, even when the bar is already at the end.
            bar->setValue(bar->maximum() - 1);
            bar->setValue(bar->maximum());
            return list->model()->rowCount() == 60;
        }));
        // Four requests: the failed first load, page 1 on retry, the failed page 2 and page 2
        // again.
        QCOMPARE(env->server.count("GET", "/sales"), 4);
    }

    // Without columns the list keeps its cards in every width.
    void noColumnsKeepsCardsWhenWide()
    {
        env->server.on("GET", "/purchases", Reply::json(rows(1, 2)));
        // Wide enough for the table look, but no columns are given.
        auto *list =
            show({.path = QStringLiteral("/purchases"), .itemBuilder = rowOf()}, 1366, 800);
        QVERIFY(testing::waitUntil([&] { return list->rows().size() == 2; }));
        QVERIFY(!list->isTableLook());
        // Without columns no table is ever made, so table() is null.
        QVERIFY(!list->table());
    }
};

QTEST_MAIN(TestPagedList)
#include "tst_paged_list.moc"
