// The product form over real HTTP: its start for a new and an edited product, the choices
// (type, category, GST), the margin line, and the request it sends in the keys' order; a price
// typed with grouping commas answers "Enter a number" and sends nothing; an edit sends a
// cleared field as null; a 422 shows under its field; a save without an answer says that its
// outcome is unknown.

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "components/field.h"
#include "components/pill_choice.h"
#include "components/save_bar.h"
#include "screens/products/product_form_screen.h"
#include "screens/scan/scan_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using fake::Reply;

// Drives ProductFormScreen through a Navigator shown in a real window, against the fake server in
// testing::Env, whose routes each test registers before it opens the form. open() pushes the form
// and keeps what that push yields in result, which starts as the string "pending"; a boolean there
// means the push has finished, and a string means the form is still open. init() runs before every
// test and sets the owner role and the same metadata (brands, categories, conditions, GST rates),
// so every form offers the same choices. The helpers find widgets by object name and save through
// the save bar's button, as a user would.
class TestProductForm : public QObject {
    Q_OBJECT
    testing::Env env;
    nav::Navigator *navigator = nullptr;
    // Shared with the coroutine in open(), so the value written after its co_await outlives the
    // lambda, and the tests can poll it.
    std::shared_ptr<json::value> result;

    ProductFormScreen *open(const QString &type, std::optional<json::object> product = {})
    {
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        auto *form = new ProductFormScreen(type, std::move(product));
        // Reset on each open, so is_string() means the form's push has not yielded yet and
        // is_bool() means it has.
        result = std::make_shared<json::value>(json::value("pending"));
        // The coroutine runs up to the co_await and then returns here; the rest runs when the push
        // completes. Its inputs are passed as arguments, not captured, so they live in the
        // coroutine frame and not in the temporary lambda, which is gone by then.
        [](nav::Navigator *n, QWidget *s, std::shared_ptr<json::value> out) -> QCoro::Task<void> {
            *out = co_await n->push(s);
        }(navigator, form, result);
        // A fixed 1366 by 820 window lays out the widgets, so the visibility and geometry checks,
        // such as the toast sitting above the save bar, have real sizes to read.
        testing::showInWindow(navigator, 1366, 820);
        return form;
    }

    static Field *field(QWidget *form, const char *key)
    {
        // Relies on each widget's object name being the JSON key it stands for.
        return testing::find<Field>(form, QString::fromLatin1(key));
    }
    static void set(QWidget *form, const char *key, const QString &text)
    {
        // Sets the text at once, where testing::type sends keystrokes.
        field(form, key)->setText(text);
    }
    static void choose(Drop *drop, const QString &label)
    {
        QComboBox *combo = drop->combo();
        const int i = combo->findText(label);
        // A failed QVERIFY2 returns only from this helper, but the test is already marked as
        // failed.
        QVERIFY2(i >= 0, qPrintable(label));
        combo->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, which Qt sends only on user interaction, so it
        // is emitted here for the Drop to react as if the entry were picked.
        Q_EMIT combo->activated(i);
    }
    void press(ProductFormScreen *form) { form->findChild<SaveBar *>()->button()->click(); }

private Q_SLOTS:
    void init()
    {
        env->reset();
        Shop::role = QStringLiteral("owner");
        // The cover category gives its hsn as a number, and other has no hsn or gst_percent;
        // typeSwitchAndCategoryDefaults relies on both.
        Meta::data = json::parse(QStringLiteral(R"({
            "brands": [{"id": 1, "name": "Samsung"}, {"id": 2, "name": "Apple"}],
            "accessory_categories": [
                {"key": "charger", "label": "Charger", "hsn": "8504", "gst_percent": 18},
                {"key": "cover", "label": "Back cover", "hsn": 3926, "gst_percent": 12},
                {"key": "other", "label": "Other"}],
            "conditions": [{"key": "new", "label": "New"}, {"key": "used", "label": "Used"}],
            "gst_rates": [0, 5, 12, 18, 28]})"))
                         .as_object();
    }

    void newMobileSendsWhatWasTyped()
    {
        env->server.on("POST", "/products",
                       Reply::json(json::object{{"data", json::object{{"id", 5}}}}, 201));
        ProductFormScreen *form = open(QStringLiteral("mobile"));
        // A new mobile starts with these defaults already filled, and they reach the request below
        // although nothing is typed into them.
        QCOMPARE(field(form, "hsn")->text(), QStringLiteral("8517"));
        QCOMPARE(field(form, "low_stock_alert")->text(), QStringLiteral("2"));
        QCOMPARE(testing::find<Drop>(form, QStringLiteral("condition"))->value(),
                 json::value("new"));
        QCOMPARE(common::numOf(testing::find<Drop>(form, QStringLiteral("gst_percent"))->value()),
                 18.0);
        QCOMPARE(field(form, "name")->labelText(),
                 QStringLiteral("Model name (e.g. Galaxy A55) *"));
        QCOMPARE(testing::find<Drop>(form, QStringLiteral("brand_id"))->labelText(),
                 QStringLiteral("Brand *"));
        // For a mobile, category and barcode are hidden and the imeiNote label is shown.
        QVERIFY(!testing::find<Drop>(form, QStringLiteral("category"))->isVisible());
        QVERIFY(!field(form, "barcode")->isVisible());
        QVERIFY(testing::find<QLabel>(form, QStringLiteral("imeiNote"))->isVisible());
        // Focus must already be on the name editor, so the keystrokes below land there.
        QVERIFY(field(form, "name")->editor()->hasFocus());
        testing::type(field(form, "name")->editor(), QStringLiteral("Galaxy A55"));
        set(form, "sale_price", QStringLiteral("39999"));
        press(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QCOMPARE(result->get_bool(), true);
        QCOMPARE(testing::toastText(navigator), QStringLiteral("Saved"));
        QCOMPARE(env->server.count("POST", "/products"), 1);
        // The body must match exactly: keys in this order, numbers unquoted, and fields left empty
        // on a new product (brand_id, category, variant, color, purchase_price, mrp, barcode) left
        // out rather than sent as null.
        QCOMPARE(QString::fromUtf8(env->server.last().body),
                 QStringLiteral(R"({"type":"mobile","condition":"new","gst_percent":18,)"
                                R"("name":"Galaxy A55","hsn":"8517","sale_price":39999,)"
                                R"("low_stock_alert":2})"));
    }

    void groupingCommasAnswerEnterANumber()
    {
        // A route is registered so that a stray request would be counted; the check is that none
        // is sent.
        env->server.on("POST", "/products", Reply::json(json::object{}));
        ProductFormScreen *form = open(QStringLiteral("mobile"));
        set(form, "name", QStringLiteral("Galaxy A55"));
        set(form, "sale_price", QStringLiteral("39,999"));
        press(form);
        // No reply is awaited here, so pending events are let run before the count is read.
        QVERIFY(testing::settle());
        QCOMPARE(env->server.count("POST", "/products"), 0);
        QCOMPARE(field(form, "sale_price")->errorText(), DecimalField::notANumber);
        // Still the pending string, so the form stayed open.
        QVERIFY(result->is_string());
    }

    void editSendsPutAndClearedFieldsAsNull()
    {
        // The * matches any id; the path check below pins it to 7 from the record.
        env->server.on("PUT", "/products/*", Reply::json(json::object{{"data", json::object{}}}));
        // The brand arrives as a nested object, and the form must turn it into brand_id 2.
        const json::object record = json::parse(QStringLiteral(R"({
            "id": 7, "type": "accessory", "name": "Clear Case", "variant": "iPhone 15",
            "color": "Clear", "brand": {"id": 2, "name": "Apple"}, "category": "cover",
            "condition": "new", "hsn": "3926", "gst_percent": 12, "purchase_price": 400,
            "sale_price": 999, "mrp": 1499, "low_stock_alert": 3, "barcode": "8901"})"))
                                        .as_object();
        ProductFormScreen *form = open(QStringLiteral("accessory"), record);
        // An edit offers no type choice.
        QVERIFY(!testing::find<PillChoice>(form, QStringLiteral("typeChoice")));
        // No asterisk here, where a new mobile shows Brand *.
        QCOMPARE(testing::find<Drop>(form, QStringLiteral("brand_id"))->labelText(),
                 QStringLiteral("Brand"));
        QCOMPARE(common::numOf(testing::find<Drop>(form, QStringLiteral("brand_id"))->value()),
                 2.0);
        QCOMPARE(field(form, "mrp")->text(), QStringLiteral("1499"));
        QCOMPARE(field(form, "purchase_price")->text(), QStringLiteral("400"));
        QCOMPARE(field(form, "sale_price")->text(), QStringLiteral("999"));
        QCOMPARE(field(form, "low_stock_alert")->text(), QStringLiteral("3"));
        QCOMPARE(field(form, "barcode")->text(), QStringLiteral("8901"));
        // Both prices are filled, so the margin row shows.
        QVERIFY(testing::find<QWidget>(form, QStringLiteral("marginRow"))->isVisible());
        set(form, "mrp", QString());
        set(form, "color", QStringLiteral("  "));
        set(form, "sale_price", QStringLiteral("949.50"));
        // Above, mrp was emptied, color set to spaces only and sale_price to 949.50; the body
        // sends both blank fields as null, so whitespace counts as empty, and sends 949.50 as
        // 949.5.
        press(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        const fake::Request sent = env->server.last();
        QCOMPARE(sent.method, QByteArray("PUT"));
        QCOMPARE(sent.path, QStringLiteral("/products/7"));
        // On an edit every key is present, brand_id sits between type and condition, and category
        // follows gst_percent.
        QCOMPARE(QString::fromUtf8(sent.body),
                 QStringLiteral(R"({"type":"accessory","brand_id":2,"condition":"new",)"
                                R"("gst_percent":12,"category":"cover","name":"Clear Case",)"
                                R"("variant":"iPhone 15","color":null,"hsn":"3926",)"
                                R"("purchase_price":400,"sale_price":949.5,"mrp":null,)"
                                R"("low_stock_alert":3,"barcode":"8901"})"));
    }

    void validationShowsUnderTheField()
    {
        // Two messages for sale_price, and one for type, which has no field on the form.
        env->server.on("POST", "/products",
                       Reply::json(json::parse(QStringLiteral(
                                       R"({"message":"The given data was invalid.",)"
                                       R"("errors":{"sale_price":["Sale price is required.",)"
                                       R"("Second"],"type":["Odd type"]}})")),
                                   422));
        ProductFormScreen *form = open(QStringLiteral("mobile"));
        set(form, "name", QStringLiteral("X"));
        press(form);
        QVERIFY(
            testing::waitUntil([&] { return !field(form, "sale_price")->errorText().isEmpty(); }));
        // Only the first message is shown under the field.
        QCOMPARE(field(form, "sale_price")->errorText(), QStringLiteral("Sale price is required."));
        QVERIFY(!testing::toastText(form).isEmpty());
        QVERIFY(result->is_string());
        // The notice stands above the save bar, not over it.
        QWidget *window = form->window();
        auto *toast =
            window->findChild<QLabel *>(QStringLiteral("toast"), Qt::FindDirectChildrenOnly);
        auto *bar = form->findChild<SaveBar *>();
        QVERIFY(toast && bar);
        // mapTo gives the bar's origin in window coordinates, the frame the toast's geometry uses,
        // since it is a direct child of the window.
        QVERIFY(toast->geometry().bottom() < bar->mapTo(window, QPoint(0, 0)).y());
        // The next save clears the old messages first.
        env->server.on("POST", "/products", Reply::json(json::object{}));
        press(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
    }

    void noAnswerSaysTheOutcomeIsUnknown()
    {
        // The server never answers this request.
        env->server.on("POST", "/products", Reply::drop());
        ProductFormScreen *form = open(QStringLiteral("mobile"));
        set(form, "name", QStringLiteral("X"));
        set(form, "sale_price", QStringLiteral("1"));
        press(form);
        // The long timeout leaves the form time to give up on the request; the wait ends once it
        // is idle and has shown a notice.
        QVERIFY(testing::waitUntil(
            [&] { return !form->isBusy() && !testing::toastText(form).isEmpty(); }, 60000));
        QVERIFY(testing::toastText(form).contains(QStringLiteral("may have been saved")));
        QVERIFY(result->is_string());
    }

    void secondPressWhileSavingIsIgnored()
    {
        // hold keeps the request at the server until release(), so the save is still running
        // during the next two attempts.
        fake::Gate gate = env->server.hold("POST", "/products", Reply::json(json::object{}));
        ProductFormScreen *form = open(QStringLiteral("mobile"));
        set(form, "name", QStringLiteral("X"));
        set(form, "sale_price", QStringLiteral("1"));
        press(form);
        QVERIFY(gate.waitForArrival());
        QVERIFY(form->isBusy());
        // A direct _save() and a button click are both tried while busy.
        form->_save();
        press(form);
        gate.release();
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QVERIFY(testing::settle());
        // Exactly one request reached the gate, so neither extra attempt sent anything.
        QCOMPARE(gate.arrived(), 1);
    }

    void typeSwitchAndCategoryDefaults()
    {
        ProductFormScreen *form = open(QStringLiteral("accessory"));
        // A new accessory has no HSN until a category supplies one.
        QCOMPARE(field(form, "hsn")->text(), QString());
        QCOMPARE(field(form, "name")->labelText(), QStringLiteral("Item name *"));
        auto *category = testing::find<Drop>(form, QStringLiteral("category"));
        QVERIFY(category->isVisible());
        choose(category, QStringLiteral("Back cover"));
        QCOMPARE(field(form, "hsn")->text(), QStringLiteral("3926"));
        QCOMPARE(common::numOf(testing::find<Drop>(form, QStringLiteral("gst_percent"))->value()),
                 12.0);
        choose(category, QStringLiteral("Other"));
        // Other has no hsn, so the 3926 from Back cover stays.
        QCOMPARE(field(form, "hsn")->text(), QStringLiteral("3926"));
        // Switching to mobile keeps a filled HSN; an emptied one becomes 8517 and stays.
        auto *type = testing::find<PillChoice>(form, QStringLiteral("typeChoice"));
        set(form, "hsn", QString());
        // HSN was emptied just before, so switching to mobile fills in 8517.
        type->option(QStringLiteral("mobile"))->click();
        QCOMPARE(field(form, "hsn")->text(), QStringLiteral("8517"));
        QVERIFY(!category->isVisible());
        type->option(QStringLiteral("accessory"))->click();
        // Now filled, the 8517 survives the switch back to accessory.
        QCOMPARE(field(form, "hsn")->text(), QStringLiteral("8517"));
        QCOMPARE(form->draft().type, QStringLiteral("accessory"));
        // The category picked last, other, stays in the draft after the type changed twice.
        QCOMPARE(*form->draft().category, QStringLiteral("other"));
        // A GST of 12 not in the rates shows no choice but is still sent.
    }

    void gstOfTheRecordOutsideTheRates()
    {
        env->server.on("PUT", "/products/*", Reply::json(json::object{}));
        ProductFormScreen *form =
            open(QStringLiteral("mobile"),
                 json::object{{"id", 3}, {"name", "Old"}, {"gst_percent", 7}, {"sale_price", 10}});
        // 7 is not among gst_rates, so the Drop shows no entry (index -1); the check below shows
        // the draft kept 7 and sent it.
        QCOMPARE(testing::find<Drop>(form, QStringLiteral("gst_percent"))->currentIndex(), -1);
        press(form);
        QVERIFY(testing::waitUntil([&] { return result->is_bool(); }));
        QVERIFY(QString::fromUtf8(env->server.last().body)
                    .contains(QStringLiteral(R"("gst_percent":7,)")));
    }

    // Rows are typed into a new mobile, whose GST starts at 18. The expected figures fit a sale
    // price taken before GST: 11800/1.18 is 10000, less the 9000 cost leaves 1000, and 1000/9000
    // is 11.1%; a 12000 cost against the same 10000 gives a loss of 2000.
    void marginLine_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("line"); // "" for none
        QTest::newRow("margin") << "9000"
                                << "11800"
                                << "Margin ₹1,000.00 per unit (11.1%)";
        QTest::newRow("loss") << "12000"
                              << "11800"
                              << "Loss of ₹2,000.00 per unit: sale price before GST is below cost";
        // With no cost the row is hidden.
        QTest::newRow("no cost") << ""
                                 << "11800"
                                 << "";
    }
    void marginLine()
    {
        QFETCH(QString, cost);
        QFETCH(QString, sale);
        QFETCH(QString, line);
        ProductFormScreen *form = open(QStringLiteral("mobile"));
        testing::type(field(form, "purchase_price")->editor(), cost);
        testing::type(field(form, "sale_price")->editor(), sale);
        auto *row = testing::find<QWidget>(form, QStringLiteral("marginRow"));
        // The row's visibility must follow whether a line is expected.
        QCOMPARE(row->isVisible(), !line.isEmpty());
        if (!line.isEmpty())
            QCOMPARE(testing::find<QLabel>(form, QStringLiteral("marginLine"))->text(), line);
    }

    void cancelledScanKeepsTheBarcode()
    {
        // Even with the camera disallowed the ScanScreen still opens, as the wait below shows.
        ScanScreen::cameraAllowed = false;
        ProductFormScreen *form = open(QStringLiteral("accessory"));
        set(form, "barcode", QStringLiteral("8901234"));
        testing::find<QAbstractButton>(form, QStringLiteral("scanBarcode"))->click();
        QVERIFY(testing::waitUntil([&] { return qobject_cast<ScanScreen *>(navigator->top()); }));
        // Leaves the scan without a result.
        navigator->back();
        QVERIFY(testing::waitUntil([&] { return navigator->top() == form; }));
        // Lets any handling of the return run before the field is read, so a late clearing of the
        // barcode would show.
        QCoreApplication::processEvents();
        QCOMPARE(field(form, "barcode")->text(), QStringLiteral("8901234"));
    }
};

// QTEST_MAIN creates the application and runs every private slot as a test, calling init before
// each one and running marginLine once per data row.
QTEST_MAIN(TestProductForm)
#include "tst_product_form.moc"
