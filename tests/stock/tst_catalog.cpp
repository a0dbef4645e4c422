// The accessory catalog over real HTTP: picking with the price dialog, the filters, the import
// request in the order chosen, its notice (a reply without "added" counts 0), and the import
// sent once while it runs.

#include "base/format.h"
#include "components/decimal_field.h"
#include "components/drop.h"
#include "kit/paged_list.h"
#include "screens/catalog/catalog_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using fake::Reply;

namespace {

// One page of three catalog items: item 1 has an added_product_id, so it reads as already in the
// shop's products; item 2 has a null one, so it can be picked; item 3 has an empty brand_name and
// no brand, so its title is the bare name. "last_page": 1 keeps the list to this single page.
json::value catalogPage()
{
    return json::parse(QStringLiteral(R"({"data": [
        {"id": 1, "name": "Airdopes 141", "brand": {"name": "boAt"}, "mrp": 4490,
         "category": "earphones", "gst_percent": 18, "hsn": "8518", "added_product_id": 301},
        {"id": 2, "name": "Airdopes 161", "brand": {"name": "boAt"}, "mrp": 2990,
         "category": "earphones", "gst_percent": 18, "hsn": "8518", "added_product_id": null},
        {"id": 3, "name": "Tempered Glass", "brand_name": "", "mrp": 499, "category": "cover",
         "gst_percent": 18, "hsn": "3926"}
    ], "last_page": 1})"));
}

// Scans every top-level widget for a visible one with this object name. It gives null when none is
// visible, and also when the match is not a QDialog, because qobject_cast fails.
QDialog *visible(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return qobject_cast<QDialog *>(w);
    return nullptr;
}

QDialog *waitDialog()
{
    QDialog *d = nullptr;
    // The lambda stores each lookup in d, so a wait that times out leaves d null and the caller's
    // QVERIFY(d) fails.
    testing::waitUntil([&] { return (d = visible(QStringLiteral("priceDialog"))) != nullptr; });
    return d;
}

QLineEdit *input(QWidget *root, const char *name)
{
    // Finds the named field first, then the QLineEdit inside it, so tests type into the field's
    // own editor rather than into the wrapper.
    return root->findChild<QWidget *>(QString::fromLatin1(name))->findChild<QLineEdit *>();
}

} // namespace

// Each slot starts from init(), which resets the fake server in env, so routes and request logs
// never carry over between tests.
class TestCatalog : public QObject {
    Q_OBJECT
    testing::Env env;

    CatalogScreen *open()
    {
        // The route is registered before the screen is pushed, so the screen's first fetch already
        // gets the three-item page.
        env->server.on("GET", "/catalog", Reply::json(catalogPage()));
        auto *navigator = new nav::Navigator();
        auto *screen = new CatalogScreen();
        navigator->push(screen);
        testing::showInWindow(navigator, 1366, 820);
        // Waits for all three items of catalogPage to load, so row() can index them right away.
        testing::waitUntil([screen] { return screen->list()->items().size() == 3; });
        return screen;
    }

    static QWidget *row(CatalogScreen *s, int index)
    {
        // Rows are found by object name in widget order; value() gives null for an index past the
        // end.
        return s->list()->findChildren<QWidget *>(QStringLiteral("catalogRow")).value(index);
    }

    // Picks the row through the dialog, with the prices typed (nullopt: as the dialog starts).
    static void pick(CatalogScreen *s, int index, std::optional<QString> sale = {},
                     std::optional<QString> cost = {})
    {
        QTest::mouseClick(row(s, index), Qt::LeftButton);
        QDialog *d = waitDialog();
        QVERIFY(d);
        if (sale)
            input(d, "salePrice")->setText(*sale);
        if (cost)
            input(d, "purchasePrice")->setText(*cost);
        // The dialog should close on select; the wait then proves the prices were accepted, since
        // a rejected price keeps it open.
        d->findChild<QPushButton *>(QStringLiteral("priceSelect"))->click();
        QVERIFY(testing::waitUntil([] { return !visible(QStringLiteral("priceDialog")); }));
    }

private Q_SLOTS:
    void init()
    {
        env->reset();
        // The role and Meta::data are static, so they are set again before every slot. The
        // category labels map "cover" to "Back cover", which the subtitles and the category filter
        // show.
        Shop::role = QStringLiteral("owner");
        Meta::data = json::parse(QStringLiteral(R"({
            "brands": [{"id": 11, "name": "boAt"}],
            "accessory_categories": [{"key": "earphones", "label": "Earphones"},
                                     {"key": "cover", "label": "Back cover"}]})"))
                         .as_object();
    }

    void rows()
    {
        CatalogScreen *s = open();
        // The title joins the brand's name and the item name, so "boAt" plus "Airdopes 141".
        QCOMPARE(row(s, 0)->findChild<QLabel *>("catalogTitle")->text(),
                 QStringLiteral("boAt Airdopes 141"));
        QCOMPARE(row(s, 0)->findChild<QLabel *>("catalogSubtitle")->text(),
                 QStringLiteral("Already in your products"));
        // An item already in the products gets no checkbox, only the "Already in your products"
        // subtitle.
        QVERIFY(!row(s, 0)->findChild<QCheckBox *>());
        QCOMPARE(row(s, 2)->findChild<QLabel *>("catalogTitle")->text(),
                 QStringLiteral("Tempered Glass"));
        QCOMPARE(row(s, 2)->findChild<QLabel *>("catalogSubtitle")->text(),
                 QStringLiteral("MRP ₹499.00 · Back cover"));
        // An item the shop has cannot be picked.
        QTest::mouseClick(row(s, 0), Qt::LeftButton);
        // Lets a dialog that might open get shown before its absence is checked.
        QCoreApplication::processEvents();
        QVERIFY(!visible(QStringLiteral("priceDialog")));
        QVERIFY(s->picked().isEmpty());
        QVERIFY(!s->importButton()->isVisible());
    }

    void pickCancelSelectAndUnpick()
    {
        CatalogScreen *s = open();
        QTest::mouseClick(row(s, 1), Qt::LeftButton);
        QDialog *d = waitDialog();
        QVERIFY(d);
        // The sale price starts at the item's MRP, 2990, while the purchase price starts empty.
        QCOMPARE(input(d, "salePrice")->text(), QStringLiteral("2990"));
        QCOMPARE(input(d, "purchasePrice")->text(), QString());
        QCOMPARE(d->findChild<QLabel *>(QStringLiteral("priceLine"))->text(),
                 QStringLiteral("MRP ₹2,990.00 · GST 18% · HSN 8518"));
        d->findChild<QPushButton *>(QStringLiteral("priceCancel"))->click();
        QVERIFY(testing::waitUntil([] { return !visible(QStringLiteral("priceDialog")); }));
        QVERIFY(s->picked().isEmpty());

        pick(s, 1, QStringLiteral("2799"));
        QVERIFY(row(s, 1)->findChild<QCheckBox *>()->isChecked());
        QCOMPARE(row(s, 1)->findChild<QLabel *>("catalogSubtitle")->text(),
                 QStringLiteral("MRP ₹2,990.00 · Earphones · selling at ₹2,799.00"));
        QVERIFY(s->importButton()->isVisible());
        QCOMPARE(s->importButton()->text(), QStringLiteral("Add 1 to my products"));
        // Ticking it again drops it at once, without a dialog.
        row(s, 1)->findChild<QCheckBox *>()->click();
        QCoreApplication::processEvents();
        QVERIFY(!visible(QStringLiteral("priceDialog")));
        QVERIFY(s->picked().isEmpty());
        QVERIFY(!row(s, 1)->findChild<QCheckBox *>()->isChecked());
        QVERIFY(!s->importButton()->isVisible());
    }

    void pricesWithCommasAnswerEnterANumber()
    {
        CatalogScreen *s = open();
        QTest::mouseClick(row(s, 1), Qt::LeftButton);
        QDialog *d = waitDialog();
        input(d, "purchasePrice")->setText(QStringLiteral("1,950"));
        // "1,950" is not accepted as a number: the dialog stays open with the field's notANumber
        // error, and nothing is picked.
        d->findChild<QPushButton *>(QStringLiteral("priceSelect"))->click();
        QCoreApplication::processEvents();
        QVERIFY(d->isVisible());
        QCOMPARE(d->findChild<DecimalField *>(QStringLiteral("purchasePrice"))->errorText(),
                 DecimalField::notANumber);
        QVERIFY(s->picked().isEmpty());
        d->findChild<QPushButton *>(QStringLiteral("priceCancel"))->click();
    }

    void importSendsTheSelectionOnce()
    {
        CatalogScreen *s = open();
        pick(s, 2, QString(), QStringLiteral("40")); // no sale price
        pick(s, 1, std::nullopt, QStringLiteral("1950.5"));
        QCOMPARE(s->importButton()->text(), QStringLiteral("Add 2 to my products"));
        // The gate holds the reply until release(), so the screen can be checked mid-import.
        // "added" is an array of two ids and "skipped_already_added" has one, which gives "Added 2
        // …, 1 already added".
        fake::Gate gate = env->server.hold("POST", "/catalog/import",
                                           Reply::json(json::parse(QStringLiteral(
                                               R"({"added":[3,2],"skipped_already_added":[9]})"))));
        env->server.clearLog();
        s->importButton()->click();
        QVERIFY(gate.waitForArrival());
        QCOMPARE(s->importButton()->text(), QStringLiteral("Adding..."));
        QVERIFY(!s->importButton()->isEnabled());
        // A second import while the first is pending must send nothing; gate.arrived() == 1 checks
        // this.
        s->_import();
        gate.release();
        QCOMPARE(testing::waitForToast(s),
                 QStringLiteral("Added 2 accessories, 1 already added. Stock is 0 until you "
                                "purchase."));
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/catalog") == 1; }));
        QCOMPARE(gate.arrived(), 1);
        // Typed prices go out as JSON numbers: "40" becomes 40 and "1950.5" becomes 1950.5.
        QCOMPARE(QString::fromUtf8(gate.request(0).body),
                 QStringLiteral(R"({"items":[{"catalog_item_id":3,"purchase_price":40},)"
                                R"({"catalog_item_id":2,"sale_price":2990,)"
                                R"("purchase_price":1950.5}]})"));
        // A successful import empties the selection and hides the button.
        QVERIFY(s->picked().isEmpty());
        QVERIFY(!s->importButton()->isVisible());
    }

    // What the notice counts when the reply does not say it plainly: the items sent.
    void importReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice"); // "" for none: nothing more happens
        const QString two = QStringLiteral("Added 2 accessories. Stock is 0 until you purchase.");
        // When the count falls back, it is the two items picked in importReplies. A skipped count
        // of 0 adds no "already added" clause.
        QTest::newRow("no added") << 200 << QByteArray(R"({"skipped_already_added":0})") << two;
        QTest::newRow("added is null") << 200 << QByteArray(R"({"added":null})") << two;
        QTest::newRow("added is no number") << 200 << QByteArray(R"({"added":"some"})") << two;
        QTest::newRow("not a map") << 200 << QByteArray(R"(["ok"])") << two;
        // Numeric text counts as its number: "1" and "1" give "Added 1 accessories, 1 already
        // added".
        QTest::newRow("added as numeric text")
            << 200 << QByteArray(R"({"added":"1","skipped_already_added":"1"})")
            << "Added 1 accessories, 1 already added. Stock is 0 until you purchase.";
        QTest::newRow("added as 0") << 200 << QByteArray(R"({"added":0})")
                                    << "Added 0 accessories. Stock is 0 until you purchase.";
        // A 204 with no body shows no notice; importReplies then expects the selection kept and no
        // reload.
        QTest::newRow("an empty answer") << 204 << QByteArray() << "";
    }
    void importReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        // Registered before open() so the route is in place before any import is sent.
        env->server.on("POST", "/catalog/import", Reply::raw(status, body, "application/json"));
        CatalogScreen *s = open();
        pick(s, 1);
        pick(s, 2);
        env->server.clearLog();
        s->importButton()->click();
        if (notice.isEmpty()) {
            // With no toast to wait for, settle() lets the reply be handled before the checks.
            QVERIFY(testing::settle());
            QCOMPARE(testing::toastText(s), QString());
            // The selection stays, and the list is not read again.
            QCOMPARE(s->picked().size(), 2);
            QVERIFY(s->importButton()->isVisible());
            QCOMPARE(env->server.count("GET", "/catalog"), 0);
        } else {
            QCOMPARE(testing::waitForToast(s), notice);
            QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/catalog") == 1; }));
            QVERIFY(s->picked().isEmpty());
        }
        // Every case sends exactly one import request.
        QCOMPARE(env->server.count("POST", "/catalog/import"), 1);
    }

    void failedImportKeepsTheSelection()
    {
        // A 422 with field errors: a toast appears, the import ends, and the button comes back
        // enabled with the same count.
        env->server.on("POST", "/catalog/import",
                       Reply::json(json::parse(QStringLiteral(
                                       R"({"message":"Invalid","errors":{"items.0.sale_price":)"
                                       R"(["The sale price must be a number."]}})")),
                                   422));
        CatalogScreen *s = open();
        pick(s, 1);
        s->importButton()->click();
        QVERIFY(!testing::waitForToast(s).isEmpty());
        QVERIFY(testing::waitUntil([&] { return !s->isImporting(); }));
        QCOMPARE(s->picked().size(), 1);
        QVERIFY(s->importButton()->isEnabled());
        QCOMPARE(s->importButton()->text(), QStringLiteral("Add 1 to my products"));
    }

    void filtersKeepTheSelection()
    {
        CatalogScreen *s = open();
        pick(s, 1);
        env->server.clearLog();
        auto *category = testing::find<Drop>(s, QStringLiteral("categoryFilter"));
        const int i = category->combo()->findText(QStringLiteral("Back cover"));
        // setCurrentIndex() alone does not emit activated, which only fires on user choice, so the
        // test emits it to reach the screen's filter handler.
        category->combo()->setCurrentIndex(i);
        Q_EMIT category->combo()->activated(i);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/catalog") == 1; }));
        const fake::Request sent = env->server.requests("GET", "/catalog").first();
        QCOMPARE(sent.queryValue(QStringLiteral("category")), QStringLiteral("cover"));
        QVERIFY(!sent.hasQuery(QStringLiteral("brand_id")));
        // A filter change starts over at page 1, and the brand filter that was never set sends no
        // brand_id.
        QCOMPARE(sent.queryValue(QStringLiteral("page")), QStringLiteral("1"));
        QCOMPARE(s->picked().size(), 1);
        QCOMPARE(s->importButton()->text(), QStringLiteral("Add 1 to my products"));
        // "All categories" sends no category again.
        env->server.clearLog();
        // Index 0 is the "All categories" entry.
        category->combo()->setCurrentIndex(0);
        Q_EMIT category->combo()->activated(0);
        QVERIFY(testing::waitUntil([&] { return env->server.count("GET", "/catalog") == 1; }));
        QVERIFY(
            !env->server.requests("GET", "/catalog").first().hasQuery(QStringLiteral("category")));
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn, with init() before each
// one.
QTEST_MAIN(TestCatalog)
#include "tst_catalog.moc"
