// The staff list, a member's detail and the staff form over real HTTP against the fake server,
// driven through their named controls: what each reply shows at both widths, what each action
// sends, the question before a member is switched on or off, and every failure.

#include "base/format.h"
#include "base/record_model.h"
#include "components/decimal_field.h"
#include "components/desk_table.h"
#include "components/elided_label.h"
#include "components/error_view.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "components/table_view.h"
#include "components/toggle.h"
#include "kit/loader.h"
#include "screens/sales/links.h"
#include "screens/sales/sale_tile.h"
#include "screens/staff/pay_sheet.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/staff/staff_list_screen.h"
#include "screens/staff/staff_parts.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using fake::Reply;

namespace {

// Builds one staff record as the server sends it: fixed mobile, designation and joining date, plus
// the given id, name and salary. Each key in extra is written after the defaults, so it replaces a
// default of the same name or adds a new one. For example, {"mobile", ""} blanks the phone and
// {"active", false} adds a status flag.
json::object member(int id, const char *name, json::value salary, json::object extra = {})
{
    json::object m{{"id", id},
                   {"name", name},
                   {"mobile", "9823012345"},
                   {"designation", "Sales executive"},
                   {"monthly_salary", salary},
                   {"joining_date", "2023-06-12"}};
    for (const auto &kv : extra)
        m[kv.key()] = kv.value();
    return m;
}

// Collects the text of every descendant named name that is a QLabel or an ElidedLabel, in
// findChildren order. Widgets of other types with that name are skipped. The lists the tests
// compare therefore follow the order in which the screen created its rows.
QStringList labelTexts(QWidget *root, const QString &name)
{
    QStringList out;
    for (QWidget *w : root->findChildren<QWidget *>(name)) {
        if (auto *l = qobject_cast<QLabel *>(w))
            out << l->text();
        else if (auto *e = qobject_cast<ElidedLabel *>(w))
            out << e->text();
    }
    return out;
}

// Polls the application's top-level widgets until a visible QDialog with this object name appears.
// It returns nullptr if testing::waitUntil gives up first. Dialogs open as separate windows, not
// as children of the screen, so searching under the screen would not find them.
QDialog *waitForDialog(const QString &name)
{
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        // The scan restarts on each poll, and found keeps the last visible match of that pass. A
        // hidden dialog with the same name, such as one already answered, is never returned.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->objectName() == name && d->isVisible())
                found = d;
        }
        return found != nullptr;
    });
    return found;
}

// Answers the visible confirmation question: "yesButton" when yes is true, otherwise
// "cancelButton".
void answer(bool yes)
{
    QDialog *dialog = waitForDialog(QStringLiteral("confirmDialog"));
    QVERIFY(dialog);
    testing::find<QPushButton>(dialog,
                               yes ? QStringLiteral("yesButton") : QStringLiteral("cancelButton"))
        ->click();
}

} // namespace

// Drives the staff screens inside a real navigator against the fake HTTP server held in env.
// init() resets env before each test, so routes, counters and request logs start empty every time.
class TestStaffScreens : public QObject {
    Q_OBJECT
    testing::Env env;
    // Replaced on every push() call, so it always points at the navigator of the screen most
    // recently pushed.
    nav::Navigator *navigator = nullptr;

    // frame: inside a layout frame that is wide at any width, as the desktop shell's content
    // area is, rather than a window.
    std::shared_ptr<json::value> push(QWidget *screen, int width = 412, bool frame = false)
    {
        // A new navigator with a plain "home" page underneath. Going back from the screen under
        // test then has somewhere to land, and the page below stays known.
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        home->setObjectName(QStringLiteral("home"));
        navigator->push(home);
        // The screen's pop result is written into this shared value by the coroutine below. It
        // stays the string "pending" while the screen is open. Form tests read is_bool() as
        // "closed with an answer" and is_string() as "still open".
        auto result = std::make_shared<json::value>(json::value("pending"));
        // An immediately invoked coroutine runs until the co_await and then suspends. The
        // shared_ptr keeps the result slot alive after push() returns, until the navigator hands
        // back the screen's result.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, screen, result);
        // Height is fixed at 820 and only the width varies. Widths decide whether screens use the
        // phone or the wide layout.
        testing::showInWindow(frame ? testing::inLayoutFrame(navigator) : navigator, width, 820);
        return result;
    }

    template <typename T> T *waitForTop()
    {
        T *top = nullptr;
        // Polls until the navigator's top page has type T. It returns nullptr if waitUntil times
        // out. Tests use it to wait for a page opened asynchronously by a click or a key.
        testing::waitUntil([&] { return (top = qobject_cast<T *>(navigator->top())) != nullptr; });
        return top;
    }

    // Waits for three things: at least gets GET /staff requests have arrived, the loader is idle,
    // and a view exists. Pass gets above 1 to wait for a reload rather than the first load,
    // because the old view already satisfies the other two checks.
    StaffListView *loadedList(StaffListScreen *screen, int gets = 1)
    {
        testing::waitUntil([&] {
            return env->server.count("GET", "/staff") >= gets && !screen->loader()->isLoading() &&
                   screen->view();
        });
        return screen->view();
    }

    StaffDetailView *loadedDetail(StaffDetailScreen *screen)
    {
        // The detail needs no request count: it loads only once unless a test reloads it on
        // purpose, and those tests count GETs themselves.
        testing::waitUntil([&] { return !screen->loader()->isLoading() && screen->view(); });
        return screen->view();
    }

private Q_SLOTS:
    void init()
    {
        // Clears the fake server's routes and logs between tests. The URL launcher is also reset,
        // so a capturing launcher set by profileAndCall cannot outlive its test.
        env->reset();
        // An empty launcher replaces any lambda that captured a test's local list by reference.
        sales::setLauncher({});
    }

    // ---- The list ----

    void listShapes_data()
    {
        // The list reply may come bare or wrapped under "data", "staff" or "rows". Each of these
        // gives three rows. A map that uses another key ("list") yields none and shows the empty
        // state.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<int>("rows");
        QTest::newRow("under data") << "data" << 3;
        QTest::newRow("bare list") << "bare" << 3;
        QTest::newRow("under staff") << "staff" << 3;
        QTest::newRow("under rows") << "rows" << 3;
        QTest::newRow("a map without the keys") << "other" << 0;
    }
    void listShapes()
    {
        QFETCH(QString, shape);
        QFETCH(int, rows);
        // Two members count as active and Neha does not, because of "active": false. Pooja's
        // salary comes as the string "80.50", so the list must accept a numeric string.
        const json::array team{member(1, "Amit Sharma", 120),
                               member(2, "Pooja Patil", 0, {{"monthly_salary", "80.50"}}),
                               member(3, "Neha Kulkarni", 90, {{"active", false}})};
        json::value reply = team;
        if (shape != QLatin1String("bare"))
            reply = json::object{
                {json::ss(shape == QLatin1String("other") ? QStringLiteral("list") : shape), team}};
        env->server.on("GET", "/staff", Reply::json(reply));
        auto *screen = new StaffListScreen();
        push(screen);
        StaffListView *view = loadedList(screen);
        QVERIFY(view);
        QVERIFY(!view->isWideLayout());
        // At the default 412 width the list uses phone rows, so rows() holds one entry per member.
        QCOMPARE(view->rows().size(), rows);
        QCOMPARE(view->staffCount(), QString::number(rows));
        if (rows == 0) {
            QCOMPARE(view->activeCount(), QStringLiteral("0"));
            QCOMPARE(view->payrollText(), QStringLiteral("₹0.00"));
            QCOMPARE(labelTexts(screen, QStringLiteral("emptyTitle")),
                     QStringList{QStringLiteral("No staff added yet")});
            return;
        }
        QCOMPARE(view->activeCount(), QStringLiteral("2"));
        // Payroll counts only active members: 120 + 80.50 = ₹200.50. Neha's 90 is left out,
        // although her row still shows ₹90.00.
        QCOMPARE(view->payrollText(), QStringLiteral("₹200.50"));
        QCOMPARE(labelTexts(screen, QStringLiteral("tag")),
                 (QStringList{"ACTIVE", "ACTIVE", "INACTIVE"}));
        // Avatars show the initials of the first two words of each name, e.g. "Amit Sharma"
        // becomes "AS".
        QCOMPARE(labelTexts(screen, QStringLiteral("avatar")), (QStringList{"AS", "PP", "NK"}));
        // The first row's line joins designation and mobile with a spaced middle dot and adds +91
        // before the ten-digit number.
        QCOMPARE(labelTexts(screen, QStringLiteral("line")).first(),
                 QStringLiteral("Sales executive  ·  +91 9823012345"));
        QCOMPARE(labelTexts(screen, QStringLiteral("salary")),
                 (QStringList{"₹120.00", "₹80.50", "₹90.00"}));
        QCOMPARE(labelTexts(screen, QStringLiteral("sectionLabel")),
                 QStringList{QStringLiteral("TEAM")});
    }

    // Wide windows show the members as a table: sortable, a row cursor, Enter opens the detail,
    // and the list loads again when the detail closes.
    void wideTableOpensTheDetailAndReloads()
    {
        // Pooja's record switches off login and blanks the mobile. Neha uses "is_active" instead
        // of "active". Together they cover the NO LOGIN status, the "—" placeholder and the second
        // spelling of the inactive flag.
        env->server.on(
            "GET", "/staff",
            Reply::json(json::object{
                {"data", json::array{member(1, "Amit Sharma", 18000),
                                     member(2, "Pooja Patil", 16500,
                                            {{"can_login", false}, {"mobile", ""}}),
                                     member(3, "Neha Kulkarni", 14500, {{"is_active", false}})}}}));
        // Every detail GET answers with Pooja, so only the requested path shows which member Enter
        // opened.
        env->server.on("GET", "/staff/*",
                       Reply::json(json::object{{"data", member(2, "Pooja Patil", 16500)}}));
        auto *screen = new StaffListScreen();
        push(screen, 1366);
        StaffListView *view = loadedList(screen);
        QVERIFY(view && view->isWideLayout());
        DeskTable *table = view->table();
        QVERIFY(table);
        // In the wide layout the members live only in the table. The phone row list stays empty.
        QVERIFY(view->rows().isEmpty());
        QCOMPARE(table->shownRows(), 3);
        QCOMPARE(table->textAt(1, QStringLiteral("name")), QStringLiteral("Pooja Patil"));
        QCOMPARE(table->textAt(1, QStringLiteral("mobile")), QStringLiteral("—"));
        // The table groups thousands: 16500 shows as ₹16,500.00.
        QCOMPARE(table->textAt(1, QStringLiteral("salary")), QStringLiteral("₹16,500.00"));
        QCOMPARE(table->textAt(1, QStringLiteral("status")), QStringLiteral("NO LOGIN"));
        QCOMPARE(table->textAt(2, QStringLiteral("status")), QStringLiteral("INACTIVE"));
        const int status = table->model()->columnOf(QStringLiteral("status"));
        // The inactive status cell gets the slate tone. The no-login status cell in row 1 stays
        // green, so only inactivity changes the tone.
        QCOMPARE(table->model()->cell(2, status).tone, table::Tone::Slate);
        QCOMPARE(table->model()->cell(1, status).tone, table::Tone::Green);
        // The keyboard starts in the table.
        QVERIFY(testing::waitUntil([&] { return table->view()->hasFocus(); }));
        // Sorting by salary puts the lowest first: Neha at 14500 comes before 16500 and 18000.
        table->sortBy(QStringLiteral("salary"));
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("Neha Kulkarni"));
        // An empty column name clears the sort and restores the server's order. Home then Down
        // lands on row 1, which is Pooja, id 2.
        table->sortBy(QString());
        QTest::keyClick(table->view(), Qt::Key_Home);
        QTest::keyClick(table->view(), Qt::Key_Down);
        QTest::keyClick(table->view(), Qt::Key_Return);
        auto *detail = waitForTop<StaffDetailScreen>();
        QVERIFY(detail);
        QCOMPARE(json::text(detail->id()), QStringLiteral("2"));
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff/2") == 1; }));
        // The request is checked by its exact path, so the id reaches the URL unchanged.
        QCOMPARE(env->server.requests("GET", "/staff/2").first().path, QStringLiteral("/staff/2"));
        // Escape pops the detail. The list reloads on its return, which brings the GET /staff
        // count to 2.
        QTest::keyClick(navigator->top(), Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff") == 2; }));
        QCOMPARE(navigator->top(), screen);
    }

    void addStaffReloadsOnlyAfterASave_data()
    {
        // Only a saved form should make the list fetch again. Leaving with back must not trigger a
        // second GET.
        QTest::addColumn<bool>("save");
        QTest::newRow("saved") << true;
        QTest::newRow("left without saving") << false;
    }
    void addStaffReloadsOnlyAfterASave()
    {
        QFETCH(bool, save);
        env->server.on("GET", "/staff", Reply::json(json::array{}));
        // The POST reply content does not matter here. The test counts only the list GETs that
        // follow.
        env->server.on("POST", "/staff", Reply::json(json::object{{"data", member(9, "R", 1)}}));
        auto *screen = new StaffListScreen();
        push(screen);
        QVERIFY(loadedList(screen));
        screen->addButton()->click();
        auto *form = waitForTop<StaffFormScreen>();
        // The add button opens the form in add mode, not edit mode.
        QVERIFY(form && !form->editing());
        if (save) {
            testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Rohit"));
            testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
            // A successful save closes the form, and the list reloads as it becomes top again.
            QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff") == 2; }));
        } else {
            navigator->back();
            // settle() lets pending events and requests finish, so a late reload would still be
            // counted before the check.
            QVERIFY(testing::settle());
            QCOMPARE(env->server.count("GET", "/staff"), 1);
        }
        QCOMPARE(navigator->top(), screen);
    }

    void salarySheetActionOpensTheSheet()
    {
        // The salary route answers with an empty "sheet" so the salary screen that opens can load.
        env->server.on("GET", "/staff", Reply::json(json::array{}));
        env->server.on("GET", "/salary", Reply::json(json::object{{"sheet", json::array{}}}));
        auto *screen = new StaffListScreen();
        push(screen);
        testing::find<QToolButton>(screen, QStringLiteral("salarySheetAction"))->click();
        // waitForTop<QWidget> is true for any top page, including the list. The real checks are
        // the GET /salary arrival and the object name that follows.
        QVERIFY(waitForTop<QWidget>() &&
                testing::waitUntil([&] { return env->server.count("GET", "/salary") == 1; }));
        QCOMPARE(navigator->top()->objectName(), QStringLiteral("SalaryScreen"));
    }

    void failedLoadShowsRetry()
    {
        // A 500 leaves the list screen with an error and no view. The route is then set again so
        // that pressing Retry gets a list of one member.
        env->server.on("GET", "/staff", Reply::error(500, QStringLiteral("Server busy")));
        auto *screen = new StaffListScreen();
        push(screen);
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        QVERIFY(!screen->view());
        env->server.on("GET", "/staff", Reply::json(json::array{member(1, "Amit", 100)}));
        // The retry button belongs to the error view, which sits inside the screen itself, so
        // findChild on the screen finds it.
        auto *retry = screen->findChild<QPushButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(testing::waitUntil([&] { return screen->view() != nullptr; }));
        QCOMPARE(screen->view()->rows().size(), 1);
    }

    // ---- The detail ----

    void detailFigures_data()
    {
        // Each expected figure is written as "label=value". Labels come from the row's object name
        // with the "kv_" prefix removed, and values from its "kvValue" label.
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QStringList>("figures"); // label=value, in order
        // A "this_month" map supplies both the bill count and the sales total shown for the month.
        QTest::newRow("this_month map")
            << R"({"this_month":{"count":4,"sales":520}})"
            << QStringList{"Monthly salary=₹18,000.00", "Joined=12 Jun 2023", "Bills this month=4",
                           "Sales this month=₹520.00"};
        // With only "month_sales", the bills figure falls back to 0 and the sales figure uses that
        // amount. 8999.5 shows as ₹8,999.50.
        QTest::newRow("only month_sales")
            << R"({"month_sales":8999.5})"
            << QStringList{"Monthly salary=₹18,000.00", "Joined=12 Jun 2023", "Bills this month=0",
                           "Sales this month=₹8,999.50"};
        // Without any month fields no month rows appear. An empty joining date shows "—" instead
        // of a date.
        QTest::newRow("no month figures, no joining date")
            << R"({"joining_date":""})" << QStringList{"Monthly salary=₹18,000.00", "Joined=—"};
    }
    void detailFigures()
    {
        QFETCH(QString, extra);
        QFETCH(QStringList, figures);
        // The extra JSON text is parsed into an object and merged over the default member, so its
        // keys replace or add fields.
        env->server.on("GET", "/staff/*",
                       Reply::json(json::object{{"data", member(7, "Amit Sharma", 18000,
                                                                json::parse(extra).as_object())}}));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        QStringList shown;
        // Rows are collected in child order, so the test also checks the order in which the
        // figures are laid out.
        for (QWidget *row : view->findChildren<QWidget *>()) {
            if (!row->objectName().startsWith(QStringLiteral("kv_")))
                continue;
            shown << row->objectName().mid(3) + u'=' +
                         row->findChild<QLabel *>(QStringLiteral("kvValue"))->text();
        }
        QCOMPARE(shown, figures);
        // The screen's id 7 is the only thing that selects the member, as the last request's path
        // shows.
        QCOMPARE(env->server.last().path, QStringLiteral("/staff/7"));
    }

    void profileAndCall_data()
    {
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("avatar");
        // An empty link means that row expects no call button at all.
        QTest::addColumn<QString>("link"); // "" for no call button
        QTest::addColumn<QString>("toggle");
        QTest::newRow("active with login") << "{}"
                                           << "Active · can log in"
                                           << "A"
                                           << "tel:9823012345"
                                           << "Deactivate";
        // An empty mobile removes the call button. can_login false changes the status wording but
        // keeps the member active.
        QTest::newRow("active without login, no mobile") << R"({"can_login":false,"mobile":""})"
                                                         << "Active · no app login"
                                                         << "A"
                                                         << ""
                                                         << "Deactivate";
        // The dash in "98230-12345" is dropped from the tel: link. Inactive members are offered
        // "Activate" instead of "Deactivate".
        QTest::newRow("inactive") << R"({"active":false,"mobile":"98230-12345"})"
                                  << "Inactive"
                                  << "A"
                                  << "tel:9823012345"
                                  << "Activate";
    }
    void profileAndCall()
    {
        QFETCH(QString, extra);
        QFETCH(QString, status);
        QFETCH(QString, avatar);
        QFETCH(QString, link);
        QFETCH(QString, toggle);
        QList<QUrl> opened;
        // Captures the opened URL instead of launching a dialer. The launcher returns true to
        // report that the link opened.
        sales::setLauncher([&](const QUrl &u) {
            opened << u;
            return true;
        });
        // The member arrives without a "data" wrapper, so the detail also accepts a bare record.
        // The lower-case name still gives the avatar "A".
        env->server.on(
            "GET", "/staff/*",
            Reply::json(member(7, "amit sharma", 18000, json::parse(extra).as_object())));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        QCOMPARE(labelTexts(view, QStringLiteral("status")), QStringList{status});
        QCOMPARE(labelTexts(view, QStringLiteral("avatar")), QStringList{avatar});
        QCOMPARE(testing::find<QPushButton>(view, QStringLiteral("toggleButton"))->text(), toggle);
        auto *call = testing::find<QToolButton>(view, QStringLiteral("callButton"));
        // The call button exists exactly when a link is expected.
        QCOMPARE(call != nullptr, !link.isEmpty());
        if (call) {
            call->click();
            QCOMPARE(opened, QList<QUrl>{QUrl(link)});
        }
        // The keyboard starts on Edit.
        QVERIFY(testing::waitUntil([&] {
            return testing::find<QPushButton>(view, QStringLiteral("editButton"))->hasFocus();
        }));
    }

    void recentBills_data()
    {
        // Each row sets the window width, whether the screen sits in a wide layout frame, and how
        // the recent bills should appear.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QString>("shape"); // cards, beside (the profile column), under
        QTest::newRow("phone: cards") << 412 << false << "cards";
        QTest::newRow("wide: table beside the profile") << 1366 << false << "beside";
        QTest::newRow("wide: table under the profile") << 1050 << false << "under";
        // Inside a layout frame the view counts as wide even at 914 or 572. The bills still fall
        // back to cards at 572.
        QTest::newRow("wide frame of 914: table under the profile") << 914 << true << "under";
        QTest::newRow("wide frame of 572: cards under the profile") << 572 << true << "cards";
    }
    void recentBills()
    {
        QFETCH(int, width);
        QFETCH(bool, frame);
        QFETCH(QString, shape);
        // There are 25 bills, with ids 2000 to 2024 and totals 1000 to 1024. Only the first 20 are
        // shown.
        json::array bills;
        for (int i = 0; i < 25; ++i)
            bills.push_back(json::object{{"id", 2000 + i},
                                         {"invoice_no", json::js(QStringLiteral("SM/%1").arg(i))},
                                         {"invoice_date", "2024-03-10"},
                                         {"customer_name", "Priya"},
                                         {"total", 1000 + i},
                                         {"due", 0}});
        env->server.on("GET", "/staff/*",
                       Reply::json(json::object{
                           {"data", member(7, "Amit", 18000, {{"recent_bills", bills}})}}));
        // Opening a bill requests /sales/<id>. The 404 keeps the sale screen from loading, and the
        // test counts only the request.
        env->server.on("GET", "/sales/*", Reply::error(404, QStringLiteral("Sale not found.")));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen, width, frame);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        // The wide layout applies at widths of 1000 or more, or inside a frame at any width.
        QCOMPARE(view->isWideLayout(), width >= 1000 || frame);
        QCOMPARE(labelTexts(view, QStringLiteral("sectionLabel")),
                 QStringList{QStringLiteral("RECENT BILLS")});
        if (shape == QLatin1String("cards")) {
            QVERIFY(!view->billsTable());
            QCOMPARE(view->findChildren<SaleTile *>().size(), 20);
            // Cards stop at 20, so the last card is the twentieth bill, id 2019.
            QCOMPARE(view->findChildren<SaleTile *>().last()->sale().at("id").as_int64(), 2019);
            return;
        }
        DeskTable *table = view->billsTable();
        QVERIFY(table);
        // Beside the profile's fixed column, or under the actions in one column that scrolls.
        auto *edit = view->findChild<QWidget *>(QStringLiteral("editButton"));
        QVERIFY(edit);
        // Positions are mapped into the view's coordinates so the Edit button and the table can be
        // compared directly.
        const QPoint editAt = edit->mapTo(view, QPoint(0, 0));
        const QPoint tableAt = table->mapTo(view, QPoint(0, 0));
        if (shape == QLatin1String("beside")) {
            QVERIFY(view->findChild<QWidget *>(QStringLiteral("profileColumn")));
            // Beside: the table begins to the right of the profile column's Edit button.
            QVERIFY(tableAt.x() > editAt.x() + edit->width());
        } else {
            QVERIFY(!view->findChild<QWidget *>(QStringLiteral("profileColumn")));
            // Under: there is no separate profile column, and the table begins below the Edit
            // button.
            QVERIFY(tableAt.y() > editAt.y() + edit->height());
            // The page scrolls, not the table: every row shows, and no column is pushed aside.
            QCOMPARE(table->view()->verticalScrollBar()->maximum(), 0);
            QCOMPARE(table->view()->horizontalScrollBar()->maximum(), 0);
        }
        QCOMPARE(table->shownRows(), 20);
        // Row 19 holds invoice SM/19, so the 20 rows follow the server's order.
        QCOMPARE(table->textAt(19, QStringLiteral("invoice")), QStringLiteral("SM/19"));
        // Enter opens the bill.
        table->setCurrentRow(3);
        QTest::keyClick(table->view(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales/2003") == 1; }));
        QCOMPARE(env->server.requests("GET", "/sales/2003").first().path,
                 QStringLiteral("/sales/2003"));
    }

    void recentBillsThatAreNoListLeaveTheRestShown()
    {
        // "sales" is a number and "bills" a string, and neither is a list. No tiles or section
        // label should appear, while the rest of the detail still renders.
        env->server.on("GET", "/staff/*",
                       Reply::json(json::object{
                           {"data", member(7, "Amit", 18000, {{"sales", 5}, {"bills", "x"}})}}));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        QVERIFY(view->findChildren<SaleTile *>().isEmpty());
        QVERIFY(labelTexts(view, QStringLiteral("sectionLabel")).isEmpty());
        QCOMPARE(view->figure(QStringLiteral("Monthly salary")), QStringLiteral("₹18,000.00"));
    }

    // A reply without a member is a failed load: the error with "Retry", and no Edit or
    // toggle that would act on a record of blanks.
    void aLoadWithoutAMemberIsAFailedLoad_data()
    {
        // Three replies with status 200 that carry no member: an empty object, a null "data" and
        // an empty body.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty record") << QByteArray("{}");
        QTest::newRow("data null") << QByteArray(R"({"data":null})");
        QTest::newRow("no body") << QByteArray();
    }
    void aLoadWithoutAMemberIsAFailedLoad()
    {
        QFETCH(QByteArray, body);
        // Raw bodies skip JSON encoding, so an empty body and a literal null reach the screen
        // exactly as written.
        env->server.on("GET", "/staff/*", Reply::raw(200, body, "application/json"));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        auto *error = screen->findChild<ErrorView *>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Unexpected reply from the server"));
        QVERIFY(!screen->view());
        // testing::find returns nullptr here, so neither action exists on the failed screen.
        QVERIFY(!testing::find<QPushButton>(screen, QStringLiteral("editButton")));
        QVERIFY(!testing::find<QPushButton>(screen, QStringLiteral("toggleButton")));
    }

    void toggleAsksThenPosts_data()
    {
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // Confirmation text for switching a member off. It is the same for both answers.
        const QString off = QStringLiteral(
            "They will be logged out and cannot log in until you activate them again.");
        const QString on = QStringLiteral("They will be able to log in and bill again.");
        // Each row sets the member's current state and the answer given. Titles name the action
        // the button offers, followed by the member's name.
        QTest::newRow("deactivate, yes") << true << true << "Deactivate Amit Sharma?" << off;
        QTest::newRow("deactivate, cancel") << true << false << "Deactivate Amit Sharma?" << off;
        QTest::newRow("activate, yes") << false << true << "Activate Amit Sharma?" << on;
        QTest::newRow("activate, cancel") << false << false << "Activate Amit Sharma?" << on;
    }
    void toggleAsksThenPosts()
    {
        QFETCH(bool, active);
        QFETCH(bool, yes);
        QFETCH(QString, title);
        QFETCH(QString, text);
        env->server.on("GET", "/staff/*",
                       Reply::json(member(7, "Amit Sharma", 18000, {{"active", active}})));
        // Any POST under /staff succeeds. Which path was posted is checked through the request
        // log.
        env->server.on("POST", "/staff/*", Reply::json(json::object{{"message", "Done"}}));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        testing::find<QPushButton>(view, QStringLiteral("toggleButton"))->click();
        QDialog *dialog = waitForDialog(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(), title);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(), text);
        answer(yes);
        // On cancel, nothing is posted and the member is not read again.
        if (!yes) {
            QVERIFY(testing::settle());
            QCOMPARE(env->server.count("POST", "/staff/7/toggle"), 0);
            QCOMPARE(env->server.count("GET", "/staff/7"), 1);
            return;
        }
        // A confirmed toggle reads the member again, bringing the GET count to 2.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff/7") == 2; }));
        const QList<fake::Request> posts = env->server.requests("POST", "/staff/7/toggle");
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().path, QStringLiteral("/staff/7/toggle"));
        // The toggle carries no fields: the server decides the new state, and the body is an empty
        // JSON object.
        QCOMPARE(posts.first().body, QByteArray("{}"));
    }

    // Refused: nothing changed, what it shows stays. Without an answer the change may have been
    // made: the member is read again, so the button shows what the server holds.
    void toggleFailures_data()
    {
        // fault 0 makes the server refuse with a 500 and a message. fault 1 drops the connection
        // without a reply.
        QTest::addColumn<int>("fault"); // 0: 500, 1: no answer
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("reads");
        // A refusal shows the server's own message, and the detail is not read again (1 read). A
        // missing answer shows the cautionary notice and reads the member again (2 reads).
        QTest::newRow("refused") << 0 << "Staff limit reached" << 1;
        QTest::newRow("no answer") << 1
                                   << "No answer from the server. The change may have been made: "
                                      "check the status before trying again."
                                   << 2;
    }
    void toggleFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, notice);
        QFETCH(int, reads);
        env->server.on("GET", "/staff/*", Reply::json(member(7, "Amit Sharma", 18000)));
        env->server.on("POST", "/staff/*",
                       fault == 0 ? Reply::error(500, QStringLiteral("Staff limit reached"))
                                  : Reply::drop());
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        testing::find<QPushButton>(view, QStringLiteral("toggleButton"))->click();
        answer(true);
        QCOMPARE(testing::waitForToast(screen), notice);
        // Waiting for the expected count, then settling and comparing again, confirms that no
        // further read comes late.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff/7") == reads; }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/staff/7/toggle"), 1);
        QCOMPARE(env->server.count("GET", "/staff/7"), reads);
        if (reads == 1)
            QCOMPARE(screen->view(), view); // what it shows stays
    }

    // The server flipped the member but its answer was lost (the line dropped, or a page that
    // is no answer came back): the natural second press must not undo the change. Until the
    // member has been read again, a press reads; then the button offers what the server holds.
    void toggleWithoutAnAnswerReadsTheMemberAgain_data()
    {
        // dropped closes the connection without a reply. Otherwise an HTML page with status 200
        // arrives in place of JSON.
        QTest::addColumn<bool>("dropped");
        QTest::newRow("dropped") << true;
        QTest::newRow("a page that is no answer") << false;
    }
    void toggleWithoutAnAnswerReadsTheMemberAgain()
    {
        QFETCH(bool, dropped);
        env->server.on("GET", "/staff/*",
                       Reply::json(member(7, "Amit Sharma", 18000, {{"active", true}})));
        env->server.on("POST", "/staff/*",
                       dropped ? Reply::drop()
                               : Reply::raw(200, "<html>Sign in to the Wi-Fi</html>", "text/html"));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        // The gate holds back every following GET. The member reads again as inactive, as if the
        // server had flipped it, but only once the gate opens.
        fake::Gate reread = env->server.hold(
            "GET", "/staff/*", Reply::json(member(7, "Amit Sharma", 18000, {{"active", false}})));
        testing::find<QPushButton>(view, QStringLiteral("toggleButton"))->click();
        answer(true);
        QCOMPARE(testing::waitForToast(screen),
                 // A page that came is said as an unexpected reply, not as no answer.
                 (dropped ? QStringLiteral("No answer") : QStringLiteral("Unexpected reply")) +
                     QStringLiteral(" from the server. The change may have been made: check the "
                                    "status before trying again."));
        // The first held read has arrived, and its answer is still withheld.
        QVERIFY(reread.waitForArrival(1));

        // Pressed again while the member is read: no question, no toggle, another read.
        auto *button = testing::find<QPushButton>(screen->view(), QStringLiteral("toggleButton"));
        // With the read still held, the button shows the last known state, "Deactivate".
        QCOMPARE(button->text(), QStringLiteral("Deactivate"));
        button->click();
        // A second press while the state is unknown only triggers another read: a second arrival,
        // no question and no POST.
        QVERIFY(reread.waitForArrival(2));
        // Flushes queued events so a dialog the press might post would already be visible when the
        // top-level windows are scanned.
        testing::flushPostedEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("confirmDialog") && w->isVisible()));
        QCOMPARE(env->server.count("POST", "/staff/7/toggle"), 1);

        // Releases both held reads. The button then shows what the server now holds, "Activate".
        reread.open();
        QVERIFY(testing::waitUntil([&] {
            auto *b = testing::find<QPushButton>(screen->view(), QStringLiteral("toggleButton"));
            return b && b->text() == QLatin1String("Activate");
        }));
        testing::find<QPushButton>(screen->view(), QStringLiteral("toggleButton"))->click();
        QDialog *dialog = waitForDialog(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Activate Amit Sharma?"));
        // Cancelling the new question keeps the toggle count at 1, so the change is never undone.
        answer(false);
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/staff/7/toggle"), 1);
    }

    void secondToggleWhileOneRunsIsIgnored()
    {
        env->server.on("GET", "/staff/*", Reply::json(member(7, "Amit Sharma", 18000)));
        // The gate holds the toggle POST unanswered, which keeps the screen in its running state.
        fake::Gate toggling = env->server.hold("POST", "/staff/*");
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        auto *button = testing::find<QPushButton>(view, QStringLiteral("toggleButton"));
        button->click();
        answer(true);
        QVERIFY(toggling.waitForArrival());
        // A press while the toggle is pending should ask nothing and send nothing.
        button->click();
        testing::flushPostedEvents();
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY(!(w->objectName() == QLatin1String("confirmDialog") && w->isVisible()));
        toggling.release();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff/7") == 2; }));
        // After release only one POST reached the server, and the success path read the member
        // again.
        QCOMPARE(toggling.arrived(), 1);
    }

    void editReloadsAfterASave()
    {
        env->server.on("GET", "/staff/*", Reply::json(member(7, "Amit Sharma", 18000)));
        // The PUT reply carries an empty "data". The detail reloads from GET anyway, so the reply
        // content does not matter.
        env->server.on("PUT", "/staff/*", Reply::json(json::object{{"data", json::object{}}}));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        testing::find<QPushButton>(view, QStringLiteral("editButton"))->click();
        auto *form = waitForTop<StaffFormScreen>();
        // Edit opens the form in edit mode, filled from the loaded member.
        QVERIFY(form && form->editing());
        QCOMPARE(testing::find<Field>(form, QStringLiteral("name"))->text(),
                 QStringLiteral("Amit Sharma"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // Saving closes the form, and the detail reads the member again: GET count 2.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/staff/7") == 2; }));
        QCOMPARE(env->server.requests("PUT", "/staff/7").first().path, QStringLiteral("/staff/7"));
        QCOMPARE(navigator->top(), screen);
    }

    void payFromTheDetailStartsWithTheSalary()
    {
        env->server.on("GET", "/staff/*", Reply::json(member(7, "Amit Sharma", 18000)));
        auto *screen = new StaffDetailScreen(json::value(7));
        push(screen);
        StaffDetailView *view = loadedDetail(screen);
        QVERIFY(view);
        testing::find<QPushButton>(view, QStringLiteral("payButton"))->click();
        // The pay sheet opens as a dialog named "salaryPaySheet", and the cast checks its type.
        auto *sheet =
            qobject_cast<SalaryPaySheet *>(waitForDialog(QStringLiteral("salaryPaySheet")));
        QVERIFY(sheet);
        // The amount field starts with the member's monthly salary, written without decimals or
        // grouping: 18000.
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("18000"));
        // The request body names the current month as yyyy-MM and the member's id as staff_id.
        QCOMPARE(common::str(sheet->requestBody(), "month"),
                 QDate::currentDate().toString(QStringLiteral("yyyy-MM")));
        QCOMPARE(json::text(sheet->requestBody().at("staff_id")), QStringLiteral("7"));
        sheet->reject();
        QVERIFY(testing::settle());
        // Dismissing the sheet sends nothing, and the detail keeps its single load.
        QCOMPARE(env->server.count("GET", "/staff/7"), 1); // the detail does not reload
    }

    // ---- The form ----

    void formRequests_data()
    {
        // Each row gives the record to edit, or "" for a new member. It also lists "field=text"
        // typings, whether login is switched off, and the expected method with path, JSON body and
        // notice.
        QTest::addColumn<QString>("record"); // JSON, "" for a new member
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<bool>("switchOff");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("notice");
        // The smallest new member: the form still sends a salary of 0 and can_login true.
        QTest::newRow("new with only a name")
            << "" << QStringList{"name=Rohit Verma"} << false << "POST /staff"
            << R"({"name":"Rohit Verma","monthly_salary":0,"can_login":true})"
            << "Staff added";
        // The name's surrounding spaces are trimmed. "120.50" goes out as the number 120.5, and
        // the switch sends can_login false.
        QTest::newRow("new with a decimal salary and no login")
            << ""
            << QStringList{"name= Pooja ", "mobile=9881234567", "designation=Billing",
                           "monthly_salary=120.50"}
            << true << "POST /staff"
            << R"({"name":"Pooja","mobile":"9881234567","designation":"Billing",)"
               R"("monthly_salary":120.5,"can_login":false})"
            << "Staff added";
        // Untouched edit fields go out unchanged and use PUT to the record's id.
        QTest::newRow("edit keeps the record's values")
            << R"({"id":7,"name":"Amit","mobile":"9823012345","designation":"Sales",)"
               R"("monthly_salary":18000,"joining_date":"2023-06-12","can_login":false})"
            << QStringList{} << false << "PUT /staff/7"
            << R"({"name":"Amit","mobile":"9823012345","designation":"Sales",)"
               R"("monthly_salary":18000,"joining_date":"2023-06-12","can_login":false})"
            << "Saved";
        // The id "s/8" is percent-encoded as s%2F8. Emptied or blank fields and an unreadable
        // joining date are left out, and the missing salary is sent as 0.
        QTest::newRow("edit leaves emptied parts out")
            << R"({"id":"s/8","name":"Neha","mobile":"9604512378","designation":"Sales",)"
               R"("joining_date":"not a date"})"
            << QStringList{"mobile=", "designation=  "} << false << "PUT /staff/s%2F8"
            << R"({"name":"Neha","monthly_salary":0,"can_login":true})"
            << "Saved";
        // A record with no id can only be added, so it goes to POST even though the form starts
        // filled.
        QTest::newRow("a record without an id is added")
            << R"({"name":"Imran"})" << QStringList{} << false << "POST /staff"
            << R"({"name":"Imran","monthly_salary":0,"can_login":true})"
            << "Staff added";
    }
    void formRequests()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, typed);
        QFETCH(bool, switchOff);
        QFETCH(QString, path);
        QFETCH(QString, body);
        QFETCH(QString, notice);
        // The create reply uses status 201. The form must treat it as success like 200.
        env->server.on("POST", "/staff", Reply::json(json::object{{"data", json::object{}}}, 201));
        env->server.on("PUT", "/staff/*", Reply::json(json::object{{"data", json::object{}}}));
        // No record means add mode. A record means the form starts with its values.
        std::optional<json::object> edited;
        if (!record.isEmpty())
            edited = json::parse(record).as_object();
        auto *form = new StaffFormScreen(edited);
        auto result = push(form);
        for (const QString &entry : typed)
            testing::find<Field>(form, entry.section(u'=', 0, 0))->setText(entry.section(u'=', 1));
        if (switchOff)
            form->loginSwitch()->click();
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The form closes with true after a successful save. The result changes from the pending
        // string to a boolean.
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QVERIFY(result->as_bool());
        // The toast is looked for on the navigator, because the form has closed by then.
        QCOMPARE(testing::waitForToast(navigator), notice);
        // Exactly one request was sent: the save. The form reads nothing beforehand.
        QCOMPARE(env->server.log().size(), 1);
        const fake::Request sent = env->server.log().last();
        // Compares method and path after the "/api/v1" prefix, using the raw path so
        // percent-encoding stays visible.
        QCOMPARE(QString::fromLatin1(sent.method) + u' ' +
                     sent.rawPath.section(QStringLiteral("/api/v1"), -1),
                 path);
        const json::value want = json::parse(body);
        QVERIFY2(sent.json() == want, sent.body.constData());
        // JSON equality ignores key order, so the key lists are compared as well, to fix the order
        // in which fields are sent.
        QStringList keys;
        for (const auto &kv : sent.object())
            keys << json::qs(kv.key());
        QStringList wantKeys;
        for (const auto &kv : want.as_object())
            wantKeys << json::qs(kv.key());
        QCOMPARE(keys, wantKeys);
    }

    void formStartingValues()
    {
        // An edit record holding only an id and a name shows how defaults fill the rest.
        auto *form = new StaffFormScreen(json::object{{"id", 3}, {"name", "Sandeep"}});
        push(form);
        QCOMPARE(testing::find<QLabel>(form, QStringLiteral("appBarTitle"))->text(),
                 QStringLiteral("Edit Staff"));
        // A missing salary leaves the field blank rather than 0.
        QCOMPARE(testing::find<DecimalField>(form, QStringLiteral("monthly_salary"))->text(),
                 QString());
        // Login is on by default when the record does not say otherwise.
        QVERIFY(form->loginSwitch()->isChecked());
        QCOMPARE(testing::find<Field>(form, QStringLiteral("joining_date"))->text(),
                 QStringLiteral("Not set"));
        QCOMPARE(testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->text(),
                 QStringLiteral("Save changes"));
        // The keyboard starts in the name field.
        QVERIFY(testing::waitUntil([&] {
            return testing::find<Field>(form, QStringLiteral("name"))->lineEdit()->hasFocus();
        }));

        // A second push builds a new navigator, so this form is checked on its own.
        auto *fresh = new StaffFormScreen(std::nullopt);
        push(fresh);
        QCOMPARE(testing::find<QLabel>(fresh, QStringLiteral("appBarTitle"))->text(),
                 QStringLiteral("Add Staff"));
        QCOMPARE(testing::find<SaveBar>(fresh, QStringLiteral("saveBar"))->button()->text(),
                 QStringLiteral("Add staff"));
        QVERIFY(fresh->loginSwitch()->isChecked());
        auto *mobile = testing::find<Field>(fresh, QStringLiteral("mobile"));
        mobile->lineEdit()->setFocus();
        // Typing stops at ten digits: the 14 typed characters leave 9823012345.
        testing::type(mobile->lineEdit(), QStringLiteral("98230123456789"));
        QCOMPARE(mobile->text(), QStringLiteral("9823012345"));
    }

    // A stored mobile longer than typing allows is shown whole and goes back whole when the
    // user changes something else; the server judges it.
    void aLongStoredMobileGoesBackWhole()
    {
        env->server.on("PUT", "/staff/*", Reply::json(json::object{{"data", json::object{}}}));
        auto *form = new StaffFormScreen(
            json::object{{"id", 3}, {"name", "Sandeep"}, {"mobile", "+91 98765 43210"}});
        auto result = push(form);
        auto *mobile = testing::find<Field>(form, QStringLiteral("mobile"));
        QCOMPARE(mobile->text(), QStringLiteral("+91 98765 43210"));
        QLineEdit *designation =
            testing::find<Field>(form, QStringLiteral("designation"))->lineEdit();
        designation->setFocus();
        testing::type(designation, QStringLiteral("Cashier"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // The PUT body keeps the stored mobile as it was and carries the newly typed designation.
        const json::object sent = env->server.requests("PUT", "/staff/3").first().object();
        QCOMPARE(common::str(sent, "mobile"), QStringLiteral("+91 98765 43210"));
        QCOMPARE(common::str(sent, "designation"), QStringLiteral("Cashier"));
    }

    void pickedJoiningDateGoesOut()
    {
        env->server.on("POST", "/staff", Reply::json(json::object{{"id", 1}}));
        auto *form = new StaffFormScreen(std::nullopt);
        auto result = push(form);
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Rohit"));
        auto *date = testing::find<Field>(form, QStringLiteral("joining_date"));
        date->lineEdit()->setFocus();
        // Return in the date field opens the picker. Space opens it too, as tested below.
        QTest::keyClick(date->lineEdit(), Qt::Key_Return);
        QDialog *picker = waitForDialog(QStringLiteral("datePicker"));
        QVERIFY(picker);
        auto *calendar = picker->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        // Dates are limited to 1 Jan 2000 through today. With no date set, the picker starts on
        // today.
        QCOMPARE(calendar->minimumDate(), QDate(2000, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate::currentDate());
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        calendar->setSelectedDate(QDate(2021, 8, 16));
        picker->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        // The field shows the picked date as "d MMM yyyy", e.g. 16 Aug 2021.
        QVERIFY(testing::waitUntil([&] { return date->text() == QStringLiteral("16 Aug 2021"); }));
        // Cancelling keeps the date.
        QTest::keyClick(date->lineEdit(), Qt::Key_Space);
        picker = waitForDialog(QStringLiteral("datePicker"));
        QVERIFY(picker);
        // Reopening starts the calendar on the date already chosen.
        QCOMPARE(picker->findChild<QCalendarWidget *>()->selectedDate(), QDate(2021, 8, 16));
        picker->reject();
        QVERIFY(testing::waitUntil([&] { return !picker->isVisible(); }));
        QCOMPARE(date->text(), QStringLiteral("16 Aug 2021"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        // The date goes out as yyyy-MM-dd: 16 Aug 2021 becomes "2021-08-16".
        QCOMPARE(common::str(sent.object(), "joining_date"), QStringLiteral("2021-08-16"));
    }

    void groupedSalaryIsRefused_data()
    {
        // Salary text with grouping commas, a currency sign or an exponent is not accepted as a
        // number.
        QTest::addColumn<QString>("typed");
        QTest::newRow("grouping comma") << "12,000";
        QTest::newRow("rupee sign") << "₹12000";
        QTest::newRow("exponent") << "1e4";
    }
    void groupedSalaryIsRefused()
    {
        QFETCH(QString, typed);
        env->server.on("POST", "/staff", Reply::json(json::object{{"id", 1}}));
        auto *form = new StaffFormScreen(std::nullopt);
        auto result = push(form);
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Rohit"));
        auto *salary = testing::find<DecimalField>(form, QStringLiteral("monthly_salary"));
        salary->setText(typed);
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The error is set during the click itself, before any request could be made.
        QCOMPARE(salary->errorText(), QStringLiteral("Enter a number"));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/staff"), 0);
        // The form stays open: the result is still the pending string.
        QVERIFY(result->is_string());
    }

    void serverErrorsShowUnderTheFields()
    {
        // A 422 carries a general message and per-field lists. Mobile has two messages, and
        // designation has an empty list.
        env->server.on(
            "POST", "/staff",
            Reply::json(
                json::object{
                    {"message", "The given data was invalid."},
                    {"errors", json::object{{"name", json::array{"The name field is required."}},
                                            {"mobile", json::array{"Already used.", "Second"}},
                                            {"monthly_salary", json::array{"Too low."}},
                                            {"joining_date", json::array{"Not in the future."}},
                                            {"designation", json::array{}}}}},
                422));
        auto *form = new StaffFormScreen(std::nullopt);
        auto result = push(form);
        testing::find<Field>(form, QStringLiteral("mobile"))->setText(QStringLiteral("9823012345"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        // The general message appears as a toast on the form, which stays on top.
        QCOMPARE(testing::waitForToast(form), QStringLiteral("The given data was invalid."));
        QCOMPARE(testing::find<Field>(form, QStringLiteral("name"))->errorText(),
                 QStringLiteral("The name field is required."));
        // Only the first message of each field's list is shown: "Already used.", not "Second".
        QCOMPARE(testing::find<Field>(form, QStringLiteral("mobile"))->errorText(),
                 QStringLiteral("Already used."));
        QCOMPARE(testing::find<Field>(form, QStringLiteral("monthly_salary"))->errorText(),
                 QStringLiteral("Too low."));
        QCOMPARE(testing::find<Field>(form, QStringLiteral("joining_date"))->errorText(),
                 QStringLiteral("Not in the future."));
        // An empty list leaves no error on that field.
        QCOMPARE(testing::find<Field>(form, QStringLiteral("designation"))->errorText(), QString());
        // The form is no longer busy after the failure, so the user can save again.
        QVERIFY(!form->busy());
        QVERIFY(result->is_string());
        // The next save clears them.
        env->server.on("POST", "/staff", Reply::json(json::object{{"id", 2}}));
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Rohit"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
    }

    void formFailures_data()
    {
        // fault 0 returns a 500 with a message. fault 1 drops the connection without a reply.
        QTest::addColumn<int>("fault"); // 0: 500, 1: dropped
        QTest::addColumn<QString>("notice");
        // A refusal shows the server's message. A dropped save warns that the member may already
        // exist.
        QTest::newRow("refused") << 0 << "Could not save staff";
        QTest::newRow("dropped") << 1
                                 << "No answer from the server. The staff member may have been "
                                    "saved: check the staff list before saving again.";
    }
    void formFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, notice);
        env->server.on("POST", "/staff",
                       fault == 0 ? Reply::error(500, QStringLiteral("Could not save staff"))
                                  : Reply::drop());
        auto *form = new StaffFormScreen(std::nullopt);
        auto result = push(form);
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Rohit"));
        testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button()->click();
        QCOMPARE(testing::waitForToast(form), notice);
        // The form stays open with the typed name, so the user can retry without typing again.
        QVERIFY(result->is_string()); // still open, with the input
        QCOMPARE(testing::find<Field>(form, QStringLiteral("name"))->text(),
                 QStringLiteral("Rohit"));
        // There is no automatic retry: a single POST whichever way it failed.
        QCOMPARE(env->server.count("POST", "/staff"), 1);
    }

    void saveRunsOnceWhileBusy()
    {
        // Holds the POST until release(), so the form is still busy when pressed again.
        fake::Gate saving =
            env->server.hold("POST", "/staff", Reply::json(json::object{{"id", 3}}));
        auto *form = new StaffFormScreen(std::nullopt);
        auto result = push(form);
        testing::find<Field>(form, QStringLiteral("name"))->setText(QStringLiteral("Imran"));
        auto *button = testing::find<SaveBar>(form, QStringLiteral("saveBar"))->button();
        button->click();
        QVERIFY(saving.waitForArrival());
        QVERIFY(form->busy());
        // A second click and a direct _save() call while busy must both be ignored.
        button->click();
        form->_save();
        saving.release();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // Exactly one POST arrived, even though save was asked for three times.
        QCOMPARE(saving.arrived(), 1);
    }
};

// Generates main() for the suite. It starts the QApplication that the windows, dialogs and
// networking in these tests need.
QTEST_MAIN(TestStaffScreens)
#include "tst_staff_screens.moc"
