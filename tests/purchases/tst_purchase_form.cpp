// The purchase form driven through its named controls against the fake server: a new form, the
// checks before anything is sent (supplier, IMEIs, numbers), the exact POST /purchases, the
// server's answers (saved with or without a body, 422 under the fields, no answer), a second
// press, the IMEI field (one phone per line) at a barcode reader's speed and from the camera,
// the chips, and the pickers.

#include "base/format.h"
#include "components/clamp_label.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/form.h"
#include "components/save_bar.h"
#include "kit/paged_list.h"
#include "screens/parties/parties_screen.h"
#include "screens/purchases/links.h"
#include "screens/purchases/product_picker_screen.h"
#include "screens/purchases/purchase_form_parts.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/purchases/purchase_line_card.h"
#include "screens/scan/scan_screen.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"
#include "ui/theme.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWidgetItem>
#include <QtTest>

using fake::Reply;

namespace {

// Parses a JSON literal written as C text, so that a server answer with nested errors reads as it
// would arrive, without building it from json::object calls.
json::value J(const char *text)
{
    return json::parse(QByteArray(text));
}

// Four well-formed 15-digit IMEIs shared by the tests; A1 and A2 share their leading digits, as
// phones of one model do, while B1 and C1 differ from them.
const QString A1 = QStringLiteral("356789104567891");
const QString A2 = QStringLiteral("356789104567899");
const QString B1 = QStringLiteral("862012345678903");
const QString C1 = QStringLiteral("490154203237518");

// A phone product as the product list serves it: 15400 at 18% GST comes to 18,172 a piece incl.
// GST, which the line summaries below are built from.
json::object phone()
{
    return json::object{{"id", 201},
                        {"type", "mobile"},
                        {"name", "Galaxy A15 5G"},
                        {"brand_name", "Samsung"},
                        {"variant", "8GB/128GB"},
                        {"gst_percent", 18},
                        {"purchase_price", 15400},
                        {"stock_qty", 6}};
}

// An accessory, counted by quantity rather than IMEIs; 85 at 18% is 100.30 a piece, so the 20
// pieces in filled() come to 2,006.
json::object cable()
{
    return json::object{{"id", 305},
                        {"type", "accessory"},
                        {"name", "Type-C Cable 1m"},
                        {"gst_percent", 18},
                        {"purchase_price", 85}};
}

// The supplier every filled form uses; its id 21 is what the POST body must carry as supplier_id.
json::object ganesh()
{
    return json::object{
        {"id", 21}, {"name", "Shree Ganesh Mobile Distributors"}, {"mobile", "9822098220"}};
}

// Parses and serializes again, so an expected body written by hand compares with the sent one in
// the serializer's own form, whatever spacing or key layout the literal used.
QByteArray normal(const QByteArray &text)
{
    return json::serialize(json::parse(text));
}

// The i-th phone of a consignment: its IMEI, and with `dualSim` its second one on its line.
QString phoneLine(int i, bool dualSim)
{
    // Even numbers for the first IMEI and the odd one after it for the second keep every code
    // distinct across phones: i = 0 gives 356789100000000 and 356789100000001, i = 1 gives
    // 356789100000002 and 356789100000003, all 15 digits.
    const QString first = QString::number(356789100000000LL + 2LL * i);
    return dualSim ? first + QStringLiteral(", ") + QString::number(356789100000001LL + 2LL * i)
                   : first;
}

QStringList consignment(int from, int count, bool dualSim)
{
    // One entry per phone, for i from `from` up to but not including `from + count`, so
    // consecutive calls such as (0, held) and (held, 22) never repeat a phone.
    QStringList lines;
    lines.reserve(count);
    for (int i = from; i < from + count; ++i)
        lines << phoneLine(i, dualSim);
    return lines;
}

void paste(QWidget *input, const QString &text)
{
    // Goes through the clipboard and Ctrl+V so the text arrives the way a user's paste does,
    // through the edit's own paste handling, and not through setText.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    // Clearing afterwards keeps the pasted text from leaking into a later test that pastes or
    // reads the clipboard.
    QGuiApplication::clipboard()->clear();
}

} // namespace

// Each test opens the purchase form on its own navigator against the fake server in env, then
// reads back the controls by object name and the requests the server logged.
class TestPurchaseForm : public QObject {
    Q_OBJECT
    testing::Env env;
    // Replaced by each open() or by tests that build their own stack; helpers such as scanInto and
    // pickerFrom read the top screen from it.
    nav::Navigator *navigator = nullptr;
    // What the form's push resolved to: the string "pending" until the form closes, then the value
    // it closed with, so is_bool() tells a saved or closed form from one still open.
    std::shared_ptr<json::value> result;

    // The default size is a phone-wide portrait window; tests that need the save bar and the lines
    // in view together pass a desktop size instead.
    PurchaseFormScreen *open(int width = 412, int height = 915)
    {
        navigator = new nav::Navigator();
        // A plain page under the form gives the navigator somewhere to return to, so closing the
        // form resolves its push instead of emptying the stack.
        auto *home = new QWidget();
        navigator->push(home);
        auto *screen = new PurchaseFormScreen();
        // Reset before the push so a value left from an earlier test cannot satisfy a later wait
        // on is_bool().
        result = std::make_shared<json::value>(json::value("pending"));
        // The coroutine is started and not awaited: it runs up to the push's co_await, then writes
        // the form's closing value into `out` whenever that comes; the shared_ptr keeps the slot
        // alive for the coroutine frame regardless of the test.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, screen, result);
        // The form must be in an active window for the focus checks below, since QWidget::hasFocus
        // follows the active window.
        QWidget *window = testing::showInWindow(navigator, width, height);
        window->activateWindow();
        // QVERIFY returns from the enclosing function, which must return void, so it is wrapped in
        // a lambda called at once inside this function that returns a screen.
        [&] { QVERIFY(QTest::qWaitForWindowActive(window)); }();
        return screen;
    }

    // The IMEI field of a phone line, and its scan button.
    static Field *imeis(PurchaseFormScreen *screen, int line)
    {
        // Found inside the given line card by object name; it is null for a line that has no IMEI
        // field, which is why callers QVERIFY it before use.
        return testing::find<Field>(screen->lineCard(line), "imeisField");
    }
    static QToolButton *scanButton(PurchaseFormScreen *screen, int line)
    {
        return testing::find<QToolButton>(screen->lineCard(line), "scan");
    }
    // The items card's subtitle, which holds the counts of products and pieces, such as "1 product
    // • 3 pcs".
    static QString subtitle(QWidget *screen)
    {
        return testing::find<QWidget>(screen, "itemsCard")
            ->findChild<QLabel *>("formCardSubtitle")
            ->text();
    }

    // A form with a supplier and one phone line, its IMEIs still empty.
    PurchaseFormScreen *withPhoneLine()
    {
        // The supplier is set first so that saves from this form pass the supplier check and reach
        // the IMEI checks or the server.
        PurchaseFormScreen *screen = open();
        screen->setSupplier(ganesh());
        screen->addProduct(phone());
        return screen;
    }

    // A form with a supplier, a phone line with two phones (the first dual-SIM) and a cable
    // line of 20.
    PurchaseFormScreen *filled()
    {
        PurchaseFormScreen *screen = withPhoneLine();
        screen->addProduct(cable());
        // The first line holds a dual-SIM phone (A1 and A2 separated by a comma) and a single-SIM
        // one (B1), so it counts 2 pcs though it holds 3 IMEIs.
        if (Field *f = imeis(screen, 0))
            f->setText(A1 + ", " + A2 + "\n" + B1);
        screen->lineCard(1)->qty()->setText(QStringLiteral("20"));
        return screen;
    }

    // Opens the camera scanner from the line's scan button and reads the code.
    void scanInto(PurchaseFormScreen *screen, int line, const QString &code)
    {
        // Goes through the line's own scan button, so the scanned code lands in that line's field
        // and not another's.
        QToolButton *scan = scanButton(screen, line);
        QVERIFY(scan);
        scan->click();
        ScanScreen *scanner = nullptr;
        // The scanner is pushed asynchronously, so this waits until it is the navigator's top
        // screen, keeping the pointer for the calls below.
        QVERIFY(testing::waitUntil(
            [&] { return (scanner = qobject_cast<ScanScreen *>(navigator->top())) != nullptr; }));
        // The scanner opened from an IMEI field must take IMEIs alone, not other barcodes.
        QVERIFY(scanner->imeiOnly());
        // Feeds the code as a detection, with no camera, since initTestCase turns the camera off
        // for every ScanScreen.
        scanner->_onDetect({code});
        // The scanner closes with the code and the form becomes the top screen again; the caller
        // then checks what the field holds.
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
    }

    // The picker a control of the form opens, once it is on top.
    template <typename Picker> Picker *pickerFrom(QAbstractButton *opener)
    {
        // The picker is pushed after the click, asynchronously, so it is searched for on the
        // navigator's top.
        opener->click();
        Picker *picker = nullptr;
        // The wait's outcome is not checked here; the pointer stays null when no picker of that
        // type appears, and each caller QVERIFYs it.
        testing::waitUntil(
            [&] { return (picker = qobject_cast<Picker *>(navigator->top())) != nullptr; });
        return picker;
    }
    // One page of two products (the phone, then the cable), with current_page equal to last_page
    // so the list has nothing more to load.
    static void serveProducts(fake::FakeServer &server)
    {
        server.on("GET", "/products",
                  Reply::json(json::object{{"data", json::array{phone(), cable()}},
                                           {"current_page", 1},
                                           {"last_page", 1}}));
    }

    // The save bar by object name; its button is disabled on a form with no lines and shows the
    // running total in its text.
    SaveBar *bar(QWidget *screen) { return testing::find<SaveBar>(screen, "saveBar"); }
    // Clicks the button as a user would; whether anything is sent depends on the form's own
    // checks.
    void save(QWidget *screen) { bar(screen)->button()->click(); }

private Q_SLOTS:
    // At phone width a line's long name takes its two lines, the second cut with an ellipsis,
    // and keeps them whole as the phones typed under it make the line taller.
    void aLongNameTakesItsTwoLines()
    {
        // No IMEIs are typed yet, so the first pass of the loop below measures the title at the
        // line's smallest height.
        PurchaseFormScreen *screen = open();
        screen->setSupplier(ganesh());
        json::object p = phone();
        // Long enough that, with the brand and variant added, it cannot fit two lines at 412 px
        // and must be cut.
        p["name"] = "Galaxy S24 Ultra 5G with Galaxy AI, S Pen and a 200 MP camera";
        p["variant"] = "12GB/512GB Titanium Violet";
        screen->addProduct(p);
        // The card is laid out through posted events; flushing them first lets the title's shown
        // lines and height reflect its final width.
        testing::flushPostedEvents();
        auto *title = testing::find<ClampLabel>(screen->lineCard(0), "title");
        QVERIFY(title);
        QVERIFY(title->text().startsWith(QStringLiteral("Samsung Galaxy S24 Ultra")));
        // The tooltip carries the same text as the label, so the part cut by the ellipsis can
        // still be read.
        QCOMPARE(title->toolTip(), title->text());
        // The first pass, with an empty string, checks the title before anything is typed; the
        // second types three phones, which make the IMEI field and the card taller.
        for (const QString &typed : {QString(), A1 + "\n" + B1 + "\n" + A2}) {
            if (!typed.isEmpty()) {
                imeis(screen, 0)->setText(typed);
                testing::flushPostedEvents();
            }
            // shownLines is what the label actually draws, after eliding, not the full text.
            const QStringList lines = title->shownLines();
            QCOMPARE(lines.size(), 2);
            // QChar 0x2026 is the horizontal ellipsis, which must end the second line when the
            // text is cut.
            QVERIFY2(lines.last().endsWith(QChar(0x2026)), qPrintable(lines.last()));
            // A title shorter than its heightForWidth would clip its second line; the message
            // shows both heights when this fails.
            QVERIFY2(title->height() >= title->heightForWidth(title->width()),
                     qPrintable(QStringLiteral("%1 px of %2")
                                    .arg(title->height())
                                    .arg(title->heightForWidth(title->width()))));
        }
    }

    // A long supplier name is elided in its tile; it never widens the form past a phone-wide
    // window.
    void longSupplierNameKeepsTheTileNarrow()
    {
        // A tile alone, outside any form, so its minimum width is judged on its own.
        SupplierTile tile;
        tile.setSupplier(json::object{
            {"name", "Shree Ganesh Mobile Distributors and Accessories Private Limited"},
            {"mobile", "9822098220"}});
        // QWidgetItem reports the minimum size a layout would use for the tile, size policy and
        // minimum size hint included, which is what would widen the form.
        QWidgetItem item(&tile);
        QVERIFY2(item.minimumSize().width() < 200,
                 qPrintable(QString::number(item.minimumSize().width())));
    }
    // QtTest runs initTestCase once before every other slot, whatever its place in the class, so
    // every scanner in the run sees the camera off.
    void initTestCase() { ScanScreen::cameraAllowed = false; }
    void init()
    {
        // Clears the fake server's routes and log between tests, so each test's count of requests
        // starts from zero.
        env->reset();
        // The GST drop-downs list these rates in this order; linesCountAndTotal relies on index 0
        // being the 0% rate.
        Meta::data = json::object{{"gst_rates", json::array{0, 5, 12, 18, 28}}};
    }

    void aNewForm()
    {
        PurchaseFormScreen *screen = open();
        QCOMPARE(testing::find<QLabel>(screen, "appBarTitle")->text(),
                 QStringLiteral("New Purchase"));
        // The bill date defaults to today, shown in the app's own date format.
        QCOMPARE(testing::find<DateBox>(screen, "billDate")->dateText(),
                 common::niceDate(common::ymd(QDate::currentDate())));
        // Discount and paid start at 0, so the total and the balance of a new bill equal the sum
        // of its lines.
        QCOMPARE(testing::find<DecimalField>(screen, "discount")->text(), QStringLiteral("0"));
        QCOMPARE(testing::find<DecimalField>(screen, "paid_amount")->text(), QStringLiteral("0"));
        QVERIFY(testing::find<QWidget>(screen, "addFirstItem")->isVisible());
        QCOMPARE(testing::find<QWidget>(screen, "itemsCard")
                     ->findChild<QLabel *>("formCardSubtitle")
                     ->text(),
                 QStringLiteral("Add the products on this bill"));
        // With no lines there is nothing to save, so the button stays disabled and shows a total
        // of zero.
        QVERIFY(!bar(screen)->button()->isEnabled());
        QCOMPARE(bar(screen)->button()->text(), QStringLiteral("Save purchase • ₹0.00"));
        // Focus is given to the supplier tile after the form is shown, not at once, so this polls
        // until the patience runs out.
        QTRY_VERIFY_WITH_TIMEOUT(testing::find<SupplierTile>(screen, "supplierTile")->hasFocus(),
                                 testing::kPatience);
        QCOMPARE(testing::find<SupplierTile>(screen, "supplierTile")->titleText(),
                 QStringLiteral("Select supplier *"));
    }

    void linesCountAndTotal()
    {
        PurchaseFormScreen *screen = filled();
        // Two phones: 2 × 18,172 = 36,344 incl. GST, the phone's purchase price 15400 at 18%.
        QCOMPARE(testing::find<QLabel>(screen->lineCard(0), "lineSummary")->text(),
                 QStringLiteral("2 pcs • ₹36,344.00 incl. GST"));
        // Twenty cables: 20 × 85 × 1.18 = 2,006; the items total 36,344 + 2,006 = 38,350.
        QCOMPARE(testing::find<QLabel>(screen->lineCard(1), "lineSummary")->text(),
                 QStringLiteral("20 pcs • ₹2,006.00 incl. GST"));
        auto *totals = testing::find<TotalsPanel>(screen, "totalsPanel");
        QCOMPARE(totals->value("items"), QStringLiteral("₹38,350.00"));
        // The discount row is shown only while the discount is above zero.
        QVERIFY(!totals->hasRow("discount"));
        testing::find<DecimalField>(screen, "discount")->setText(QStringLiteral("350"));
        QVERIFY(totals->hasRow("discount"));
        QCOMPARE(totals->value("discount"), QStringLiteral("- ₹350.00"));
        // 38,350 less the 350 discount gives 38,000, and with nothing paid the balance equals the
        // total.
        QCOMPARE(totals->value("total"), QStringLiteral("₹38,000.00"));
        QCOMPARE(totals->value("balance"), QStringLiteral("₹38,000.00"));
        QVERIFY(bar(screen)->button()->isEnabled());
        // The GST drop-down changes the line at once.
        Drop *gst = screen->lineCard(1)->gst();
        // init sets the rate list starting with 0, so the first entry of the drop-down is that
        // rate.
        gst->combo()->setCurrentIndex(0); // 0 %
        // QComboBox::setCurrentIndex emits currentIndexChanged but not activated, which only user
        // interaction emits; the form listens to activated, so it is emitted by hand.
        Q_EMIT gst->combo()->activated(0);
        // At 0% the line is 20 × 85 = 1,700, recomputed without any other input changing.
        QCOMPARE(testing::find<QLabel>(screen->lineCard(1), "lineSummary")->text(),
                 QStringLiteral("20 pcs • ₹1,700.00 incl. GST"));
    }

    void chipsSetThePaidAmount()
    {
        PurchaseFormScreen *screen = filled();
        // With no discount the bill total is 38,350, and the chip copies it into paid as a plain
        // number without grouping commas.
        testing::find<QPushButton>(screen, "paidInFull")->click();
        QCOMPARE(testing::find<DecimalField>(screen, "paid_amount")->text(),
                 QStringLiteral("38350"));
        QCOMPARE(testing::find<TotalsPanel>(screen, "totalsPanel")->value("balance"),
                 QStringLiteral("₹0.00"));
        // The other chip puts paid back to 0, which leaves the whole total as the balance.
        testing::find<QPushButton>(screen, "unpaid")->click();
        QCOMPARE(testing::find<DecimalField>(screen, "paid_amount")->text(), QStringLiteral("0"));
    }

    // The form's own checks run before any request; these paths must end with an empty server log.
    void noSupplierSendsNothing()
    {
        PurchaseFormScreen *screen = open();
        screen->addProduct(phone()); // no IMEIs either: the supplier is checked first
        save(screen);
        auto *tile = testing::find<SupplierTile>(screen, "supplierTile");
        // The message stands both under the tile and in its second line, and no toast is shown for
        // a missing supplier.
        QCOMPARE(tile->errorText(), QStringLiteral("Select a supplier"));
        QCOMPARE(tile->lineText(), QStringLiteral("Select a supplier"));
        QCOMPARE(testing::toastText(screen), QString());
        // Picking a supplier leaves the message until the next attempt.
        screen->setSupplier(ganesh());
        // Choosing a supplier leaves the error standing; only the next save clears or replaces it.
        QCOMPARE(tile->errorText(), QStringLiteral("Select a supplier"));
        QCOMPARE(tile->titleText(), QStringLiteral("Shree Ganesh Mobile Distributors"));
        // Blank lines are no phones.
        QVERIFY(imeis(screen, 0));
        // Only whitespace and line breaks: the count of phones is zero, as on an empty field.
        imeis(screen, 0)->setText(QStringLiteral("  \n\n \n"));
        // Focus is moved away first, so the wait below proves the failed save put the keyboard
        // back in the IMEI field.
        testing::find<Field>(screen, "bill_no")->lineEdit()->setFocus();
        save(screen);
        // This save passes the supplier check, so the tile's error is cleared even though the save
        // stops at the IMEIs.
        QCOMPARE(tile->errorText(), QString());
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("Enter IMEIs for Samsung Galaxy A15 5G (8GB/128GB)"));
        // Polled because focus moves after the toast is raised, not in the same call.
        QTRY_VERIFY_WITH_TIMEOUT(imeis(screen, 0)->textEdit()->hasFocus(), testing::kPatience);
        QVERIFY(testing::settle());
        // settle() lets any queued work run first, so a request sent late would still be counted
        // here.
        QCOMPARE(env->server.log().size(), 0);
    }

    // The first token that is no IMEI stops the save with a notice naming it and the product,
    // and is selected in the field, so that the next scan or typing replaces it.
    void badImeisAreNamedAndNothingIsSent_data()
    {
        // `text` goes into the field; `bad` is the one token the notice must quote and the field
        // must select.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("bad");
        const QString title = QStringLiteral("Samsung Galaxy A15 5G (8GB/128GB)");
        // 13 digits, the length of a box barcode, on a line of its own between two valid phones.
        QTest::newRow("a box barcode on the second line")
            << A1 + "\n8901234567890\n" + B1 << "8901234567890";
        // B1 is valid, but the 16-digit code after the comma fails, so a bad second IMEI is caught
        // on a dual-SIM line.
        QTest::newRow("16 digits as a dual-SIM phone's second IMEI")
            << A1 + "\n" + B1 + ", 3567891045678912"
            << "3567891045678912";
        // The slash separates A1 from a 15-character token with a letter; the later line "12345"
        // is also no IMEI, but only the first bad token is named.
        QTest::newRow("a letter, before a later bad line") << A1 + "/86201234567890X\n12345"
                                                           << "86201234567890X";
    }
    void badImeisAreNamedAndNothingIsSent()
    {
        QFETCH(QString, text);
        QFETCH(QString, bad);
        PurchaseFormScreen *screen = withPhoneLine();
        QVERIFY(imeis(screen, 0));
        // The text is set directly, so what the field holds is exactly `text`, which the check
        // after the failed save compares against.
        imeis(screen, 0)->setText(text);
        testing::find<Field>(screen, "bill_no")->lineEdit()->setFocus();
        save(screen);
        QCOMPARE(testing::waitForToast(screen),
                 "\"" + bad +
                     "\" is not a 15-digit IMEI (Samsung Galaxy A15 5G (8GB/128GB)). Box barcodes "
                     "are 13 digits.");
        QTRY_VERIFY_WITH_TIMEOUT(imeis(screen, 0)->textEdit()->hasFocus(), testing::kPatience);
        // The bad token alone is selected, so the next code typed or scanned replaces it and
        // leaves the rest of the line.
        QCOMPARE(imeis(screen, 0)->textEdit()->textCursor().selectedText(), bad);
        // The failed save leaves the text as it was; nothing is removed or reformatted.
        QCOMPARE(imeis(screen, 0)->text(), text);
        QVERIFY(testing::settle());
        QCOMPARE(env->server.log().size(), 0);
    }

    // An IMEI twice reaches the server as typed, which decides: the device judges each token
    // and each line, not the bill's IMEIs against one another.
    void repeatsAreTheServersToJudge()
    {
        // Answered at once with 201 and an id, so the save completes and the form closes with a
        // value.
        env->server.on("POST", "/purchases",
                       Reply::json(json::object{{"data", json::object{{"id", 140}}}}, 201));
        PurchaseFormScreen *screen = withPhoneLine();
        QVERIFY(imeis(screen, 0));
        const QString text = A1 + "\n" + A1 + "\n" + A2 + "/" + B1;
        // Blanks and blank lines around the text are added to show they are dropped from what is
        // sent.
        imeis(screen, 0)->setText("\n " + text + " \n\n");
        // Three phones: A1, A1 again, and A2 with B1 on one line as a dual-SIM phone; the repeat
        // is still counted.
        QCOMPARE(screen->bill().items.at(0).count(), 3);
        save(screen);
        // result turns to a bool only when the form closes, which it does after the server's
        // success.
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        const json::object item = sent.object().at("items").as_array().at(0).as_object();
        // Sent as typed apart from the surrounding whitespace; the repeated A1 is not removed.
        QCOMPARE(common::str(item, "imeis"), text);
    }

    // A phone is one line of its IMEIs. Rows pasted from a spreadsheet go out as pasted: how many
    // codes a line holds, and a line of separators alone (a blank CSV row), are the server's to
    // judge, and nothing is said of them under the field; the count counts the lines that are
    // not blank.
    void pastedRowsAreOnePhoneEach_data()
    {
        // `pieces` is the count the items card must show after the paste.
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<int>("pieces");
        const QString X = QStringLiteral("351234560012344");
        const QString Y = QStringLiteral("351234560012351");
        // A trailing line break makes no second phone.
        QTest::newRow("a row of one code") << A1 + "\n" << 1;
        // Tab separates the two codes of one row, and the row's Windows line ending becomes a
        // plain line break in the field.
        QTest::newRow("a row of two codes, by tabs") << A1 + "\t" + A2 + "\r\n" << 1;
        QTest::newRow("a row of three codes, by commas") << A1 + "," + A2 + "," + B1 + "\n" << 1;
        const QString five = C1 + "\t" + A2 + "\t" + B1 + "\t" + X + "\t" + Y;
        QTest::newRow("a row of five codes, third of three rows")
            << A1 + "\n" + B1 + "\n" + five + "\n"
            << 3;
        // A line of commas, slashes and blanks is not blank, so it counts as a phone: A1, that
        // line and B1 make 3.
        QTest::newRow("a line of separators alone") << A1 + "\n , / \n" + B1 << 3;
        QTest::newRow("a blank CSV row") << A1 + "\n,,,\n" + B1 << 3;
    }
    // Pasting through the clipboard, not setText, so the edit's own handling of line endings and
    // tabs is what is checked.
    void pastedRowsAreOnePhoneEach()
    {
        QFETCH(QString, pasted);
        QFETCH(int, pieces);
        env->server.on("POST", "/purchases",
                       Reply::json(json::object{{"data", json::object{{"id", 141}}}}, 201));
        PurchaseFormScreen *screen = withPhoneLine();
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        // Ctrl+V is delivered to the focused editor, so the edit is focused before pasting.
        field->textEdit()->setFocus();
        paste(field->textEdit(), pasted);
        // A paste turns "\r\n" into "\n"; the field's text is the pasted text with that one
        // change.
        QCOMPARE(field->text(),
                 QString(pasted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        QCOMPARE(subtitle(screen), QStringLiteral("1 product • %1 pcs").arg(pieces));
        QCOMPARE(field->errorText(), QString());
        // No visible label of the line card may mention separators, since the device leaves such
        // lines to the server.
        for (QLabel *said : screen->lineCard(0)->findChildren<QLabel *>())
            QVERIFY2(!said->isVisible() || !said->text().contains(QLatin1String("separators")),
                     qPrintable(said->text()));
        testing::find<Field>(screen, "bill_no")->lineEdit()->setFocus();
        save(screen);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        const json::object item = sent.object().at("items").as_array().at(0).as_object();
        // The sent IMEIs are the field's text trimmed, so a trailing line break of the paste is
        // not sent.
        QCOMPARE(common::str(item, "imeis"),
                 QString(pasted).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).trimmed());
    }

    // A USB reader types each code and Enter: every code is a phone of its own, so single-SIM
    // phones of one model (whose IMEIs share their first digits) count one by one.
    void aBarcodeReaderEntersOnePhonePerCode()
    {
        // A cable line after the phone shows that Return in the IMEIs does not leave for the next
        // line.
        PurchaseFormScreen *screen = withPhoneLine();
        screen->addProduct(cable());
        // focusEntry puts the keyboard where this line's entry begins, which for a phone line is
        // the IMEI field.
        screen->lineCard(0)->focusEntry();
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->textEdit()->hasFocus(), testing::kPatience);
        const QString third = QStringLiteral("356789104567917");
        for (const QString &code : {A1, A2, third}) {
            // Keys go to whatever has focus, as a reader's keystrokes would, so the test also
            // proves focus stays in the field between codes.
            QTest::keyClicks(QApplication::focusWidget(), code);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        QVERIFY(field->textEdit()->hasFocus());
        // Each Return leaves a line break, so the text ends with one after the last code.
        QCOMPARE(field->text(), A1 + "\n" + A2 + "\n" + third + "\n");
        QCOMPARE(screen->bill().items.at(0).count(), 3);
        // Three phones at 18,172 each make 54,516 incl. GST.
        QCOMPARE(testing::find<QLabel>(screen->lineCard(0), "lineSummary")->text(),
                 QStringLiteral("3 pcs • ₹54,516.00 incl. GST"));
        // Three phones plus the cable's default quantity of 1 make 4 pieces over 2 products.
        QCOMPARE(subtitle(screen), QStringLiteral("2 products • 4 pcs"));
        // Tab leaves the field for its scan button, then the next line.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab does not type a tab character into the IMEIs; it leaves for the line's scan button.
        QCOMPARE(QApplication::focusWidget(), scanButton(screen, 0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // From the scan button, Tab goes to the next line's first stop, its remove button.
        QVERIFY(screen->lineCard(1)->removeButton()->hasFocus());
    }

    // A dual-SIM phone is one line holding its two IMEIs, separated as the user likes.
    void aDualSimPhoneIsOneLine_data()
    {
        // Each separator must keep the two IMEIs on one line, so the line counts as one phone.
        QTest::addColumn<QString>("separator");
        QTest::newRow("a comma") << ",";
        QTest::newRow("a comma and a blank") << ", ";
        QTest::newRow("blanks") << "  ";
        QTest::newRow("a slash") << " / ";
    }
    // Two phones are typed: A1 and A2 with the separator, then Return, then B1.
    void aDualSimPhoneIsOneLine()
    {
        QFETCH(QString, separator);
        env->server.on("POST", "/purchases",
                       Reply::json(json::object{{"data", json::object{{"id", 141}}}}, 201));
        PurchaseFormScreen *screen = withPhoneLine();
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->textEdit()->hasFocus(), testing::kPatience);
        // keyClicks types each character, so the separator arrives as keystrokes, not as a paste.
        QTest::keyClicks(field->textEdit(), A1 + separator + A2);
        QTest::keyClick(field->textEdit(), Qt::Key_Return);
        QTest::keyClicks(field->textEdit(), B1);
        // The dual-SIM line and B1 make 2 phones, not 3.
        QCOMPARE(screen->bill().items.at(0).count(), 2);
        QCOMPARE(subtitle(screen), QStringLiteral("1 product • 2 pcs"));
        save(screen);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        const json::object item = sent.object().at("items").as_array().at(0).as_object();
        // The separator reaches the server exactly as typed; the device does not rewrite it.
        QCOMPARE(common::str(item, "imeis"), A1 + separator + A2 + "\n" + B1);
    }

    // A distributor's consignment on one line: pasted from a list, or read code by code by a USB
    // reader (digits, then Enter), every phone counts and every IMEI goes out, dual-SIM lines
    // too.
    void aConsignmentIsHeldWhole_data()
    {
        // `typed` chooses between one Ctrl+V of the whole list and a reader's keystrokes code by
        // code.
        QTest::addColumn<int>("phones");
        QTest::addColumn<bool>("dualSim");
        QTest::addColumn<bool>("typed");
        // 1,000 and 5,000 phones stay below the field's limit of phones, so none is refused.
        QTest::newRow("1,000 pasted") << 1000 << false << false;
        QTest::newRow("1,000 typed by a reader") << 1000 << false << true;
        QTest::newRow("5,000 dual-SIM pasted") << 5000 << true << false;
    }
    void aConsignmentIsHeldWhole()
    {
        QFETCH(int, phones);
        QFETCH(bool, dualSim);
        QFETCH(bool, typed);
        env->server.on("POST", "/purchases",
                       Reply::json(json::object{{"data", json::object{{"id", 150}}}}, 201));
        // The supplier and the phone line come from withPhoneLine, so the save only waits on the
        // server.
        PurchaseFormScreen *screen = withPhoneLine();
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        QTRY_VERIFY_WITH_TIMEOUT(field->textEdit()->hasFocus(), testing::kPatience);
        const QStringList lines = consignment(0, phones, dualSim);
        // Typed codes go to the focused widget, so focus must stay in the field through every
        // Return.
        if (typed) {
            for (const QString &code : lines) {
                QTest::keyClicks(QApplication::focusWidget(), code);
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            }
        } else {
            // One paste of all lines joined by line breaks, with no trailing break.
            paste(field->textEdit(), lines.join(u'\n'));
        }
        const QString pcs = QString::number(phones) + QStringLiteral(" pcs");
        QVERIFY(testing::find<QLabel>(screen->lineCard(0), "lineSummary")
                    ->text()
                    .startsWith(pcs + QStringLiteral(" • ")));
        QCOMPARE(subtitle(screen), QStringLiteral("1 product • ") + pcs);
        // No limit note and no hidden error label shown: nothing was refused.
        QCOMPARE(field->limitNote(), QString());
        QVERIFY(testing::find<QLabel>(field, "imeisError")->isHidden());
        save(screen);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        const json::object item = sent.object().at("items").as_array().at(0).as_object();
        // Typed codes leave a trailing line break, but the sent text is trimmed, so both ways send
        // the joined lines.
        QCOMPARE(common::str(item, "imeis"), lines.join(u'\n'));
    }

    // Past the most phones a line holds, a paste keeps whole phones and says how many it left
    // out; a scan or a reader's next code is refused and said the same way. No IMEI is cut.
    void pastTheMostPhonesNothingIsCut()
    {
        // Fills the field to ten phones below the limit, then adds in three ways: a paste, a scan,
        // and a reader's keys.
        PurchaseFormScreen *screen = withPhoneLine();
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        // The subtitle below shows 10000 pcs at the limit, so held is 9,990 phones, each dual-SIM.
        const int held = purchases::mostPhones - 10;
        // Stored with a trailing line break, so the pasted lines begin on a line of their own.
        const QString stored = consignment(0, held, true).join(u'\n') + u'\n';
        field->setText(stored);
        // The paste goes in at the cursor, so the cursor is moved to the end before pasting.
        field->textEdit()->moveCursor(QTextCursor::End);
        field->textEdit()->setFocus();
        // 22 more phones, numbered from held so none repeats a stored phone.
        const QStringList more = consignment(held, 22, true);
        paste(field->textEdit(), more.join(u'\n'));
        // Only the first 10 of the 22 fit: 9,990 + 10 = 10,000; the other 12 are left out whole.
        const QString full = stored + more.mid(0, 10).join(u'\n');
        QCOMPARE(field->text(), full);
        QCOMPARE(screen->bill().items.at(0).count(), purchases::mostPhones);
        QCOMPARE(subtitle(screen), QStringLiteral("1 product • 10000 pcs"));
        const QString holds = QStringLiteral("this field holds at most 10,000 phones.");
        auto *under = testing::find<QLabel>(field, "imeisError");
        // 22 pasted less 10 kept is 12, the number the note gives.
        QCOMPARE(under->text(), QStringLiteral("12 lines were left out: ") + holds);
        QVERIFY(under->isVisible());

        // held + 10 is the first phone not yet in the field; the scan would make phone 10,001.
        scanInto(screen, 0, phoneLine(held + 10, false));
        QCOMPARE(field->text(), full);
        // A refused scan is said with its own wording, and the field's text stays unchanged.
        QCOMPARE(under->text(), QStringLiteral("Not added: ") + holds);
        QVERIFY(under->isVisible());

        // A reader's Enter makes a blank line, which holds no phone; its next code's first digit
        // would begin one.
        QTRY_VERIFY_WITH_TIMEOUT(field->textEdit()->hasFocus(), testing::kPatience);
        QTest::keyClick(field->textEdit(), Qt::Key_Return);
        // The blank line holds no phone, so it is accepted and the note is cleared.
        QCOMPARE(field->limitNote(), QString());
        QTest::keyClicks(field->textEdit(), phoneLine(held + 11, false));
        // The first digit would begin phone 10,001, so every typed digit is refused and only the
        // line break remains.
        QCOMPARE(field->text(), full + u'\n');
        // A refused keystroke is said in a third wording, without a count of lines.
        QCOMPARE(under->text(), QStringLiteral("This field holds at most 10,000 phones."));
        // The count stays at the limit after all three refusals.
        QCOMPARE(screen->bill().items.at(0).count(), purchases::mostPhones);
    }

    // Three lines at 0.10 with 0.30 paid owe nothing, although the sum is a trace above 0.30;
    // one paisa is owed.
    void theBalanceIsJudgedInPaise_data()
    {
        // `owing` is what totalsPanel reports, which the balance text alone would not show for
        // amounts below a paisa.
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("balance");
        QTest::addColumn<bool>("owing");
        QTest::newRow("paid to the paisa") << "0.30"
                                           << "₹0.00" << false;
        QTest::newRow("a paisa short") << "0.29"
                                       << "₹0.01" << true;
        QTest::newRow("paid more") << "1"
                                   << "₹0.00" << false;
    }
    // No supplier is set; the totals are computed without any save.
    void theBalanceIsJudgedInPaise()
    {
        QFETCH(QString, paid);
        QFETCH(QString, balance);
        QFETCH(bool, owing);
        PurchaseFormScreen *screen = open();
        // The cable with 0% GST and a price of 0.1, so the total is the plain sum of the three
        // pieces.
        json::object item = cable();
        item["gst_percent"] = 0;
        item["purchase_price"] = 0.1;
        screen->addProduct(item);
        // As doubles, three times 0.1 comes to 0.30000000000000004, so a check in rupees would
        // leave a trace owing after 0.30 is paid.
        screen->lineCard(0)->qty()->setText(QStringLiteral("3"));
        testing::find<DecimalField>(screen, "paid_amount")->setText(paid);
        auto *totals = testing::find<TotalsPanel>(screen, "totalsPanel");
        // The total shows two decimals, ₹0.30, whatever trace the double holds.
        QCOMPARE(totals->value("total"), QStringLiteral("₹0.30"));
        QCOMPARE(totals->value("balance"), balance);
        QCOMPARE(totals->owing(), owing);
    }

    void tabFollowsThePage()
    {
        PurchaseFormScreen *screen = filled();
        auto *add = testing::find<QPushButton>(screen, "addItem");
        add->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(add->hasFocus(), testing::kPatience);
        // The add button sits above the lines, so the next stop is the first line's remove button.
        QTest::keyClick(add, Qt::Key_Tab);
        QVERIFY(screen->lineCard(0)->removeButton()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(screen->lineCard(0)->rate()->lineEdit()->hasFocus());
        // From the last control of the last line on to the discount.
        screen->lineCard(1)->qty()->lineEdit()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY(testing::find<DecimalField>(screen, "discount")->lineEdit()->hasFocus());
        // Tab leaves the IMEIs rather than typing into them.
        QVERIFY(imeis(screen, 0));
        // The field holds the text from filled(), which Tab must not change.
        imeis(screen, 0)->textEdit()->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), scanButton(screen, 0));
        // Unchanged text proves Tab inserted no tab character.
        QCOMPARE(imeis(screen, 0)->text(), A1 + ", " + A2 + "\n" + B1);
    }

    // The field stands at least three lines high and grows with the phones, in a monospaced
    // face, with its label and hint.
    void theImeiField()
    {
        // No supplier is needed; only the field's look and size are checked.
        PurchaseFormScreen *screen = open();
        screen->addProduct(phone());
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        QCOMPARE(field->labelText(), QStringLiteral("IMEIs — one phone per line"));
        QCOMPARE(field->textEdit()->placeholderText(), QStringLiteral("IMEI1, IMEI2"));
        QCOMPARE(field->textEdit()->font().family(), theme::monoFamily());
        QCOMPARE(scanButton(screen, 0)->toolTip(), QStringLiteral("Scan IMEI"));
        // Line spacing of the field's own monospaced font, so the height check follows the font
        // actually used.
        const int line = field->textEdit()->fontMetrics().lineSpacing();
        const int empty = field->textEdit()->height();
        // The message shows the height and the spacing when the field is too short.
        QVERIFY2(empty >= 3 * line, qPrintable(QStringLiteral("%1 < 3 x %2").arg(empty).arg(line)));
        field->setText(QStringList{A1, A2, B1, C1, A1, A2}.join(u'\n'));
        // Six lines of text make the field taller than when empty; polled because the field grows
        // after layout.
        QTRY_VERIFY_WITH_TIMEOUT(field->textEdit()->height() > empty, testing::kPatience);
        field->setText(A1);
        // Back to one line, the field returns to its empty height, not staying at the taller one.
        QTRY_COMPARE_WITH_TIMEOUT(field->textEdit()->height(), empty, testing::kPatience);
    }

    // A line of three codes wraps at phone width: the field grows by the lines it shows, its box
    // and card with it. Pasted and refused at once, before anything is laid out, with the
    // server's messages of the lines in their card.
    void aWrappedLineShowsWhole()
    {
        // 412 px wide, so the third line of three codes must wrap.
        PurchaseFormScreen *screen = open(412);
        screen->addProduct(phone());
        screen->addProduct(cable());
        Field *field = imeis(screen, 0);
        QPlainTextEdit *edit = field->textEdit();
        // Three lines of text: A1, a line of commas, and three codes separated by tabs, which
        // wraps into at least two shown lines.
        field->setText(A1 + "\n,,\n" + A2 + "\t" + C1 + "\t" + A1);
        // A quantity of 0 on the cable, which the server is made to refuse below.
        screen->lineCard(1)->qty()->setText(QStringLiteral("0"));
        // The save stops at the missing supplier, so the form's errors hold that one message
        // before the server's are added.
        save(screen); // without a supplier: refused here
        ::save::Errors errors = screen->form()->errors();
        // The server's messages are added to the errors the form already holds, then set all at
        // once, before any layout has run.
        errors.insert(QStringLiteral("items.0.imeis"),
                      QStringLiteral("IMEI 356789104567891 is already in stock."));
        errors.insert(QStringLiteral("items.1.qty"),
                      QStringLiteral("The quantity must be at least 1."));
        // setErrors shows the lines' messages in the items card, which grows while the field is
        // still being laid out.
        screen->form()->setErrors(errors);
        const int line = edit->fontMetrics().lineSpacing();
        // Every line is laid out in the edit's view, nothing scrolled out of it, and every box
        // up to the form as tall as its content asks at its width.
        auto allShown = [&] {
            // The box holding the edit, whose rectangle must contain the whole edit.
            QWidget *box = edit->parentWidget();
            // Walks from the field up to the screen; any box shorter than its heightForWidth would
            // clip what it holds.
            for (QWidget *w = field; w && w != screen; w = w->parentWidget())
                if (w->hasHeightForWidth() && w->height() < w->heightForWidth(w->width()))
                    return false;
            // Four shown lines at least (A1, the commas, and the wrapped line) with no vertical
            // scroll range: nothing hidden inside the edit.
            return edit->height() >= 4 * line && edit->verticalScrollBar()->maximum() == 0 &&
                   box->rect().contains(edit->geometry());
        };
        // Polled until layout has settled; a single check could run before the heights are final.
        QTRY_VERIFY_WITH_TIMEOUT(allShown(), testing::kPatience);
        // The items card's error label must also be tall enough for both messages at its width.
        auto *items = testing::find<QLabel>(screen, "itemsErrors");
        QVERIFY(items->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(items->height() >= items->heightForWidth(items->width()),
                                 testing::kPatience);
    }

    // A code from the camera goes on a new line of its own; into an empty field it is the text.
    void scannedCodesAreAppendedOnNewLines()
    {
        // No supplier and no server: scanning only changes the field.
        PurchaseFormScreen *screen = open();
        screen->addProduct(phone());
        QVERIFY(imeis(screen, 0));
        // Into an empty field the code is the whole text, with no line break before it.
        scanInto(screen, 0, A1);
        QCOMPARE(imeis(screen, 0)->text(), A1);
        scanInto(screen, 0, A2);
        QCOMPARE(imeis(screen, 0)->text(), A1 + "\n" + A2);
        // Trailing blanks and empty lines go before the code is added.
        imeis(screen, 0)->setText(A1 + "\n" + A2 + " \n\n  ");
        // The trailing blank and blank lines are dropped first, so B1 follows A2 after exactly one
        // line break.
        scanInto(screen, 0, B1);
        QCOMPARE(imeis(screen, 0)->text(), A1 + "\n" + A2 + "\n" + B1);
        // Three lines of one code each make 3 phones.
        QCOMPARE(screen->bill().items.at(0).count(), 3);
        QCOMPARE(subtitle(screen), QStringLiteral("1 product • 3 pcs"));
        // Blank only: the code alone, no leading blank line.
        imeis(screen, 0)->setText(QStringLiteral(" \n "));
        // Blank only: trimmed to nothing, so the code is the whole text.
        scanInto(screen, 0, C1);
        QCOMPARE(imeis(screen, 0)->text(), C1);
        // After a scan the keyboard returns to the field, so a typed or read next code goes into
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(imeis(screen, 0)->textEdit()->hasFocus(), testing::kPatience);
    }

    void savePostsTheBillAndCloses()
    {
        // hold keeps the POST waiting until post.release(), which leaves time to press save again
        // while it is on its way.
        fake::Gate post =
            env->server.hold("POST", "/purchases",
                             Reply::json(json::object{{"data", json::object{{"id", 131}}}}, 201));
        PurchaseFormScreen *screen = filled();
        screen->setBillDate(QDate(2025, 3, 5));
        // Blanks around the bill number are trimmed before it is sent.
        testing::find<Field>(screen, "bill_no")->setText(QStringLiteral(" SGM/24-25/0412 "));
        testing::find<DecimalField>(screen, "discount")->setText(QStringLiteral("350"));
        // Sent as the number 20000.5, not as the typed text.
        testing::find<DecimalField>(screen, "paid_amount")->setText(QStringLiteral("20000.50"));
        // Enter on the focused save button saves.
        bar(screen)->button()->setFocus();
        // Return on the focused button saves, as the click does.
        QTest::keyClick(bar(screen)->button(), Qt::Key_Return);
        QVERIFY(post.waitForArrival());
        // Pressed again while the bill is on its way: nothing more goes out.
        QVERIFY(screen->saving());
        QVERIFY(bar(screen)->isBusy());
        // A click and a Return while saving; the count of POSTs below shows neither sent a second
        // request.
        save(screen);
        QTest::keyClick(bar(screen)->button(), Qt::Key_Return);
        // Released only after the extra presses, so they all happened while the first request was
        // in flight.
        post.release();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(*result, json::value(true));
        QVERIFY(testing::settle());
        // One request although the button was pressed three times.
        QCOMPARE(env->server.count("POST", "/purchases"), 1);
        // The phone line carries its IMEIs and no qty; the cable line carries qty and no IMEIs;
        // the form's 2-line order is kept.
        QCOMPARE(env->server.last().body,
                 normal(R"({"supplier_id":21,"bill_no":"SGM/24-25/0412","bill_date":"2025-03-05",)"
                        R"("discount":350,"paid_amount":20000.5,"items":[)"
                        R"({"product_id":201,"rate":15400,"gst_percent":18,)"
                        R"("imeis":"356789104567891, 356789104567899\n862012345678903"},)"
                        R"({"product_id":305,"rate":85,"gst_percent":18,"qty":20}]})"));
        // The form has closed, so the toast is looked for on the navigator, not on the form.
        QCOMPARE(testing::waitForToast(navigator),
                 QStringLiteral("Purchase saved. Stock updated."));
    }

    void anyAnswerOfSuccessIsSaved_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A success status with no body, a body of null, or a body without data must all close the
        // form as saved.
        QTest::newRow("204 without a body") << 204 << QByteArray();
        QTest::newRow("200 with null") << 200 << QByteArray("null");
        QTest::newRow("201 with a message only") << 201 << QByteArray(R"({"message":"ok"})");
    }
    void anyAnswerOfSuccessIsSaved()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Reply::raw sends the status and body as given, so an empty body reaches the form as it
        // is.
        env->server.on("POST", "/purchases", Reply::raw(status, body, "application/json"));
        PurchaseFormScreen *screen = filled();
        save(screen);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        // The form closes with true for each success status.
        QCOMPARE(*result, json::value(true));
        QCOMPARE(env->server.count("POST", "/purchases"), 1);
    }

    // Each message of a refusal stands under its own input; those of the lines ("items" and
    // every key under it) stand together in their card, under the lines, one per line of text.
    void refusedFieldsStandUnderTheirFields()
    {
        // A 422 with one message per key: the top-level fields, two keys under items, and
        // bill_date.
        env->server.on(
            "POST", "/purchases",
            Reply::json(J(R"({"message":"The given data was invalid.","errors":{)"
                          R"("supplier_id":["The supplier is inactive."],)"
                          R"("bill_no":["This bill number is already entered."],)"
                          R"("paid_amount":["Paid is more than the bill."],)"
                          R"("items.0.imeis":["IMEI 356789104567899 is already in stock."],)"
                          R"("items.1.qty":["The quantity must be at least 1."],)"
                          R"("bill_date":["The date is in the future."]}})"),
                        422));
        PurchaseFormScreen *screen = filled();
        save(screen);
        // The top-level message becomes the toast; the per-key messages stand under their inputs.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        QCOMPARE(testing::find<SupplierTile>(screen, "supplierTile")->errorText(),
                 QStringLiteral("The supplier is inactive."));
        QCOMPARE(testing::find<Field>(screen, "bill_no")->errorText(),
                 QStringLiteral("This bill number is already entered."));
        QCOMPARE(testing::find<DecimalField>(screen, "paid_amount")->errorText(),
                 QStringLiteral("Paid is more than the bill."));
        auto *items = testing::find<QLabel>(screen, "itemsErrors");
        QVERIFY(items->isVisible());
        // Both lines' messages stand together in the items card, one per line of text, in the
        // order they are given here.
        QCOMPARE(items->text(), QStringLiteral("IMEI 356789104567899 is already in stock.\n"
                                               "The quantity must be at least 1."));
        // The line inputs themselves carry no error text; their messages are in the items card.
        QCOMPARE(imeis(screen, 0)->errorText(), QString());
        QCOMPARE(screen->lineCard(1)->qty()->errorText(), QString());
        // A refusal keeps the form open: result is still "pending" and both lines remain.
        QCOMPARE(*result, json::value("pending"));
        QCOMPARE(screen->bill().items.size(), 2);
        // The next save is answered with 201 and an empty object, which also counts as success.
        env->server.on("POST", "/purchases", Reply::json(json::object{}, 201));
        save(screen);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
    }

    // Only the IMEI is refused, so the keyboard goes to the phone line's field.
    void aRefusedImeiKeepsTheKeyboardAtIt()
    {
        env->server.on(
            "POST", "/purchases",
            Reply::json(J(R"({"message":"The given data was invalid.","errors":{)"
                          R"("items.0.imeis":["IMEI 356789104567899 is already in stock."]}})"),
                        422));
        PurchaseFormScreen *screen = filled();
        save(screen);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        QPlainTextEdit *edit = imeis(screen, 0)->textEdit();
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), testing::kPatience);
        // The refused code A2, named in the server's message, is selected in the field.
        QCOMPARE(edit->textCursor().selectedText(), A2);
        // The reader's next code takes the refused one's place.
        QTest::keyClicks(QApplication::focusWidget(), C1);
        // Typing replaces the selection: A2 becomes C1 on the same dual-SIM line, and B1 stays as
        // it was.
        QCOMPARE(imeis(screen, 0)->text(), A1 + ", " + C1 + "\n" + B1);
        QCOMPARE(screen->lineCard(0)->rate()->text(), QStringLiteral("15400"));
    }

    // A line of three codes goes to the server as typed, and the server refuses it at the line's
    // key: its words stand in the card of lines, and the keyboard in that line's IMEIs at the
    // code they name, both in view above the save bar pinned under the page.
    void aLineOfThreeCodesIsTheServersToRefuse()
    {
        // The message names C1 after "from", and the form selects that code in the field.
        const QString said =
            QStringLiteral("Line 2 holds 3 IMEIs: a phone has at most two. Put each phone on its "
                           "own line, from ") +
            C1 + u'.';
        env->server.on(
            "POST", "/purchases",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", json::object{{"items.2.imeis",
                                                              json::array{json::js(said)}}}}},
                        422));
        // A wide desktop window, to check both the error card and the cursor are scrolled into
        // view above the pinned save bar.
        PurchaseFormScreen *screen = open(1366, 820);
        screen->setSupplier(ganesh());
        screen->addProduct(cable());
        screen->addProduct(cable());
        screen->addProduct(phone());
        Field *field = imeis(screen, 2);
        // The second line holds three codes; the device lets it through and the server refuses it.
        const QString typed = B1 + "\n" + A1 + ", " + A2 + ", " + C1;
        field->setText(typed);
        save(screen);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        const fake::Request sent = env->server.last();
        const json::object item = sent.object().at("items").as_array().at(2).as_object();
        // Sent exactly as typed, the three codes on one line included.
        QCOMPARE(common::str(item, "imeis"), typed);
        auto *items = testing::find<QLabel>(screen, "itemsErrors");
        QVERIFY(items->isVisible());
        QCOMPARE(items->text(), said);
        QPlainTextEdit *edit = field->textEdit();
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), testing::kPatience);
        // The keyboard lands on C1, the code the message names.
        QCOMPARE(edit->textCursor().selectedText(), C1);
        auto *scroll = testing::find<QScrollArea>(screen, "formScroll");
        // Maps the rectangle into the scroll area's viewport and checks the viewport contains it
        // whole.
        auto inView = [&](QWidget *w, const QRect &r) {
            return scroll->viewport()->rect().contains(
                QRect(w->mapTo(scroll->viewport(), r.topLeft()), r.size()));
        };
        QTRY_VERIFY_WITH_TIMEOUT(inView(items, items->rect()) &&
                                     inView(edit->viewport(), edit->cursorRect()),
                                 testing::kPatience);
        // The items card's bottom is not below the save bar's top, so the bar does not cover it.
        QVERIFY(items->mapTo(screen, QPoint(0, items->height())).y() <=
                bar(screen)->mapTo(screen, QPoint(0, 0)).y());
    }

    // A line of separators alone (a blank row of a pasted sheet) passes the form's check and
    // goes to the server as typed; the server refuses it at the line's key, and its words stand
    // in the card of lines with the form open and every input kept.
    void aLineOfSeparatorsAloneIsTheServersToRefuse_data()
    {
        // `sent` is what the server must receive; `pieces` is the phone count the form shows
        // before saving.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<int>("pieces");
        // A line of separators alone counts as one phone and is sent as typed.
        QTest::newRow("the only line") << ", ,"
                                       << ", ," << 1;
        QTest::newRow("between two phones") << A1 + "\n , / \n" + B1 << A1 + "\n , / \n" + B1 << 3;
        // Blank lines before it and a trailing break are trimmed from what is sent, so ",,," goes
        // out alone.
        QTest::newRow("after blank lines") << "\n\n,,,\n"
                                           << ",,," << 1;
    }
    // The refusal is at items.0.imeis, the phone's line, and the cable line is sent with it.
    void aLineOfSeparatorsAloneIsTheServersToRefuse()
    {
        QFETCH(QString, typed);
        QFETCH(QString, sent);
        QFETCH(int, pieces);
        // The server's own words, shown as given in the items card.
        const QString said = QStringLiteral("Line 2 of the IMEIs holds no IMEI.");
        env->server.on(
            "POST", "/purchases",
            Reply::json(json::object{{"message", "The given data was invalid."},
                                     {"errors", json::object{{"items.0.imeis",
                                                              json::array{json::js(said)}}}}},
                        422));
        PurchaseFormScreen *screen = withPhoneLine();
        screen->addProduct(cable());
        Field *field = imeis(screen, 0);
        QVERIFY(field);
        field->textEdit()->setFocus();
        // Typed line by line with Return between, so the field holds exactly the typed text, blank
        // lines included.
        const QStringList typedLines = typed.split(u'\n');
        for (qsizetype i = 0; i < typedLines.size(); ++i) {
            if (i > 0)
                QTest::keyClick(field->textEdit(), Qt::Key_Return);
            QTest::keyClicks(field->textEdit(), typedLines.at(i));
        }
        QCOMPARE(field->text(), typed);
        // Lines of separators count as phones: ", ," alone is 1, and A1, the separator line and B1
        // are 3.
        QCOMPARE(screen->bill().items.at(0).count(), pieces);
        save(screen);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("The given data was invalid."));
        QCOMPARE(env->server.count("POST", "/purchases"), 1);
        const fake::Request request = env->server.last();
        const json::object body = request.object();
        const json::array &lines = body.at("items").as_array();
        // Both lines are sent, the phone and the cable.
        QCOMPARE(lines.size(), std::size_t(2));
        const json::object &item = lines.at(0).as_object();
        QCOMPARE(common::str(item, "imeis"), sent);
        // A phone line sends IMEIs and no qty.
        QVERIFY(!item.contains("qty"));
        // The cable added by addProduct goes out with its default quantity of 1.
        QVERIFY(lines.at(1).as_object().at("qty") == json::value(1));
        auto *items = testing::find<QLabel>(screen, "itemsErrors");
        QVERIFY(items->isVisible());
        QCOMPARE(items->text(), said);
        QCOMPARE(field->text(), typed);
        // The refusal keeps the form open with its text unchanged.
        QCOMPARE(*result, json::value("pending"));
    }

    // A refusal of the lines as a whole stands under them, in the card of lines.
    void aRefusalOfTheLinesStandsUnderThem()
    {
        // A refusal under the "items" key itself, not under a single line.
        env->server.on("POST", "/purchases",
                       Reply::json(J(R"({"message":"Check the items.","errors":{)"
                                     R"("items":["A bill holds at most 500 lines."]}})"),
                                   422));
        PurchaseFormScreen *screen = filled();
        save(screen);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Check the items."));
        auto *items = testing::find<QLabel>(screen, "itemsErrors");
        QVERIFY(items->isVisible());
        QCOMPARE(items->text(), QStringLiteral("A bill holds at most 500 lines."));
        // The error label sits lower on the screen than the last line card, so it reads under the
        // lines.
        QVERIFY(items->mapTo(screen, QPoint(0, 0)).y() >
                screen->lineCard(1)->mapTo(screen, QPoint(0, 0)).y());
    }

    // A new line's first input is scrolled into view, where the keyboard is.
    void aNewLineIsScrolledIntoView()
    {
        // Six lines in all, enough at phone height to push the last one below the view.
        PurchaseFormScreen *screen = withPhoneLine();
        for (int i = 0; i < 4; ++i)
            screen->addProduct(cable());
        screen->addProduct(phone());
        // The last line is a phone, so its first input is its IMEI field, which takes focus when
        // the line is added.
        QPlainTextEdit *edit = imeis(screen, screen->lineCount() - 1)->textEdit();
        QTRY_VERIFY_WITH_TIMEOUT(edit->hasFocus(), testing::kPatience);
        auto *scroll = testing::find<QScrollArea>(screen, "formScroll");
        QVERIFY(scroll);
        // The whole edit, not just its top, must lie within the scroll area's viewport.
        QTRY_VERIFY_WITH_TIMEOUT(scroll->viewport()->rect().contains(QRect(
                                     edit->mapTo(scroll->viewport(), QPoint(0, 0)), edit->size())),
                                 testing::kPatience);
    }

    void noAnswerSaysTheOutcomeIsUnknown()
    {
        // Reply::drop gives no answer, so the form cannot know whether the purchase was saved.
        env->server.on("POST", "/purchases", Reply::drop());
        PurchaseFormScreen *screen = filled();
        save(screen);
        // The form shows its own message for an unknown outcome rather than an error from the
        // server.
        QCOMPARE(testing::waitForToast(screen), PurchaseFormScreen::unknownOutcome);
        // saving() is false again, so the save can be tried once more.
        QVERIFY(!screen->saving());
        QCOMPARE(*result, json::value("pending"));
    }

    // Any failure other than 422 with fields shows the server's message as the toast.
    void otherFailuresShowTheServersMessage()
    {
        env->server.on("POST", "/purchases",
                       Reply::error(500, QStringLiteral("Stock could not be updated.")));
        PurchaseFormScreen *screen = filled();
        save(screen);
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Stock could not be updated."));
        QCOMPARE(*result, json::value("pending"));
    }

    // Each row names one decimal input; rate and qty are the cable line's.
    void groupingCommasAreNoNumber_data()
    {
        QTest::addColumn<QString>("field"); // discount, paid_amount, rate or qty
        QTest::newRow("discount") << "discount";
        QTest::newRow("paid") << "paid_amount";
        QTest::newRow("rate") << "rate";
        QTest::newRow("quantity") << "qty";
    }
    void groupingCommasAreNoNumber()
    {
        QFETCH(QString, field);
        PurchaseFormScreen *screen = filled();
        DecimalField *input = field == QLatin1String("rate") ? screen->lineCard(1)->rate()
                              : field == QLatin1String("qty")
                                  ? screen->lineCard(1)->qty()
                                  : testing::find<DecimalField>(screen, field);
        // A comma used for grouping is not read as a thousands separator.
        input->setText(field == QLatin1String("qty") ? QStringLiteral("1,000")
                                                     : QStringLiteral("1,500"));
        // The error is shown as soon as the text is set, before any save.
        QCOMPARE(input->errorText(), DecimalField::notANumber);
        save(screen);
        QCOMPARE(input->errorText(), DecimalField::notANumber);
        // The failed save moves the keyboard to the field with the error.
        QTRY_VERIFY_WITH_TIMEOUT(input->lineEdit()->hasFocus(), testing::kPatience);
        QVERIFY(testing::settle());
        // Nothing is sent while a number is invalid.
        QCOMPARE(env->server.log().size(), 0);
    }

    void removingALineKeepsTheOthers()
    {
        PurchaseFormScreen *screen = filled();
        // Removes the phone line; the cable moves up to index 0.
        screen->lineCard(0)->removeButton()->click();
        QCOMPARE(screen->lineCount(), 1);
        // Both the bill's data and the card keep the cable's quantity of 20 after the line above
        // it is gone.
        QCOMPARE(screen->bill().items.at(0).qty, QStringLiteral("20"));
        QCOMPARE(screen->lineCard(0)->qty()->text(), QStringLiteral("20"));
        screen->lineCard(0)->removeButton()->click();
        // With no lines the form shows its empty state again, and saving is disabled.
        QVERIFY(testing::find<QWidget>(screen, "addFirstItem")->isVisible());
        QVERIFY(!bar(screen)->button()->isEnabled());
    }

    void pickersFillTheForm()
    {
        // The supplier list answers as a plain array, not a paged object.
        env->server.on("GET", "/suppliers", Reply::json(json::array{ganesh()}));
        serveProducts(env->server);
        PurchaseFormScreen *screen = open();
        auto *parties =
            pickerFrom<PartiesScreen>(testing::find<SupplierTile>(screen, "supplierTile"));
        QVERIFY(parties);
        // The parties screen is opened to pick, for suppliers, not to browse.
        QVERIFY(parties->pick());
        QCOMPARE(parties->kind(), QStringLiteral("suppliers"));
        QVERIFY(testing::waitUntil([&] { return !parties->list()->rows().isEmpty(); }));
        // Clicking the only row picks it; the form is back on top with the supplier set.
        qobject_cast<QAbstractButton *>(parties->list()->rows().first())->click();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        // The tile shows the mobile with a +91 prefix.
        QCOMPARE(testing::find<SupplierTile>(screen, "supplierTile")->lineText(),
                 QStringLiteral("+91 9822098220"));

        auto *picker =
            pickerFrom<ProductPickerScreen>(testing::find<QPushButton>(screen, "addFirstItem"));
        QVERIFY(picker);
        // Both products are listed, the phone and the cable.
        QVERIFY(testing::waitUntil([&] { return picker->list()->rows().size() == 2; }));
        // "New product" opens the product form once the program has one.
        QCOMPARE(picker->newButton()->isVisible(),
                 registry::available(QStringLiteral("ProductFormScreen")));
        // The request carries no type filter, so both phones and accessories are listed.
        QVERIFY(!env->server.last().hasQuery(QStringLiteral("type")));
        QCOMPARE(testing::find<QLabel>(picker->list()->rows().at(0), "productSubtitle")->text(),
                 QStringLiteral("Stock 6 · Cost ₹15,400.00"));
        // Row 1 is the cable; its line gets the purchase price 85 as the rate and a quantity of 1.
        qobject_cast<QAbstractButton *>(picker->list()->rows().at(1))->click();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(screen->lineCount(), 1);
        QCOMPARE(screen->lineCard(0)->rate()->text(), QStringLiteral("85"));
        QCOMPARE(screen->lineCard(0)->qty()->text(), QStringLiteral("1"));
        // Back from the picker adds nothing.
        testing::find<QPushButton>(screen, "addItem")->click();
        QVERIFY(testing::waitUntil(
            [&] { return qobject_cast<ProductPickerScreen *>(navigator->top()) != nullptr; }));
        // Going back from the picker returns to the form with no line added.
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(screen->lineCount(), 1);
    }

    // The pickers by the keyboard: Enter on the search picks its only match (searching at once
    // when the search has not run yet); Down goes from the search to the first row, where Enter
    // picks the row that has the keyboard; each Tab stop shows the focus ring.
    void pickersByTheKeyboard()
    {
        // The handler filters on the q query: "metro" returns only that supplier, anything else
        // returns both.
        env->server.on("GET", "/suppliers", [](const fake::Request &r) {
            // QLatin1String compares without building a QString for the literal.
            const bool metro = r.queryValue(QStringLiteral("q")) == QLatin1String("metro");
            json::array rows{ganesh()};
            if (!metro)
                rows.push_back(json::object{{"id", 22}, {"name", "Metro Telecom LLP"}});
            else
                rows = json::array{json::object{{"id", 22}, {"name", "Metro Telecom LLP"}}};
            return Reply::json(rows);
        });
        serveProducts(env->server);
        PurchaseFormScreen *screen = open();
        auto *parties =
            pickerFrom<PartiesScreen>(testing::find<SupplierTile>(screen, "supplierTile"));
        QVERIFY(parties);
        // Both suppliers are listed before anything is typed.
        QVERIFY(testing::waitUntil([&] { return parties->list()->rows().size() == 2; }));
        QLineEdit *box = parties->list()->searchBox();
        QTRY_VERIFY_WITH_TIMEOUT(box->hasFocus(), testing::kPatience);
        // Typed and entered at once: the search runs now, and its one match is picked.
        QTest::keyClicks(box, QStringLiteral("metro"));
        // Return with the search not run yet runs it now and picks its only match.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        // Picked by the search: Metro Telecom LLP, id 22, not the first row of the full list.
        QCOMPARE(screen->bill().supplier->at("id").as_int64(), 22);

        auto *picker =
            pickerFrom<ProductPickerScreen>(testing::find<QPushButton>(screen, "addFirstItem"));
        QVERIFY(picker);
        QVERIFY(testing::waitUntil([&] { return picker->list()->rows().size() == 2; }));
        QLineEdit *search = picker->list()->searchBox();
        QTRY_VERIFY_WITH_TIMEOUT(search->hasFocus(), testing::kPatience);
        // Two matches: Enter picks nothing; Down goes to the first row, then the next.
        QTest::keyClick(search, Qt::Key_Return);
        // With two matches Return picks nothing, and the picker stays on top.
        QCOMPARE(navigator->top(), picker);
        QTest::keyClick(search, Qt::Key_Down);
        // Down from the search box moves focus to the first row.
        QCOMPARE(QApplication::focusWidget(), picker->list()->rows().at(0));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), picker->list()->rows().at(1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(testing::waitUntil([&] { return navigator->top() == screen; }));
        QCOMPARE(screen->lineCount(), 1);
        QCOMPARE(screen->lineCard(0)->rate()->text(), QStringLiteral("85"));
    }

    // The shells' menus, entry bar and F4 reach the form and the list by name.
    void theShellsOpenThem()
    {
        // Each screen is built by its registered name with a title, and the unique_ptr owns and
        // deletes it at the end of the test.
        std::unique_ptr<QWidget> form(registry::screen(QStringLiteral("PurchaseFormScreen"), {},
                                                       QStringLiteral("Purchase Entry")));
        QVERIFY(qobject_cast<PurchaseFormScreen *>(form.get()));
        std::unique_ptr<QWidget> list(registry::screen(QStringLiteral("PurchasesListScreen"), {},
                                                       QStringLiteral("Purchases")));
        // Checked by class name, as the list screen's type is not needed here.
        QCOMPARE(list->metaObject()->className(), "PurchasesListScreen");
    }

    // Other areas (Restock, a supplier's page) open a new, empty purchase and hear whether it
    // was saved.
    void otherAreasOpenANewPurchase_data()
    {
        // Whether the form is closed as saved or without saving.
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("closed without saving") << false;
    }
    // Builds its own navigator and page, since the form is opened from that page through
    // purchases::openForm.
    void otherAreasOpenANewPurchase()
    {
        QFETCH(bool, saved);
        navigator = new nav::Navigator();
        auto *page = new QWidget();
        navigator->push(page);
        testing::showInWindow(navigator, 412, 915);
        // Empty until openForm's task finishes, then the bool it yields.
        auto out = std::make_shared<std::optional<bool>>();
        [](QWidget *from, std::shared_ptr<std::optional<bool>> o) -> QCoro::Task<void> {
            *o = co_await purchases::openForm(from);
        }(page, out);
        PurchaseFormScreen *form = nullptr;
        // The new form is pushed asynchronously; this waits until it is on top.
        QVERIFY(testing::waitUntil(
            [&] { return (form = qobject_cast<PurchaseFormScreen *>(navigator->top())); }));
        QCOMPARE(form->lineCount(), 0);
        // Closing with true stands for a saved purchase; closing with a null value stands for
        // closing without saving.
        nav::closeByProgram(form, saved ? json::value(true) : json::value());
        QVERIFY(testing::waitUntil([&] { return out->has_value(); }));
        QCOMPARE(**out, saved);
        // Opening and closing the form sends nothing to the server.
        QCOMPARE(env->server.log().size(), 0);
    }

    // A true result shows a message; null and false both show nothing.
    void newProductTellsWhereToFindIt_data()
    {
        QTest::addColumn<QString>("formResult");
        QTest::addColumn<QString>("message");
        QTest::newRow("saved") << "true"
                               << "Product added. Select it from the list.";
        QTest::newRow("closed without saving") << "null"
                                               << "";
        QTest::newRow("closed with false") << "false"
                                           << "";
    }
    // Builds the picker alone with a factory that returns a plain widget in place of the product
    // form.
    void newProductTellsWhereToFindIt()
    {
        QFETCH(QString, formResult);
        QFETCH(QString, message);
        env->server.on("GET", "/products",
                       Reply::json(json::object{{"data", json::array{phone(), cable()}},
                                                {"current_page", 1},
                                                {"last_page", 1}}));
        // QPointer clears itself if the widget is deleted, so the wait below never reads a freed
        // widget.
        QPointer<QWidget> form;
        // The factory records the widget it makes, so the test can close it.
        auto *picker = new ProductPickerScreen([&form] {
            auto *w = new QWidget();
            w->setObjectName(QStringLiteral("productForm"));
            form = w;
            return w;
        });
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        navigator->push(picker);
        QWidget *window = testing::showInWindow(navigator, 412, 915);
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QVERIFY(testing::waitUntil([&] { return picker->list()->rows().size() == 2; }));
        // The count of requests after the first load, to check no request follows the product
        // form.
        const int requests = env->server.log().size();

        QVERIFY(picker->newButton()->isVisible());
        picker->newButton()->click();
        QVERIFY(testing::waitUntil([&] { return form && navigator->top() == form; }));
        // The form closes with the value parsed from the data: true, null or false.
        nav::closeByProgram(form, json::parse(formResult.toUtf8()));
        QVERIFY(testing::waitUntil([&] { return navigator->top() == picker; }));
        testing::settle();
        // The picker shows the message only for true; otherwise the toast text is empty.
        QCOMPARE(testing::toastText(picker), message);
        // The list is not read again: the new product shows on a search or a refresh.
        QCOMPARE(env->server.log().size(), requests);
        // The list still shows two rows, as it was not read again.
        QCOMPARE(picker->list()->rows().size(), 2);
    }

    // Each row is a product object as text and the subtitle expected for it.
    void pickerRows_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QString>("subtitle");
        // No stock and no price give 0 and ₹0.00.
        QTest::newRow("no stock, no cost") << R"({"id":1,"name":"Cover"})"
                                           << "Stock 0 · Cost ₹0.00";
        // Stock and price sent as strings are read as numbers: 12 and ₹45.50.
        QTest::newRow("stock as text") << R"({"id":1,"stock_qty":"12","purchase_price":"45.5"})"
                                       << "Stock 12 · Cost ₹45.50";
        // A null stock counts as 0; 1250 is shown with grouping as ₹1,250.00.
        QTest::newRow("stock null") << R"({"id":1,"stock_qty":null,"purchase_price":1250})"
                                    << "Stock 0 · Cost ₹1,250.00";
    }
    void pickerRows()
    {
        QFETCH(QString, product);
        QFETCH(QString, subtitle);
        // subtitle is static, so the product object is checked without building a row.
        QCOMPARE(ProductPickRow::subtitle(json::parse(product).as_object()), subtitle);
    }
};

// The moc include below is needed because the Q_OBJECT test class is declared in this .cpp.
QTEST_MAIN(TestPurchaseForm)
#include "tst_purchase_form.moc"
