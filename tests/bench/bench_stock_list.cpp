// Times the stock list's model with 20,000 products: filled page by page into the model under
// the stock filter and sorts and a shown table (the chip counts worked out after each page, as
// the list does), then each filter chip, the counts and each sort order once the rows are in.
// The goal: each under 50 ms after loading, and no widget per row. Not part of the test run.

#include "base/format.h"
#include "components/desk_table.h"
#include "screens/stock_list/data/stock_list_model.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <functional>

namespace {

// The fill loop always builds whole pages, so 20,000 rows in pages of 50 come in as 400 pages; a
// rowCount that is not a multiple of pageSize would still build a full last page running past
// rowCount.
constexpr int rowCount = 20000;
constexpr int pageSize = 50;
// Any timed step at or above this fails the run: report() clears met and main returns 1.
constexpr double goalMs = 50;

// Reads the resident size from the VmRSS line of /proc/self/status, e.g. "VmRSS:   123456 kB"
// gives 123456 (kB); -1 when the file cannot be opened or holds no such line.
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

// Indexed by i modulo their sizes (7, 10, 4), so these pieces repeat every 140 products.
const char *const brands[] = {"Samsung", "Redmi", "Vivo", "Oppo", "Realme", "Apple", "OnePlus"};
const char *const models[] = {"Galaxy A15", "Note 13",  "Y28",        "A79", "Narzo 70",
                              "iPhone 15",  "Nord CE4", "Galaxy S24", "13C", "T3x"};
const char *const colors[] = {"Blue Black", "Arctic White", "Peacock Green", "Onyx Black"};

json::object product(int i)
{
    // Stock runs from -2 to 20: i = 0 gives -2, i = 1 gives 37 % 23 - 2 = 12. Cost runs from 4,000
    // to 93,999: i = 1 gives 11,919 and a sale price of 14,898.75.
    const int stock = (i * 37) % 23 - 2; // some out, some below zero
    const double cost = 4000 + (i * 7919) % 90000;
    // The index in the name keeps every name distinct; the variant gives 4, 8 or 16 GB with 64,
    // 128, 256 or 512 GB, and every eleventh product is flagged low_stock.
    return json::object{
        {"id", i + 1},
        {"type", "mobile"},
        {"name", json::js(QStringLiteral("%1 %2").arg(QLatin1String(models[i % 10])).arg(i))},
        {"brand", json::object{{"id", i % 7 + 1}, {"name", brands[i % 7]}}},
        {"variant", json::js(QStringLiteral("%1GB/%2GB").arg(4 << (i % 3)).arg(64 << (i % 4)))},
        {"color", colors[i % 4]},
        {"gst_percent", 18},
        {"purchase_price", cost},
        {"sale_price", cost * 1.25},
        {"stock_qty", stock},
        {"low_stock_alert", i % 4},
        {"low_stock", i % 11 == 0}};
}

// Measures only f itself; steps that must include the view catching up call processEvents inside
// f.
double timeMs(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless a platform is already set, so it runs without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The theme goes in before any widget exists, so the measured painting uses the program's
    // style.
    theme::apply(app, theme::buildTheme());
    QTextStream out(stdout);

    // The table shows the proxy, and is sorted by product before any row arrives, so every page is
    // inserted into a filtered, sorted, shown view.
    auto *model = new stock_list::ProductListModel();
    auto *proxy = new stock_list::StockProxy();
    proxy->setSourceModel(model);
    DeskTable table(model, proxy);
    table.resize(1300, 700);
    table.show();
    table.sortBy(QStringLiteral("product"), Qt::AscendingOrder);
    QCoreApplication::processEvents();

    // Baselines for the memory and widget figures, taken once the empty table is shown.
    const long rssBefore = rssKb();
    const int widgetsBefore = int(QApplication::allWidgets().size());
    QElapsedTimer fill;
    fill.start();
    double worstPage = 0;
    // The first page replaces the records and the rest append; counts() runs inside the timed
    // step, so worstPage includes the chip counts over all rows so far.
    for (int first = 0; first < rowCount; first += pageSize) {
        QList<json::object> page;
        for (int i = first; i < first + pageSize; ++i)
            page << product(i);
        worstPage = std::max(worstPage, timeMs([&] {
                                 if (first == 0)
                                     model->setRecords(std::move(page));
                                 else
                                     model->append(std::move(page));
                                 model->counts(); // the chips after each page
                             }));
        // Lets the table catch up between pages; this falls outside worstPage but inside fillMs.
        QCoreApplication::processEvents();
    }
    const double fillMs = double(fill.nsecsElapsed()) / 1e6;
    const long rssAfter = rssKb();
    const int widgetsAfter = int(QApplication::allWidgets().size());

    out << "products: " << model->rowCount() << " (" << rowCount / pageSize << " pages of "
        << pageSize << ")\n";
    out << QStringLiteral("fill, sorted by name, shown: %1 ms in all, worst page %2 ms\n")
               .arg(fillMs, 0, 'f', 1)
               .arg(worstPage, 0, 'f', 2);
    // Integer division, so the growth is shown in whole MiB, rounded down.
    out << "memory: " << (rssAfter - rssBefore) / 1024 << " MiB for the rows; widgets "
        << widgetsBefore << " before, " << widgetsAfter << " after (none per row)\n";

    bool met = true;
    // The label is padded to 34 characters, left-aligned by the negative width, and the time to 7
    // characters with two decimals.
    const auto report = [&](const QString &what, double ms) {
        const bool ok = ms < goalMs;
        met = met && ok;
        out << QStringLiteral("  %1 %2 ms%3\n")
                   .arg(what, -34)
                   .arg(ms, 7, 'f', 2)
                   .arg(ok ? QString() : QStringLiteral("  over the goal"));
        out.flush();
    };

    stock_list::Counts c;
    // Timed once all rows are in; c is kept for the counts line at the end.
    report(QStringLiteral("chip counts"), timeMs([&] { c = model->counts(); }));
    // Each filter is timed with processEvents, so the proxy's refilter and the view's update are
    // both counted.
    for (stock_list::StockFilter f : stock_list::allFilters)
        report(QStringLiteral("filter ") + stock_list::caption(f), timeMs([&] {
                   proxy->setStockFilter(f);
                   QCoreApplication::processEvents();
               }));
    // Back to all rows, so each sort below works over the full 20,000.
    proxy->setStockFilter(stock_list::StockFilter::all);
    QCoreApplication::processEvents();
    for (stock_list::StockSort s : stock_list::allSorts) {
        // From another order each time, so that every sort does its work.
        table.sortBy(QStringLiteral("sale"), Qt::AscendingOrder);
        QCoreApplication::processEvents();
        report(QStringLiteral("sort ") + stock_list::caption(s), timeMs([&] {
                   // The sort chip maps to a column key and an order, which the header sort then
                   // applies.
                   const stock_list::SortColumn col = stock_list::sortColumn(s);
                   table.sortBy(col.key, col.order);
                   QCoreApplication::processEvents();
               }));
    }
    // Each header sort follows the previous one's order without a reset in between.
    for (const char *key : {"cost", "sale", "status", "variant"})
        report(QStringLiteral("header sort ") + QLatin1String(key), timeMs([&] {
                   table.sortBy(QString::fromLatin1(key), Qt::DescendingOrder);
                   QCoreApplication::processEvents();
               }));
    // The sort and the filter are timed together as one step.
    report(QStringLiteral("filter Low while sorted by value"), timeMs([&] {
               table.sortBy(QStringLiteral("value"), Qt::DescendingOrder);
               proxy->setStockFilter(stock_list::StockFilter::low);
               QCoreApplication::processEvents();
           }));
    out << "counts: all " << c.all << ", in stock " << c.inStock << ", low " << c.low << ", out "
        << c.out << "\n";
    out << (met ? "every step under 50 ms\n" : "some steps over 50 ms\n");
    // The exit code reflects only the steps passed to report(), not the fill.
    return met ? 0 : 1;
}
