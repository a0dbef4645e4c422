// The keyboard on every screen: where the keyboard is when a screen opens, Enter on the focused
// button, the Tab chain without Qt's refusals, a visible focus ring on every stop, and the
// mouse wheel over drop-downs, which scrolls the page and changes no value.

#include "components/drop.h"
#include "components/tap.h"
#include "components/tap_panel.h"
#include "components/toggle.h"
#include "screens/auth/auth_routes.h"
#include "screens/auth/register_screen.h"
#include "screens/bill_viewer/bill_viewer_screen.h"
#include "screens/catalog/catalog_screen.h"
#include "screens/expenses/expense_form_screen.h"
#include "screens/home/home_screen.h"
#include "screens/info/page_screen.h"
#include "screens/info/pages_screen.h"
#include "screens/notifications/notifications_screen.h"
#include "screens/parties/parties_screen.h"
#include "screens/parties/party_form_screen.h"
#include "screens/products/product_form_screen.h"
#include "screens/purchases/product_picker_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchases_list_screen.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "screens/sales/replace_screen.h"
#include "screens/sales/return_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "screens/scan/scan_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/staff/staff_form_screen.h"
#include "screens/stock/imei_search_screen.h"
#include "screens/stock_list/products_tabs.h"
#include "screens/support/delete_account_screen.h"
#include "screens/support/new_ticket_screen.h"
#include "screens/support/support_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <functional>

using fake::Reply;

namespace {

// One sold phone line with id 71 and imei_id 5003. sale() contains it, and the replace-phone
// screen is built from it.
json::object phoneItem()
{
    return json::object{{"id", 71},
                        {"product", json::object{{"type", "mobile"}, {"name", "Galaxy A15 5G"}}},
                        {"imei", json::object{{"imei1", "352915114340683"}}},
                        {"imei_id", 5003},
                        {"qty", 1},
                        {"rate", 17999},
                        {"total", 17999}};
}

// Sale 7 with that single line. The due of 12999 is the total of 17999 minus the 5000 paid.
json::object sale()
{
    return json::object{
        {"id", 7},
        {"invoice_no", "SM/25-26/0142"},
        {"invoice_date", "2025-03-05"},
        {"customer", json::object{{"name", "Nikhil Traders"}, {"mobile", "9765432109"}}},
        {"items", json::array{phoneItem()}},
        {"total", 17999},
        {"paid", 5000},
        {"due", 12999}};
}

// "a/b": the child b of the named child a.
QWidget *at(QWidget *root, const QString &path)
{
    // Each part is found with findChild, which searches all descendants, not just direct children.
    // So "pay_1/amount" means the first widget named amount anywhere under the first one named
    // pay_1. Once a part is missing, the rest are skipped and the result is null.
    QWidget *w = root;
    for (const QString &part : path.split(u'/'))
        w = w ? w->findChild<QWidget *>(part) : nullptr;
    return w;
}

// One screen the keyboard tests open, made fresh by make each time it is used.
struct Screen {
    const char *name;
    std::function<QWidget *()> make;
    // The widget with the keyboard once the screen has opened; "" for the screen itself.
    const char *focus;
    // Matches open's default. The rows given 412 open the phone-width layout.
    int width = 1366;
};

const QList<Screen> &screens()
{
    // Built on the first call and shared by every data function. The row indices they store
    // therefore always point at the same entries.
    static const QList<Screen> all = {
        {"sign-in", [] { return auth::loginRoute(); }, "mobileField"},
        {"sign-in, phone width", [] { return auth::loginRoute(); }, "mobileField", 412},
        {"registration",
         [] { return new RegisterScreen(QStringLiteral("reg-token"), QStringLiteral("98220")); },
         "shop_nameField/input"},
        {"customer picker", [] { return new PartiesScreen(QStringLiteral("customers"), true); },
         "searchBox"},
        {"suppliers", [] { return new PartiesScreen(QStringLiteral("suppliers"), false); },
         "searchBox"},
        {"new customer",
         [] { return new PartyFormScreen(QStringLiteral("customers"), std::nullopt); },
         "name/input"},
        {"counter", [] { return new PosScreen(); }, "searchField"},
        {"counter, phone width", [] { return new PosScreen(); }, "searchField", 412},
        {"invoice", [] { return new InvoiceScreen(json::value(7), false); }, "mainButton"},
        {"return", [] { return new ReturnScreen(sale()); }, "plus_0"},
        {"replace phone", [] { return new ReplaceScreen(json::value(7), phoneItem()); },
         "reason/input"},
        {"sales list", [] { return new SalesListScreen(); }, "searchBox"},
        {"bill viewer", [] { return new BillViewerScreen(sale(), false); }, "printButton"},
        {"information page",
         [] { return new PageScreen(QStringLiteral("terms"), QStringLiteral("Terms")); }, ""},
        {"information pages", [] { return new PagesScreen(); }, "pageTile_terms"},
        {"scanner", [] { return new ScanScreen(); }, ""},
        {"products", [] { return new ProductsTabs(); }, "mobileList/searchBox"},
        {"new product",
         [] { return new ProductFormScreen(QStringLiteral("mobile"), std::nullopt); },
         "name/input"},
        {"catalog", [] { return new CatalogScreen(); }, "searchBox"},
        {"IMEI search", [] { return new ImeiSearchScreen(); }, "searchField"},
        // The dashboards, where nothing is typed: their first control.
        {"new purchase", [] { return new PurchaseFormScreen(); }, "supplierTile"},
        {"product picker", [] { return new ProductPickerScreen(); }, "searchBox"},
        {"purchases", [] { return new PurchasesListScreen(); }, "searchBox"},
        {"new expense", [] { return new ExpenseFormScreen(std::nullopt); }, "amount/input"},
        {"new staff", [] { return new StaffFormScreen(std::nullopt); }, "name/input"},
        {"shop settings", [] { return new SettingsScreen(); }, "shop_name"},
        {"new ticket", [] { return new NewTicketScreen(); }, "category/combo"},
        {"support", [] { return new SupportScreen(); }, "newTicketButton"},
        {"notifications", [] { return new NotificationsScreen(); }, "chip_all"},
        {"delete account", [] { return new DeleteAccountScreen(); }, "reason"},
        {"home", [] { return new HomeScreen(); }, "rangeDrop"},
        {"home, phone width", [] { return new HomeScreen(); }, "periodDrop", 412},
        // A report: the period chosen, then the body's switch, search and lines.
        {"report",
         [] {
             return new ReportDetailScreen(reports::reportInfo(QStringLiteral("sales")).value());
         },
         "chip_thisMonth"},
    };
    return all;
}

// The routes the screens above load.
void serve(fake::FakeServer &server)
{
    // The shop settings, wrapped under "data", with a state code of 27.
    server.on("GET", "/settings",
              Reply::json(json::object{{"data", json::object{{"shop_name", "Sai Mobiles"},
                                                             {"owner_name", "Ravi Kumar"},
                                                             {"state_code", "27"}}}}));
    // Sale 7 and its replacement options for item 71, the ids that sale() and phoneItem() carry.
    server.on("GET", "/sales/7", Reply::json(json::object{{"data", sale()}}));
    server.on("GET", "/sales/7/items/71/replacement-options",
              Reply::json(json::array{json::object{{"imei_id", 9001},
                                                   {"name", "Galaxy A15 5G"},
                                                   {"imei1", "352915114340691"},
                                                   {"sale_price", 17999}}}));
    // Empty lists for the customer, supplier and sales searches, so those screens load with
    // nothing in them.
    server.on("GET", "/customers", Reply::json(json::array{}));
    server.on("GET", "/suppliers", Reply::json(json::array{}));
    server.on("GET", "/sales", Reply::json(json::array{}));
    // Eight report rows, INV-0 to INV-7, with totals 100 to 800, so the report body has lines to
    // tab through.
    json::array entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back(json::object{{"invoice_no", json::js(QStringLiteral("INV-%1").arg(i))},
                                       {"customer", "Asha More"},
                                       {"total", 100 * (i + 1)}});
    server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", entries}}));
    // One information page, "terms", and its content, for the pages list and the page screen.
    server.on("GET", "/pages",
              Reply::json(json::array{json::object{{"slug", "terms"}, {"title", "Terms"}}}));
    server.on("GET", "/pages/terms",
              Reply::json(json::object{{"slug", "terms"},
                                       {"title", "Terms"},
                                       {"content", "<p>Goods once sold...</p>"}}));
}

// One notch of the mouse wheel over the middle of the widget, delivered as the window system
// delivers it: the widget under the pointer first, then its parents while none takes it.
void wheel(QWidget *w, bool down)
{
    // A notch is 120 in Qt's angle-delta units, and negative y means down. The event is marked
    // spontaneous so that notify handles it as window-system input rather than as a sent event.
    const QPointF at = QRectF(w->rect()).center();
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, down ? -120 : 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(w, &event);
}

// The scrolling page the widget is on, when that page is longer than its view.
QScrollBar *pageBar(QWidget *w)
{
    // Returns the vertical bar of the nearest scroll area whose viewport contains w and whose bar
    // can move (maximum above 0). It returns null when the page fits its view, and callers then
    // expect no scrolling. The viewport test skips a scroll area that holds w outside its content.
    for (QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p);
            area && area->viewport()->isAncestorOf(w) && area->verticalScrollBar()->maximum() > 0)
            return area->verticalScrollBar();
    return nullptr;
}

// A button that counts its presses.
template <typename B> B *counting(B *button, int *presses)
{
    // The connection's context is the button itself, so it ends with the button. presses must
    // outlive it.
    QObject::connect(button, &QAbstractButton::clicked, button, [presses] { ++*presses; });
    return button;
}

} // namespace

// open builds a new Navigator for every screen, with a placeholder screen beneath. env lives from
// initTestCase to cleanupTestCase, and init resets it and registers the routes again before each
// slot.
class TestKeyboard : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;
    // Replaced by each call to open, and read by tests that go back or check the top screen.
    nav::Navigator *navigator = nullptr;

    // The window is shown and made active first. Only then is the screen pushed, so the screen
    // opens in a visible, active window where it can take the keyboard.
    QWidget *open(QWidget *screen, int width = 1366, int height = 820)
    {
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        home->setObjectName(QStringLiteral("underneath"));
        navigator->push(home);
        testing::showInWindow(navigator, width, height);
        QApplication::setActiveWindow(navigator->window());
        navigator->push(screen);
        return screen;
    }

private Q_SLOTS:
    void initTestCase() { env = std::make_unique<testing::Env>(); }
    void init()
    {
        // serve runs after reset, because reset clears earlier routes. The shop is set for an
        // owner, and the meta data gives two payment modes and one refund mode.
        env->reset();
        serve(env->server);
        Shop::set(
            json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}, {"state_code", "27"}}},
                         {"role", "owner"}});
        Meta::data = json::object{
            {"payment_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}},
                                          json::object{{"key", "upi"}, {"label", "UPI"}}}},
            {"refund_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}}}}};
    }
    void cleanupTestCase() { env.reset(); }

    // One row per entry in screens(), named after it and carrying its index.
    void focusOnOpen_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < screens().size(); ++i)
            QTest::newRow(screens().at(i).name) << i;
    }
    void focusOnOpen()
    {
        QFETCH(int, index);
        const Screen &s = screens().at(index);
        // Opened at the row's width and the default height.
        QWidget *screen = open(s.make(), s.width);
        const QString path = QString::fromLatin1(s.focus);
        // Screens that load show their content, and take the keyboard there, once the
        // reply is in.
        QWidget *expected = nullptr;
        // expected is looked up again on every poll, because loading screens create their widgets
        // only once the reply arrives. On a timeout, the message names whichever widget has the
        // keyboard.
        QVERIFY2(testing::waitUntil([&] {
                     expected = path.isEmpty() ? screen : at(screen, path);
                     return expected && QApplication::focusWidget() == expected;
                 }),
                 qPrintable(QStringLiteral("expected %1, the keyboard is on %2")
                                .arg(path, QApplication::focusWidget()
                                               ? QApplication::focusWidget()->objectName()
                                               : QStringLiteral("nothing"))));
        // What is typed now lands there.
        if (auto *edit = qobject_cast<QLineEdit *>(expected)) {
            // endsWith is used because a field may open with text already in it.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("98"));
            QVERIFY(edit->text().endsWith(QLatin1String("98")));
        }
    }

    void backReturnsTheKeyboardWhereItWas()
    {
        // Registered again so the picker pushed below finds its customer list.
        env->server.on("GET", "/customers", Reply::json(json::array{}));
        auto *screen = open(new PosScreen());
        // Return on the customer button pushes the picker, whose search box takes the keyboard.
        // Going back must return the keyboard to the button it left.
        auto *pick = at(screen, "pickCustomer");
        pick->setFocus();
        QTest::keyClick(pick, Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        QCOMPARE(QApplication::focusWidget(), at(navigator->top(), "searchBox"));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(QApplication::focusWidget(), pick);
    }

    // The columns are the widget kind, the key modifiers, whether the key is an auto-repeat, and
    // the expected presses. Plain and keypad Enter press once. A repeated key, Ctrl, a disabled
    // button, a check box, and an input inside a card press nothing.
    void enterPressesTheFocusedButton_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("autoRepeat");
        QTest::addColumn<int>("presses");
        QTest::newRow("push button") << "push" << 0 << false << 1;
        QTest::newRow("keypad Enter") << "push" << int(Qt::KeypadModifier) << false << 1;
        QTest::newRow("icon button") << "tool" << 0 << false << 1;
        QTest::newRow("switch") << "toggle" << 0 << false << 1;
        QTest::newRow("button of the kit") << "tap" << 0 << false << 1;
        QTest::newRow("held key presses once") << "push" << 0 << true << 0;
        QTest::newRow("Ctrl+Enter is a shortcut")
            << "push" << int(Qt::ControlModifier) << false << 0;
        QTest::newRow("disabled") << "disabled" << 0 << false << 0;
        QTest::newRow("check box keeps Space") << "check" << 0 << false << 0;
        QTest::newRow("painted card") << "card" << 0 << false << 1;
        QTest::newRow("held key on a card presses once") << "card" << 0 << true << 0;
        QTest::newRow("not the card around the focused input")
            << "input in card" << 0 << false << 0;
    }
    void enterPressesTheFocusedButton()
    {
        QFETCH(QString, kind);
        QFETCH(int, modifiers);
        QFETCH(bool, autoRepeat);
        QFETCH(int, presses);
        auto *page = new QWidget();
        int pressed = 0;
        QAbstractButton *button = nullptr;
        QWidget *target = nullptr;
        // Any kind naming a card builds a TapPanel, whose callback counts instead of a clicked
        // signal. For "input in card", a line edit inside the card takes the keyboard, and Return
        // there must not reach the card.
        if (kind.contains(QLatin1String("card"))) {
            auto *card = new TapPanel([&pressed] { ++pressed; }, page);
            card->setFixedSize(200, 80);
            target = card;
            if (kind == QLatin1String("input in card"))
                target = new QLineEdit(card);
        } else if (kind == QLatin1String("tool")) {
            button = counting(new QToolButton(page), &pressed);
        } else if (kind == QLatin1String("toggle")) {
            button = counting(new Toggle(page), &pressed);
        } else if (kind == QLatin1String("tap")) {
            button = counting(new Tap(QStringLiteral("Split payment"), page), &pressed);
        } else if (kind == QLatin1String("check")) {
            button = counting(new QCheckBox(QStringLiteral("Add to stock"), page), &pressed);
        } else {
            button = counting(new QPushButton(QStringLiteral("Save"), page), &pressed);
            // Only the "disabled" kind is disabled. "push" and any other kind not matched above
            // get an enabled button.
            button->setEnabled(kind != QLatin1String("disabled"));
        }
        if (button) {
            // Every kind gets the same focus policy, so differences come only from how each
            // handles Return.
            button->setFocusPolicy(Qt::StrongFocus);
            target = button;
        }
        testing::showInWindow(page, 400, 300);
        QApplication::setActiveWindow(page->window());
        target->setFocus();
        // The press and release are sent directly so the auto-repeat flag can be set on both.
        // pressed is read after the release, so a widget acting on either event counts once.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::KeyboardModifiers(modifiers),
                        QString(), autoRepeat);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::KeyboardModifiers(modifiers),
                          QString(), autoRepeat);
        QApplication::sendEvent(target, &release);
        QCOMPARE(pressed, presses);
    }

    void enterOnAMenuButtonOpensItsMenu()
    {
        // The invoice for sale 7. Its line menu appears only once the sale has loaded.
        auto *screen = open(new InvoiceScreen(json::value(7), false));
        QVERIFY(testing::waitUntil([&] { return at(screen, "itemMenu") != nullptr; }));
        auto *more = qobject_cast<QToolButton *>(at(screen, "itemMenu"));
        more->setFocus();
        QMenu *menu = more->menu();
        // The menu runs while it is open; choosing nothing closes it.
        QTimer::singleShot(0, menu, [menu] {
            QVERIFY(menu->isVisible());
            menu->close();
        });
        QTest::keyClick(more, Qt::Key_Return);
        QVERIFY(!menu->isVisible());
        QCOMPARE(navigator->top(), screen);
    }

    void enterOnTheCountersButtonsActs()
    {
        auto *screen = qobject_cast<PosScreen *>(open(new PosScreen()));
        auto *split = at(screen, "splitPayment");
        split->setFocus();
        QTest::keyClick(split, Qt::Key_Return);
        // Return on split payment adds a second payment row.
        QCOMPARE(screen->bill().pays.size(), 2);
        // The new row's amount takes the keyboard.
        QCOMPARE(QApplication::focusWidget(), at(screen, "pay_1/amount"));
        auto *create = at(screen, "createBill");
        create->setFocus();
        // Keypad Enter on create, with no items in the bill, must refuse with the toast.
        QTest::keyClick(create, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Add at least one item"));
    }

    void theCounterSetsItsTabOrderWithoutRefusals_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("desktop") << 1366;
        QTest::newRow("phone") << 412;
    }
    void theCounterSetsItsTabOrderWithoutRefusals()
    {
        QFETCH(int, width);
        // Qt refuses to chain widgets of different windows and says so; the counter's chain is
        // built only once all its parts are in place.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("setTabOrder")));
        auto *screen = qobject_cast<PosScreen *>(open(new PosScreen(), width));
        // A charger line is added before the exchange switch is used, as the other counter tests
        // also do.
        screen->_add(json::object{{"product_id", 30}, {"name", "Charger"}, {"sale_price", 499}});
        at(screen, "exchangeSwitch")->setFocus();
        // Space turns the switch on, which shows the exchange panel and its brand input.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(at(screen, "exchangeBrand")->isVisible());
        // Tab from the switch goes into the exchange panel it opened.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(at(screen, "exchangeBrand")->isAncestorOf(QApplication::focusWidget()));
    }

    // Rows are picked by name from screens(). A name listed here but absent there would add no
    // row.
    void everyTabStopShowsTheFocusRing_data()
    {
        QTest::addColumn<int>("index");
        for (const char *name :
             {"sign-in",        "counter",       "invoice",      "return",    "replace phone",
              "new customer",   "bill viewer",   "home",         "products",  "new product",
              "catalog",        "IMEI search",   "new purchase", "purchases", "new expense",
              "new staff",      "shop settings", "new ticket",   "support",   "notifications",
              "delete account", "report"}) {
            for (int i = 0; i < screens().size(); ++i)
                if (QLatin1String(screens().at(i).name) == QLatin1String(name))
                    QTest::newRow(name) << i;
        }
    }
    void everyTabStopShowsTheFocusRing()
    {
        QFETCH(int, index);
        const Screen &s = screens().at(index);
        QWidget *screen = open(s.make(), s.width);
        // A list's rows replace its loading view when they arrive, and a bill's preview its
        // spinner when the document is made: walk the chain once they have, so that no stop is
        // swapped out between its two pictures.
        QVERIFY(testing::waitUntil([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget() == at(screen, QString::fromLatin1(s.focus));
        }));
        // The keyboard may reach its entry before every load has answered (a list's search box
        // takes it before the rows arrive): the stops are walked once nothing is on its way.
        QVERIFY(testing::settle());
        testing::flushPostedEvents();
        // On the counter, a bill line adds that line's controls to the chain.
        if (auto *pos = qobject_cast<PosScreen *>(screen))
            pos->_add(json::object{{"product_id", 30}, {"name", "Charger"}, {"sale_price", 499}});
        // Walk the chain once; each stop is drawn with and without the keyboard.
        QList<QWidget *> stops;
        // Each Tab moves to the next stop. The walk ends when the keyboard returns to any stop
        // already seen or goes nowhere. Stops outside the screen can be collected too, and they
        // are skipped below.
        for (QWidget *w = QApplication::focusWidget(); w && !stops.contains(w);) {
            stops << w;
            QTest::keyClick(w, Qt::Key_Tab);
            w = QApplication::focusWidget();
        }
        // At least three distinct stops.
        QVERIFY(stops.size() > 2);
        for (QWidget *stop : std::as_const(stops)) {
            if (!screen->isAncestorOf(stop))
                continue;
            // Drawn with its parent, where rings of boxes and frames around inputs are drawn.
            QWidget *carrier = stop->parentWidget();
            // Draws the parent with the stop focused, then with the keyboard moved to another
            // stop. other is the first stop, or the last when the stop is itself the first, so
            // focus really leaves. The two pictures must differ in some pixel.
            stop->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QImage focused = carrier->grab().toImage();
            QWidget *other = stops.first() == stop ? stops.last() : stops.first();
            other->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QImage unfocused = carrier->grab().toImage();
            QVERIFY2(focused != unfocused,
                     qPrintable(QStringLiteral("no focus ring on %1 (%2)")
                                    .arg(stop->objectName(),
                                         QString::fromLatin1(stop->metaObject()->className()))));
        }
    }

    // Scrolling a form with the wheel never changes a drop-down that passes under the pointer
    // (a state picked so would decide CGST+SGST or IGST), whether or not it has the keyboard:
    // the page scrolls on, and the wheel moves no keyboard.
    void theWheelScrollsThePageOverEveryDropDown_data()
    {
        QTest::addColumn<int>("index");
        for (const char *name : {"registration", "new customer", "counter", "counter, phone width",
                                 "new product", "catalog", "new expense", "shop settings",
                                 "new ticket", "home", "home, phone width"}) {
            for (int i = 0; i < screens().size(); ++i)
                if (QLatin1String(screens().at(i).name) == QLatin1String(name))
                    QTest::newRow(name) << i;
        }
    }
    void theWheelScrollsThePageOverEveryDropDown()
    {
        QFETCH(int, index);
        const Screen &s = screens().at(index);
        auto option = [](const char *key, const char *label) {
            return json::object{{"key", key}, {"label", label}};
        };
        // The lists these screens' drop-downs fill from: three states, two brands, two accessory
        // categories, two expense categories and two expense modes.
        Meta::data["states"] = json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                                           json::object{{"code", "29"}, {"name", "Karnataka"}},
                                           json::object{{"code", "33"}, {"name", "Tamil Nadu"}}};
        Meta::data["brands"] = json::array{json::object{{"id", 1}, {"name", "Samsung"}},
                                           json::object{{"id", 2}, {"name", "Vivo"}}};
        Meta::data["accessory_categories"] =
            json::array{option("charger", "Charger"), option("cover", "Cover")};
        Meta::data["expense_categories"] =
            json::array{option("rent", "Rent"), option("tea", "Tea")};
        Meta::data["expense_modes"] = json::array{option("cash", "Cash"), option("upi", "UPI")};
        // The window is 560 high instead of 820, so the longer forms overflow their view and their
        // page can scroll.
        QWidget *screen = open(s.make(), s.width, 560);
        QVERIFY(testing::waitUntil([&] {
            return QApplication::focusWidget() &&
                   QApplication::focusWidget() == at(screen, QString::fromLatin1(s.focus));
        }));
        // On the counter, a charger line is added and the exchange switch turned on, so the brand
        // drop-down is on the page.
        if (auto *pos = qobject_cast<PosScreen *>(screen)) {
            // The exchange panel brings the brand drop-down.
            pos->_add(json::object{{"product_id", 30}, {"name", "Charger"}, {"sale_price", 499}});
            at(screen, "exchangeSwitch")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QList<QComboBox *> drops;
        // Only drop-downs shown within the screen and enabled are tested.
        for (QComboBox *drop : screen->findChildren<QComboBox *>())
            if (drop->isVisibleTo(screen) && drop->isEnabled())
                drops << drop;
        QVERIFY(!drops.isEmpty());
        for (QComboBox *drop : std::as_const(drops)) {
            // Each drop-down is tried twice: first without the keyboard, then holding it. The
            // wheel must leave focus as it was in both cases.
            for (const bool keyboard : {false, true}) {
                const QString name = drop->parentWidget()->objectName() + u'/' +
                                     drop->objectName() +
                                     (keyboard ? QStringLiteral(", with the keyboard") : QString());
                if (keyboard)
                    drop->setFocus(Qt::TabFocusReason);
                else if (drop->hasFocus())
                    drop->clearFocus();
                QScrollBar *bar = pageBar(drop);
                // The nearest QScrollArea scrolls the drop-down into view, so the wheel lands on
                // it where the pointer would be.
                if (bar)
                    for (QWidget *p = drop->parentWidget(); p; p = p->parentWidget())
                        if (auto *area = qobject_cast<QScrollArea *>(p)) {
                            area->ensureWidgetVisible(drop);
                            break;
                        }
                const int chosen = drop->currentIndex();
                const int scrolled = bar ? bar->value() : 0;
                // Down while the page can still go down, otherwise up. With a bar at its maximum
                // of 300 and a value of 300, the notch goes up. With no bar, only the index and
                // focus are checked.
                wheel(drop, !bar || bar->value() < bar->maximum());
                QVERIFY2(drop->currentIndex() == chosen, qPrintable(name));
                QVERIFY2(drop->hasFocus() == keyboard, qPrintable(name));
                if (bar)
                    QVERIFY2(bar->value() != scrolled, qPrintable(name));
            }
        }
    }

    // Registration: the shop's state picked from its list keeps the keyboard on the drop-down;
    // the card scrolled on with the wheel passes it under the pointer, notch after notch, and
    // "27 - Maharashtra" stays while the page scrolls. Its open list still scrolls by the wheel,
    // and keys still change it.
    void aPickedStateStaysAsTheWheelScrollsThePage()
    {
        // Thirty-six states with two-digit codes, 01 to 36. Row 26 is code 27, and the row after
        // it, code 28, has its own name, so the Down key below lands on a known entry.
        json::array states;
        for (int code = 1; code <= 36; ++code)
            states.push_back(json::object{
                {"code", json::js(QStringLiteral("%1").arg(code, 2, 10, QLatin1Char('0')))},
                {"name", code == 27   ? "Maharashtra"
                         : code == 28 ? "Andhra Pradesh (old)"
                         : code == 36 ? "Telangana"
                                      : "State"}});
        Meta::data["states"] = states;
        QWidget *screen =
            open(new RegisterScreen(QStringLiteral("reg-token"), QStringLiteral("9822012345")),
                 1366, 560);
        auto *state = testing::find<Drop>(screen, "stateDrop");
        QVERIFY(state);
        QComboBox *combo = state->combo();
        QScrollBar *bar = pageBar(combo);
        QVERIFY(bar);

        // Picked from the open list, as the user does: the drop-down keeps the keyboard.
        combo->setFocus(Qt::TabFocusReason);
        combo->showPopup();
        QAbstractItemView *list = combo->view();
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testing::kPatience);
        // Row 26, counting from zero, is the 27th state.
        const QModelIndex picked = combo->model()->index(26, 0);
        list->scrollTo(picked);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(picked).center());
        QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), testing::kPatience);
        // The drop-down shows the code and name together, while the value is the code alone.
        QCOMPARE(combo->currentText(), QStringLiteral("27 - Maharashtra"));
        QCOMPARE(state->value(), json::value("27"));
        QVERIFY(combo->hasFocus());

        // The page scrolled down and up over it: the value stays, the page moves.
        bar->setValue(0);
        for (const bool down : {true, true, false, false}) {
            const int before = bar->value();
            wheel(combo, down);
            QCOMPARE(combo->currentText(), QStringLiteral("27 - Maharashtra"));
            QVERIFY2(bar->value() != before, down ? "down" : "up");
            QVERIFY(combo->hasFocus());
        }
        QCOMPARE(bar->value(), 0);
        QCOMPARE(state->value(), json::value("27"));

        // The open list is another matter: the wheel scrolls it, and changes no value.
        combo->showPopup();
        QTRY_VERIFY_WITH_TIMEOUT(list->isVisible(), testing::kPatience);
        // The list starts at its top and can scroll, so one notch on its viewport must move its
        // own bar.
        list->scrollToTop();
        QScrollBar *listBar = list->verticalScrollBar();
        QVERIFY(listBar->maximum() > 0);
        wheel(list->viewport(), true);
        QVERIFY(listBar->value() > 0);
        // Escape closes the list without choosing, so the value stays 27.
        QTest::keyClick(list, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isVisible(), testing::kPatience);
        QCOMPARE(state->value(), json::value("27"));

        // Keys change it, as ever.
        combo->setFocus(Qt::TabFocusReason);
        // Down moves to the next row, code 28.
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QStringLiteral("28 - Andhra Pradesh (old)"));
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
