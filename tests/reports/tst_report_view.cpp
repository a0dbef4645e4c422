// The report view driven through its controls against the fake server: the request of each
// period, the blocks a reply shows, sections as register lines or tables with the one search,
// the document made for the share action, the print dialog, the bar's actions, and failures.

#include "../docs/pdf_check.h"
#include "base/format.h"
#include "components/chip_button.h"
#include "components/date_presets.h"
#include "components/date_range_picker.h"
#include "components/desk_table.h"
#include "components/table_header.h"
#include "components/table_view.h"
#include "components/v_app_bar.h"
#include "doc/services.h"
#include "kit/loader.h"
#include "kit/print_service.h"
#include "screens/reports/data/register_model.h"
#include "screens/reports/data/report_info.h"
#include "screens/reports/register_list.h"
#include "screens/reports/report_detail_screen.h"
#include "screens/reports/report_document.h"
#include "screens/reports/report_table.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using fake::Reply;

namespace {

// Parses a JSON fixture written as UTF-8 text. Any value that is not an object, such as a list or
// a number, gives an empty object instead, so callers always get something they can put into a
// reply or into Meta::data.
json::object obj(const char *text)
{
    const json::value v = json::parse(QString::fromUtf8(text));
    return v.is_object() ? v.get_object() : json::object{};
}

// Looks a report up by its key, such as "gst" or "sales", and unwraps the result with value(). The
// tests pass only keys the report list holds.
ReportInfo infoOf(const char *key)
{
    return reports::reportInfo(QString::fromLatin1(key)).value();
}

// One hand-over recorded by the sharer: the finished document's bytes and the file name it was
// offered under.
struct Shared {
    QByteArray bytes;
    QString fileName;
};

// Installed as the sharer by initTestCase. Each share call is appended in order, so a test can
// wait on shares.size() and then read the bytes and the name. When fail is set it throws instead,
// and the view must turn that into a toast.
class RecordingSharer final : public doc::Sharer {
public:
    QList<Shared> shares;
    // Cleared again in init, so a failing sharer in one test does not carry over into the next.
    bool fail = false;
    QCoro::Task<void> share(QByteArray bytes, QString fileName, QObject *) override
    {
        // The message is what savePdfFailureIsReported expects to find after "Could not create
        // PDF: " in the toast.
        if (fail)
            throw std::runtime_error("Disk is full");
        shares << Shared{bytes, fileName};
        co_return;
    }
};

// What one print call received: the job name, the page format and the document bytes produced for
// it.
struct PrintJob {
    QString jobName;
    PageFormat format;
    QByteArray bytes;
};

// Installed as the current print service, so Print records a job instead of opening a dialog. The
// job is appended only after the document has been awaited and has produced its bytes, which is
// why tests wait on jobs.size().
class RecordingPrintService final : public PrintService {
public:
    QList<PrintJob> jobs;
    QCoro::Task<void> print(QWidget *, QString jobName, PageFormat format,
                            Document document) override
    {
        PrintJob job{jobName, format, {}};
        // The document arrives as something to call and await. Its bytes exist only once this
        // await finishes.
        job.bytes = co_await document();
        jobs << job;
    }
};

// Collects the text of every QLabel under root with the given object name, in the order
// findChildren returns them. The ordered list comparisons in the tests depend on that order.
QStringList texts(const QWidget *root, const QString &name)
{
    QStringList out;
    for (const QLabel *l : root->findChildren<QLabel *>(name))
        out << l->text();
    return out;
}

// The block headings of the report, such as "KEY FIGURES" or "ITEMS (8)".
QStringList headings(const QWidget *root)
{
    return texts(root, QStringLiteral("headingText"));
}

// A reply holding every kind of block: summary figures, payment mode amounts, staff sales, profit
// and loss lines, GST heads, B2C key values and several row lists, one of them (b2b) empty.
// blocksInOrder reads it as a GST report, and savePdfSharesTheDocument serves it as the "pnl"
// report.
const char *const fullGst = R"({
    "summary":[{"label":"Output GST","value":1845.5},{"label":"Bills","value":12}],
    "payment_modes":{"cash":60,"upi":40},
    "by_staff":[{"name":"","bills":1,"total":590},{"name":"Asha More","bills":4,"total":2400}],
    "lines":[{"kind":"income","label":"Sales","amount":1000},
             {"kind":"cost","label":"Cost of goods","amount":120},
             {"kind":"total","label":"Net profit","amount":-300}],
    "rows":{"heads":[{"head":"cgst","output":250,"credit_notes":0,"input":100,"net":150},
                     {"head":"sgst","output":250.5,"credit_notes":10,"input":100,"net":-150}],
            "b2c":{"invoices":12,"taxable":500},
            "by_rate":[{"gst_rate":18,"taxable":1000,"cgst":90,"sgst":90}],
            "by_hsn":[{"hsn":"8517","qty":3,"taxable":900}],
            "b2b":[],
            "credit_notes":[{"credit_note_no":"CN/1","total":100}]}})";

// Builds n invoice records. Odd indexes belong to "Ravi Kumar" and even ones to "Asha", so a
// search for "ravi" keeps n/2 of them by integer division: 7 rows keep indexes 1, 3 and 5, which
// is 3. Totals are 100·(i+1), so INV-(n-1) carries the largest total, 100·n.
json::array rows(int n)
{
    json::array out;
    for (int i = 0; i < n; ++i)
        out.push_back(json::object{{"id", i},
                                   {"invoice_no", json::js(QStringLiteral("INV-%1").arg(i))},
                                   {"customer", i % 2 ? "Ravi Kumar" : "Asha"},
                                   {"total", 100 * (i + 1)},
                                   {"status", "paid"}});
    return out;
}

} // namespace

// Each test gets a fresh navigator window, a reset server, no recorded shares or jobs, and "today"
// fixed at 13 Apr 2025. The sharer and the print service are installed once for the whole case.
class TestReportView : public QObject {
    Q_OBJECT
    testing::Env env;
    // Members, so they outlive every screen and stay installed between initTestCase and
    // cleanupTestCase.
    RecordingSharer sharer;
    RecordingPrintService printer;
    // Shown in a window of the test's own (testing::showInWindow); the test frees that window,
    // and the navigator with it.
    QPointer<nav::Navigator> navigator;

    // Shows a new navigator at the given width (1366 for desktop, 412 for phone width) and 820
    // high, then pushes the detail screen for key. With no range, the screen picks its own period;
    // asksForThePeriod shows that this is 1 Apr to 13 Apr for the fixed today.
    ReportDetailScreen *open(const char *key, std::optional<DateRange> range = std::nullopt,
                             int width = 1366)
    {
        // A new navigator per open. The one from the previous test was deleted with its window in
        // cleanup.
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, width, 820);
        auto *screen = new ReportDetailScreen(infoOf(key), range);
        navigator->push(screen);
        return screen;
    }

    // True once the screen has a loader that has stopped loading. This holds after a failure too,
    // whereas data() stays null when the request fails.
    static bool loaded(ReportDetailScreen *s) { return s->loader() && !s->loader()->isLoading(); }

    // Finds a bar action by its object name, such as "printButton" or "savePdfButton".
    static QAbstractButton *button(QWidget *s, const char *name)
    {
        return testing::find<QAbstractButton>(s, QString::fromLatin1(name));
    }

private Q_SLOTS:
    // Both settings stay for the whole case and are undone in cleanupTestCase.
    void initTestCase()
    {
        doc::setSharer(&sharer);
        PrintService::setCurrent(&printer);
    }
    // The fixed date makes periods predictable: the default period is 2025-04-01 to 2025-04-13,
    // and "lastMonth" is 1 to 31 March. The shop name set here appears upper-cased in the PDF as
    // "SAI MOBILE POINT".
    void init()
    {
        env->reset();
        sharer.shares.clear();
        sharer.fail = false;
        printer.jobs.clear();
        DatePresets::setToday(QDate(2025, 4, 13));
        Shop::set(json::object{{"data", json::object{{"shop_name", "Sai Mobile Point"}}}});
    }
    void cleanup()
    {
        // Waits, for up to a minute, until no background document build is running, so that none
        // is still working when its window is deleted below.
        QVERIFY(testing::waitUntil([] { return reports::buildsRunning() == 0; }, 60000));
        // The window made by showInWindow owns the navigator and the screens in it. The QPointer
        // is null if that window is already gone.
        if (navigator)
            delete navigator->window();
        navigator = nullptr;
    }
    void cleanupTestCase()
    {
        doc::setSharer(nullptr);
        PrintService::setCurrent(nullptr);
        DatePresets::setToday(std::nullopt);
    }

    // Print and Save PDF stay disabled until a reply is kept. The request carries the period as
    // ISO dates, and _period gives the readable form of the same two dates.
    void asksForThePeriod()
    {
        env->server.on("GET", "/reports/sales", Reply::json(json::object{}));
        auto *s = open("sales");
        QVERIFY(!button(s, "printButton")->isEnabled());
        QVERIFY(!button(s, "savePdfButton")->isEnabled());
        QVERIFY(testing::waitUntil([s] { return loaded(s); }));
        const fake::Request r = env->server.last();
        QCOMPARE(r.path, QStringLiteral("/reports/sales"));
        QCOMPARE(r.queryValue(QStringLiteral("from")), QStringLiteral("2025-04-01"));
        QCOMPARE(r.queryValue(QStringLiteral("to")), QStringLiteral("2025-04-13"));
        // The loader finishing and the data being kept are waited for separately, and only the
        // latter enables the buttons.
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QVERIFY(button(s, "printButton")->isEnabled());
        QVERIFY(button(s, "savePdfButton")->isEnabled());
        QCOMPARE(s->_period(), QStringLiteral("01 Apr 2025 to 13 Apr 2025"));
    }

    // Replies that carry no block the view knows. Each one still shows the header and the empty
    // notice. Only the last row is expected to fail, and only while the document is being made.
    void emptyReplyShowsTheNoticeOnly_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // of the document; "" when it is made
        QTest::newRow("empty object") << QByteArray("{}") << QString();
        QTest::newRow("a list") << QByteArray("[1,2]") << QString();
        QTest::newRow("null") << QByteArray("null") << QString();
        QTest::newRow("a number") << QByteArray("42") << QString();
        // Every known member has the wrong type: a list for payment_modes, a number for rows, and
        // so on. The view ignores them rather than failing.
        QTest::newRow("members of the wrong kind")
            << QByteArray(R"({"payment_modes":[1],"rows":5,"lines":{},"b2c":[]})") << QString();
        // The document refuses a summary that is no list; the view shows the reply all the same.
        QTest::newRow("summary no list")
            << QByteArray(R"({"summary":{"a":1}})")
            << QStringLiteral("Could not create PDF: The report's summary is not a list.");
    }
    void emptyReplyShowsTheNoticeOnly()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        env->server.on("GET", "/reports/gst", Reply::raw(200, body, "application/json"));
        // A one-day range, so periodText shows the single date and not "from to".
        auto *s = open("gst", DateRange{QDate(2025, 4, 5), QDate(2025, 4, 5)});
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QVERIFY(testing::find(s, QStringLiteral("headerPanel")));
        QVERIFY(testing::find(s, QStringLiteral("emptyNotice")));
        QCOMPARE(texts(s, QStringLiteral("periodText")), QStringList{"05 Apr 2025"});
        QVERIFY(headings(s).isEmpty());
        QVERIFY(button(s, "printButton")->isEnabled());
        QVERIFY(button(s, "savePdfButton")->isEnabled());

        // The document of an empty report is made all the same.
        button(s, "savePdfButton")->click();
        if (!failure.isEmpty()) {
            QCOMPARE(testing::waitForToast(s, 60000), failure);
            QVERIFY(sharer.shares.isEmpty());
            return;
        }
        QVERIFY(testing::waitUntil([this] { return sharer.shares.size() == 1; }, 60000));
        // The name is the title with spaces turned into underscores, followed by both ISO dates.
        // The dates are repeated even when the range is a single day.
        QCOMPARE(sharer.shares[0].fileName,
                 QStringLiteral("Velmora_GST_Summary_2025-04-05_to_2025-04-05.pdf"));
        pdfcheck::Pdf pdf(sharer.shares[0].bytes);
        QVERIFY(pdf.ok());
        QVERIFY(pdf.all().contains(QStringLiteral("GST SUMMARY REPORT")));
    }

    void blocksInOrder()
    {
        // Supplies the labels for payment mode keys, so "cash" and "upi" show as "Cash" and "UPI".
        Meta::data = obj(R"({"payment_modes":[{"key":"cash","label":"Cash"},
            {"key":"upi","label":"UPI"}]})");
        env->server.on("GET", "/reports/gst", Reply::raw(200, fullGst, "application/json"));
        auto *s = open("gst");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QVERIFY(!testing::find(s, QStringLiteral("emptyNotice")));
        // The order is set by the view, not by the reply: the GST heads and B2C values come before
        // the profit and loss lines although "lines" comes first in the reply. Lists carry their
        // row counts, and the empty b2b list gets no heading at all.
        QCOMPARE(headings(s),
                 (QStringList{"KEY FIGURES", "GST PAYABLE", "B2C SALES", "PROFIT & LOSS STATEMENT",
                              "SALES BY STAFF", "HOW CUSTOMERS PAID", "BY GST RATE (1)",
                              "BY HSN CODE (1)", "CREDIT NOTES (1)"}));
        // The summary's first value, 1845.5, shows as money with grouping, "₹1,845.50", while the
        // bill count 12 stays a plain number.
        QCOMPARE(texts(s, QStringLiteral("figureValue")), (QStringList{"₹1,845.50", "12"}));
        QCOMPARE(texts(s, QStringLiteral("gstName")), (QStringList{"CGST", "SGST"}));
        // A whole amount, 250, shows without paise as "₹250", while 250.5 shows as "₹250.50".
        QCOMPARE(texts(s, QStringLiteral("gstOutput")), (QStringList{"₹250", "₹250.50"}));
        // A zero credit note shows as a dash, and 10 shows as a deduction, "− ₹10".
        QCOMPARE(texts(s, QStringLiteral("gstCreditNotes")), (QStringList{"—", "− ₹10"}));
        // A net of 150 reads "payable", and a net of −150 reads "credit c/f".
        QCOMPARE(texts(s, QStringLiteral("gstNetWord")), (QStringList{"payable", "credit c/f"}));
        // The nets add up to 150 + (−150) = 0, and a zero total takes the credit label, shown as
        // "₹0.00".
        QCOMPARE(texts(s, QStringLiteral("gstTotalLabel")),
                 QStringList{"Net credit carried forward"});
        QCOMPARE(texts(s, QStringLiteral("gstTotalAmount")), QStringList{"₹0.00"});
        QCOMPARE(texts(s, QStringLiteral("kvValue")), (QStringList{"12", "₹500.00"}));
        // Income shows as is and a cost gets a minus sign. The negative total, −300, shows as its
        // size followed by "(loss)".
        QCOMPARE(texts(s, QStringLiteral("pnlAmount")),
                 (QStringList{"₹1,000.00", "− ₹120.00", "₹300.00 (loss)"}));
        // A staff entry with an empty name shows as "Owner". The word "bills" is used even for a
        // count of 1.
        QCOMPARE(texts(s, QStringLiteral("staffName")), (QStringList{"Owner", "Asha More"}));
        QCOMPARE(texts(s, QStringLiteral("staffBills")), (QStringList{"1 bills", "4 bills"}));
        QCOMPARE(texts(s, QStringLiteral("modeLabel")), (QStringList{"Cash", "UPI"}));
        // 60 and 40 out of a total of 100 give 60% and 40%, and the total shows as money.
        QCOMPARE(texts(s, QStringLiteral("modeShare")), (QStringList{"60%", "40%"}));
        QCOMPARE(texts(s, QStringLiteral("modesTotal")), QStringList{"₹100.00"});
    }

    // The same kind of rows list is headed by the report it belongs to: "ITEMS" for stock and
    // "ENTRIES" for sales, each with its row count.
    void sectionTitleByKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("heading");
        QTest::newRow("stock") << "stock"
                               << "ITEMS (8)";
        QTest::newRow("sales") << "sales"
                               << "ENTRIES (8)";
    }
    void sectionTitleByKey()
    {
        QFETCH(QString, key);
        QFETCH(QString, heading);
        env->server.on("GET", QStringLiteral("/reports/") + key,
                       Reply::json(json::object{{"rows", rows(8)}}));
        auto *s = open(key.toLatin1().constData());
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QCOMPARE(headings(s), QStringList{heading});
    }

    // rows holds two lists: "big" with 7 rows and "small" with 6. They become sectionList_0 and
    // sectionList_1 in the reply's member order.
    void oneSearchForEveryList()
    {
        json::array six = rows(6);
        env->server.on(
            "GET", "/reports/gst",
            Reply::json(json::object{{"rows", json::object{{"big", rows(7)}, {"small", six}}}}));
        auto *s = open("gst");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        // Only the section of more than 6 rows has a search field.
        const auto fields = s->findChildren<QLineEdit *>(QStringLiteral("sectionSearch"));
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields[0]->placeholderText(), QStringLiteral("Search in this list"));
        auto *big = testing::find<RegisterList>(s, QStringLiteral("sectionList_0"));
        auto *small = testing::find<RegisterList>(s, QStringLiteral("sectionList_1"));
        QVERIFY(big && small);
        QCOMPARE(big->model()->rowCount(), 7);
        QCOMPARE(small->model()->rowCount(), 6);

        fields[0]->setFocus();
        // Only one field exists, yet it filters both lists. The query is trimmed and lower-cased,
        // and 7 rows and 6 rows each keep indexes 1, 3 and 5.
        testing::type(fields[0], QStringLiteral("  RAVI "));
        QCOMPARE(s->query(), QStringLiteral("ravi"));
        QCOMPARE(big->model()->rowCount(), 3);
        QCOMPARE(small->model()->rowCount(), 3);

        // Table mode shows every row; the query survives the way back.
        s->findChild<QToolButton *>(QStringLiteral("tableToggle"))->click();
        QVERIFY(s->asTable());
        // Table mode has no search field at all.
        QVERIFY(s->findChildren<QLineEdit *>(QStringLiteral("sectionSearch")).isEmpty());
        s->findChild<QToolButton *>(QStringLiteral("tableToggle"))->click();
        QVERIFY(!s->asTable());
        // The list is found again after switching back, and it still applies the kept query. The
        // field shows the text exactly as typed, spaces included.
        auto *again = testing::find<RegisterList>(s, QStringLiteral("sectionList_1"));
        QCOMPARE(again->model()->rowCount(), 3);
        QCOMPARE(s->findChild<QLineEdit *>(QStringLiteral("sectionSearch"))->text(),
                 QStringLiteral("  RAVI "));
    }

    // A long report: the search texts of its section are made away from the window, and a
    // search typed before they come filters when they do; its table works out a column's order
    // away from the window the first time, and applies only the order last asked for.
    void longReportSearchesAndSortsAway()
    {
        // Taking the larger of the two thresholds makes this single report long enough for both
        // the search texts and the column orders to be worked out away from the window.
        const int n =
            std::max(reports::RegisterModel::searchAsideFrom, ReportTable::orderAsideFrom);
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", rows(n)}}));
        auto *s = open("sales");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        auto *list = testing::find<RegisterList>(s, QStringLiteral("sectionList_0"));
        QVERIFY(list);
        QCOMPARE(list->model()->rowCount(), n);
        auto *field = s->findChild<QLineEdit *>(QStringLiteral("sectionSearch"));
        field->setFocus();
        testing::type(field, QStringLiteral("Ravi"));
        // Polls because the filter applies only once the search texts arrive. n/2 holds for odd n
        // as well, for example 7/2 = 3.
        QVERIFY(testing::waitUntil([list] { return list->model()->rowCount() == n / 2; }));
        // Index 1 is the first "Ravi Kumar" row.
        QCOMPARE(list->registerModel()->line(0).title, QStringLiteral("INV-1"));
        // With the texts there, the next key filters at once.
        testing::type(field, QStringLiteral(" kumar"));
        QCOMPARE(list->model()->rowCount(), n / 2);
        // Clearing the field brings back all n rows at once.
        field->clear();
        QCOMPARE(list->model()->rowCount(), n);

        s->findChild<QToolButton *>(QStringLiteral("tableToggle"))->click();
        auto *table = testing::find<ReportTable>(s, QStringLiteral("sectionTable_0"));
        QVERIFY(table);
        QCOMPARE(table->shownRows(), n);
        // The first order by "total" is still being worked out, so the table keeps the reply's
        // order for now, with INV-0 first.
        table->sortBy(QStringLiteral("total"), Qt::DescendingOrder);
        QVERIFY(table->isSorting());
        QCOMPARE(table->textAt(0, QStringLiteral("invoice_no")), QStringLiteral("INV-0"));
        // Another order asked for before the first comes: only the last is applied.
        table->sortBy(QStringLiteral("invoice_no"), Qt::DescendingOrder);
        // Waiting for the pool and the posted events as well leaves no late result of the first
        // request to land after the check.
        QVERIFY(testing::waitUntil([table] { return !table->isSorting(); }));
        QThreadPool::globalInstance()->waitForDone();
        testing::flushPostedEvents();
        QCOMPARE(table->textAt(0, QStringLiteral("invoice_no")),
                 QStringLiteral("INV-%1").arg(n - 1));
        QCOMPARE(table->textAt(1, QStringLiteral("invoice_no")),
                 QStringLiteral("INV-%1").arg(n - 2));
        // An order worked out once is applied at once.
        table->sortBy(QStringLiteral("total"), Qt::DescendingOrder);
        // The order by "total" was worked out earlier, so it applies without waiting. The top
        // total is 100·n.
        QVERIFY(!table->isSorting());
        QCOMPARE(table->textAt(0, QStringLiteral("total")), common::money(100.0 * n));
        // An empty key goes back to the reply's order.
        table->sortBy(QString());
        QCOMPARE(table->textAt(0, QStringLiteral("invoice_no")), QStringLiteral("INV-0"));
    }

    void tableMode()
    {
        // Two records under by_rate, plus empty_list, whose items are numbers and not records.
        env->server.on("GET", "/reports/gst", Reply::json(obj(R"({"rows":{"by_rate":[
            {"id":1,"gst_rate":18,"qty":3,"taxable":1000,"net":50,"invoice_date":"2025-04-05"},
            {"id":2,"gst_rate":5,"qty":12,"taxable":200.5,"net":7,"invoice_date":"2025-04-01",
             "total":236}],"empty_list":[1,2]}})")));
        auto *s = open("gst");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        s->findChild<QToolButton *>(QStringLiteral("tableToggle"))->click();
        QVERIFY(s->asTable());
        // Every section's toggle reads "List" now.
        for (QToolButton *t : s->findChildren<QToolButton *>(QStringLiteral("tableToggle")))
            QCOMPARE(t->text(), QStringLiteral("List"));
        auto *table = testing::find<ReportTable>(s, QStringLiteral("sectionTable_0"));
        QVERIFY(table);
        // The columns are the keys in the order first seen across the rows. "total" exists only in
        // the second row and comes last, and "id", though present in both rows, is not a column.
        QCOMPARE(table->keys(),
                 (QStringList{"gst_rate", "qty", "taxable", "net", "invoice_date", "total"}));
        QCOMPARE(table->shownRows(), 2);
        // The report's look: titles in words as written, the heading tinted with the accent,
        // rows alternating white and faint blue.
        TableHeader *head = table->table()->header();
        // The key's underscore becomes a space and the first letter is capitalised: "gst_rate"
        // becomes "Gst rate".
        QCOMPARE(head->titleOf(0), QStringLiteral("Gst rate"));
        QCOMPARE(head->titleOf(4), QStringLiteral("Invoice date"));
        QCOMPARE(head->fill().rgb(), ReportTable::headingTint().rgb());
        QCOMPARE(ReportTable::headingTint().rgb(), QColor(0xEF, 0xF2, 0xFC).rgb());
        // The tint is checked on grabbed pixels too, 3 px into section 1 and 4 px down. Positions
        // are scaled by the device pixel ratio so the check holds on high-density screens.
        const QImage strip = head->viewport()->grab().toImage();
        const qreal hd = strip.devicePixelRatio();
        QCOMPARE(
            strip.pixelColor(int((head->sectionViewportPosition(1) + 3) * hd), int(4 * hd)).rgb(),
            ReportTable::headingTint().rgb());
        TableView *view = table->table()->view();
        QVERIFY(view->striped());
        const QImage grid = view->viewport()->grab().toImage();
        const qreal gd = grid.devicePixelRatio();
        // Samples row's cell in column 1 a few pixels inside its corner, away from the grid lines.
        auto rowFill = [&](int row) {
            const QRect r = view->visualRect(view->model()->index(row, 1));
            return grid.pixelColor(int((r.left() + 3) * gd), int((r.top() + 4) * gd)).rgb();
        };
        QCOMPARE(rowFill(0), QColor(Qt::white).rgb());
        QCOMPARE(rowFill(1), QColor(0xF8, 0xFA, 0xFF).rgb());
        // Plain numbers for rates, counts and net; money for money keys; dates as dates.
        QCOMPARE(table->textAt(0, QStringLiteral("gst_rate")), QStringLiteral("18"));
        QCOMPARE(table->textAt(0, QStringLiteral("qty")), QStringLiteral("3"));
        QCOMPARE(table->textAt(0, QStringLiteral("net")), QStringLiteral("50"));
        QCOMPARE(table->textAt(1, QStringLiteral("taxable")), QStringLiteral("₹200.50"));
        QCOMPARE(table->textAt(0, QStringLiteral("invoice_date")), QStringLiteral("05 Apr 2025"));
        // A row without the key leaves its cell blank.
        QCOMPARE(table->textAt(0, QStringLiteral("total")), QString());
        // The header sorts: by rate, then by date.
        table->sortBy(QStringLiteral("gst_rate"));
        QCOMPARE(table->textAt(0, QStringLiteral("gst_rate")), QStringLiteral("5"));
        table->sortBy(QStringLiteral("invoice_date"), Qt::DescendingOrder);
        QCOMPARE(table->textAt(0, QStringLiteral("invoice_date")), QStringLiteral("05 Apr 2025"));
        // A section without records reads "No data".
        QVERIFY(testing::find(s, QStringLiteral("noData")));
        QVERIFY(!testing::find(s, QStringLiteral("sectionTable_1")));
        // Sorting by a header click.
        auto *header = table->table()->view()->horizontalHeader();
        // Clicks 10 px into column 1 (qty) at half height. The order one click gives depends on
        // the header's starting indicator, so both outcomes are accepted: 3 first when ascending,
        // 12 first when descending.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 10, header->height() / 2));
        QCOMPARE(header->sortIndicatorSection(), 1);
        QCOMPARE(table->textAt(0, QStringLiteral("qty")),
                 header->sortIndicatorOrder() == Qt::AscendingOrder ? QStringLiteral("3")
                                                                    : QStringLiteral("12"));
    }

    void linesOpenAndClose()
    {
        // The first row has fields beyond its line and can open. The second holds only "hsn" and
        // has nothing more to show.
        env->server.on(
            "GET", "/reports/sales",
            Reply::json(json::object{{"rows", json::array{obj(R"({"invoice_no":"INV-7","total":590,
                                "taxable":500,"status":"paid"})"),
                                                          obj(R"({"hsn":"8517"})")}}}));
        auto *s = open("sales");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        auto *list = testing::find<RegisterList>(s, QStringLiteral("sectionList_0"));
        QVERIFY(list);
        const int closed = list->height();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(0, 0)).center());
        QVERIFY(list->registerModel()->isExpanded(0));
        // The list grows with an opened line and shrinks back to the same height when it closes.
        QVERIFY(list->height() > closed);
        // A line with nothing more does not open; Enter on the first closes it again.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualRect(list->model()->index(1, 0)).center());
        QVERIFY(!list->registerModel()->isExpanded(1));
        list->setFocus();
        list->setCurrentIndex(list->model()->index(0, 0));
        QTest::keyClick(list, Qt::Key_Return);
        QVERIFY(!list->registerModel()->isExpanded(0));
        QCOMPARE(list->height(), closed);
    }

    void failureShowsRetry()
    {
        // The server's message is what errorText shows.
        env->server.on("GET", "/reports/sales", Reply::error(500, QStringLiteral("Report failed")));
        auto *s = open("sales");
        QVERIFY(testing::waitUntil([s] { return loaded(s); }));
        // Loading has ended, but nothing is kept, so Print stays disabled.
        QVERIFY(!s->data());
        QVERIFY(!button(s, "printButton")->isEnabled());
        auto *retry = s->findChild<QAbstractButton *>(QStringLiteral("retryButton"));
        QVERIFY(retry);
        QCOMPARE(testing::find<QLabel>(s, QStringLiteral("errorText"))->text(),
                 QStringLiteral("Report failed"));
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", rows(2)}}));
        retry->click();
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        // Retry sends a second request for the same report.
        QCOMPARE(env->server.count("GET", QStringLiteral("/reports/sales")), 2);
    }

    void changingThePeriodLoadsAnew()
    {
        // Echoes the request's "from" date into the summary, so the figure shown tells which
        // request's reply is on screen.
        env->server.on("GET", "/reports/purchases", [](const fake::Request &r) {
            return Reply::json(json::object{
                {"summary", json::array{json::object{
                                {"label", "From"},
                                {"value", json::js(r.queryValue(QStringLiteral("from")))}}}}});
        });
        auto *s = open("purchases");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        s->presets()->chip(QStringLiteral("lastMonth"))->click();
        // Until the new period's reply is there, nothing is kept for the document.
        QVERIFY(!s->data());
        QVERIFY(!button(s, "printButton")->isEnabled());
        // From 13 Apr 2025, "lastMonth" is 1 to 31 March.
        QCOMPARE(s->range(), (DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)}));
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QCOMPARE(texts(s, QStringLiteral("figureValue")), QStringList{"2025-03-01"});
        QCOMPARE(env->server.last().queryValue(QStringLiteral("to")), QStringLiteral("2025-03-31"));
    }

    void aCustomPeriod()
    {
        env->server.on("GET", "/reports/profit", Reply::json(json::object{}));
        auto *s = open("profit");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QTest::mouseClick(s->presets()->chip(QStringLiteral("custom")), Qt::LeftButton);
        DateRangePicker *picker = nullptr;
        // The picker is searched for under the whole window, not under the screen.
        QVERIFY(testing::waitUntil([&] {
            picker = s->window()->findChild<DateRangePicker *>(QStringLiteral("dateRangePicker"));
            return picker && picker->isVisible();
        }));
        // The first choice is the start and the second the end. Nothing applies until Save is
        // pressed.
        picker->choose(QDate(2025, 2, 10));
        picker->choose(QDate(2025, 3, 9));
        picker->saveButton()->click();
        QVERIFY(testing::waitUntil([s] {
            return s->range() == DateRange{QDate(2025, 2, 10), QDate(2025, 3, 9)};
        }));
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("from")),
                 QStringLiteral("2025-02-10"));
        QCOMPARE(env->server.last().queryValue(QStringLiteral("to")), QStringLiteral("2025-03-09"));
        QCOMPARE(texts(s, QStringLiteral("periodText")), QStringList{"10 Feb 2025 to 09 Mar 2025"});
        // A range no preset covers leaves the "custom" chip selected.
        QVERIFY(s->presets()->chip(QStringLiteral("custom"))->isSelected());
    }

    void savePdfSharesTheDocument()
    {
        env->server.on("GET", "/reports/pnl", Reply::raw(200, fullGst, "application/json"));
        auto *s = open("pnl", DateRange{QDate(2025, 4, 1), QDate(2025, 4, 13)});
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        // The screen turns busy at once on the click, before the document is built.
        button(s, "savePdfButton")->click();
        // Busy until the document is handed over; a second press does nothing.
        QVERIFY(s->isBusy());
        QVERIFY(!button(s, "savePdfButton")->isEnabled());
        button(s, "savePdfButton")->click();
        QVERIFY(testing::waitUntil([s] { return !s->isBusy(); }, 60000));
        QCOMPARE(sharer.shares.size(), 1);
        QCOMPARE(sharer.shares[0].fileName,
                 QStringLiteral("Velmora_Profit_&_Loss_2025-04-01_to_2025-04-13.pdf"));
        pdfcheck::Pdf pdf(sharer.shares[0].bytes);
        QVERIFY(pdf.ok());
        const QString text = pdf.all();
        QVERIFY(text.contains(QStringLiteral("PROFIT & LOSS REPORT")));
        QVERIFY(text.contains(QStringLiteral("01 Apr 2025 to 13 Apr 2025")));
        QVERIFY(text.contains(QStringLiteral("SAI MOBILE POINT")));
        QVERIFY(button(s, "savePdfButton")->isEnabled());
    }

    // The GST payable section in the amount format, on screen (as a table when wide, stacked
    // at phone width) and in the document "Save PDF" makes: output, credit notes and input
    // are amounts though their keys pass no money test, as numbers or as numeric text.
    void gstPayableInTheAmountFormat_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("table") << 1366;
        QTest::newRow("stacked") << 412;
    }
    void gstPayableInTheAmountFormat()
    {
        QFETCH(int, width);
        env->server.on("GET", "/reports/gst", Reply::json(obj(R"({"rows":{"heads":[
            {"head":"IGST","output":7626.81,"credit_notes":0.0,"input":4978.8,"net":2648.01},
            {"head":"CGST","output":"1200.5","credit_notes":"10","input":"0","net":"1190.5"}]}})")));
        // The same checks run at both widths. The second head sends its amounts as numeric text,
        // not as numbers.
        auto *s = open("gst", DateRange{QDate(2025, 4, 1), QDate(2025, 4, 13)}, width);
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        QCOMPARE(texts(s, QStringLiteral("gstOutput")), (QStringList{"₹7,626.81", "₹1,200.50"}));
        QCOMPARE(texts(s, QStringLiteral("gstCreditNotes")), (QStringList{"—", "− ₹10"}));
        // Input is a deduction: 4978.8 shows as "− ₹4,978.80", and "0" shows as a dash.
        QCOMPARE(texts(s, QStringLiteral("gstInput")), (QStringList{"− ₹4,978.80", "—"}));
        QCOMPARE(texts(s, QStringLiteral("gstNet")), (QStringList{"₹2,648.01", "₹1,190.50"}));
        button(s, "savePdfButton")->click();
        QVERIFY(testing::waitUntil([this] { return sharer.shares.size() == 1; }, 60000));
        // squeeze takes the spaces out of the PDF text, so a row's cells run together. In the
        // document zero is written as Rs.0.00, not as a dash.
        const QString text = pdfcheck::squeeze(pdfcheck::Pdf(sharer.shares[0].bytes).all());
        // The total row adds the heads: 7626.81 + 1200.5 = 8827.31, 0 + 10 = 10, 4978.8 + 0 =
        // 4978.80, and 2648.01 + 1190.5 = 3838.51.
        for (const char *expected : {"IGSTRs.7,626.81Rs.0.00Rs.4,978.80Rs.2,648.01",
                                     "CGSTRs.1,200.50Rs.10.00Rs.0.00Rs.1,190.50",
                                     "TotalRs.8,827.31Rs.10.00Rs.4,978.80Rs.3,838.51"})
            QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
    }

    // A report whose title says "Report" is saved with it once: in the file's name, the
    // banner and the document's title.
    void stockReportSaysReportOnce()
    {
        env->server.on("GET", "/reports/stock", Reply::json(json::object{{"rows", rows(3)}}));
        auto *s = open("stock", DateRange{QDate(2025, 4, 1), QDate(2025, 4, 13)});
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        button(s, "savePdfButton")->click();
        QVERIFY(testing::waitUntil([this] { return sharer.shares.size() == 1; }, 60000));
        QCOMPARE(sharer.shares[0].fileName,
                 QStringLiteral("Velmora_Stock_Report_2025-04-01_to_2025-04-13.pdf"));
        pdfcheck::Pdf pdf(sharer.shares[0].bytes);
        // The banner reads "STOCK REPORT" followed by the date, and "Title" in the PDF's metadata
        // is "Stock Report", not "Stock Report Report".
        QVERIFY(pdfcheck::squeeze(pdf.all()).contains(QStringLiteral("STOCKREPORT01Apr2025")));
        QCOMPARE(pdfcheck::pdfinfo(pdf.fileName()).value(QStringLiteral("Title")),
                 QStringLiteral("Stock Report"));
    }

    // The document is made away from the window's thread: the progress strip shows meanwhile
    // and the window goes on answering.
    void documentIsMadeWithProgressShown()
    {
        // 400 rows make the build take long enough to be seen while it runs.
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", rows(400)}}));
        auto *s = open("sales");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        auto *progress = testing::find(s, QStringLiteral("pdfProgress"));
        QVERIFY(!progress->isVisible());
        button(s, "savePdfButton")->click();
        // The strip shows and the build count rises as soon as the click returns.
        QVERIFY(progress->isVisible());
        QCOMPARE(reports::buildsRunning(), 1);
        bool answered = false;
        // A zero-time timer runs only if the window's event loop keeps turning while the document
        // is being made.
        QTimer::singleShot(0, s, [&answered] { answered = true; });
        QVERIFY(testing::waitUntil([&answered] { return answered; }));
        QVERIFY(testing::waitUntil([this] { return sharer.shares.size() == 1; }, 60000));
        QVERIFY(!progress->isVisible());
        QCOMPARE(reports::buildsRunning(), 0);
    }

    void keyboard()
    {
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", rows(2)}}));
        // This range equals "lastMonth" for the fixed today, so that chip takes the focus.
        auto *s = open("sales", DateRange{QDate(2025, 3, 1), QDate(2025, 3, 31)});
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        // The focus starts on the period chosen.
        QCOMPARE(QApplication::focusWidget(), s->presets()->chip(QStringLiteral("lastMonth")));
        // Enter presses a focused action of the bar.
        QAbstractButton *print = button(s, "printButton");
        print->setFocus();
        // Return presses the focused Print, and Key_Enter below, the keypad key, presses the
        // toggle, so both Enter keys are covered.
        QTest::keyClick(print, Qt::Key_Return);
        QVERIFY(testing::waitUntil([this] { return printer.jobs.size() == 1; }, 60000));
        // Enter on the section's toggle switches to the table.
        auto *toggle = s->findChild<QToolButton *>(QStringLiteral("tableToggle"));
        toggle->setFocus();
        QTest::keyClick(toggle, Qt::Key_Enter);
        QVERIFY(s->asTable());
    }

    void narrowWindowShowsIconsOnly()
    {
        env->server.on("GET", "/reports/sales", Reply::json(json::object{}));
        // At 412 px the bar's actions lose their labels.
        auto *s = open("sales", std::nullopt, 412);
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        auto *save = s->findChild<QToolButton *>(QStringLiteral("savePdfButton"));
        QCOMPARE(save->toolButtonStyle(), Qt::ToolButtonIconOnly);
        // The label lives on as the tooltip.
        QCOMPARE(save->toolTip(), QStringLiteral("Save PDF"));
    }

    void savePdfFailureIsReported()
    {
        env->server.on("GET", "/reports/sales", Reply::json(json::object{}));
        sharer.fail = true;
        auto *s = open("sales");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        button(s, "savePdfButton")->click();
        QCOMPARE(testing::waitForToast(s, 60000),
                 QStringLiteral("Could not create PDF: Disk is full"));
        // After the failure the busy state ends and Save PDF can be pressed again.
        QVERIFY(testing::waitUntil([s] { return !s->isBusy(); }));
        QVERIFY(button(s, "savePdfButton")->isEnabled());
    }

    void printHandsTheDocumentToTheDialog()
    {
        env->server.on("GET", "/reports/stock", Reply::json(json::object{{"rows", rows(3)}}));
        auto *s = open("stock");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        button(s, "printButton")->click();
        QVERIFY(testing::waitUntil([this] { return printer.jobs.size() == 1; }, 60000));
        // The job is named after the report's title.
        QCOMPARE(printer.jobs[0].jobName, QStringLiteral("Stock Report"));
        // The whole A4 sheet: the document keeps its own margins.
        QCOMPARE(printer.jobs[0].format.marginPt, 0.0);
        QVERIFY(!printer.jobs[0].format.isRoll());
        pdfcheck::Pdf pdf(printer.jobs[0].bytes);
        QVERIFY(pdf.ok());
        // rows(3) gives INV-0 to INV-2, so the last row is in the document.
        QVERIFY(pdf.all().contains(QStringLiteral("INV-2")));
    }

    // The bar holds the view's two actions, "Print" and "Save PDF", beside the refresh button
    // (the desktop's pull-to-refresh), and nothing more.
    void barActions()
    {
        env->server.on("GET", "/reports/sales", Reply::json(json::object{{"rows", rows(3)}}));
        auto *s = open("sales");
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        // The back button is left out below, and the rest are sorted, so the order in which the
        // bar creates its buttons does not matter.
        auto *bar = s->findChild<VAppBar *>();
        QVERIFY(bar);
        QStringList actions;
        for (QToolButton *b : bar->findChildren<QToolButton *>())
            if (b != bar->backButton())
                actions << b->objectName() + QStringLiteral(": ") + b->toolTip();
        actions.sort();
        QCOMPARE(actions, (QStringList{QStringLiteral("printButton: Print"),
                                       QStringLiteral("refreshButton: Refresh (F5)"),
                                       QStringLiteral("savePdfButton: Save PDF")}));
    }

    // A table as tall as its rows shows no scroll bar; one taller than its limit scrolls.
    void tableScrollBarOnlyWhenRowsOverflow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("one row") << 1 << false;
        QTest::newRow("rows that fit") << 6 << false;
        QTest::newRow("more rows than fit") << 40 << true;
    }
    void tableScrollBarOnlyWhenRowsOverflow()
    {
        QFETCH(int, rows);
        QFETCH(bool, scrolls);
        // Long names make each row wide; the count alone decides whether rows overflow.
        std::vector<json::object> records;
        for (int i = 0; i < rows; ++i)
            records.push_back(json::object{{"invoice_no", "SM/25-26/" + std::to_string(100 + i)},
                                           {"customer_name", "Venkataraghavan Subramaniam"},
                                           {"total", 125000 + i}});
        // Built directly, outside any report screen, with the records and 420.
        auto *table = new ReportTable(std::move(records), 420);
        QWidget *window = testing::showInWindow(table, 900, 700);
        // Flushes the posted events so layout settles before the bar is read.
        testing::flushPostedEvents();
        QScrollBar *bar = table->table()->view()->verticalScrollBar();
        QCOMPARE(bar->isVisible(), scrolls);
        // Both the visibility and the scroll range are checked, so a bar that shows with nothing
        // to scroll fails the test.
        QCOMPARE(bar->maximum() > 0, scrolls);
        delete window;
    }

    void titleFromTheServerMakesASafeFileName()
    {
        // Meta declares a report tab whose label holds a colon, a slash and angle brackets.
        Meta::data = obj(R"({"report_tabs":[{"key":"odd","label":"Dues: A/B <all>"}]})");
        env->server.on("GET", "/reports/odd", Reply::json(json::object{}));
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 1366, 820);
        // Takes the first entry of reportList(), and expects it to be the tab declared above.
        auto *s = new ReportDetailScreen(reports::reportList().value(0),
                                         DateRange{QDate(2025, 4, 1), QDate(2025, 4, 2)});
        navigator->push(s);
        QVERIFY(testing::waitUntil([s] { return s->data() != nullptr; }));
        button(s, "savePdfButton")->click();
        QVERIFY(testing::waitUntil([this] { return sharer.shares.size() == 1; }, 60000));
        // Each space, ":", "/", "<" and ">" in the label becomes "_": "Dues: A/B <all>" gives
        // "Dues__A_B__all_", and the usual "_" before the dates follows it.
        QCOMPARE(sharer.shares[0].fileName,
                 QStringLiteral("Velmora_Dues__A_B__all__2025-04-01_to_2025-04-02.pdf"));
    }
};

QTEST_MAIN(TestReportView)
#include "tst_report_view.moc"
