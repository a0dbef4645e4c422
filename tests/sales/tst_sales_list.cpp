// The sales list over real HTTP against the fake server: the first page and its query, period
// chips, search, paging, the narrow card and the wide table row, and opening a bill.

#include "base/format.h"
#include "base/record_model.h"
#include "components/bill_card.h"
#include "components/card_list.h"
#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/status_chip.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "kit/paged_list.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/sale_tile.h"
#include "screens/sales/sales_list_screen.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <iterator>

using fake::Reply;

namespace {

// Builds one sale record as the list endpoint sends it: a paid bill with nothing due, numbered
// "SM/" plus the id, so listed(7) gives "SM/7". Each key in extra replaces or adds to these
// defaults. A test can set a key to null so the screen has to fall back to another key.
json::object listed(int id, json::object extra = {})
{
    json::object s{{"id", id},
                   {"invoice_no", json::js(QStringLiteral("SM/%1").arg(id))},
                   {"invoice_date", "2025-03-05"},
                   {"status", "paid"},
                   {"customer", json::object{{"name", "Priya Kulkarni"}, {"mobile", "9890456712"}}},
                   {"total", 19198},
                   {"due", 0}};
    // Later keys win. A null in extra replaces the default value rather than removing the key.
    for (const auto &kv : extra)
        s[kv.key()] = kv.value();
    return s;
}

// Returns a handler that serves per rows on every page and reports last as last_page. Ids are
// page*100+i, so pages(2, 1) answers page 1 with ids 100 and 101. That is why the tap test
// registers /sales/100.
fake::Handler pages(int per, int last)
{
    return [per, last](const fake::Request &r) {
        // A missing or non-numeric page reads as 0 through toInt, and max turns that into page 1.
        const int page = std::max(1, r.queryValue(QStringLiteral("page")).toInt());
        json::array data;
        for (int i = 0; i < per; ++i)
            data.push_back(listed(page * 100 + i));
        return Reply::json(
            json::object{{"data", data}, {"current_page", page}, {"last_page", last}});
    };
}

// Reads a cell by its shown row. The lookup goes through modelRow because sorting reorders the
// shown rows; after a header click, reading the model row directly would return another sale.
table::Cell cellOf(DeskTable *table, int shownRow, const QString &key)
{
    return table->model()->cell(table->modelRow(shownRow), table->model()->columnOf(key));
}

} // namespace

// Each test drives a real SalesListScreen against the fake server held in env. init empties the
// server and pins today, so period chips give fixed dates.
class TestSalesList : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set by open so a test can later inspect the top screen and go back.
    nav::Navigator *navigator = nullptr;

    // The default 412 by 915 is a phone size and gives cards; tests pass 1366 by 820 for the table
    // look. open returns only after at least one GET /sales has been logged and the list has
    // stopped loading, so the first page is already in place.
    SalesListScreen *open(int width = 412, int height = 915)
    {
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, width, height);
        auto *screen = new SalesListScreen(false);
        navigator->push(screen);
        // The lambda is called at once because QVERIFY returns from the enclosing function on
        // failure. Here that function returns void, while open itself must return a pointer.
        [&] {
            QVERIFY(testing::waitUntil([&] {
                return env->server.count("GET", "/sales") > 0 && !screen->list()->isLoading();
            }));
        }();
        return screen;
    }

private Q_SLOTS:
    // Pins today to 10 Jan 2025; every expected from/to date in the period tests is counted from
    // it.
    void init()
    {
        env->reset();
        DatePresets::setToday(QDate(2025, 1, 10));
    }
    // Undoes the date pinned in init.
    void cleanup() { DatePresets::setToday(std::nullopt); }

    // Cases for the customer name, in order of preference. A customer map's name wins over
    // customer_name. A map without a name gives an empty string, not the flat name. A null
    // customer falls back to customer_name. An empty or absent name shows "Walk-in".
    void customerOf_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("name");
        QTest::newRow("customer map") << R"({"customer": {"name": "Aarav"}, "customer_name": "X"})"
                                      << "Aarav";
        QTest::newRow("map without name")
            << R"({"customer": {"mobile": "98"}, "customer_name": "X"})"
            << "";
        QTest::newRow("null customer, flat name")
            << R"({"customer": null, "customer_name": "Sneha"})"
            << "Sneha";
        QTest::newRow("nothing") << R"({"customer": null, "customer_name": ""})"
                                 << "Walk-in";
        QTest::newRow("no keys") << R"({})"
                                 << "Walk-in";
    }
    void customerOf()
    {
        QFETCH(QString, sale);
        QFETCH(QString, name);
        QCOMPARE(sales::customerOf(json::parse(sale).as_object()), name);
    }

    // Order of preference for the bill number: invoice_no, then number, then "#" followed by the
    // id.
    void billNo_data()
    {
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("invoice_no") << R"({"id": 9, "invoice_no": "SM/1", "number": "N"})"
                                    << "SM/1";
        QTest::newRow("number") << R"({"id": 9, "number": "N-4"})"
                                << "N-4";
        QTest::newRow("id") << R"({"id": 9})"
                            << "#9";
    }
    void billNo()
    {
        QFETCH(QString, sale);
        QFETCH(QString, shown);
        QCOMPARE(sales::billNoOf(json::parse(sale).as_object()), shown);
    }

    // With the "all" chip selected, the first request carries only page=1: no period and no
    // search. The test also checks that the search box takes focus and that F5 in it reloads page
    // 1.
    void firstPageHasNoPeriod()
    {
        env->server.on("GET", "/sales", pages(3, 1));
        SalesListScreen *screen = open();
        const fake::Request first = env->server.requests("GET", "/sales").first();
        QCOMPARE(first.rawQuery, QByteArray("page=1"));
        QCOMPARE(screen->list()->rows().size(), 3);
        QVERIFY(screen->presets()->chip(QStringLiteral("all"))->isSelected());
        // The user types the search first.
        QVERIFY(testing::waitUntil([&] { return screen->list()->searchBox()->hasFocus(); }));
        // F5 from the box reloads the list.
        env->server.clearLog();
        // The log was cleared just before this, so a count of exactly one is the reload alone.
        QTest::keyClick(screen->list()->searchBox(), Qt::Key_F5);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales") == 1; }));
        QCOMPARE(env->server.last().queryValue("page"), QStringLiteral("1"));
    }

    // Expected dates come from the pinned today, 2025-01-10. "7days" covers today and the six days
    // before it, 04 to 10. "lastMonth" is the whole previous calendar month, which crosses the
    // year into December 2024.
    void periodChipsSetFromAndTo_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::newRow("today") << "today"
                               << "2025-01-10"
                               << "2025-01-10";
        QTest::newRow("7 days") << "7days"
                                << "2025-01-04"
                                << "2025-01-10";
        QTest::newRow("last month") << "lastMonth"
                                    << "2024-12-01"
                                    << "2024-12-31";
    }
    // A chip click sends a fresh request from page 1 with from and to set, and marks that chip
    // selected. Clicking "all" afterwards sends a request without either key.
    void periodChipsSetFromAndTo()
    {
        QFETCH(QString, chip);
        QFETCH(QString, from);
        QFETCH(QString, to);
        env->server.on("GET", "/sales", pages(2, 1));
        SalesListScreen *screen = open();
        env->server.clearLog();
        screen->presets()->chip(chip)->click();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales") == 1; }));
        const fake::Request r = env->server.last();
        QCOMPARE(r.queryValue("from"), from);
        QCOMPARE(r.queryValue("to"), to);
        QCOMPARE(r.queryValue("page"), QStringLiteral("1"));
        QVERIFY(screen->presets()->chip(chip)->isSelected());

        // "All" drops the period again.
        env->server.clearLog();
        screen->presets()->chip(QStringLiteral("all"))->click();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales") == 1; }));
        QVERIFY(!env->server.last().hasQuery("from"));
        QVERIFY(!env->server.last().hasQuery("to"));
    }

    // Ten rows a page over three pages, at height 600, so the rows overflow and the scroll bar
    // gets a range. The test checks that the search text and the today period both travel with the
    // first search request and with the next page.
    void searchAndPagingKeepThePeriod()
    {
        env->server.on("GET", "/sales", pages(10, 3));
        SalesListScreen *screen = open(412, 600);
        screen->presets()->chip(QStringLiteral("today"))->click();
        // The chip's own request must be logged before the log is cleared; otherwise it could be
        // counted as the search request below.
        QVERIFY(testing::waitUntil([&] { return env->server.last().hasQuery("from"); }));
        env->server.clearLog();
        QLineEdit *search = screen->list()->searchBox();
        search->setFocus();
        testing::type(search, QStringLiteral("9890"));
        // Fires the typing-pause timer directly instead of waiting out its interval.
        QVERIFY(testing::fire(screen->list()->searchTimer())); // the typing pause ends
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/sales"), 1);
        fake::Request r = env->server.last();
        QCOMPARE(r.queryValue("q"), QStringLiteral("9890"));
        QCOMPARE(r.queryValue("page"), QStringLiteral("1"));
        QCOMPARE(r.queryValue("from"), QStringLiteral("2025-01-10"));

        QVERIFY(testing::waitUntil([&] { return !screen->list()->isLoading(); }));
        // The maximum stays 0 until the rows are laid out. Setting the value once could happen too
        // early, so the condition sets it again on every poll, for up to 10000 ms.
        QScrollBar *bar = screen->list()->scrollArea()->verticalScrollBar();
        // Scrolled to the end once the rows are laid out, the next page comes.
        QVERIFY(testing::waitUntil(
            [&] {
                bar->setValue(bar->maximum());
                return screen->list()->page() == 2;
            },
            10000));
        // The page-2 request must still carry q and the period dates.
        r = env->server.last();
        QCOMPARE(r.queryValue("page"), QStringLiteral("2"));
        QCOMPARE(r.queryValue("q"), QStringLiteral("9890"));
        QCOMPARE(r.queryValue("to"), QStringLiteral("2025-01-10"));
    }

    // Every field sits under its fallback key, and the reply is a bare array with no paging
    // envelope. The null invoice_no gives "#1"; the null customer with an empty name gives
    // "Walk-in". The date falls back to date, shown as "01 Feb 2025"; total falls back to
    // grand_total, 900. The due amount falls back to balance_due, sent as the text "250" and read
    // as 250.
    void narrowRowsAreBillCards()
    {
        env->server.on("GET", "/sales",
                       Reply::json(json::array{listed(1, {{"customer", nullptr},
                                                          {"customer_name", ""},
                                                          {"invoice_no", nullptr},
                                                          {"date", "2025-02-01"},
                                                          {"invoice_date", nullptr},
                                                          {"due", nullptr},
                                                          {"balance_due", "250"},
                                                          {"total", nullptr},
                                                          {"grand_total", 900}})}));
        SalesListScreen *screen = open();
        // In the narrow look each row is a widget holding one BillCard.
        auto *card =
            qobject_cast<BillCard *>(screen->list()->rows().first()->findChild<BillCard *>());
        QVERIFY(card);
        QCOMPARE(card->data().title, QStringLiteral("#1"));
        QCOMPARE(card->data().party, QStringLiteral("Walk-in"));
        QCOMPARE(card->data().date, QStringLiteral("01 Feb 2025"));
        QCOMPARE(card->data().total, 900.0);
        QCOMPARE(card->data().due, 250.0);
        QCOMPARE(card->data().status, QStringLiteral("paid"));
        QVERIFY(!card->isFlat());
    }

    // At phone width, beside totals in lakhs and crores still due, every status the server
    // sends reads whole in its chip ("Pa…" could be Paid, Partial or Part returned): a long bill
    // number gives way first, then the party's name, and the total and its pill stay whole.
    void statusWordsStayWholeOnCards_data()
    {
        // Four rows: widths 412 and 360, each with a total in lakhs (119900) and one in crores
        // (98765432.10). The row name picks the unit by checking whether the total is above 1e7.
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("total");
        for (const int width : {412, 360})
            for (const double total : {119900.0, 98765432.10})
                QTest::newRow(qPrintable(
                    QStringLiteral("%1 px, %2")
                        .arg(width)
                        .arg(total > 1e7 ? QStringLiteral("crores") : QStringLiteral("lakhs"))))
                    << width << total;
    }
    // Eight statuses, each on a card with a long bill number and a long customer name, to squeeze
    // the row. Settled statuses owe 0. The others owe total minus 20000, so 119900 leaves 99900,
    // which also puts a due figure on the card.
    void statusWordsStayWholeOnCards()
    {
        QFETCH(int, width);
        QFETCH(double, total);
        const char *statuses[] = {"paid", "partial",       "partially_paid", "unpaid",
                                  "due",  "part_returned", "returned",       "cancelled"};
        json::array rows;
        int id = 0;
        for (const char *status : statuses) {
            const QLatin1String s(status);
            const bool settled = s == QLatin1String("paid") || s == QLatin1String("returned") ||
                                 s == QLatin1String("cancelled");
            rows.push_back(listed(++id, {{"invoice_no", "SM/2026-27/00917"},
                                         {"status", status},
                                         {"customer_name", "Venkataraghavan Subramaniam"},
                                         {"customer", nullptr},
                                         {"total", total},
                                         {"due", settled ? 0.0 : total - 20000}}));
        }
        env->server.on("GET", "/sales", Reply::json(rows));
        SalesListScreen *screen = open(width, 915);
        // Settles, then flushes posted events, so layout and elision are finished before anything
        // is measured.
        QVERIFY(testing::settle());
        testing::flushPostedEvents();
        // Confirms the window really took the requested width; otherwise the width checks below
        // would mean nothing.
        QCOMPARE(screen->window()->width(), width);
        const QList<BillCard *> cards = screen->findChildren<BillCard *>();
        QCOMPARE(cards.size(), qsizetype(std::size(statuses)));
        for (BillCard *card : cards) {
            // The chip must draw exactly one text equal to the humanized status, which means the
            // status word was not elided.
            const QString word = common::humanize(card->data().status);
            auto *chip = card->findChild<StatusChip *>();
            QVERIFY(chip);
            const QList<testing::DrawnText> drawn = testing::textsDrawn(chip);
            QCOMPARE(drawn.size(), 1);
            QCOMPARE(drawn.first().text, word);
            // The number gives way before the name: a name cut short beside a number shown
            // whole would be the wrong way round.
            auto *title = testing::find<ElidedLabel>(card, QStringLiteral("billTitle"));
            auto *party = testing::find<ElidedLabel>(card, QStringLiteral("billParty"));
            // Passes if the name is whole or the bill number is cut. A cut name beside a whole
            // number fails.
            QVERIFY2(party->shownText() == party->text() || title->shownText() != title->text(),
                     qPrintable(word));
        }
        // Only the bill numbers and the names may end in an ellipsis; no figure, pill or
        // status is cut, and no card is wider than the list.
        static const QRegularExpression nameCut(
            QStringLiteral(R"( is cut short \(ElidedLabel in (.*/)?bill(Title|Party)\)$)"));
        // Gathers every problem before failing, so one run reports them all. A cut text counts
        // unless nameCut matches it, meaning it comes from an ElidedLabel named billTitle or
        // billParty, optionally behind a parent path. A card whose right edge goes past the width
        // also counts.
        QStringList problems;
        for (BillCard *card : cards) {
            for (const QString &cut : testing::cutTexts(card))
                if (!nameCut.match(cut).hasMatch())
                    problems << cut;
            // Maps the card's top-right corner into window coordinates to get its right edge.
            const int right = card->mapTo(screen->window(), QPoint(card->width(), 0)).x();
            if (right > width)
                problems << QStringLiteral("a card reaches %1 px").arg(right);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("\n  "))));
    }

    // Shows how status and due pick the tag and balance. A due of 0 gives "Paid" and a dash. A due
    // of "250" as text overrides status "paid" and gives "Due" with "₹250.00". "returned" keeps
    // its own word despite a balance. "cancelled" with the default due of 0 shows a dash. A due of
    // 0.004 is below one paisa and counts as nothing owed, so the empty status becomes "Paid".
    void wideRowCells_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("balance");
        QTest::newRow("paid") << R"({"due": 0})"
                              << "Paid"
                              << "—";
        QTest::newRow("due as text") << R"({"due": "250", "status": "paid"})"
                                     << "Due"
                                     << "₹250.00";
        QTest::newRow("returned with a balance") << R"({"due": 400, "status": "returned"})"
                                                 << "returned"
                                                 << "₹400.00";
        QTest::newRow("cancelled") << R"({"status": "cancelled"})"
                                   << "cancelled"
                                   << "—";
        // Shown to the paisa, less than one is nothing owed.
        QTest::newRow("due below a paisa") << R"({"due": 0.004, "status": ""})"
                                           << "Paid"
                                           << "—";
    }
    // Merges the row's JSON over listed(5) and opens at 1366 by 820, a width that switches the
    // list to its table look.
    void wideRowCells()
    {
        QFETCH(QString, extra);
        QFETCH(QString, tag);
        QFETCH(QString, balance);
        json::object s = listed(5);
        const json::value parsed = json::parse(extra);
        for (const auto &kv : parsed.as_object())
            s[kv.key()] = kv.value();
        env->server.on("GET", "/sales", Reply::json(json::array{s}));
        SalesListScreen *screen = open(1366, 820);
        QVERIFY(screen->list()->isTableLook());
        DeskTable *table = screen->list()->table();
        QCOMPARE(table->shownRows(), 1);
        // Compared case-insensitively, so the check holds whether the tag is drawn in upper case
        // or not.
        QCOMPARE(table->textAt(0, QStringLiteral("status")).toUpper(), tag.toUpper());
        QCOMPARE(table->textAt(0, QStringLiteral("balance")), balance);
        QCOMPARE(table->textAt(0, QStringLiteral("invoice")), QStringLiteral("SM/5"));
        QCOMPARE(table->textAt(0, QStringLiteral("customer")), QStringLiteral("Priya Kulkarni"));
        // The customer cell's second line carries the mobile number.
        QCOMPARE(cellOf(table, 0, QStringLiteral("customer")).sub, QStringLiteral("9890456712"));
        QCOMPARE(table->textAt(0, QStringLiteral("amount")), QStringLiteral("₹19,198.00"));
        QCOMPARE(table->textAt(0, QStringLiteral("date")), QStringLiteral("05 Mar 2025"));
        // The tag's colour follows the bill: returned or cancelled red, due orange, paid green.
        const table::Tone tone = cellOf(table, 0, QStringLiteral("status")).tone;
        // Tones as the data rows define them: Paid green, Due orange, any other status red. The
        // balance is faint when it shows a dash and red otherwise.
        QCOMPARE(tone, tag == QLatin1String("Paid")  ? table::Tone::Green
                       : tag == QLatin1String("Due") ? table::Tone::Orange
                                                     : table::Tone::Red);
        QCOMPARE(cellOf(table, 0, QStringLiteral("balance")).tone,
                 balance == QStringLiteral("—") ? table::Tone::Faint : table::Tone::Red);
        // No widget per row: the table holds the rows, no cards were built.
        QVERIFY(screen->list()->rows().isEmpty());
    }

    // The wide table: a header click sorts, the keyboard moves the cursor, Enter opens the bill
    // and its closing reloads the list.
    void wideTableSortsAndOpensByKeyboard()
    {
        // Totals 500, 19198 and 1200 for ids 1 to 3. Before any sort, the rows keep the server's
        // order, so SM/1 is first.
        json::array sales;
        const int totals[] = {500, 19198, 1200};
        for (int i = 0; i < 3; ++i)
            sales.push_back(listed(i + 1, {{"total", totals[i]}}));
        env->server.on("GET", "/sales", Reply::json(sales));
        // Answers the detail request made when a bill is opened.
        env->server.on("GET", "/sales/*", Reply::json(listed(2)));
        SalesListScreen *screen = open(1366, 820);
        DeskTable *table = screen->list()->table();
        QCOMPARE(table->textAt(0, QStringLiteral("invoice")), QStringLiteral("SM/1"));
        auto *header = table->header();
        const int amount = table->model()->columnOf(QStringLiteral("amount"));
        // Clicks 20 px into the amount section, at y 17 inside the header. The first click sorts
        // ascending: 500, 1200, 19198.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(amount) + 20, 17));
        QCOMPARE(table->textAt(0, QStringLiteral("amount")), QStringLiteral("₹500.00"));
        QCOMPARE(table->textAt(2, QStringLiteral("amount")), QStringLiteral("₹19,198.00"));
        // The second click reverses the order: SM/2 (19198), SM/3 (1200), SM/1 (500).
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(amount) + 20, 17));
        QCOMPARE(table->textAt(0, QStringLiteral("invoice")), QStringLiteral("SM/2"));

        table->view()->setFocus();
        // Home then Down puts the cursor on the second shown row. currentRow reports 2, the model
        // row of SM/3.
        QTest::keyClick(table->view(), Qt::Key_Home);
        QTest::keyClick(table->view(), Qt::Key_Down);
        QCOMPARE(table->currentRow(), 2); // SM/3, the second largest
        // F5 from the table reloads the list; the sort stays.
        env->server.clearLog();
        // F5 from the table reloads. The wait needs three shown rows so the comparison below runs
        // against the new data, still sorted with SM/2 first.
        QTest::keyClick(table->view(), Qt::Key_F5);
        QVERIFY(testing::waitUntil([&] {
            return env->server.count("GET", "/sales") == 1 && !screen->list()->isLoading() &&
                   table->shownRows() == 3;
        }));
        QCOMPARE(table->textAt(0, QStringLiteral("invoice")), QStringLiteral("SM/2"));
        // Focus goes to the table widget, yet the keys are still sent to its view; the cursor must
        // again land on model row 2.
        table->setFocus();
        QTest::keyClick(table->view(), Qt::Key_Home);
        QTest::keyClick(table->view(), Qt::Key_Down);
        QCOMPARE(table->currentRow(), 2);
        env->server.clearLog();
        // Return opens the bill under the cursor. Id 3 confirms that the cursor's model row mapped
        // to SM/3.
        QTest::keyClick(table->view(), Qt::Key_Return);
        InvoiceScreen *invoice = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (invoice = qobject_cast<InvoiceScreen *>(navigator->top())); }));
        QCOMPARE(invoice->id(), json::value(3));
        // Going back from the invoice must reload the list from page 1.
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales") == 1; }));
        QCOMPARE(env->server.last().queryValue("page"), QStringLiteral("1"));
    }

    // The first card from pages(2, 1) is id 100. The test opens it, checks that it is not a
    // just-created invoice, and waits for its detail request. Only then does it clear the log, so
    // the reload after going back is counted alone.
    void tapOpensTheInvoiceAndReloadsOnReturn()
    {
        env->server.on("GET", "/sales", pages(2, 1));
        env->server.on("GET", "/sales/100", Reply::json(listed(100)));
        SalesListScreen *screen = open();
        auto *card = screen->list()->rows().first()->findChild<BillCard *>();
        QTest::mouseClick(card, Qt::LeftButton);
        InvoiceScreen *invoice = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (invoice = qobject_cast<InvoiceScreen *>(navigator->top())); }));
        QCOMPARE(invoice->id(), json::value(100));
        QVERIFY(!invoice->justCreated());
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales/100") == 1; }));
        env->server.clearLog();
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales") == 1; }));
        QCOMPARE(env->server.last().queryValue("page"), QStringLiteral("1"));
    }

    // The constructor flag decides whether a child named appBar exists. Neither screen is shown in
    // a window.
    void embeddedHasNoAppBar()
    {
        env->server.on("GET", "/sales", Reply::json(json::array{}));
        SalesListScreen embedded(true);
        QVERIFY(!embedded.findChild<QWidget *>(QStringLiteral("appBar")));
        SalesListScreen own(false);
        QVERIFY(own.findChild<QWidget *>(QStringLiteral("appBar")));
    }

    // An empty array switches the list to its "empty" view, which includes a label reading "No
    // invoices found".
    void emptyList()
    {
        env->server.on("GET", "/sales", Reply::json(json::array{}));
        SalesListScreen *screen = open();
        QCOMPARE(screen->list()->shownView(), QStringLiteral("empty"));
        bool found = false;
        for (QLabel *l : screen->findChildren<QLabel *>())
            found = found || l->text() == QStringLiteral("No invoices found");
        QVERIFY(found);
    }
};

QTEST_MAIN(TestSalesList)
#include "tst_sales_list.moc"
