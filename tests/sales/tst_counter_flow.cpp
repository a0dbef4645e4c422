// The counter's whole flow against the demo server, as a user goes through it: find a phone,
// create the bill, and on the invoice that replaces the counter choose "Replace phone" from the
// line's menu (a real click, while the menu runs), then replace it or go back, and start the
// next bill. Run many times under the sanitizers: once, the program quit right after "Replace
// phone" on a bill made at the counter.

#include "base/format.h"
#include "components/pill_choice.h"
#include "screens/sales/data/sale_fields.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// The demo shop's phones, one per round: each bill sells one.
const char *const kImeis[] = {"356789104567891", "356789104567917", "351234560012344",
                              "862012345678903", "862012345678929", "866543210987652"};

} // namespace

class TestCounterFlow : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;
    QProcess server;
    QTemporaryDir dir;
    QUrl url;

    bool startDemoServer()
    {
        server.kill();
        server.waitForFinished();
        const QString portFile = dir.filePath(QStringLiteral("port"));
        QFile::remove(portFile);
        server.start(QStringLiteral(VELMORA_DEMO_SERVER),
                     {QStringLiteral("--port-file"), portFile});
        if (!server.waitForStarted() ||
            !testing::waitUntil([&] { return QFileInfo(portFile).size() > 0; }, 60000))
            return false;
        QFile f(portFile);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        url = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(QString::fromLatin1(f.readAll())));
        Api::setServer(url);
        return true;
    }

    template <typename T> T *top(nav::Navigator *navigator)
    {
        T *screen = nullptr;
        testing::waitUntil([&] { return (screen = qobject_cast<T *>(navigator->top())); });
        return screen;
    }

    // Clicks the menu button and, while its menu runs, clicks "Replace phone" in it.
    void chooseReplace(QToolButton *more)
    {
        QMenu *menu = more->menu();
        QPointer<QMenu> shown = menu;
        QTimer::singleShot(0, menu, [shown] {
            if (!shown || !shown->isVisible())
                return;
            for (QAction *action : shown->actions()) {
                if (action->objectName() == QLatin1String("replace")) {
                    const QPoint at = shown->actionGeometry(action).center();
                    QTest::mouseMove(shown, at);
                    QTest::mouseClick(shown, Qt::LeftButton, {}, at);
                    return;
                }
            }
        });
        QTest::mouseClick(more, Qt::LeftButton);
        // A window manager gives the main window back its activation when the menu has gone;
        // the offscreen platform leaves that to the test.
        QApplication::setActiveWindow(more->window());
    }

private Q_SLOTS:
    void initTestCase()
    {
        env = std::make_unique<testing::Env>();
        if (!QFileInfo::exists(QStringLiteral(VELMORA_DEMO_SERVER)))
            QSKIP("demo-server is not built");
    }
    void init()
    {
        env->reset();
        QVERIFY(startDemoServer());
        testing::await(Api::saveToken(QStringLiteral("demo-token")));
        Shop::set(testing::await(Api::get(QStringLiteral("/me"))));
        Meta::data = testing::await(Api::get(QStringLiteral("/meta"))).as_object();
    }
    void cleanupTestCase()
    {
        server.kill();
        server.waitForFinished();
        env.reset();
    }

    void replacePhoneOnABillMadeAtTheCounter_data()
    {
        // What follows "Replace phone": replace it; back once the phones are listed; back at
        // once, before they are; back, then "Replace phone" again and replace.
        QTest::addColumn<QString>("then");
        QTest::newRow("replace it") << "replace";
        QTest::newRow("go back") << "back";
        QTest::newRow("go back at once") << "back at once";
        QTest::newRow("again, then replace") << "again";
    }
    void replacePhoneOnABillMadeAtTheCounter()
    {
        QFETCH(QString, then);
        auto *navigator = new nav::Navigator();
        auto *home = new QWidget();
        navigator->push(home);
        testing::showInWindow(navigator, 1366, 820);
        QApplication::setActiveWindow(navigator->window());
        navigator->push(new PosScreen());
        const QStringList imeis = [] {
            QStringList all;
            for (const char *i : kImeis)
                all << QString::fromLatin1(i);
            return all;
        }();
        for (const QString &imei : imeis) {
            auto *pos = top<PosScreen>(navigator);
            QVERIFY(pos);
            // A barcode reader: the IMEI, then Enter.
            auto *search = pos->findChild<QLineEdit *>(QStringLiteral("searchField"));
            QTRY_VERIFY_WITH_TIMEOUT(search->hasFocus(), testing::kPatience);
            QTest::keyClicks(search, imei);
            QTest::keyClick(search, Qt::Key_Return);
            QVERIFY(testing::waitUntil([&] { return pos->bill().lines.size() == 1; }));
            pos->findChild<QPushButton *>(QStringLiteral("payFull"))->click();
            pos->findChild<QPushButton *>(QStringLiteral("createBill"))->click();

            auto *invoice = top<InvoiceScreen>(navigator);
            QVERIFY(invoice);
            QVERIFY(invoice->justCreated());
            QVERIFY(testing::waitUntil([&] { return invoice->sale().has_value(); }));
            auto chooseOnInvoice = [&]() -> ReplaceScreen * {
                auto *more = invoice->findChild<QToolButton *>(QStringLiteral("itemMenu"));
                if (!more)
                    return nullptr;
                chooseReplace(more);
                return top<ReplaceScreen>(navigator);
            };
            auto listed = [&](ReplaceScreen *replacing) {
                return testing::waitUntil([&] {
                    return replacing->findChild<QRadioButton *>(QStringLiteral("optionRadio"));
                });
            };
            ReplaceScreen *replacing = chooseOnInvoice();
            QVERIFY(replacing);
            if (then == QLatin1String("back at once")) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else if (then == QLatin1String("back")) {
                QVERIFY(listed(replacing));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            } else {
                if (then == QLatin1String("again")) {
                    QVERIFY(listed(replacing));
                    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                    QVERIFY(top<InvoiceScreen>(navigator) == invoice);
                    replacing = chooseOnInvoice();
                    QVERIFY(replacing);
                }
                QVERIFY(listed(replacing));
                // A phone that none of the later rounds sells.
                const QStringList later = imeis.mid(imeis.indexOf(imei) + 1);
                QRadioButton *choice = nullptr;
                for (QRadioButton *radio :
                     replacing->findChildren<QRadioButton *>(QStringLiteral("optionRadio"))) {
                    const QString shown =
                        radio->parentWidget()
                            ->findChild<QLabel *>(QStringLiteral("optionSubtitle"))
                            ->text();
                    if (!later.contains(shown.section(u' ', 0, 0)))
                        choice = radio;
                }
                QVERIFY(choice);
                choice->click();
                replacing->findChild<PillChoice *>(QStringLiteral("oldStatus"))
                    ->option(QStringLiteral("in_stock"))
                    ->click();
                replacing->findChild<QPushButton *>(QStringLiteral("replaceButton"))->click();
            }
            QVERIFY(top<InvoiceScreen>(navigator) == invoice);
            if (then == QLatin1String("replace") || then == QLatin1String("again"))
                // The bill shows the phone given instead.
                QVERIFY(testing::waitUntil([&] {
                    const QList<json::object> items = sales::itemsOf(*invoice->sale());
                    return !items.isEmpty() && sales::imeiOf(items.first()) != imei;
                }));
            // The bill is paid: the bar's main button starts the next one.
            QVERIFY(testing::waitUntil(
                [&] { return invoice->bar()->mainButton()->text() == QLatin1String("New Bill"); }));
            invoice->bar()->mainButton()->click();
        }
        QVERIFY(top<PosScreen>(navigator));
    }
};

QTEST_MAIN(TestCounterFlow)
#include "tst_counter_flow.moc"
