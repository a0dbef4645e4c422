// The document layout layer: flowing pages, tables split between rows with repeated header
// rows, page numbers, the roll page, QR codes at level L, backgrounds, metadata.

#include "pdf_check.h"

#include "doc/box.h"
#include "doc/build.h"
#include "doc/column.h"
#include "doc/document.h"
#include "doc/pdf_file.h"
#include "doc/picture.h"
#include "doc/qr.h"
#include "doc/row.h"
#include "doc/table.h"
#include "doc/text.h"

#include <QPdfDocument>
#include <QtTest>

using namespace doc;

namespace {

const Faces kFaces{QStringLiteral("Helvetica"), QStringLiteral("Helvetica")};
const PageSetup kA4{QSizeF(a4Width, a4Height), QMarginsF(30, 30, 30, 30)};

Style plain(double size = 10)
{
    Style s;
    s.size = size;
    return s;
}

std::shared_ptr<Table> numberedTable(int rows, int headerRows, bool repeat)
{
    Table::Look look;
    look.repeatHeader = repeat;
    look.rowRule = Edge{0.5, Qt::gray};
    auto t = std::make_shared<Table>(
        std::vector<Table::Column>{Table::fixed(80), Table::flex(), Table::natural(Qt::AlignRight)},
        look);
    for (int h = 0; h < headerRows; ++h)
        t->addHeader(
            {QStringLiteral("HEAD%1").arg(h), QStringLiteral("Name"), QStringLiteral("Amount")},
            plain().withBold());
    for (int i = 1; i <= rows; ++i)
        t->addRow({QStringLiteral("R%1X").arg(i), QStringLiteral("Item number %1").arg(i),
                   QStringLiteral("1,180.00")},
                  plain());
    return t;
}

// Whether the same text found at each place is set at one size: all as wide as the first.
bool oneSize(const QList<QRectF> &places)
{
    for (const QRectF &r : places)
        if (std::abs(r.width() - places.front().width()) >= 0.05)
            return false;
    return true;
}

QString widths(const QList<QRectF> &places)
{
    QStringList out;
    for (const QRectF &r : places)
        out << QString::number(r.width());
    return out.join(u' ');
}

} // namespace

class TestDocLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableSplitsBetweenRows_data()
    {
        QTest::addColumn<int>("headerRows");
        QTest::addColumn<bool>("repeat");
        QTest::newRow("one header row, repeated") << 1 << true;
        QTest::newRow("two header rows, repeated") << 2 << true;
        QTest::newRow("header once") << 1 << false;
    }
    void tableSplitsBetweenRows()
    {
        QFETCH(int, headerRows);
        QFETCH(bool, repeat);
        Document d(kFaces);
        d.setFooter([](int page, int count) {
            return text(QStringLiteral("Page %1 of %2").arg(page).arg(count), plain(8),
                        Qt::AlignRight);
        });
        pdfcheck::Pdf pdf(d.flow(kA4, {text(QStringLiteral("Title"), plain(14)),
                                       numberedTable(150, headerRows, repeat)}));
        const int n = pdf.pages();
        QVERIFY(n >= 3);
        QCOMPARE(d.pageCount(), n);
        int rows = 0;
        for (int p = 0; p < n; ++p) {
            const QString t = pdfcheck::squeeze(pdf.text(p));
            for (int h = 0; h < headerRows; ++h)
                QCOMPARE(t.count(QStringLiteral("HEAD%1").arg(h)), (p == 0 || repeat) ? 1 : 0);
            QVERIFY(t.contains(QStringLiteral("Page%1of%2").arg(p + 1).arg(n)));
            rows += int(t.count(QRegularExpression(QStringLiteral("R\\d+X"))));
        }
        // Every row once: none lost, none doubled at a page end.
        QCOMPARE(rows, 150);
        QVERIFY(pdfcheck::squeeze(pdf.text(n - 1)).contains(QStringLiteral("R150X")));
    }

    void headingsStayWithTheirTable()
    {
        Document d(kFaces);
        Ptr heading = text(QStringLiteral("HEADING"), plain(12));
        heading->keepWithNext = true;
        // The first block leaves room for the heading alone at the foot of the page.
        const double room = kA4.content().height();
        const double headingH = heading->height(d.context(), kA4.content().width());
        pdfcheck::Pdf pdf(
            d.flow(kA4, {space(0, room - headingH - 2), heading, numberedTable(5, 1, true)}));
        QCOMPARE(pdf.pages(), 2);
        QVERIFY(pdfcheck::squeeze(pdf.text(1)).startsWith(QStringLiteral("HEADING")));
    }

    // A block that starts a page is placed as its page-top form, wherever a page starts: the
    // first and a later one; the same block further down a page keeps its own.
    void blockStartingAPageTakesItsPageTopForm()
    {
        Document d(kFaces);
        auto withTopForm = [](const QString &name) {
            Ptr b = text(name + QStringLiteral("OPEN"), plain(12));
            b->atPageTop = text(name + QStringLiteral("CLOSED"), plain(12));
            return b;
        };
        // A and B, then a space that leaves half a line's room at the foot of the page.
        const double line = text(QStringLiteral("X"), plain(12))->height(d.context(), 100);
        const double room = kA4.content().height() - 2.5 * line;
        pdfcheck::Pdf pdf(
            d.flow(kA4, {withTopForm(QStringLiteral("A")), withTopForm(QStringLiteral("B")),
                         space(0, room), withTopForm(QStringLiteral("C"))}));
        QCOMPARE(pdf.pages(), 2);
        const QString first = pdfcheck::squeeze(pdf.text(0));
        QVERIFY2(first.contains(QStringLiteral("ACLOSED")), qPrintable(first));
        QVERIFY2(first.contains(QStringLiteral("BOPEN")), qPrintable(first));
        QCOMPARE(pdfcheck::squeeze(pdf.text(1)), QStringLiteral("CCLOSED"));
    }

    // A block taller than a whole page (one huge text) is cut off at the page's end with "…";
    // what comes after it prints on the next pages.
    void blockTallerThanAPageIsCutAndTheRestPrints()
    {
        Document d(kFaces);
        const QString huge = QStringLiteral("Tall ").repeated(20000);
        pdfcheck::Pdf pdf(d.flow(kA4, {text(QStringLiteral("BEFORE"), plain()), text(huge, plain()),
                                       text(QStringLiteral("AFTER"), plain())}));
        QCOMPARE(pdf.pages(), 3);
        QCOMPARE(pdfcheck::squeeze(pdf.text(0)), QStringLiteral("BEFORE"));
        const QString cut = pdfcheck::squeeze(pdf.text(1));
        QVERIFY(cut.startsWith(QStringLiteral("TallTall")));
        QVERIFY(cut.contains(QStringLiteral("…")));
        QCOMPARE(pdfcheck::squeeze(pdf.text(2)), QStringLiteral("AFTER"));
    }

    // A running header or footer far taller than its part of the page (a title of thousands of
    // words) is cut off with "…", and the body keeps the rest of every page.
    void runningPartsTakeTheirShareOnly()
    {
        Document d(kFaces);
        const QString huge = QStringLiteral("Head ").repeated(20000);
        d.setHeader([&](int, int) { return text(huge, plain()); });
        d.setFooter([&](int, int) { return text(huge, plain()); });
        pdfcheck::Pdf pdf(d.flow(kA4, {text(QStringLiteral("FIRST"), plain()),
                                       space(0, kA4.content().height() / 2),
                                       text(QStringLiteral("LAST"), plain())}));
        QCOMPARE(pdf.pages(), 1);
        const QString page = pdfcheck::squeeze(pdf.text(0));
        QVERIFY(page.contains(QStringLiteral("FIRST")));
        QVERIFY(page.contains(QStringLiteral("LAST")));
        QCOMPARE(page.count(QStringLiteral("…")), 2);
    }

    // A table row with a cell taller than a page is cut off at the page's end with "…"; the
    // rows after it and the rest of the document print.
    void rowTallerThanAPageIsCutAndTheRowsAfterItPrint()
    {
        Document d(kFaces);
        std::shared_ptr<Table> t = numberedTable(3, 1, true);
        t->addRow({QStringLiteral("HUGEX"), QStringLiteral("Cell ").repeated(20000),
                   QStringLiteral("9.00")},
                  plain());
        for (int i = 4; i <= 6; ++i)
            t->addRow({QStringLiteral("R%1X").arg(i), QStringLiteral("Item number %1").arg(i),
                       QStringLiteral("1,180.00")},
                      plain());
        pdfcheck::Pdf pdf(d.flow(kA4, {t, text(QStringLiteral("AFTER"), plain())}));
        QVERIFY(pdf.pages() >= 3);
        const QString all = pdfcheck::squeeze(pdf.all());
        for (int i = 1; i <= 6; ++i)
            QCOMPARE(all.count(QStringLiteral("R%1X").arg(i)), 1);
        QCOMPARE(all.count(QStringLiteral("HUGEX")), 1);
        QVERIFY(all.contains(QStringLiteral("…")));
        QVERIFY(all.contains(QStringLiteral("AFTER")));
        // The cut row fills its own page, under the repeated header.
        bool cutPage = false;
        for (int p = 0; p < pdf.pages(); ++p) {
            const QString page = pdfcheck::squeeze(pdf.text(p));
            if (page.contains(QStringLiteral("HUGEX"))) {
                cutPage = true;
                QVERIFY(page.startsWith(QStringLiteral("HEAD0")));
                QVERIFY(!page.contains(QStringLiteral("R4X")));
            }
        }
        QVERIFY(cutPage);
    }

    // Pages that cut nothing off: a block, or a table row, taller than a page makes no
    // document, and the failure says what the block says of itself; one that fits a page
    // goes whole to the next page, tables still split between rows.
    void overflowFailsWithTheBlocksWords_data()
    {
        QTest::addColumn<QString>("tall"); // "" none, "block" or "row"
        QTest::addColumn<QString>("said");
        QTest::newRow("fits") << QString() << QString();
        QTest::newRow("a block") << QStringLiteral("block") << QStringLiteral("The box is long.");
        QTest::newRow("a block that says nothing")
            << QStringLiteral("quiet") << QStringLiteral("too long to fit on one page");
        QTest::newRow("a row after a page of rows")
            << QStringLiteral("row") << QStringLiteral("The table is long.");
    }
    void overflowFailsWithTheBlocksWords()
    {
        QFETCH(QString, tall);
        QFETCH(QString, said);
        Document d(kFaces);
        std::shared_ptr<Table> t = numberedTable(60, 1, true);
        t->tooTall = QStringLiteral("The table is long.");
        if (tall == QLatin1String("row"))
            t->addRow({QStringLiteral("HUGEX"), QStringLiteral("Cell ").repeated(20000),
                       QStringLiteral("9.00")},
                      plain());
        const QString boxText = QStringLiteral("Box ").repeated(
            tall == QLatin1String("block") || tall == QLatin1String("quiet") ? 20000 : 400);
        Ptr box = text(boxText, plain());
        if (tall != QLatin1String("quiet"))
            box->tooTall = QStringLiteral("The box is long.");
        std::vector<Ptr> body{text(QStringLiteral("BEFORE"), plain()), t, box,
                              text(QStringLiteral("AFTER"), plain())};
        if (said.isEmpty()) {
            pdfcheck::Pdf pdf(d.flow(kA4, body, Document::Overflow::Fail));
            QVERIFY(pdf.pages() >= 2);
            QVERIFY(!pdfcheck::squeeze(pdf.all()).contains(QStringLiteral("…")));
            // The box stands whole on one page, and what follows it prints.
            int boxPage = -1;
            for (int p = 0; p < pdf.pages(); ++p)
                if (pdfcheck::squeeze(pdf.text(p)).contains(QStringLiteral("BoxBox")))
                    boxPage = boxPage == -1 ? p : -2;
            QVERIFY(boxPage >= 0);
            QVERIFY(pdfcheck::squeeze(pdf.all()).contains(QStringLiteral("AFTER")));
            return;
        }
        try {
            d.flow(kA4, body, Document::Overflow::Fail);
            QFAIL("a document was made");
        } catch (const PageOverflow &e) {
            QVERIFY2(QString::fromUtf8(e.what()).contains(said), e.what());
        }
    }

    void rollIsAsTallAsItsContent()
    {
        Document d(kFaces);
        pdfcheck::Pdf pdf(d.roll(rollWidth, QMarginsF(6, 6, 6, 6), space(0, 300.4)));
        QCOMPARE(pdf.pages(), 1);
        const auto info = pdfcheck::pdfinfo(pdf.fileName());
        QCOMPARE(info.value(QStringLiteral("Page size")), QStringLiteral("226.77 x 313 pts"));
        QCOMPARE(qRound(pdf.size().width() * 100), 22677);
    }

    // The writer rounds page boxes to whole points; they are set to the exact size where the
    // text keeps its length, and every other box is left as it is.
    void pageBoxesAreSetToTheExactSize()
    {
        const QByteArray in = "1 0 obj << /MediaBox [0 0 595.000000 842.000000] >>\n"
                              "2 0 obj << /MediaBox [0 0 595.000000 842.000000] >>\n"
                              "3 0 obj << /MediaBox [0 0 200.000000 300.000000] >>\n"
                              "4 0 obj << /MediaBox [0 0 595.0 842.0] >>\n"
                              "5 0 obj << /MediaBox [0 0 595 842] >>\n"
                              "6 0 obj << /MediaBox [0 0 595.000000 842.000000";
        const QByteArray out = pdf::exactMediaBox(in, QSizeF(595.275591, 841.889764));
        QCOMPARE(out.count("/MediaBox [0 0 595.275591 841.889764]"), 2);
        QVERIFY(out.contains("[0 0 200.000000 300.000000]")); // another size
        QVERIFY(out.contains("[0 0 595.0 842.0]"));           // would change length
        QVERIFY(out.contains("[0 0 595 842]"));               // not the writer's form
        QVERIFY(out.endsWith("[0 0 595.000000 842.000000"));  // cut short
        QCOMPARE(out.size(), in.size());
    }

    void metadataThroughAnIncrementalUpdate()
    {
        Document d(kFaces);
        const QString title = QStringLiteral("INV/7 (₹ bill)");
        const QString author = QStringLiteral("Sai Mobiles – पुणे (Pune)");
        d.setTitle(title);
        d.setAuthor(author);
        d.setCreator(QStringLiteral("Velmora"));
        const QByteArray bytes = d.single(kA4, text(QStringLiteral("Hello"), plain()));
        QVERIFY(bytes.count("startxref") == 2);
        QVERIFY(bytes.contains("/Prev "));
        pdfcheck::Pdf pdf(bytes);
        const auto info = pdfcheck::pdfinfo(pdf.fileName());
        QCOMPARE(info.value(QStringLiteral("Title")), title);
        QCOMPARE(info.value(QStringLiteral("Author")), author);
        QCOMPARE(info.value(QStringLiteral("Creator")), QStringLiteral("Velmora"));
        QVERIFY(info.value(QStringLiteral("Producer")).startsWith(QStringLiteral("Qt ")));
        QVERIFY(!info.value(QStringLiteral("CreationDate")).isEmpty());
        QCOMPARE(info.value(QStringLiteral("Page size")),
                 QStringLiteral("595.28 x 841.89 pts (A4)"));
        QPdfDocument reader;
        QCOMPARE(reader.load(pdf.fileName()), QPdfDocument::Error::None);
        QCOMPARE(reader.metaData(QPdfDocument::MetaDataField::Author).toString(), author);
        QCOMPARE(reader.pageCount(), 1);
    }

    // A long document's file is written in pieces and put together at the end: every page and
    // row reads back, and the information dictionary goes on after the last piece.
    void longFileReadsBackWhole()
    {
        Document d(kFaces);
        d.setAuthor(QStringLiteral("Sai Mobile Point"));
        d.setFooter([](int page, int count) {
            return text(QStringLiteral("Page %1 of %2").arg(page).arg(count), plain(8),
                        Qt::AlignRight);
        });
        constexpr int kRows = 4000;
        const QByteArray bytes = d.flow(kA4, {numberedTable(kRows, 1, true)});
        // Past the first two pieces (64 and 128 KiB).
        QVERIFY2(bytes.size() > 192 * 1024, QByteArray::number(bytes.size()).constData());
        pdfcheck::Pdf pdf(bytes);
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.pages(), d.pageCount());
        int rows = 0;
        for (int p = 0; p < pdf.pages(); ++p)
            rows += int(
                pdfcheck::squeeze(pdf.text(p)).count(QRegularExpression(QStringLiteral("R\\d+X"))));
        QCOMPARE(rows, kRows);
        const QString last = pdfcheck::squeeze(pdf.text(pdf.pages() - 1));
        QVERIFY(last.contains(QStringLiteral("R%1X").arg(kRows)));
        QVERIFY(last.contains(QStringLiteral("Page%1of%1").arg(pdf.pages())));
        QCOMPARE(pdfcheck::pdfinfo(pdf.fileName()).value(QStringLiteral("Author")),
                 QStringLiteral("Sai Mobile Point"));
    }

    // A file past a megabyte, the size at which its memory is asked for in one go: a picture of
    // noise, which compression hardly shrinks, makes it on one page.
    void fileOfMegabytesReadsBackWhole()
    {
        QImage noise(1100, 1100, QImage::Format_RGB32);
        quint32 seed = 7;
        for (int y = 0; y < noise.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
            for (int x = 0; x < noise.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                line[x] = 0xff000000u | (seed >> 8);
            }
        }
        Document d(kFaces);
        d.setAuthor(QStringLiteral("Sai Mobile Point"));
        const QByteArray bytes =
            d.flow(kA4, {text(QStringLiteral("Before the picture"), plain(10)),
                         picture(noise, 400, 400), text(QStringLiteral("After it"), plain(10))});
        // Past a megabyte: a piece of one megabyte, and the whole file, asked for at once.
        QVERIFY2(bytes.size() > 1024 * 1024, QByteArray::number(bytes.size()).constData());
        QVERIFY(bytes.endsWith("%%EOF\n"));
        pdfcheck::Pdf pdf(bytes);
        QVERIFY(pdf.ok());
        QCOMPARE(pdf.pages(), 1);
        const QString words = pdfcheck::squeeze(pdf.text(0));
        QVERIFY(words.contains(QStringLiteral("Beforethepicture")));
        QVERIFY(words.contains(QStringLiteral("Afterit")));
        QCOMPARE(pdfcheck::pdfinfo(pdf.fileName()).value(QStringLiteral("Author")),
                 QStringLiteral("Sai Mobile Point"));
    }

    void qrCodeIsLevelL_data()
    {
        QTest::addColumn<QString>("data");
        QTest::newRow("short") << "HELLO";
        QTest::newRow("link")
            << "upi://pay?pa=sai@okicici&pn=Sai%20Mobiles&am=250.00&cu=INR&tn=INV%2F7";
    }
    void qrCodeIsLevelL()
    {
        QFETCH(QString, data);
        Document d(kFaces);
        pdfcheck::Pdf pdf(
            d.single(kA4, column({Column::Item{qr(data, 120), Column::Align::Left}})));
        const auto code = pdfcheck::readQr(pdf.render(0, 150));
        QVERIFY(code);
        QCOMPARE(QString::fromStdString(code->bytes), data);
        // A short text leaves room for a stronger level; it must stay L all the same.
        QCOMPARE(QString::fromStdString(code->ecLevel), QStringLiteral("L"));
    }

    void backgroundWithOpacityAndRotation()
    {
        Document d(kFaces);
        d.setBackground([](QPainter &p, const Context &, const QRectF &sheet) {
            p.setOpacity(0.5);
            p.translate(sheet.center());
            p.rotate(90);
            p.fillRect(QRectF(-200, -10, 400, 20), Qt::black); // wide bar, turned upright
        });
        pdfcheck::Pdf pdf(d.single(kA4, text(QString(), plain())));
        const QImage page = pdf.render(0, 72);
        const QPoint c(page.width() / 2, page.height() / 2);
        auto grey = [&](QPoint at) { return qGray(page.pixel(at)); };
        QVERIFY(qAbs(grey(c) - 127) < 12);                   // half opacity
        QVERIFY(qAbs(grey(c + QPoint(0, -150)) - 127) < 12); // the bar runs up and down
        QCOMPARE(grey(c + QPoint(150, 0)), 255);             // not sideways
    }

    void textWrapsAtTheWidthItWasMeasuredFor()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        Text t(QStringLiteral("Samsung Galaxy S24 Ultra"), plain(10));
        const double natural = t.naturalWidth(ctx);
        const double line = t.height(ctx, natural);
        QCOMPARE(t.height(ctx, 1000), line);
        QVERIFY(t.height(ctx, natural * 0.6) >= 2 * line - 0.01);
        QVERIFY(t.minWidth(ctx) < natural * 0.5);
        // Painted at its natural width, it stays on one line.
        pdfcheck::Pdf pdf(
            d.single(kA4, row({Row::natural(std::make_shared<Text>(
                                   QStringLiteral("Samsung Galaxy S24 Ultra"), plain(10))),
                               Row::flex(text(QStringLiteral("END"), plain(10)))})));
        QVERIFY(!pdf.text(0).contains(u'\n'));
        QVERIFY(pdf.text(0).startsWith(QStringLiteral("Samsung Galaxy S24 Ultra")));
    }

    void fittedTextShrinksInsteadOfWrapping()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        auto code = Text::fitted(QStringLiteral("85171300"), plain(10), Qt::AlignCenter);
        const double line = code->height(ctx, 1000);
        QCOMPARE(code->height(ctx, code->naturalWidth(ctx) / 2), line);
    }

    // A register whose totals row is wider than its other rows: the totals are measured with
    // them, so the table is as wide as its totals need, and when short of room a name wraps
    // while every total keeps its one line.
    void totalsAreMeasuredWithTheBody()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        auto register_ = [](bool withTotal) {
            Table::Look look;
            look.cellPad = QMarginsF(3, 4, 3, 4);
            look.fillWidth = false;
            auto t = std::make_shared<Table>(
                std::vector<Table::Column>{Table::natural(Qt::AlignLeft),
                                           Table::natural(Qt::AlignRight, true),
                                           Table::natural(Qt::AlignRight, true)},
                look);
            for (int i = 0; i < 5; ++i)
                t->addRow(
                    {text(QStringLiteral("Shree Ganesh Telecom"), plain(10)),
                     Text::fitted(QStringLiteral("Rs. 1,52,999.00"), plain(10), Qt::AlignRight),
                     Text::fitted(QStringLiteral("Rs. 1,29,660.17"), plain(10), Qt::AlignRight)});
            if (withTotal)
                t->addRow({text(QStringLiteral("Total"), plain(10)),
                           Text::fitted(QStringLiteral("Rs. 3,35,36,62,500.00"), plain(10),
                                        Qt::AlignRight),
                           Text::fitted(QStringLiteral("Rs. 2,84,20,86,875.00"), plain(10),
                                        Qt::AlignRight)});
            return t;
        };
        const auto rows = register_(false);
        const auto withTotal = register_(true);
        const double line = text(QStringLiteral("Total"), plain(10))->height(ctx, 100);
        const double wide = withTotal->naturalWidth(ctx);
        QVERIFY(wide > rows->naturalWidth(ctx) + 20);
        QCOMPARE(withTotal->height(ctx, wide), 6 * (line + 8));
        // Narrower: the names take a second line, the totals keep their one line.
        const double narrow = wide - 30;
        QCOMPARE(withTotal->height(ctx, narrow), 5 * (2 * line + 8) + line + 8);
        pdfcheck::Pdf pdf(d.single(kA4, row({Row::fixed(withTotal, narrow)})));
        const QString all = pdf.text(0);
        QVERIFY2(all.contains(QStringLiteral("Rs. 3,35,36,62,500.00")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Rs. 2,84,20,86,875.00")), qPrintable(all));
        const QList<QRectF> symbols = pdf.everywhere(0, QStringLiteral("Rs."));
        QCOMPARE(symbols.size(), 12);
        QVERIFY2(oneSize(symbols), qPrintable(widths(symbols)));
    }

    // A totals row never starts a page alone: it takes the last two rows of the body with it,
    // or the one there is, and where that leaves no row before them, the whole table moves on.
    // Nor does a header end a page without a row under it.
    void totalsRowKeepsItsRows_data()
    {
        QTest::addColumn<int>("rows");      // of the body
        QTest::addColumn<int>("room");      // body rows the first page has room for
        QTest::addColumn<int>("firstPage"); // body rows printed there
        QTest::newRow("five rows, room for all but the total") << 5 << 5 << 3;
        QTest::newRow("five rows, room for four") << 5 << 4 << 3;
        QTest::newRow("five rows, room for three") << 5 << 3 << 3;
        QTest::newRow("five rows, room for two") << 5 << 2 << 2;
        QTest::newRow("two rows, room for both") << 2 << 2 << 0;
        QTest::newRow("one row, room for it") << 1 << 1 << 0;
        QTest::newRow("room for the header only") << 5 << 0 << 0;
        QTest::newRow("all of it fits") << 5 << 6 << 5;
    }
    void totalsRowKeepsItsRows()
    {
        QFETCH(int, rows);
        QFETCH(int, room);
        QFETCH(int, firstPage);
        Document d(kFaces);
        const Context &ctx = d.context();
        Table::Look look;
        look.totalsRow = true;
        auto t = std::make_shared<Table>(
            std::vector<Table::Column>{Table::natural(Qt::AlignLeft),
                                       Table::natural(Qt::AlignRight, true)},
            look);
        t->addHeader({QStringLiteral("HEAD"), QStringLiteral("Amount")}, plain().withBold());
        for (int i = 1; i <= rows; ++i)
            t->addRow({QStringLiteral("R%1X").arg(i), QStringLiteral("1,180.00")}, plain());
        t->addRow({QStringLiteral("TOTAL"), QStringLiteral("9,999.00")}, plain().withBold());
        const double width = kA4.content().width();
        const double whole = t->height(ctx, width);
        // Rows are of one height: the header's is what the table is without them.
        auto header = std::make_shared<Table>(
            std::vector<Table::Column>{Table::natural(Qt::AlignLeft),
                                       Table::natural(Qt::AlignRight, true)},
            Table::Look{});
        header->addHeader({QStringLiteral("HEAD"), QStringLiteral("Amount")}, plain().withBold());
        const double headerH = header->height(ctx, width);
        const double rowH = (whole - headerH) / (rows + 1);
        const double before = kA4.content().height() - headerH - room * rowH - rowH / 2;
        pdfcheck::Pdf pdf(d.flow(kA4, {space(0, before), t}));
        const QString first = pdfcheck::squeeze(pdf.text(0));
        QCOMPARE(int(first.count(QRegularExpression(QStringLiteral("R\\d+X")))), firstPage);
        QCOMPARE(first.contains(QStringLiteral("HEAD")), firstPage > 0);
        const QString last = pdfcheck::squeeze(pdf.text(pdf.pages() - 1));
        QVERIFY(last.contains(QStringLiteral("TOTAL")));
        for (int i = std::max(1, rows - 1); i <= rows; ++i)
            QVERIFY2(last.contains(QStringLiteral("R%1X").arg(i)), qPrintable(last));
        QCOMPARE(pdf.pages(), firstPage == rows ? 1 : 2);
    }

    // A table that may be set smaller to fit sets all its texts at one size, names and figures
    // alike: the size they are made at while the columns fit, else the largest that fits, down
    // to the least; below that it says it does not fit.
    void tableSetSmallerAsOne()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        Table::Look look;
        look.cellPad = QMarginsF(3, 4, 3, 4);
        look.leastSize = 7.5;
        auto t = std::make_shared<Table>(
            std::vector<Table::Column>{Table::natural(Qt::AlignLeft),
                                       Table::natural(Qt::AlignRight, true),
                                       Table::natural(Qt::AlignRight, true)},
            look);
        const QString name = QStringLiteral("Shree Ganesh Distributors");
        const QString figure = QStringLiteral("Rs. 1,52,99,999.00");
        for (int i = 0; i < 3; ++i)
            t->addRow({text(name, plain(8.5)), Text::fitted(figure, plain(8.5), Qt::AlignRight),
                       Text::fitted(figure, plain(8.5), Qt::AlignRight)});
        const double figureW = Text(figure, plain(8.5)).naturalWidth(ctx);
        const double half =
            std::max(Text(QStringLiteral("Shree Ganesh"), plain(8.5)).naturalWidth(ctx),
                     Text(QStringLiteral("Distributors"), plain(8.5)).naturalWidth(ctx));
        // Room for the figures and the name in two lines at 8 pt, not at 8.1.
        const double at8 = 3 * 6 + (2 * figureW + half + 0.5) * 8 / 8.5 + 0.2;
        QCOMPARE(t->bodySize(ctx, 1e6), 8.5);
        QCOMPARE(t->fit(ctx, at8), Table::Fit::TwoLines);
        QCOMPARE(qRound(t->bodySize(ctx, at8) * 10), 80);
        // Short of the least size: it does not fit, and is not set below it for its figures.
        const double below = 3 * 6 + 2 * figureW * 7.4 / 8.5;
        QCOMPARE(t->fit(ctx, below), Table::Fit::No);
        pdfcheck::Pdf pdf(d.single(kA4, row({Row::fixed(t, at8)})));
        const QList<QRectF> symbols = pdf.everywhere(0, QStringLiteral("Rs."));
        QCOMPARE(symbols.size(), 6);
        QVERIFY2(oneSize(symbols), qPrintable(widths(symbols)));
        Document alone(kFaces);
        pdfcheck::Pdf full(alone.single(kA4, text(QStringLiteral("Rs. 1"), plain(8.5))));
        const double ratio = symbols[0].width() / full.where(0, QStringLiteral("Rs.")).width();
        QVERIFY2(std::abs(ratio - 8.0 / 8.5) < 0.01, qPrintable(QString::number(ratio)));
        // The name is set at the figures' size, on two lines.
        const QList<QRectF> names = pdf.everywhere(0, QStringLiteral("Shree"));
        QCOMPARE(names.size(), 3);
        Document plainName(kFaces);
        pdfcheck::Pdf named(plainName.single(kA4, text(QStringLiteral("Shree"), plain(8.5))));
        QVERIFY(std::abs(names[0].width() / named.where(0, QStringLiteral("Shree")).width() -
                         8.0 / 8.5) < 0.01);
    }

    // Where not even the names' words leave room, the columns kept whole are set smaller, each
    // as one: a short figure is set at the size of the longest one above it.
    void aColumnKeptWholeIsSetAtOneSize()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        Table::Look look;
        look.cellPad = QMarginsF(3, 4, 3, 4);
        auto t = std::make_shared<Table>(
            std::vector<Table::Column>{Table::natural(Qt::AlignLeft),
                                       Table::natural(Qt::AlignRight, true)},
            look);
        const QStringList figures{QStringLiteral("Rs. 42,372.03"), QStringLiteral("Rs. 379.66"),
                                  QStringLiteral("Rs. 1,52,999.00")};
        for (const QString &f : figures)
            t->addRow({text(QStringLiteral("Distributors"), plain(10)),
                       Text::fitted(f, plain(10), Qt::AlignRight)});
        const double word = Text(QStringLiteral("Distributors"), plain(10)).naturalWidth(ctx);
        const double widest = Text(figures[2], plain(10)).naturalWidth(ctx);
        const double width = word + 6 + widest * 0.8 + 6;
        pdfcheck::Pdf pdf(d.single(kA4, row({Row::fixed(t, width)})));
        const QString all = pdf.text(0);
        for (const QString &f : figures)
            QVERIFY2(all.contains(f), qPrintable(all));
        QVERIFY(all.contains(QStringLiteral("Distributors")));
        const QList<QRectF> symbols = pdf.everywhere(0, QStringLiteral("Rs."));
        QCOMPARE(symbols.size(), 3);
        QVERIFY2(oneSize(symbols), qPrintable(widths(symbols)));
        // Set smaller: given 80 % of the widest figure's line, the symbol is narrower than at
        // full size.
        Document alone(kFaces);
        pdfcheck::Pdf full(alone.single(kA4, text(QStringLiteral("Rs. 1"), plain(10))));
        QVERIFY(symbols[0].width() < full.where(0, QStringLiteral("Rs.")).width() * 0.9);
    }

    // Row heights are measured once and kept while every cell keeps its one line; at a width
    // where a row wraps, or for a cell that is not plain text, the row is measured again.
    void rowHeightsFollowTheWidth()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        Table::Look look;
        look.cellPad = QMarginsF(4, 3, 4, 3);
        auto t = std::make_shared<Table>(
            std::vector<Table::Column>{Table::fixed(40), Table::flex()}, look);
        const QStringList names{QStringLiteral("Walk-in"),
                                QStringLiteral("Shree Ganesh Telecom and Mobile Accessories"),
                                QStringLiteral("Om Sai")};
        auto cells = [&](int i) -> std::vector<Ptr> {
            Ptr name =
                i == 3 ? pad(text(names[1], plain()), 0, 2, 0, 2) : text(names[i % 3], plain());
            return {text(QString::number(i + 1), plain()), name};
        };
        t->setRows(4, cells);
        auto expected = [&](double width) {
            double sum = 0;
            for (int i = 0; i < 4; ++i) {
                const std::vector<Ptr> c = cells(i);
                sum += std::max(c[0]->height(ctx, 32), c[1]->height(ctx, width - 48)) + 6;
            }
            return sum;
        };
        const double line = text(names[0], plain())->height(ctx, 1000);
        QCOMPARE(expected(1000), 4 * (line + 6) + 4);
        QVERIFY(expected(120) > expected(1000) + 2 * line);
        for (double width : {1000.0, 120.0, 1000.0, 300.0})
            QCOMPARE(t->height(ctx, width), expected(width));
    }

    void rowsShareWidthAndTakeTheTallestHeight()
    {
        Document d(kFaces);
        const Context &ctx = d.context();
        Row r({Row::fixed(space(0, 10), 50), Row::natural(space(30, 40)),
               Row::flex(space(0, 20), 2), Row::flex(space(0, 5), 1)},
              Row::Cross::Stretch, 5);
        const std::vector<double> w = r.widths(ctx, 200);
        QCOMPARE(w[0], 50.0);
        QCOMPARE(w[1], 30.0);
        QCOMPARE(w[2], 70.0); // (200 - 15 gaps - 80) * 2/3
        QCOMPARE(w[3], 35.0);
        QCOMPARE(r.height(ctx, 200), 40.0);
        BoxStyle s;
        s.all(Edge{1, Qt::black});
        s.pad = QMarginsF(2, 3, 4, 5);
        QCOMPARE(Box(space(10, 10), s).height(ctx, 100), 20.0);
        QCOMPARE(Box(space(10, 10), s).naturalWidth(ctx), 18.0);
    }
};

QTEST_MAIN(TestDocLayout)
#include "tst_doc_layout.moc"
