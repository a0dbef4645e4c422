// Times the desktop table with 20,000 product rows: filling it page by page while shown,
// sorting by a money column and by a text column, filtering by text, and the memory it takes.
// The goal: sorting and filtering each under 50 ms once the rows are in, no widget per row.
// Not part of the test run.

#include "base/format.h"
#include "base/record_model.h"
#include "base/record_proxy.h"
#include "components/desk_table.h"
#include "components/table_view.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

namespace {

// 400 pages of 50.
constexpr int rowCount = 20000;
constexpr int pageSize = 50;

// The same VmRSS reader as the stock bench: kB, or -1 when unavailable.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Indexed by i modulo their sizes (7, 10, 4, 5), so the text columns repeat in short cycles.
const char *const brands[] = {"Samsung", "Xiaomi", "Vivo", "Oppo", "Realme", "Apple", "OnePlus"};
const char *const models[] = {"Galaxy A15", "Redmi Note 13", "Y28",        "A79",       "Narzo 70",
                              "iPhone 15",  "Nord CE 4",     "Galaxy S24", "Redmi 13C", "T3x"};
const char *const colors[] = {"Blue Black", "Arctic White", "Peacock Green", "Onyx Black"};
const char *const categories[] = {"Smartphone", "Feature phone", "Charger", "Cover", "Earbuds"};

json::object product(int i)
{
    // Stock runs from 0 to 22 and decides the status: 0 is out_of_stock, 1 or 2 low_stock, else
    // in_stock; i = 0 gives out_of_stock, i = 1 gives 14 and in_stock. MRP and sale price share
    // the (i * 7919) term with different moduli.
    const int stock = (i * 37) % 23;
    return json::object{
        {"id", i + 1},
        {"name", models[i % 10]},
        {"brand", json::object{{"id", i % 7 + 1}, {"name", brands[i % 7]}}},
        {"variant", json::js(QStringLiteral("%1GB/%2GB").arg(4 << (i % 3)).arg(64 << (i % 4)))},
        {"color", colors[i % 4]},
        {"category", categories[i % 5]},
        {"hsn", "85171300"},
        {"gst_percent", 18},
        {"stock_qty", stock},
        {"mrp", 5999 + (i * 7919) % 120000},
        {"sale_price", 5499 + (i * 7919) % 110000},
        {"sku", json::js(QStringLiteral("SKU-%1").arg(100000 + i))},
        {"status", stock == 0 ? "out_of_stock" : (stock < 3 ? "low_stock" : "in_stock")}};
}

// Built once in a function-local static and returned by reference, so every call hands the model
// the same columns. Only stock and price give a sortValue, a plain number taken from the record.
const table::Columns &productColumns()
{
    using table::Cell;
    using table::Record;
    static const table::Columns cols = {
        {.key = QStringLiteral("product"),
         .title = QStringLiteral("Product"),
         .kind = table::Kind::TwoLine,
         .flex = 5,
         .cell = [](const Record &p) -> Cell {
             // A record without a brand object gives an empty brand, so the second line then
             // begins with " · ".
             const json::object *brand = json::objectAt(p, "brand");
             return {.text = common::str(p, "name"),
                     .sub = (brand ? common::str(*brand, "name") : QString()) +
                            QStringLiteral(" · ") + common::str(p, "variant") +
                            QStringLiteral(" · ") + common::str(p, "color"),
                     .bold = true};
         }},
        {.key = QStringLiteral("sku"),
         .title = QStringLiteral("SKU"),
         .flex = 2,
         .cell = [](const Record &p) -> Cell { return {.text = common::str(p, "sku")}; }},
        {.key = QStringLiteral("category"),
         .title = QStringLiteral("Category"),
         .flex = 2,
         .cell = [](const Record &p) -> Cell { return {.text = common::str(p, "category")}; }},
        {.key = QStringLiteral("status"),
         .title = QStringLiteral("Status"),
         .kind = table::Kind::Tag,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             // Only in_stock is green; low_stock and out_of_stock are both orange.
             const QString s = common::str(p, "status");
             return {.text = common::humanize(s),
                     .tone =
                         s == QLatin1String("in_stock") ? table::Tone::Green : table::Tone::Orange};
         }},
        {.key = QStringLiteral("stock"),
         .title = QStringLiteral("Stock"),
         .width = 80,
         .align = Qt::AlignRight,
         .cell = [](const Record &p) -> Cell {
             // Shown through common::count, while sortValue below sorts on the raw number.
             return {.text = common::count(common::numOf(p, "stock_qty"))};
         },
         .sortValue = [](const Record &p) -> QVariant { return common::numOf(p, "stock_qty"); }},
        {.key = QStringLiteral("price"),
         .title = QStringLiteral("Price"),
         .kind = table::Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             return {.text = common::money(common::numOf(p, "sale_price")), .bold = true};
         },
         .sortValue = [](const Record &p) -> QVariant { return common::numOf(p, "sale_price"); }},
    };
    return cols;
}

// Starts timing when constructed, so a Timer declared just before a step measures from that line.
struct Timer {
    QElapsedTimer t;
    Timer() { t.start(); }
    double ms() const { return double(t.nsecsElapsed()) / 1e6; }
};

// Lets the view lay out and paint what changed, so that the times include what the user waits
// for.
void settle(DeskTable *table)
{
    // Events first, so pending layout and row changes are applied, then a synchronous repaint of
    // the viewport so the paint cost is inside the timing.
    QCoreApplication::processEvents();
    table->view()->viewport()->repaint();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    theme::apply(app, theme::buildTheme());
    QTextStream out(stdout);

    // All 20,000 records are built before any timing, so making the JSON is not counted.
    QList<json::object> records;
    records.reserve(rowCount);
    for (int i = 0; i < rowCount; ++i)
        records.push_back(product(i));

    // The model is parented to the table below, so deleting the table at the end frees the model
    // as well.
    auto *model = new table::RecordModel(productColumns());
    // The bench filters, as a table with a filter box would: texts kept as rows arrive.
    model->setSearchable(true);
    auto *table = new DeskTable(model);
    model->setParent(table);
    table->resize(1366, 760);
    table->show();
    settle(table);
    // Child widgets once the empty table is laid out; compared at the end to show that rows add
    // none.
    const auto widgets = table->findChildren<QWidget *>().size();
    const long before = rssKb();

    // The rows in pages of 50, as a paged list appends them; the view catches up once.
    Timer fill;
    // All 400 appends run back to back and the view settles only once after them.
    for (int from = 0; from < rowCount; from += pageSize)
        model->append(records.mid(from, pageSize));
    settle(table);
    const double fillMs = fill.ms();
    const long afterFill = rssKb();

    // Again, with the view repainted after every page, as when pages arrive one by one.
    model->clear();
    // The cleared view is settled before the second timing starts, so removing the rows is not
    // counted in it.
    settle(table);
    Timer paintedFill;
    // Each page is followed by a settle, so this fill pays a layout and paint per page.
    for (int from = 0; from < rowCount; from += pageSize) {
        model->append(records.mid(from, pageSize));
        settle(table);
    }
    const double paintedFillMs = paintedFill.ms();
    const long afterPaintedFill = rssKb();

    // Each timed action includes a settle, so a figure runs until the change is painted.
    auto time = [&](auto &&action) {
        Timer t;
        action();
        settle(table);
        return t.ms();
    };
    // An empty action times one settle on its own, the baseline cost of a repaint.
    const double repaint = time([] {});
    // Price ascending first, then the same column reversed, to compare a column's first sort with
    // its second.
    const double sortPrice = time([&] { table->sortBy(QStringLiteral("price")); });
    const double sortPriceDown =
        time([&] { table->sortBy(QStringLiteral("price"), Qt::DescendingOrder); });
    const double sortName = time([&] { table->sortBy(QStringLiteral("product")); });
    const double sortSku = time([&] { table->sortBy(QStringLiteral("sku")); });
    // Row 0's SKU while sorted by SKU, printed beside the sort time.
    const QString first = table->textAt(0, QStringLiteral("sku"));
    // The filter is typed as a user would; "galaxy" appears in two of the ten model names.
    const double filterFirst = time([&] { table->setFilterText(QStringLiteral("galaxy")); });
    const int galaxies = table->shownRows();
    const double filterNext = time([&] { table->setFilterText(QStringLiteral("128gb")); });
    const int variants = table->shownRows();
    const double filterClear = time([&] { table->setFilterText(QString()); });
    // An empty key leaves the sort and shows the rows in their appended order again.
    const double unsorted = time([&] { table->sortBy(QString()); });
    const long afterAll = rssKb();

    auto ms = [](double v) { return QString::number(v, 'f', 1) + QStringLiteral(" ms"); };
    // Converts kB to MiB with one decimal.
    auto mib = [](long kb) {
        return QString::number(kb / 1024.0, 'f', 1) + QStringLiteral(" MiB");
    };
    // Any widget created per row would raise the child count above the baseline.
    const bool widgetFree = table->findChildren<QWidget *>().size() == widgets;
    out << "rows: " << rowCount << " product records in pages of " << pageSize << "\n";
    out << "fill, view updated once: " << ms(fillMs) << "\n";
    out << "fill, view repainted after each page: " << ms(paintedFillMs) << "\n";
    out << "one repaint of the view: " << ms(repaint) << "\n";
    out << "sort by price, first: " << ms(sortPrice) << "\n";
    out << "sort by price, reversed: " << ms(sortPriceDown) << "\n";
    out << "sort by product name, first: " << ms(sortName) << "\n";
    out << "sort by SKU, first: " << ms(sortSku) << " (top " << first << ")\n";
    out << "filter \"galaxy\": " << ms(filterFirst) << " (" << galaxies << " rows)\n";
    out << "filter \"128gb\": " << ms(filterNext) << " (" << variants << " rows)\n";
    out << "filter cleared: " << ms(filterClear) << "\n";
    out << "server order again: " << ms(unsorted) << "\n";
    out << "memory (RSS): +" << mib(afterFill - before) << " after the fill, +"
        << mib(afterPaintedFill - before) << " after the second fill, +" << mib(afterAll - before)
        << " with the sort keys\n";
    out << "widgets: " << widgets << " before the rows, " << table->findChildren<QWidget *>().size()
        << " after (" << (widgetFree ? "none" : "some") << " per row)\n";
    // The goal covers only the four sorts and three filters, not the fills, the plain repaint or
    // the return to the appended order.
    const double worst = std::max(
        {sortPrice, sortPriceDown, sortName, sortSku, filterFirst, filterNext, filterClear});
    out << (worst < 50 ? "goal met" : "goal missed") << ": slowest sort or filter " << ms(worst)
        << " (goal 50 ms)\n";
    // Frees the table together with the model parented to it.
    delete table;
    return 0;
}
