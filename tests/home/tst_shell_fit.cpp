// Every screen of the desktop shell as the owner sees it: each item of the menus, the entry bar
// and the reports list, and the pages they open (a bill, a purchase bill, a product, a party, a
// staff member, a ticket thread, the counter with a bill rung up), inside the real shell at
// 1366 x 820 and at 1024 x 768 with the demo shop's data (the screens that rearrange themselves
// also at sizes between and above). Nothing of the shell or the screen may be cut: no text
// shortened with an ellipsis, run past its room or shrunk unreadably, no part hidden at a side,
// and no sideways scrolling.
//
// Screens not yet mended are listed in `notYetMended` below: each is expected to fail, with its
// reason, and the test fails as soon as a listed screen reads whole, so that mending a screen
// means deleting its row.

#include "demo_shell.h"
#include "fixtures.h"
#include "fixtures_invoice.h"
#include "net/api.h"
#include "screens/desktop/desk_items.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "screens/parties/party_detail_screen.h"
#include "screens/products/product_detail_screen.h"
#include "screens/purchases/purchase_detail_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/staff/staff_detail_screen.h"
#include "screens/support/ticket_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "shell_names.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>
#include <vector>

namespace {

// A screen that does not read whole yet, at one window width (0: at both).
struct NotMended {
    const char *screen;
    int width;
    const char *reason;
};

// Every screen reads whole now; the table stays for a screen caught cut before it is mended.
const std::vector<NotMended> notYetMended = {};

const NotMended *listed(const QString &screen, int width)
{
    for (const NotMended &row : notYetMended)
        if (screen == QLatin1String(row.screen) && (row.width == 0 || row.width == width))
            return &row;
    return nullptr;
}

// Pages opened over an item in the content area.
struct Page {
    const char *name;
    const char *item;
};
const Page pages[] = {
    {"Bill", "sales"},           {"PurchaseBill", "purchases"}, {"Product", "stock"},
    {"Party", "customers"},      {"StaffMember", "staff"},      {"Ticket", "support"},
    {"SaleEntryBill", "e_sale"},
};

QWidget *pageNamed(const QString &name)
{
    if (name == QLatin1String("Bill"))
        return new InvoiceScreen(json::value(demo::invoice::dueSaleId), false);
    if (name == QLatin1String("PurchaseBill"))
        return new PurchaseDetailScreen(json::value(129));
    if (name == QLatin1String("Product"))
        return new ProductDetailScreen(json::value(33));
    if (name == QLatin1String("Party"))
        return new PartyDetailScreen(QStringLiteral("customers"), json::value(13));
    if (name == QLatin1String("StaffMember"))
        return new StaffDetailScreen(json::value(1));
    if (name == QLatin1String("Ticket"))
        return new TicketScreen(json::value(1048));
    return nullptr;
}

} // namespace

class TestShellFit : public QObject {
    Q_OBJECT
    testing::Env env;
    testing::DemoShells shells;

    DesktopShell *shellAt(QSize size) { return shells.at(size); }
    static void settle() { testing::DemoShells::settle(); }

    json::object hit(const char *query)
    {
        json::object params;
        params["q"] = query;
        const json::array hits =
            json::rows(testing::await(Api::get(QStringLiteral("/lookup"), params)));
        return hits.empty() ? json::object{} : hits.front().as_object();
    }

    // Two phones and an accessory, a named customer and a split payment.
    void ringUp(PosScreen *pos)
    {
        pos->_add(hit("356789104567891"));
        pos->_add(hit("8806094916537"));
        pos->_add(hit("8904355100218"));
        auto typeInto = [pos](const char *name, const char *text) {
            if (auto *edit = pos->findChild<QLineEdit *>(QLatin1String(name)))
                edit->setText(QString::fromUtf8(text));
        };
        typeInto("customerMobile", "9822012345");
        typeInto("customerName", "Venkataraghavan Subramaniam");
        if (auto *split = pos->findChild<QAbstractButton *>(QStringLiteral("splitPayment")))
            split->click();
    }

private Q_SLOTS:
    void initTestCase() { shells.signIn(env); }

    void cleanupTestCase() { shells.closeAll(); }

    void readsWhole_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1366, 820), QSize(1024, 768)}) {
            for (const desktop::Item &item : desktop::_all()) {
                const QString screen = shellnames::camel(item.label);
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(screen).arg(size.width())))
                    << screen << item.id << QString() << size;
            }
            for (const Page &p : pages) {
                const QString screen = QString::fromLatin1(p.name);
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(screen).arg(size.width())))
                    << screen << QString::fromLatin1(p.item) << screen << size;
            }
        }
    }

    void readsWhole()
    {
        QFETCH(QString, screen);
        QFETCH(QString, item);
        QFETCH(QString, page);
        QFETCH(QSize, size);
        DesktopShell *shell = shellAt(size);
        QVERIFY(shell);
        QVERIFY(testing::DemoShells::open(shell, item));
        settle();
        if (QWidget *over = pageNamed(page)) {
            shell->_push(over);
            settle();
        } else if (page == QLatin1String("SaleEntryBill")) {
            // The counter shown now; one of an earlier opening may still await its deletion.
            PosScreen *pos = nullptr;
            for (PosScreen *p : shell->findChildren<PosScreen *>())
                if (p->isVisible())
                    pos = p;
            QVERIFY(pos);
            ringUp(pos);
            settle();
        }
        QStringList cuts = testing::cutTexts(shell) + testing::sidewaysScrolls(shell);
        if (cuts.size() > 12) {
            const qsizetype more = cuts.size() - 12;
            cuts = cuts.mid(0, 12) << QStringLiteral("... and %1 more").arg(more);
        }
        if (const NotMended *row = listed(screen, size.width()))
            QEXPECT_FAIL("", row->reason, Continue);
        QVERIFY2(cuts.isEmpty(), qPrintable(QStringLiteral("%1 at %2 x %3:\n  %4")
                                                .arg(screen)
                                                .arg(size.width())
                                                .arg(size.height())
                                                .arg(cuts.join(QStringLiteral("\n  ")))));
    }

    // The screens whose arrangement changes with the room between the two sizes above, at
    // windows where each of their arrangements is nearest its limit: the counter's customer
    // fields and line rows, the dashboard's panels in pairs and as drawn.
    void readsWholeBetweenSizes_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QSize>("size");
        for (const QSize size :
             {QSize(1100, 800), QSize(1240, 800), QSize(1300, 800), QSize(1760, 900)}) {
            QTest::newRow(qPrintable(QStringLiteral("Dashboard-%1").arg(size.width())))
                << QStringLiteral("Dashboard") << QStringLiteral("dash") << QString() << size;
            QTest::newRow(qPrintable(QStringLiteral("SaleEntryBill-%1").arg(size.width())))
                << QStringLiteral("SaleEntryBill") << QStringLiteral("e_sale")
                << QStringLiteral("SaleEntryBill") << size;
        }
    }
    void readsWholeBetweenSizes() { readsWhole(); }

    // The bill lists of a shop whose bills run into lakhs: long numbers, long names and
    // seven-figure amounts with a balance still due fit the shell without a sideways scroll.
    void lakhsReadWhole_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QSize>("size");
        for (const QSize size : {QSize(1366, 820), QSize(1024, 768)})
            for (const char *item : {"purchases", "sales"})
                QTest::newRow(qPrintable(QStringLiteral("%1-%2").arg(item).arg(size.width())))
                    << QString::fromLatin1(item) << size;
    }
    void lakhsReadWhole()
    {
        QFETCH(QString, item);
        QFETCH(QSize, size);
        json::array purchases, sales;
        for (int i = 0; i < 8; ++i) {
            const double total = 1234567.89 + 111111 * i;
            purchases.push_back(json::object{
                {"id", 900 + i},
                {"bill_no",
                 json::js(QStringLiteral("SGM/2026-27/%1").arg(123 + i, 6, 10, QLatin1Char('0')))},
                {"bill_date", "2026-12-05"},
                {"supplier",
                 json::object{{"id", 21}, {"name", "Shree Ganesh Mobile Distributors Pvt Ltd"}}},
                {"items_count", 48},
                {"total", total},
                {"due", total - 1000000}});
            sales.push_back(json::object{
                {"id", 900 + i},
                {"invoice_no",
                 json::js(QStringLiteral("SM/2026-27/%1").arg(123 + i, 6, 10, QLatin1Char('0')))},
                {"invoice_date", "2026-12-05"},
                {"status", "completed"},
                {"customer_name", "Priya Raghunathan"},
                {"customer_mobile", "9822012345"},
                {"items_count", 12},
                {"total", total},
                {"paid", 1000000},
                {"due", total - 1000000}});
        }
        auto page = [](json::array rows) {
            return fake::Reply::json(json::object{
                {"data", std::move(rows)}, {"current_page", 1}, {"last_page", 1}, {"total", 8}});
        };
        env->server.on("GET", "/purchases", page(purchases));
        env->server.on("GET", "/sales", page(sales));
        DesktopShell *shell = shellAt(size);
        QVERIFY(shell);
        QVERIFY(testing::DemoShells::open(shell, item));
        settle();
        const QStringList cuts = testing::cutTexts(shell) + testing::sidewaysScrolls(shell);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QStringLiteral("\n  "))));
    }
};

QTEST_MAIN(TestShellFit)
#include "tst_shell_fit.moc"
