// The desktop shell's report keys and entries: each opens its report of the catalogue on the
// current month (All Reports the hub), and staff reach only the stock report. Inside the shell of
// a 1024 x 768 window, a register's table shows its amounts beside the first column before any
// sideways scroll, and the keyboard is always where it shows: the list/table switch and every
// control of the body show the focus ring, and the body scrolls by the keyboard.

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/desk_table.h"
#include "components/table_view.h"
#include "kit/unread_count.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_table.h"
#include "screens/reports/reports_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QHeaderView>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// A month of a shop's sales register and purchase register, as the server sends them: bill
// numbers, dates, parties, GSTINs and states around the amounts.
json::array saleRows()
{
    const char *const customers[] = {
        "Fatima Shaikh",  "Walk-in",        "Vikramaditya Raghunathan Joshi",
        "Nikhil Traders", "Priya Kulkarni", "Sneha Patil"};
    json::array out;
    for (int i = 0; i < 12; ++i) {
        const double taxable = 1000.0 * (i + 1) + 372.03;
        out.push_back(json::object{
            {"invoice_no", json::js(QStringLiteral("SM/26-27/%1").arg(126 + i))},
            {"invoice_date",
             json::js(QStringLiteral("2025-04-%1").arg(i + 1, 2, 10, QLatin1Char('0')))},
            {"customer", customers[i % 6]},
            {"taxable", taxable},
            {"gst", taxable * 0.18},
            {"total", taxable * 1.18},
            {"paid", i % 3 ? taxable * 1.18 : 0.0},
            {"due", i % 3 ? 0.0 : taxable * 1.18},
            {"status", i % 3 ? "paid" : "due"}});
    }
    return out;
}

json::array purchaseRows()
{
    const char *const suppliers[] = {"Shree Ganesh Mobile Distributors", "Deccan Digital Pvt Ltd",
                                     "Balaji Accessories Wholesale", "Metro Telecom LLP"};
    const char *const gstins[] = {"27AAECS5678K1ZP", "29AAGCD2468M1Z4", "27ABCPB9876Q1ZV",
                                  "27AAHFM4321L1Z6"};
    json::array out;
    for (int i = 0; i < 5; ++i) {
        const double taxable = 31860.0 * (i + 1);
        out.push_back(json::object{
            {"id", 126 + i},
            {"bill_no", json::js(QStringLiteral("DD/KA/%1").arg(2291 + i))},
            {"bill_date",
             json::js(QStringLiteral("2025-04-%1").arg(2 * i + 1, 2, 10, QLatin1Char('0')))},
            {"supplier", suppliers[i % 4]},
            {"gstin", gstins[i % 4]},
            {"taxable", taxable},
            {"gst", taxable * 0.18},
            {"total", taxable * 1.18},
            {"paid", i % 2 ? 0.0 : taxable * 1.18},
            {"due", i % 2 ? taxable * 1.18 : 0.0},
            {"status", i % 2 ? "due" : "paid"}});
    }
    return out;
}

// The registers with their key figures, and a profit-and-loss statement long enough to scroll.
void serveReports(fake::FakeServer &server)
{
    const json::array figures{json::object{{"label", "Total sales"}, {"value", 278486}},
                              json::object{{"label", "Bills"}, {"value", 12}},
                              json::object{{"label", "Received"}, {"value", 221132.8}},
                              json::object{{"label", "Due"}, {"value", 57353.2}}};
    server.on("GET", "/reports/sales",
              Reply::json(json::object{{"summary", figures}, {"rows", saleRows()}}));
    server.on("GET", "/reports/purchases",
              Reply::json(json::object{{"summary", figures}, {"rows", purchaseRows()}}));
    json::array lines;
    for (int i = 0; i < 16; ++i)
        lines.push_back(json::object{{"kind", i % 4 ? "expense" : "subtotal"},
                                     {"label", json::js(QStringLiteral("Line %1").arg(i + 1))},
                                     {"amount", 1000 + i}});
    server.on("GET", "/reports/pnl",
              Reply::json(json::object{{"summary", figures}, {"lines", lines}}));
}

// Whether the widget, while it has the keyboard, is drawn with the focus ring (in the ring's
// colour, round it or on it) and without it once the keyboard has gone elsewhere. It is drawn
// with its parent, where a box draws the ring round what it holds.
bool showsRing(QWidget *stop, QWidget *elsewhere)
{
    QWidget *carrier = stop->parentWidget();
    auto ringPixels = [&] {
        QCoreApplication::processEvents();
        const QImage shot = carrier->grab().toImage();
        const qreal dpr = shot.devicePixelRatio();
        const QRect around = stop->geometry().adjusted(-3, -3, 3, 3) & carrier->rect();
        int n = 0;
        for (int y = int(around.top() * dpr); y < int((around.bottom() + 1) * dpr); ++y)
            for (int x = int(around.left() * dpr); x < int((around.right() + 1) * dpr); ++x)
                n += shot.pixel(x, y) == theme::focus;
        return n;
    };
    stop->setFocus(Qt::TabFocusReason);
    const int focused = ringPixels();
    elsewhere->setFocus(Qt::TabFocusReason);
    const int unfocused = ringPixels();
    stop->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    return focused > 2 * stop->width() && unfocused == 0;
}

} // namespace

class TestReportShell : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *app = nullptr;

    DesktopShell *open(const QString &role, QSize size = QSize(1366, 820))
    {
        Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}},
                               {"role", json::js(role)}});
        app = new nav::Navigator();
        auto *shell = new DesktopShell();
        app->push(shell);
        QWidget *window = testing::showInWindow(app, size.width(), size.height());
        window->activateWindow();
        [&] { QVERIFY(QTest::qWaitForWindowActive(window)); }();
        return shell;
    }

    void press(DesktopShell *shell, int key, Qt::KeyboardModifiers mods)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target || !shell->isAncestorOf(target))
            target = shell->inner() ? shell->inner()->top() : shell;
        QTest::keyClick(target, Qt::Key(key), mods);
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        DatePresets::setToday(QDate(2025, 4, 13));
        notifications::UnreadCount::instance()->set(0);
        env->server.on("GET", "/dashboard", Reply::json(json::object{}));
        env->server.on("GET", "/sales", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/products", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/expenses", Reply::json(json::object{{"data", json::array{}}}));
        env->server.on("GET", "/notifications/unread-count",
                       Reply::json(json::object{{"count", 0}}));
        env->server.on("GET", "/reports/*", Reply::json(json::object{}));
    }
    void cleanup()
    {
        // The window goes with the shell in it; requests it had sent are answered first.
        env->reset();
        QVERIFY(testing::settle());
        app = nullptr;
    }
    void cleanupTestCase() { DatePresets::setToday(std::nullopt); }

    void keys_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("report"); // "" when the key is refused
        const int ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
        QTest::newRow("Ctrl+6") << "owner" << int(Qt::Key_6) << ctrl << "sales";
        QTest::newRow("Alt+1") << "owner" << int(Qt::Key_1) << alt << "gst";
        QTest::newRow("Alt+2") << "owner" << int(Qt::Key_2) << alt << "purchases";
        QTest::newRow("Alt+3") << "owner" << int(Qt::Key_3) << alt << "pnl";
        QTest::newRow("Alt+4") << "owner" << int(Qt::Key_4) << alt << "stock";
        QTest::newRow("Alt+4 staff") << "staff" << int(Qt::Key_4) << alt << "stock";
        QTest::newRow("Ctrl+6 staff") << "staff" << int(Qt::Key_6) << ctrl << "";
        QTest::newRow("Alt+1 staff") << "staff" << int(Qt::Key_1) << alt << "";
    }
    void keys()
    {
        QFETCH(QString, role);
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, report);
        DesktopShell *shell = open(role);
        press(shell, key, Qt::KeyboardModifiers(mods));
        auto *view = qobject_cast<ReportDetailScreen *>(shell->rootPage());
        if (report.isEmpty()) {
            QVERIFY(!view);
            QVERIFY(testing::settle());
            for (const fake::Request &r : env->server.log())
                QVERIFY2(!r.path.startsWith(QLatin1String("/reports")), qPrintable(r.path));
            return;
        }
        QVERIFY(view);
        QCOMPARE(view->info().key, report);
        // The catalogue's title, whatever the menu calls it; the current month.
        QCOMPARE(view->info(), reports::reportInfo(report).value());
        QCOMPARE(view->range(), (DateRange{QDate(2025, 4, 1), QDate(2025, 4, 13)}));
        QVERIFY(testing::waitUntil([view] { return view->data() != nullptr; }));
        QCOMPARE(env->server.last().path, QStringLiteral("/reports/") + report);
    }

    // Switching the sections between list and table keeps the keyboard on the switch (not on
    // the title bar's bell), so the next Enter switches back.
    void tableSwitchKeepsTheKeyboard()
    {
        json::array rows;
        for (int i = 0; i < 3; ++i)
            rows.push_back(json::object{{"invoice_no", json::js(QStringLiteral("INV-%1").arg(i))},
                                        {"total", 100 * (i + 1)}});
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", rows}}));
        DesktopShell *shell = open(QStringLiteral("owner"));
        press(shell, Qt::Key_6, Qt::ControlModifier);
        auto *view = qobject_cast<ReportDetailScreen *>(shell->rootPage());
        QVERIFY(view);
        QVERIFY(testing::waitUntil([view] { return view->data() != nullptr; }));
        auto *toggle = view->findChild<QToolButton *>(QStringLiteral("tableToggle"));
        QVERIFY(toggle);
        toggle->setFocus(Qt::TabFocusReason);
        for (const bool table : {true, false}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(view->asTable(), table);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->objectName(), QStringLiteral("tableToggle"));
            QVERIFY(view->isAncestorOf(focus));
            QCOMPARE(static_cast<QToolButton *>(focus)->text(),
                     table ? QStringLiteral("List") : QStringLiteral("Table"));
        }
    }

    // The report open in the shell of a 1024 x 768 window, loaded.
    ReportDetailScreen *smallShellReport(int key, Qt::KeyboardModifiers mods)
    {
        serveReports(env->server);
        DesktopShell *shell = open(QStringLiteral("owner"), QSize(1024, 768));
        press(shell, key, mods);
        auto *view = qobject_cast<ReportDetailScreen *>(shell->rootPage());
        if (!view || !testing::waitUntil([view] { return view->data() != nullptr; }))
            return nullptr;
        testing::flushPostedEvents();
        return view;
    }

    // A register of more amounts than the content area of a 1024 x 768 window holds scrolls
    // sideways with its columns in the order of the rows' keys, and the row's party (never a
    // code or a date in its place) folds under the first column, so that each row reads by its
    // number and party before any scroll.
    void registerTablesKeepTheirOrder_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<QString>("party");
        QTest::newRow("Sale Register")
            << int(Qt::Key_6) << int(Qt::ControlModifier) << QStringLiteral("customer");
        QTest::newRow("Purchase Register")
            << int(Qt::Key_2) << int(Qt::AltModifier) << QStringLiteral("supplier");
    }
    void registerTablesKeepTheirOrder()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(QString, party);
        ReportDetailScreen *view = smallShellReport(key, Qt::KeyboardModifiers(mods));
        QVERIFY(view);
        QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("tableToggle")),
                          Qt::LeftButton);
        QVERIFY(view->asTable());
        testing::flushPostedEvents();
        auto *table = testing::find<ReportTable>(view, QStringLiteral("sectionTable_0"));
        QVERIFY(table);
        TableView *grid = table->table()->view();
        // The content area's width, about 572 pixels, less the body's margins.
        QVERIFY2(grid->viewport()->width() < 540, qPrintable(QString::number(grid->width())));
        QVERIFY(grid->overflows());
        QCOMPARE(grid->horizontalScrollBar()->value(), 0);
        const QStringList keys = table->keys();
        for (int c = 0; c < keys.size(); ++c)
            QCOMPARE(grid->horizontalHeader()->visualIndex(c), c);
        QVERIFY2(grid->isFolded(int(keys.indexOf(party))), qPrintable(party + " is a column"));
        const QString first = table->textAt(0, party);
        QVERIFY(!first.isEmpty());
        bool drawn = false;
        for (const testing::DrawnText &d : testing::textsDrawn(grid->viewport()))
            drawn = drawn || (d.text.contains(first) && d.extent.right() <= grid->columnWidth(0));
        QVERIFY2(drawn, qPrintable(first));
    }

    // After a click or a key on Table/List the switch keeps the keyboard, and shows it: the
    // focus ring is drawn round it, in the list and in the table.
    void theSwitchShowsTheRing_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("clicked") << true;
        QTest::newRow("Enter") << false;
    }
    void theSwitchShowsTheRing()
    {
        QFETCH(bool, click);
        ReportDetailScreen *view = smallShellReport(Qt::Key_6, Qt::ControlModifier);
        QVERIFY(view);
        QWidget *chip = view->presets()->chip(QStringLiteral("custom"));
        for (const bool table : {true, false}) {
            auto *toggle = view->findChild<QToolButton *>(QStringLiteral("tableToggle"));
            if (click) {
                QTest::mouseClick(toggle, Qt::LeftButton);
            } else {
                toggle->setFocus(Qt::TabFocusReason);
                QTest::keyClick(toggle, Qt::Key_Return);
            }
            QCOMPARE(view->asTable(), table);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QCOMPARE(focus->objectName(), QStringLiteral("tableToggle"));
            QVERIFY(view->isAncestorOf(focus));
            QVERIFY2(showsRing(focus, chip), table ? "List" : "Table");
        }
    }

    // Tab from the period chips goes to a control of the body that shows the ring, never to the
    // body itself; a body without controls is passed over and scrolls by the keys wherever the
    // keyboard is on the screen. A table keeps its own keys for its row cursor.
    void tabAfterThePeriodChips_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("mods");
        QTest::addColumn<bool>("table");
        QTest::newRow("register as lines") << int(Qt::Key_6) << int(Qt::ControlModifier) << false;
        QTest::newRow("register as a table") << int(Qt::Key_6) << int(Qt::ControlModifier) << true;
        QTest::newRow("statement") << int(Qt::Key_3) << int(Qt::AltModifier) << false;
    }
    void tabAfterThePeriodChips()
    {
        QFETCH(int, key);
        QFETCH(int, mods);
        QFETCH(bool, table);
        ReportDetailScreen *view = smallShellReport(key, Qt::KeyboardModifiers(mods));
        QVERIFY(view);
        view->setAsTable(table);
        testing::flushPostedEvents();
        auto *body = testing::find<QScrollArea>(view, QStringLiteral("reportBody"));
        QVERIFY(body);
        QScrollBar *down = body->verticalScrollBar();
        QVERIFY(down->maximum() > 0);
        QWidget *chip = view->presets()->chip(QStringLiteral("custom"));
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Tab);
        QWidget *next = QApplication::focusWidget();
        QVERIFY(next);
        QVERIFY(next != body && next != body->viewport() && next != body->widget());
        if (body->isAncestorOf(next)) {
            QVERIFY2(showsRing(next, chip), qPrintable(next->objectName()));
            // On to the table: its row cursor moves by Down, the body stays.
            QTest::keyClick(next, Qt::Key_Tab);
            if (auto *grid = qobject_cast<TableView *>(QApplication::focusWidget())) {
                QVERIFY(showsRing(grid, chip));
                const int at = down->value();
                const int row = grid->currentIndex().row();
                QTest::keyClick(grid, Qt::Key_Down);
                QVERIFY(grid->currentIndex().row() > row);
                QCOMPARE(down->value(), at);
            } else {
                QVERIFY(!table);
            }
        } else {
            QVERIFY(!view->isAncestorOf(next));
        }
        // With the keyboard on the chips, the body scrolls by the keys.
        chip->setFocus(Qt::TabFocusReason);
        down->setValue(0);
        QTest::keyClick(chip, Qt::Key_PageDown);
        QVERIFY(down->value() > 0);
        QTest::keyClick(chip, Qt::Key_End);
        QCOMPARE(down->value(), down->maximum());
        QTest::keyClick(chip, Qt::Key_Up);
        QVERIFY(down->value() < down->maximum());
        QTest::keyClick(chip, Qt::Key_Home);
        QCOMPARE(down->value(), 0);
        QCOMPARE(QApplication::focusWidget(), chip);
    }

    // A Tab stop below the visible part of the body, the list/table switch under many key
    // figures, is scrolled into view as Tab gives it the keyboard from the period chips above.
    void tabScrollsItsStopIntoView()
    {
        json::array figures;
        for (int i = 0; i < 24; ++i)
            figures.push_back(json::object{{"label", json::js(QStringLiteral("Figure %1").arg(i))},
                                           {"value", 1000 + i}});
        env->server.on("GET", "/reports/sales",
                       Reply::json(json::object{{"summary", figures}, {"rows", saleRows()}}));
        DesktopShell *shell = open(QStringLiteral("owner"), QSize(1024, 768));
        press(shell, Qt::Key_6, Qt::ControlModifier);
        auto *view = qobject_cast<ReportDetailScreen *>(shell->rootPage());
        QVERIFY(view);
        QVERIFY(testing::waitUntil([view] { return view->data() != nullptr; }));
        testing::flushPostedEvents();
        auto *body = testing::find<QScrollArea>(view, QStringLiteral("reportBody"));
        auto *toggle = view->findChild<QToolButton *>(QStringLiteral("tableToggle"));
        QVERIFY(body && toggle);
        auto inSight = [body](QWidget *w) {
            const QRect r(w->mapTo(body->viewport(), QPoint(0, 0)), w->size());
            return body->viewport()->rect().contains(r);
        };
        QCOMPARE(body->verticalScrollBar()->value(), 0);
        QVERIFY(!inSight(toggle));
        QWidget *chip = view->presets()->chip(QStringLiteral("custom"));
        chip->setFocus(Qt::TabFocusReason);
        QTest::keyClick(chip, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), toggle);
        QVERIFY(body->verticalScrollBar()->value() > 0);
        QVERIFY(inSight(toggle));
    }

    void allReportsOpensTheHub()
    {
        DesktopShell *shell = open(QStringLiteral("owner"));
        QVERIFY(shell->_openLabel(QStringLiteral("All Reports")));
        QVERIFY(qobject_cast<ReportsScreen *>(shell->rootPage()));
        QVERIFY(shell->_openLabel(QStringLiteral("Sale Register")));
        auto *view = qobject_cast<ReportDetailScreen *>(shell->rootPage());
        QVERIFY(view);
        QCOMPARE(view->info().title, QStringLiteral("Sales Register"));
    }
};

QTEST_MAIN(TestReportShell)
#include "tst_report_shell.moc"
