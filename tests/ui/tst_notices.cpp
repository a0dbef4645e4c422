// Where notices stand: above the bars at the bottom of a screen and the links kept clear, never
// on them; at the bottom of the window when nothing is there.

#include "screens/auth/auth_routes.h"
#include "screens/bill_viewer/bill_viewer_screen.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QLabel>
#include <QtTest>
#include <functional>

using fake::Reply;

namespace {

// The sale record served at GET /sales/7 in init() and passed straight to BillViewerScreen; its id
// 7 is the one InvoiceScreen is opened with.
json::object sale()
{
    return json::object{{"id", 7},
                        {"invoice_no", "SM/25-26/0142"},
                        {"items", json::array{}},
                        {"total", 17999},
                        {"paid", 5000},
                        {"due", 12999}};
}

// One row of the data-driven test: a factory for a fresh screen, the objectName of the widget the
// notice must not cover, and the window size to show it at.
struct Case {
    const char *name;
    std::function<QWidget *()> make;
    const char *keptClear; // the widget the notice must stay above
    int width;
    int height;
};

const QList<Case> &cases()
{
    // Built once on first call; the _data slot and the test both index into this list, so row
    // numbers stay aligned. Sizes 412x915 give a phone-width window, 1366x820 a desktop one.
    static const QList<Case> all = {
        {"counter's checkout bar", [] { return new PosScreen(); }, "checkoutBar", 1366, 820},
        {"counter at phone width", [] { return new PosScreen(); }, "checkoutBar", 412, 915},
        {"invoice's bar", [] { return new InvoiceScreen(json::value(7), false); }, "InvoiceBar",
         1366, 820},
        {"bill viewer's actions", [] { return new BillViewerScreen(sale(), false); }, "actionBand",
         412, 915},
        {"a form's save bar",
         [] { return new PartyFormScreen(QStringLiteral("customers"), std::nullopt); }, "saveBar",
         1366, 820},
        {"the add button of a list",
         [] { return new PartiesScreen(QStringLiteral("customers"), false); }, "addParty", 412,
         915},
        {"the links under sign-in", [] { return auth::loginRoute(); }, "infoLinks", 412, 915},
    };
    return all;
}

// Maps the widget's top-left corner into its top-level window, so rectangles under different
// parents can be compared; a 50-high child at (10,20) inside a parent at (0,800) gives
// QRect(10,820,w,50).
QRect inWindow(const QWidget *w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

} // namespace

class TestNotices : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;

    // The window is shown at the requested size before the screen is pushed; processing events
    // once lets the push and layout settle before the caller looks for child widgets.
    QWidget *open(QWidget *screen, int width, int height)
    {
        auto *navigator = new nav::Navigator();
        testing::showInWindow(navigator, width, height);
        navigator->push(screen);
        QCoreApplication::processEvents();
        return screen;
    }

    // Searches the whole window, not just the screen, for a QLabel named "toast", polling until it
    // appears; gives nullptr if it never does, which the callers' QVERIFY reports.
    QLabel *notice(const QWidget *screen)
    {
        QLabel *toast = nullptr;
        testing::waitUntil([&] {
            return (toast = screen->window()->findChild<QLabel *>(QStringLiteral("toast")));
        });
        return toast;
    }

private Q_SLOTS:
    // The environment is created once for the run; init() resets it before every test.
    void initTestCase() { env = std::make_unique<testing::Env>(); }
    void init()
    {
        env->reset();
        env->server.on("GET", "/sales/7", Reply::json(json::object{{"data", sale()}}));
        env->server.on("GET", "/customers", Reply::json(json::array{}));
        Shop::set(
            json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}}, {"role", "owner"}});
    }
    void cleanupTestCase() { env.reset(); }

    void noticesStandAboveBarsAndLinks_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases().at(i).name) << i;
    }
    void noticesStandAboveBarsAndLinks()
    {
        QFETCH(int, index);
        const Case &c = cases().at(index);
        QWidget *screen = open(c.make(), c.width, c.height);
        QWidget *bar = nullptr;
        // Screens may only build or show the kept-clear widget after their data arrives, so wait
        // for it to be present and visible before placing a notice; without this bar could be
        // null.
        QVERIFY(testing::waitUntil([&] {
            bar = screen->findChild<QWidget *>(QLatin1String(c.keptClear));
            return bar && bar->isVisible();
        }));
        common::toast(screen, QStringLiteral("Payment recorded: the balance is now ₹0.00 and "
                                             "the bill is settled"));
        QLabel *toast = notice(screen);
        QVERIFY(toast);
        const QRect shown = inWindow(toast);
        QVERIFY2(
            !shown.intersects(inWindow(bar)),
            qPrintable(QStringLiteral("notice %1 on %2")
                           .arg(QVariant(shown).toString(), QVariant(inWindow(bar)).toString())));
        // QRect::bottom() is inclusive, so bottom strictly less than the bar's top means the two
        // share no pixel row; top >= 0 keeps the notice inside the window.
        QVERIFY(shown.bottom() < inWindow(bar).top());
        QVERIFY(shown.top() >= 0);
    }

    void withNothingBelowTheNoticeSitsAtTheBottom()
    {
        auto *plain = new QWidget();
        QWidget *screen = open(plain, 800, 600);
        common::toast(screen, QStringLiteral("Link not available"));
        QLabel *toast = notice(screen);
        QVERIFY(toast);
        // bottom() is top + height - 1, so adding 1 gives the notice's lower edge: 24 px above the
        // 600-high window's bottom, at 576.
        QCOMPARE(inWindow(toast).bottom() + 1, 600 - 24);
    }
};

QTEST_MAIN(TestNotices)
#include "tst_notices.moc"
