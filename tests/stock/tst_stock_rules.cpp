// The stock rules every stock screen shares (out, low, in; values; the detail's pricing and
// bar), the product form's request, the adjustment, the walk's page reading, the summary's
// figures, the history rows and the catalog import.

#include "base/format.h"
#include "screens/catalog/data/catalog_data.h"
#include "screens/products/data/product_draft.h"
#include "screens/products/data/product_pages.h"
#include "screens/products/data/product_record.h"
#include "screens/stock/data/movements.h"
#include "screens/stock/data/stock_summary.h"
#include "session/meta.h"

#include <QtTest>

using products::StockState;

// Drives the stock and product helpers through Qt Test: each X_data slot fills a table of rows,
// and the matching slot runs once per row. Records are built from JSON text with rec, and numbers
// are compared directly. JSON bodies are compared through their serialized text, so key order is
// part of what is checked. The one shared state is Meta::data, which init clears before every
// slot, so only catalogTexts sees the category labels it sets. The metatype declaration is what
// lets StockState be a QTest column type.
Q_DECLARE_METATYPE(StockState)

namespace {

// Parses JSON text and returns the object, or an empty object when the text parses to anything
// else, so rows can feed literal records straight to the helpers.
json::object rec(const QString &jsonText)
{
    const json::value v = json::parse(jsonText);
    return v.is_object() ? v.get_object() : json::object{};
}

// Serializes a value to compact JSON text; comparing these strings checks both the values and the
// order of the keys.
QString text(const json::value &v)
{
    return QString::fromUtf8(json::serialize(v));
}

} // namespace

class TestStockRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function; resetting Meta::data keeps catalogTexts' category labels
    // from reaching other tests, whatever order they run in.
    void init() { Meta::data = {}; }

    // ---- Stock state ----

    void state_data()
    {
        // The rows fix the order of the rules. A quantity of zero or less, or a missing or
        // unreadable one, is out before any low mark is looked at. After that, a quantity at or
        // below low_stock_alert, or a boolean true low_stock, makes the product low. So 3 at alert
        // 3 is low, but 3 at alert 2 is in stock unless marked.
        QTest::addColumn<QString>("product");
        QTest::addColumn<StockState>("state");
        QTest::addColumn<bool>("low");
        QTest::newRow("0 is out, also when marked low")
            << R"({"stock_qty":0,"low_stock":true})" << StockState::Out << false;
        QTest::newRow("negative is out") << R"({"stock_qty":-2})" << StockState::Out << false;
        QTest::newRow("missing quantity is out") << R"({})" << StockState::Out << false;
        QTest::newRow("2 at alert 2 is low")
            << R"({"stock_qty":2,"low_stock_alert":2})" << StockState::Low << true;
        QTest::newRow("3 at alert 2 is in stock")
            << R"({"stock_qty":3,"low_stock_alert":2})" << StockState::In << false;
        QTest::newRow("3 at alert 2 marked low is low")
            << R"({"stock_qty":3,"low_stock_alert":2,"low_stock":true})" << StockState::Low << true;
        QTest::newRow("3 at alert 3 is low")
            << R"({"stock_qty":3,"low_stock_alert":3})" << StockState::Low << true;
        QTest::newRow("5 at alert 2 marked low is low")
            << R"({"stock_qty":5,"low_stock_alert":2,"low_stock":true})" << StockState::Low << true;
        QTest::newRow("no alert level: only the mark makes it low")
            << R"({"stock_qty":1})" << StockState::In << false;
        // Only a JSON boolean counts as the low mark, while numeric strings for quantity and alert
        // are read as numbers.
        QTest::newRow("the text true is no mark")
            << R"({"stock_qty":5,"low_stock_alert":2,"low_stock":"true"})" << StockState::In
            << false;
        QTest::newRow("quantity as text counts")
            << R"({"stock_qty":"5","low_stock_alert":"5"})" << StockState::Low << true;
        QTest::newRow("unreadable quantity is out")
            << R"({"stock_qty":"many"})" << StockState::Out << false;
    }
    void state()
    {
        QFETCH(QString, product);
        QFETCH(StockState, state);
        QFETCH(bool, low);
        const json::object p = rec(product);
        // isOut must agree with stateOf on every row, and isLow holds only for the Low state.
        QCOMPARE(products::stateOf(p), state);
        QCOMPARE(products::isLow(p), low);
        QCOMPARE(products::isOut(p), state == StockState::Out);
    }

    void stateTexts()
    {
        QCOMPARE(products::stateText(StockState::Out), QStringLiteral("Out of stock"));
        QCOMPARE(products::stateText(StockState::Low), QStringLiteral("Low stock"));
        QCOMPARE(products::stateText(StockState::In), QStringLiteral("In stock"));
    }

    void values_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("atCost");
        QTest::addColumn<double>("atSale");
        // valueOf is quantity times purchase price and is used for sorting, so 3 x 100 gives 300;
        // valueAtSale uses sale_price, so 3 x 150 gives 450.
        QTest::newRow("in stock") << R"({"stock_qty":3,"purchase_price":100,"sale_price":150})"
                                  << 300.0 << 300.0 << 450.0;
        // At -2 units the sort value is -2 x 100 = -200, while both shown values are held at 0.
        QTest::newRow("negative quantity: the sort value goes below 0, shown values are 0")
            << R"({"stock_qty":-2,"purchase_price":100,"sale_price":150})" << -200.0 << 0.0 << 0.0;
        // A missing purchase price counts as 0, and the sale price text 99.5 is read as a number:
        // 4 x 99.5 = 398.
        QTest::newRow("no cost") << R"({"stock_qty":4,"sale_price":"99.5"})" << 0.0 << 0.0 << 398.0;
    }
    void values()
    {
        QFETCH(QString, product);
        QFETCH(double, value);
        QFETCH(double, atCost);
        QFETCH(double, atSale);
        const json::object p = rec(product);
        QCOMPARE(products::valueOf(p), value);
        QCOMPARE(products::valueAtCost(p), atCost);
        QCOMPARE(products::valueAtSale(p), atSale);
    }

    void activeAndType()
    {
        // A product is inactive only when active is the JSON boolean false; a missing key, the
        // string false or the number 0 all leave it active.
        QVERIFY(products::isActiveProduct(rec(R"({})")));
        QVERIFY(products::isActiveProduct(rec(R"({"active":"false"})")));
        QVERIFY(products::isActiveProduct(rec(R"({"active":0})")));
        QVERIFY(!products::isActiveProduct(rec(R"({"active":false})")));
        // The type match is exact and case-sensitive, and a missing type is not mobile.
        QVERIFY(products::isMobile(rec(R"({"type":"mobile"})")));
        QVERIFY(!products::isMobile(rec(R"({"type":"Mobile"})")));
        QVERIFY(!products::isMobile(rec(R"({})")));
    }

    void quantityText_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("shown");
        // Whole numbers drop the decimal point, negative zero shows as 0, and large values are
        // written in full rather than in exponent form.
        QTest::newRow("4.0") << 4.0 << "4";
        QTest::newRow("2.5") << 2.5 << "2.5";
        QTest::newRow("-2") << -2.0 << "-2";
        QTest::newRow("-0") << -0.0 << "0";
        QTest::newRow("large, never an exponent") << 12345678901.0 << "12345678901";
        QTest::newRow("0.125") << 0.125 << "0.125";
    }
    void quantityText()
    {
        QFETCH(double, qty);
        QFETCH(QString, shown);
        QCOMPARE(products::qtyText(qty), shown);
    }

    // ---- The detail's figures ----

    void barFill_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<double>("alert");
        QTest::addColumn<double>("fill");
        // The rows fit a bar that is full at three times the alert level, so 6 fills alert 2 and 3
        // fills half of it. Without a positive alert the bar is full at 10 units. Anything above
        // full is held at 1, and a negative quantity gives 0.
        QTest::newRow("6 at alert 2 is full") << 6.0 << 2.0 << 1.0;
        QTest::newRow("3 at alert 2 is half") << 3.0 << 2.0 << 0.5;
        QTest::newRow("5 without alert is half") << 5.0 << 0.0 << 0.5;
        QTest::newRow("20 without alert is held at full") << 20.0 << 0.0 << 1.0;
        QTest::newRow("negative is empty") << -4.0 << 2.0 << 0.0;
        QTest::newRow("negative alert counts as none") << 5.0 << -1.0 << 0.5;
    }
    void barFill()
    {
        QFETCH(double, qty);
        QFETCH(double, alert);
        QFETCH(double, fill);
        QCOMPARE(products::barFill(qty, alert), fill);
    }

    void pricing_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<double>("beforeGst");
        QTest::addColumn<double>("margin");
        QTest::addColumn<QString>("onCost");
        QTest::addColumn<int>("belowMrp");
        // beforeGst divides the sale price by 1 plus the GST rate: 11800 / 1.18 = 10000. margin is
        // that less the purchase price, 1000. marginOnCost is the margin as a percent of cost:
        // 1000 / 9000 = 11.1.
        QTest::newRow("11,800 at 18 % over 9,000")
            << R"({"sale_price":11800,"gst_percent":18,"purchase_price":9000})" << 10000.0 << 1000.0
            << "11.1" << 0;
        // 1000 / 1.18 = 847.46; less 900 leaves a loss of 52.54, which is -5.8 percent of cost.
        QTest::newRow("1,000 at 18 % over 900: a loss")
            << R"({"sale_price":1000,"gst_percent":18,"purchase_price":900})" << 847.46 << -52.54
            << "-5.8" << 0;
        QTest::newRow("no GST") << R"({"sale_price":500,"purchase_price":400})" << 500.0 << 100.0
                                << "25.0" << 0;
        // With no purchase price the whole price before GST is margin, and marginOnCost reads 0.0.
        QTest::newRow("no cost: no margin on cost")
            << R"({"sale_price":500,"gst_percent":0})" << 500.0 << 500.0 << "0.0" << 0;
        // belowMrp is the discount from MRP in percent: (13999 - 12999) / 13999 = 7.14, compared
        // after rounding as 7. An MRP at or below the sale price gives 0.
        QTest::newRow("7 % below an MRP of 13,999")
            << R"({"sale_price":12999,"mrp":13999})" << 12999.0 << 12999.0 << "0.0" << 7;
        QTest::newRow("MRP equal to the sale price")
            << R"({"sale_price":12999,"mrp":12999})" << 12999.0 << 12999.0 << "0.0" << 0;
        QTest::newRow("MRP below the sale price")
            << R"({"sale_price":12999,"mrp":9999})" << 12999.0 << 12999.0 << "0.0" << 0;
        QTest::newRow("numbers as text")
            << R"({"sale_price":"11800","gst_percent":"18","purchase_price":"9000"})" << 10000.0
            << 1000.0 << "11.1" << 0;
    }
    void pricing()
    {
        QFETCH(QString, product);
        QFETCH(double, beforeGst);
        QFETCH(double, margin);
        QFETCH(QString, onCost);
        QFETCH(int, belowMrp);
        const products::Pricing p = products::pricingOf(rec(product));
        // Money figures are compared in hundredths after rounding, so tiny floating-point
        // differences left by the division do not fail a row.
        QCOMPARE(qRound(p.beforeGst * 100), qRound(beforeGst * 100));
        QCOMPARE(qRound(p.margin * 100), qRound(margin * 100));
        QCOMPARE(QString::number(p.marginOnCost, 'f', 1), onCost);
        QCOMPARE(qRound(p.belowMrp), belowMrp);
    }

    // ---- The product form ----

    void draftStart_data()
    {
        // Each row gives the type and record passed to ProductDraft::from and the values the draft
        // must start with; brand is the serialized brandId, null when there is none.
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("product"); // "" for a new product
        QTest::addColumn<QString>("hsn");
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<double>("gst");
        QTest::addColumn<QString>("brand");
        // A new mobile starts with the HSN 8517, a low stock alert of 2, condition new and 18
        // percent GST. A new accessory gets no HSN, and an empty type is handled as mobile.
        QTest::newRow("new mobile") << "mobile"
                                    << ""
                                    << "8517"
                                    << "2"
                                    << "new" << 18.0 << "null";
        QTest::newRow("new accessory") << "accessory"
                                       << ""
                                       << ""
                                       << "2"
                                       << "new" << 18.0 << "null";
        QTest::newRow("empty type is a mobile") << ""
                                                << ""
                                                << "8517"
                                                << "2"
                                                << "new" << 18.0 << "null";
        QTest::newRow("edit keeps the record")
            << "mobile"
            << R"({"id":7,"hsn":"85171300","low_stock_alert":4,"condition":"used",)"
               R"("gst_percent":12,"brand_id":3})"
            << "85171300"
            << "4"
            << "used" << 12.0 << "3";
        // brand_id can come from the nested brand object's id, and an empty condition falls back
        // to new.
        QTest::newRow("brand from the brand map, empty condition is new")
            << "mobile"
            << R"({"id":7,"brand":{"id":5,"name":"Vivo"},"condition":""})"
            << ""
            << ""
            << "new" << 18.0 << "5";
        // A numeric string brand_id becomes that number, and a non-numeric one gives null.
        QTest::newRow("brand id as text is taken as a number") << "mobile"
                                                               << R"({"id":7,"brand_id":"9"})"
                                                               << ""
                                                               << ""
                                                               << "new" << 18.0 << "9";
        QTest::newRow("a brand id that is no number is no brand")
            << "mobile"
            << R"({"id":7,"brand_id":"samsung"})"
            << ""
            << ""
            << "new" << 18.0 << "null";
        // A gst_percent key holding null is treated like a missing one and gives 18.
        QTest::newRow("GST present but null is 18") << "accessory"
                                                    << R"({"id":7,"gst_percent":null})"
                                                    << ""
                                                    << ""
                                                    << "new" << 18.0 << "null";
    }
    void draftStart()
    {
        QFETCH(QString, type);
        QFETCH(QString, product);
        QFETCH(QString, hsn);
        QFETCH(QString, alert);
        QFETCH(QString, condition);
        QFETCH(double, gst);
        QFETCH(QString, brand);
        // An empty product column means a new product, so std::nullopt is passed instead of a
        // record.
        const auto d = products::ProductDraft::from(
            type, product.isEmpty() ? std::nullopt : std::optional<json::object>(rec(product)));
        QCOMPARE(d.text(QStringLiteral("hsn")), hsn);
        QCOMPARE(d.text(QStringLiteral("low_stock_alert")), alert);
        QCOMPARE(d.condition, condition);
        QCOMPARE(d.gstPercent, gst);
        QCOMPARE(text(d.brandId), brand);
    }

    void typeSwitchAndHsn()
    {
        // setType fills the mobile HSN only when the current HSN is blank after trimming.
        // Switching to accessory never clears it, so 8517 stays after the switch back.
        auto d = products::ProductDraft::from(QStringLiteral("accessory"), std::nullopt);
        QCOMPARE(d.text(QStringLiteral("hsn")), QString());
        d.setType(QStringLiteral("mobile"));
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("8517"));
        d.setType(QStringLiteral("accessory"));
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("8517"));
        // A cleared HSN is filled again by a switch back to mobile; a typed one is kept.
        d.texts[QStringLiteral("hsn")] = QStringLiteral("  ");
        d.setType(QStringLiteral("mobile"));
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("8517"));
        d.texts[QStringLiteral("hsn")] = QStringLiteral("8518");
        d.setType(QStringLiteral("mobile"));
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("8518"));
    }

    void categoryDefaults()
    {
        // Categories give their HSN and gst_percent either as numbers or as text; setCategory
        // stores the HSN as text and the GST as a number.
        const json::array categories =
            json::parse(QStringLiteral(
                            R"([{"key":"charger","label":"Charger","hsn":8504,"gst_percent":18},
                {"key":"cover","label":"Cover","hsn":"3926","gst_percent":"12"},
                {"key":"other","label":"Other"}])"))
                .get_array();
        auto d = products::ProductDraft::from(QStringLiteral("accessory"), std::nullopt);
        // The GST is set to 28 first, so the check shows the category's 12 replacing it.
        d.gstPercent = 28;
        d.setCategory(QStringLiteral("cover"), categories);
        QCOMPARE(*d.category, QStringLiteral("cover"));
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("3926"));
        QCOMPARE(d.gstPercent, 12.0);
        d.setCategory(QStringLiteral("charger"), categories);
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("8504"));
        QCOMPARE(d.gstPercent, 18.0);
        // A category without codes, or one not in the list, leaves them.
        d.setCategory(QStringLiteral("other"), categories);
        QCOMPARE(d.text(QStringLiteral("hsn")), QStringLiteral("8504"));
        QCOMPARE(d.gstPercent, 18.0);
        // An unknown key is still stored as the category, even though it brings no defaults.
        d.setCategory(QStringLiteral("unknown"), categories);
        QCOMPARE(*d.category, QStringLiteral("unknown"));
        QCOMPARE(d.gstPercent, 18.0);
        // An empty condition resets to new and a nullopt GST resets to 18, the same defaults a new
        // draft starts with.
        d.setCondition(QString());
        QCOMPARE(d.condition, QStringLiteral("new"));
        d.setGst(std::nullopt);
        QCOMPARE(d.gstPercent, 18.0);
    }

    void marginLine_data()
    {
        QTest::addColumn<QString>("cost");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<double>("gst");
        QTest::addColumn<QString>("line"); // "" for none
        QTest::addColumn<bool>("loss");
        // The margin line works on the price before GST: 11800 / 1.18 = 10000, less 9000 gives
        // 1000 per unit, which is 11.1 percent of cost. Amounts carry the rupee sign, thousands
        // separators and two decimals.
        QTest::newRow("margin") << "9000"
                                << "11800" << 18.0 << "Margin ₹1,000.00 per unit (11.1%)" << false;
        // With a cost of 12000, the price before GST of 10000 is 2000 short, so the loss wording
        // is used and loss is set.
        QTest::newRow("loss") << "12000"
                              << "11800" << 18.0
                              << "Loss of ₹2,000.00 per unit: sale price before GST is below cost"
                              << true;
        // Spaces around the cost are trimmed: 1000 - 800 = 200, which is 25 percent of 800.
        QTest::newRow("no GST") << " 800 "
                                << "1000" << 0.0 << "Margin ₹200.00 per unit (25.0%)" << false;
        // No line is shown for an empty cost, a cost of 0, or a cost written with a comma, which
        // does not parse as a number.
        QTest::newRow("no cost: no line") << ""
                                          << "11800" << 18.0 << "" << false;
        QTest::newRow("cost 0: no line") << "0"
                                         << "11800" << 18.0 << "" << false;
        QTest::newRow("commas do not read") << "9,000"
                                            << "11800" << 18.0 << "" << false;
    }
    void marginLine()
    {
        QFETCH(QString, cost);
        QFETCH(QString, sale);
        QFETCH(double, gst);
        QFETCH(QString, line);
        QFETCH(bool, loss);
        // Every row starts from a new mobile draft; only the cost, the sale text and the GST
        // change.
        auto d = products::ProductDraft::from(QStringLiteral("mobile"), std::nullopt);
        d.texts[QStringLiteral("purchase_price")] = cost;
        d.texts[QStringLiteral("sale_price")] = sale;
        d.gstPercent = gst;
        const products::MarginLine m = d.margin();
        QCOMPARE(m.shown, !line.isEmpty());
        QCOMPARE(m.text, line);
        QCOMPARE(m.loss, loss);
    }

    void body_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>("typed"); // key=value
        QTest::addColumn<QString>("sent");
        // A new product sends the fields that hold a value, plus its defaults: type, condition,
        // gst_percent, the mobile HSN and low_stock_alert. Numeric fields go out as JSON numbers.
        QTest::newRow("new mobile with a name and a sale price")
            << "mobile"
            << "" << QStringList{"name=Galaxy A55", "sale_price=39999"}
            << R"({"type":"mobile","condition":"new","gst_percent":18,"name":"Galaxy A55",)"
               R"("hsn":"8517","sale_price":39999,"low_stock_alert":2})";
        // This row fixes the key order: type, brand_id, condition, gst_percent, category, then
        // name, variant, color, hsn, purchase_price, sale_price, mrp, low_stock_alert and barcode.
        // Text fields are trimmed, and 85.5 keeps its decimals.
        QTest::newRow("every key in its order, blanks trimmed, decimals kept")
            << "accessory"
            << "" << QStringList{"name= Type-C Cable ",
                                 "variant=1m",
                                 "color=White",
                                 "hsn=8544",
                                 "purchase_price=85.5",
                                 "sale_price=249",
                                 "mrp=299",
                                 "low_stock_alert=10",
                                 "barcode=8901234500012"}
            << R"({"type":"accessory","condition":"new","gst_percent":18,"name":"Type-C Cable",)"
               R"("variant":"1m","color":"White","hsn":"8544","purchase_price":85.5,)"
               R"("sale_price":249,"mrp":299,"low_stock_alert":10,"barcode":"8901234500012"})";
        // On an edit, a field that had a value in the record and is now blank, or only spaces, is
        // sent as null.
        QTest::newRow("an edit sends a cleared field as null")
            << "mobile"
            << R"({"id":7,"name":"iPhone 15","variant":"128GB","color":"Black","mrp":79900,)"
               R"("sale_price":69900,"brand_id":2,"gst_percent":18,"hsn":"8517"})"
            << QStringList{"color=", "mrp= "}
            << R"({"type":"mobile","brand_id":2,"condition":"new","gst_percent":18,)"
               R"("name":"iPhone 15","variant":"128GB","color":null,"hsn":"8517",)"
               R"("sale_price":69900,"mrp":null})";
        // A field that was already empty in the record and stays empty is left out rather than
        // sent as null.
        QTest::newRow("an edit leaves out what was empty before")
            << "accessory"
            << R"({"id":7,"name":"Cover","category":"cover"})" << QStringList{"sale_price=199"}
            << R"({"type":"accessory","condition":"new","gst_percent":18,"category":"cover",)"
               R"("name":"Cover","sale_price":199})";
        QTest::newRow("a mobile's barcode of the record goes out")
            << "mobile"
            << R"({"id":7,"name":"Nord","barcode":"123"})" << QStringList{}
            << R"({"type":"mobile","condition":"new","gst_percent":18,"name":"Nord",)"
               R"("barcode":"123"})";
        // A mobile's body drops the record's category but keeps its gst_percent of 12.
        QTest::newRow("a mobile sends no category")
            << "mobile"
            << R"({"id":7,"name":"Nord","category":"cover","gst_percent":12})" << QStringList{}
            << R"({"type":"mobile","condition":"new","gst_percent":12,"name":"Nord"})";
    }
    void body()
    {
        QFETCH(QString, type);
        QFETCH(QString, product);
        QFETCH(QStringList, typed);
        QFETCH(QString, sent);
        auto d = products::ProductDraft::from(
            type, product.isEmpty() ? std::nullopt : std::optional<json::object>(rec(product)));
        // Each typed entry is split at its first equals sign; section with no end field keeps the
        // rest, so a value may itself contain one.
        for (const QString &kv : typed)
            d.texts[kv.section(u'=', 0, 0)] = kv.section(u'=', 1);
        QCOMPARE(text(d.body()), sent);
    }

    void updateOrCreate()
    {
        // A draft is an update only when its record has an id; a record with just a name still
        // creates a product.
        QVERIFY(!products::ProductDraft::from(QStringLiteral("mobile"), std::nullopt).isUpdate());
        QVERIFY(!products::ProductDraft::from(QStringLiteral("mobile"), rec(R"({"name":"x"})"))
                     .isUpdate());
        const auto edit =
            products::ProductDraft::from(QStringLiteral("mobile"), rec(R"({"id":7})"));
        QVERIFY(edit.isUpdate());
        QCOMPARE(text(edit.productId()), QStringLiteral("7"));
    }

    void adjustBody_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<QString>("qty");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("sent"); // "" for nothing sent
        // Removing turns the trimmed quantity into a negative qty. The reason is trimmed into
        // notes, which is sent even when empty.
        QTest::newRow("remove 5 with blanks") << false << " 5 "
                                              << " damaged "
                                              << R"({"qty":-5,"notes":"damaged"})";
        QTest::newRow("add 3 without a reason") << true << "3"
                                                << ""
                                                << R"({"qty":3,"notes":""})";
        // Only a whole number above zero produces a body; letters, 0, negatives and decimals give
        // nothing, written here as an empty expected string.
        QTest::newRow("letters") << true << "abc"
                                 << "x"
                                 << "";
        QTest::newRow("zero") << true << "0"
                              << "x"
                              << "";
        QTest::newRow("negative") << true << "-2"
                                  << "x"
                                  << "";
        QTest::newRow("a decimal") << true << "1.5"
                                   << "x"
                                   << "";
    }
    void adjustBody()
    {
        QFETCH(bool, add);
        QFETCH(QString, qty);
        QFETCH(QString, reason);
        QFETCH(QString, sent);
        const auto body = products::adjustBody(add, qty, reason);
        // An empty optional maps to an empty string, matching the rows that expect nothing to be
        // sent.
        QCOMPARE(body ? text(*body) : QString(), sent);
    }

    // ---- Reading the product pages ----

    void pages_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<bool>("readable");
        // Without last_page the reply counts as a single page. last_page is read from a number or
        // numeric text and cut to a whole number, while unreadable text or null gives 0.
        QTest::newRow("no last_page: one page")
            << R"({"data":[{"id":1},{"id":2}]})" << true << 2 << 1 << true;
        QTest::newRow("last_page 3")
            << R"({"data":[{"id":1}],"last_page":3})" << true << 1 << 3 << true;
        QTest::newRow("last_page as text")
            << R"({"data":[],"last_page":"4"})" << true << 0 << 4 << true;
        QTest::newRow("last_page 2.9 is cut to 2")
            << R"({"data":[],"last_page":2.9})" << true << 0 << 2 << true;
        QTest::newRow("unreadable last_page is 0")
            << R"({"data":[],"last_page":"many"})" << true << 0 << 0 << true;
        QTest::newRow("null last_page is 0")
            << R"({"data":[],"last_page":null})" << true << 0 << 0 << true;
        // A reply that is itself a list is the only page, and entries that are not objects are
        // dropped, so four entries give two rows.
        QTest::newRow("a bare list is the only page")
            << R"([{"id":1},5,"x",{"id":2}])" << true << 2 << 1 << true;
        // A reply without data, including an empty reply, reads as an empty page that is still
        // readable.
        QTest::newRow("no data is an empty page") << R"({"total":0})" << true << 0 << 1 << true;
        QTest::newRow("an empty reply is an empty page") << "" << true << 0 << 1 << true;
        // In strict mode, a data value that is not a list, or a reply that is plain text, marks
        // the page unreadable. The non-strict read used by the summary accepts the same reply as
        // an empty page.
        QTest::newRow("data that is no list fails the list")
            << R"({"data":{"id":1}})" << true << 0 << 1 << false;
        QTest::newRow("a text fails the list") << R"("oops")" << true << 0 << 1 << false;
        QTest::newRow("the summary reads them as empty")
            << R"({"data":{"id":1}})" << false << 0 << 1 << true;
    }
    void pages()
    {
        QFETCH(QString, reply);
        QFETCH(bool, strict);
        QFETCH(int, rows);
        QFETCH(int, lastPage);
        QFETCH(bool, readable);
        const products::ProductPage page = products::readProductPage(json::parse(reply), strict);
        QCOMPARE(page.rows.size(), rows);
        QCOMPARE(page.lastPage, lastPage);
        QCOMPARE(page.readable, readable);
    }

    void pageCap()
    {
        // hasNextPage is true while the current page is below the last page, but the rows also
        // show a cap: page 19 of 50 has a next page and page 20 does not. A last page of 0 never
        // has one.
        QVERIFY(products::hasNextPage(1, 3));
        QVERIFY(!products::hasNextPage(3, 3));
        QVERIFY(products::hasNextPage(19, 50));
        QVERIFY(!products::hasNextPage(20, 50));
        QVERIFY(!products::hasNextPage(1, 0));
    }

    // ---- The stock summary ----

    void summaryOf()
    {
        // summaryOf unwraps an object under data, takes a bare object as it is, and turns a null
        // value or a list into an empty object.
        QCOMPARE(text(stock::summaryOf(json::parse(QStringLiteral(R"({"data":{"value":5}})")))),
                 QStringLiteral(R"({"value":5})"));
        QCOMPARE(text(stock::summaryOf(json::parse(QStringLiteral(R"({"value":5})")))),
                 QStringLiteral(R"({"value":5})"));
        QCOMPARE(text(stock::summaryOf(json::value())), QStringLiteral("{}"));
        QCOMPARE(text(stock::summaryOf(json::parse(QStringLiteral("[1]")))), QStringLiteral("{}"));
    }

    void summaryValue_data()
    {
        // valueAtCost comes from the first of value_at_cost, stock_value and value that holds
        // something other than null. If that key holds a number, the number is used and
        // valueFromServer is set. Otherwise the figure is computed from the products.
        QTest::addColumn<QString>("summary");
        QTest::addColumn<double>("valueAtCost");
        QTest::addColumn<bool>("fromServer");
        // The products below are worth 3 x 100 = 300 at cost.
        QTest::newRow("a number is shown, even when it differs")
            << R"({"value_at_cost":1234.5})" << 1234.5 << true;
        // value_at_cost holds text, so the search stops there and the computed 300 is used, even
        // though stock_value holds a number.
        QTest::newRow("a text is not used, the next key is not tried")
            << R"({"value_at_cost":"999","stock_value":777})" << 300.0 << false;
        QTest::newRow("stock_value next") << R"({"stock_value":777})" << 777.0 << true;
        // A null value_at_cost counts as absent, so the search moves on to the later keys.
        QTest::newRow("then value") << R"({"value_at_cost":null,"value":55})" << 55.0 << true;
        QTest::newRow("none: computed") << R"({})" << 300.0 << false;
    }
    void summaryValue()
    {
        QFETCH(QString, summary);
        QFETCH(double, valueAtCost);
        QFETCH(bool, fromServer);
        json::object loaded;
        // summarize takes one map with a summary key and a products key.
        loaded["summary"] = json::parse(summary);
        loaded["products"] = json::parse(QStringLiteral(
            R"([{"type":"mobile","stock_qty":3,"purchase_price":100,"sale_price":120}])"));
        const stock::SummaryFigures f = stock::summarize(loaded);
        QCOMPARE(f.valueAtCost, valueAtCost);
        QCOMPARE(f.valueFromServer, fromServer);
        // The sale value is always computed from the products, 3 x 120 = 360, and margin is that
        // less the value at cost, whichever source the value came from.
        QCOMPARE(f.saleValue, 360.0);
        QCOMPARE(f.margin, 360.0 - valueAtCost);
    }

    void summaryCounts()
    {
        json::object loaded;
        // An empty low_stock list from the server leaves summarize to build the restock list
        // itself.
        loaded["summary"] = json::parse(QStringLiteral(R"({"low_stock":[]})"));
        // Product 5 is inactive and the string is not a product, so both are skipped, leaving five
        // active products.
        loaded["products"] = json::parse(QStringLiteral(R"([
            {"id":1,"type":"mobile","stock_qty":2,"low_stock_alert":2,"purchase_price":100,"sale_price":150},
            {"id":2,"type":"mobile","stock_qty":0,"purchase_price":500},
            {"id":3,"type":"accessory","stock_qty":2.5,"purchase_price":10,"sale_price":20},
            {"id":4,"stock_qty":1,"purchase_price":1000,"sale_price":900},
            {"id":5,"type":"mobile","stock_qty":5,"purchase_price":100,"active":false},
            {"id":6,"type":"mobile","stock_qty":9,"low_stock_alert":3,"low_stock":true,"purchase_price":1},
            "not a product"])"));
        const stock::SummaryFigures f = stock::summarize(loaded);
        QCOMPARE(f.activeProducts, 5);
        QCOMPARE(f.healthy, 2); // 3 and 4
        QCOMPARE(f.low, 2);     // 1 and 6
        QCOMPARE(f.out, 1);     // 2
        // Mobile units are 2 + 0 + 9 = 11; accessory units are 2.5 + 1 = 3.5, because product 4
        // has no type.
        QCOMPARE(f.mobileUnits, 11.0);
        QCOMPARE(f.accessoryUnits, 3.5); // a type other than mobile, or none
        QCOMPARE(f.totalUnits, 14.5);
        // Value at cost is 2 x 100 + 0 + 2.5 x 10 + 1 x 1000 + 9 x 1 = 1234. Sale value is 300 +
        // 50 + 900 = 1250, with missing sale prices counting as 0, so the margin is 16.
        QCOMPARE(f.valueAtCost, 200 + 25 + 1000 + 9.0);
        QCOMPARE(f.saleValue, 300 + 50 + 900.0);
        QCOMPARE(f.margin, 1250 - 1234.0);
        // An empty list from the server: the low and out ones, in product order.
        QVERIFY(!f.restockFromServer);
        // Product 6 counts as low through its mark, even though 9 is above its alert of 3.
        QCOMPARE(f.restock.size(), 3);
        QCOMPARE(common::numOf(f.restock.at(0), "id"), 1.0);
        QCOMPARE(common::numOf(f.restock.at(1), "id"), 2.0);
        QCOMPARE(common::numOf(f.restock.at(2), "id"), 6.0);
        // The top list: in stock, by value at cost.
        QCOMPARE(f.top.size(), 4);
        // Out-of-stock product 2 is left out but the low ones stay, ordered from the highest value
        // at cost: 1000, 200, 25 and 9.
        QCOMPARE(common::numOf(f.top.at(0).product, "id"), 4.0);
        QCOMPARE(common::numOf(f.top.at(1).product, "id"), 1.0);
        QCOMPARE(common::numOf(f.top.at(2).product, "id"), 3.0);
        QCOMPARE(common::numOf(f.top.at(3).product, "id"), 6.0);
    }

    void summaryRestockFromServer()
    {
        json::object loaded;
        // The server's low_stock list is used with its non-object entries dropped, so three
        // entries give two restock rows.
        loaded["summary"] = json::parse(QStringLiteral(
            R"({"low_stock":[{"id":9,"stock_qty":1},3,{"id":8,"stock_qty":0}],"low_stock_list":[{"id":1}]})"));
        loaded["products"] = json::array{};
        stock::SummaryFigures f = stock::summarize(loaded);
        QVERIFY(f.restockFromServer);
        QCOMPARE(f.restock.size(), 2);
        // Only the first list present counts: an empty low_stock hides low_stock_list.
        loaded["summary"] = json::parse(
            QStringLiteral(R"({"low_stock":[],"low_stock_list":[{"id":1,"stock_qty":0}]})"));
        f = stock::summarize(loaded);
        QVERIFY(!f.restockFromServer);
        QVERIFY(f.restock.isEmpty());
        // A count where a list belongs counts as no list.
        loaded["summary"] = json::parse(QStringLiteral(R"({"low_stock":4})"));
        f = stock::summarize(loaded);
        QVERIFY(!f.restockFromServer);
        // With no products, every count is 0 and the top list is empty.
        QCOMPARE(f.activeProducts, 0);
        QCOMPARE(f.healthy + f.low + f.out, 0);
        QVERIFY(f.top.isEmpty());
    }

    void summaryShares_data()
    {
        QTest::addColumn<double>("units");
        QTest::addColumn<double>("total");
        QTest::addColumn<int>("percent");
        // percentOf rounds the share to a whole percent, half up, so 1 / 8 = 12.5 gives 13. A
        // total of 0 or below gives 0.
        QTest::newRow("2 of 3") << 2.0 << 3.0 << 67;
        QTest::newRow("1 of 3") << 1.0 << 3.0 << 33;
        QTest::newRow("half rounds up") << 1.0 << 8.0 << 13;
        QTest::newRow("none") << 0.0 << 0.0 << 0;
        QTest::newRow("negative total") << 2.0 << -1.0 << 0;
    }
    void summaryShares()
    {
        QFETCH(double, units);
        QFETCH(double, total);
        QFETCH(int, percent);
        QCOMPARE(stock::percentOf(stock::shareOf(units, total)), percent);
    }

    void summaryTexts()
    {
        // alertFigures cuts the quantity toward zero, 2.7 to 2 and -1.5 to -1. It reads a text
        // alert as a number and shows a missing alert as 0.
        QCOMPARE(stock::alertFigures(rec(R"({"stock_qty":2.7,"low_stock_alert":"5"})")),
                 QStringLiteral("2 / 5 alert"));
        QCOMPARE(stock::alertFigures(rec(R"({"stock_qty":-1.5})")), QStringLiteral("-1 / 0 alert"));
        // unitsText cuts 2.5 to 2 the same way.
        QCOMPARE(stock::unitsText(rec(R"({"stock_qty":2.5})")), QStringLiteral("2 units"));
        // valueShare is the part over the whole, 50 / 200 = 0.25. It is held at 1 when the part is
        // larger, and gives 0 when the whole is 0.
        QCOMPARE(stock::valueShare(50, 200), 0.25);
        QCOMPARE(stock::valueShare(500, 200), 1.0);
        QCOMPARE(stock::valueShare(50, 0), 0.0);
    }

    // ---- History rows ----

    void movement_data()
    {
        QTest::addColumn<QString>("movement");
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("qty");
        // A row is in when qty is 0 or more. The title comes from type or reason, with underscores
        // made spaces and the first letter a capital. The subtitle joins the formatted date, the
        // reference and the notes with a middle dot, skipping any that are missing.
        QTest::newRow("purchase in") << R"({"qty":5,"type":"purchase","date":"2024-03-05",)"
                                        R"("reference":"PB-12","notes":"from Ravi"})"
                                     << true << "Purchase"
                                     << "05 Mar 2024 · PB-12 · from Ravi"
                                     << "+5";
        // Zero shows without a sign, positive quantities get a plus, and text quantities are read
        // as numbers.
        QTest::newRow("0 is in, without a sign")
            << R"({"qty":0,"reason":"stock_check"})" << true << "Stock check"
            << ""
            << "0";
        QTest::newRow("1.5 has a plus")
            << R"({"qty":"1.5","type":"adjustment"})" << true << "Adjustment"
            << ""
            << "+1.5";
        // created_at supplies the date when there is no date key, and ref supplies the reference.
        // The date shows as a two-digit day, a short month and the year, and -2.0 loses its
        // decimal.
        QTest::newRow("-2.0 out, without decimals")
            << R"({"qty":-2.0,"type":"sale","created_at":"2024-04-01T10:00:00Z","ref":"INV-9"})"
            << false << "Sale"
            << "01 Apr 2024 · INV-9"
            << "-2";
        // With neither type nor reason, the title is empty.
        QTest::newRow("no type or reason: empty title") << R"({"qty":1})" << true << ""
                                                        << ""
                                                        << "+1";
    }
    void movement()
    {
        QFETCH(QString, movement);
        QFETCH(bool, in);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, qty);
        const stock::MovementRow row = stock::movementOf(rec(movement));
        QCOMPARE(row.in, in);
        QCOMPARE(row.title, title);
        QCOMPARE(row.subtitle, subtitle);
        QCOMPARE(row.qtyText, qty);
    }

    // ---- The catalog ----

    void importBody()
    {
        catalog::Selection s;
        // Each pick holds the catalog item, a sale price and a purchase price, with null where
        // none is given.
        s.add({rec(R"({"id":3,"name":"Cable"})"), json::value(249), json::value(85.5)});
        // This item's id is the text 1, yet contains(1) finds it, so ids are matched as numbers.
        s.add({rec(R"({"id":"1","name":"Glass"})"), json::value(), json::value(40)});
        s.add({rec(R"({"id":2,"name":"Cover"})"), json::value(199), json::value()});
        s.add({rec(R"({"id":4})"), json::value(), json::value()});
        // Removing id 4 drops the last pick, so it does not appear in the body.
        s.remove(4);
        QVERIFY(s.contains(1));
        // Items keep the order they were added in, catalog_item_id is numeric, and a null price is
        // left out of its item.
        QCOMPARE(
            text(s.importBody()),
            QStringLiteral(R"({"items":[{"catalog_item_id":3,"sale_price":249,)"
                           R"("purchase_price":85.5},{"catalog_item_id":1,)"
                           R"("purchase_price":40},{"catalog_item_id":2,"sale_price":199}]})"));
    }

    void importNotice_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("notice");
        // added and skipped_already_added may each be a list, whose length is used, or a count. A
        // skip count of 0, or a missing skip key, drops the already-added part.
        QTest::newRow("lists") << R"({"added":[1,2],"skipped_already_added":[3]})"
                               << "Added 2 accessories, 1 already added. Stock is 0 until you "
                                  "purchase.";
        QTest::newRow("counts") << R"({"added":2,"skipped_already_added":0})"
                                << "Added 2 accessories. Stock is 0 until you purchase.";
        QTest::newRow("no skipped key") << R"({"added":[1,2,3]})"
                                        << "Added 3 accessories. Stock is 0 until you purchase.";
        // When added is missing or is neither a list nor a count, or when the reply is not an
        // object, the notice falls back to the number of selected items passed in, 3 here.
        QTest::newRow("no added key: every selected item")
            << R"({"skipped_already_added":[1]})"
            << "Added 3 accessories, 1 already added. Stock is 0 until you purchase.";
        QTest::newRow("an unreadable added: every selected item")
            << R"({"added":{"n":2}})"
            << "Added 3 accessories. Stock is 0 until you purchase.";
        QTest::newRow("not a map: every selected item")
            << R"([1])"
            << "Added 3 accessories. Stock is 0 until you purchase.";
        QTest::newRow("empty reply: every selected item")
            << ""
            << "Added 3 accessories. Stock is 0 until you purchase.";
    }
    void importNotice()
    {
        QFETCH(QString, reply);
        QFETCH(QString, notice);
        QCOMPARE(catalog::importNotice(json::parse(reply), 3), notice);
    }

    void catalogTexts()
    {
        // Meta::data supplies the accessory category labels; init clears it again before the next
        // test.
        Meta::data = rec(R"({"accessory_categories":[{"key":"cover","label":"Back cover"}]})");
        const json::object item =
            rec(R"({"id":1,"name":"Clear Case","brand":{"name":"Spigen"},"mrp":999,)"
                R"("category":"cover","gst_percent":18,"hsn":"3926"})");
        // The title puts the nested brand name, or brand_name, before the name; an empty
        // brand_name adds nothing.
        QCOMPARE(catalog::itemTitle(item), QStringLiteral("Spigen Clear Case"));
        QCOMPARE(catalog::itemTitle(rec(R"({"name":"Glass","brand_name":""})")),
                 QStringLiteral("Glass"));
        QCOMPARE(catalog::itemTitle(rec(R"({"name":"Glass","brand_name":"Gorilla"})")),
                 QStringLiteral("Gorilla Glass"));
        // The subtitle shows the MRP with two decimals and the category's label from Meta::data,
        // falling back to the raw key when no label matches.
        QCOMPARE(catalog::itemSubtitle(item, nullptr), QStringLiteral("MRP ₹999.00 · Back cover"));
        catalog::Pick pick{item, json::value(899), json::value()};
        // A pick with a sale price adds the selling price; a pick with only a purchase price adds
        // nothing.
        QCOMPARE(catalog::itemSubtitle(item, &pick),
                 QStringLiteral("MRP ₹999.00 · Back cover · selling at ₹899.00"));
        catalog::Pick noPrice{item, json::value(), json::value(500)};
        QCOMPARE(catalog::itemSubtitle(item, &noPrice), QStringLiteral("MRP ₹999.00 · Back cover"));
        QCOMPARE(catalog::itemSubtitle(rec(R"({"mrp":5,"category":"odd"})"), nullptr),
                 QStringLiteral("MRP ₹5.00 · odd"));
        // An item counts as imported whenever added_product_id is present and not null, even when
        // it is 0, and its subtitle is then replaced by the already-in-products text.
        QVERIFY(catalog::isImported(rec(R"({"added_product_id":0})")));
        QVERIFY(!catalog::isImported(rec(R"({"added_product_id":null})")));
        QCOMPARE(catalog::itemSubtitle(rec(R"({"added_product_id":7})"), nullptr),
                 QStringLiteral("Already in your products"));
        // The price line joins the MRP, the GST percent and the HSN with middle dots.
        QCOMPARE(catalog::priceLine(item), QStringLiteral("MRP ₹999.00 · GST 18% · HSN 3926"));
    }
};

// QTEST_MAIN builds the test runner; the moc include is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_MAIN(TestStockRules)
#include "tst_stock_rules.moc"
