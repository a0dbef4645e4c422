// The desktop table through its widgets: header clicks sort, the keyboard row cursor, Enter and
// clicks open rows, column widths by flex shares and fixed widths (also after a dragged edge and
// a resize), the room under the last row, no widget per row, and the painted looks.

#include "base/format.h"
#include "base/record_model.h"
#include "base/record_proxy.h"
#include "components/cell_delegate.h"
#include "components/desk_table.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/theme.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using table::Cell;
using table::Record;

namespace {

// Three columns whose layout the width tests depend on: the name (two lines, flex 4), the state
// (fixed at 120 px) and the price (flex 2). Widths of the flexible columns split what is left
// after the fixed one in the ratio 4 : 2, so column 0 comes out about twice column 2.
table::Columns columns()
{
    return {{.key = QStringLiteral("name"),
             .title = QStringLiteral("Product"),
             .kind = table::Kind::TwoLine,
             .flex = 4,
             .cell = [](const Record &r) -> Cell {
                 // The name's second line comes from the record's brand, and the name is bold.
                 return {
                     .text = common::str(r, "name"), .sub = common::str(r, "brand"), .bold = true};
             }},
            {.key = QStringLiteral("state"),
             .title = QStringLiteral("State"),
             .kind = table::Kind::Tag,
             .width = 120,
             .cell = [](const Record &r) -> Cell {
                 return {.text = common::str(r, "state"), .tone = table::Tone::Green};
             }},
            {.key = QStringLiteral("price"),
             .title = QStringLiteral("Price"),
             .kind = table::Kind::Money,
             .flex = 2,
             .cell = [](const Record &r) -> Cell {
                 // The price's tone switches at 50,000. paintedLooks needs this: 90,000 paints red
                 // and 100 does not. The sortValue below makes the column sort by number instead
                 // of by the formatted money text.
                 const double p = common::numOf(r, "price");
                 return {.text = common::money(p),
                         .tone = p > 50000 ? table::Tone::Red : table::Tone::Ink};
             },
             .sortValue = [](const Record &r) -> QVariant { return common::numOf(r, "price"); }}};
}

// Builds n product records with ids 0 to n-1. The price (i * 7919) % 100000 scatters prices, so
// sorting by price reorders the rows. For example, i = 12 gives 95,028, the highest of the first
// 20, while i = 13 wraps round to 2,947.
QList<Record> products(int n)
{
    QList<Record> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Record{{"id", i},
                             {"name", json::js(QStringLiteral("Phone %1").arg(i))},
                             {"brand", "Brand"},
                             {"state", "in_stock"},
                             {"price", (i * 7919) % 100000}});
    return out;
}

// Five money columns, each the row's "amount" in bold: figures that a table must keep in view.
void addAmounts(QList<table::Column> &cols)
{
    // None of these columns sets a flex or a width, and every cell shows the large bold "amount",
    // so five of them together make a table too wide for a narrow window.
    for (int i = 1; i <= 5; ++i)
        cols << table::Column{.key = QStringLiteral("amount%1").arg(i),
                              .title = QStringLiteral("Amount %1").arg(i),
                              .kind = table::Kind::Money,
                              .cell = [](const Record &r) -> Cell {
                                  return {.text = common::money(common::numOf(r, "amount")),
                                          .bold = true};
                              }};
}

} // namespace

// Each test builds its table in a fresh window. The model is given the table as its parent, so it
// goes when the table goes.
class TestDeskTable : public QObject {
    Q_OBJECT
    testing::Env env;
    // Holds the model most recently built by a test or by show(). Tests that build their own model
    // assign it here too.
    table::RecordModel *model = nullptr;

    // The standard table: the columns() layout with `rows` products, shown in a window of the
    // given size. The model is built before the table, because the table is constructed on it.
    DeskTable *show(int rows, int width = 1000, int height = 600)
    {
        model = new table::RecordModel(columns());
        model->setRecords(products(rows));
        auto *table = new DeskTable(model);
        model->setParent(table);
        testing::showInWindow(table, width, height);
        return table;
    }

    // Clicks 30 px into the column's header section, halfway down the header strip. The section
    // position is looked up from the model's column index, so the click keeps hitting the right
    // title however the columns are laid out.
    static void clickHeader(DeskTable *table, const QString &key)
    {
        TableHeader *header = table->header();
        const int column = table->model()->columnOf(key);
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 30, TableHeader::stripHeight / 2));
    }

private Q_SLOTS:
    void init() { env->reset(); }

    // The header cycles through three states: ascending, then descending, then no sort indicator
    // and the records back in the order they were given. The records are swapped in after show(),
    // so only these three are in play.
    void headerClicksSortUpDownThenServerOrder()
    {
        DeskTable *table = show(5);
        table->model()->setRecords({Record{{"name", "Vivo"}, {"price", 3}},
                                    Record{{"name", "apple"}, {"price", 1}},
                                    Record{{"name", "Moto"}, {"price", 2}}});
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("Vivo"));
        // The header shows titles in capitals even though the column's title is "Product".
        QCOMPARE(table->header()->titleOf(0), QStringLiteral("PRODUCT"));
        clickHeader(table, QStringLiteral("name"));
        QCOMPARE(table->header()->sortIndicatorSection(), 0);
        QCOMPARE(table->header()->sortIndicatorOrder(), Qt::AscendingOrder);
        // "apple" comes before "Vivo" in ascending order, so the name sort does not go by
        // character codes, where capitals sort first.
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("apple"));
        QCOMPARE(table->textAt(2, QStringLiteral("name")), QStringLiteral("Vivo"));
        clickHeader(table, QStringLiteral("name"));
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("Vivo"));
        clickHeader(table, QStringLiteral("name"));
        // The third click clears the indicator (-1) and restores the given order: Vivo, apple,
        // Moto.
        QCOMPARE(table->header()->sortIndicatorSection(), -1);
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("Vivo"));
        QCOMPARE(table->textAt(1, QStringLiteral("name")), QStringLiteral("apple"));
        // A money column sorts by its value, not by its text.
        clickHeader(table, QStringLiteral("price"));
        // The prices are 1, 2 and 3, so an ascending numeric sort puts apple first and Vivo's 3
        // last, formatted as money.
        QCOMPARE(table->textAt(0, QStringLiteral("name")), QStringLiteral("apple"));
        QCOMPARE(table->textAt(2, QStringLiteral("price")), QStringLiteral("₹3.00"));
    }

    // Five columns, cells in the first three: the last two stay blank; widths follow the flex
    // shares, header and rows alike; a click anywhere on the row opens it.
    void cellsSitInTheirColumns()
    {
        // Builds a cell function that shows one record field as plain text. The key is captured by
        // value, so each column reads its own field.
        auto text = [](const char *key) {
            return [key](const Record &r) -> Cell { return {.text = common::str(r, key)}; };
        };
        // Flex shares of 2 : 2 : 4 : 1 : 2 add up to 11. "items" and "amount" have no cell
        // function, so they must paint blank.
        model = new table::RecordModel(
            {{.key = "no", .title = "Bill No", .flex = 2, .cell = text("no")},
             {.key = "date", .title = "Date", .flex = 2, .cell = text("date")},
             {.key = "supplier", .title = "Supplier", .flex = 4, .cell = text("supplier")},
             {.key = "items", .title = "Items", .flex = 1, .align = Qt::AlignRight},
             {.key = "amount", .title = "Amount", .kind = table::Kind::Money, .flex = 2}});
        model->setRecords({Record{{"no", "PB-1"}, {"date", "01 Jan 2025"}, {"supplier", "Shree"}}});
        auto *table = new DeskTable(model);
        model->setParent(table);
        testing::showInWindow(table, 1124, 300);
        QSignalSpy opened(table, &DeskTable::rowOpened);
        // The header's height and the minimum row height are fixed by the table's look.
        QCOMPARE(table->header()->height(), 34);
        QVERIFY(table->view()->rowHeight(0) >= 38);
        QCOMPARE(table->header()->titleOf(2), QStringLiteral("SUPPLIER"));
        QCOMPARE(table->textAt(0, QStringLiteral("supplier")), QStringLiteral("Shree"));
        QCOMPARE(table->textAt(0, QStringLiteral("items")), QString());
        QCOMPARE(table->textAt(0, QStringLiteral("amount")), QString());
        // Nothing painted in the blank columns but the row's line (the focus ring aside).
        table->view()->clearFocus();
        const QImage shot = table->view()->viewport()->grab().toImage();
        const QRect blank = table->view()->visualRect(table->proxy()->index(0, 3));
        // The scan stops one pixel short of the bottom, because the row's separating line is drawn
        // there.
        for (int y = blank.top(); y < blank.bottom(); ++y)
            for (int x = blank.left(); x <= blank.right(); ++x)
                QCOMPARE(QColor(shot.pixel(x, y)), QColor(Qt::white));
        // Widths follow the shares 2 : 2 : 4 : 1 : 2.
        const QList<int> widths = table->view()->columnWidths();
        int total = 0;
        for (int w : widths)
            total += w;
        // The columns fill the viewport exactly, with no gap or overhang.
        QCOMPARE(total, table->view()->viewport()->width());
        // Column 2 should get 4/11 of the width and column 3 1/11, with 2 px of slack for
        // rounding. With a 1,100 px total, for example, that is about 400 and 100 px.
        QVERIFY(qAbs(widths.at(2) - total * 4 / 11) <= 2);
        QVERIFY(qAbs(widths.at(3) - total / 11) <= 2);
        const QRect row = table->view()->visualRect(table->proxy()->index(0, 4));
        // The click lands in a blank cell of row 0 and still opens the row, reporting model row 0.
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toInt(), 0);
    }

    void keyboardCursorMovesByRows_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("row");
        // An empty key list checks that simply focusing the table puts the cursor on the first
        // row.
        QTest::newRow("focus puts the cursor on the first row") << QList<int>{} << 0;
        QTest::newRow("down") << QList<int>{Qt::Key_Down} << 1;
        QTest::newRow("down down down up")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up} << 2;
        // show(200) makes 200 rows, so End lands on row 199.
        QTest::newRow("end") << QList<int>{Qt::Key_End} << 199;
        QTest::newRow("end then home") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
        QTest::newRow("up at the top stays") << QList<int>{Qt::Key_Home, Qt::Key_Up} << 0;
        QTest::newRow("sideways keys keep the row")
            << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Left, Qt::Key_Right}
            << 2;
        // A row of -1 is a marker. There is no fixed answer here, so the test's else branch checks
        // the result against the page size instead.
        QTest::newRow("page down moves a screenful")
            << QList<int>{Qt::Key_Home, Qt::Key_PageDown} << -1;
        QTest::newRow("page down then page up")
            << QList<int>{Qt::Key_Home, Qt::Key_PageDown, Qt::Key_PageUp} << 0;
    }
    void keyboardCursorMovesByRows()
    {
        QFETCH(QList<int>, keys);
        QFETCH(int, row);
        DeskTable *table = show(200);
        table->setFocus();
        QVERIFY(table->view()->hasFocus());
        for (int key : keys)
            QTest::keyClick(table->view(), Qt::Key(key));
        if (row >= 0) {
            QCOMPARE(table->currentRow(), row);
        } else {
            // A page of rows further down, and the cursor's row scrolled into view.
            const int perPage = table->view()->viewport()->height() / CellDelegate::twoLineHeight;
            QVERIFY2(table->currentRow() >= perPage - 1 && table->currentRow() <= perPage + 1,
                     qPrintable(QString::number(table->currentRow())));
            QVERIFY(table->view()->verticalScrollBar()->value() > 0);
        }
        // Tab leaves the table instead of walking its cells.
        QVERIFY(!table->view()->tabKeyNavigation());
    }

    void enterAndClickOpenTheRowOfTheModel()
    {
        DeskTable *table = show(20);
        QSignalSpy opened(table, &DeskTable::rowOpened);
        // Sorted by price descending, so that shown rows and model rows differ.
        table->sortBy(QStringLiteral("price"), Qt::DescendingOrder);
        const int top = table->modelRow(0);
        QVERIFY(top != 0);
        table->setFocus();
        QTest::keyClick(table->view(), Qt::Key_Home);
        // Return and Enter both open the cursor's row. rowOpened carries the model row, not the
        // shown position.
        QTest::keyClick(table->view(), Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).at(0).toInt(), top);
        QTest::keyClick(table->view(), Qt::Key_Down);
        QTest::keyClick(table->view(), Qt::Key_Enter);
        QCOMPARE(opened.at(1).at(0).toInt(), table->modelRow(1));
        // A click on the third row opens it.
        const QRect third = table->view()->visualRect(table->proxy()->index(2, 0));
        QTest::mouseClick(table->view()->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.at(2).at(0).toInt(), table->modelRow(2));
        // After the click, currentRow equals modelRow(2), so it is compared in model terms here.
        QCOMPARE(table->currentRow(), table->modelRow(2));
    }

    void enterWithoutRowsOpensNothing()
    {
        // With no rows, Down finds nothing to move to: the cursor stays at -1 and Return emits
        // nothing.
        DeskTable *table = show(0);
        QSignalSpy opened(table, &DeskTable::rowOpened);
        table->setFocus();
        QTest::keyClick(table->view(), Qt::Key_Down);
        QTest::keyClick(table->view(), Qt::Key_Return);
        QCOMPARE(opened.size(), 0);
        QCOMPARE(table->currentRow(), -1);
    }

    void columnsShareTheWidthAndKeepChosenProportions()
    {
        DeskTable *table = show(10, 1000, 500);
        TableView *view = table->view();
        auto widths = view->columnWidths();
        const int avail = view->viewport()->width();
        // The fixed column keeps its width; the others split the rest 4 : 2.
        QCOMPARE(widths.at(1), 120);
        QCOMPARE(widths.at(0) + widths.at(1) + widths.at(2), avail);
        QVERIFY(qAbs(widths.at(0) - 2 * widths.at(2)) <= 2);

        // A wider window: the same proportions, the row still filled.
        table->window()->resize(1300, 500);
        // The resize reaches the viewport asynchronously, so the test waits for the width to
        // change before reading the columns.
        QVERIFY(testing::waitUntil([&] { return view->viewport()->width() > avail; }));
        widths = view->columnWidths();
        QCOMPARE(widths.at(1), 120);
        QCOMPARE(widths.at(0) + widths.at(1) + widths.at(2), view->viewport()->width());
        QVERIFY(qAbs(widths.at(0) - 2 * widths.at(2)) <= 2);

        // Dragging the first column's edge 100 pixels to the right takes the width from the
        // next flexible column (the price), past the fixed one.
        const int before0 = widths.at(0);
        const int before2 = widths.at(2);
        // Widening column 0 by 100 px takes the width from column 2, the next flexible column,
        // skipping the fixed column 1, so the row's total stays the same.
        view->horizontalHeader()->resizeSection(0, before0 + 100);
        widths = view->columnWidths();
        QCOMPARE(widths.at(0), before0 + 100);
        QCOMPARE(widths.at(1), 120);
        QCOMPARE(widths.at(2), before2 - 100);
        // Later resizes keep the proportions so chosen.
        const double ratio = double(widths.at(0)) / widths.at(2);
        table->window()->resize(1100, 500);
        // This waits until the narrower window has actually shrunk column 0 below its dragged
        // width.
        QVERIFY(testing::waitUntil([&] { return view->columnWidths().at(0) < before0 + 100; }));
        widths = view->columnWidths();
        QCOMPARE(widths.at(0) + widths.at(1) + widths.at(2), view->viewport()->width());
        QVERIFY(qAbs(double(widths.at(0)) / widths.at(2) - ratio) < 0.05);
        // No column is squeezed below its minimum.
        view->horizontalHeader()->resizeSection(0, 5000);
        QCOMPARE(view->columnWidths().at(2), TableView::minColumnWidth);
    }

    // Short of room, the figures beside a name fold into second lines rather than be cut: an
    // amount and a count say what they are there, and a cell that says nothing ("—") is left
    // out. With room, every column stays.
    void foldedFiguresKeepTheirTitle_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("folds");
        // At 1,000 px the four columns fit as they are. At 400 px the folding columns (1 and 3)
        // must fold into their targets.
        QTest::newRow("roomy") << 1000 << false;
        QTest::newRow("short") << 400 << true;
    }
    void foldedFiguresKeepTheirTitle()
    {
        QFETCH(int, width);
        QFETCH(bool, folds);
        // "items" folds into the name and "balance" into the amount. Cells that fold keep their
        // own column's title as a prefix.
        const table::Columns cols = {
            {.key = QStringLiteral("name"),
             .title = QStringLiteral("Customer"),
             .flex = 4,
             .cell = [](const Record &r) -> Cell {
                 return {.text = common::str(r, "name"), .bold = true};
             }},
            {.key = QStringLiteral("items"),
             .title = QStringLiteral("Items"),
             .align = Qt::AlignRight,
             .cell = [](const Record &r) -> Cell { return {.text = common::str(r, "items")}; },
             .foldInto = QStringLiteral("name")},
            {.key = QStringLiteral("amount"),
             .title = QStringLiteral("Amount"),
             .kind = table::Kind::Money,
             .flex = 2,
             .cell = [](const Record &r) -> Cell {
                 return {.text = common::money(common::numOf(r, "total")), .bold = true};
             }},
            {.key = QStringLiteral("balance"),
             .title = QStringLiteral("Balance"),
             .kind = table::Kind::Money,
             .flex = 2,
             .cell = [](const Record &r) -> Cell {
                 return table::dueCell(common::numOf(r, "due"));
             },
             .foldInto = QStringLiteral("amount")},
        };
        model = new table::RecordModel(cols);
        // The first record has a long name, 3 items and 1,000 due. The second is due nothing, and
        // the test's own comment says its balance cell says "—", so it adds no folded part.
        model->setRecords({Record{{"name", "Vikramaditya Raghunathan Joshi"},
                                  {"items", 3},
                                  {"total", 71399},
                                  {"due", 1000}},
                           Record{{"name", "Walk-in"}, {"items", 1}, {"total", 498}, {"due", 0}}});
        auto *table = new DeskTable(model);
        model->setParent(table);
        testing::showInWindow(table, width, 400);
        TableView *view = table->view();
        // Columns 1 and 3 are the ones with foldInto set, and whether they fold depends only on
        // the window width.
        QCOMPARE(view->isFolded(1), folds);
        QCOMPARE(view->isFolded(3), folds);
        // Collects the texts folded into one shown cell, in order, for the given shown row and
        // column.
        auto parts = [&](int row, int column) {
            QStringList out;
            for (const TableView::Folded &f : view->foldedParts(table->proxy()->index(row, column)))
                out << f.text;
            return out;
        };
        if (folds) {
            QCOMPARE(parts(0, 0), QStringList{QStringLiteral("Items 3")});
            QCOMPARE(parts(0, 2), QStringList{QStringLiteral("Balance ₹1,000.00")});
            // The walk-in customer's zero balance leaves nothing folded under its amount.
            QCOMPARE(parts(1, 2), QStringList{});
        } else {
            QCOMPARE(parts(0, 0), QStringList{});
            QCOMPARE(parts(0, 2), QStringList{});
        }
        // In both widths no text may be cut and nothing may scroll sideways, whether by folding or
        // by having room.
        const QStringList cuts = testing::cutTexts(table) + testing::sidewaysScrolls(table);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
    }

    // Where even folding cannot make the columns fit, nothing folds and the table scrolls
    // sideways; its first column stays at the left, title and cells, a click on its title sorts
    // by it, and moving the row cursor does not scroll back.
    void firstColumnStaysInViewWhileScrollingSideways()
    {
        // "city" may fold, but with the five amount columns added the table cannot fit at 420 px.
        // The expectation is therefore no folds and a sideways scroll instead.
        table::Columns cols = {
            {.key = QStringLiteral("name"),
             .title = QStringLiteral("Customer"),
             .cell = [](const Record &r) -> Cell { return {.text = common::str(r, "name")}; }},
            {.key = QStringLiteral("city"),
             .title = QStringLiteral("City"),
             .cell = [](const Record &r) -> Cell { return {.text = common::str(r, "city")}; },
             .foldInto = QStringLiteral("name")},
        };
        addAmounts(cols);
        QList<Record> rows;
        // Only row 0 has the long name, which widens column 0. The large amount makes each money
        // column wide.
        for (int i = 0; i < 30; ++i)
            rows << Record{{"name", i ? "Asha More" : "Venkataraghavan Subramaniam"},
                           {"city", "Pune"},
                           {"amount", 1234567.89}};
        model = new table::RecordModel(cols);
        model->setRecords(rows);
        auto *table = new DeskTable(model);
        model->setParent(table);
        testing::showInWindow(table, 420, 400);
        TableView *view = table->view();
        QVERIFY(view->overflows());
        QVERIFY(!view->isFolded(1));
        // The kept (pinned) width is exactly the first column's width.
        const int kept = view->keptWidth();
        QCOMPARE(kept, view->columnWidth(0));
        QScrollBar *across = view->horizontalScrollBar();
        // Scrolled fully right, the first column's cell and title must still be drawn within 0 to
        // keptWidth on both the cells' and the header's viewport.
        across->setValue(across->maximum());
        auto drawnAtLeft = [kept](QWidget *w, const QString &text) {
            for (const testing::DrawnText &d : testing::textsDrawn(w))
                if (d.text == text && d.extent.left() >= 0 && d.extent.right() <= kept)
                    return true;
            return false;
        };
        QVERIFY(drawnAtLeft(view->viewport(), QStringLiteral("Venkataraghavan Subramaniam")));
        QVERIFY(drawnAtLeft(table->header()->viewport(), QStringLiteral("CUSTOMER")));
        // An x of 20 falls in the pinned title even while scrolled, so the click sorts by column
        // 0.
        QTest::mouseClick(table->header()->viewport(), Qt::LeftButton, {},
                          QPoint(20, TableHeader::stripHeight / 2));
        QCOMPARE(table->header()->sortIndicatorSection(), 0);
        table->setFocus();
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(table->currentRow() >= 0, true);
        // Moving the cursor down two rows must not bring the horizontal scroll back to the start.
        QCOMPARE(across->value(), across->maximum());
    }

    // A table that reads best folded (a report's) keeps its folds where it must scroll sideways
    // all the same, and its first column stays in view. A fold that leaves the first column too
    // wide to stay in view beside another column goes back, the last made first (the column
    // that folds first, last of all), where that brings the room. The columns keep their order.
    void foldsWhileScrolling_data()
    {
        QTest::addColumn<QString>("city");
        QTest::addColumn<int>("width");
        // "first" is the key of the column marked foldsFirst (empty for none); "folded" is the
        // keys expected folded, in column order; "kept" is whether the first column stays pinned.
        QTest::addColumn<QString>("first");
        QTest::addColumn<QStringList>("folded");
        QTest::addColumn<bool>("kept");
        const QString longCity = QStringLiteral("Chhatrapati Sambhajinagar Cantonment");
        QTest::newRow("short city")
            << QStringLiteral("Pune") << 420 << QString() << QStringList{"date", "city"} << true;
        // With a long city at 420 px, the date's fold is undone and the city's stays, leaving the
        // first column narrow enough to pin.
        QTest::newRow("long city") << longCity << 420 << QString() << QStringList{"city"} << true;
        // When the date folds first it is undone last. Undoing only the city does not make room,
        // so both stay folded and the first column is not pinned.
        QTest::newRow("long city, the date folds first")
            << longCity << 420 << QStringLiteral("date") << QStringList{"date", "city"} << false;
        // At 340 px even the undoing brings no room: both folds stay and nothing is pinned.
        QTest::newRow("long city, too little room")
            << longCity << 340 << QString() << QStringList{"date", "city"} << false;
    }
    void foldsWhileScrolling()
    {
        QFETCH(QString, city);
        QFETCH(int, width);
        QFETCH(QString, first);
        QFETCH(QStringList, folded);
        QFETCH(bool, kept);
        auto text = [](const char *key) {
            return [key](const Record &r) -> Cell { return {.text = common::str(r, key)}; };
        };
        table::Columns cols = {
            {.key = QStringLiteral("name"),
             .title = QStringLiteral("Customer"),
             .cell = text("name")},
            {.key = QStringLiteral("date"),
             .title = QStringLiteral("Date"),
             .cell = text("date"),
             .foldInto = QStringLiteral("name")},
            {.key = QStringLiteral("city"),
             .title = QStringLiteral("City"),
             .cell = text("city"),
             .foldInto = QStringLiteral("name")},
        };
        // Marks foldsFirst on the single column whose key equals `first`. With an empty key, no
        // column is marked.
        for (table::Column &c : cols)
            c.foldsFirst = c.key == first;
        addAmounts(cols);
        QList<Record> rows;
        for (int i = 0; i < 30; ++i)
            rows << Record{{"name", i ? "Asha More" : "Venkataraghavan Subramaniam"},
                           {"date", "01 Apr 2025"},
                           {"city", json::js(city)},
                           {"amount", 1234567.89}};
        model = new table::RecordModel(cols);
        model->setRecords(rows);
        auto *table = new DeskTable(model);
        model->setParent(table);
        // This is set before the table is shown, so the first layout already folds while it
        // overflows.
        table->view()->setFoldsWhileScrolling(true);
        testing::showInWindow(table, width, 400);
        TableView *view = table->view();
        QVERIFY(view->overflows());
        QStringList shownFolded;
        for (int c = 0; c < cols.size(); ++c)
            if (view->isFolded(c))
                shownFolded << cols.at(c).key;
        QCOMPARE(shownFolded, folded);
        // Folding never changes the columns' visual order.
        for (int c = 0; c < cols.size(); ++c)
            QCOMPARE(view->horizontalHeader()->visualIndex(c), c);
        QCOMPARE(view->keptWidth() > 0, kept);
        if (kept)
            QCOMPARE(view->keptWidth(), view->columnWidth(0));
        // Before any scroll: nothing cut, and with room for it, an amount beside the first
        // column.
        QCOMPARE(view->horizontalScrollBar()->value(), 0);
        const QStringList cuts = testing::cutTexts(table);
        QVERIFY2(cuts.isEmpty(), qPrintable(cuts.join(QLatin1Char('\n'))));
        // When both columns fold and the first stays pinned, the first amount column (3) must end
        // inside the viewport before any scroll.
        if (folded.size() == 2 && kept)
            QVERIFY(view->columnViewportPosition(3) + view->columnWidth(3) <=
                    view->viewport()->width());
    }

    void roomUnderTheLastRow()
    {
        DeskTable *table = show(100);
        TableView *view = table->view();
        // The extra room is added after the rows, so the vertical scroll maximum grows by exactly
        // 110 px. Rows are two-line height because the name column is TwoLine.
        table->setBottomRoom(110);
        const int content = view->verticalHeader()->length();
        QCOMPARE(content, 100 * CellDelegate::twoLineHeight);
        QCOMPARE(view->verticalScrollBar()->maximum(), content + 110 - view->viewport()->height());
    }

    void noWidgetPerRow()
    {
        DeskTable *table = show(10);
        // The widget count with 10 rows must stay the same with 5,000. processEvents lets any
        // queued rebuilding run first, so a widget per row would show up as a higher count.
        const auto few = table->findChildren<QWidget *>().size();
        table->model()->setRecords(products(5000));
        QCoreApplication::processEvents();
        QCOMPARE(table->findChildren<QWidget *>().size(), few);
        QCOMPARE(table->shownRows(), 5000);
    }

    // A name in a narrow column takes a second line, broken between words; only a name that
    // needs more than two lines is cut, at the end of the second.
    void wrappedNamesTakeASecondLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("widthInLetters");
        QTest::addColumn<QStringList>("lines");
        // The width is given as a count of monospace letters, so "fits" means 13 letters in a
        // 20-letter width.
        QTest::newRow("fits") << "Redmi Note 13" << 20 << QStringList{"Redmi Note 13"};
        QTest::newRow("two lines between words")
            << "Samsung Galaxy S24 Ultra" << 16 << QStringList{"Samsung Galaxy", "S24 Ultra"};
        // A single word wider than the line is broken mid-word at the letter limit: 12 letters,
        // then the rest.
        QTest::newRow("one long word is split")
            << "Supercalifragilistic" << 12 << QStringList{"Supercalifra", "gilistic"};
    }
    void wrappedNamesTakeASecondLine()
    {
        QFETCH(QString, text);
        QFETCH(int, widthInLetters);
        QFETCH(QStringList, lines);
        // A fixed-pitch font makes the width a count of letters.
        QFont mono(QStringLiteral("monospace"));
        // Both the style hint and fixed pitch are set, so that the fallback for "monospace" is a
        // fixed-pitch font.
        mono.setStyleHint(QFont::Monospace);
        mono.setFixedPitch(true);
        const QFontMetrics fm(mono);
        const int width = fm.horizontalAdvance(QString(widthInLetters, QLatin1Char('x')));
        QCOMPARE(CellDelegate::wrapped(text, fm, width), lines);
    }
    void aNameLongerThanTwoLinesIsCutOnTheSecond()
    {
        const QFontMetrics fm(QApplication::font());
        const QString name = QStringLiteral("Apple iPhone 15 Pro Max Natural Titanium 1 TB");
        // The width holds only "Apple iPhone 15", so the full name needs more than two lines.
        const int width = fm.horizontalAdvance(QStringLiteral("Apple iPhone 15"));
        const QStringList lines = CellDelegate::wrapped(name, fm, width);
        QCOMPARE(lines.size(), 2);
        QVERIFY(name.startsWith(lines[0]));
        // The second line ends in an ellipsis (U+2026), and each line still fits within the width.
        QVERIFY(lines[1].endsWith(QChar(0x2026)));
        for (const QString &line : lines)
            QVERIFY(fm.horizontalAdvance(line) <= width);
    }

    // What the delegate paints: the tone of a cell, the tint of the cursor's row and the
    // focus ring.
    void paintedLooks()
    {
        DeskTable *table = show(3, 900, 300);
        // Galaxy at 90,000 is above the 50,000 switch and paints red; Redmi at 100 does not.
        table->model()->setRecords({Record{{"name", "Galaxy"}, {"price", 90000}},
                                    Record{{"name", "Redmi"}, {"price", 100}}});
        table->setFocus();
        QTest::keyClick(table->view(), Qt::Key_Home); // cursor on the first row
        QCoreApplication::processEvents();
        const QImage shot = table->view()->viewport()->grab().toImage();
        // Looks for an exact pixel colour anywhere in the rectangle, edges included, of the
        // captured viewport image.
        auto has = [&](const QRect &r, QRgb color) {
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    if (shot.pixel(x, y) == color)
                        return true;
            return false;
        };
        const QRect price0 = table->view()->visualRect(table->proxy()->index(0, 2));
        const QRect price1 = table->view()->visualRect(table->proxy()->index(1, 2));
        // The first row's price is red, the second's is not.
        QVERIFY(has(price0, theme::red));
        QVERIFY(!has(price1, theme::red));
        // The cursor's row is tinted and ringed; the other row is white.
        QVERIFY(has(price0, theme::rowCurrent));
        // The focus ring is looked for in the first column's cell of the cursor's row.
        QVERIFY(has(table->view()->visualRect(table->proxy()->index(0, 0)), theme::focus));
        // The second row carries neither the cursor's tint nor the ring, because only the current
        // row is painted that way.
        QVERIFY(!has(price1, theme::rowCurrent));
        QVERIFY(!has(price1, theme::focus));
    }
};

QTEST_MAIN(TestDeskTable)
#include "tst_desk_table.moc"
