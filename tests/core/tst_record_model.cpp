// The record table model and its sort and filter stage: cells from the columns, sort keys
// (numbers, dates, texts with digit runs), stable order, filtering, and rows added while sorted.

#include "base/record_model.h"
#include "base/record_proxy.h"

#include <QSignalSpy>
#include <QtTest>

using table::Cell;
using table::Record;

namespace {

// Reads the field at key as text. A missing field, or one holding a number or null, gives an empty
// QString, which the model then shows as a dash.
QString textOf(const Record &r, std::string_view key)
{
    const json::value *v = json::at(r, key);
    return v && v->is_string() ? json::qs(v->get_string()) : QString();
}

// Builds four columns: a bold two-line name with the brand below, a money price, a day and a
// centred code. Only price and day supply a sortValue. The code column has none, and the tests
// expect it in case-blind natural order, so "sm/2" comes before "SM/9" and "SM/10".
table::Columns columns()
{
    return {{.key = QStringLiteral("name"),
             .title = QStringLiteral("Name"),
             .kind = table::Kind::TwoLine,
             .flex = 3,
             .cell = [](const Record &r) -> Cell {
                 // The brand goes into the second line. cellsAndRoles expects the accessible text
                 // to join both lines as "Galaxy S24, Samsung", and the filter test finds records
                 // by the brand.
                 return {.text = textOf(r, "name"), .sub = textOf(r, "brand"), .bold = true};
             }},
            {.key = QStringLiteral("price"),
             .title = QStringLiteral("Price"),
             .kind = table::Kind::Money,
             .flex = 1,
             .cell = [](const Record &r) -> Cell {
                 const json::value *p = json::at(r, "price");
                 // Only a null or absent price gives empty text, shown as a dash. Any other value,
                 // the string "n/a" included, is printed through json::text.
                 return {.text = p && !p->is_null() ? json::text(*p) : QString()};
             },
             .sortValue = [](const Record &r) -> QVariant {
                 const json::value *p = json::at(r, "price");
                 // Only a JSON number yields a key. Cable's "n/a" gives an invalid QVariant, which
                 // the expected orders put first going up and last going down. Charger and Cover,
                 // both 499, stay in server order both ways.
                 return p && p->is_number() ? QVariant(p->to_number<double>()) : QVariant();
             }},
            {.key = QStringLiteral("day"),
             .title = QStringLiteral("Day"),
             .cell = [](const Record &r) -> Cell { return {.text = textOf(r, "day")}; },
             .sortValue = [](const Record &r) -> QVariant {
                 // An unparsable day gives an invalid QDate, so Cable sorts first going up.
                 // Charger and Cover share 2025-01-10 and keep their server order, between Redmi's
                 // 2024-12-31 and Galaxy's 2025-03-05.
                 return QDate::fromString(textOf(r, "day"), Qt::ISODate);
             }},
            {.key = QStringLiteral("code"),
             .title = QStringLiteral("Code"),
             .align = Qt::AlignHCenter,
             .cell = [](const Record &r) -> Cell { return {.text = textOf(r, "code")}; }}};
}

// The price is a json::value, so rows can carry a number, a string or nullptr there. The brand
// defaults to an empty string, which gives an empty second line.
Record rec(const char *name, json::value price, const char *day, const char *code,
           const char *brand = "")
{
    return Record{{"name", name},
                  {"price", std::move(price)},
                  {"day", day},
                  {"code", code},
                  {"brand", brand}};
}

// Lists the column 0 display texts in the proxy's row order, after its sort and filter.
QStringList names(const table::RecordProxy &proxy)
{
    QStringList out;
    for (int i = 0; i < proxy.rowCount(); ++i)
        out << proxy.index(i, 0).data().toString();
    return out;
}

} // namespace

class TestRecordModel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives two strings and the expected sign of their natural comparison: -1, 0 or 1.
    void naturalCompare_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("digit runs by value") << "sm/9"
                                             << "sm/10" << -1;
        // Digit runs compare by numeric value, so 007 and 7 tie and the comparison reports
        // equality.
        QTest::newRow("leading zeros") << "sm/007"
                                       << "sm/7" << 0;
        QTest::newRow("plain text") << "apple"
                                    << "banana" << -1;
        // When one string is a prefix of the other, the shorter one sorts first.
        QTest::newRow("prefix first") << "sm"
                                      << "sm/1" << -1;
        // A twenty-digit run still compares as one number, so it is larger than 9 even though its
        // first digit is smaller.
        QTest::newRow("long numbers") << "12345678901234567890"
                                      << "9" << 1;
        QTest::newRow("equal") << "a1b2"
                               << "a1b2" << 0;
    }
    void naturalCompare()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, sign);
        const int got = table::naturalCompare(a, b);
        // The function may return any magnitude, so (got > 0) - (got < 0) folds it to -1, 0 or 1
        // before comparing.
        QCOMPARE((got > 0) - (got < 0), sign);
        // Swapping the arguments must flip the sign and keep zero at zero, so sorting with it
        // agrees in both directions.
        const int back = table::naturalCompare(b, a);
        QCOMPARE((back > 0) - (back < 0), -sign);
    }

    // The second record has empty strings and a null price, so every one of its cells is empty and
    // must show the dash.
    void cellsAndRoles()
    {
        table::RecordModel model(columns());
        model.setRecords(
            {rec("Galaxy S24", 74999, "2025-03-05", "X1", "Samsung"), rec("", nullptr, "", "")});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Price"));
        // columnOf looks a column up by key. An unknown key gives -1.
        QCOMPARE(model.columnOf(QStringLiteral("day")), 2);
        QCOMPARE(model.columnOf(QStringLiteral("nothing")), -1);
        const QModelIndex name = model.index(0, 0);
        QCOMPARE(name.data().toString(), QStringLiteral("Galaxy S24"));
        // CellRole returns the whole Cell, with its second line and bold flag, not just its text.
        const auto cell = name.data(table::RecordModel::CellRole).value<Cell>();
        QCOMPARE(cell.sub, QStringLiteral("Samsung"));
        QVERIFY(cell.bold);
        QCOMPARE(name.data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Galaxy S24, Samsung"));
        // Money keeps to the right whatever its column says; others follow their alignment.
        QCOMPARE(Qt::Alignment(model.index(0, 1).data(Qt::TextAlignmentRole).toInt()),
                 Qt::AlignRight | Qt::AlignVCenter);
        // The code column asks only for AlignHCenter, and the model adds vertical centring.
        QCOMPARE(Qt::Alignment(model.index(0, 3).data(Qt::TextAlignmentRole).toInt()),
                 Qt::AlignHCenter | Qt::AlignVCenter);
        // An empty cell shows a dash.
        QCOMPARE(model.index(1, 0).data().toString(), QStringLiteral("—"));
        // shownText gives the same dash as the display role.
        QCOMPARE(model.shownText(1, 1), QStringLiteral("—"));
        // Out of range asks give nothing instead of failing.
        QVERIFY(!model.index(5, 0).data().isValid());
        // cell() with a negative row returns a default Cell with empty text.
        QCOMPARE(model.cell(-1, 0).text, QString());
    }

    // Replies come as a bare array or as an object whose "data" is the array. Entries that are not
    // objects are dropped. A "data" that is not an array, or text that is not JSON, yields no
    // rows.
    void rowsOfAListReply_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("bare list")
            << R"([{"name": "A"}, 5, {"name": "B"}])" << QStringList{"A", "B"};
        QTest::newRow("paged") << R"({"data": [{"name": "C"}, null], "current_page": 1})"
                               << QStringList{"C"};
        QTest::newRow("no rows") << R"({"data": {"name": "D"}})" << QStringList{};
        QTest::newRow("not JSON") << "<html>" << QStringList{};
    }
    void rowsOfAListReply()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, shown);
        table::RecordModel model(columns());
        model.setRecords({rec("old", 1, "", "")});
        // Every case starts from one "old" row, and no expected list contains it, so setRows
        // replaces the rows even when the reply gives none.
        model.setRows(json::parse(reply));
        QStringList got;
        for (int i = 0; i < model.rowCount(); ++i)
            got << model.shownText(i, 0);
        QCOMPARE(got, shown);
    }

    // Each row names a column key, an order and the names expected, with ties kept in the order
    // the records arrived.
    void sortsByKeysAndKeepsTiesInServerOrder_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("shown");
        // Prices: numbers by value, the record without a number first.
        QTest::newRow("price up") << "price" << int(Qt::AscendingOrder)
                                  << QStringList{"Cable", "Charger", "Cover", "Redmi 13",
                                                 "Galaxy S24"};
        QTest::newRow("price down")
            << "price" << int(Qt::DescendingOrder)
            << QStringList{"Galaxy S24", "Redmi 13", "Charger", "Cover", "Cable"};
        QTest::newRow("dates") << "day" << int(Qt::AscendingOrder)
                               << QStringList{"Cable", "Redmi 13", "Charger", "Cover",
                                              "Galaxy S24"};
        // Codes compare without case and with digit runs by value: sm/2, SM/9, SM/10, SM/11, then
        // TX/1.
        QTest::newRow("codes with numbers")
            << "code" << int(Qt::AscendingOrder)
            << QStringList{"Redmi 13", "Cover", "Galaxy S24", "Charger", "Cable"};
        QTest::newRow("text without case")
            << "name" << int(Qt::AscendingOrder)
            << QStringList{"Cable", "Charger", "Cover", "Galaxy S24", "Redmi 13"};
    }
    void sortsByKeysAndKeepsTiesInServerOrder()
    {
        QFETCH(QString, key);
        QFETCH(int, order);
        QFETCH(QStringList, shown);
        // Charger and Cover tie on price and day but differ in code. Cable carries no usable price
        // or day.
        const QList<Record> records{rec("Galaxy S24", 74999, "2025-03-05", "SM/10"),
                                    rec("Redmi 13", 12999.5, "2024-12-31", "sm/2"),
                                    rec("Charger", 499, "2025-01-10", "SM/11"),
                                    rec("Cover", 499, "2025-01-10", "SM/9"),
                                    rec("Cable", "n/a", "not a date", "TX/1")};
        table::RecordModel model(columns());
        model.setRecords(records);

        // The order worked out away from a model, over rows read where they lie, is the
        // proxy's, ties and the way down included.
        std::vector<const Record *> refs;
        // The pointers point into records, which stays alive and unchanged for the whole test.
        for (const Record &r : records)
            refs.push_back(&r);
        // columnOrder works out both directions from the column and the rows alone. In the
        // expected results, descending() keeps ties in server order (Charger before Cover) rather
        // than reversing the ascending list.
        const table::ColumnOrder worked =
            table::columnOrder(columns().at(model.columnOf(key)), refs);
        table::RecordModel borrowed(columns());
        borrowed.setBorrowed(refs, nullptr);
        // reorder takes the worked permutation, so the borrowing model must show exactly the order
        // the proxy produces below.
        borrowed.reorder(Qt::SortOrder(order) == Qt::AscendingOrder ? worked.ascending
                                                                    : worked.descending());
        QStringList inOrder;
        for (int i = 0; i < borrowed.rowCount(); ++i)
            inOrder << borrowed.index(i, 0).data().toString();
        QCOMPARE(inOrder, shown);

        table::RecordProxy proxy;
        proxy.setSourceModel(&model);
        // An unsorted proxy passes the source order through.
        QCOMPARE(names(proxy).first(), QStringLiteral("Galaxy S24")); // the server's order
        proxy.sort(model.columnOf(key), Qt::SortOrder(order));
        QCOMPARE(names(proxy), shown);
        // Column -1 gives the server's order back.
        proxy.sort(-1);
        QCOMPARE(names(proxy),
                 (QStringList{"Galaxy S24", "Redmi 13", "Charger", "Cover", "Cable"}));
    }

    // Rows appended while a sort is active are placed by their keys, not at the end.
    void rowsAddedWhileSortedTakeTheirPlace()
    {
        table::RecordModel model(columns());
        model.append({rec("B", 20, "", ""), rec("D", 40, "", "")});
        table::RecordProxy proxy;
        proxy.setSourceModel(&model);
        proxy.sort(model.columnOf(QStringLiteral("price")), Qt::DescendingOrder);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        // Three rows added in one append raise a single rowsInserted.
        model.append({rec("C", 30, "", ""), rec("A", 10, "", ""), rec("E", 50, "", "")});
        QCOMPARE(inserted.size(), 1);
        QCOMPARE(names(proxy), (QStringList{"E", "D", "C", "B", "A"}));
        // Source rows run B, D, C, A, E, so E (source row 4) is proxy row 0, and the reverse
        // mapping agrees. A row past the end maps to -1.
        QCOMPARE(proxy.modelRow(0), 4);
        QCOMPARE(proxy.proxyRow(4), 0);
        QCOMPARE(proxy.proxyRow(99), -1);
        // A reset forgets the old keys.
        model.setRecords({rec("Z", 1, "", ""), rec("Y", 2, "", "")});
        // The descending price sort outlives the reset, so Y (2) comes before Z (1).
        QCOMPARE(names(proxy), (QStringList{"Y", "Z"}));
    }

    void reorderKeepsTheCursorAndTheSearchOnTheirRecords()
    {
        // Only A and C have a cell containing "x". B's cells are B, 20, an empty day and y.
        QList<Record> records{rec("A", 10, "", "x"), rec("B", 20, "", "y"), rec("C", 30, "", "x")};
        table::RecordModel model(columns());
        model.setRecords(records);
        table::RecordProxy proxy;
        proxy.setSourceModel(&model);
        proxy.setFilterText(QStringLiteral("x")); // search texts made in the first order
        QCOMPARE(names(proxy), (QStringList{"A", "C"}));
        // Puts a persistent index on A's price cell, to see whether reorder moves it with its
        // record.
        QPersistentModelIndex cursor = model.index(0, 1); // on A
        QSignalSpy changed(&model, &QAbstractItemModel::layoutChanged);
        // Entry i names the old row that becomes row i: C from row 2, A from row 0, B from row 1.
        // So A ends up at row 1.
        model.reorder({2, 0, 1}); // C, A, B
        // The reorder emits exactly one layoutChanged.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(cursor.row(), 1);
        QCOMPARE(cursor.column(), 1);
        QCOMPARE(model.record(0), records[2]);
        QCOMPARE(names(proxy), (QStringList{"C", "A"}));
        // Sort keys follow their records too.
        proxy.sort(model.columnOf(QStringLiteral("price")));
        // Ascending by price puts A (10) before C (30), so the keys moved with their records
        // rather than staying with row numbers.
        QCOMPARE(names(proxy), (QStringList{"A", "C"}));
        // Anything but an order of every row is refused.
        model.reorder({0, 1});
        QCOMPARE(changed.size(), 1);
        QCOMPARE(names(proxy), (QStringList{"A", "C"}));
    }

    void filterFindsAnyCellTextWhateverTheCase()
    {
        table::RecordModel model(columns());
        model.setRecords({rec("Galaxy S24", 74999, "2025-03-05", "X1", "Samsung"),
                          rec("Redmi 13", 12999, "2025-03-06", "X2", "Xiaomi"),
                          rec("Galaxy Buds", 4999, "2025-03-07", "Y3", "Samsung")});
        table::RecordProxy proxy;
        proxy.setSourceModel(&model);
        // The filter text is trimmed and matched without case, so "  GALAXY " finds both Galaxy
        // rows.
        proxy.setFilterText(QStringLiteral("  GALAXY "));
        QCOMPARE(names(proxy), (QStringList{"Galaxy S24", "Galaxy Buds"}));
        // The second line counts too.
        proxy.setFilterText(QStringLiteral("xiaomi"));
        QCOMPARE(names(proxy), QStringList{"Redmi 13"});
        // Together with a sort; new rows are filtered as they come.
        proxy.setFilterText(QStringLiteral("samsung"));
        proxy.sort(model.columnOf(QStringLiteral("price")));
        model.append({rec("Galaxy A15", 13999, "", "", "Samsung"), rec("Moto G", 9999, "", "")});
        // Moto G has no Samsung brand and is left out. The other new row fits between the old ones
        // by price: 4999, 13999, 74999.
        QCOMPARE(names(proxy), (QStringList{"Galaxy Buds", "Galaxy A15", "Galaxy S24"}));
        proxy.setFilterText(QString());
        // An empty filter shows every row, including the two appended.
        QCOMPARE(proxy.rowCount(), 5);
        proxy.setFilterText(QStringLiteral("nothing like it"));
        QCOMPARE(proxy.rowCount(), 0);
    }
};

// The model tests need no widgets, so they run under a core application.
QTEST_GUILESS_MAIN(TestRecordModel)
#include "tst_record_model.moc"
