// The add action of every list the desktop shell shows ("Add Expense", "New Purchase", "Add
// Customer"...), inside the real shell at 1366 x 820 and at 1024 x 768 with the demo shop's
// data: it stands in the screen's header or action row and never over the rows of a list or a
// table's scroll bar. At phone width the same button floats at the bottom right corner.

#include "components/add_button.h"
#include "demo_shell.h"
#include "fixtures.h"
#include "net/api.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/home/home_screen.h"
#include "screens/purchases/product_picker_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

} // namespace

class TestAddActions : public QObject {
    Q_OBJECT
    testing::Env env;
    testing::DemoShells shells;

    DesktopShell *shellAt(QSize size) { return shells.at(size); }
    static void settle() { testing::DemoShells::settle(); }

private Q_SLOTS:
    void initTestCase() { shells.signIn(env); }

    void cleanupTestCase() { shells.closeAll(); }

    void neverOverAList_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QSize>("size");
        const std::pair<const char *, const char *> lists[] = {
            {"expenses", "addExpense"}, {"r_expense", "addExpense"},  {"purchases", "newPurchase"},
            {"customers", "addParty"},  {"suppliers", "addParty"},    {"staff", "addStaff"},
            {"stock", "addButton"},     {"e_purchase", "newProduct"},
        };
        for (const QSize size : {QSize(1366, 820), QSize(1024, 768)})
            for (const auto &[item, button] : lists)
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(item).arg(size.width())))
                    << QString::fromLatin1(item) << QString::fromLatin1(button) << size;
    }
    void neverOverAList()
    {
        QFETCH(QString, item);
        QFETCH(QString, button);
        QFETCH(QSize, size);
        DesktopShell *shell = shellAt(size);
        QVERIFY(shell);
        QVERIFY(testing::DemoShells::open(shell, item));
        settle();
        // The purchase form's product picker, where its "New product" stands.
        if (item == QLatin1String("e_purchase")) {
            shell->_push(new ProductPickerScreen());
            settle();
        }
        QWidget *page = shell->inner()->top();
        QVERIFY(page);
        AddButton *add = nullptr;
        for (AddButton *b : page->findChildren<AddButton *>(button))
            if (b->isVisible())
                add = b;
        QVERIFY2(add, qPrintable(button));
        QVERIFY(!add->isFloating());
        const QRect at = globalRect(add);
        QVERIFY(globalRect(page).contains(at));
        // Nothing that scrolls rows lies under it: no list, no table, no scroll bar.
        for (QAbstractScrollArea *area : page->findChildren<QAbstractScrollArea *>()) {
            if (!area->isVisible() || area->isAncestorOf(add))
                continue;
            QVERIFY2(!globalRect(area->viewport()).intersects(at),
                     qPrintable(area->objectName() + QStringLiteral(" under ") + button));
            for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
                if (bar->isVisible())
                    QVERIFY2(!globalRect(bar).intersects(at), qPrintable(area->objectName()));
        }
    }

    // At phone width the button floats over the bottom right corner of its screen, and the
    // list keeps room under its last row for it.
    void floatsAtPhoneWidth()
    {
        auto *navigator = new nav::Navigator();
        auto *screen = new ExpensesScreen();
        navigator->push(screen);
        QWidget *window = testing::showInWindow(navigator, 412, 915);
        settle();
        AddButton *add = screen->findChild<AddButton *>(QStringLiteral("addExpense"));
        QVERIFY(add && add->isVisible());
        QVERIFY(add->isFloating());
        QCOMPARE(add->parentWidget(), screen);
        const QRect at = add->geometry();
        QVERIFY(at.right() > screen->width() - 40);
        QVERIFY(at.bottom() > screen->height() - 40);
        delete window;
    }
};

QTEST_MAIN(TestAddActions)
#include "tst_add_actions.moc"
