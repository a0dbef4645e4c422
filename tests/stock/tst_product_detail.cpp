// The product detail over real HTTP: the pricing, stock and tax panels read back from the
// screen, the IMEIs in stock, what the owner and staff may do, the stock adjustment and the
// delete (each sent once, a second press ignored while it runs), and the changed flag the
// screen closes with.

#include "base/format.h"
#include "components/error_view.h"
#include "components/stock_parts.h"
#include "kit/loader.h"
#include "screens/products/adjust_stock.h"
#include "screens/products/product_detail_screen.h"
#include "screens/purchases/purchase_form_screen.h"
#include "screens/sales/pos_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/session_guard.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

// A mobile with three entries under imeis_in_stock. The first has both IMEIs and a rate, the
// second only imei1, and the third is a plain string, so the screen must skip any entry that is
// not an object.
json::object phone()
{
    return json::parse(QStringLiteral(R"({
        "id": 7, "type": "mobile", "name": "Galaxy A15 5G", "brand_name": "Samsung",
        "variant": "8GB/128GB", "color": "Blue Black", "condition": "new", "hsn": "8517",
        "gst_percent": 18, "purchase_price": 9000, "sale_price": 11800, "mrp": 13999,
        "stock_qty": 3, "low_stock_alert": 2,
        "imeis_in_stock": [
            {"id": 1, "imei1": "356789104567891", "imei2": "356789104567899", "purchase_rate": 9000},
            {"id": 2, "imei1": "356789104567917"},
            "not a phone"
        ]})"))
        .as_object();
}

// An inactive accessory with zero stock, a zero alert level, a barcode and no mrp key. It
// exercises the empty and missing branches of the panels.
json::object accessory()
{
    return json::parse(QStringLiteral(R"({
        "id": 9, "type": "accessory", "name": "25W Travel Adapter", "category": "charger",
        "gst_percent": 18, "purchase_price": 900, "sale_price": 1000, "stock_qty": 0,
        "low_stock_alert": 0, "barcode": "8806094916537", "active": false})"))
        .as_object();
}

QString labelText(QWidget *root, const QString &name)
{
    auto *l = root->findChild<QLabel *>(name);
    return l ? l->text() : QStringLiteral("<none>");
}

// Checks the top-level windows once, without waiting. It is used only to prove that a dialog did
// not appear.
QDialog *visibleDialog(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

// Polls the top-level windows until a visible window with this object name shows up, so it finds a
// dialog whatever its parent. It returns null if waitUntil gives up, and callers QVERIFY that.
QDialog *openDialog(const QString &name)
{
    QDialog *found = nullptr;
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                found = qobject_cast<QDialog *>(w);
        return found != nullptr;
    });
    return found;
}

} // namespace

// Each test drives one ProductDetailScreen through a Navigator against the fake HTTP server in
// env. Tests check what the screen shows, which requests reach the server and what value the
// screen closes with.
class TestProductDetail : public QObject {
    Q_OBJECT
    testing::Env env;
    // Replaced by every open() and by tests that build their own stack. Tests use it to go back
    // and to read the top screen.
    nav::Navigator *navigator = nullptr;
    // Held by shared pointer so the coroutine in open() can still write the close value after the
    // screen is gone.
    std::shared_ptr<json::value> result;

    // Registers the GET reply first, so the screen's load finds the record. It puts a bare root
    // widget under the screen so that back() has somewhere to return. It then waits until loading
    // ends, so tests can read the panels at once.
    ProductDetailScreen *open(const json::object &record, int width = 1366)
    {
        env->server.on("GET", "/products/*", Reply::json(json::object{{"data", record}}));
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        auto *screen = new ProductDetailScreen(json::value(record.at("id")));
        // The string "pending" marks a screen that is still open. When the screen closes, the
        // awaited push result replaces it, so tests read is_string as "not closed" and is_bool as
        // "closed".
        result = std::make_shared<json::value>(json::value("pending"));
        // The coroutine suspends on push until the screen closes, then stores whatever value it
        // closed with into result.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, screen, result);
        testing::showInWindow(navigator, width, 820);
        // Without this wait, the labels would still hold their pre-load text.
        testing::waitUntil([screen] { return !screen->loader()->isLoading(); });
        return screen;
    }

    // Returns null when the role or the product type hides the action. Several tests assert that
    // absence.
    static QAbstractButton *action(QWidget *screen, const char *name)
    {
        return screen->findChild<QAbstractButton *>(QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Runs before every test and every data row. The role is set back to owner because
    // actionsByRole changes it.
    void init()
    {
        env->reset();
        Shop::role = QStringLiteral("owner");
    }

    // The expected figures follow from the phone record: 3 in stock at a cost of 9000 and a sale
    // price of 11800 with 18% GST.
    void panelsOfAPhone()
    {
        ProductDetailScreen *s = open(phone());
        QCOMPARE(labelText(s, QStringLiteral("productName")), QStringLiteral("Galaxy A15 5G"));
        // The brand is shown upper-cased.
        QCOMPARE(labelText(s, QStringLiteral("brandName")), QStringLiteral("SAMSUNG"));
        QCOMPARE(labelText(s, QStringLiteral("statusText")), QStringLiteral("In stock"));
        // Phones count in "pcs"; the accessory test expects "qty".
        QCOMPARE(labelText(s, QStringLiteral("statusQty")), QStringLiteral("3 pcs"));
        QCOMPARE(labelText(s, QStringLiteral("salePriceValue")), QStringLiteral("₹11,800.00"));
        QCOMPARE(labelText(s, QStringLiteral("costPriceValue")), QStringLiteral("₹9,000.00"));
        // 11800 / 13999 ≈ 0.843, which is 15.7% below MRP, shown rounded as 16%.
        QCOMPARE(labelText(s, QStringLiteral("mrpNote")), QStringLiteral("16% below MRP"));
        // The figures agree with the sale price net of 18% GST minus cost: 11800 / 1.18 = 10000,
        // less 9000 gives 1000, and 1000 / 9000 = 11.1%.
        QCOMPARE(labelText(s, QStringLiteral("marginValue")), QStringLiteral("₹1,000.00"));
        QCOMPARE(labelText(s, QStringLiteral("marginNote")), QStringLiteral("11.1% on cost"));
        QCOMPARE(labelText(s, QStringLiteral("stockQty")), QStringLiteral("3"));
        QCOMPARE(labelText(s, QStringLiteral("alertChip")), QStringLiteral("Alert at 2"));
        QCOMPARE(s->findChild<stockui::LevelBar *>(QStringLiteral("stockBar"))->fill(), 0.5);
        // 3 × 9000 = 27000. The next value is 3 × 11800 = 35400.
        QCOMPARE(labelText(s, QStringLiteral("valueAtCost")), QStringLiteral("₹27,000.00"));
        QCOMPARE(labelText(s, QStringLiteral("valueAtSale")), QStringLiteral("₹35,400.00"));
        QCOMPARE(labelText(s, QStringLiteral("gstLineValue")), QStringLiteral("18%"));
        QCOMPARE(labelText(s, QStringLiteral("hsnLineValue")), QStringLiteral("8517"));
        // The phone record has no barcode, so the barcode line is not built at all.
        QVERIFY(!s->findChild<QWidget *>(QStringLiteral("barcodeLine")));
        // Two phones (the entry that is no map is skipped), the first with its rate.
        QCOMPARE(labelText(s->findChild<QWidget *>(QStringLiteral("imeiSection")),
                           QStringLiteral("sectionHeadBadge")),
                 QStringLiteral("2"));
        // Rows are named imei_N by their position among the kept entries.
        auto *first = s->findChild<QWidget *>(QStringLiteral("imei_0"));
        QCOMPARE(labelText(first, QStringLiteral("imei1")), QStringLiteral("356789104567891"));
        QCOMPARE(labelText(first, QStringLiteral("imei2")), QStringLiteral("356789104567899"));
        QCOMPARE(labelText(first, QStringLiteral("purchaseRate")), QStringLiteral("₹9,000.00"));
        auto *second = s->findChild<QWidget *>(QStringLiteral("imei_1"));
        // The second entry has only imei1, so its row omits the imei2 and rate labels instead of
        // showing them empty.
        QVERIFY(!second->findChild<QLabel *>(QStringLiteral("imei2")));
        QVERIFY(!second->findChild<QLabel *>(QStringLiteral("purchaseRate")));
        // The tags leave out what the name already says.
        QStringList tags;
        for (QLabel *l : s->findChild<QWidget *>(QStringLiteral("tags"))->findChildren<QLabel *>())
            tags << l->text();
        QCOMPARE(tags, (QStringList{"Mobile", "8GB/128GB", "Blue Black"}));
        // Copy.
        second->findChild<QPushButton *>(QStringLiteral("copyImei"))->click();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("356789104567917"));
        QCOMPARE(testing::waitForToast(s), QStringLiteral("IMEI copied"));
    }

    // At width 412 the narrow layout is tested, using the accessory.
    void panelsOfAnAccessory()
    {
        ProductDetailScreen *s = open(accessory(), 412);
        QCOMPARE(labelText(s, QStringLiteral("statusText")), QStringLiteral("Out of stock"));
        // Zero stock reads "Out of stock", and the unit is "qty" rather than "pcs".
        QCOMPARE(labelText(s, QStringLiteral("statusQty")), QStringLiteral("0 qty"));
        // A low_stock_alert of 0 means no alert chip is shown.
        QVERIFY(!s->findChild<QLabel *>(QStringLiteral("alertChip")));
        // "active": false in the record gives the inactive tag.
        QVERIFY(s->findChild<QLabel *>(QStringLiteral("inactiveTag")));
        // With no mrp key, the value is a dash and the note falls back to "printed price".
        QCOMPARE(labelText(s, QStringLiteral("mrpValue")), QStringLiteral("—"));
        QCOMPARE(labelText(s, QStringLiteral("mrpNote")), QStringLiteral("printed price"));
        // 1000 / 1.18 = 847.46, less 900 gives -52.54; then -52.54 / 900 ≈ -5.8%. The margin may
        // go negative and keeps its sign.
        QCOMPARE(labelText(s, QStringLiteral("marginValue")), QStringLiteral("-₹52.54"));
        QCOMPARE(labelText(s, QStringLiteral("marginNote")), QStringLiteral("-5.8% on cost"));
        QCOMPARE(labelText(s, QStringLiteral("barcodeLineValue")), QStringLiteral("8806094916537"));
        QCOMPARE(labelText(s, QStringLiteral("conditionLineValue")), QStringLiteral("New"));
        QVERIFY(!s->findChild<QWidget *>(QStringLiteral("imeiSection")));
        // An accessory's stock may be adjusted by hand by the owner.
        QVERIFY(action(s, "adjustAction"));
    }

    // With no IMEI list and a zero cost, the IMEI section shows an empty state and the cost-based
    // figures give up.
    void phoneWithoutPhonesInStock()
    {
        json::object p = phone();
        p.erase("imeis_in_stock");
        // A purchase price of 0 is treated as not set, not as a free item.
        p["purchase_price"] = 0;
        ProductDetailScreen *s = open(p);
        QCOMPARE(labelText(s->findChild<QWidget *>(QStringLiteral("imeiSection")),
                           QStringLiteral("sectionHeadBadge")),
                 QStringLiteral("0"));
        QVERIFY(s->findChild<QLabel *>(QStringLiteral("noImeis")));
        // The empty IMEI state offers a way to add stock.
        QVERIFY(s->findChild<QPushButton *>(QStringLiteral("addStock")));
        QCOMPARE(labelText(s, QStringLiteral("costPriceValue")), QStringLiteral("—"));
        QCOMPARE(labelText(s, QStringLiteral("marginValue")), QStringLiteral("—"));
        QCOMPARE(labelText(s, QStringLiteral("marginNote")), QStringLiteral("set a cost price"));
        // A phone's stock is never adjusted by hand.
        QVERIFY(!action(s, "adjustAction"));
    }

    // The lists are compared in order, so the tiles must appear in exactly this sequence for each
    // role.
    void actionsByRole_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QStringList>("actions");
        QTest::newRow("owner") << "owner"
                               << QStringList{"editAction", "historyAction", "adjustAction",
                                              "deleteAction"};
        // Staff see only history among the tiles.
        QTest::newRow("staff") << "staff" << QStringList{"historyAction"};
    }
    void actionsByRole()
    {
        QFETCH(QString, role);
        QFETCH(QStringList, actions);
        Shop::role = role;
        ProductDetailScreen *s = open(accessory());
        QStringList shown;
        for (auto *tile : s->findChild<QWidget *>(QStringLiteral("actions"))
                              ->findChildren<stockui::ActionTile *>())
            shown << tile->objectName();
        QCOMPARE(shown, actions);
        // Restock and Sell stay available whatever the role.
        QVERIFY(s->findChild<QPushButton *>(QStringLiteral("restockButton")));
        QVERIFY(s->findChild<QPushButton *>(QStringLiteral("sellButton")));
    }

    // Leaving without any change must close the screen with false, not leave result as its initial
    // string.
    void backWithoutChangeClosesWithFalse()
    {
        open(phone());
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(result->get_bool(), false);
    }

    // Non-numeric, zero, negative and empty quantities must all be refused before any request.
    void adjustmentQuantitiesThatSendNothing_data()
    {
        QTest::addColumn<QString>("qty");
        QTest::newRow("letters") << "abc";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-2";
        QTest::newRow("empty") << "";
    }
    // A POST route is registered so that a send would be counted. Save must send nothing and keep
    // the dialog open, and Cancel closes it so it does not reach the next row.
    void adjustmentQuantitiesThatSendNothing()
    {
        QFETCH(QString, qty);
        env->server.on("POST", "/products/*", Reply::json(json::object{}));
        ProductDetailScreen *s = open(accessory());
        action(s, "adjustAction")->click();
        QDialog *d = openDialog(QStringLiteral("adjustDialog"));
        QVERIFY(d);
        d->findChild<QWidget *>(QStringLiteral("adjustQty"))
            ->findChild<QLineEdit *>()
            ->setText(qty);
        d->findChild<QPushButton *>(QStringLiteral("adjustSave"))->click();
        // Gives any request a chance to go out before the count is checked.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/products/9/adjust-stock"), 0);
        QVERIFY(d->isVisible());
        d->findChild<QPushButton *>(QStringLiteral("adjustCancel"))->click();
    }

    // Save sends the change once, however often it is pressed while it runs; then the dialog
    // closes and the product loads again.
    void adjustmentIsSentOnce()
    {
        // The gate holds the POST until release(), so the test can press Save again while it is in
        // flight.
        fake::Gate gate = env->server.hold("POST", "/products/*",
                                           Reply::json(json::object{{"message", "Adjusted"}}));
        ProductDetailScreen *s = open(accessory());
        action(s, "adjustAction")->click();
        QDialog *d = openDialog(QStringLiteral("adjustDialog"));
        QVERIFY(d);
        d->findChild<QWidget *>(QStringLiteral("adjustQty"))
            ->findChild<QLineEdit *>()
            ->setText(QStringLiteral(" 5 "));
        d->findChild<QWidget *>(QStringLiteral("adjustReason"))
            ->findChild<QLineEdit *>()
            ->setText(QStringLiteral("  damaged in display "));
        auto *save = d->findChild<QPushButton *>(QStringLiteral("adjustSave"));
        save->click();
        // The button must be disabled while the request runs.
        QVERIFY(gate.waitForArrival());
        QVERIFY(!save->isEnabled());
        // Calling _save directly goes past the disabled button. This proves the dialog itself
        // refuses a second send, not just the button.
        static_cast<products::AdjustDialog *>(d)->_save();
        // Escape would normally reject the dialog; here it must stay while the save runs.
        QTest::keyClick(d, Qt::Key_Escape); // no closing while it runs
        QVERIFY(d->isVisible());
        // open() already made one GET, so clearing the log lets the next count see only the reload
        // after the adjustment.
        env->server.clearLog();
        gate.release();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/products/9") == 1; }));
        // Exactly one request reached the gate, so the extra _save and Escape sent nothing.
        QCOMPARE(gate.arrived(), 1);
        const fake::Request sent = gate.request(0);
        QCOMPARE(sent.path, QStringLiteral("/products/9/adjust-stock"));
        // The reason is trimmed like the quantity.
        QCOMPARE(QString::fromUtf8(sent.body),
                 QStringLiteral(R"({"qty":-5,"notes":"damaged in display"})"));
        // A successful adjustment sets changed, and the screen then closes with true.
        QVERIFY(s->changed());
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(result->get_bool(), true);
    }

    // The server refuses with 422. The dialog must stay open with its input intact, and the screen
    // must not count as changed.
    void adjustmentAddsAndFailureKeepsTheDialog()
    {
        env->server.on("POST", "/products/*",
                       Reply::error(422, QStringLiteral("Not enough stock")));
        ProductDetailScreen *s = open(accessory());
        action(s, "adjustAction")->click();
        QDialog *d = openDialog(QStringLiteral("adjustDialog"));
        QVERIFY(d);
        // pill_add switches the direction, so quantity 2 goes out as +2.
        d->findChild<QAbstractButton *>(QStringLiteral("pill_add"))->click();
        auto *qty = d->findChild<QWidget *>(QStringLiteral("adjustQty"))->findChild<QLineEdit *>();
        qty->setText(QStringLiteral("2"));
        d->findChild<QPushButton *>(QStringLiteral("adjustSave"))->click();
        QCOMPARE(testing::waitForToast(s), QStringLiteral("Not enough stock"));
        QVERIFY(d->isVisible());
        QCOMPARE(qty->text(), QStringLiteral("2"));
        // An untouched reason is sent as an empty string, not left out.
        QCOMPARE(QString::fromUtf8(env->server.last().body),
                 QStringLiteral(R"({"qty":2,"notes":""})"));
        QVERIFY(!s->changed());
        d->findChild<QPushButton *>(QStringLiteral("adjustCancel"))->click();
    }

    // A reply without a product is a failed load: the error with "Retry", and no Edit that
    // would save a form of blanks over the product.
    void aLoadWithoutAProductIsAFailedLoad_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("empty record") << QByteArray("{}");
        QTest::newRow("data null") << QByteArray(R"({"data":null})");
        QTest::newRow("a list") << QByteArray("[]");
    }
    void aLoadWithoutAProductIsAFailedLoad()
    {
        QFETCH(QByteArray, body);
        env->server.on("GET", "/products/*", Reply::raw(200, body, "application/json"));
        // The stack is built by hand because open() installs its own product route and waits for
        // loading to end rather than for an error.
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        auto *screen = new ProductDetailScreen(json::value(9));
        navigator->push(screen);
        testing::showInWindow(navigator, 1366, 820);
        // The loader's error, not just an ended load, marks the failure.
        QVERIFY(testing::waitUntil([&] { return screen->loader()->error() != nullptr; }));
        auto *error = screen->findChild<ErrorView *>();
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("Unexpected reply from the server"));
        // No edit action is built when there is no product to edit.
        QVERIFY(!action(screen, "editAction"));
    }

    // The sign-in ends while the adjustment is open (another request of the session is answered
    // 401): the dialog goes with it and its Save can send nothing more.
    void signOutClosesTheAdjustment()
    {
        ProductDetailScreen *s = open(accessory());
        navigator->setRoutes({{QStringLiteral("/login"), [] {
                                   auto *w = new QWidget();
                                   w->setObjectName(QStringLiteral("LoginStub"));
                                   return w;
                               }}});
        sessionGuard::root = navigator;
        action(s, "adjustAction")->click();
        // QPointer becomes null if the dialog is deleted, so the wait below covers both deletion
        // and hiding.
        QPointer<QDialog> d = openDialog(QStringLiteral("adjustDialog"));
        QVERIFY(d);
        // The 401 comes from an unrelated endpoint, so any request of the session ending the
        // sign-in must close the adjustment.
        env->server.on("GET", "/notifications/unread-count",
                       Reply::error(401, QStringLiteral("Session expired")));
        // testing::failure waits for the call to fail and gives back its error, here with status
        // 401.
        QCOMPARE(testing::failure(Api::get(QStringLiteral("/notifications/unread-count"))).status,
                 401);
        QVERIFY(testing::waitUntil([&] { return !d || !d->isVisible(); }));
        QVERIFY(testing::waitUntil([&] {
            return navigator->top() && navigator->top()->objectName() == QLatin1String("LoginStub");
        }));
        QVERIFY(testing::settle());
        // After everything settles, no adjustment may have been posted.
        QCOMPARE(env->server.count("POST", "/products/9/adjust-stock"), 0);
    }

    // Only a JSON true for deactivated counts. The string "true" falls through to the plain
    // deleted notice.
    void deleteAsksThenSendsOnce_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("notice");
        QTest::newRow("deactivated") << R"({"deactivated":true})"
                                     << "Product deactivated (has stock history)";
        QTest::newRow("deleted") << R"({"message":"Deleted"})"
                                 << "Product deleted";
        QTest::newRow("deactivated as text is deleted") << R"({"deactivated":"true"})"
                                                        << "Product deleted";
    }
    // The phone is deleted while the DELETE is held at the gate, so the test can press Delete
    // again during the request.
    void deleteAsksThenSendsOnce()
    {
        QFETCH(QString, reply);
        QFETCH(QString, notice);
        fake::Gate gate = env->server.hold("DELETE", "/products/*",
                                           Reply::raw(200, reply.toUtf8(), "application/json"));
        ProductDetailScreen *s = open(phone());
        action(s, "deleteAction")->click();
        QDialog *ask = openDialog(QStringLiteral("confirmDialog"));
        QVERIFY(ask);
        // The question names the brand and the product.
        QCOMPARE(ask->findChild<QLabel *>(QStringLiteral("dialogText"))->text(),
                 QStringLiteral("Delete Samsung Galaxy A15 5G? If it has stock history it will be "
                                "deactivated instead."));
        ask->findChild<QPushButton *>(QStringLiteral("yesButton"))->click();
        QVERIFY(gate.waitForArrival());
        // isDeleting stays true until the reply arrives.
        QVERIFY(s->isDeleting());
        // A second press while the delete runs asks nothing and sends nothing.
        action(s, "deleteAction")->click();
        // Lets any dialog the second press might open appear before checking that none did.
        QCoreApplication::processEvents();
        QVERIFY(!visibleDialog(QStringLiteral("confirmDialog")));
        gate.release();
        // After a delete, the screen closes with true, and its notice is shown on the navigator
        // because the screen is gone.
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(result->get_bool(), true);
        QCOMPARE(testing::toastText(navigator), notice);
        QCOMPARE(gate.arrived(), 1);
        // The DELETE uses the product id from the record, 7.
        QCOMPARE(gate.request(0).path, QStringLiteral("/products/7"));
    }

    // Cancel must send nothing. A refused delete must show the server's message and leave the
    // screen open.
    void deleteCancelledOrFailedStays()
    {
        env->server.on("DELETE", "/products/*", Reply::error(409, QStringLiteral("In use")));
        ProductDetailScreen *s = open(phone());
        action(s, "deleteAction")->click();
        QDialog *ask = openDialog(QStringLiteral("confirmDialog"));
        ask->findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("DELETE", "/products/7"), 0);
        action(s, "deleteAction")->click();
        ask = openDialog(QStringLiteral("confirmDialog"));
        ask->findChild<QPushButton *>(QStringLiteral("yesButton"))->click();
        QCOMPARE(testing::waitForToast(s), QStringLiteral("In use"));
        QCOMPARE(navigator->top(), s);
        // result still holds its initial string, so the screen never closed.
        QVERIFY(result->is_string());
    }

    // The movements route is registered after open() and is only needed once History is pressed.
    void historyOpensTheMovements()
    {
        ProductDetailScreen *s = open(phone());
        env->server.on("GET", "/products/7/movements",
                       Reply::json(json::object{
                           {"data", json::array{json::object{{"qty", 5}, {"type", "purchase"}}}}}));
        action(s, "historyAction")->click();
        QVERIFY(testing::waitUntil([&] {
            return navigator->top() && navigator->top()->objectName() == "MovementsScreen";
        }));
        QVERIFY(testing::waitUntil(
            [&] { return navigator->top()->findChild<QLabel *>("movementQty") != nullptr; }));
        // Incoming movements are shown with an explicit plus sign.
        QCOMPARE(navigator->top()->findChild<QLabel *>("movementQty")->text(),
                 QStringLiteral("+5"));
        navigator->back();
        QVERIFY(testing::settle());
        QVERIFY(!s->changed()); // history changes nothing
    }

    // Sell opens the counter on top; coming back reads the product anew (the sale may have
    // taken stock) and the opener hears of the change.
    void sellOpensTheCounterAndBackReloads()
    {
        // open() made one GET. Returning from the counter must make exactly one more.
        ProductDetailScreen *s = open(phone());
        QCOMPARE(env->server.count("GET", "/products/7"), 1);
        s->findChild<QPushButton *>(QStringLiteral("sellButton"))->click();
        QVERIFY(testing::waitUntil([&] { return qobject_cast<PosScreen *>(navigator->top()); }));
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/products/7") == 2; }));
        QCOMPARE(navigator->top(), s);
        QVERIFY(s->changed());
    }

    // Restock opens a new, empty purchase; the product is read anew only after a saved one.
    void restockOpensANewPurchase_data()
    {
        QTest::addColumn<bool>("saved");
        QTest::newRow("saved") << true;
        QTest::newRow("closed without saving") << false;
    }
    // The purchase form opens with no lines. Closing it with true counts as saved; closing it with
    // an empty value counts as not saved.
    void restockOpensANewPurchase()
    {
        QFETCH(bool, saved);
        ProductDetailScreen *s = open(phone());
        s->findChild<QPushButton *>(QStringLiteral("restockButton"))->click();
        PurchaseFormScreen *form = nullptr;
        QVERIFY(testing::waitUntil(
            [&] { return (form = qobject_cast<PurchaseFormScreen *>(navigator->top())); }));
        QCOMPARE(form->lineCount(), 0);
        nav::closeByProgram(form, saved ? json::value(true) : json::value());
        QVERIFY(testing::waitUntil([&] { return navigator->top() == s; }));
        // Settling before the count lets a late reload show up in the unsaved row too.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("GET", "/products/7"), saved ? 2 : 1);
    }
};

// QTEST_MAIN creates the QApplication that the widgets, dialogs and clipboard need. The moc
// include follows because Q_OBJECT is declared in this .cpp.
QTEST_MAIN(TestProductDetail)
#include "tst_product_detail.moc"
