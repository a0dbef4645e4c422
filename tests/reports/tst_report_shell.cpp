// The desktop shell's report keys and entries: each opens its report of the catalogue on the
// current month (All Reports the hub), and staff reach only the stock report.

#include "components/date_presets.h"
#include "kit/unread_count.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QToolButton>
#include <QtTest>

using fake::Reply;

class TestReportShell : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *app = nullptr;

    DesktopShell *open(const QString &role)
    {
        Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}},
                               {"role", json::js(role)}});
        app = new nav::Navigator();
        auto *shell = new DesktopShell();
        app->push(shell);
        QWidget *window = testing::showInWindow(app, 1366, 820);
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
