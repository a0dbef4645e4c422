// The bill viewer: both layouts previewed from freshly built PDF bytes, the job name and page
// format handed to the print service (a recorder stands in for the system dialog), saving into
// Downloads with its busy state, sharing the layout shown, and a preview that cannot be built.

#include "base/format.h"
#include "components/pdf_preview.h"
#include "invoice/invoice_pdf.h"
#include "kit/print_service.h"
#include "screens/bill_viewer/bill_viewer_screen.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPdfDocument>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using fake::Reply;

namespace {

// The test's own home, so that saves land in a Downloads folder made for the test.
QTemporaryDir &home()
{
    // Made on the first call, from initMain, and kept until the process exits, so every test
    // shares one temporary home.
    static QTemporaryDir dir;
    return dir;
}

// What the recording service captured for one print call.
struct PrintJob {
    QString jobName;
    PageFormat format;
    QByteArray bytes;
};

// Installed in place of the system dialog. print awaits the document builder at once and adds the
// job only after the bytes are there, so tests wait on jobs.size().
class RecordingPrintService final : public PrintService {
public:
    QList<PrintJob> jobs;

    QCoro::Task<void> print(QWidget *, QString jobName, PageFormat format,
                            Document document) override
    {
        PrintJob job{jobName, format, {}};
        job.bytes = co_await document();
        jobs << job;
    }
};

// Reads the PDF from memory and returns the size of page 0 in points. Bytes that are not a ready
// PDF with at least one page give an invalid QSizeF, whose width is -1, so the width checks fail
// instead of crashing.
QSizeF firstPageSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument pdf;
    pdf.load(&buffer);
    return pdf.status() == QPdfDocument::Status::Ready && pdf.pageCount() > 0 ? pdf.pagePointSize(0)
                                                                              : QSizeF();
}

// A one-item sample sale; callers replace invoice_no to test empty or other bill numbers.
json::object bill(const char *number = "SM/25-26/0142")
{
    return json::object{{"id", 7},
                        {"invoice_no", number},
                        {"invoice_date", "2025-03-05"},
                        {"customer", json::object{{"name", "Nikhil Traders"},
                                                  {"mobile", "9765432109"},
                                                  {"address", "Market Yard, Pune"}}},
                        {"items", json::array{json::object{{"product_name", "Galaxy A15 5G"},
                                                           {"qty", 1},
                                                           {"rate", 17999},
                                                           {"gst_percent", 18},
                                                           {"total", 17999}}}},
                        {"total", 17999},
                        {"paid", 17999},
                        {"due", 0}};
}

// initMain points HOME and XDG_CONFIG_HOME at the temporary home before the application starts, so
// on Linux this resolves inside it and never touches the user's real Downloads.
QString downloads()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Page widths in points: A4 is 210 mm wide and the roll is 80 mm wide; checks allow 1 pt either
// way.
constexpr double a4Width = 595.28;
constexpr double rollWidth = 226.77;

} // namespace

class TestBillViewer : public QObject {
    Q_OBJECT
    testing::Env env;
    // Set as the current print service for the whole test case, so pressing Print never opens a
    // real dialog.
    RecordingPrintService printer;
    nav::Navigator *navigator = nullptr;

    // The flag picks the layout the viewer opens on: thermal roll when true, A4 otherwise.
    BillViewerScreen *open(json::object sale, bool thermal)
    {
        navigator = new nav::Navigator();
        testing::showInWindow(navigator, 1366, 820);
        auto *screen = new BillViewerScreen(std::move(sale), thermal);
        navigator->push(screen);
        return screen;
    }

    // True once a preview exists and has finished building, whether it succeeded or failed;
    // callers check the state afterwards.
    static bool ready(BillViewerScreen *screen)
    {
        return screen->preview() && screen->preview()->state() != PdfPreview::State::Loading;
    }

public:
    // QTEST_MAIN calls initMain before the application object exists, so the paths set here are in
    // place before QStandardPaths reads them.
    static void initMain()
    {
        qputenv("HOME", QFile::encodeName(home().path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home().path() + QStringLiteral("/.config")));
    }

private Q_SLOTS:
    void initTestCase() { PrintService::setCurrent(&printer); }
    void init()
    {
        env->reset();
        printer.jobs.clear();
        // Payment details present: the documents ask the server for nothing.
        Shop::set(json::object{{"shop_name", "Sai Mobiles"},
                               {"state_code", "27"},
                               {"upi_id", "saimobiles@upi"},
                               {"bank_details", "HDFC 5010"},
                               {"invoice_terms", "No returns after 7 days."}});
        // Removes both a Downloads folder and a plain file of that name, since
        // saveFailureIsNoticed leaves a file in that place.
        QDir(downloads()).removeRecursively();
        QFile::remove(downloads());
    }
    void cleanupTestCase() { PrintService::setCurrent(nullptr); }

    // The roll's height of 0 marks an open-ended roll. Margins are 5 mm on the roll (14.17 pt) and
    // 20 mm on A4 (56.69 pt).
    void pageFormats()
    {
        QVERIFY(qAbs(PageFormat::roll80().widthPt - 226.77) < 0.01);
        QCOMPARE(PageFormat::roll80().heightPt, 0.0);
        QVERIFY(PageFormat::roll80().isRoll());
        QVERIFY(qAbs(PageFormat::roll80().marginPt - 14.17) < 0.01);
        QVERIFY(qAbs(PageFormat::a4().widthPt - 595.28) < 0.01);
        QVERIFY(qAbs(PageFormat::a4().heightPt - 841.89) < 0.01);
        QVERIFY(qAbs(PageFormat::a4().marginPt - 56.69) < 0.01);
    }

    void opensOnItsLayout_data()
    {
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<double>("width");
        QTest::newRow("A4") << false << a4Width;
        QTest::newRow("thermal") << true << rollWidth;
    }
    void opensOnItsLayout()
    {
        QFETCH(bool, thermal);
        QFETCH(double, width);
        BillViewerScreen *screen = open(bill(), thermal);
        // PDF building can be slow, so the wait allows up to ten seconds.
        QVERIFY(testing::waitUntil([&] { return ready(screen); }, 10000));
        QCOMPARE(screen->preview()->state(), PdfPreview::State::Ready);
        QVERIFY(qAbs(screen->preview()->document()->pagePointSize(0).width() - width) < 1);
        // Exactly one layout tab reports itself as current, and it matches the layout the viewer
        // opened on.
        QCOMPARE(testing::find<QPushButton>(screen, "thermalTab")->property("current").toBool(),
                 thermal);
        QCOMPARE(testing::find<QPushButton>(screen, "a4Tab")->property("current").toBool(),
                 !thermal);
        // Pages are drawn inside the preview with their border.
        const QList<QRect> pages = screen->preview()->pageRects();
        QVERIFY(!pages.isEmpty());
        QVERIFY(pages.first().width() > 100);
    }

    void printHandsJobNameAndFormat_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("openThermal");
        QTest::addColumn<int>("switchTo"); // -1: stay, 0: A4 tab, 1: thermal tab
        QTest::addColumn<QString>("jobName");
        QTest::addColumn<bool>("roll");
        // The job name is the bill number with its slashes kept, plus ".pdf", with "_thermal"
        // before the extension for the roll and "invoice" when there is no number. The tab shown
        // at print time decides the layout.
        QTest::newRow("A4") << "SM/25-26/0142" << false << -1 << "SM/25-26/0142.pdf" << false;
        QTest::newRow("thermal") << "SM/25-26/0142" << true << -1 << "SM/25-26/0142_thermal.pdf"
                                 << true;
        QTest::newRow("thermal, then A4") << "SM/1" << true << 0 << "SM/1.pdf" << false;
        QTest::newRow("A4, then thermal") << "SM/1" << false << 1 << "SM/1_thermal.pdf" << true;
        QTest::newRow("no number") << "" << false << -1 << "invoice.pdf" << false;
        QTest::newRow("no number, thermal") << "" << true << -1 << "invoice_thermal.pdf" << true;
    }
    void printHandsJobNameAndFormat()
    {
        QFETCH(QString, number);
        QFETCH(bool, openThermal);
        QFETCH(int, switchTo);
        QFETCH(QString, jobName);
        QFETCH(bool, roll);
        json::object sale = bill();
        // Replaces the sample number, including with an empty string for the "no number" rows.
        sale["invoice_no"] = json::js(number);
        BillViewerScreen *screen = open(sale, openThermal);
        if (switchTo >= 0)
            testing::find<QPushButton>(screen, switchTo ? "thermalTab" : "a4Tab")->click();
        testing::find<QPushButton>(screen, "printButton")->click();
        QVERIFY(testing::waitUntil([&] { return printer.jobs.size() == 1; }, 10000));
        const PrintJob job = printer.jobs.first();
        QCOMPARE(job.jobName, jobName);
        QCOMPARE(job.format, roll ? PageFormat::roll80() : PageFormat::a4());
        // The recorded bytes must match the format handed over: a first page as wide as A4 or as
        // the roll.
        QVERIFY(qAbs(firstPageSize(job.bytes).width() - (roll ? rollWidth : a4Width)) < 1);
    }

    void titleFollowsTheBillNumber_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("title");
        // An empty bill number gives the fallback title "Bill".
        QTest::newRow("number") << "SM/25-26/0142"
                                << "SM/25-26/0142";
        QTest::newRow("empty") << ""
                               << "Bill";
    }
    void titleFollowsTheBillNumber()
    {
        QFETCH(QString, number);
        QFETCH(QString, title);
        json::object sale = bill();
        sale["invoice_no"] = json::js(number);
        BillViewerScreen *screen = open(sale, false);
        auto *label = testing::find<QLabel>(screen, "appBarTitle");
        QVERIFY(label);
        QCOMPARE(label->text(), title);
    }

    void switchingLayoutBuildsANewPreview()
    {
        BillViewerScreen *screen = open(bill(), false);
        QVERIFY(testing::waitUntil([&] { return ready(screen); }, 10000));
        // A QPointer shows whether the old preview is destroyed once the layout changes.
        QPointer<PdfPreview> first = screen->preview();
        testing::find<QPushButton>(screen, "thermalTab")->click();
        QVERIFY(screen->thermal());
        // Waits until the A4 preview is gone and the thermal one has finished building.
        QVERIFY(testing::waitUntil([&] { return first.isNull() && ready(screen); }, 10000));
        QVERIFY(qAbs(screen->preview()->document()->pagePointSize(0).width() - rollWidth) < 1);
        // Tapping the current tab keeps the layout.
        QPointer<PdfPreview> second = screen->preview();
        testing::find<QPushButton>(screen, "thermalTab")->click();
        // Clicking the tab that is already current leaves the same preview object in place.
        QCOMPARE(screen->preview(), second.data());
    }

    void saveWritesTheLayoutOfItsStartIntoDownloads()
    {
        // The settings request keeps the build waiting, so the save's busy state can be seen.
        Shop::set(json::object{{"shop_name", "Sai Mobiles"}, {"state_code", "27"}});
        fake::Gate settings =
            env->server.hold("GET", "/settings", Reply::json(json::object{{"upi_id", "sai@upi"}}));
        BillViewerScreen *screen = open(bill(), false);
        auto *save = testing::find<QPushButton>(screen, "saveButton");
        save->click();
        QVERIFY(settings.waitForArrival());
        // While the save is busy, only Save is disabled; Share and Print stay usable.
        QVERIFY(screen->isBusy());
        QVERIFY(!save->isEnabled());
        QVERIFY(testing::find<QPushButton>(screen, "shareButton")->isEnabled());
        QVERIFY(testing::find<QPushButton>(screen, "printButton")->isEnabled());
        // Switching the layout meanwhile changes the preview, not the file being written.
        testing::find<QPushButton>(screen, "thermalTab")->click();
        settings.open();
        // The notice names the file, so it can be found among the others there.
        QCOMPARE(testing::waitForToast(screen),
                 QStringLiteral("Saved to Downloads: SM_25-26_0142.pdf"));
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
        QVERIFY(save->isEnabled());
        const QString path = QDir(downloads()).filePath(QStringLiteral("SM_25-26_0142.pdf"));
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the A4 layout the save started with, not the thermal layout switched to
        // meanwhile.
        QVERIFY(qAbs(firstPageSize(file.readAll()).width() - a4Width) < 1);
        QVERIFY(!QFile::exists(
            QDir(downloads()).filePath(QStringLiteral("SM_25-26_0142_thermal.pdf"))));
    }

    void saveFailureIsNoticed()
    {
        // A file where the Downloads folder should be: the folder cannot be made.
        QDir().mkpath(QFileInfo(downloads()).absolutePath());
        QFile blocker(downloads());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        BillViewerScreen *screen = open(bill(), true);
        testing::find<QPushButton>(screen, "saveButton")->click();
        const QString notice = testing::waitForToast(screen);
        // The notice starts with "Could not save: " followed by the reason.
        QVERIFY2(notice.startsWith(QStringLiteral("Could not save: ")), qPrintable(notice));
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
    }

    // A bill whose terms are taller than a page is not made: the preview and the save say why
    // and where the terms are shortened, and no file lands in Downloads.
    void aBillTooLongForAPageSaysWhy()
    {
        json::object shop = Shop::data;
        // 334 copies of the sentence make terms too tall for one A4 page.
        shop["invoice_terms"] =
            json::js(QStringLiteral("Goods once sold are not taken back. ").repeated(334));
        Shop::set(shop);
        const QString why = QStringLiteral(
            "The bill cannot be made: its terms & conditions are too long to fit on one page. "
            "Shorten them in Shop Settings, under Terms & conditions.");
        BillViewerScreen *screen = open(bill(), false);
        // ready also holds for a failed build, so the Failed state can be checked next.
        QVERIFY(testing::waitUntil([&] { return ready(screen); }));
        QCOMPARE(screen->preview()->state(), PdfPreview::State::Failed);
        QVERIFY2(screen->preview()->errorText().contains(why),
                 qPrintable(screen->preview()->errorText()));
        testing::find<QPushButton>(screen, "saveButton")->click();
        // The save reports the same reason after its prefix, and the busy state still clears.
        QCOMPARE(testing::waitForToast(screen), QStringLiteral("Could not save: ") + why);
        QVERIFY(testing::waitUntil([&] { return !screen->isBusy(); }));
        QVERIFY(!QFile::exists(QDir(downloads()).filePath(QStringLiteral("SM_25-26_0142.pdf"))));
        // The roll has no terms and no page end: it is made as ever.
        testing::find<QPushButton>(screen, "thermalTab")->click();
        QVERIFY(testing::waitUntil([&] { return ready(screen); }));
        QCOMPARE(screen->preview()->state(), PdfPreview::State::Ready);
    }

    void shareOffersTheLayoutShown()
    {
        BillViewerScreen *screen = open(bill(), false);
        // The viewer opens on A4 and switches to thermal before sharing, so the file offered must
        // be the thermal one.
        testing::find<QPushButton>(screen, "thermalTab")->click();
        testing::find<QPushButton>(screen, "shareButton")->click();
        QFileDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil(
            [&] {
                // Top-level widgets are scanned afresh on each poll, so the dialog is found
                // whenever it appears.
                dialog = nullptr;
                for (QWidget *w : QApplication::topLevelWidgets())
                    if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                        dialog = d;
                return dialog != nullptr;
            },
            10000));
        QVERIFY(
            dialog->selectedFiles().value(0).endsWith(QStringLiteral("SM_25-26_0142_thermal.pdf")));
        const QString target = QDir(home().path()).filePath(QStringLiteral("shared.pdf"));
        // Picks a target inside the temporary home and accepts the dialog, as a user choosing a
        // file would.
        dialog->selectFile(target);
        QMetaObject::invokeMethod(dialog, "accept");
        QVERIFY(testing::waitUntil([&] { return QFile::exists(target); }));
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The shared file has roll-width pages, matching the layout that was shown.
        QVERIFY(qAbs(firstPageSize(file.readAll()).width() - rollWidth) < 1);
    }

    void systemPrintDialogIsOpenedWithoutBlocking()
    {
        SystemPrintService system;
        auto *owner = testing::showInWindow(new QWidget(), 600, 400);
        int built = 0;
        // Counts how often the print service asks for the document bytes.
        PrintService::Document document = [&built]() -> QCoro::Task<QByteArray> {
            ++built;
            co_return QByteArray();
        };
        // The task is kept and not awaited, so the test can inspect the dialog while printing is
        // still pending.
        auto task = system.print(owner, QStringLiteral("SM/1.pdf"), PageFormat::roll80(), document);
        // The dialog is open and the test runs on: nothing waits in a nested event loop.
        QDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] {
            dialog = owner->window()->findChild<QDialog *>(QStringLiteral("printDialog"));
            return dialog && dialog->isVisible();
        }));
        // The task is still unfinished while the dialog is open, so print waits for the user's
        // answer before building anything.
        QVERIFY(!task.isReady());
        dialog->reject();
        // Rejecting the dialog lets the task finish; awaiting it ensures it has fully completed
        // before the count is checked.
        testing::await(std::move(task));
        // Cancelled: the document was never built.
        QCOMPARE(built, 0);
    }

    // The system dialog offers the document's name as the file to print to: a bill number
    // with slashes becomes one file name, as it does when the bill is saved.
    void theSystemDialogOffersASafeFileName_data()
    {
        QTest::addColumn<bool>("thermal");
        QTest::addColumn<QString>("offered");
        QTest::newRow("A4") << false << "SM_26-27_142.pdf";
        QTest::newRow("thermal") << true << "SM_26-27_142_thermal.pdf";
    }
    void theSystemDialogOffersASafeFileName()
    {
        QFETCH(bool, thermal);
        QFETCH(QString, offered);
        // With no service set, Print falls back to the system dialog, as the QPrintDialog found
        // below shows.
        PrintService::setCurrent(nullptr);
        // The guard puts the recorder back even when a check above fails and returns early.
        const auto recorder = qScopeGuard([this] { PrintService::setCurrent(&printer); });
        BillViewerScreen *screen = open(bill("SM/26-27/142"), thermal);
        testing::find<QPushButton>(screen, "printButton")->click();
        QPrintDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] {
            dialog = screen->window()->findChild<QPrintDialog *>(QStringLiteral("printDialog"));
            return dialog && dialog->isVisible();
        }));
        // The document name offered uses underscores for slashes, the same as the saved file name.
        QCOMPARE(dialog->printer()->docName(), offered);
        dialog->reject();
        // Waits until the rejected dialog is gone from the window before the test ends.
        QVERIFY(testing::waitUntil([&] {
            return !screen->window()->findChild<QPrintDialog *>(QStringLiteral("printDialog"));
        }));
    }

    void previewShowsAFailedBuild_data()
    {
        // One builder throws, the other returns bytes that are not a PDF; both must end in the
        // Failed state.
        QTest::addColumn<bool>("throws");
        QTest::newRow("build failed") << true;
        QTest::newRow("not a PDF") << false;
    }
    void previewShowsAFailedBuild()
    {
        QFETCH(bool, throws);
        // Stands in for the bill builder and feeds the preview directly, with no viewer screen
        // around it.
        auto document = [throws]() -> QCoro::Task<QByteArray> {
            if (throws)
                throw std::runtime_error("The logo could not be read.");
            co_return QByteArray("not a pdf");
        };
        auto *preview = new PdfPreview(document, 400);
        testing::showInWindow(preview, 600, 600);
        QVERIFY(testing::waitUntil([&] { return preview->state() == PdfPreview::State::Failed; }));
        // Every failure starts with the same sentence, and a thrown error adds its own message
        // after it.
        QVERIFY(preview->errorText().startsWith(QStringLiteral("Could not build the bill.")));
        if (throws)
            QVERIFY(preview->errorText().contains(QStringLiteral("The logo could not be read.")));
        // A failed preview holds no pages.
        QCOMPARE(preview->pageCount(), 0);
    }
};

QTEST_MAIN(TestBillViewer)
#include "tst_bill_viewer.moc"
