// The counter screen over real HTTP against the fake server: searching, adding, saving, the
// server's field errors and the faults that once made double bills or wrong amounts.

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/save_bar.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest>

using fake::Reply;

namespace {

// Builds one /lookup record for a phone: its IMEI id, a product with brand, variant and GST rate,
// both IMEIs and the sale price. Only imei1 is a parameter; imei2 is fixed. So two hits of one
// model differ by imeiId, imei1 and price, and the subtitle reads "imei1 / 356789104567899".
json::object phoneHit(int imeiId, const char *imei1, int price)
{
    return json::object{{"imei_id", imeiId},
                        {"product_id", 11},
                        {"product", json::object{{"id", 11},
                                                 {"name", "Galaxy A15 5G"},
                                                 {"brand", json::object{{"name", "Samsung"}}},
                                                 {"variant", "8/128"},
                                                 {"gst_rate", 18}}},
                        {"imei1", imei1},
                        {"imei2", "356789104567899"},
                        {"sale_price", price}};
}

// Builds one /lookup record for a stocked product without IMEIs: product id, barcode, 14 in stock,
// price and 18% GST. The name is fixed, so tests that need another name overwrite the "name" key
// of the returned object.
json::object accessoryHit(int productId, const char *barcode, int price)
{
    return json::object{{"product_id", productId}, {"name", "Type-C Fast Charger 25W"},
                        {"barcode", barcode},      {"stock_qty", 14},
                        {"sale_price", price},     {"gst_rate", 18}};
}

// Shared lookup data for every test: three payment modes with cash first (the mode a new payment
// row keeps unless another is clicked), two states by code and two brands. The Redmi brand's id 4
// is the brand_id the full bill's body must carry.
json::object meta()
{
    return json::object{
        {"payment_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}},
                                      json::object{{"key", "upi"}, {"label", "UPI"}},
                                      json::object{{"key", "card"}, {"label", "Card"}}}},
        {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                               json::object{{"code", "29"}, {"name", "Karnataka"}}}},
        {"brands", json::array{json::object{{"id", 1}, {"name", "Samsung"}},
                               json::object{{"id", 4}, {"name", "Redmi"}}}}};
}

// Walks a slash-separated path of object names. Each part is looked up with findChild, which
// searches all descendants, so "result_0/title" finds the title without naming "results" in
// between. A missing part turns every later step into null, and the qobject_cast gives null for a
// widget of the wrong type, so an absent widget and a wrong type both come back as null.
template <typename T = QWidget> T *in(QWidget *root, const QString &path)
{
    // "line_1/discount": a child of a named child.
    QWidget *w = root;
    for (const QString &part : path.split(u'/')) {
        w = w ? w->findChild<QWidget *>(part) : nullptr;
    }
    return qobject_cast<T *>(w);
}

} // namespace

// Drives the counter screen against the fake server, one screen per test function. init clears the
// server and resets the shared Meta and Shop data before each function and each data row. A test
// then calls open() (or builds its own navigator) before it touches screen, and the helpers below
// find widgets by object name inside screen.
class TestPosScreen : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set by open() or by the layout test that builds its own navigator. Tests read top() and
    // depth() from it to see where saving or a picker left the user.
    nav::Navigator *navigator = nullptr;
    PosScreen *screen = nullptr;

    // Puts a plain "home" page under the counter, so the stack is two deep with the screen on top.
    // Tests later compare depth() with 2 to prove that a saved invoice replaced the counter, or
    // that a picker and its form both closed. The default width is the desktop window. Activating
    // the window lets focus checks such as search()->hasFocus() succeed.
    PosScreen *open(int width = 1366)
    {
        navigator = new nav::Navigator();
        auto *home = new QWidget();
        home->setObjectName(QStringLiteral("home"));
        navigator->push(home);
        screen = new PosScreen();
        navigator->push(screen);
        testing::showInWindow(navigator, width, 820);
        QApplication::setActiveWindow(navigator->window());
        return screen;
    }

    // The search box, found anywhere below the screen by its object name.
    QLineEdit *search() { return testing::find<QLineEdit>(screen, QStringLiteral("searchField")); }

    // Hands a lookup record to the screen's _add, as tapping a result would, with no typing and no
    // /lookup reply needed.
    void addHit(const json::object &hit) { screen->_add(hit); }

    // If no line edit sits at the path, QVERIFY2 records the failure with the path as its message
    // and returns from this helper only. The calling test then fails at its next use of the
    // widget.
    void setText(const QString &path, const QString &text)
    {
        auto *edit = in<QLineEdit>(screen, path);
        QVERIFY2(edit, qPrintable(path));
        edit->setText(text);
    }

    // Looks the button up as a QAbstractButton, so push buttons, check boxes and switch-like
    // buttons all work. click() emits clicked as a real press would.
    void click(const QString &path)
    {
        auto *button = in<QAbstractButton>(screen, path);
        QVERIFY2(button, qPrintable(path));
        button->click();
    }

private Q_SLOTS:
    // 350 ms is the pause used by every test that does not set its own. Tests that change it
    // restore it with a scope guard, so a failed check cannot leave another value for later tests.
    void initTestCase() { PosScreen::debounceMs = 350; }
    // Runs before every test function and before every data row.
    void init()
    {
        env->reset();
        // Meta::data and Shop are static state that the screen reads. The shop's state code 27 is
        // what the customer State drop shows until a state is chosen or a customer is picked.
        Meta::data = meta();
        Shop::set(json::object{
            {"data", json::object{{"shop_name", "Sai Mobiles"}, {"state_code", "27"}}}});
        screen = nullptr;
    }

    // Each row gives the typed text and the one query expected on the wire, or an empty query when
    // nothing may be sent.
    void searchWaitsForAPauseAndSendsOneRequest_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("query"); // "" when nothing may be sent
        // A single character is below the length that searches; the two-character row shows that
        // two is enough.
        QTest::newRow("one character sends nothing") << "3"
                                                     << "";
        QTest::newRow("two characters") << "35"
                                        << "35";
        // The query sent is the typed text trimmed: " 35 " goes out as "35".
        QTest::newRow("blanks are trimmed") << " 35 "
                                            << "35";
        QTest::newRow("fast typing of a model") << "galaxy a15"
                                                << "galaxy a15";
    }
    // keyClicks delivers every key before the event loop runs, so even a pause of 0 ms cannot end
    // between keys. Exactly one request must follow for the whole text, carrying it whole.
    void searchWaitsForAPauseAndSendsOneRequest()
    {
        QFETCH(QString, typed);
        QFETCH(QString, query);
        env->server.on("GET", "/lookup", Reply::json(json::object{{"data", json::array{}}}));
        // A pause of no length: it ends as soon as the event loop runs, and the keys below
        // arrive without the event loop running in between.
        PosScreen::debounceMs = 0;
        const auto restore = qScopeGuard([] { PosScreen::debounceMs = 350; });
        open();
        QTest::keyClicks(search(), typed);
        // No request yet, because the timer has not had an event loop turn.
        QCOMPARE(env->server.count("GET", "/lookup"), 0); // nothing before the pause
        if (!query.isEmpty()) {
            // waitUntil keeps the event loop turning until the request is counted, or gives up and
            // fails.
            QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/lookup") == 1; }));
            QCOMPARE(env->server.last().queryValue(QStringLiteral("q")), query);
        }
        // Letting everything settle and counting again shows that no later timer sent a second
        // request, for example one per key.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/lookup"), query.isEmpty() ? 0 : 1);
    }

    // The reply has null "data" and its records under "results". It holds a phone, an accessory, a
    // record with only a label, and a bare string. The screen must build rows for the three
    // objects and skip the string.
    void resultsShowTitlesStockAndPrice()
    {
        env->server.on("GET", "/lookup",
                       Reply::json(json::object{
                           {"data", nullptr},
                           {"results", json::array{phoneHit(7, "356789104567891", 16999),
                                                   accessoryHit(30, "8901234567890", 499),
                                                   json::object{{"label", "Screen guard"}},
                                                   "not a record"}}}));
        open();
        QTest::keyClicks(search(), QStringLiteral("gal"));
        // result_2 exists only once all three object rows are built, so the checks below see the
        // finished list.
        QVERIFY(testing::waitUntil([&] { return in(screen, "results/result_2") != nullptr; }));
        QCOMPARE(in<QLabel>(screen, "result_0/title")->text(),
                 QStringLiteral("Samsung Galaxy A15 5G (8/128)"));
        QCOMPARE(in<QLabel>(screen, "result_0/subtitle")->text(),
                 QStringLiteral("356789104567891 / 356789104567899"));
        // Prices show with a rupee sign, Indian digit grouping and two decimals: 16999 becomes
        // "₹16,999.00".
        QCOMPARE(in<QLabel>(screen, "result_0/price")->text(), QStringLiteral("₹16,999.00"));
        QCOMPARE(in<QLabel>(screen, "result_1/subtitle")->text(), QStringLiteral("In stock: 14"));
        // A record without stock_qty shows "-" for its stock. The next check shows that a record
        // without sale_price reads as ₹0.00.
        QCOMPARE(in<QLabel>(screen, "result_2/subtitle")->text(), QStringLiteral("In stock: -"));
        QCOMPARE(in<QLabel>(screen, "result_2/price")->text(), QStringLiteral("₹0.00"));
        // No fourth row: the bare string made none.
        QVERIFY(!in(screen, "results/result_3"));
        // Tapping a row adds it and clears the search.
        click(QStringLiteral("result_1"));
        QVERIFY(in(screen, "line_0"));
        QVERIFY(search()->text().isEmpty());
        // The result list is hidden once the search is cleared by the add.
        QVERIFY(!in(screen, "results")->isVisible());
    }

    // Each row gives the code read, whether the server's one hit is the phone or the accessory,
    // and whether the screen must add it by itself.
    void barcodeReaderAddsWithoutAClick_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("phone");
        QTest::addColumn<bool>("added");
        QTest::newRow("exact IMEI of a phone") << "356789104567891" << true << true;
        QTest::newRow("exact barcode of an accessory") << "8901234567890" << false << true;
        // The server returns the phone, but the code is only part of its imei1. Only an exact
        // match is added; a partial one is only listed.
        QTest::newRow("a partial code is only listed") << "35678910456" << true << false;
    }
    // A reader types the whole code and presses Enter. With a 60 s pause, the one request seen can
    // only come from Enter. On an exact match the hit becomes a bill line at once, and the box
    // empties and keeps focus for the next scan.
    void barcodeReaderAddsWithoutAClick()
    {
        QFETCH(QString, code);
        QFETCH(bool, phone);
        QFETCH(bool, added);
        const json::object hit =
            phone ? phoneHit(7, "356789104567891", 16999) : accessoryHit(30, "8901234567890", 499);
        env->server.on("GET", "/lookup", Reply::json(json::array{hit}));
        PosScreen::debounceMs = 60000;
        const auto restore = qScopeGuard([] { PosScreen::debounceMs = 350; });
        open();
        // The screen puts focus in the search box once shown. Keys sent before that would miss it.
        QTRY_VERIFY_WITH_TIMEOUT(search()->hasFocus(), testing::kPatience);
        // A USB reader types fast and ends with Enter.
        QTest::keyClicks(search(), code);
        QTest::keyClick(search(), Qt::Key_Return);
        // Enter searches at once: with a pause longer than the test, only Enter can have sent it.
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/lookup") == 1; }));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("q")), code);
        if (!added) {
            // With no exact match the hit is only shown as result_0, and no line is made.
            QVERIFY(testing::waitUntil([&] { return in(screen, "results/result_0"); }));
            QVERIFY(!in(screen, "line_0"));
            return;
        }
        QVERIFY(testing::waitUntil([&] { return in(screen, "line_0") != nullptr; }));
        QCOMPARE(screen->bill().lines.size(), 1);
        QVERIFY(search()->text().isEmpty());
        // The results list is emptied along with the box.
        QVERIFY(screen->results().empty());
        QVERIFY(search()->hasFocus()); // ready for the next scan
        // Only a phone line carries an IMEI chip.
        QCOMPARE(in<QLabel>(screen, "line_0/imeiChip") != nullptr, phone);
        // Still one lookup: adding the hit did not search again.
        QCOMPARE(env->server.count("GET", "/lookup"), 1);
    }

    // A bill line shows its product's name in two lines at most, the second cut with an
    // ellipsis where the name runs on (the whole name in its tooltip), and never clipped
    // through a line: the card gives the title the height of its lines.
    void aLineShowsItsNameInTwoLines_data()
    {
        // Each row gives the window width, the product name, and whether the shown text must end
        // in an ellipsis.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        const QString longName = QStringLiteral(
            "Samsung Galaxy S24 Ultra 5G 12 GB RAM 512 GB Storage Titanium Violet with "
            "Galaxy AI, S Pen, a 200 MP camera and a 5000 mAh battery");
        QTest::newRow("phone width") << 412 << longName << true;
        QTest::newRow("desktop") << 1366 << longName << true;
        // A name short enough for two lines at phone width must show whole, with no ellipsis.
        QTest::newRow("phone width, two lines whole")
            << 412 << QStringLiteral("Redmi Note 13 Pro 5G Aurora Purple") << false;
    }
    void aLineShowsItsNameInTwoLines()
    {
        QFETCH(int, width);
        QFETCH(QString, name);
        QFETCH(bool, cut);
        // The high price makes the line's amounts long, which leaves less width for the title.
        json::object hit = accessoryHit(30, "8901234567890", 129999);
        hit["name"] = json::js(name);
        open(width);
        addHit(hit);
        QVERIFY(testing::waitUntil([&] { return in(screen, "line_0/title") != nullptr; }));
        // Posted layout requests run first, so the sizes measured below are final.
        testing::flushPostedEvents();
        auto *title = in<ClampLabel>(screen, "line_0/title");
        QCOMPARE(title->text(), name);
        QCOMPARE(title->toolTip(), name);
        // shownLines gives the lines the label draws after wrapping and cutting.
        const QStringList lines = title->shownLines();
        QVERIFY2(lines.size() <= 2, qPrintable(lines.join(u'|')));
        // U+2026 is the "…" character: the last shown line ends with it exactly when the name was
        // cut.
        QCOMPARE(lines.last().endsWith(QChar(0x2026)), cut);
        // When nothing was cut, the shown lines joined with spaces must give back the whole name,
        // so wrapping dropped no word.
        if (!cut)
            QCOMPARE(lines.join(u' '), name);
        // The label must be at least as tall as its own text needs at its current width; a shorter
        // label would clip the second line.
        QVERIFY2(title->height() >= title->heightForWidth(title->width()),
                 qPrintable(QStringLiteral("%1 px of %2")
                                .arg(title->height())
                                .arg(title->heightForWidth(title->width()))));
        // cutTexts lists any text clipped anywhere inside the line card. The list must be empty.
        const QStringList cuts = testing::cutTexts(in(screen, "line_0"));
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(u'\n')));
    }

    // A scanned code longer than a search is not searched for cut short: it is refused, and
    // the counter says so under the box.
    void aScannedCodeLongerThanASearchIsRefused()
    {
        // The scan screen is closed from code with a 120-character result. The note's figure comes
        // from 120 - 100 = 20 characters over. Nothing goes into the box, and no /lookup is sent
        // even after the event loop settles.
        open();
        click(QStringLiteral("scanButton"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        // closeByProgram hands the value back to the screen that opened the scanner, as a finished
        // scan would.
        nav::closeByProgram(navigator->top(), json::value(json::js(QString(120, u'7'))));
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        auto *note = in<QLabel>(screen, "searchFieldNote");
        QVERIFY(testing::waitUntil([&] { return note->isVisible(); }));
        QCOMPARE(note->text(), QStringLiteral("Not added: 20 characters over the limit of 100."));
        QVERIFY(search()->text().isEmpty());
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/lookup"), 0);
        // The next code read goes in, and the words go.
        QTest::keyClicks(search(), QStringLiteral("Galaxy"));
        // Typing anything hides the refusal note.
        QVERIFY(note->isHidden());
    }

    // A scan into the search behaves like a reader's code plus Enter: it is looked up and,
    // matching the phone's imei1, added. A scan from the exchange part fills only the exchange
    // IMEI. Leaving the scanner with Back returns nothing and changes nothing.
    void scannedCodesFillTheSearchAndTheExchangeImei()
    {
        env->server.on("GET", "/lookup",
                       Reply::json(json::array{phoneHit(7, "356789104567891", 16999)}));
        open();
        click(QStringLiteral("scanButton"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        // The scanner opened over the counter.
        QCOMPARE(navigator->top()->objectName(), QStringLiteral("ScanScreen"));
        nav::closeByProgram(navigator->top(), json::value("356789104567891"));
        QVERIFY(testing::waitUntil([&] { return in(screen, "line_0") != nullptr; }));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("q")),
                 QStringLiteral("356789104567891"));
        QVERIFY(search()->text().isEmpty());

        // The exchange switch shows the exchange inputs, including its own scan button.
        click(QStringLiteral("exchangeSwitch"));
        click(QStringLiteral("exchangeScan"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        nav::closeByProgram(navigator->top(), json::value("861234567890123"));
        QVERIFY(testing::waitUntil([&] {
            return in<QLineEdit>(screen, "exchangeImei")->text() ==
                   QLatin1String("861234567890123");
        }));
        // Back from the scanner changes nothing.
        click(QStringLiteral("exchangeScan"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        // back() closes the scanner without a result, unlike closeByProgram.
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(in<QLineEdit>(screen, "exchangeImei")->text(), QStringLiteral("861234567890123"));
    }

    // Both hits carry the same imeiId and IMEI. The second is refused with a toast, so the bill
    // keeps one line and the badge counts one.
    void samePhoneTwiceIsRefused()
    {
        open();
        addHit(phoneHit(7, "356789104567891", 16999));
        addHit(phoneHit(7, "356789104567891", 16999));
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("This phone is already in the bill"));
        QCOMPARE(screen->bill().lines.size(), 1);
        QCOMPARE(in<QLabel>(screen, "itemsBadge")->text(), QStringLiteral("1"));
    }

    // A second hit of the same product raises the quantity of its line instead of adding a line.
    // Minus stays disabled at quantity 1. Worked numbers: 2 × 499 = ₹998.00 net; after plus, 3 ×
    // 499 = ₹1,497.00. The count still reads "1 item", because it counts lines, not units.
    void sameAccessoryMergesAndSteps()
    {
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        auto *minus = in<QPushButton>(screen, "line_0/qtyMinus");
        QVERIFY(minus && !minus->isEnabled());
        addHit(accessoryHit(30, "8901234567890", 499));
        QCOMPARE(screen->bill().lines.size(), 1);
        QCOMPARE(in<QLabel>(screen, "line_0/qty")->text(), QStringLiteral("2"));
        QVERIFY(minus->isEnabled());
        QCOMPARE(in<QLabel>(screen, "line_0/net")->text(), QStringLiteral("₹998.00"));
        click(QStringLiteral("line_0/qtyPlus"));
        QCOMPARE(in<QLabel>(screen, "itemsBadge")->text(), QStringLiteral("3"));
        QCOMPARE(in<QLabel>(screen, "checkoutTotal")->text(), QStringLiteral("₹1,497.00"));
        QCOMPARE(in<QLabel>(screen, "checkoutCount")->text(), QStringLiteral("1 item"));
        minus->click();
        minus->click();
        // Two presses of minus bring 3 back to 1, where minus is disabled again.
        QVERIFY(!minus->isEnabled());
        QCOMPARE(in<QLabel>(screen, "line_0/qty")->text(), QStringLiteral("1"));
    }

    // Walks one bill through the summary with a price of 999. With prices excluding GST, 18% is
    // added: 179.82, so 999 + 179.82 = 1,178.82 is payable, shown as ₹1,179.00. Later, a 10% line
    // discount takes 99.90 and a bill discount takes 100, both before GST: (999 - 99.90 - 100) ×
    // 1.18 = 799.10 × 1.18 = 942.94, which the full-payment button fills in as 943.
    void summaryFollowsTheInputs()
    {
        open();
        addHit(phoneHit(7, "356789104567891", 999));
        auto *sumGst = in<QLabel>(screen, "sumGst");
        // The GST row is hidden while prices include GST, which is the default.
        QVERIFY(!sumGst->parentWidget()->isVisibleTo(screen));
        click(QStringLiteral("taxInclusive")); // prices now exclude GST
        QCOMPARE(sumGst->text(), QStringLiteral("+ ₹179.82"));
        QCOMPARE(in<QLabel>(screen, "sumPayable")->text(), QStringLiteral("₹1,179.00"));
        setText(QStringLiteral("line_0/discount"), QStringLiteral("10"));
        // The unit toggle turns the line's discount from rupees into a percent; its label says so.
        click(QStringLiteral("line_0/unitToggle"));
        QCOMPARE(in<QLabel>(screen, "line_0/discountLabel")->text(), QStringLiteral("Discount %"));
        QCOMPARE(in<QLabel>(screen, "sumItemDiscounts")->text(),
                 QStringLiteral("- ₹99.90 (incl.)"));
        setText(QStringLiteral("billDiscount"), QStringLiteral("100"));
        QCOMPARE(in<QLabel>(screen, "billDiscountNote")->text(),
                 QStringLiteral("Saves ₹100.00 · shared across items before GST"));
        click(QStringLiteral("pay_0/modes/mode_upi"));
        // payFull fills the current payment row with what is still due, as a whole number.
        click(QStringLiteral("payFull"));
        QCOMPARE(in<QLineEdit>(screen, "pay_0/amount")->text(), QStringLiteral("943"));
        QCOMPARE(in<QLabel>(screen, "sumBalance")->text(), QStringLiteral("₹0.00"));
        // Paying 900 of 943 leaves ₹43.00. The balance label is flagged with the "due" property.
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("900"));
        QCOMPARE(in<QLabel>(screen, "sumBalance")->text(), QStringLiteral("₹43.00"));
        QVERIFY(in<QLabel>(screen, "sumBalance")->property("due").toBool());
    }

    // Builds a complete bill and compares the POST body byte for byte. The phone line has a ₹500
    // discount. The accessory line is 2 × 499 with 12.5% off. There is a picked customer, an
    // exchange, and cash plus UPI payments. After a 201, the invoice screen replaces the counter
    // and loads the saved bill.
    void fullBillPostsTheExactBody()
    {
        env->server.on(
            "POST", "/sales",
            Reply::json(json::object{
                {"data", json::object{{"id", 501}, {"invoice_no", "SM-0501"}, {"total", 17747}}}}));
        env->server.on(
            "GET", "/sales/501",
            Reply::json(json::object{
                {"data", json::object{{"id", 501}, {"invoice_no", "SM-0501"}, {"total", 17747}}}}));
        // The one customer's state_code is a number, yet the body must send it as the string "27".
        // Its gstin is null, so no gstin may be sent.
        env->server.on("GET", "/customers",
                       Reply::json(json::array{json::object{{"id", 3},
                                                            {"name", "Priya Deshmukh"},
                                                            {"mobile", "9822012345"},
                                                            {"gstin", nullptr},
                                                            {"address", "Kothrud, Pune"},
                                                            {"state_code", 27}}}));
        open();
        addHit(phoneHit(7, "356789104567891", 16999));
        addHit(accessoryHit(30, "8901234567890", 499));
        addHit(accessoryHit(30, "8901234567890", 499));
        setText(QStringLiteral("line_0/discount"), QStringLiteral("500"));
        setText(QStringLiteral("line_1/discount"), QStringLiteral("12.5"));
        click(QStringLiteral("line_1/unitToggle"));

        // The customer comes from the picker.
        click(QStringLiteral("pickCustomer"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        QWidget *list = navigator->top();
        QCOMPARE(list->objectName(), QStringLiteral("PartiesScreen"));
        QVERIFY(testing::waitUntil([&] { return in(list, "partyCard") != nullptr; }));
        in<QAbstractButton>(list, "partyCard")->click();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(in<QLineEdit>(screen, "customerName")->text(), QStringLiteral("Priya Deshmukh"));
        QCOMPARE(in<QLineEdit>(screen, "customerGstin")->text(), QString());
        // The picked customer's state fills the State drop.
        QCOMPARE(common::str(in<Drop>(screen, "customerState")->value()), QStringLiteral("27"));

        click(QStringLiteral("exchangeSwitch"));
        QComboBox *brand = in<Drop>(screen, "exchangeBrand")->combo();
        // setCurrentIndex alone does not emit activated, which Qt emits only for a user's choice.
        // The signal is emitted by hand so the screen takes the choice as the user's.
        brand->setCurrentIndex(brand->findText(QStringLiteral("Redmi")));
        Q_EMIT brand->activated(brand->currentIndex());
        // The model's blanks must be trimmed in the body: "Redmi Note 9".
        setText(QStringLiteral("exchangeModel"), QStringLiteral(" Redmi Note 9 "));
        setText(QStringLiteral("exchangeImei"), QStringLiteral("861234567890123"));
        setText(QStringLiteral("exchangeValue"), QStringLiteral("2500"));

        setText(QStringLiteral("pay_0/amount"), QStringLiteral("10000"));
        click(QStringLiteral("splitPayment"));
        click(QStringLiteral("pay_1/modes/mode_upi"));
        click(QStringLiteral("payFull"));
        setText(QStringLiteral("pay_1/reference"), QStringLiteral(" UTR4471 "));
        // Worked figure: 16999 - 500 = 16,499, plus 998 less 12.5% = 873.25, gives 17,372.25. Less
        // the 2,500 exchange and the 10,000 cash, that leaves 4,872.25, filled in as 4872. Prices
        // include GST here, so none is added.
        QCOMPARE(in<QLineEdit>(screen, "pay_1/amount")->text(), QStringLiteral("4872"));

        click(QStringLiteral("createBill"));
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/sales") == 1; }));
        // The expected JSON fixes key order and which keys are left out. The phone item has no
        // qty. The accessory item has no imei_id. The customer has no gstin. The exchange's
        // add_to_stock is true though no test step set it. The UPI reference is trimmed.
        // invoice_date is today's date in the ymd format.
        const QString expected =
            QStringLiteral(
                R"({"invoice_date":"%1","tax_inclusive":true,)"
                R"("customer":{"name":"Priya Deshmukh","mobile":"9822012345","state_code":"27","address":"Kothrud, Pune"},)"
                R"("items":[{"product_id":11,"imei_id":7,"rate":16999,"discount":500},)"
                R"({"product_id":30,"qty":2,"rate":499,"discount_percent":12.5}],)"
                R"("exchange":{"brand_id":4,"model":"Redmi Note 9","imei1":"861234567890123","value":2500,"add_to_stock":true},)"
                R"("payments":[{"mode":"cash","amount":10000},{"mode":"upi","amount":4872,"reference":"UTR4471"}]})")
                .arg(common::ymd(QDate::currentDate()));
        // Comparing the raw body as text makes key order, spacing and absent keys all count.
        QCOMPARE(QString::fromUtf8(env->server.requests("POST", "/sales").first().body), expected);

        // The saved bill opens in place of the counter screen.
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<InvoiceScreen *>(navigator->top()) != nullptr; }));
        auto *invoice = qobject_cast<InvoiceScreen *>(navigator->top());
        QVERIFY(invoice->justCreated());
        // Depth is still 2: the invoice took the counter's place instead of opening above it.
        QCOMPARE(navigator->depth(), 2);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/sales/501") == 1; }));
        // The invoice builds its ticket once the bill has loaded.
        QVERIFY(testing::waitUntil([&] { return invoice->sale().has_value(); }));
        QCOMPARE(in<QLabel>(invoice, "invoiceNo")->text(), QStringLiteral("SM-0501"));
        // The invoice shows the server's total, not the counter's own figure.
        QCOMPARE(in<QLabel>(invoice, "total")->text(), QStringLiteral("₹17,747.00"));
    }

    // Adds a customer from inside the picker. The saved record comes back to the counter and fills
    // the customer inputs, replacing what was typed before. The list and the form both close,
    // leaving the counter on top at depth 2.
    void pickerReturnsANewlySavedCustomer()
    {
        env->server.on("GET", "/customers", Reply::json(json::array{}));
        // The 201 reply's record has no address and the state 29, which must reach the State drop.
        env->server.on("POST", "/customers",
                       Reply::json(json::object{{"data", json::object{{"id", 41},
                                                                      {"name", "Kavya Reddy"},
                                                                      {"mobile", "9845012345"},
                                                                      {"gstin", nullptr},
                                                                      {"state_code", "29"}}}},
                                   201));
        open();
        setText(QStringLiteral("customerAddress"), QStringLiteral("typed before picking"));
        click(QStringLiteral("pickCustomer"));
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->objectName() == QLatin1String("PartiesScreen"); }));
        // addParty opens the form for a new customer over the list.
        in<QAbstractButton>(navigator->top(), "addParty")->click();
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->objectName() == QLatin1String("PartyFormScreen"); }));
        QWidget *form = navigator->top();
        in<Field>(form, "name")->setText(QStringLiteral("Kavya Reddy"));
        in<Field>(form, "mobile")->setText(QStringLiteral("9845012345"));
        in<SaveBar>(form, "saveBar")->button()->click();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(in<QLineEdit>(screen, "customerName")->text(), QStringLiteral("Kavya Reddy"));
        QCOMPARE(in<QLineEdit>(screen, "customerMobile")->text(), QStringLiteral("9845012345"));
        // The picked record replaces what was typed; an absent address reads as empty.
        QCOMPARE(in<QLineEdit>(screen, "customerAddress")->text(), QString());
        QCOMPARE(common::str(in<Drop>(screen, "customerState")->value()), QStringLiteral("29"));
        QCOMPARE(navigator->depth(), 2);
    }

    // Backing out of the picker leaves the typed name and the shop's state 27 untouched.
    void pickerClosedWithoutAChoiceChangesNothing()
    {
        env->server.on("GET", "/customers", Reply::json(json::array{}));
        open();
        setText(QStringLiteral("customerName"), QStringLiteral("Walk-in Ravi"));
        click(QStringLiteral("pickCustomer"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(in<QLineEdit>(screen, "customerName")->text(), QStringLiteral("Walk-in Ravi"));
        QCOMPARE(common::str(in<Drop>(screen, "customerState")->value()), QStringLiteral("27"));
    }

    // A customer whose stored mobile is longer than typing allows is billed with it as stored;
    // the server judges it.
    void aPickedCustomersLongMobileGoesOutWhole()
    {
        // The id alone is enough of a reply here; only the request body is checked.
        env->server.on("POST", "/sales",
                       Reply::json(json::object{{"data", json::object{{"id", 502}}}}));
        // This customer has a mobile with spaces and a prefix, a GSTIN, and no state_code. The
        // body must still carry state 27, the shop's, which the drop kept.
        env->server.on("GET", "/customers",
                       Reply::json(json::array{json::object{{"id", 4},
                                                            {"name", "Anil Jadhav"},
                                                            {"mobile", "+91 98220 12345"},
                                                            {"gstin", "27ABCDE1234F1Z0"}}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        click(QStringLiteral("pickCustomer"));
        QVERIFY(testing::waitUntil([&] { return navigator->top() != screen; }));
        QWidget *list = navigator->top();
        QVERIFY(testing::waitUntil([&] { return in(list, "partyCard") != nullptr; }));
        in<QAbstractButton>(list, "partyCard")->click();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(in<QLineEdit>(screen, "customerMobile")->text(),
                 QStringLiteral("+91 98220 12345"));
        // Paying the whole 499 keeps the save from being refused on the counter before it reaches
        // the server.
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("499"));
        click(QStringLiteral("createBill"));
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/sales") == 1; }));
        // The first request's body is parsed, and its customer object is read back for the checks.
        const json::object customer =
            env->server.requests("POST", "/sales").first().object().at("customer").as_object();
        QCOMPARE(common::str(customer, "mobile"), QStringLiteral("+91 98220 12345"));
        QCOMPARE(common::str(customer, "gstin"), QStringLiteral("27ABCDE1234F1Z0"));
        QCOMPARE(common::str(customer, "state_code"), QStringLiteral("27"));
    }

    // Each row gives the line's rate (empty for no line), the amount paid, an exchange value, and
    // the toast expected. In every row no request may be sent.
    void saveChecksOnTheCounter_data()
    {
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("exchange");
        QTest::addColumn<QString>("notice");
        QTest::newRow("empty bill") << ""
                                    << ""
                                    << ""
                                    << "Add at least one item";
        QTest::newRow("paid more than the bill")
            << "1000"
            << "2000"
            << ""
            << "Payments (₹2,000.00) exceed the bill (₹1,000.00)";
        // The bill comes to 3000 - 5000 = -2,000. Nothing paid still exceeds it, and the toast
        // names both amounts.
        QTest::newRow("exchange above the bill, nothing paid")
            << "3000"
            << ""
            << "5000"
            << "Payments (₹0.00) exceed the bill (-₹2,000.00)";
    }
    // The counter's own checks refuse the bill before any POST.
    void saveChecksOnTheCounter()
    {
        QFETCH(QString, rate);
        QFETCH(QString, paid);
        QFETCH(QString, exchange);
        QFETCH(QString, notice);
        open();
        if (!rate.isEmpty()) {
            // The price of 1 is replaced through the line's rate input, so the rate under test is
            // the one the user typed.
            addHit(accessoryHit(30, "8901234567890", 1));
            setText(QStringLiteral("line_0/rate"), rate);
        }
        setText(QStringLiteral("pay_0/amount"), paid);
        if (!exchange.isEmpty()) {
            click(QStringLiteral("exchangeSwitch"));
            setText(QStringLiteral("exchangeValue"), exchange);
            // An exchange above the bill leaves a balance of ₹0.00, not a negative one.
            QCOMPARE(in<QLabel>(screen, "sumBalance")->text(), QStringLiteral("₹0.00"));
        }
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen), notice);
        QCOMPARE(env->server.count("POST", "/sales"), 0);
    }

    // A 422 reply names fields by dotted paths. items.1.discount belongs to the second line,
    // customer.mobile to the mobile input, and payments.0.amount to the first payment sent.
    // invoice_date has no input on the counter and appears only in the error panel.
    void serverFieldErrorsShowUnderTheirInputs()
    {
        env->server.on(
            "POST", "/sales",
            Reply::json(
                json::object{
                    {"message", "The given data was invalid."},
                    {"errors", json::object{{"items.1.discount", json::array{"Discount too high"}},
                                            {"customer.mobile", json::array{"Enter 10 digits"}},
                                            {"payments.0.amount", json::array{"UPI limit"}},
                                            {"invoice_date", json::array{"Date is closed"}}}}},
                422));
        open();
        addHit(phoneHit(7, "356789104567891", 16999));
        addHit(accessoryHit(30, "8901234567890", 499));
        setText(QStringLiteral("line_1/discount"), QStringLiteral("400"));
        setText(QStringLiteral("customerMobile"), QStringLiteral("98220"));
        click(QStringLiteral("splitPayment"));
        setText(QStringLiteral("pay_1/amount"), QStringLiteral("5000")); // row 0 stays empty
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        QCOMPARE(in<QLabel>(screen, "line_1/discountError")->text(),
                 QStringLiteral("Discount too high"));
        QVERIFY(in(screen, "line_1/discountError")->isVisible());
        QVERIFY(!in(screen, "line_0/discountError")->isVisible());
        QCOMPARE(in<QLabel>(screen, "customerMobileError")->text(),
                 QStringLiteral("Enter 10 digits"));
        // The first payment sent was the second row.
        QCOMPARE(in<QLabel>(screen, "pay_1/amountError")->text(), QStringLiteral("UPI limit"));
        QVERIFY(!in(screen, "pay_0/amountError")->isVisible());
        // The panel gathers every message, including the invoice date's.
        const QString panel = in<QLabel>(screen, "errorPanelText")->text();
        for (const char *m :
             {"Discount too high", "Enter 10 digits", "UPI limit", "Date is closed"})
            QVERIFY2(panel.contains(QLatin1String(m)), m);
        QVERIFY(in(screen, "errorPanel")->isVisible());
        // A refusal ends the saving state, so the button works again.
        QVERIFY(!screen->saving());
        // Everything typed stays for the retry; the next attempt clears the old errors.
        QCOMPARE(in<QLineEdit>(screen, "line_1/discount")->text(), QStringLiteral("400"));
        // The retry fails differently, with a 500. Sending it must first clear the 422's panel,
        // and the bill's two lines stay for yet another try.
        env->server.on("POST", "/sales", Reply::error(500, QStringLiteral("Server is down")));
        click(QStringLiteral("createBill"));
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/sales") == 2; }));
        QVERIFY(testing::waitUntil([&] { return !screen->saving(); }));
        QVERIFY(!in(screen, "errorPanel")->isVisible());
        QCOMPARE(screen->bill().lines.size(), 2);
    }

    // ---- Mended faults ----

    // An answer that brings no bill back is no bill to print or share: the counter keeps the
    // bill and says what happened, never "Bill saved". The bill may have been stored, so the
    // words send the user to Sales first; the bill can still be created once checked.
    void aReplyWithoutTheBillKeepsIt_data()
    {
        // Each row gives the status, raw body and content type of the POST's reply, and the words
        // the counter must show.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("notice");
        const QString notSentBack = QStringLiteral(
            "The server did not send the bill back. Check Sales before billing again.");
        const QString unexpected =
            QStringLiteral("Unexpected reply from the server. Check Sales before billing again.");
        const QByteArray js("application/json");
        // An empty 201 has no bill in it.
        QTest::newRow("201 without a body") << 201 << QByteArray() << js << notSentBack;
        QTest::newRow("201 {}") << 201 << QByteArray("{}") << js << notSentBack;
        QTest::newRow("201 data null")
            << 201 << QByteArray(R"({"data":null})") << js << notSentBack;
        QTest::newRow("201 a bill without its id")
            << 201 << QByteArray(R"({"data":{"total":499}})") << js << notSentBack;
        QTest::newRow("201 a bill of id 0")
            << 201 << QByteArray(R"({"data":{"id":0}})") << js << notSentBack;
        // A top-level id of "-4" is not a usable bill id.
        QTest::newRow("201 a bill of id -4")
            << 201 << QByteArray(R"({"id":"-4"})") << js << notSentBack;
        // A 200 with an HTML page is not the server's JSON; it gets the "Unexpected reply" words.
        QTest::newRow("200 a portal's page")
            << 200 << QByteArray("<html><body>Sign in to the Wi-Fi</body></html>")
            << QByteArray("text/html") << unexpected;
        // A 302 to /sales/9 must not be followed. The GET count for /sales/9 stays 0 below.
        QTest::newRow("302 sent elsewhere") << 302 << QByteArray() << js << unexpected;
    }
    // In every row the counter stays on top at depth 2, keeps its one line, and sent one POST. A
    // second press with a proper reply then opens the invoice, so nothing blocks billing again.
    void aReplyWithoutTheBillKeepsIt()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, notice);
        env->server.on("POST", "/sales",
                       status == 302 ? Reply::redirect(302, "/sales/9")
                                     : Reply::raw(status, body, contentType));
        // /sales/9 answers, so any follow-up request to it, whether from a followed redirect or an
        // invoice load, would be counted.
        env->server.on("GET", "/sales/9", Reply::json(json::object{{"id", 9}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen), notice);
        QVERIFY(testing::waitUntil([&] { return !screen->saving(); }));
        QVERIFY(testing::settle());
        QCOMPARE(navigator->top(), screen);
        QCOMPARE(navigator->depth(), 2);
        QCOMPARE(screen->bill().lines.size(), 1);
        QCOMPARE(env->server.count("POST", "/sales"), 1);
        QCOMPARE(env->server.count("GET", "/sales/9"), 0);

        // Checked, and billed again: this time the bill comes back and its invoice opens.
        env->server.on("POST", "/sales", Reply::json(json::object{{"data", {{"id", 9}}}}, 201));
        click(QStringLiteral("createBill"));
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<InvoiceScreen *>(navigator->top()) != nullptr; }));
        QCOMPARE(env->server.count("POST", "/sales"), 2);
    }

    // The State is the user's: a GSTIN typed, half typed or erased leaves it where it was chosen
    // (the shop's at start), and the bill goes out with what the screen shows. With neither a
    // name nor a mobile no customer goes, whatever else was typed.
    void theStateStaysAsChosen_data()
    {
        // Each row gives a name, a state chosen beforehand, the GSTIN typed, the Backspaces after
        // it, and the State and GSTIN expected in the body.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("chosen"); // a state chosen before typing, "" for none
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("erased"); // keys of Backspace after typing
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("gstin"); // sent; "<none>" without a customer
        // A lower-case GSTIN goes out in upper case. Its leading 29 does not move the State from
        // the shop's 27.
        QTest::newRow("another state's GSTIN")
            << "Deccan Digital" << QString() << "29aagcd2468m1z4" << 0 << "27"
            << "29AAGCD2468M1Z4";
        QTest::newRow("half typed") << "Deccan Digital" << QString() << "29ABC" << 0 << "27"
                                    << "29ABC";
        // Five Backspaces erase all five characters, so no GSTIN may be sent.
        QTest::newRow("typed and erased")
            << "Ramesh" << QString() << "29ABC" << 5 << "27" << QString();
        QTest::newRow("a chosen state, another state's GSTIN") << "Deccan Digital"
                                                               << "29"
                                                               << "27AAPFU0939F1ZV" << 0 << "29"
                                                               << "27AAPFU0939F1ZV";
        // No name and no mobile: no customer object is sent at all, despite the GSTIN.
        QTest::newRow("only a GSTIN") << QString() << QString() << "29AAGCD2468M1Z4" << 0 << "27"
                                      << "<none>";
    }
    // The GSTIN is typed as keys into the focused field, so the screen sees user edits. The drop
    // must still show the state from before. The counter shows no GSTIN error of its own. The body
    // carries the shown state and the GSTIN only when something is left.
    void theStateStaysAsChosen()
    {
        QFETCH(QString, name);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(int, erased);
        QFETCH(QString, state);
        QFETCH(QString, gstin);
        env->server.on("POST", "/sales", Reply::json(json::object{{"data", {{"id", 77}}}}, 201));
        env->server.on("GET", "/sales/77", Reply::json(json::object{{"id", 77}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        setText(QStringLiteral("customerName"), name);
        Drop *drop = in<Drop>(screen, "customerState");
        if (!chosen.isEmpty()) {
            QComboBox *combo = drop->combo();
            // The drop's entries start with the code and " - ", so a prefix match finds the state
            // by its code. activated is emitted by hand, as for the brand above.
            combo->setCurrentIndex(combo->findText(chosen + " - ", Qt::MatchStartsWith));
            Q_EMIT combo->activated(combo->currentIndex());
        }
        auto *field = in<QLineEdit>(screen, "customerGstin");
        field->setFocus();
        QTest::keyClicks(field, typed);
        for (int i = 0; i < erased; ++i)
            QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(common::str(drop->value()), state);
        // The error label may not exist at all, or may exist hidden; either passes.
        QVERIFY(in(screen, "customerGstinError") == nullptr ||
                !in(screen, "customerGstinError")->isVisible());
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("499"));
        click(QStringLiteral("createBill"));
        QVERIFY(testing::waitUntil([&] { return env->server.count("POST", "/sales") == 1; }));
        const json::object body = env->server.requests("POST", "/sales").first().object();
        if (gstin == QLatin1String("<none>")) {
            QVERIFY(!body.contains("customer"));
            return;
        }
        const json::object customer = body.at("customer").as_object();
        QCOMPARE(common::str(customer, "state_code"), state);
        QCOMPARE(common::str(customer, "gstin"), gstin);
        // The gstin key is present only when a GSTIN is expected. For the erased row, the body has
        // no gstin key at all.
        QCOMPARE(customer.contains("gstin"), !gstin.isEmpty());
    }

    // The server judges the GSTIN: its refusal stands under the GSTIN, and goes when the bill is
    // sent again.
    void theServersGstinRefusalStandsUnderIt()
    {
        // The message comes from a 422 keyed customer.gstin and must stand under the GSTIN input.
        const QString said = QStringLiteral("The last character of this GSTIN does not match.");
        env->server.on(
            "POST", "/sales",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", json::object{{"customer.gstin",
                                                              json::array{json::js(said)}}}}},
                        422));
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        setText(QStringLiteral("customerName"), QStringLiteral("Deccan Digital"));
        setText(QStringLiteral("customerGstin"), QStringLiteral("29AAGCD2468M1Z5"));
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("499"));
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        QCOMPARE(in<QLabel>(screen, "customerGstinError")->text(), said);
        QVERIFY(in(screen, "customerGstinError")->isVisible());
        // hold parks the retry at the server until release(). The check between them sees the
        // screen while the request is still in flight, and the GSTIN error must already be gone.
        fake::Gate again = env->server.hold("POST", "/sales",
                                            Reply::json(json::object{{"data", {{"id", 9}}}}, 201));
        env->server.on("GET", "/sales/9", Reply::json(json::object{{"id", 9}}));
        click(QStringLiteral("createBill"));
        QVERIFY(again.waitForArrival());
        QVERIFY(!in(screen, "customerGstinError")->isVisible());
        again.release();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<InvoiceScreen *>(navigator->top()) != nullptr; }));
    }

    // A code that finds nothing says so under the search and, read by a reader, stays
    // selected: the next code takes its place instead of being glued on.
    void aCodeThatFindsNothingSaysSo()
    {
        // Every lookup here finds nothing. The 60 s pause means only Enter sends.
        env->server.on("GET", "/lookup", Reply::json(json::object{{"data", json::array{}}}));
        PosScreen::debounceMs = 60000;
        const auto restore = qScopeGuard([] { PosScreen::debounceMs = 350; });
        open();
        QTRY_VERIFY_WITH_TIMEOUT(search()->hasFocus(), testing::kPatience);
        QTest::keyClicks(search(), QStringLiteral("354789123456014"));
        QTest::keyClick(search(), Qt::Key_Return);
        auto *note = in<QLabel>(screen, "searchFieldNote");
        QVERIFY(note);
        QTRY_VERIFY_WITH_TIMEOUT(note->isVisible(), testing::kPatience);
        // The note names the code that found nothing.
        QCOMPARE(note->text(), QStringLiteral("No phone or product matches 354789123456014: it "
                                              "may be sold, returned or not in stock."));
        // The failed code is left selected, so the next read replaces it.
        QCOMPARE(search()->selectedText(), QStringLiteral("354789123456014"));
        env->server.on("GET", "/lookup",
                       Reply::json(json::array{phoneHit(7, "356789104567891", 16999)}));
        // The new keys overwrite the selection, and typing hides the note.
        QTest::keyClicks(search(), QStringLiteral("356789104567891"));
        QVERIFY(!note->isVisible());
        QTest::keyClick(search(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return in(screen, "line_0") != nullptr; }));
        // The query is exactly the new code; the old one was not kept in front of it.
        QCOMPARE(env->server.last().queryValue(QStringLiteral("q")),
                 QStringLiteral("356789104567891"));
    }

    // A refusal of the lines as a whole stands above them, not under the first line's inputs.
    void aRefusalOfTheItemsStandsAboveTheLines()
    {
        // The 422 names "items" as a whole, with no index.
        env->server.on(
            "POST", "/sales",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", json::object{{"items", json::array{"Too many "
                                                                                   "lines"}}}}},
                        422));
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        auto *above = in<QLabel>(screen, "itemsError");
        QVERIFY(above->isVisible());
        QCOMPARE(above->text(), QStringLiteral("Too many lines"));
        // Nothing is shown under the one line's inputs.
        QVERIFY(!in(screen, "line_0/discountError")->isVisible());
        // In the screen's coordinates the message sits higher than the first line.
        QVERIFY(above->mapTo(screen, QPoint()).y() <
                in(screen, "line_0")->mapTo(screen, QPoint()).y());
    }

    // The first press starts a save whose reply the server holds. The double click, the second
    // click, the five repeated Returns and Ctrl+Return all land while that save is pending. The
    // further presses after the request arrives do too. One POST in all, then the invoice.
    void createBillPostsOnceWhileSaving()
    {
        fake::Gate saving =
            env->server.hold("POST", "/sales", Reply::json(json::object{{"id", 9}}));
        env->server.on("GET", "/sales/9", Reply::json(json::object{{"id", 9}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        auto *button = in<QPushButton>(screen, "createBill");
        QTest::mouseDClick(button, Qt::LeftButton);
        button->click();
        button->setFocus();
        for (int i = 0; i < 5; ++i) // a held Enter repeats
            QTest::keyClick(button, Qt::Key_Return, Qt::NoModifier);
        QTest::keyClick(button, Qt::Key_Return, Qt::ControlModifier);
        // The button's text turns to "Saving…" as soon as the save starts, before the server has
        // the request.
        QVERIFY(screen->saving());
        QCOMPARE(button->text(), QStringLiteral("Saving…"));
        // Still saving while the request waits on the server; presses now send nothing either.
        QVERIFY(saving.waitForArrival());
        QVERIFY(screen->saving());
        button->click();
        QTest::keyClick(button, Qt::Key_Return, Qt::NoModifier);
        // Releasing the held reply lets the save finish and the invoice open.
        saving.release();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<InvoiceScreen *>(navigator->top()) != nullptr; }));
        QCOMPARE(env->server.count("POST", "/sales"), 1);
    }

    // The barcode's lookup is held at the server. Its reply would be an exact hit, which would add
    // the accessory. Any other query gets two phones at once. The newer "galaxy" search answers
    // first, and the older reply arriving afterwards must change nothing: no line, the two
    // results, the box text and the searching flag all stay.
    void lateReplyOfAnOlderQueryIsDropped()
    {
        fake::Gate slow;
        env->server.on("GET", "/lookup", [slow](const fake::Request &r) {
            const QString q = r.queryValue(QStringLiteral("q"));
            if (q == QLatin1String("8901234567890")) // slow, and an exact hit
                return Reply::json(json::array{accessoryHit(30, "8901234567890", 499)}).held(slow);
            return Reply::json(json::array{phoneHit(7, "356789104567891", 16999),
                                           phoneHit(8, "356789104567892", 16999)});
        });
        open();
        QTest::keyClicks(search(), QStringLiteral("8901234567890"));
        QTest::keyClick(search(), Qt::Key_Return);
        // The barcode request has reached the server and waits there.
        QVERIFY(slow.waitForArrival());
        search()->clear();
        QTest::keyClicks(search(), QStringLiteral("galaxy"));
        QTest::keyClick(search(), Qt::Key_Return);
        // Both phones of the newer query are listed.
        QVERIFY(testing::waitUntil([&] { return screen->results().size() == 2; }));
        QCOMPARE(env->server.count("GET", "/lookup"), 2);
        slow.release(); // the older query answers last
        QVERIFY(testing::settle());
        QCOMPARE(screen->results().size(), 2);
        QVERIFY(screen->bill().lines.isEmpty());
        QVERIFY(!screen->searching());
        QCOMPARE(search()->text(), QStringLiteral("galaxy"));
    }

    // Each row gives an amount input and the error label under it.
    void groupedAmountsAreRefusedNotSentAsZero_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("error");
        QTest::newRow("rate") << "line_0/rate"
                              << "line_0/rateError";
        QTest::newRow("line discount") << "line_0/discount"
                                       << "line_0/discountError";
        QTest::newRow("bill discount") << "billDiscount"
                                       << "billDiscountError";
        QTest::newRow("payment") << "pay_0/amount"
                                 << "pay_0/amountError";
        QTest::newRow("exchange value") << "exchangeValue"
                                        << "exchangeValueError";
    }
    // "1,500" with a grouping comma must be refused as "Enter a number" under its own input and in
    // the panel, instead of being read as some other amount. The bill of 25,000 makes a payment of
    // 1,500 otherwise valid.
    void groupedAmountsAreRefusedNotSentAsZero()
    {
        QFETCH(QString, field);
        QFETCH(QString, error);
        env->server.on("POST", "/sales", Reply::json(json::object{{"id", 1}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 25000));
        // The exchange inputs exist only after the switch is turned on.
        if (field == QLatin1String("exchangeValue"))
            click(QStringLiteral("exchangeSwitch"));
        setText(field, QStringLiteral("1,500"));
        click(QStringLiteral("createBill"));
        QVERIFY(testing::waitUntil([&] { return in<QLabel>(screen, error)->isVisible(); }));
        QCOMPARE(in<QLabel>(screen, error)->text(), QStringLiteral("Enter a number"));
        QVERIFY(in(screen, "errorPanel")->isVisible());
        // Settling first means any POST would already have been counted.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/sales"), 0);
    }

    // A negative first payment is refused under its own row with "Enter 0 or more", and a toast is
    // shown. The second row has no error, and nothing is sent.
    void paymentsBelowZeroAreRefused()
    {
        env->server.on("POST", "/sales", Reply::json(json::object{{"id", 1}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 500));
        // -100 and 550 add up to less than the bill, yet 550 alone would be sent.
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("-100"));
        click(QStringLiteral("splitPayment"));
        setText(QStringLiteral("pay_1/amount"), QStringLiteral("550"));
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Payments cannot be below 0"));
        QCOMPARE(in<QLabel>(screen, "pay_0/amountError")->text(),
                 QStringLiteral("Enter 0 or more"));
        QVERIFY(in(screen, "pay_0/amountError")->isVisible());
        QVERIFY(!in(screen, "pay_1/amountError")->isVisible());
        QCOMPARE(env->server.count("POST", "/sales"), 0);
    }

    // A payment of less than a paisa would be sent as a payment of nothing.
    void paymentsUnderAPaisaAreRefused()
    {
        // 0.004 is below one paisa. It is refused as "Enter an amount", with a toast and an error
        // under the row, and the counter stays on top.
        env->server.on("POST", "/sales", Reply::json(json::object{{"id", 1}}));
        open();
        addHit(accessoryHit(30, "8901234567890", 500));
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("0.004"));
        click(QStringLiteral("createBill"));
        // Settling before the checks gives any wrongly sent POST time to arrive.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/sales"), 0);
        QCOMPARE(navigator->top(), screen);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Enter an amount"));
        QCOMPARE(in<QLabel>(screen, "pay_0/amountError")->text(),
                 QStringLiteral("Enter an amount"));
        QVERIFY(in(screen, "pay_0/amountError")->isVisible());
    }

    // Reply::drop gives no answer. The words must say the bill may have been saved instead of
    // reporting a failure. Saving then ends, and the counter stays with its bill.
    void billWithoutAnAnswerIsNotReportedAsFailed()
    {
        env->server.on("POST", "/sales", Reply::drop());
        open();
        addHit(accessoryHit(30, "8901234567890", 499));
        click(QStringLiteral("createBill"));
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("No answer from the server. The bill may have been saved: check "
                                "Sales before saving again."));
        QVERIFY(testing::waitUntil([&] { return !screen->saving(); }));
        QCOMPARE(navigator->top(), screen);
    }

    // ---- Layout ----

    void wideCounterShowsTheWholeBillAtTheDefaultSize()
    {
        // The program's default window: a bill with lines, a customer, an exchange and a split
        // payment is seen and paid without scrolling the side with the payments and figures.
        env->server.on("GET", "/lookup", Reply::json(json::array{}));
        // Five payment modes replace the usual three, so each payment row has more mode buttons to
        // fit on one line. This Meta has no states or brands.
        Meta::data = json::object{
            {"payment_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}},
                                          json::object{{"key", "upi"}, {"label", "UPI"}},
                                          json::object{{"key", "card"}, {"label", "Card"}},
                                          json::object{{"key", "bank"}, {"label", "Bank transfer"}},
                                          json::object{{"key", "credit"}, {"label", "Credit"}}}}};
        open(1366);
        addHit(phoneHit(7, "356789104567891", 16999));
        addHit(accessoryHit(30, "8901234567890", 499));
        addHit(accessoryHit(31, "8901234500012", 149));
        setText(QStringLiteral("line_0/discount"), QStringLiteral("500"));
        setText(QStringLiteral("customerName"), QStringLiteral("Priya Deshmukh"));
        click(QStringLiteral("exchangeSwitch"));
        setText(QStringLiteral("exchangeValue"), QStringLiteral("2500"));
        setText(QStringLiteral("billDiscount"), QStringLiteral("100"));
        setText(QStringLiteral("pay_0/amount"), QStringLiteral("10000"));
        click(QStringLiteral("splitPayment"));
        click(QStringLiteral("payFull"));
        // One turn of the event loop lets the layouts take the last changes before the sizes are
        // read.
        QCoreApplication::processEvents();
        // Nothing of the bill is cut off at its right edge either.
        auto *bill = testing::find<QScrollArea>(screen, QStringLiteral("posScroll"));
        // A horizontal maximum of 0 means the bill's content fits its width.
        QCOMPARE(bill->horizontalScrollBar()->maximum(), 0);
        auto *side = testing::find<QScrollArea>(screen, QStringLiteral("posSideScroll"));
        QVERIFY(side->isVisible());
        // The side column fits without scrolling at 1366 × 820.
        QCOMPARE(side->verticalScrollBar()->maximum(), 0);
        const QRect view = side->viewport()->rect();
        for (const char *name : {"pay_0", "pay_1", "splitPayment", "payFull", "billDiscount",
                                 "billDiscountNote", "summary", "sumBalance", "taxInclusive"}) {
            QWidget *w = in(screen, QLatin1String(name));
            QVERIFY2(w && w->isVisible(), name);
            // Each widget's rectangle, mapped into the side viewport, must lie wholly inside it.
            const QRect at(w->mapTo(side->viewport(), QPoint(0, 0)), w->size());
            QVERIFY2(view.contains(at), name);
        }
        // One line of modes per payment.
        auto *modes = in(screen, "pay_0/modes");
        // Less than two mode buttons tall means the row's modes did not wrap.
        QVERIFY(modes->height() < 2 * in(screen, "pay_0/modes/mode_cash")->height());
    }

    // The bill and paying it side by side where the screen is given room for both, else one
    // under the other, the bill first; the total and "Create Bill" stay in sight either way.
    // Inside the desktop shell the screen has the content area, a desktop place at any width.
    void columnsFollowTheRoomGiven_data()
    {
        // Each row gives the width the screen gets and whether the two columns must stand side by
        // side.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("sideBySide");
        QTest::newRow("standalone 1366") << 1366 << true;
        // The content area of the shell in a 1366 window is 914 wide; that is still room for both
        // columns.
        QTest::newRow("shell content at 1366 x 820") << 914 << true;
        // At 572 and 548 the columns stack.
        QTest::newRow("shell content at 1024 x 768") << 572 << false;
        QTest::newRow("shell content at 1000 x 768") << 548 << false;
    }
    // Builds a navigator with no page under the screen and shows it inside a layout frame, so the
    // screen gets only the given width.
    void columnsFollowTheRoomGiven()
    {
        QFETCH(int, width);
        QFETCH(bool, sideBySide);
        navigator = new nav::Navigator();
        screen = new PosScreen();
        navigator->push(screen);
        testing::showInWindow(testing::inLayoutFrame(navigator), width, 768);
        addHit(phoneHit(7, "356789104567891", 16999));
        addHit(accessoryHit(30, "8901234567890", 499));
        testing::flushPostedEvents();

        auto *side = testing::find<QWidget>(screen, QStringLiteral("posSide"));
        QCOMPARE(side->isVisible(), sideBySide);
        QWidget *bill = in(screen, "posLeft");
        QWidget *paying = in(screen, "posRight");
        QVERIFY(bill->isVisible() && paying->isVisible());
        // Side by side, paying starts at or right of where the bill ends.
        if (sideBySide) {
            QVERIFY(paying->mapTo(screen, QPoint()).x() >=
                    bill->mapTo(screen, QPoint()).x() + bill->width());
        } else {
            // One scrolling column: paying it follows the bill.
            QCOMPARE(paying->parentWidget(), bill->parentWidget());
            // Stacked, both columns share a parent, and paying starts at or below the bill's
            // bottom.
            QVERIFY(paying->y() >= bill->y() + bill->height());
        }
        // Nothing of either column runs past the screen's right edge.
        for (QWidget *w : {bill, paying})
            QVERIFY(w->mapTo(screen, QPoint(w->width(), 0)).x() <= screen->width());
        // The checkout bar with the total and the main action is in sight at the bottom.
        QWidget *create = in(screen, "createBill");
        QVERIFY(create && create->isVisible());
        const QRect at(create->mapTo(screen, QPoint()), create->size());
        // The whole Create Bill button lies inside the screen's rectangle.
        QVERIFY(screen->rect().contains(at));
    }

    // Among the visible labels of the exchange value field, "₹" appears once in all, and none of
    // them is named "icon".
    void exchangeValueShowsTheRupeeSignOnce()
    {
        open(1366);
        click(QStringLiteral("exchangeSwitch"));
        QWidget *field = in(screen, "exchangeValueField");
        int signs = 0;
        for (QLabel *l : field->findChildren<QLabel *>()) {
            if (!l->isVisible())
                continue;
            signs += int(l->text().count(QStringLiteral("₹")));
            // The field's own icon would be a second rupee sign.
            QVERIFY2(l->objectName() != QLatin1String("icon"), "an icon beside the ₹");
        }
        QCOMPARE(signs, 1);
    }

    // ---- Keyboard ----

    void keyboardOrderFollowsTheScreen()
    {
        // At phone width the screen is one scrolling column above the checkout bar. Two lines, the
        // exchange inputs and a second payment row give Tab a long chain to walk.
        open(412);
        QTRY_VERIFY_WITH_TIMEOUT(search()->hasFocus(), testing::kPatience);
        addHit(phoneHit(7, "356789104567891", 16999));
        addHit(accessoryHit(30, "8901234567890", 499));
        click(QStringLiteral("exchangeSwitch"));
        click(QStringLiteral("splitPayment"));
        testing::flushPostedEvents(); // let the layouts settle
        search()->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(search()->hasFocus(), testing::kPatience);
        // Positions within the scrolled content, which moves as focus travels; the checkout
        // bar lies below all of it.
        QWidget *content =
            testing::find<QScrollArea>(screen, QStringLiteral("posScroll"))->widget();
        // Widgets in the scrolled content are placed by their offset within it, which stays put
        // while focus scrolls the view. Others, such as the checkout bar, are placed at their
        // screen position shifted by the content's full height, so they come after all of it.
        auto place = [&](QWidget *w) {
            if (content->isAncestorOf(w))
                return w->mapTo(content, QPoint(0, 0));
            return w->mapTo(screen, QPoint(0, content->height()));
        };
        // Walk the whole chain with Tab: every stop lies below or right of the previous one.
        QPoint last(-1, -1);
        QList<QWidget *> seen;
        // At most 80 stops. The walk ends when Tab brings focus back to a widget already seen,
        // that is, when the chain has wrapped.
        for (int i = 0; i < 80; ++i) {
            QWidget *f = QApplication::focusWidget();
            QVERIFY(f);
            if (seen.contains(f))
                break;
            seen << f;
            const QPoint at = place(f);
            // A stop passes if it is lower than the last one, or on nearly the same row (up to 8
            // px higher) and further right.
            QVERIFY2(at.y() > last.y() || (at.y() >= last.y() - 8 && at.x() > last.x()),
                     qPrintable(f->objectName()));
            last = at;
            QTest::keyClick(f, Qt::Key_Tab);
        }
        // The last new stop before the chain wraps must be Create Bill.
        QCOMPARE(seen.last()->objectName(), QStringLiteral("createBill"));
        // More than 25 stops shows the chain ran through the screen's inputs.
        QVERIFY(seen.size() > 25);
    }
};

// Creates the application object and runs every private slot as a test. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPosScreen)
#include "tst_pos_screen.moc"
