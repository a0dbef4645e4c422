// Every report as the owner reads it with its sections switched to tables: the reports of the
// desktop shell's reports list and of the reports hub, inside the real shell at 1366 x 820 and
// 1024 x 768 and on their own at phone width, with the demo shop's figures and with a shop of
// long document numbers, long names and seven-figure amounts. Nothing may be cut: no text
// shortened with an ellipsis, run past its room, drawn over another or hidden at a side.
//
// A report table scrolls sideways only as its last resort, where even folding its words under
// its first column leaves it wider than its room. The tables allowed to are listed in
// `sideways`; there, the first column must stay in view (unless it alone would leave no room
// to show another column whole beside it) and every column must be able to come whole into
// view. A listed table that fits is an error too, so that the list only ever names what must
// scroll.

#include "base/format.h"
#include "demo_shell.h"
#include "fixtures.h"
#include "net/api.h"
#include "screens/desktop/desk_items.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_table.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"

#include "components/desk_table.h"
#include "components/table_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QToolButton>
#include <QtTest>
#include <algorithm>
#include <vector>

using fake::Reply;

namespace {

// A report table that scrolls sideways by need: the report, its section's title, the data
// ("demo" or "long") and the window widths at which it does.
struct Sideways {
    const char *report;
    const char *section;
    const char *data;
    std::vector<int> widths;
};

// Registers of nine or ten columns, five of them amounts, and tables of six amounts: more than
// the shell's content area holds at 1024 x 768, or a phone, even with the date, the party and
// the state folded under the number. At 1366 x 820 only the purchase register of long names and
// amounts in lakhs does not fit: folded, its supplier alone makes the bill number's column wider
// than the amounts it would make room for.
const std::vector<Sideways> sideways = {
    {"sales", "entries", "demo", {1024, 412}},
    {"purchases", "entries", "demo", {1024, 412}},
    {"profit", "entries", "demo", {1024, 412}},
    {"stock", "items", "demo", {1024, 412}},
    {"gst", "b2b invoices", "demo", {1024, 412}},
    {"gst", "by gst rate", "demo", {412}},
    {"gst", "by hsn code", "demo", {412}},
    {"sales", "entries", "long", {1024, 412}},
    {"purchases", "entries", "long", {1366, 1024, 412}},
    {"profit", "entries", "long", {1024, 412}},
    {"stock", "items", "long", {1024, 412}},
    {"gst", "b2b invoices", "long", {1024, 412}},
    {"gst", "by gst rate", "long", {1024, 412}},
    {"gst", "credit notes", "long", {1024, 412}},
    {"gst", "by hsn code", "long", {412}},
};

// The party a row is known by, as the register line names it: a table's first column of these
// after its first.
int partyColumn(const QStringList &keys)
{
    for (const char *k :
         {"customer", "customer_name", "supplier", "supplier_name", "party", "brand"})
        if (const qsizetype at = keys.indexOf(QString::fromLatin1(k)); at > 0)
            return int(at);
    return -1;
}

bool allowed(const QString &report, const QString &section, int width, const QString &data)
{
    for (const Sideways &s : sideways)
        if (report == QLatin1String(s.report) && section == QLatin1String(s.section) &&
            data == QLatin1String(s.data) &&
            std::find(s.widths.begin(), s.widths.end(), width) != s.widths.end())
            return true;
    return false;
}

json::object obj(const char *text)
{
    return json::parse(QString::fromUtf8(text)).as_object();
}

// A shop of long numbers, long names and seven-figure amounts, in every report's shape.
const char *const longSales = R"({
  "summary":[{"label":"Total sales","value":4938271.56},{"label":"Bills","value":4},
             {"label":"Taxable value","value":4184975.90},{"label":"GST collected","value":753295.66},
             {"label":"Received","value":3703703.67},{"label":"Due","value":1234567.89}],
  "payment_modes":{"cash":1234567.89,"upi":2469135.78},
  "by_staff":[{"name":"Venkataraghavan Subramaniam","bills":3,"total":3703703.67},
              {"name":"","bills":1,"total":1234567.89}],
  "rows":[
   {"invoice_no":"SM/2026-27/000123","invoice_date":"2026-04-02",
    "customer":"Venkataraghavan Subramaniam","taxable":1046244.0,"gst":188323.89,
    "total":1234567.89,"paid":0,"due":1234567.89,"status":"due"},
   {"invoice_no":"SM/2026-27/000124","invoice_date":"2026-04-03",
    "customer":"Sri Lakshmi Narasimha Mobiles","taxable":1046244.0,"gst":188323.89,
    "total":1234567.89,"paid":1234567.89,"due":0,"status":"paid"},
   {"invoice_no":"SM/2026-27/000125","invoice_date":"2026-04-04","customer":"Walk-in",
    "taxable":1046244.0,"gst":188323.89,"total":1234567.89,"paid":1234567.89,"due":0,
    "status":"paid"},
   {"invoice_no":"SM/2026-27/000126","invoice_date":"2026-04-05",
    "customer":"Chandrasekharan Venkatachalapathy","taxable":1046243.90,"gst":188323.89,
    "total":1234567.79,"paid":1234567.79,"due":0,"status":"paid"}]})";

const char *const longPurchases = R"({
  "summary":[{"label":"Total purchases","value":4938271.56},{"label":"Bills","value":3},
             {"label":"Input GST","value":753295.66},{"label":"Amount paid","value":3703703.67},
             {"label":"Amount due","value":1234567.89}],
  "rows":[
   {"id":1,"bill_no":"PB/2026-27/004512","bill_date":"2026-04-01",
    "supplier":"Sri Venkateswara Mobile Distributors","gstin":"27AAGCP4521L1Z8",
    "taxable":1046244.0,"gst":188323.89,"total":1234567.89,"paid":0,"due":1234567.89,
    "status":"due"},
   {"id":2,"bill_no":"PB/2026-27/004513","bill_date":"2026-04-08",
    "supplier":"Poorvika Distributors","gstin":"27ABKFS8812M1ZH","taxable":2092488.0,
    "gst":376647.78,"total":2469135.78,"paid":2469135.78,"due":0,"status":"paid"},
   {"id":3,"bill_no":"PB/2026-27/004514","bill_date":"2026-04-15",
    "supplier":"Om Sai Accessories","gstin":"27BXQPS3345N1ZK","taxable":1046244.0,
    "gst":188323.89,"total":1234567.89,"paid":1234567.89,"due":0,"status":"paid"}]})";

const char *const longGst = R"({
  "summary":[{"label":"Output GST","value":753295.66},{"label":"Input GST","value":564971.67},
             {"label":"Net GST payable","value":185578.99}],
  "rows":{
   "heads":[{"head":"IGST","output":376647.78,"credit_notes":0,"input":112994.33,"net":263653.45},
            {"head":"CGST","output":188323.94,"credit_notes":1372.50,"input":225988.67,
             "net":-39037.23},
            {"head":"SGST","output":188323.94,"credit_notes":1372.50,"input":225988.67,
             "net":-39037.23}],
   "b2c":{"invoices":2,"taxable":2092488.0,"cgst":188323.89,"sgst":188323.89},
   "by_rate":[{"gst_rate":18,"taxable":4184975.90,"cgst":188323.94,"sgst":188323.94,
               "igst":376647.78,"total_tax":753295.66}],
   "by_hsn":[{"hsn":"85171300","description":"Mobile phones","qty":96,"taxable":3987654.32,
              "gst_amount":717777.78},
             {"hsn":"85076000","description":"Power banks and other batteries","qty":1250,
              "taxable":197321.58,"gst_amount":35517.88}],
   "b2b":[{"invoice_no":"SM/2026-27/000123","invoice_date":"2026-04-02",
           "customer":"Venkataraghavan Subramaniam","gstin":"27AAGCP4521L1Z8",
           "taxable":1046244.0,"igst":188323.89,"cgst":0,"sgst":0,"total":1234567.89},
          {"invoice_no":"SM/2026-27/000124","invoice_date":"2026-04-03",
           "customer":"Sri Lakshmi Narasimha Mobiles","gstin":"29ABKFS8812M1ZD",
           "taxable":1046244.0,"igst":0,"cgst":94161.95,"sgst":94161.94,"total":1234567.89}],
   "credit_notes":[{"credit_note_no":"CN/2026-27/000007","invoice_no":"SM/2026-27/000118",
                    "customer":"Chandrasekharan Venkatachalapathy","taxable":1046244.0,
                    "gst":188323.89}]}})";

const char *const longProfit = R"({
  "summary":[{"label":"Sale value before GST","value":4184975.90},
             {"label":"Purchase cost","value":3682778.79},{"label":"Gross profit","value":502197.11},
             {"label":"Items sold","value":31}],
  "rows":[
   {"invoice_no":"SM/2026-27/000123","invoice_date":"2026-04-02",
    "product":"Samsung Galaxy S24 Ultra 12/512 Titanium Violet","qty":12,
    "sale_value":1046244.0,"cost":920694.72,"profit":125549.28,"margin_percent":12},
   {"invoice_no":"SM/2026-27/000124","invoice_date":"2026-04-03",
    "product":"Redmi 10000 mAh power bank","qty":1,"sale_value":1524.58,"cost":686.06,
    "profit":838.52,"margin_percent":55}]})";

const char *const longPnl = R"j({
  "summary":[{"label":"Sales income","value":4184975.90},{"label":"Gross profit","value":502197.11},
             {"label":"Total expenses","value":1234567.89},{"label":"Net profit","value":-732370.78}],
  "lines":[{"kind":"income","label":"Sales (before GST)","amount":4184975.90},
           {"kind":"cost","label":"Cost of goods sold","amount":3682778.79},
           {"kind":"subtotal","label":"Gross profit","amount":502197.11},
           {"kind":"expense","label":"Shop rent and maintenance of the showroom","amount":1234567.89},
           {"kind":"total","label":"Net profit","amount":-732370.78}]})j";

const char *const longStock = R"({
  "summary":[{"label":"Products","value":3},{"label":"Units in stock","value":1262},
             {"label":"Value at cost","value":12345678.90},{"label":"Sale value","value":14814814.68}],
  "rows":[
   {"product":"Samsung Galaxy S24 Ultra 12/512 Titanium Violet","brand":"Samsung",
    "hsn":"85171300","stock":12,"purchase_price":102876.54,"sale_price":129999,
    "stock_value":1234518.48},
   {"product":"Redmi 10000 mAh power bank","brand":"Redmi","hsn":"85076000","stock":1250,
    "purchase_price":1120,"sale_price":1799,"stock_value":1400000},
   {"product":"OnePlus Nord CE4 Lite 5G 8/256 Super Silver","brand":"OnePlus","hsn":"85171300",
    "stock":0,"purchase_price":15300,"sale_price":19999,"stock_value":0}]})";

json::object longExpenses()
{
    json::array rows;
    const char *const paidTo[] = {"Sri Venkateswara Properties and Estates",
                                  "Maharashtra State Electricity Distribution", "Ganesh Tea Stall"};
    const char *const notes[] = {"Shop rent for the quarter with the maintenance charges",
                                 "Shop meter, two months", ""};
    const char *const categories[] = {"rent", "electricity", "tea"};
    for (int i = 0; i < 3; ++i)
        rows.push_back(json::object{{"id", 900 + i},
                                    {"expense_date", "2026-04-0" + std::to_string(i + 1)},
                                    {"category", categories[i]},
                                    {"amount", i == 2 ? "640" : "1234567.89"},
                                    {"mode", "bank"},
                                    {"paid_to", paidTo[i]},
                                    {"reference", "RENT/2026-27/000412"},
                                    {"notes", notes[i]},
                                    {"has_receipt", false}});
    return json::object{
        {"data", json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}}},
        {"summary", json::object{{"total", "2469776.78"},
                                 {"by_category", json::object{{"rent", "1234567.89"},
                                                              {"electricity", "1234567.89"},
                                                              {"tea", "640"}}}}}};
}

// The report's name in the rows: the key of a report, or "expenses".
const char *const expensesKey = "expenses";

// The item of the shell that opens a report, "" when only the hub does.
QString itemOf(const QString &key)
{
    for (const desktop::Item &item : desktop::_reports()) {
        if (key == QLatin1String(expensesKey) && item.id == QLatin1String("r_expense"))
            return item.id;
        if (common::str(item.args, "key") == key)
            return item.id;
    }
    return {};
}

// The title of the section a table shows: its heading without the count of rows.
QString sectionOf(const ReportTable *table)
{
    const QString n = table->objectName().section(u'_', 1);
    auto *screen = qobject_cast<QWidget *>(table->parent());
    auto *head = screen ? testing::find<QWidget>(screen, QStringLiteral("section_") + n) : nullptr;
    auto *text = head ? testing::find<QLabel>(head, QStringLiteral("headingText")) : nullptr;
    if (!text)
        return table->objectName();
    QString t = text->text();
    return t.left(t.lastIndexOf(QStringLiteral(" ("))).toLower();
}

} // namespace

class TestReportFit : public QObject {
    Q_OBJECT
    testing::Env env;
    testing::DemoShells shells;
    bool longData = false;

    DesktopShell *shellAt(QSize size) { return shells.at(size); }
    static void settle() { testing::DemoShells::settle(); }

    void useLongData()
    {
        if (longData)
            return;
        longData = true;
        env->server.on("GET", "/reports/sales", Reply::json(obj(longSales)));
        env->server.on("GET", "/reports/purchases", Reply::json(obj(longPurchases)));
        env->server.on("GET", "/reports/gst", Reply::json(obj(longGst)));
        env->server.on("GET", "/reports/profit", Reply::json(obj(longProfit)));
        env->server.on("GET", "/reports/pnl", Reply::json(obj(longPnl)));
        env->server.on("GET", "/reports/stock", Reply::json(obj(longStock)));
        env->server.on("GET", "/expenses", Reply::json(longExpenses()));
    }

    // The report's screen, shown in the shell's content area or at phone width on its own.
    QWidget *open(const QString &key, QSize size, QWidget **window)
    {
        const std::optional<ReportInfo> info = reports::reportInfo(key);
        if (size.width() < 1000) {
            QWidget *screen = nullptr;
            if (info)
                screen = new ReportDetailScreen(*info);
            else
                screen = registry::screen(QStringLiteral("ExpensesScreen"), {}, {});
            auto *navigator = new nav::Navigator();
            navigator->push(screen);
            *window = testing::showInWindow(navigator, size.width(), size.height());
            return *window;
        }
        DesktopShell *shell = shellAt(size);
        const QString item = itemOf(key);
        shell->open(item.isEmpty() ? QStringLiteral("r_all") : item);
        settle();
        if (item.isEmpty() && info)
            shell->_push(new ReportDetailScreen(*info));
        return shell;
    }

private Q_SLOTS:
    void initTestCase() { shells.signIn(env); }

    void cleanupTestCase() { shells.closeAll(); }

    void tablesReadWhole_data()
    {
        QTest::addColumn<QString>("report");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("data");
        QStringList keys;
        for (const ReportInfo &info : reports::reportList())
            keys << info.key;
        for (const desktop::Item &item : desktop::_reports()) {
            const QString key = common::str(item.args, "key");
            if (!key.isEmpty() && !keys.contains(key))
                keys << key;
        }
        keys << QString::fromLatin1(expensesKey);
        // The demo's figures first: the long ones take over the routes for the rest of the run.
        for (const char *data : {"demo", "long"})
            for (const QSize size : {QSize(1366, 820), QSize(1024, 768), QSize(412, 915)})
                for (const QString &key : keys)
                    QTest::newRow(
                        qPrintable(QStringLiteral("%1-%2-%3").arg(key).arg(size.width()).arg(data)))
                        << key << size << QString::fromLatin1(data);
    }

    void tablesReadWhole()
    {
        QFETCH(QString, report);
        QFETCH(QSize, size);
        QFETCH(QString, data);
        if (data == QLatin1String("long"))
            useLongData();
        QWidget *window = nullptr;
        QWidget *root = open(report, size, &window);
        settle();
        // Every section as a table: one switch turns them all.
        ReportDetailScreen *screen = nullptr;
        for (ReportDetailScreen *s : root->findChildren<ReportDetailScreen *>())
            if (s->isVisible())
                screen = s;
        if (screen) {
            auto *toggle = screen->findChild<QToolButton *>(QStringLiteral("tableToggle"));
            if (toggle) {
                toggle->click();
                settle();
                QVERIFY(screen->asTable());
                QVERIFY(!screen->findChildren<ReportTable *>().isEmpty());
            }
        }

        QStringList problems = testing::cutTexts(root) + testing::sidewaysScrolls(root) +
                               testing::overlappingTexts(root);
        for (ReportTable *table : root->findChildren<ReportTable *>()) {
            if (!table->isVisible())
                continue;
            TableView *view = table->table()->view();
            const QString section = sectionOf(table);
            const bool listed = allowed(report, section, size.width(), data);
            // The columns stand in the order of the rows' keys, whatever the room; wherever the
            // table scrolls sideways, the row's party stands under the first column (never a
            // code or a date in its place), so that each row reads by its number and party
            // before any scroll.
            const QHeaderView *titles = view->horizontalHeader();
            for (int c = 0; c < titles->count(); ++c)
                if (titles->visualIndex(c) != c)
                    problems << QStringLiteral("%1: column %2 stands at %3")
                                    .arg(section, table->keys().value(c))
                                    .arg(titles->visualIndex(c));
            const int party = partyColumn(table->keys());
            if (party > 0 && view->overflows() && !view->isFolded(party))
                problems << QStringLiteral("%1: %2 is not under the first column")
                                .arg(section, table->keys().at(party));
            if (!view->overflows()) {
                if (listed)
                    problems << QStringLiteral("%1 reads whole now: drop it from `sideways`")
                                    .arg(section);
                continue;
            }
            if (!listed) {
                problems << QStringLiteral("%1 scrolls sideways by %2 px")
                                .arg(section)
                                .arg(view->horizontalHeader()->length() -
                                     view->viewport()->width());
                continue;
            }
            // Scrolling sideways: the first column stays in view unless it would leave too little
            // room beside it for another column, and every column comes whole into view.
            const QHeaderView *header = view->horizontalHeader();
            const int width = view->viewport()->width();
            int widest = 0;
            for (int c = 1; c < header->count(); ++c)
                if (!header->isSectionHidden(c))
                    widest = std::max(widest, header->sectionSize(c));
            const int kept = view->keptWidth();
            if (kept <= 0 && header->sectionSize(0) + widest <= width)
                problems << QStringLiteral("%1 scrolls its first column away").arg(section);
            if (kept > 0) {
                // Scrolled to the far end, the first title and the first row's first cell are
                // still drawn whole at the left (a name that wraps, its first line there).
                view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
                const QString title = header->model()->headerData(0, Qt::Horizontal).toString();
                const QString first = table->textAt(0, table->keys().first());
                auto drawnAtLeft = [kept](QWidget *w, const QString &text) {
                    for (const testing::DrawnText &d : testing::textsDrawn(w))
                        if (!d.text.isEmpty() && text.startsWith(d.text) && d.extent.left() >= 0 &&
                            d.extent.right() <= kept)
                            return true;
                    return false;
                };
                if (!drawnAtLeft(header->viewport(), title) ||
                    !drawnAtLeft(view->viewport(), first))
                    problems << QStringLiteral("%1 scrolls its first column away").arg(section);
            }
            // At either end and between, no title or cell shows in part: at a side, or under
            // the kept first column.
            QScrollBar *across = view->horizontalScrollBar();
            for (const int at : {0, across->maximum() / 2, across->maximum()}) {
                across->setValue(at);
                const int left = kept > 0 && at > 0 ? kept : 0;
                for (QWidget *w : {header->viewport(), view->viewport()})
                    for (const testing::DrawnText &d : testing::textsDrawn(w)) {
                        const bool isKept = left > 0 && d.extent.right() <= kept + 1;
                        if (!isKept && (d.extent.left() < left - 1 || d.extent.right() > width + 1))
                            problems << QStringLiteral("%1: \"%2\" shows in part at a side")
                                            .arg(section, d.text);
                    }
                problems << testing::overlappingTexts(table);
            }
            // Right and Left scroll it sideways, each press further, to either end.
            across->setValue(0);
            for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left}) {
                const int end = key == Qt::Key_Right ? across->maximum() : 0;
                for (int press = 0; press < header->count() && across->value() != end; ++press) {
                    const int before = across->value();
                    QTest::keyClick(view, key);
                    if (across->value() == before) {
                        problems << QStringLiteral("%1: %2 does not scroll it")
                                        .arg(section, QKeySequence(key).toString());
                        break;
                    }
                }
                if (across->value() != end)
                    problems << QStringLiteral("%1: %2 does not reach its end")
                                    .arg(section, QKeySequence(key).toString());
            }
            across->setValue(0);
            for (int c = 0; c < header->count(); ++c) {
                const int room = c == 0 ? width : width - kept;
                if (!header->isSectionHidden(c) && header->sectionSize(c) > room)
                    problems << QStringLiteral("%1: column %2 never shows whole (%3 of %4 px)")
                                    .arg(section,
                                         header->model()->headerData(c, Qt::Horizontal).toString())
                                    .arg(room)
                                    .arg(header->sectionSize(c));
            }
        }
        if (window)
            delete window;
        QVERIFY(testing::settle());
        if (problems.size() > 12) {
            const qsizetype more = problems.size() - 12;
            problems = problems.mid(0, 12) << QStringLiteral("... and %1 more").arg(more);
        }
        QVERIFY2(problems.isEmpty(), qPrintable(QStringLiteral("%1 at %2 x %3 (%4):\n  %5")
                                                    .arg(report)
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(data, problems.join(u"\n  "))));
    }
};

QTEST_MAIN(TestReportFit)
#include "tst_report_fit.moc"
