// A report of 5,000 rows in the report view: the longest the event loop goes without turning
// while the report opens, switches to the table, sorts, scrolls and is searched, and while its
// document is made. The goal is no stall over 100 ms; the document may take seconds as long as
// the window keeps turning meanwhile.
//
//   bench_reports [ROWS]

#include "doc/services.h"
#include "kit/loader.h"
#include "screens/reports/data/register_model.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/data/report_payload.h"
#include "screens/reports/register_list.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_document.h"
#include "screens/reports/report_table.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

namespace {

// The longest gap between turns of the event loop while it runs: a 1 ms timer notes each turn.
class StallMeter {
public:
    StallMeter()
    {
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    // The longest stall so far, and the time since start, in ms.
    double stop()
    {
        m_timer.stop();
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        return m_longest / 1e6;
    }
    double elapsed() const { return m_clock.nsecsElapsed() / 1e6; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// A synchronous step: it runs inside one turn of the loop, so its time is the stall it makes.
template <typename F> double timed(F &&f)
{
    QElapsedTimer t;
    t.start();
    f();
    QCoreApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

json::array saleRows(int n)
{
    const char *names[] = {"Walk-in",        "Rohan Gaikwad", "Priya Deshmukh", "Amit Shinde",
                           "Sneha Kulkarni", "Farhan Shaikh", "Kavita Jadhav"};
    json::array rows;
    rows.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        const double total = 499 + (i * 7919) % 70000;
        const double taxable = std::round(total / 1.18 * 100) / 100;
        rows.push_back(json::object{
            {"id", i + 1},
            {"invoice_no", json::js(QStringLiteral("SM/25-26/%1").arg(i + 1, 5, 10, QChar(u'0')))},
            {"invoice_date", json::js(QDate(2025, 4, 1).addDays(i % 30).toString(Qt::ISODate))},
            {"customer", names[i % 7]},
            {"taxable", taxable},
            {"gst", std::round((total - taxable) * 100) / 100},
            {"total", total},
            {"paid", i % 9 ? total : 0.0},
            {"due", i % 9 ? 0.0 : total},
            {"status", i % 9 ? "paid" : "due"}});
    }
    return rows;
}

class NullSharer final : public doc::Sharer {
public:
    int shared = 0;
    qint64 bytes = 0;
    QCoro::Task<void> share(QByteArray b, QString, QObject *) override
    {
        ++shared;
        bytes = b.size();
        co_return;
    }
};

void report(const char *what, double stallMs, double totalMs = -1)
{
    if (totalMs >= 0)
        std::printf("%-34s longest stall %7.1f ms   (took %8.1f ms)  %s\n", what, stallMs, totalMs,
                    stallMs > 100 ? "OVER 100 ms" : "ok");
    else
        std::printf("%-34s longest stall %7.1f ms                         %s\n", what, stallMs,
                    stallMs > 100 ? "OVER 100 ms" : "ok");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    testing::Env env;
    NullSharer sharer;
    doc::setSharer(&sharer);
    Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobile Point"}}}});

    const json::object reply{
        {"summary", json::array{json::object{{"label", "Total sales"}, {"value", 12345678.5}},
                                json::object{{"label", "Bills"}, {"value", rows}}}},
        {"rows", saleRows(rows)}};
    env.server.on("GET", "/reports/sales", fake::Reply::json(reply));
    std::printf("Report view with %d rows\n", rows);

    // The parts of opening, one by one.
    {
        const QByteArray text = json::serialize(reply);
        json::value parsed;
        const double parse = timed([&] { parsed = json::parse(text); });
        std::vector<reports::Section> sections;
        const double read = timed(
            [&] { sections = reports::ReportPayload(parsed, QStringLiteral("sales")).sections(); });
        double lines = 0;
        {
            QWidget host;
            host.resize(1200, 800);
            lines = timed([&] {
                auto *model = new reports::RegisterModel(std::move(sections.front().rows), nullptr);
                auto *list = new RegisterList(model, 560, &host);
                list->resize(1100, 560);
                list->show();
                list->repaint();
            });
        }
        std::printf("  parse %.1f ms (%lld bytes), sections %.1f ms, list %.1f ms\n", parse,
                    static_cast<long long>(text.size()), read, lines);
    }

    auto *navigator = new nav::Navigator();
    QWidget *window = testing::showInWindow(navigator, 1366, 820);
    StallMeter meter;

    // The program has shown screens before a report opens: fonts, the style sheet and the
    // first window's set-up are not the report's cost. A small report warms them up.
    {
        env.server.on("GET", "/reports/stock",
                      fake::Reply::json(json::object{{"rows", saleRows(10)}}));
        auto *warm = new ReportDetailScreen(reports::reportInfo(QStringLiteral("stock")).value());
        navigator->push(warm);
        testing::waitUntil([warm] { return warm->data() != nullptr; }, 60000);
        navigator->closeByProgram(warm);
        QCoreApplication::processEvents();
    }

    meter.start();
    auto *screen = new ReportDetailScreen(reports::reportInfo(QStringLiteral("sales")).value(),
                                          DateRange{QDate(2025, 4, 1), QDate(2025, 4, 30)});
    navigator->push(screen);
    testing::waitUntil([screen] { return screen->data() != nullptr; }, 60000);
    const double opened = meter.elapsed();
    report("open (request, reply, lines)", meter.stop(), opened);

    auto *list = screen->findChild<RegisterList *>(QStringLiteral("sectionList_0"));
    if (list) {
        double worst = 0;
        for (int i = 0; i < 200; ++i)
            worst = std::max(worst, timed([list] {
                                 list->verticalScrollBar()->setValue(
                                     list->verticalScrollBar()->value() + 420);
                                 list->viewport()->repaint();
                             }));
        report("scroll the lines (200 pages)", worst);
        // A long section's search texts are made away from the window: the first key may wait
        // for them, and the stall is measured until the lines are filtered.
        worst = 0;
        int matches = 0;
        for (const QString &q : {QStringLiteral("r"), QStringLiteral("ro"), QStringLiteral("roh"),
                                 QStringLiteral("ro"), QString()}) {
            meter.start();
            screen->setQuery(q);
            testing::waitUntil([list] { return !list->registerModel()->waitsForTexts(); }, 60000);
            QCoreApplication::processEvents();
            worst = std::max(worst, meter.stop());
            if (q == QLatin1String("roh"))
                matches = list->registerModel()->rowCount();
        }
        std::printf("  %d of %d lines hold \"roh\"\n", matches, list->registerModel()->totalRows());
        report("search the lines (each key)", worst);
        worst = 0;
        for (int i = 0; i < 20; ++i)
            worst = std::max(worst, timed([list, i] { list->toggle(i * 37); }));
        report("open a line", worst);
    }

    meter.start();
    screen->setAsTable(true);
    QCoreApplication::processEvents();
    report("switch to the table", meter.stop());
    if (auto *table = screen->findChild<ReportTable *>(QStringLiteral("sectionTable_0"))) {
        // A long table works out a column's order away from the window the first time: the
        // stall is measured until the rows stand in the order.
        double worst = 0;
        for (const QString &key :
             {QStringLiteral("total"), QStringLiteral("customer"), QStringLiteral("invoice_date"),
              QStringLiteral("invoice_no"), QStringLiteral("total")}) {
            meter.start();
            table->sortBy(key, Qt::DescendingOrder);
            testing::waitUntil([table] { return !table->isSorting(); }, 60000);
            QCoreApplication::processEvents();
            worst = std::max(worst, meter.stop());
        }
        std::printf("  first row by invoice: %s\n",
                    qPrintable(table->textAt(0, QStringLiteral("invoice_no"))));
        report("sort the table (each column)", worst);
        worst = 0;
        auto *view = table->findChild<QAbstractScrollArea *>();
        for (int i = 0; view && i < 200; ++i)
            worst = std::max(worst, timed([view] {
                                 view->verticalScrollBar()->setValue(
                                     view->verticalScrollBar()->value() + 420);
                                 view->viewport()->repaint();
                             }));
        report("scroll the table (200 pages)", worst);
    }

    meter.start();
    screen->_download();
    testing::waitUntil([&sharer] { return sharer.shared == 1; }, 300000);
    const double made = meter.elapsed();
    report("make the document (worker thread)", meter.stop(), made);
    std::printf("document: %lld bytes\n", static_cast<long long>(sharer.bytes));

    delete window;
    doc::setSharer(nullptr);
    return 0;
}
