// The reports hub against the fake server: one request per listed report for the period, the
// glance cells and report rows with their headlines, failures counting as empty replies, the
// list the server gives, and opening a report for the hub's period.

#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/elided_label.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/reports_screen.h"
#include "session/meta.h"
#include "testing.h"
#include "ui/nav.h"
#include "ui/theme.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

using fake::Reply;

namespace {

// Parses the text as JSON and returns it as an object; any value that is not an object gives an
// empty object instead, so callers always get something to hand to the fake server or to
// Meta::data.
json::object obj(const char *text)
{
    const json::value v = json::parse(QString::fromUtf8(text));
    return v.is_object() ? v.get_object() : json::object{};
}

// Builds {"summary":[{"label":…,"value":…}]}, the one-entry shape the hub reads a headline from;
// for example, summary("Stock value", -1200) shows as "-₹1,200.00" in the stock row.
json::object summary(const char *label, json::value value)
{
    return json::object{
        {"summary", json::array{json::object{{"label", label}, {"value", std::move(value)}}}}};
}

// Gathers the reportKey property of every descendant with this object name, in the order
// findChildren returns them, so the comparisons check the order of cells and rows as well as which
// ones are there.
QStringList keysOf(const QWidget *root, const QString &name)
{
    QStringList out;
    for (const QWidget *w : root->findChildren<QWidget *>(name))
        out << w->property("reportKey").toString();
    return out;
}

QString glanceValue(const QWidget *root, const QString &key)
{
    for (const QWidget *cell : root->findChildren<QWidget *>(QStringLiteral("glanceCell")))
        if (cell->property("reportKey").toString() == key)
            return cell->findChild<QWidget *>(QStringLiteral("glanceValue"))
                ->property("text")
                .toString();
    return QStringLiteral("<none>");
}

// Gives the first report row carrying this key, or nullptr when there is none; callers that
// dereference the result rely on the row being there.
QWidget *row(const QWidget *root, const QString &key)
{
    for (QWidget *r : root->findChildren<QWidget *>(QStringLiteral("reportRow")))
        if (r->property("reportKey").toString() == key)
            return r;
    return nullptr;
}

QString rowText(const QWidget *root, const QString &key, const char *part)
{
    QWidget *r = row(root, key);
    if (!r)
        return QStringLiteral("<none>");
    if (auto *l = r->findChild<QLabel *>(QString::fromLatin1(part)))
        return l->text();
    if (auto *l = r->findChild<ElidedLabel *>(QString::fromLatin1(part)))
        return l->text();
    return QString();
}

// Whether the widget draws some pixels in exactly this colour (the solid core of its text).
bool drawsIn(QWidget *w, QRgb color)
{
    // Renders the widget offscreen and scans every pixel, masking off alpha so only the RGB values
    // are compared; it stops at the first match.
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF))
                return true;
    return false;
}

} // namespace

// Each test builds its own navigator and hub on a fake server that init has reset, and cleanup
// frees both again.
class TestReportsHub : public QObject {
    Q_OBJECT
    testing::Env env;
    // Shown in a window of the test's own (testing::showInWindow); the test frees that window,
    // and the navigator with it.
    QPointer<nav::Navigator> navigator;

    // Makes a fresh navigator in a 1366×820 window and pushes a new hub onto it. Tests then wait
    // on isLoading, because the replies arrive after this returns.
    ReportsScreen *open()
    {
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 1366, 820);
        auto *screen = new ReportsScreen();
        navigator->push(screen);
        return screen;
    }

private Q_SLOTS:
    // Pins today to 13 Apr 2025, so the default period runs from 1 Apr to 13 Apr 2025; the queries
    // checked below expect from=2025-04-01 and to=2025-04-13.
    void init()
    {
        env->reset();
        DatePresets::setToday(QDate(2025, 4, 13));
    }
    void cleanup()
    {
        // Deleting the window also deletes the navigator and the screens on it; the QPointer is
        // null if they are already gone.
        if (navigator)
            delete navigator->window();
        navigator = nullptr;
    }
    // Gives DatePresets back the real date once every test has run.
    void cleanupTestCase() { DatePresets::setToday(std::nullopt); }

    void loadsEveryListedReport()
    {
        // The hub uses the "Total sales" entry as the sales headline, so 590 shows as "₹590.00" in
        // both the glance cell and the row.
        env->server.on("GET", "/reports/sales",
                       Reply::json(obj(R"({"summary":[{"label":"Bills","value":12},
                           {"label":"Taxable value","value":500},{"label":"Total sales","value":590}]})")));
        // GST nets of -300 and -200 show as a credit of ₹500.00, labelled "GST credit".
        env->server.on("GET", "/reports/gst",
                       Reply::json(obj(R"({"rows":{"heads":[{"net":-300},{"net":-200}]}})")));
        // A server error and a JSON array reply both count as empty replies: the glance cell reads
        // "—" and the row gets no rowValue label.
        env->server.on("GET", "/reports/purchases", Reply::error(500, QStringLiteral("Down")));
        env->server.on("GET", "/reports/profit", Reply::raw(200, "[1,2]", "application/json"));
        env->server.on("GET", "/reports/stock", Reply::json(summary("Stock value", -1200)));
        auto *s = open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        // One request per listed report, five in all, each for the hub's period.
        QCOMPARE(env->server.log().size(), 5);
        for (const fake::Request &r : env->server.log()) {
            QCOMPARE(r.queryValue(QStringLiteral("from")), QStringLiteral("2025-04-01"));
            QCOMPARE(r.queryValue(QStringLiteral("to")), QStringLiteral("2025-04-13"));
        }
        // Without report tabs from the server: no Profit & Loss, so three glance cells.
        QCOMPARE(keysOf(s, QStringLiteral("glanceCell")),
                 (QStringList{"sales", "purchases", "gst"}));
        // The rows follow the hub's own default list, which differs from the glance order and
        // includes profit and stock.
        QCOMPARE(keysOf(s, QStringLiteral("reportRow")),
                 (QStringList{"sales", "gst", "purchases", "profit", "stock"}));
        QCOMPARE(glanceValue(s, QStringLiteral("sales")), QStringLiteral("₹590.00"));
        QCOMPARE(glanceValue(s, QStringLiteral("gst")), QStringLiteral("₹500.00"));
        QCOMPARE(glanceValue(s, QStringLiteral("purchases")), QStringLiteral("—"));
        QCOMPARE(rowText(s, QStringLiteral("sales"), "rowTitle"), QStringLiteral("Sales Register"));
        QCOMPARE(rowText(s, QStringLiteral("sales"), "rowLabel"), QStringLiteral("Total sales"));
        QCOMPARE(rowText(s, QStringLiteral("gst"), "rowLabel"), QStringLiteral("GST credit"));
        // A negative amount puts the minus sign before the rupee sign and groups the thousands.
        QCOMPARE(rowText(s, QStringLiteral("stock"), "rowValue"), QStringLiteral("-₹1,200.00"));
        QVERIFY(
            !row(s, QStringLiteral("purchases"))->findChild<QLabel *>(QStringLiteral("rowValue")));
        QVERIFY(!row(s, QStringLiteral("profit"))->findChild<QLabel *>(QStringLiteral("rowValue")));
        // The period line uses "dd MMM yyyy" dates joined by an en dash.
        QCOMPARE(s->_period(), QStringLiteral("01 Apr 2025 – 13 Apr 2025"));
    }

    void theServersList()
    {
        // The server's list drives the rows in its given order, and a duplicate key keeps both
        // entries. The glance cells show sales, pnl and gst only, each as often as it is listed,
        // and in the order sales, pnl, gst whatever the list says.
        Meta::data = obj(R"({"report_tabs":[{"key":"gst","label":"Tax"},
            {"key":"expenses","label":"Expenses"},{"key":"pnl","label":"P&L"},
            {"key":"sales","label":"Bills"},{"key":"sales","label":"Again"}]})");
        // The wildcard answers every report path with an empty object.
        env->server.on("GET", "/reports/*", Reply::json(json::object{}));
        auto *s = open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        QCOMPARE(keysOf(s, QStringLiteral("glanceCell")),
                 (QStringList{"sales", "sales", "pnl", "gst"}));
        QCOMPARE(keysOf(s, QStringLiteral("reportRow")),
                 (QStringList{"gst", "expenses", "pnl", "sales", "sales"}));
        // The unknown key is still fetched, at /reports/<key>, exactly once.
        QCOMPARE(env->server.count("GET", QStringLiteral("/reports/expenses")), 1);
        // Known keys keep the hub's titles and ignore the server's label ("Tax"); the unknown key
        // takes its label as the title, with "Report" as its subtitle.
        QCOMPARE(rowText(s, QStringLiteral("gst"), "rowTitle"), QStringLiteral("GST Summary"));
        QCOMPARE(rowText(s, QStringLiteral("expenses"), "rowTitle"), QStringLiteral("Expenses"));
        QCOMPARE(rowText(s, QStringLiteral("expenses"), "rowSubtitle"), QStringLiteral("Report"));
        QCOMPARE(rowText(s, QStringLiteral("pnl"), "rowTitle"), QStringLiteral("Profit & Loss"));
    }

    // While a load runs, a report without a figure yet reads "…"; the figures of the period
    // before stay until the new ones are there.
    void loadingShowsEllipsisThenFigures()
    {
        Meta::data = obj(R"({"report_tabs":[{"key":"sales"},{"key":"gst"}]})");
        // Every report request is held until the gate lets it go, so the hub can be seen mid-load.
        fake::Gate gate = env->server.hold("GET", "/reports/*");
        auto *s = open();
        // Both held requests must have arrived before the loading state is checked.
        QVERIFY(gate.waitForArrival(2));
        QVERIFY(s->isLoading());
        QVERIFY(testing::find(s, QStringLiteral("loadingBar"))->isVisible());
        QCOMPARE(glanceValue(s, QStringLiteral("sales")), QStringLiteral("…"));
        QCOMPARE(glanceValue(s, QStringLiteral("gst")), QStringLiteral("…"));
        // Requests are released by arrival index, and the path decides the reply: sales gets a
        // figure and gst gets an empty object, which then reads "—".
        for (int i = 0; i < 2; ++i)
            gate.release(i, Reply::json(gate.request(i).path.endsWith(QLatin1String("sales"))
                                            ? summary("Total sales", 590)
                                            : json::object{}));
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        QVERIFY(!testing::find(s, QStringLiteral("loadingBar"))->isVisible());
        QCOMPARE(glanceValue(s, QStringLiteral("sales")), QStringLiteral("₹590.00"));
        QCOMPARE(glanceValue(s, QStringLiteral("gst")), QStringLiteral("—"));

        // Another period: the figures stay while it loads.
        s->presets()->chip(QStringLiteral("today"))->click();
        // The "today" chip starts a second load, whose requests are indices 2 and 3.
        QVERIFY(gate.waitForArrival(4));
        QCOMPARE(glanceValue(s, QStringLiteral("sales")), QStringLiteral("₹590.00"));
        // Sales keeps ₹590.00 from the earlier period, while gst, which had no figure, goes back
        // to "…".
        QCOMPARE(glanceValue(s, QStringLiteral("gst")), QStringLiteral("…"));
        // The "today" period starts on 13 Apr 2025, the pinned date.
        QCOMPARE(gate.request(2).queryValue(QStringLiteral("from")), QStringLiteral("2025-04-13"));
        // Lets the held requests through so the load ends before cleanup frees the hub.
        gate.open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
    }

    // A figure whose text begins with "-" is red in the glance cell and in the row; any
    // other is navy.
    void aLossIsRed_data()
    {
        // Each row sets the net profit the server sends, the text the hub should show, and whether
        // that text is red.
        QTest::addColumn<double>("profit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("red");
        QTest::newRow("loss") << -8653.19 << "-₹8,653.19" << true;
        QTest::newRow("profit") << 8653.19 << "₹8,653.19" << false;
    }
    void aLossIsRed()
    {
        QFETCH(double, profit);
        QFETCH(QString, text);
        QFETCH(bool, red);
        // A list with only pnl, so the single glance cell found below is the pnl one.
        Meta::data = obj(R"({"report_tabs":[{"key":"pnl","label":"P&L"}]})");
        env->server.on("GET", "/reports/pnl", Reply::json(summary("Net profit", profit)));
        auto *s = open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        QCOMPARE(glanceValue(s, QStringLiteral("pnl")), text);
        QCOMPARE(rowText(s, QStringLiteral("pnl"), "rowValue"), text);
        QWidget *cell = s->findChild<QWidget *>(QStringLiteral("glanceCell"));
        QWidget *figure = cell->findChild<QWidget *>(QStringLiteral("glanceValue"));
        auto *value =
            row(s, QStringLiteral("pnl"))->findChild<QLabel *>(QStringLiteral("rowValue"));
        // Both colours are checked, so a widget drawing red and navy together would fail as well.
        const QRgb want = red ? theme::red : theme::navy;
        const QRgb other = red ? theme::navy : theme::red;
        QVERIFY(drawsIn(figure, want));
        QVERIFY(!drawsIn(figure, other));
        QVERIFY(drawsIn(value, want));
        QVERIFY(!drawsIn(value, other));
    }

    void focusStartsOnTheFirstReport()
    {
        env->server.on("GET", "/reports/*", Reply::json(json::object{}));
        auto *s = open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        // Once loading ends, keyboard focus sits on the first row of the default list, which is
        // sales.
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        QCOMPARE(focused->objectName(), QStringLiteral("reportRow"));
        QCOMPARE(focused->property("reportKey").toString(), QStringLiteral("sales"));
    }

    void anEmptyListAsksNothing()
    {
        // An empty list from the server means no reports at all, not the default list.
        Meta::data = obj(R"({"report_tabs":[]})");
        auto *s = open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        // Settling runs pending events, so a late request would show up in the log.
        QVERIFY(testing::settle());
        QVERIFY(env->server.log().isEmpty());
        QVERIFY(s->findChildren<QWidget *>(QStringLiteral("glanceCell")).isEmpty());
        QVERIFY(s->findChildren<QWidget *>(QStringLiteral("reportRow")).isEmpty());
    }

    void openingAReportKeepsThePeriod()
    {
        env->server.on("GET", "/reports/*", Reply::json(json::object{}));
        auto *s = open();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        // With today at 13 Apr 2025, "lastMonth" is 1 to 31 Mar 2025, and the chip triggers a
        // fresh load.
        s->presets()->chip(QStringLiteral("lastMonth"))->click();
        QVERIFY(testing::waitUntil([s] { return !s->isLoading(); }));
        QWidget *gst = row(s, QStringLiteral("gst"));
        // Return on the focused row opens that report's detail screen on top of the navigator.
        gst->setFocus();
        QTest::keyClick(gst, Qt::Key_Return);
        QVERIFY(testing::waitUntil(
            [this] { return qobject_cast<ReportDetailScreen *>(navigator->top()) != nullptr; }));
        auto *view = qobject_cast<ReportDetailScreen *>(navigator->top());
        QCOMPARE(view->info().title, QStringLiteral("GST Summary"));
        QCOMPARE(view->range(), (DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)}));
        // The detail screen loads on its own; its request, the last one logged, carries the March
        // period.
        QVERIFY(testing::waitUntil([view] { return view->data() != nullptr; }));
        QCOMPARE(env->server.last().path, QStringLiteral("/reports/gst"));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("from")),
                 QStringLiteral("2025-03-01"));
    }
};

QTEST_MAIN(TestReportsHub)
#include "tst_reports_hub.moc"
