// The stock list's model under both looks: chip counts, the stock filter, the four sort
// orders and the header sorts, and the cells of the desktop table.

#include "base/format.h"
#include "screens/stock_list/data/stock_list_model.h"

#include <QtTest>

using stock_list::ProductListModel;
using stock_list::StockFilter;
using stock_list::StockProxy;
using stock_list::StockSort;

// Lets the two enums be used as QTest data columns and read back with QFETCH.
Q_DECLARE_METATYPE(StockFilter)
Q_DECLARE_METATYPE(StockSort)

namespace {

// The values are JSON so tests can mix integers, decimals and missing costs. lowMark adds a
// low_stock flag that makes product 4 low with 3 in stock under an alert of 0, while product 1
// with the flag and 0 in stock still counts as out.
json::object product(int id, const char *name, json::value qty, json::value cost = 0,
                     json::value alert = 0, bool lowMark = false)
{
    json::object p{{"id", id},         {"type", "mobile"},       {"name", name},
                   {"stock_qty", qty}, {"purchase_price", cost}, {"low_stock_alert", alert}};
    if (lowMark)
        p["low_stock"] = true;
    return p;
}

// Ten products: two out (ids 1, 2), three low (3, 4, 5), five in stock.
QList<json::object> ten()
{
    // Out: quantities 0 and -1. Low: 2 under alert 2, 3 with the flag, and 1 under alert 1.
    // Product 8, at 2.5 over alert 1, is not low.
    return {
        product(1, "Galaxy A15", 0, 100, 2, true), product(2, "galaxy a05", -1, 100),
        product(3, "Redmi 13C", 2, 50, 2),         product(4, "Nord CE4", 3, 10, 0, true),
        product(5, "iPhone 13", 1, 400, 1),        product(6, "Galaxy A5", 9, 30, 2),
        product(7, "Vivo Y28", 4.0, 20, 2),        product(8, "Moto G64", 2.5, 40, 1),
        product(9, "Narzo 70", 6, 0, 2),           product(10, "GALAXY A15", 5, 100, 2),
    };
}

// Walks the proxy's rows in shown order and maps each back to a model row before reading its id.
QList<int> ids(const StockProxy &proxy)
{
    QList<int> out;
    for (int r = 0; r < proxy.rowCount(); ++r)
        out << int(common::numOf(proxy.records()->record(proxy.modelRow(r)), "id"));
    return out;
}

} // namespace

class TestStockModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void counts()
    {
        ProductListModel model;
        model.setRecords(ten());
        const stock_list::Counts c = model.counts();
        QCOMPARE(c.all, 10);
        // 10 minus the 2 out gives 8.
        QCOMPARE(c.inStock, 8); // low ones count as in stock
        QCOMPARE(c.low, 3);
        QCOMPARE(c.out, 2);
        // Counts follow rows added later, and a reset.
        model.append({product(11, "Extra", 0)});
        QCOMPARE(model.counts().out, 3);
        // setRecords replaces everything, so the counts restart from the single new record.
        model.setRecords({product(1, "Only", 7)});
        QCOMPARE(model.counts().all, 1);
        QCOMPARE(model.counts().out, 0);
    }

    void filter_data()
    {
        QTest::addColumn<StockFilter>("filter");
        QTest::addColumn<QList<int>>("shown"); // in the server's order
        QTest::newRow("all") << StockFilter::all << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("in stock keeps the low ones")
            << StockFilter::inStock << QList<int>{3, 4, 5, 6, 7, 8, 9, 10};
        QTest::newRow("low") << StockFilter::low << QList<int>{3, 4, 5};
        QTest::newRow("out") << StockFilter::out << QList<int>{1, 2};
    }
    void filter()
    {
        QFETCH(StockFilter, filter);
        QFETCH(QList<int>, shown);
        ProductListModel model;
        model.setRecords(ten());
        // The filter works on the proxy over the model, so the model's records stay whole.
        StockProxy proxy;
        proxy.setSourceModel(&model);
        proxy.setStockFilter(filter);
        QCOMPARE(ids(proxy), shown);
    }

    void sort_data()
    {
        QTest::addColumn<StockSort>("sort");
        QTest::addColumn<QList<int>>("order");
        // By name, lower-cased, by character codes: "galaxy a05" < "galaxy a15" < "galaxy a5";
        // names that differ only in case are equal and keep the server's order (1 before 10).
        QTest::newRow("name") << StockSort::name << QList<int>{2, 1, 10, 6, 5, 8, 9, 4, 3, 7};
        // Stock from high to low is 9, 6, 5, 4, 3, 2.5, 2, 1, 0, -1, which gives ids 6, 9, 10, 7,
        // 4, 8, 3, 5, 1, 2. Stock from low to high is the exact reverse.
        QTest::newRow("stock high to low")
            << StockSort::stockHigh << QList<int>{6, 9, 10, 7, 4, 8, 3, 5, 1, 2};
        QTest::newRow("stock low to high")
            << StockSort::stockLow << QList<int>{2, 1, 5, 3, 8, 4, 7, 10, 9, 6};
        // Value = quantity x cost: a negative quantity goes below a product without cost.
        QTest::newRow("value") << StockSort::value << QList<int>{10, 5, 6, 3, 8, 7, 4, 1, 9, 2};
    }
    // Values are 0, -100, 100, 30, 400, 270, 80, 100, 0 and 500. Ties keep server order, so 3
    // comes before 8 at 100, and 1 before 9 at 0.
    void sort()
    {
        QFETCH(StockSort, sort);
        QFETCH(QList<int>, order);
        ProductListModel model;
        model.setRecords(ten());
        StockProxy proxy;
        proxy.setSourceModel(&model);
        proxy.sortBy(sort);
        QCOMPARE(ids(proxy), order);
        // A filter keeps the order.
        proxy.setStockFilter(StockFilter::out);
        QCOMPARE(ids(proxy).size(), 2);
    }

    // Each menu order maps to a column key and direction and back again. Value ascending and cost
    // descending have no menu order.
    void sortChoices()
    {
        for (StockSort s : stock_list::allSorts) {
            const stock_list::SortColumn c = stock_list::sortColumn(s);
            QCOMPARE(stock_list::sortOf(c.key, c.order), std::optional<StockSort>(s));
        }
        QCOMPARE(stock_list::sortOf(QStringLiteral("value"), Qt::AscendingOrder), std::nullopt);
        QCOMPARE(stock_list::sortOf(QStringLiteral("cost"), Qt::DescendingOrder), std::nullopt);
    }

    // Captions and text forms are checked in the order that allFilters and allSorts list them.
    void captions()
    {
        QStringList chips;
        for (StockFilter f : stock_list::allFilters)
            chips << stock_list::caption(f) + u'=' + stock_list::textForm(f);
        QCOMPARE(chips, (QStringList{"All=StockFilter.all", "In stock=StockFilter.inStock",
                                     "Low=StockFilter.low", "Out of stock=StockFilter.out"}));
        QStringList menu;
        for (StockSort s : stock_list::allSorts)
            menu << stock_list::caption(s) + u'=' + stock_list::textForm(s);
        QCOMPARE(
            menu,
            (QStringList{"Name A–Z=StockSort.name", "Stock: high to low=StockSort.stockHigh",
                         "Stock: low to high=StockSort.stockLow", "Stock value=StockSort.value"}));
    }

    // The singular is used only for exactly 1. Mobiles count models; any other kind counts items.
    void heading_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("mobiles");
        QTest::addColumn<QString>("text");
        QTest::newRow("0 models") << 0 << true << "0 models";
        QTest::newRow("1 model") << 1 << true << "1 model";
        QTest::newRow("12 models") << 12 << true << "12 models";
        QTest::newRow("1 item") << 1 << false << "1 item";
        QTest::newRow("0 items") << 0 << false << "0 items";
    }
    void heading()
    {
        QFETCH(int, shown);
        QFETCH(bool, mobiles);
        QFETCH(QString, text);
        QCOMPARE(stock_list::headingText(shown, mobiles), text);
    }

    void cells_data()
    {
        QTest::addColumn<QString>("product");
        QTest::addColumn<QStringList>(
            "cells"); // product, variant, cost, sale, stock, value, status
        // Brand comes before the name, variant and colour are joined with a dot, and value is 4 ×
        // 14,200 = 56,800. A quantity of 4.0 shows as 4.
        QTest::newRow("in stock")
            << R"({"name":"Galaxy A15 5G","brand_name":"Samsung","variant":"8GB/128GB",)"
               R"("color":"Blue","purchase_price":14200,"sale_price":16999,"stock_qty":4.0,)"
               R"("low_stock_alert":2})"
            << QStringList{"Samsung Galaxy A15 5G",
                           "8GB/128GB · Blue",
                           "₹14,200.00",
                           "₹16,999.00",
                           "4",
                           "₹56,800.00",
                           "In stock"};
        // A missing cost shows a dash, while the text "249" still reads as a sale price. Value is
        // ₹0.00 with no cost, and 2.5 under the alert of 3 is Low.
        QTest::newRow("no cost, a part of a unit, low")
            << R"({"name":"Cable","color":"White","sale_price":"249","stock_qty":2.5,)"
               R"("low_stock_alert":3})"
            << QStringList{"Cable", "White", "—", "₹249.00", "2.5", "₹0.00", "Low"};
        // With -2 in stock, value shows ₹0.00 rather than -200. A missing sale price shows ₹0.00,
        // not a dash.
        QTest::newRow("negative stock is out and worth nothing")
            << R"({"name":"Nord","purchase_price":100,"stock_qty":-2})"
            << QStringList{"Nord", "—", "₹100.00", "₹0.00", "-2", "₹0.00", "Out"};
        QTest::newRow("no name: the title from the display name")
            << R"({"display_name":"Unnamed phone","stock_qty":1})"
            << QStringList{"Unnamed phone", "—", "—", "₹0.00", "1", "₹0.00", "In stock"};
    }
    void cells()
    {
        QFETCH(QString, product);
        QFETCH(QStringList, cells);
        ProductListModel model;
        model.setRecords({json::parse(product).as_object()});
        QStringList shown;
        // Reads the shown text of row 0 for every column in order.
        for (int c = 0; c < model.columnCount(); ++c)
            shown << model.shownText(0, c);
        QCOMPARE(shown, cells);
        QStringList titles;
        for (const table::Column &c : model.columns())
            titles << c.title;
        QCOMPARE(titles, (QStringList{"Product", "Variant / Colour", "Cost", "Sale", "Stock",
                                      "Value", "Status"}));
    }
};

// QtTest's macro supplies main() for this test object.
QTEST_MAIN(TestStockModel)
#include "tst_stock_model.moc"
