// The monthly salary sheet and the pay sheet over real HTTP against the fake server, driven
// through their named controls: what each reply shows, the month bar, what a payment and a
// deleted entry send, when the sheet reloads, and every failure.

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/desk_table.h"
#include "components/drop.h"
#include "components/elided_label.h"
#include "components/field.h"
#include "components/table_view.h"
#include "kit/loader.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/staff/pay_sheet.h"
#include "screens/staff/salary_row.h"
#include "screens/staff/salary_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/dialogs.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/session_guard.h"
#include "ui/theme.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

using fake::Reply;

namespace {

// Parses JSON text, which lets replies and expected bodies be written as literal JSON.
json::value parsed(const QString &text)
{
    return json::parse(text.toUtf8());
}

// A sheet row for one member with a monthly salary of 15000. salary equals payable, and bonus,
// deductions and advances are zero. Callers pass paid and balance that agree: totals uses paid =
// 15000 - balance.
json::object row(const char *name, int id, double payable, double paid, double balance,
                 json::array entries = {})
{
    return json::object{
        {"staff", json::object{{"id", id}, {"name", name}, {"monthly_salary", 15000}}},
        {"payable", payable},
        {"salary", payable},
        {"bonus", 0},
        {"deductions", 0},
        {"advances", 0},
        {"paid", paid},
        {"balance", balance},
        {"entries", entries}};
}

// Polls the top-level widgets until a visible QDialog with this object name appears. It returns
// that dialog, or null on timeout. When several match, the last one found wins.
QDialog *waitForDialog(const QString &name)
{
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *d = qobject_cast<QDialog *>(w);
            if (d && d->objectName() == name && d->isVisible())
                found = d;
        }
        return found != nullptr;
    });
    return found;
}

// Checks any top-level widget by name and visibility, not only dialogs, and does not wait.
bool dialogShown(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return true;
    return false;
}

QString labelText(QWidget *root, const QString &name)
{
    if (auto *l = root->findChild<QLabel *>(name))
        return l->text();
    if (auto *e = root->findChild<ElidedLabel *>(name))
        return e->text();
    return QStringLiteral("<none>");
}

// The keys of a request body in the order they were sent.
QStringList keysOf(const json::object &body)
{
    QStringList keys;
    // Keys are read in the object's stored order. Each one is converted from its pointer and
    // length.
    for (const auto &kv : body)
        keys << QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size()));
    return keys;
}

// Polishing first ensures the style has set the palette before the text colour is read. A missing
// label yields false.
bool drawnIn(QWidget *root, const QString &name, QRgb colour)
{
    auto *l = root->findChild<QLabel *>(name);
    if (!l)
        return false;
    l->ensurePolished();
    return l->palette().color(QPalette::WindowText) == QColor(colour);
}

// Counts back from the first day of the current month and formats the result as yyyy-MM. In the
// third month of a year, monthKey(1) is the second month of that year, and monthKey(13) is the
// second month of the year before.
QString monthKey(int monthsBack)
{
    const QDate today = QDate::currentDate();
    return QDate(today.year(), today.month(), 1)
        .addMonths(-monthsBack)
        .toString(QStringLiteral("yyyy-MM"));
}

} // namespace

// Each test gets a reset fake server and empty Meta lists, so the pay sheet uses its built-in
// types and modes unless a test sets them.
class TestSalaryScreens : public QObject {
    Q_OBJECT
    testing::Env env;
    // Holds the navigator opened last, set by openSheet and by the desktop branch of
    // paySheetStandsOverItsScreen.
    nav::Navigator *navigator = nullptr;

    // frame: inside a layout frame that is wide at any width, as the desktop shell's content
    // area is, rather than a window.
    SalaryScreen *openSheet(int width = 412, bool frame = false)
    {
        // A plain page is pushed first, so the salary screen sits above another page. The screen
        // is pushed inside a coroutine that the test does not await, so the test goes on while the
        // push completes.
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        navigator->push(home);
        auto *screen = new SalaryScreen();
        [](nav::Navigator *n, QWidget *s) -> QCoro::Task<void> { co_await n->push(s); }(navigator,
                                                                                        screen);
        testing::showInWindow(frame ? testing::inLayoutFrame(navigator) : navigator, width, 820);
        return screen;
    }

    // Waits until the server has had at least gets GETs, the loader has stopped loading and a view
    // exists. It returns that view, or null on timeout. Callers pass gets = 2 after a change of
    // month or a retry, so the first load cannot satisfy the wait.
    SalaryView *loaded(SalaryScreen *screen, int gets = 1)
    {
        testing::waitUntil([&] {
            return env->server.count("GET", "/salary") >= gets && !screen->loader()->isLoading() &&
                   screen->view();
        });
        return screen->view();
    }

    // The pay sheet opened over a plain window; the result stays "pending" until it closes.
    std::shared_ptr<json::value> openPay(json::object member,
                                         QString month = QStringLiteral("2024-03"))
    {
        // A plain window of phone width hosts the sheet.
        auto *host = new QWidget();
        testing::showInWindow(host, 412, 820);
        // The result is shared with the coroutine so it can be written after openPay returns. It
        // starts as the string "pending": tests read is_string as not finished and a bool as the
        // sheet's outcome.
        auto result = std::make_shared<json::value>(json::value("pending"));
        [](QWidget *h, json::object m, QString mo,
           std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await staff::showPaySheet(h, std::move(m), std::move(mo));
        }(host, std::move(member), std::move(month), result);
        return result;
    }

    SalaryPaySheet *paySheet()
    {
        // Null when no visible dialog named salaryPaySheet appears, or when it is not a
        // SalaryPaySheet.
        return qobject_cast<SalaryPaySheet *>(waitForDialog(QStringLiteral("salaryPaySheet")));
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        Meta::data = {};
    }

    // ---- The sheet ----

    void replyShapes_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("names");
        const QString rows = R"([{"staff":{"id":1,"name":"Amit Sharma"},"balance":0},
                                 {"staff_name":"Pooja Nair","staff_id":2},"not a row"])";
        QTest::newRow("under sheet")
            << R"({"sheet":)" + rows + "}" << QStringList{"Amit Sharma", "Pooja Nair"};
        QTest::newRow("bare list") << rows << QStringList{"Amit Sharma", "Pooja Nair"};
        QTest::newRow("sheet map with data")
            << R"({"sheet":{"data":)" + rows + "}}" << QStringList{"Amit Sharma", "Pooja Nair"};
        QTest::newRow("sheet map with rows")
            << R"({"sheet":{"rows":)" + rows + "}}" << QStringList{"Amit Sharma", "Pooja Nair"};
        QTest::newRow("list under staff")
            << R"({"staff":)" + rows + "}" << QStringList{"Amit Sharma", "Pooja Nair"};
        QTest::newRow("unexpected shape") << R"({"sheet":"closed"})" << QStringList{};
        QTest::newRow("a number") << "42" << QStringList{};
    }
    // The row list holds two usable rows and the string "not a row", which is skipped. The second
    // row names its member through staff_name. Five wrappings of this list all show the same two
    // names. A string under sheet, or a bare number, shows the empty state with a heading of
    // "STAFF (0)" and totals of zero.
    void replyShapes()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, names);
        env->server.on("GET", "/salary", Reply::json(parsed(reply)));
        SalaryScreen *screen = openSheet();
        SalaryView *view = loaded(screen);
        QVERIFY(view);
        // The first load asks for the current month.
        QCOMPARE(env->server.last().queryValue(QStringLiteral("month")), monthKey(0));
        QStringList shown;
        for (SalaryRowPanel *p : view->panels())
            shown << labelText(p, QStringLiteral("rowName"));
        QCOMPARE(shown, names);
        QCOMPARE(view->heading(), QStringLiteral("STAFF (%1)").arg(names.size()));
        auto *empty = view->findChild<QLabel *>(QStringLiteral("emptyText"));
        // The empty text exists only when no member is shown.
        QCOMPARE(empty != nullptr, names.isEmpty());
        if (empty) {
            QCOMPARE(empty->text(),
                     QStringLiteral("No staff for this month. Add staff from the Staff screen."));
            QCOMPARE(view->payableText(), QStringLiteral("₹0.00"));
            QCOMPARE(view->balanceText(), QStringLiteral("₹0.00"));
        }
    }

    void totals_data()
    {
        QTest::addColumn<QList<double>>("balances");
        QTest::addColumn<QString>("payable");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("red");
        QTest::newRow("still due") << QList<double>{500, 0, -200} << "₹45,000.00"
                                   << "₹44,700.00"
                                   << "₹300.00" << true;
        QTest::newRow("overpaid") << QList<double>{0, -200} << "₹30,000.00"
                                  << "₹30,200.00"
                                  << "-₹200.00" << false;
    }
    // Each row has a payable of 15000 and a paid of 15000 - b. In the "still due" row the balances
    // 500, 0 and -200 give a payable of 45000, a paid of 14500 + 15000 + 15200 = 44700 and a
    // balance of 300, shown in red. In the "overpaid" row the balances 0 and -200 give 30000,
    // 30200 and -200, shown in navy.
    void totals()
    {
        QFETCH(QList<double>, balances);
        QFETCH(QString, payable);
        QFETCH(QString, paid);
        QFETCH(QString, balance);
        QFETCH(bool, red);
        json::array rows;
        int id = 1;
        for (double b : balances)
            rows.push_back(row("Member", id++, 15000, 15000 - b, b));
        env->server.on("GET", "/salary", Reply::json(json::object{{"sheet", rows}}));
        SalaryView *view = loaded(openSheet());
        QVERIFY(view);
        QCOMPARE(view->payableText(), payable);
        QCOMPARE(view->paidText(), paid);
        QCOMPARE(view->balanceText(), balance);
        QCOMPARE(view->balanceColor(), QColor(red ? theme::red : theme::navy));
    }

    // The Meta lists map keys to labels. The unknown type "festival" is shown by its key, and an
    // entry with no date gets only its mode as subtitle. The figures drop ".00" for whole amounts
    // ("₹1,200") but keep two decimals otherwise ("₹15.50"), while entry titles always show two
    // decimals. A positive balance reads "balance due" in red, a negative one "settled" in green.
    void rowTexts()
    {
        Meta::data = json::object{
            {"salary_types", parsed(R"([{"key":"salary","label":"Salary"},
                                        {"key":"advance","label":"Advance"}])")},
            {"salary_modes",
             parsed(R"([{"key":"cash","label":"Cash"},{"key":"upi","label":"UPI"}])")}};
        json::object due = row("Amit Sharma", 1, 18000, 17500, 500,
                               parsed(R"([{"id":31,"type":"advance","amount":500,
                                           "paid_on":"2024-03-05","mode":"cash"},
                                          {"id":32,"type":"festival","amount":"1500",
                                           "mode":"upi"}])")
                                   .as_array());
        // A salary of 150, far from the payable of 18000, shows that each figure reads its own key
        // and is not derived from payable.
        due["salary"] = 150;
        due["bonus"] = 15.5;
        due["deductions"] = 1200;
        json::object settled = row("Pooja Nair", 2, 12000, 12200, -200);
        env->server.on("GET", "/salary",
                       Reply::json(json::object{{"sheet", json::array{due, settled}}}));
        SalaryView *view = loaded(openSheet());
        QVERIFY(view);
        const QList<SalaryRowPanel *> panels = view->panels();
        QCOMPARE(panels.size(), 2);
        SalaryRowPanel *first = panels[0];
        QCOMPARE(labelText(first, QStringLiteral("rowPayable")),
                 QStringLiteral("Payable ₹18,000.00"));
        QCOMPARE(labelText(first, QStringLiteral("rowBalance")), QStringLiteral("₹500.00"));
        QCOMPARE(labelText(first, QStringLiteral("rowBalanceNote")), QStringLiteral("balance due"));
        QVERIFY(drawnIn(first, QStringLiteral("rowBalance"), theme::red));
        QCOMPARE(first->figureText(QStringLiteral("salary")), QStringLiteral("₹150"));
        QCOMPARE(first->figureText(QStringLiteral("bonus")), QStringLiteral("₹15.50"));
        QCOMPARE(first->figureText(QStringLiteral("deductions")), QStringLiteral("₹1,200"));
        QCOMPARE(first->figureText(QStringLiteral("advances")), QStringLiteral("₹0"));
        QCOMPARE(first->figureText(QStringLiteral("paid")), QStringLiteral("₹17,500"));
        QCOMPARE(first->entryTitles(), (QStringList{"Advance · ₹500.00", "festival · ₹1,500.00"}));
        QCOMPARE(first->entrySubtitles(), (QStringList{"05 Mar 2024 · Cash", "UPI"}));
        // Each entry has its own delete button.
        QCOMPARE(first->deleteButtons().size(), 2);
        SalaryRowPanel *second = panels[1];
        QCOMPARE(labelText(second, QStringLiteral("rowBalance")), QStringLiteral("-₹200.00"));
        QCOMPARE(labelText(second, QStringLiteral("rowBalanceNote")), QStringLiteral("settled"));
        QVERIFY(drawnIn(second, QStringLiteral("rowBalance"), theme::green));
        QVERIFY(second->entryTitles().isEmpty());
    }

    // At the current month, Next is disabled, and neither its click nor _shift(1) moves the month.
    // Previous loads the month before, and twelve more steps back reach monthKey(13). _shift(13)
    // then jumps straight back to the current month, where Next is disabled again.
    void monthBar()
    {
        env->server.on("GET", "/salary", Reply::json(json::object{{"sheet", json::array{}}}));
        SalaryScreen *screen = openSheet();
        QVERIFY(loaded(screen));
        const QDate first = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
        QCOMPARE(screen->monthText(), first.toString(QStringLiteral("MMMM yyyy")));
        QVERIFY(!screen->nextButton()->isEnabled());
        screen->nextButton()->click();
        screen->_shift(1); // never past the current month
        QCOMPARE(screen->_m(), monthKey(0));

        // This triggers the second GET, which is why loaded waits for two.
        screen->previousButton()->click();
        QVERIFY(loaded(screen, 2));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("month")), monthKey(1));
        QCOMPARE(screen->monthText(), first.addMonths(-1).toString(QStringLiteral("MMMM yyyy")));
        QVERIFY(screen->nextButton()->isEnabled());

        // Thirteen steps back cross a year, and there is no lower limit.
        for (int i = 0; i < 12; ++i)
            screen->_shift(-1);
        QCOMPARE(screen->_m(), monthKey(13));
        // The wait is on the month of the last request and a shown view, not on a number of
        // requests.
        QVERIFY(testing::waitUntil([&] {
            return env->server.last().queryValue(QStringLiteral("month")) == monthKey(13) &&
                   screen->view();
        }));

        screen->_shift(13);
        QVERIFY(testing::waitUntil([&] {
            return env->server.last().queryValue(QStringLiteral("month")) == monthKey(0) &&
                   screen->view();
        }));
        QVERIFY(!screen->nextButton()->isEnabled());
    }

    // A 500 reply leaves a loader error and no view. The route is replaced with a bare list before
    // Retry is clicked, and the second GET shows the one member.
    void failedLoadShowsRetry()
    {
        env->server.on("GET", "/salary", Reply::error(500, QStringLiteral("Server busy")));
        SalaryScreen *screen = openSheet();
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        QVERIFY(!screen->view());
        env->server.on("GET", "/salary",
                       Reply::json(json::array{row("Amit Sharma", 1, 100, 0, 100)}));
        auto *retry = screen->findChild<QPushButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(loaded(screen, 2));
        QCOMPARE(screen->view()->panels().size(), 1);
    }

    void payFromARow_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<bool>("save");
        QTest::newRow("member map, balance due, saved")
            << R"({"staff":{"id":4,"name":"Amit Sharma","monthly_salary":15000},
                   "staff_id":99,"balance":749.6})"
            << "Pay Amit Sharma"
            << "750"
            << "4" << true;
        QTest::newRow("flat row uses its own name and id")
            << R"({"id":5,"staff_id":6,"staff_name":"Ravi Patil","monthly_salary":12000,
                   "balance":0})"
            << "Pay Ravi Patil"
            << "12000"
            << "5" << true;
        QTest::newRow("member without an id takes the row's staff_id")
            << R"({"staff":{"name":"Neha Kulkarni"},"staff_id":"7","balance":0})"
            << "Pay Neha Kulkarni"
            << ""
            << "\"7\"" << true;
        QTest::newRow("dismissed, no reload")
            << R"({"staff":{"id":4,"name":"Amit Sharma","monthly_salary":15000},"balance":100})"
            << "Pay Amit Sharma"
            << "100"
            << "4" << false;
    }
    // The test first moves back a month, so the pay sheet and the POST must carry the shown month,
    // not the current one. An id in the member map beats staff_id, so 4 is sent and not 99. A
    // prefilled amount comes from the balance (749.6 shows as "750"), or from monthly_salary when
    // the balance is 0. With neither, the field starts empty. The string staff_id "7" is sent as a
    // JSON string.
    void payFromARow()
    {
        QFETCH(QString, row);
        QFETCH(QString, title);
        QFETCH(QString, amount);
        QFETCH(QString, staffId);
        QFETCH(bool, save);
        env->server.on("GET", "/salary", Reply::json(json::array{parsed(row)}));
        env->server.on("POST", "/salary", Reply::json(json::object{{"message", "Saved"}}));
        SalaryScreen *screen = openSheet();
        QVERIFY(loaded(screen));
        screen->previousButton()->click(); // the payment is for the shown month
        SalaryView *view = loaded(screen, 2);
        QVERIFY(view);
        view->panels().first()->payButton()->click();
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        QCOMPARE(labelText(sheet, QStringLiteral("sheetTitle")), title);
        // The first day of the shown month, formatted for the sheet's "For …" line.
        const QDate shown = QDate::fromString(monthKey(1) + "-01", QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(labelText(sheet, QStringLiteral("sheetMonth")),
                 QStringLiteral("For ") + shown.toString(QStringLiteral("MMMM yyyy")));
        QCOMPARE(sheet->amountField()->text(), amount);
        if (!save) {
            // Escape closes the sheet with no POST, and the sheet is not reloaded, so only the two
            // earlier GETs are counted.
            QTest::keyClick(sheet, Qt::Key_Escape);
            QVERIFY(testing::waitUntil([&] { return !dialogShown("salaryPaySheet"); }));
            QVERIFY(testing::settle());
            QCOMPARE(env->server.count("GET", "/salary"), 2);
            QCOMPARE(env->server.count("POST", "/salary"), 0);
            return;
        }
        sheet->amountField()->setText(QStringLiteral("2500"));
        sheet->saveButton()->click();
        // The third GET is the reload after the save, for the shown month.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/salary") == 3; }));
        QVERIFY(!dialogShown("salaryPaySheet"));
        const fake::Request post = env->server.requests("POST", "/salary").first();
        // Keys are compared in order, and an amount of 2500 goes out as the integer 2500. paid_on
        // defaults to today.
        QCOMPARE(QString::fromUtf8(post.body), // whole rupees go out as whole numbers
                 QStringLiteral(R"({"staff_id":%1,"month":"%2","type":"salary","amount":2500,)"
                                R"("mode":"cash","paid_on":"%3"})")
                     .arg(staffId, monthKey(1),
                          QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("month")), monthKey(1));
    }

    void deleteEntry_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("cancel") << false;
    }
    void deleteEntry()
    {
        QFETCH(bool, yes);
        env->server.on("GET", "/salary",
                       Reply::json(json::array{row("Amit Sharma", 1, 18000, 500, 17500,
                                                   parsed(R"([{"id":31,"type":"advance",
                                                               "amount":500}])")
                                                       .as_array())}));
        env->server.on("DELETE", "/salary/*", Reply::json(json::object{{"message", "Deleted"}}));
        SalaryScreen *screen = openSheet();
        SalaryView *view = loaded(screen);
        QVERIFY(view);
        view->panels().first()->deleteButtons().first()->click();
        QDialog *dialog = waitForDialog(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogTitle"))->text(),
                 QStringLiteral("Remove entry?"));
        QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Delete this advance entry?"));
        testing::find<QPushButton>(dialog, yes ? QStringLiteral("yesButton")
                                               : QStringLiteral("cancelButton"))
            ->click();
        if (!yes) {
            QVERIFY(testing::settle());
            QCOMPARE(env->server.count("DELETE", "/salary/31"), 0);
            QCOMPARE(env->server.count("GET", "/salary"), 1);
            return;
        }
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/salary") == 2; }));
        QCOMPARE(env->server.count("DELETE", "/salary/31"), 1);
    }

    void deleteFailures_data()
    {
        QTest::addColumn<int>("fault"); // 0: refused, 1: no answer
        QTest::addColumn<QString>("notice");
        QTest::newRow("refused") << 0 << "Entry is locked";
        QTest::newRow("no answer")
            << 1
            << "No answer from the server. The entry may be removed already: refresh the sheet to "
               "see whether it is still there.";
    }
    // A 422 refusal shows the server's message, and a dropped connection shows the notice about an
    // unknown outcome. In both cases one DELETE was sent, there is no reload, and the same view
    // still lists the entry.
    void deleteFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, notice);
        env->server.on("GET", "/salary",
                       Reply::json(json::array{row("Amit Sharma", 1, 18000, 500, 17500,
                                                   parsed(R"([{"id":31,"type":"salary",
                                                               "amount":500}])")
                                                       .as_array())}));
        env->server.on("DELETE", "/salary/*",
                       fault == 0 ? Reply::error(422, QStringLiteral("Entry is locked"))
                                  : Reply::drop());
        SalaryScreen *screen = openSheet();
        SalaryView *view = loaded(screen);
        QVERIFY(view);
        view->panels().first()->deleteButtons().first()->click();
        QDialog *dialog = waitForDialog(QStringLiteral("confirmDialog"));
        QVERIFY(dialog);
        testing::find<QPushButton>(dialog, QStringLiteral("yesButton"))->click();
        QCOMPARE(testing::waitForToast(screen), notice);
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("DELETE", "/salary/31"), 1);
        QCOMPARE(env->server.count("GET", "/salary"), 1);
        // The same view object means the sheet was not rebuilt after the failure.
        QCOMPARE(screen->view(), view);
        QCOMPARE(view->panels().first()->entryTitles().size(), 1);
    }

    void wideSheetShowsTheTableAndTheCurrentMember_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("frame");
        QTest::addColumn<QString>("shape"); // beside, under (the table), panels (no table)
        QTest::newRow("window of 1366: beside") << 1366 << false << "beside";
        QTest::newRow("window of 1100: under") << 1100 << false << "under";
        QTest::newRow("wide frame of 914: under") << 914 << true << "under";
        QTest::newRow("wide frame of 572: panels") << 572 << true << "panels";
    }
    // A 1366 window puts the member's panel beside the table. A 1100 window or a 914 frame puts it
    // under the table. A 572 frame has no table, only one panel per member. With a table there is
    // a single panel, for the current row, and no horizontal scrolling. Pay then prefills the
    // balance of 18000, and the save reloads the sheet.
    void wideSheetShowsTheTableAndTheCurrentMember()
    {
        QFETCH(int, width);
        QFETCH(bool, frame);
        QFETCH(QString, shape);
        env->server.on("GET", "/salary",
                       Reply::json(json::array{row("Amit Sharma", 1, 18000, 0, 18000),
                                               row("Pooja Nair", 2, 12000, 12000, 0)}));
        env->server.on("POST", "/salary", Reply::json(json::object{{"message", "Saved"}}));
        SalaryView *view = loaded(openSheet(width, frame));
        QVERIFY(view);
        QVERIFY(view->isWideLayout());
        if (shape == QLatin1String("panels")) {
            // Too narrow for the table's figures: every member's panel, one under another.
            QVERIFY(!view->table());
            QCOMPARE(view->panels().size(), 2);
        } else {
            QVERIFY(view->table());
            QCOMPARE(view->panels().size(), 1);
            QCOMPARE(view->table()->view()->horizontalScrollBar()->maximum(), 0);
            // The table's rectangle and the panel's corner are both mapped into the view, so the
            // beside/under check compares positions in one coordinate space.
            const QRect table(view->table()->mapTo(view, QPoint(0, 0)), view->table()->size());
            const QPoint panel = view->panels().first()->mapTo(view, QPoint(0, 0));
            if (shape == QLatin1String("beside"))
                QVERIFY(panel.x() > table.right());
            else
                QVERIFY(panel.y() > table.bottom());
            // Another row of the table shows its member.
            view->table()->setCurrentRow(1);
            QCOMPARE(labelText(view->panels().first(), QStringLiteral("rowName")),
                     QStringLiteral("Pooja Nair"));
            view->table()->setCurrentRow(0);
        }
        QCOMPARE(labelText(view->panels().first(), QStringLiteral("rowName")),
                 QStringLiteral("Amit Sharma"));
        view->panels().first()->payButton()->click();
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("18000"));
        sheet->saveButton()->click();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/salary") == 2; }));
    }

    // The keyboard starts on the first member's Pay, and Enter there opens that member's pay
    // sheet. Where the wide sheet has its table, the keyboard starts in the table, and Enter on
    // a row moves it to that member's Pay first.
    void keyboardStartsOnTheFirstPay_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("frame");
        QTest::newRow("phone") << 412 << false;
        QTest::newRow("window of 1366: the table first") << 1366 << false;
        QTest::newRow("wide frame of 572") << 572 << true;
    }
    // Where a table exists it takes focus first, and Return on a row moves focus to that member's
    // Pay. Return on Pay opens the sheet titled for the first member, and Escape closes it.
    void keyboardStartsOnTheFirstPay()
    {
        QFETCH(int, width);
        QFETCH(bool, frame);
        env->server.on("GET", "/salary",
                       Reply::json(json::array{row("Amit Sharma", 1, 18000, 0, 18000),
                                               row("Pooja Nair", 2, 12000, 12000, 0)}));
        SalaryView *view = loaded(openSheet(width, frame));
        QVERIFY(view);
        QPushButton *first = view->panels().first()->payButton();
        if (DeskTable *table = view->table()) {
            QVERIFY(testing::waitUntil([&] { return table->view()->hasFocus(); }));
            QTest::keyClick(table->view(), Qt::Key_Return);
        }
        QVERIFY(testing::waitUntil([&] { return first->hasFocus(); }));
        QTest::keyClick(first, Qt::Key_Return);
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        QCOMPARE(labelText(sheet, QStringLiteral("sheetTitle")), QStringLiteral("Pay Amit Sharma"));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return !dialogShown("salaryPaySheet"); }));
    }

    // On the desktop the pay sheet is a dialog over the Salary Sheet it belongs to, inside the
    // window and clear of the shell's bars; at phone width it rises from the bottom of the
    // window. Either way the window is dimmed behind it until it closes.
    void paySheetStandsOverItsScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("desktop");
        QTest::newRow("shell at 1366") << QSize(1366, 820) << true;
        QTest::newRow("shell at 1024") << QSize(1024, 768) << true;
        QTest::newRow("phone") << QSize(412, 820) << false;
    }
    // The desktop rows set an owner's Shop record and open the salary page inside DesktopShell.
    // The phone row uses openSheet. At every size the sheet lies inside the window. On desktop it
    // is a dialog within the salary screen's area with its handle hidden. On phone it meets the
    // window's bottom edge with its handle shown.
    void paySheetStandsOverItsScreen()
    {
        QFETCH(QSize, size);
        QFETCH(bool, desktop);
        env->server.on("GET", "/salary",
                       Reply::json(json::array{row("Amit Sharma", 1, 18000, 0, 18000)}));
        SalaryScreen *screen = nullptr;
        if (desktop) {
            Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}},
                                   {"role", "owner"}});
            navigator = new nav::Navigator();
            auto *shell = new DesktopShell();
            navigator->push(shell);
            testing::showInWindow(navigator, size.width(), size.height());
            QVERIFY(shell->open(QStringLiteral("salary")));
            screen = qobject_cast<SalaryScreen *>(shell->rootPage());
        } else {
            screen = openSheet(size.width());
        }
        QVERIFY(screen);
        SalaryView *view = loaded(screen);
        QVERIFY(view);
        QWidget *window = screen->window();
        view->panels().first()->payButton()->click();
        QPointer<SalaryPaySheet> sheet = paySheet();
        QVERIFY(sheet);
        const QRect at(sheet->mapToGlobal(QPoint(0, 0)), sheet->size());
        const QRect inside(window->mapToGlobal(QPoint(0, 0)), window->size());
        QVERIFY(inside.contains(at));
        QCOMPARE(dialogs::presentedAsDialog(sheet), desktop);
        if (desktop) {
            const QRect over(screen->mapToGlobal(QPoint(0, 0)), screen->size());
            QVERIFY2(over.contains(at), "over the Salary Sheet, clear of the menus and bars");
            QVERIFY(!sheet->findChild<QWidget *>(QStringLiteral("sheetHandle"))->isVisible());
        } else {
            QCOMPARE(at.bottom(), inside.bottom());
            QVERIFY(sheet->findChild<QWidget *>(QStringLiteral("sheetHandle"))->isVisible());
        }
        // The scrim covers the whole window while the sheet is open. Being a QPointer, it reads
        // null after closing only if the scrim was deleted, not merely hidden.
        QPointer<QWidget> scrim = window->findChild<QWidget *>(QStringLiteral("sheetScrim"));
        QVERIFY(scrim && scrim->isVisible());
        QCOMPARE(scrim->geometry(), window->rect());
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        QVERIFY(!scrim);
    }

    // ---- The pay sheet ----

    void nothingIsSentForNoAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("a lone point") << ".";
        QTest::newRow("zero with decimals") << "0.00";
    }
    // The member has neither monthly_salary nor balance, so the amount starts empty. Each of "0",
    // "", "." and "0.00" sends nothing: the sheet stays open with Save enabled, and the result
    // stays "pending".
    void nothingIsSentForNoAmount()
    {
        QFETCH(QString, typed);
        env->server.on("POST", "/salary", Reply::json(json::object{}));
        auto result = openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}});
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QString());
        sheet->amountField()->setText(typed);
        sheet->saveButton()->click();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/salary"), 0);
        QVERIFY(sheet->isVisible());
        QVERIFY(sheet->saveButton()->isEnabled());
        QVERIFY(result->is_string());
    }

    // Less than a paisa would record a payment of nothing: the field says so, nothing is sent.
    void anAmountUnderAPaisaIsAnswered()
    {
        // "0.004" is typed key by key, so it passes through the field's input filter. It is below
        // 0.01, so the field shows "Enter an amount" and no POST is made.
        env->server.on("POST", "/salary", Reply::json(json::object{}));
        auto result = openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}});
        QPointer<SalaryPaySheet> sheet = paySheet();
        QVERIFY(sheet);
        QTest::keyClicks(sheet->amountField()->lineEdit(), QStringLiteral("0.004"));
        sheet->saveButton()->click();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/salary"), 0);
        QVERIFY(sheet && sheet->isVisible());
        QCOMPARE(sheet->amountField()->errorText(), QStringLiteral("Enter an amount"));
        QVERIFY(result->is_string());
    }

    // The monthly salary "15000.50" prefills the amount as it is. The save button's text follows
    // the selected type chip, and clicking the selected chip again keeps it selected. The mode
    // starts at cash, and Down selects upi. The body's keys go out in a fixed order, the month
    // comes from openPay's default, and the sheet completes with true.
    void choicesGoIntoTheBody()
    {
        Meta::data = json::object{
            {"salary_types", parsed(R"([{"key":"salary","label":"Salary"},
                                        {"key":"advance","label":"Advance"},
                                        {"key":"bonus","label":"Bonus"}])")},
            {"salary_modes", parsed(R"([{"key":"cash","label":"Cash"},{"key":"upi","label":"UPI"},
                                        {"key":"bank","label":"Bank transfer"}])")}};
        env->server.on("POST", "/salary", Reply::json(json::object{{"id", 77}}));
        auto result = openPay(
            json::object{{"id", 4}, {"name", "Amit Sharma"}, {"monthly_salary", "15000.50"}});
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        // The amount is where the keyboard starts.
        QVERIFY(testing::waitUntil([&] { return sheet->amountField()->lineEdit()->hasFocus(); }));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("15000.50"));
        QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save salary"));
        QVERIFY(sheet->typeChips()[0]->property("selected").toBool());
        auto *advance = testing::find<QPushButton>(sheet, QStringLiteral("type_advance"));
        advance->click();
        advance->click(); // the selected chip stays selected
        QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save advance"));
        QVERIFY(advance->property("selected").toBool());
        QVERIFY(!sheet->typeChips()[0]->property("selected").toBool());
        QCOMPARE(sheet->modeDrop()->value(), json::value("cash"));
        QTest::keyClick(sheet->modeDrop()->combo(), Qt::Key_Down);
        QCOMPARE(sheet->modeDrop()->value(), json::value("upi"));
        // The date picker: from 1 January 2020 up to today.
        Field *date = sheet->dateField();
        QCOMPARE(date->text(), common::niceDate(QDate::currentDate().toString(Qt::ISODate)));
        date->lineEdit()->setFocus();
        QTest::keyClick(date->lineEdit(), Qt::Key_Return);
        QDialog *picker = waitForDialog(QStringLiteral("datePicker"));
        QVERIFY(picker);
        auto *calendar = picker->findChild<QCalendarWidget *>();
        // The calendar is limited to dates from 1 January 2020 up to today, and opens on today.
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate::currentDate());
        QCOMPARE(calendar->selectedDate(), QDate::currentDate());
        calendar->setSelectedDate(QDate(2024, 3, 5));
        picker->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QVERIFY(testing::waitUntil([&] { return date->text() == QStringLiteral("05 Mar 2024"); }));
        // Only digits and one point can be typed.
        QLineEdit *amount = sheet->amountField()->lineEdit();
        amount->selectAll();
        QTest::keyClick(amount, Qt::Key_Backspace);
        // Traced: "1", "2", "5", "0", ".", "7" and the final "5" are kept, while the comma, the
        // "a", the second "." and the "-" are dropped, giving "1250.75".
        QTest::keyClicks(amount, QStringLiteral("1,2a50.7.5-"));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("1250.75"));
        sheet->saveButton()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(result->as_bool(), true);
        const fake::Request sent = env->server.last();
        const json::object &body = sent.object();
        QCOMPARE(keysOf(body),
                 (QStringList{"staff_id", "month", "type", "amount", "mode", "paid_on"}));
        QCOMPARE(json::value(body),
                 parsed(R"({"staff_id":4,"month":"2024-03","type":"advance","amount":1250.75,
                            "mode":"upi","paid_on":"2024-03-05"})"));
    }

    // The lists contain neither a "salary" type nor a "cash" mode, so no chip starts selected and
    // the mode drop is null. The "loan" chip has no label, so its text is empty. The body still
    // sends type salary and mode cash, and the amount comes from the balance of 300.
    void listsWithoutTheDefaults()
    {
        Meta::data = json::object{
            {"salary_types", parsed(R"([{"key":"advance","label":"Advance"},{"key":"loan"}])")},
            {"salary_modes", parsed(R"([{"key":"upi","label":"UPI"}])")}};
        env->server.on("POST", "/salary", Reply::json(json::object{{"id", 78}}));
        auto result = openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}, {"balance", 300}});
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        for (QPushButton *chip : sheet->typeChips())
            QVERIFY(!chip->property("selected").toBool());
        QCOMPARE(testing::find<QPushButton>(sheet, QStringLiteral("type_loan"))->text(), QString());
        QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save salary"));
        QVERIFY(sheet->modeDrop()->value().is_null());
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("300"));
        sheet->saveButton()->click();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        const json::object &body = sent.object();
        QCOMPARE(common::str(body, "type"), QStringLiteral("salary"));
        QCOMPARE(common::str(body, "mode"), QStringLiteral("cash"));
    }

    void payFailures_data()
    {
        QTest::addColumn<int>("fault"); // 0: 422, 1: 500, 2: no answer
        QTest::addColumn<QString>("notice");
        // Every message of a refusal is in the notice, also one for which the sheet has no
        // input.
        QTest::newRow("rejected") << 0
                                  << "The amount may not be greater than 99999.\nThe staff "
                                     "member is inactive.";
        QTest::newRow("server error") << 1 << "Salary month is closed";
        QTest::newRow("no answer")
            << 2
            << "No answer from the server. The payment may have been recorded: check the salary "
               "sheet before paying again.";
    }
    void payFailures()
    {
        QFETCH(int, fault);
        QFETCH(QString, notice);
        // Fault 0 gives a 422 with two field errors, 1 gives a 500 whose message is the notice,
        // and any other value drops the connection.
        Reply reply =
            fault == 0
                ? Reply::json(
                      json::object{
                          {"message", "The given data was invalid."},
                          {"errors",
                           json::object{
                               {"amount", json::array{"The amount may not be greater than 99999."}},
                               {"staff_id", json::array{"The staff member is inactive."}}}}},
                      422)
            : fault == 1 ? Reply::error(500, notice)
                         : Reply::drop();
        env->server.on("POST", "/salary", reply);
        auto result = openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}});
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("150000"));
        sheet->saveButton()->click();
        // For a 422 every message is joined by newlines, the staff_id one included although the
        // sheet has no field for it. Only the amount error also appears on its field.
        QCOMPARE(testing::waitForToast(sheet), notice);
        QVERIFY(testing::settle());
        // After any failure the sheet stays open with the typed amount, is no longer busy, has its
        // button text back and its result still "pending".
        QVERIFY(sheet->isVisible());
        QVERIFY(!sheet->busy());
        QVERIFY(sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Save salary"));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("150000"));
        QCOMPARE(sheet->amountField()->errorText(),
                 fault == 0 ? QStringLiteral("The amount may not be greater than 99999.")
                            : QString());
        QVERIFY(result->is_string());
    }

    // The POST is held. The first click disables Save and shows "Saving…". A direct _save and an
    // Escape made while it is held change nothing, and the sheet stays open. After release the
    // sheet completes, and exactly one POST arrived.
    void oneSaveAtATime()
    {
        fake::Gate saving = env->server.hold("POST", "/salary", Reply::json(json::object{}));
        auto result =
            openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}, {"monthly_salary", 15000}});
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        sheet->saveButton()->click();
        QVERIFY(saving.waitForArrival());
        QVERIFY(!sheet->saveButton()->isEnabled());
        QCOMPARE(sheet->saveButton()->text(), QStringLiteral("Saving…"));
        sheet->_save();
        QTest::keyClick(sheet, Qt::Key_Escape); // the payment on its way decides
        // Posted events are flushed so the Escape has been handled before visibility is checked.
        testing::flushPostedEvents();
        QVERIFY(sheet->isVisible());
        saving.release();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(saving.arrived(), 1);
    }

    // The sign-in ends while paying (the save is answered 401, or 403 for a blocked shop): the
    // sheet goes with it, so nothing more can be sent from it over the sign-in screen.
    void signOutClosesTheSheet_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("session expired") << 401;
        QTest::newRow("shop blocked") << 403;
    }
    // The root navigator's /login route builds a stub page, and sessionGuard::root points at it. A
    // 401 or 403 on save closes the sheet, completes it with false and clears the token. A 403
    // also shows the blocked-shop dialog, which must be accepted before the stub appears. Only the
    // one POST is ever made.
    void signOutClosesTheSheet()
    {
        QFETCH(int, status);
        auto *root = new nav::Navigator();
        root->setRoutes({{QStringLiteral("/login"), [] {
                              auto *w = new QWidget();
                              w->setObjectName(QStringLiteral("LoginStub"));
                              return w;
                          }}});
        root->push(new QWidget());
        testing::showInWindow(root, 412, 820);
        sessionGuard::root = root;
        env->server.on("POST", "/salary", Reply::error(status, QStringLiteral("Signed out")));
        auto result = openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}});
        QPointer<SalaryPaySheet> sheet = paySheet();
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("15000"));
        sheet->saveButton()->click();
        QVERIFY(testing::waitUntil([&] { return !sheet || !sheet->isVisible(); }));
        QVERIFY(testing::waitUntil([&] { return !result->is_string(); }));
        QCOMPARE(*result, json::value(false));
        QVERIFY(!Api::token());
        if (status == 403) {
            auto *blocked =
                root->window()->findChild<QDialog *>(QStringLiteral("shopBlockedDialog"));
            QVERIFY(blocked && blocked->isVisible());
            blocked->accept();
        }
        QVERIFY(testing::waitUntil([&] {
            return root->top() && root->top()->objectName() == QLatin1String("LoginStub");
        }));
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/salary"), 1);
    }

    // Escape with nothing typed completes the sheet with false and sends no request.
    void dismissingCompletesWithNothing()
    {
        auto result = openPay(json::object{{"id", 4}, {"name", "Amit Sharma"}});
        SalaryPaySheet *sheet = paySheet();
        QVERIFY(sheet);
        QTest::keyClick(sheet, Qt::Key_Escape);
        QVERIFY(testing::waitUntil([&] { return !result->is_string(); }));
        QCOMPARE(*result, json::value(false));
        QCOMPARE(env->server.count("POST", "/salary"), 0);
    }
};

QTEST_MAIN(TestSalaryScreens)
#include "tst_salary_screens.moc"
