// The expenses screen over real HTTP against the fake server: the query of each period and
// filter, the total panel, the category lines as filters, the entries as narrow lines and as the
// wide table, failures, and the one reload after a form that saved.

#include "base/format.h"
#include "base/record_model.h"
#include "components/chip_button.h"
#include "components/clamp_label.h"
#include "components/date_presets.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/error_view.h"
#include "components/panels.h"
#include "components/surface.h"
#include "components/table_view.h"
#include "kit/loader.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/expenses/expense_parts.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/expenses/expenses_view.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using fake::Reply;

namespace {

// Parses a literal into a json value; used for the canned replies and for Meta.
json::value parsed(const char *text)
{
    return json::parse(QByteArray(text));
}

// A month of a tea stall, the rent and the light bill, with the server's summary.
json::value monthReply()
{
    // The entries sit under data.data beside the paging fields. Amounts come as strings in some
    // entries and as numbers in others. The summary gives rent and electricity as plain numbers,
    // but tea as an object carrying its own label.
    return parsed(R"({"data": {"data": [
        {"id": 11, "expense_date": "2025-07-12", "category": "tea", "amount": "700",
         "mode": "cash", "paid_to": "Ganesh Tea Stall", "has_receipt": false},
        {"id": 12, "expense_date": "2025-07-03", "category": "electricity", "amount": 3420,
         "mode": "upi", "paid_to": "MSEDCL", "notes": "Shop meter, two months",
         "has_receipt": false, "receipt_url": "receipts/12.png"},
        {"id": 13, "expense_date": "2025-07-01", "category": "rent", "amount": "18000",
         "mode": "bank", "paid_to": "Shree Properties", "has_receipt": true}],
        "current_page": 1, "last_page": 1},
        "summary": {"total": "22120", "by_category": {"rent": 18000, "electricity": 3420,
                    "tea": {"total": 700, "label": "Chai"}}}})");
}

QString labelText(QWidget *root, const QString &name)
{
    auto *label = testing::find<QLabel>(root, name);
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class TestExpensesScreen : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *navigator = nullptr;

    // Pushes a plain home page first, so the expenses screen sits at depth 2 and a form opened
    // from it sits at depth 3. The requests argument lets a later open() in the same test wait
    // past the GETs already counted. The default of 412 by 915 gives the narrow layout.
    ExpensesScreen *open(int width = 412, int height = 915, int requests = 1)
    {
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        navigator->push(home);
        testing::showInWindow(navigator, width, height);
        auto *screen = new ExpensesScreen();
        navigator->push(screen);
        // The lambda gives QVERIFY a void function to return from, so open() can still return the
        // screen.
        [&] { QVERIFY(settled(screen, requests)); }();
        return screen;
    }

    // The n-th GET /expenses has been answered and shown.
    bool settled(ExpensesScreen *screen, int requests)
    {
        // Counts accumulate over the test, so settled(screen, n) needs at least n requests seen
        // and an idle loader. The count check stops an idle loader from passing before the n-th
        // request has even been sent.
        return testing::waitUntil([&] {
            return env->server.count("GET", "/expenses") >= requests && screen->loader() &&
                   !screen->loader()->isLoading();
        });
    }

    // Pairs in the order sent. The tests compare whole lists, so order, extra keys and missing
    // keys all fail.
    QList<std::pair<QString, QString>> lastQuery() const
    {
        return env->server.requests("GET", "/expenses").last().query;
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        // Pins today so the presets give a fixed period; cleanup unpins it with nullopt.
        DatePresets::setToday(QDate(2025, 7, 14));
        // Three categories and three modes. Their labels feed row titles, table cells and
        // captions.
        Meta::data = parsed(R"({"expense_categories": [{"key": "rent", "label": "Rent"},
            {"key": "electricity", "label": "Electricity"}, {"key": "tea", "label": "Tea & snacks"}],
            "expense_modes": [{"key": "cash", "label": "Cash"}, {"key": "upi", "label": "UPI"},
            {"key": "bank", "label": "Bank"}]})")
                         .as_object();
        // The default reply for every test; some tests reroute it before open().
        env->server.on("GET", "/expenses", Reply::json(monthReply()));
    }
    void cleanup() { DatePresets::setToday(std::nullopt); }

    void opensOnThisMonthWithTheServerFigures()
    {
        ExpensesScreen *screen = open();
        using Query = QList<std::pair<QString, QString>>;
        // This month runs from the month's first day to the pinned today. An unset category is
        // left out of the query, but the loader key writes it as null. The key's trailing _0
        // matches the reload count.
        QCOMPARE(lastQuery(), (Query{{"from", "2025-07-01"}, {"to", "2025-07-14"}}));
        QCOMPARE(screen->loaderKey(),
                 QStringLiteral(R"({"from":"2025-07-01","to":"2025-07-14","category":null}_0)"));
        QVERIFY(screen->presets()->chip(QStringLiteral("thisMonth"))->isSelected());
        ExpensesView *view = screen->view();
        QVERIFY(view);
        QCOMPARE(labelText(screen, "appBarTitle"), QStringLiteral("Expenses"));
        QCOMPARE(view->caption(), QStringLiteral("TOTAL EXPENSES"));
        // The summary's string "22120" is shown with grouping and two decimals.
        QCOMPARE(view->totalText(), QStringLiteral("₹22,120.00"));
        QCOMPARE(view->countText(), QStringLiteral("3 entries"));

        // The server's categories in its order; the label wins over the lookup.
        const QList<CategoryLine *> lines = view->categoryLines();
        // Lines follow the summary's key order, not the order in Meta.
        QCOMPARE(lines.size(), 3);
        QCOMPARE(lines[0]->objectName(), QStringLiteral("category_rent"));
        QCOMPARE(lines[0]->name(), QStringLiteral("Rent"));
        QCOMPARE(lines[0]->amountText(), QStringLiteral("₹18,000.00"));
        // Each fraction is the line's amount over the largest: rent gives 18000/18000 = 1.0, and
        // electricity gives 3420/18000, about 0.19.
        QCOMPARE(lines[0]->fraction(), 1.0);
        QCOMPARE(lines[1]->fraction(), 3420.0 / 18000.0);
        // The label inside tea's summary object is used in place of Meta's "Tea & snacks".
        QCOMPARE(lines[2]->name(), QStringLiteral("Chai"));
        QVERIFY(!lines[0]->isSelected());

        // Narrow: the entries as lines, in the order received.
        const QList<ExpenseRow *> rows = view->rows();
        QCOMPARE(rows.size(), 3);
        QVERIFY(!view->table());
        // The numeric amount 3420 gets the same formatting as the string amounts.
        QCOMPARE(labelText(rows[1], "rowAmount"), QStringLiteral("₹3,420.00"));
        QVERIFY(!rows[0]->showsClip());
        QVERIFY(rows[1]->showsClip()); // a receipt address without the flag
        // The rent entry has has_receipt true.
        QVERIFY(rows[2]->showsClip());
        // Only the entry with notes gets a rowNotes label.
        QVERIFY(!testing::find(rows[0], "rowNotes"));
        QVERIFY(testing::find(rows[1], "rowNotes"));
    }

    void periodAndFilterMakeTheQuery()
    {
        ExpensesScreen *screen = open();
        using Query = QList<std::pair<QString, QString>>;
        // A category line filters, along with the period.
        screen->view()->categoryLines()[2]->click();
        QVERIFY(settled(screen, 2));
        QCOMPARE(lastQuery(),
                 (Query{{"from", "2025-07-01"}, {"to", "2025-07-14"}, {"category", "tea"}}));
        // The caption takes the lookup label and uppercases it.
        QCOMPARE(screen->view()->caption(), QStringLiteral("TOTAL · TEA & SNACKS"));
        auto *tea = testing::find<CategoryLine>(screen, "category_tea");
        // The lines are rebuilt with the new content, so the line is found again by name.
        QVERIFY(tea && tea->isSelected());

        // All dates: no period, the filter stays.
        screen->presets()->chip(QStringLiteral("all"))->click();
        QVERIFY(settled(screen, 3));
        // All drops from and to but keeps the category.
        QCOMPARE(lastQuery(), (Query{{"category", "tea"}}));

        // The selected line again clears the filter.
        testing::find<CategoryLine>(screen, "category_tea")->click();
        QVERIFY(settled(screen, 4));
        // The query is now empty: no period and no filter.
        QCOMPARE(lastQuery(), Query{});
        QCOMPARE(screen->view()->caption(), QStringLiteral("TOTAL EXPENSES"));
        // Each of the three changes sent exactly one request, on top of the first load.
        QCOMPARE(env->server.count("GET", "/expenses"), 4);
    }

    void captionOfAKeyTheLookupLacks()
    {
        ExpensesScreen *screen = open();
        // An object with only a key is enough. fuel is not in Meta, so the caption falls back to
        // the key, uppercased.
        screen->toggleCategory(parsed(R"({"key": "fuel"})").as_object());
        QVERIFY(settled(screen, 2));
        QCOMPARE(screen->category().value_or(QString()), QStringLiteral("fuel"));
        QCOMPARE(screen->view()->caption(), QStringLiteral("TOTAL · FUEL"));
    }

    void replyShapes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("categories");
        QTest::addColumn<bool>("empty");
        QTest::newRow("nothing in the period") << R"({"data": [], "summary": {"total": 0}})"
                                               << "₹0.00"
                                               << "0 entries" << 0 << true;
        // A bare JSON string is shown as an empty period, not as an error.
        QTest::newRow("an unexpected reply is an empty period") << R"("maintenance")"
                                                                << "₹0.00"
                                                                << "0 entries" << 0 << true;
        // A bare array with no summary has its total and category lines computed from the rows. An
        // amount of 0.5 shows as ₹0.50.
        QTest::newRow("one row, totals computed") << R"([{"category": "tea", "amount": 0.5}])"
                                                  << "₹0.50"
                                                  << "1 entries" << 1 << false;
    }
    void replyShapes()
    {
        QFETCH(QString, reply);
        QFETCH(QString, total);
        QFETCH(QString, count);
        QFETCH(int, categories);
        QFETCH(bool, empty);
        // raw sends the body exactly as given, including a bare string that Reply::json would not
        // produce from an object.
        env->server.on("GET", "/expenses", Reply::raw(200, reply.toUtf8(), "application/json"));
        ExpensesScreen *screen = open();
        ExpensesView *view = screen->view();
        QVERIFY(view);
        QCOMPARE(view->totalText(), total);
        QCOMPARE(view->countText(), count);
        QCOMPARE(view->categoryLines().size(), categories);
        // The section label row is present in every case, even with no entries.
        QCOMPARE(testing::find(screen, "sectionLabelRow") != nullptr, true);
        auto *emptyText = testing::find<QLabel>(screen, "emptyText");
        QCOMPARE(emptyText != nullptr, empty);
        if (empty)
            QCOMPARE(emptyText->text(), QStringLiteral("No expenses in this period"));
        if (categories == 1) // a single total of 0.5 fills half the bar: the scale stays 1
            QCOMPARE(view->categoryLines()[0]->fraction(), 0.5);
    }

    void rowTexts()
    {
        // The first entry has no category and no amount. The second has no date, mode or payee.
        env->server.on("GET", "/expenses",
                       Reply::json(parsed(R"([{"id": 1, "expense_date": "2025-07-05",
                           "mode": "upi", "paid_to": "DTDC Courier", "notes": "Service phone\nsent"},
                           {"id": 2, "category": "rent", "amount": "18000"}])")));
        ExpensesScreen *screen = open();
        const QList<ExpenseRow *> rows = screen->view()->rows();
        QCOMPARE(rows.size(), 2);
        auto elided = [](QWidget *row, const char *name) {
            auto *w = row->findChild<ElidedLabel *>(QString::fromLatin1(name));
            return w ? w->text() : QStringLiteral("<none>");
        };
        // No category: an empty name; no amount: ₹0.00.
        QCOMPARE(elided(rows[0], "rowTitle"), QString());
        auto detail = [](QWidget *row) {
            auto *w = row->findChild<ClampLabel *>(QStringLiteral("rowDetail"));
            return w ? w->text() : QStringLiteral("<none>");
        };
        // The detail joins the reformatted date, the mode's label and the payee with middle dots.
        QCOMPARE(detail(rows[0]), QStringLiteral("05 Jul 2025 · UPI · DTDC Courier"));
        // The newline in the notes becomes a space in the one-line label.
        QCOMPARE(elided(rows[0], "rowNotes"), QStringLiteral("Service phone sent"));
        QCOMPARE(labelText(rows[0], "rowAmount"), QStringLiteral("₹0.00"));
        QCOMPARE(elided(rows[1], "rowTitle"), QStringLiteral("Rent"));
        // With no date, mode or payee, the detail is empty.
        QCOMPARE(detail(rows[1]), QString());
    }

    void failedLoadKeepsThePeriodStripAndTheButton()
    {
        env->server.on("GET", "/expenses", Reply::error(500, QStringLiteral("Server error")));
        ExpensesScreen *screen = open();
        // On failure the loader shows an ErrorView with the server's message in place of the
        // content.
        auto *error = qobject_cast<ErrorView *>(screen->loader()->view());
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Server error"));
        // Retry asks again; the chips still choose a period.
        error->retryButton()->click();
        // Retry sends a second request, which still gets the error.
        QVERIFY(settled(screen, 2));
        // Rerouted before the chip click, so the third request succeeds.
        env->server.on("GET", "/expenses", Reply::json(monthReply()));
        screen->presets()->chip(QStringLiteral("today"))->click();
        QVERIFY(settled(screen, 3));
        // Today sets from to the pinned today.
        QCOMPARE(env->server.last().queryValue("from"), QStringLiteral("2025-07-14"));
        QVERIFY(screen->view());
        // The add button stays enabled and visible through the failure.
        QVERIFY(screen->addButton()->isEnabled());
        QVERIFY(screen->addButton()->isVisible());
    }

    // Loaded on a wide window and then narrowed to phone width, the entries keep room under the
    // last one for the add button that now floats over them: scrolled to the end, no entry lies
    // under the button.
    void narrowedEntriesLeaveRoomForTheFloatingButton()
    {
        // Fourteen tea entries with amounts 100 to 113, under data.data with no summary.
        json::array rows;
        for (int i = 0; i < 14; ++i)
            rows.push_back(json::object{{"id", 100 + i},
                                        {"expense_date", "2025-07-12"},
                                        {"category", "tea"},
                                        {"amount", 100 + i},
                                        {"mode", "cash"},
                                        {"paid_to", "Ganesh Tea Stall"}});
        env->server.on("GET", "/expenses",
                       Reply::json(json::object{{"data", json::object{{"data", rows}}}}));
        ExpensesScreen *screen = open(1366, 820);
        // Not floating at 1366 pixels. After the resize to phone width it floats, and the scroll
        // area appears.
        QVERIFY(!screen->addButton()->isFloating());
        screen->window()->resize(412, 915);
        QVERIFY(testing::waitUntil([&] {
            return screen->addButton()->isFloating() &&
                   screen->findChild<QScrollArea *>(QStringLiteral("expensesScroll"));
        }));
        // Layout and scroll range are updated through posted events, so they are flushed before
        // reading the maximum and again after scrolling.
        testing::flushPostedEvents();
        auto *scroll = screen->findChild<QScrollArea *>(QStringLiteral("expensesScroll"));
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        testing::flushPostedEvents();
        // The rows and the button have different parents, so both are compared in global
        // coordinates. lastBottom ends up as the lowest bottom edge among the visible rows.
        const int buttonTop = screen->addButton()->mapToGlobal(QPoint(0, 0)).y();
        int lastBottom = 0;
        for (ExpenseRow *row : screen->findChildren<ExpenseRow *>())
            if (row->isVisible())
                lastBottom = std::max(lastBottom, row->mapToGlobal(QPoint(0, row->height())).y());
        QVERIFY(lastBottom > 0);
        QVERIFY2(lastBottom <= buttonTop,
                 qPrintable(QStringLiteral("last entry ends at %1, the button starts at %2")
                                .arg(lastBottom)
                                .arg(buttonTop)));
    }

    void wideEntriesAreATable()
    {
        ExpensesScreen *screen = open(1366, 820);
        ExpensesView *view = screen->view();
        QVERIFY(view->isWideLayout());
        DeskTable *table = view->table();
        QVERIFY(table);
        // The wide layout builds the table instead of row widgets, so rows() is empty.
        QVERIFY(view->rows().isEmpty());
        QCOMPARE(table->shownRows(), 3);
        // The category cell uses Meta's label, not the summary's "Chai".
        QCOMPARE(table->textAt(0, "category"), QStringLiteral("Tea & snacks"));
        // The electricity entry has a receipt_url with has_receipt false and still shows Receipt.
        QCOMPARE(table->textAt(1, "receipt"), QStringLiteral("Receipt"));
        QCOMPARE(table->textAt(2, "amount"), QStringLiteral("₹18,000.00"));
        // The table has the keyboard once loaded; the header sorts by amount.
        QVERIFY(testing::waitUntil([&] { return table->view()->hasFocus(); }));
        // Ascending by amount gives 700, 3420, 18000, so the tea payee comes first and the rent
        // payee last.
        table->sortBy(QStringLiteral("amount"), Qt::AscendingOrder);
        QCOMPARE(table->textAt(0, "paid_to"), QStringLiteral("Ganesh Tea Stall"));
        QCOMPARE(table->textAt(2, "paid_to"), QStringLiteral("Shree Properties"));

        // Enter on the row under the cursor opens that expense in the form.
        table->setCurrentRow(table->modelRow(2));
        QTest::keyClick(table->view(), Qt::Key_Return);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ExpenseFormScreen *>(navigator->top()) != nullptr; }));
        auto *form = qobject_cast<ExpenseFormScreen *>(navigator->top());
        // The form holds the chosen entry, with its id read as a string, and opens in editing
        // mode.
        QCOMPARE(common::str(form->e(), "id"), QStringLiteral("13"));
        QVERIFY(form->editing());
    }

    void narrowAndWideFollowTheWidth()
    {
        ExpensesScreen *screen = open(1366, 820);
        QVERIFY(screen->view()->table());
        navigator->window()->resize(412, 915);
        QVERIFY(testing::waitUntil([&] { return !screen->view()->isWideLayout(); }));
        QCOMPARE(screen->view()->rows().size(), 3);
        // The resize lays the same data out again without a new request.
        QCOMPARE(env->server.count("GET", "/expenses"), 1); // the same data, laid out again
    }

    void aSavedFormReloadsOnceBackReloadsNothing()
    {
        ExpensesScreen *screen = open();
        // Clicking the first row pushes the form, making the depth 3.
        screen->view()->rows()[0]->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ExpenseFormScreen *>(navigator->top()) != nullptr; }));
        // A second press while the form is open opens nothing more.
        screen->_open(std::nullopt);
        QCOMPARE(navigator->depth(), 3);
        // Going back without saving leaves the count at 1 and the reloads at 0.
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCoreApplication::processEvents();
        QCOMPARE(env->server.count("GET", "/expenses"), 1);
        QCOMPARE(screen->reloads(), 0);

        screen->addButton()->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ExpenseFormScreen *>(navigator->top()) != nullptr; }));
        auto *form = qobject_cast<ExpenseFormScreen *>(navigator->top());
        QVERIFY(!form->editing());
        // Closing the new form with true brings exactly one reload. The key's suffix goes from _0
        // to _1, so the loader sees a new key for the same query.
        nav::closeByProgram(form, true);
        QVERIFY(settled(screen, 2));
        QCOMPARE(screen->reloads(), 1);
        QCOMPARE(screen->loaderKey(),
                 QStringLiteral(R"({"from":"2025-07-01","to":"2025-07-14","category":null}_1)"));
        QCoreApplication::processEvents();
        QCOMPARE(env->server.count("GET", "/expenses"), 2);
        // The same query as before.
        QCOMPARE(env->server.requests("GET", "/expenses")[0].rawQuery,
                 env->server.requests("GET", "/expenses")[1].rawQuery);
    }

    void theKeyboardStartsOnTheEntries()
    {
        ExpensesScreen *screen = open();
        // After the load, the first row takes focus.
        QVERIFY(testing::waitUntil([&] { return screen->view()->rows().first()->hasFocus(); }));
        // Enter opens the line with the keyboard.
        QTest::keyClick(screen->view()->rows().first(), Qt::Key_Return);
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ExpenseFormScreen *>(navigator->top()) != nullptr; }));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));

        // Tab goes from the last entry to the add button.
        screen->view()->rows().last()->setFocus();
        // Tab from the last entry moves to the add button.
        QTest::keyClick(screen->view()->rows().last(), Qt::Key_Tab);
        QVERIFY(screen->addButton()->hasFocus());

        // A chip chosen from the keyboard keeps it while the new period loads.
        ChipButton *all = screen->presets()->chip(QStringLiteral("all"));
        all->setFocus();
        // Space on the focused chip changes the period. Focus stays on the chip through the
        // reload.
        QTest::keyClick(all, Qt::Key_Space);
        QVERIFY(settled(screen, 2));
        QVERIFY(all->hasFocus());

        // A category line keeps it too, in the new content.
        testing::find<CategoryLine>(screen, "category_rent")->setFocus();
        // Return on a category line filters, and the rebuilt line with that name takes focus
        // again.
        QTest::keyClick(testing::find<CategoryLine>(screen, "category_rent"), Qt::Key_Return);
        QVERIFY(settled(screen, 3));
        QVERIFY(testing::waitUntil(
            [&] { return testing::find<CategoryLine>(screen, "category_rent")->hasFocus(); }));
        QCOMPARE(screen->category().value_or(QString()), QStringLiteral("rent"));

        // Nothing to list: the add button.
        env->server.on("GET", "/expenses", Reply::json(json::array{}));
        // A second screen on a new navigator. Three GETs came before, so open() waits for the
        // fourth. With an empty array, the add button takes focus.
        auto *empty = open(412, 915, 4);
        QVERIFY(testing::waitUntil([&] { return empty->addButton()->hasFocus(); }));
    }

    void aLateAnswerOfAnEarlierPeriodIsDropped()
    {
        // The gate holds each GET /expenses until it is released, so answers can be sent in any
        // order.
        fake::Gate gate = env->server.hold("GET", "/expenses");
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 412, 915);
        auto *screen = new ExpensesScreen();
        navigator->push(screen);
        QVERIFY(gate.waitForArrival(1));
        // The period changes while the month is still loading.
        screen->presets()->chip(QStringLiteral("all"))->click();
        QVERIFY(gate.waitForArrival(2));
        // Request 1 is the All period and has no from.
        QVERIFY(!gate.request(1).hasQuery(QStringLiteral("from")));
        // The newer answer is released first, giving a total of 5.
        gate.release(1, Reply::json(parsed(R"({"data": [{"amount": 5, "category": "tea"}],
                                               "total": 5})")));
        QVERIFY(testing::waitUntil([&] { return screen->view() != nullptr; }));
        QCOMPARE(screen->view()->totalText(), QStringLiteral("₹5.00"));
        // The older month answer arrives last. The view keeps ₹5.00 and one entry rather than
        // showing the month.
        gate.release(0, Reply::json(monthReply()));
        QVERIFY(testing::settle());
        QCoreApplication::processEvents();
        QCOMPARE(screen->view()->totalText(), QStringLiteral("₹5.00"));
        QCOMPARE(screen->view()->countText(), QStringLiteral("1 entries"));
    }

    void theSharedPanelAndSectionLabel()
    {
        // The look the staff and salary screens take too: the theme's card (white, a 1-pixel
        // line-coloured border, its corners) and no padding of its own.
        std::unique_ptr<Surface> panel(panels::plain());
        // The theme look the panel is checked against.
        const theme::SurfaceLook card = theme::look(theme::Surface::Plain);
        QCOMPARE(panel->fill(), QColor(0xFFFFFFFF));
        QCOMPARE(panel->border(), QColor(0xFFD6DCE6));
        QCOMPARE(panel->border(), theme::color(card.border));
        QCOMPARE(panel->radius(), double(card.radius));
        QCOMPARE(panel->radius(), 6.0);
        // No layout and zero margins, so the content placed in it sets all the spacing.
        QVERIFY(!panel->layout());
        QCOMPARE(panel->contentsMargins(), QMargins());

        std::unique_ptr<QWidget> label(panels::sectionLabel(QStringLiteral("By category")));
        auto *text = label->findChild<ElidedLabel *>(QStringLiteral("sectionLabel"));
        QVERIFY(text);
        // The section label shows its text uppercased.
        QCOMPARE(text->text(), QStringLiteral("BY CATEGORY"));
    }

    void refreshReloadsTheSameQuery()
    {
        ExpensesScreen *screen = open();
        // Refresh sends a second request with the same query. It is not counted as a reload, so
        // reloads stays 0, unlike after a saved form.
        testing::find<QAbstractButton>(screen, "refreshButton")->click();
        QVERIFY(settled(screen, 2));
        QCOMPARE(screen->reloads(), 0);
        QVERIFY(screen->view());
    }
};

QTEST_MAIN(TestExpensesScreen)
#include "tst_expenses_screen.moc"
