// Times the documents in-process: a 14-line A4 invoice, a 200-line invoice over several pages, a
// thermal receipt and sales reports of 5,000 and 100,000 rows (the longer must cost at most 20
// times the shorter: the document grows in a straight line with its rows); and, as the floor
// the report is held to (the 5,000 rows within 1.3 times it), a minimal program that draws the
// same report cells straight onto a QPdfWriter, on the page the report is laid out on; both
// page counts are printed. Not part of the test run.
//
//   bench_documents [--runs N] [--rounds R] [--only NAME]
//                                       the timings (median of N runs, default 5; the reports
//                                       of 5,000 and 100,000 rows run in R rounds of short,
//                                       long, short, by default N but at most 3), of every
//                                       document or of those whose name holds NAME, and the
//                                       peak memory of the process (run one document with
//                                       --only to read its own)
//   bench_documents --fixtures DIR      writes the same documents as JSON files for velmora-pdf
//                                       (shop.json, bill-14.json, bill-200.json,
//                                       report-5000.json); html_documents.py turns them into
//                                       the equivalent HTML for other renderers

#include "doc/document.h"
#include "invoice/invoice_pdf.h"
#include "report/report_pdf.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QTextStream>
#include <algorithm>
#include <array>
#include <ctime>
#include <functional>
#include <qcoro/qcorotask.h>
#include <sys/resource.h>

namespace {

json::object shop()
{
    return json::object{{"shop_name", "Sai Mobile Point"},
                        {"address", "Shop 12, Laxmi Road, Near Tulshibaug"},
                        {"city", "Pune"},
                        {"pincode", "411002"},
                        {"state_code", "27"},
                        {"mobile", "9876543210"},
                        {"email", "saimobilepoint@gmail.com"},
                        {"gstin", "27AAKFS4821M1ZQ"},
                        {"upi_id", "saimobilepoint@okicici"},
                        {"bank_details", "HDFC Bank, Laxmi Road Branch\nA/c No. 50200012345678"},
                        {"invoice_terms", "Goods once sold will not be taken back. Warranty as "
                                          "per manufacturer's terms. Subject to Pune "
                                          "jurisdiction."}};
}

struct Product {
    const char *brand;
    const char *name;
    const char *variant;
    const char *color;
    const char *hsn;
    double rate;
    bool phone;
};

constexpr std::array<Product, 8> products{{
    {"Samsung", "Galaxy A15 5G", "6GB/128GB", "Blue Black", "85171300", 17999, true},
    {"Xiaomi", "Redmi Note 13 Pro 5G", "8GB/128GB", "Aurora Purple", "85171300", 24999, true},
    {"Apple", "iPhone 15", "128GB", "Black", "85171300", 79900, true},
    {"Spigen", "Tempered Glass", "", "", "70071900", 599, false},
    {"Samsung", "25W USB-C Fast Charger", "", "", "85044030", 1499, false},
    {"Vivo", "Y28 5G", "4GB/128GB", "Crystal Purple", "85171300", 13999, true},
    {"Generic", "Silicone Back Cover", "", "Black", "39269099", 349, false},
    {"boAt", "Airdopes 141", "", "Bold Black", "85183000", 1299, false},
}};

double round2(double v)
{
    return std::round(v * 100) / 100;
}

// A bill of `lines` item lines. Up to 14 lines it is a counter sale that fits the one-page
// layout (two phones and their accessories); longer bills are a dealer's stock of phones, each
// with both IMEIs, and accessories.
json::object bill(int lines)
{
    static const std::array<const char *, 6> models{"Galaxy A15", "Redmi Note 13", "iPhone 15",
                                                    "Vivo Y28",   "Galaxy S24",    "Redmi 13C"};
    json::array items;
    double taxable = 0, tax = 0, total = 0;
    for (int i = 0; i < lines; ++i) {
        Product p = products[size_t(i) % products.size()];
        std::string name = p.name;
        if (lines <= 14 && i >= 2) {
            const bool glass = i % 2 == 0;
            name = std::string(glass ? "Tempered Glass (" : "Silicone Back Cover (") +
                   models[size_t(i) % models.size()] + ")";
            p = glass ? products[3] : products[6];
        } else if (lines <= 14) {
            p = products[size_t(i)];
            name = p.name;
        }
        const int qty = p.phone ? 1 : 1 + i % 3;
        const double amount = p.rate * qty;
        const double base = round2(amount / 1.18);
        const double half = round2((amount - base) / 2);
        json::object product{
            {"name", name}, {"brand", json::object{{"name", p.brand}}}, {"hsn", p.hsn}};
        if (*p.variant)
            product["variant"] = p.variant;
        if (*p.color && !(lines <= 14 && i >= 2))
            product["color"] = p.color;
        json::object item{{"product", product}, {"hsn", p.hsn},   {"gst_percent", 18},
                          {"qty", qty},         {"rate", p.rate}, {"taxable", base},
                          {"cgst", half},       {"sgst", half},   {"igst", 0},
                          {"total", amount}};
        if (p.phone) {
            json::object imei{{"imei1", "35481200" + std::to_string(1000000 + i * 7)}};
            if (lines > 14)
                imei["imei2"] = "35481200" + std::to_string(2000000 + i * 7);
            item["imei"] = std::move(imei);
        }
        items.push_back(std::move(item));
        taxable += base;
        tax += 2 * half;
        total += amount;
    }
    const double paid = std::floor(total * 0.6);
    return json::object{
        {"invoice_no", "SMP/24-25/1190"},
        {"invoice_date", "2024-11-20"},
        {"customer", json::object{{"name", "Shree Ganesh Telecom"},
                                  {"mobile", "9823012345"},
                                  {"address", "Shop 4, Station Road, Panaji, Goa 403001"},
                                  {"state_code", "30"},
                                  {"gstin", "30AAGCS1234K1ZO"}}},
        {"items", items},
        {"taxable", round2(taxable)},
        {"cgst", round2(tax / 2)},
        {"sgst", round2(tax / 2)},
        {"igst", 0},
        {"total", total},
        {"paid", paid},
        {"due", total - paid},
        {"payments", json::array{json::object{{"mode", "cash"}, {"amount", paid}}}}};
}

// A sales register: invoice, date, customer, five amounts and a status. Bills are numbered from
// 100000 in both lengths of report, so that their rows are alike and the two are compared by
// their number of rows, not by the width of their bill numbers.
json::object report(int rows)
{
    static const std::array<const char *, 16> customers{"Walk-in",
                                                        "Rohan Gaikwad",
                                                        "Priya Kulkarni",
                                                        "Walk-in",
                                                        "Amit Shinde",
                                                        "Neha Joshi",
                                                        "Shree Ganesh Telecom",
                                                        "Walk-in",
                                                        "Vikram Pawar",
                                                        "Anjali More",
                                                        "Sagar Patil",
                                                        "Walk-in",
                                                        "Om Sai Mobile Shop",
                                                        "Deepak Jadhav",
                                                        "Sneha Deshpande",
                                                        "Mahesh Kulkarni"};
    static const std::array<double, 8> totals{15999, 1299, 24999, 599, 52900, 8999, 152999, 10499};
    json::array list;
    double sum = 0, due = 0;
    for (int i = 0; i < rows; ++i) {
        const double total = totals[size_t(i * 5 + i / 8) % totals.size()];
        const double taxable = round2(total / 1.18);
        const bool credit = i % 9 == 4;
        const double paid = credit ? 0 : total;
        sum += total;
        due += total - paid;
        list.push_back(
            json::object{{"id", 1000 + i},
                         {"invoice_no", "SMP/24-25/" + std::to_string(100000 + i)},
                         {"invoice_date", "2024-11-" + std::string(i * 30 / rows < 9 ? "0" : "") +
                                              std::to_string(1 + i * 30 / rows)},
                         {"customer", customers[size_t(i * 7 + i / 16) % customers.size()]},
                         {"taxable", taxable},
                         {"gst", round2(total - taxable)},
                         {"total", total},
                         {"paid", paid},
                         {"due", total - paid},
                         {"status", credit ? "due" : "paid"}});
    }
    return json::object{
        {"summary", json::array{json::object{{"label", "Total sales"}, {"value", sum}},
                                json::object{{"label", "Bills"}, {"value", rows}},
                                json::object{{"label", "Due"}, {"value", due}}}},
        {"payment_modes", json::object{{"cash", round2(sum * 0.4)},
                                       {"upi", round2(sum * 0.45)},
                                       {"card", round2(sum * 0.15)}}},
        {"rows", list}};
}

int pagesOf(const QByteArray &pdf)
{
    return int(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page>") +
               pdf.count("/Type /Page "));
}

// The floor: the report's cells drawn straight onto a QPdfWriter, one drawText per cell, with
// the same fonts, sizes, row height, fills and rules, on the page the report is laid out on (A4
// upright or turned), and nothing measured or laid out.
QByteArray floorReport(const json::object &data, const doc::PageSetup &page)
{
    const json::array &rows = data.at("rows").as_array();
    const QStringList keys{"invoice_no", "invoice_date", "customer", "taxable", "gst",
                           "total",      "paid",         "due",      "status"};
    const QStringList heads{"Invoice no", "Invoice date", "Customer", "Taxable", "Gst",
                            "Total",      "Paid",         "Due",      "Status"};
    std::vector<QStringList> cells;
    cells.reserve(rows.size());
    for (const json::value &r : rows) {
        QStringList c;
        for (const QString &k : keys)
            c << ReportPdf::_cell(k, json::at(r, json::ss(k)));
        cells.push_back(c);
    }
    // Widths in points, as a person would fix them for this report by hand on the upright page,
    // spread over the page's width.
    std::array<double, 9> widths{70, 55, 95, 60, 52, 62, 62, 54, 29};
    const double pageWidth = page.content().width();
    for (double &w : widths)
        w *= pageWidth / 539.28;

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(1200);
    writer.setPageSize(QPageSize(page.size, QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
    const double k = 1200 / 72.0;
    QFont regular(ReportPdf::_faces().regular);
    regular.setPointSizeF(8.5);
    QFont bold = regular;
    bold.setBold(true);
    const double line = QFontMetricsF(regular, &writer).height();
    const double rowH = line + 8 * k;
    const double left = page.margins.left() * k, top = page.margins.top() * k,
                 width = pageWidth * k;
    const double bottom = (page.size.height() - page.margins.bottom() - 25) * k;
    const int perPage = int((bottom - top - 25 * k - rowH) / (rowH + 0.5 * k));
    const int pages = int((cells.size() + size_t(perPage) - 1) / size_t(perPage));
    QPainter p(&writer);
    auto drawRow = [&](const QStringList &row, double y) {
        double x = left;
        for (int c = 0; c < row.size(); ++c) {
            const double w = widths[size_t(c)] * k;
            const int align = (c >= 3 && c <= 7 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop;
            p.drawText(QRectF(x + 4 * k, y + 4 * k, w - 8 * k, rowH), align, row[c]);
            x += w;
        }
    };
    size_t next = 0;
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            writer.newPage();
        double y = top + 25 * k;
        p.fillRect(QRectF(left, y, width, rowH), QColor(0x0B, 0x1F, 0x4D));
        p.setFont(bold);
        p.setPen(Qt::white);
        drawRow(heads, y);
        y += rowH;
        p.setFont(regular);
        p.setPen(Qt::black);
        for (int i = 0; i < perPage && next < cells.size(); ++i, ++next) {
            if (next % 2 == 1)
                p.fillRect(QRectF(left, y, width, rowH), QColor(0xF6, 0xF8, 0xFD));
            drawRow(cells[next], y);
            p.fillRect(QRectF(left, y + rowH, width, 0.5 * k), QColor(0xE3, 0xE8, 0xF4));
            y += rowH + 0.5 * k;
        }
        p.drawText(QRectF(left, bottom + 14 * k, width, 12 * k), Qt::AlignRight,
                   QStringLiteral("Page %1 of %2").arg(page).arg(pages));
    }
    p.end();
    return bytes;
}

// The middle of the times; of an even number, the mean of the two in the middle.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

QString g_only; // times only the documents whose name contains this

bool wanted(const char *name)
{
    return QString::fromLatin1(name).contains(g_only, Qt::CaseInsensitive);
}

// The processor time the process has used, in milliseconds: on a busy machine the clock on the
// wall also counts the time spent waiting for a processor.
double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// The runs of one document: wall-clock and processor times, and what the last run made.
struct Runs {
    std::vector<double> ms, cpu;
    int pages = 0;
    qsizetype bytes = 0;

    void add(const std::function<QByteArray()> &build)
    {
        QElapsedTimer clock;
        clock.start();
        const double before = cpuMs();
        const QByteArray made = build();
        cpu.push_back(cpuMs() - before);
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
        pages = pagesOf(made);
        bytes = made.size();
    }
    double fastest() const { return *std::min_element(ms.begin(), ms.end()); }
    double fastestCpu() const { return *std::min_element(cpu.begin(), cpu.end()); }

    void print(const char *name) const
    {
        QTextStream(stdout) << name << ": " << QString::number(median(ms), 'f', 1)
                            << " ms (median of " << ms.size() << ", fastest "
                            << QString::number(fastest(), 'f', 1) << "; processor "
                            << QString::number(median(cpu), 'f', 1) << " ms), " << pages
                            << " pages, " << bytes / 1024 << " KiB\n";
    }
};

// A document's runs, printed, if its name is wanted.
void time(const char *name, int runs, const std::function<QByteArray()> &build)
{
    if (!wanted(name))
        return;
    Runs r;
    for (int i = 0; i < runs; ++i)
        r.add(build);
    r.print(name);
}

// A document of 5,000 rows against the same of 100,000, in rounds: each round makes the short
// one, the long one and the short one again, so that a busy spell of the machine (other programs
// on its processors and their caches) falls on both alike rather than on whichever ran then.
// Each is judged by its fastest run, the one the rest of the machine disturbed least, and by its
// median.
struct Growth {
    Runs small, large;
    // Each round's long run against the mean of the two short runs around it: the three ran
    // closest together in time, so a slow spell of the machine spoils one round, not the figure.
    std::vector<double> perRound;
    bool ran = false;
};

Growth grows(const char *smallName, const char *largeName, int runs, int rounds,
             const std::function<QByteArray()> &small, const std::function<QByteArray()> &large)
{
    Growth g;
    if (!wanted(smallName) || !wanted(largeName)) {
        // One of the two alone, as asked (to read its own memory or profile it): N runs.
        if (wanted(smallName))
            time(smallName, runs, small);
        else if (wanted(largeName))
            time(largeName, runs, large);
        return g;
    }
    for (int i = 0; i < rounds; ++i) {
        g.small.add(small);
        g.large.add(large);
        g.small.add(small);
        const size_t n = g.small.ms.size();
        g.perRound.push_back(g.large.ms.back() / ((g.small.ms[n - 2] + g.small.ms[n - 1]) / 2));
    }
    g.small.print(smallName);
    g.large.print(largeName);
    g.ran = true;
    return g;
}

bool writeFixtures(const QString &folder)
{
    QDir().mkpath(folder);
    const std::vector<std::pair<QString, json::object>> files{{"shop.json", shop()},
                                                              {"bill-14.json", bill(14)},
                                                              {"bill-200.json", bill(200)},
                                                              {"report-5000.json", report(5000)}};
    for (const auto &[name, value] : files) {
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::WriteOnly) || f.write(json::serialize(value)) < 0) {
            QTextStream(stderr) << "cannot write " << f.fileName() << "\n";
            return false;
        }
    }
    return true;
}

// The peak resident memory of the process so far, in MiB.
double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velmora"));
    QCoreApplication::setApplicationName(QStringLiteral("bench_documents"));
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--fixtures")); at > 0)
        return at + 1 < args.size() && writeFixtures(args.at(at + 1)) ? 0 : 1;
    int runs = 5;
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at > 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());
    if (const qsizetype at = args.indexOf(QStringLiteral("--only")); at > 0 && at + 1 < args.size())
        g_only = args.at(at + 1);

    // The fonts load once per run; time the documents, not that.
    InvoicePdf::_fonts();
    ReportPdf::_faces();
    const json::object s = shop();
    const json::object b14 = bill(14), b200 = bill(200), b3 = bill(3);
    const json::object r = report(5000);
    const json::object r100k = report(100000);
    const QDate from(2024, 11, 1), to(2024, 11, 30);
    time("A4 invoice, 14 lines", runs, [&] { return QCoro::waitFor(InvoicePdf::build(b14, s)); });
    time("A4 invoice, 200 lines", runs, [&] { return QCoro::waitFor(InvoicePdf::build(b200, s)); });
    time("Thermal receipt, 3 lines", runs,
         [&] { return QCoro::waitFor(InvoicePdf::buildThermal(b3, s)); });
    // The long report runs at most three times unless asked: each run takes seconds.
    int rounds = std::min(runs, 3);
    if (const qsizetype at = args.indexOf(QStringLiteral("--rounds"));
        at > 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());
    const Growth report = grows(
        "Report, 5,000 rows", "Report, 100,000 rows", runs, rounds,
        [&] { return ReportPdf::render(r, from, to, s, QStringLiteral("Sales Register")); },
        [&] { return ReportPdf::render(r100k, from, to, s, QStringLiteral("Sales Register")); });
    if (report.ran) {
        const Runs &a = report.small, &b = report.large;
        QTextStream(stdout) << "100,000 rows against 5,000: "
                            << QString::number(b.fastest() / a.fastest(), 'f', 1)
                            << "x the time, fastest against fastest ("
                            << QString::number(median(b.ms) / median(a.ms), 'f', 1)
                            << "x median against median; processor "
                            << QString::number(b.fastestCpu() / a.fastestCpu(), 'f', 1)
                            << "x) (at most 20x)\n";
        QTextStream out(stdout);
        out << "Round by round, the long run against the short runs either side of it:";
        for (double r : report.perRound)
            out << ' ' << QString::number(r, 'f', 2) << 'x';
        out << "; median " << QString::number(median(report.perRound), 'f', 2) << "x\n";
        // Per page the two should cost the same if the document grows in a line; the pages
        // themselves grow with the rows when both reports lay their rows out alike.
        const double perA = a.fastestCpu() / a.pages, perB = b.fastestCpu() / b.pages;
        QTextStream(stdout) << "Per page: " << QString::number(perB, 'f', 2) << " ms against "
                            << QString::number(perA, 'f', 2) << " ms, "
                            << QString::number(perB / perA, 'f', 2) << "x; pages "
                            << QString::number(double(b.pages) / a.pages, 'f', 1)
                            << "x for 20x the rows\n";
    }
    // The floor draws on the page the report is laid out on.
    doc::PageSetup page;
    {
        doc::Document probe(ReportPdf::_faces());
        ReportPdf::reportBody(r, s, QStringLiteral("Sales Register"), ReportPdf::_period(from, to),
                              probe.context(), page);
        QTextStream(stdout) << "The report's page: A4 "
                            << (page.size.width() > page.size.height() ? "turned" : "upright")
                            << "\n";
    }
    // The floor grows as QPdfWriter does: what the report costs past 20x, the floor may too.
    const Growth floor = grows(
        "Floor: the report's cells on a bare QPdfWriter", "Floor: the report's cells, 100,000 rows",
        runs, rounds, [&] { return floorReport(r, page); },
        [&] { return floorReport(r100k, page); });
    if (floor.ran) {
        QTextStream(stdout) << "Floor, 100,000 rows against 5,000: "
                            << QString::number(floor.large.fastest() / floor.small.fastest(), 'f',
                                               1)
                            << "x the time, fastest against fastest ("
                            << QString::number(median(floor.large.ms) / median(floor.small.ms), 'f',
                                               1)
                            << "x median against median)\n";
        if (report.ran)
            QTextStream(stdout) << "Report against the floor: "
                                << QString::number(report.small.fastest() / floor.small.fastest(),
                                                   'f', 2)
                                << "x at 5,000 rows, fastest against fastest ("
                                << QString::number(median(report.small.ms) / median(floor.small.ms),
                                                   'f', 2)
                                << "x median against median; " << report.small.pages
                                << " pages against " << floor.small.pages << ") (at most 1.3x)\n";
    }
    QTextStream(stdout) << "Peak memory of the run: " << QString::number(peakMiB(), 'f', 0)
                        << " MiB\n";
    return 0;
}
