// Images, brands, bills, GST pills and the desktop panel, through
// their widgets; network images over real HTTP against the fake server.

#include "components/app_loader.h"
#include "components/bill_card.h"
#include "components/brand_logo.h"
#include "components/desk_panel.h"
#include "components/elided_label.h"
#include "components/fit_label.h"
#include "components/gst_split.h"
#include "components/logo_picker.h"
#include "components/net_image.h"
#include "components/status_chip.h"
#include "kit/brand_badge.h"
#include "kit/lookup_drops.h"
#include "session/meta.h"
#include "testing.h"
#include "text_fit.h"
#include "ui/theme.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using fake::Reply;

namespace {

// Encodes an 8 x 8 image of one colour as PNG bytes in memory, with no file involved. It serves as
// a raster body for the fake server and as the picked file in the logo test; the default red is
// the colour the raster row of fetchesAndDrawsImages expects at the image centre.
QByteArray png(QColor c = Qt::red)
{
    QImage img(8, 8, QImage::Format_ARGB32);
    img.fill(c);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    img.save(&b, "PNG");
    return bytes;
}

// One square filling the whole 10 x 10 view box, so any pixel of the drawn image, the centre
// included, should carry the fill that fetchesAndDrawsImages compares against.
const QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
                       "<rect width='10' height='10' fill='#1749D6'/></svg>";

// Builds the address the fake server answers: its own root, then api::basePath, then the given
// path. The tests register routes by path and fetch through this full address.
QString url(const testing::Env &env, const char *path)
{
    return env.server.url().toString() + QLatin1String(api::basePath) + QLatin1String(path);
}

// The widget at the left of a row, in its own size, in a window of 300 x 60: the row's host.
QWidget *atTheLeftOfARow(QWidget *widget)
{
    auto *host = new QWidget();
    auto *row = new QHBoxLayout(host);
    // Zero margins put the widget's left edge at the host's left edge, so the widget's coordinates
    // and the row's agree.
    row->setContentsMargins(0, 0, 0, 0);
    // With an alignment the layout gives the widget its size hint instead of stretching it to 300
    // px. The stretch after it takes the rest, so a later setFixedWidth decides the widget's width
    // alone.
    row->addWidget(widget, 0, Qt::AlignLeft);
    row->addStretch(1);
    testing::showInWindow(host, 300, 60);
    return host;
}

// A QLabel named "placeholder" that NetImage is handed to show while no image is drawn; the tests
// read its visibility to tell a loaded image from a failed or empty one.
QWidget *placeholder()
{
    auto *l = new QLabel(QStringLiteral("?"));
    l->setObjectName(QStringLiteral("placeholder"));
    return l;
}

} // namespace

// QtTest runs each private slot below as a test, calling init before each one and before each row
// of a data-driven test. The fixtures share one fake HTTP server through env, and some tests
// overwrite the global Meta::data before reading it through badges and drops.
class TestDisplayParts : public QObject {
    Q_OBJECT
    testing::Env env;

    // Size 64 matters: the tests sample pixel (32, 32) as the centre of the drawn image. The 100 x
    // 100 window leaves room around it.
    NetImage *showImage(const QString &address)
    {
        auto *image = new NetImage(address, 64, placeholder());
        testing::showInWindow(image, 100, 100);
        return image;
    }

private Q_SLOTS:
    // Runs before every test and every data row, so the request counts and log-size checks below
    // see only that row's requests.
    void init() { env->reset(); }

    // A ticked check box of the theme shows its tick: white strokes on the brand square, not
    // a solid square.
    void aTickedBoxShowsItsTick()
    {
        QWidget page;
        auto *v = new QVBoxLayout(&page);
        auto *box = new QCheckBox(QStringLiteral("Pick"), &page);
        v->addWidget(box);
        page.resize(200, 60);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        // Ticks or clears the box, grabs it, and counts pixels inside the indicator rectangle.
        // Pixels with all three channels above 235 count as white; pixels with blue above 150 and
        // red below 120 count as brand-coloured. Every other pixel is ignored.
        auto countIn = [&](bool checked) {
            box->setChecked(checked);
            const QImage shot = box->grab().toImage();
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect r =
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            // The grab is in device pixels while the indicator rectangle is in logical ones. At a
            // ratio of 2, a rectangle from 0 to 15 is scanned from x = 3 to x = 28, since (15 + 1)
            // x 2 - 3 = 29 is excluded.
            const qreal dpr = shot.devicePixelRatio();
            int white = 0;
            int brand = 0;
            // The 3-pixel inset on each side keeps the scan clear of the box outline and its
            // antialiased edge.
            for (int y = int(r.top() * dpr) + 3; y < int((r.bottom() + 1) * dpr) - 3; ++y)
                for (int x = int(r.left() * dpr) + 3; x < int((r.right() + 1) * dpr) - 3; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 235 && c.green() > 235 && c.blue() > 235)
                        ++white;
                    else if (c.blue() > 150 && c.red() < 120)
                        ++brand;
                }
            return std::pair{white, brand};
        };
        const auto [whiteOn, brandOn] = countIn(true);
        QVERIFY2(brandOn > 0, "the ticked box is filled with the brand colour");
        QVERIFY2(whiteOn > 0, "the tick is drawn in white on it");
        const auto [whiteOff, brandOff] = countIn(false);
        // Cleared, the box has no brand fill and more white than the ticked box. The white seen
        // when ticked therefore covers only part of the square, the tick strokes, and not all of
        // it.
        QCOMPARE(brandOff, 0);
        QVERIFY(whiteOff > whiteOn);
    }

    // The rows expect the decision to come from the path alone. Case is ignored and so are the
    // query and fragment; ".svg" only inside a query or before another extension does not count.
    void vectorImagesAreKnownByThePath_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("vector");
        QTest::newRow("capitals and query") << "https://cdn.example.in/brands/LOGO.SVG?v=3" << true;
        QTest::newRow("svg.png") << "https://cdn.example.in/logo.svg.png" << false;
        QTest::newRow("fragment") << "https://cdn.example.in/logo.svg#mark" << true;
        QTest::newRow("svg in query only") << "https://cdn.example.in/logo?f=a.svg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void vectorImagesAreKnownByThePath()
    {
        QFETCH(QString, address);
        QFETCH(bool, vector);
        QCOMPARE(NetImage::isVector(address), vector);
    }

    void fetchesAndDrawsImages_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("type");
        QTest::newRow("svg") << QByteArray("/img/logo.svg") << svg << QByteArray("image/svg+xml");
        QTest::newRow("png") << QByteArray("/img/phone.png") << png() << QByteArray("image/png");
    }
    void fetchesAndDrawsImages()
    {
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, type);
        // Each row serves its body with the matching content type; the route is registered by
        // path, and the address fetched adds the base path and a query.
        env->server.on("GET", QString::fromLatin1(path), Reply::raw(200, body, type));
        NetImage *image = showImage(url(env, path.constData()) + QStringLiteral("?v=1"));
        // Loading is asynchronous over real HTTP, so the test polls until the state turns Loaded.
        QVERIFY(testing::waitUntil([&] { return image->state() == NetImage::State::Loaded; }));
        QVERIFY(!image->placeholder()->isVisible());
        const QImage shot = image->grab().toImage();
        const QColor centre = shot.pixelColor(32, 32);
        // Centre of the 64 px image: the svg row expects the rect's fill and the png row the
        // default red of png().
        QCOMPARE(centre, path.endsWith(".svg") ? QColor(0xFF1749D6) : QColor(Qt::red));
        // Fetched once per run: a second image of the same address shows at once.
        auto *again = new NetImage(image->url(), 32, placeholder());
        QCOMPARE(again->state(), NetImage::State::Loaded);
        delete again;
        QCOMPARE(env->server.count("GET", QString::fromLatin1(path)), 1);
        const fake::Request r = env->server.last();
        // Image fetches are expected to carry no authorization header.
        QVERIFY(r.header("authorization").isEmpty());
    }

    // Covers an error status for both image kinds, a body that decodes as neither, a truncated
    // svg, and a body exactly one byte over NetImage::maxBytes.
    void failuresLeaveThePlaceholder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not found raster") << "/img/gone.png" << 404 << QByteArray("{}");
        QTest::newRow("not found vector") << "/img/gone.svg" << 404 << QByteArray("{}");
        QTest::newRow("not an image") << "/img/text.png" << 200 << QByteArray("hello");
        QTest::newRow("broken svg") << "/img/broken.svg" << 200 << QByteArray("<svg");
        QTest::newRow("too large")
            << "/img/huge.png" << 200 << QByteArray(NetImage::maxBytes + 1, 'x');
    }
    void failuresLeaveThePlaceholder()
    {
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        env->server.on("GET", path, Reply::raw(status, body, "application/octet-stream"));
        NetImage *image = showImage(url(env, path.toLatin1().constData()));
        // 10000 is passed as the wait limit here, a larger value than the other waits in this file
        // give.
        QVERIFY(
            testing::waitUntil([&] { return image->state() == NetImage::State::Failed; }, 10000));
        // On every failure the placeholder stays shown.
        QVERIFY(image->placeholder()->isVisible());
    }

    // Only an empty address gives Empty; the file and ftp schemes, an https address with no host
    // and unparsable text all give Failed.
    void onlyWebAddressesAreFetched_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<NetImage::State>("state");
        QTest::newRow("empty") << "" << NetImage::State::Empty;
        QTest::newRow("file") << "file:///etc/hostname" << NetImage::State::Failed;
        QTest::newRow("ftp") << "ftp://127.0.0.1/logo.png" << NetImage::State::Failed;
        QTest::newRow("no host") << "https:///logo.png" << NetImage::State::Failed;
        QTest::newRow("garbage") << "::not a url::" << NetImage::State::Failed;
    }
    void onlyWebAddressesAreFetched()
    {
        QFETCH(QString, address);
        QFETCH(NetImage::State, state);
        NetImage *image = showImage(address);
        // One pass of the event loop lets any queued work run before the state is read, so a late
        // request would show in the server log.
        QCoreApplication::processEvents();
        QCOMPARE(image->state(), state);
        QVERIFY(image->placeholder()->isVisible());
        // None of these addresses may reach the server.
        QCOMPARE(env->server.log().size(), 0);
    }

    // The rows expect the upper-cased first letters of the first two words. Spaces and tabs both
    // split words, surrounding blanks are trimmed, and an empty or blank name gives "?".
    void badgeInitials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initials");
        QTest::newRow("two words") << "samsung galaxy"
                                   << "SG";
        QTest::newRow("one word padded") << "  Apple  "
                                         << "A";
        QTest::newRow("three words") << "One plus nord"
                                     << "OP";
        QTest::newRow("tabs") << "Xiaomi\tRedmi"
                              << "XR";
        QTest::newRow("empty") << ""
                               << "?";
        QTest::newRow("blanks") << "   "
                                << "?";
    }
    void badgeInitials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initials);
        QCOMPARE(BrandBadge::initials(name), initials);
    }

    void badgeReadsTheBrandList()
    {
        // One brand with id 3. The badges below look it up by id and get its name, initials and
        // logo address from this list.
        Meta::data = json::object{
            {"brands", json::array{json::object{{"id", 3},
                                                {"name", "Vivo Mobile"},
                                                {"logo_url", "https://cdn.example.in/vivo.svg"}}}}};
        // Found by the numeric id: two words give "VM", and the ".svg" address makes the image a
        // vector image.
        BrandBadge byNumber(json::value(3));
        QCOMPARE(byNumber.name(), QStringLiteral("Vivo Mobile"));
        QCOMPARE(byNumber.initialsText(), QStringLiteral("VM"));
        QCOMPARE(byNumber.logoUrl(), QStringLiteral("https://cdn.example.in/vivo.svg"));
        QVERIFY(byNumber.image()->isVectorImage());
        // With a given name and an empty logo address, the test expects the given name to be used
        // and no logo address.
        BrandBadge byText(json::value("3"), QStringLiteral("Given"), QString());
        QCOMPARE(byText.name(), QStringLiteral("Given"));
        QCOMPARE(byText.logoUrl(), QString());
        // Id 404 is not in the list, so with no name to take initials from the badge shows "?",
        // whether an empty name is passed or not.
        BrandBadge unknown(json::value(404), QString());
        QCOMPARE(unknown.initialsText(), QStringLiteral("?"));
        BrandBadge nothing(json::value(404));
        QCOMPARE(nothing.initialsText(), QStringLiteral("?"));
        QCOMPARE(nothing.logoUrl(), QString());
    }

    void brandLogoHasTheGoldRupeeBadge()
    {
        BrandLogo logo(92);
        const QImage img = logo.grab().toImage();
        // Badge centre: 0.14 x 92 from the right and bottom plus half its 0.28 x 92 diameter.
        const int c = int(92 - 92 * 0.14 - 92 * 0.14);
        // Sampled 8 px left of the badge centre; the red and green channels must lie within 24 and
        // 30 of F5 and A6.
        const QColor gold = img.pixelColor(c - 8, c);
        QVERIFY2(qAbs(gold.red() - 0xF5) < 24 && qAbs(gold.green() - 0xA6) < 30,
                 qPrintable(gold.name()));
        // Near the top edge at mid-width the logo is white.
        QCOMPARE(img.pixelColor(46, 2), QColor(Qt::white));
    }

    void loadingAnimationIsBundled()
    {
        QImageReader reader(QStringLiteral(":/assets/images/loading_velmora.gif"));
        QVERIFY(reader.canRead());
        QVERIFY(reader.supportsAnimation());
        // More than ten frames, so the resource is an actual animation and not a single still.
        QVERIFY(reader.imageCount() > 10);
        const QImage frame = reader.read();
        QCOMPARE(frame.size(), QSize(150, 150));
        // Transparent around the ring, the ring itself drawn.
        QCOMPARE(qAlpha(frame.pixel(4, 4)), 0);
        // (4, 4) lies in the transparent corner, while (75, 23) is at mid-width, 23 px down the
        // 150 px frame, on the ring.
        QCOMPARE(qAlpha(frame.pixel(75, 23)), 255);
        AppLoader loader(70);
        // The loader takes the given number as both its width and its height.
        QCOMPARE(loader.size(), QSize(70, 70));
    }

    // Status and amount due together pick the tone, the pill text and whether a chip appears. A
    // cancelled or returned status stays red even when nothing is due, and the "Returned" row
    // shows the status is matched whatever its case. An amount due of 0 or below reads "Paid".
    // With no status, no chip is made.
    void billCardTones_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("due");
        QTest::addColumn<QRgb>("strong");
        QTest::addColumn<QString>("pill");
        QTest::addColumn<bool>("chip");
        QTest::newRow("cancelled, nothing due")
            << "cancelled" << 0.0 << QRgb(0xFFDC2626) << "Paid" << true;
        QTest::newRow("paid but 500 due")
            << "paid" << 500.0 << QRgb(0xFFF08A00) << QString::fromUtf8("Due ₹500.00") << true;
        QTest::newRow("returned with due")
            << "Returned" << 20.0 << QRgb(0xFFDC2626) << QString::fromUtf8("Due ₹20.00") << true;
        QTest::newRow("no status, nothing due")
            << "" << -5.0 << QRgb(0xFF16A34A) << "Paid" << false;
    }
    void billCardTones()
    {
        QFETCH(QString, status);
        QFETCH(double, due);
        QFETCH(QRgb, strong);
        QFETCH(QString, pill);
        QFETCH(bool, chip);
        // The values are passed in order: bill number, party, party icon, date, total 1180, amount
        // due, status and a last icon name; no tap handler is given.
        BillCard card({QStringLiteral("SM-1042"), QStringLiteral("Anita"), QStringLiteral("person"),
                       QStringLiteral("12 Jan 2025"), 1180, due, status, QStringLiteral("receipt")},
                      {});
        QCOMPARE(card.toneColors().strong.rgba(), strong);
        QCOMPARE(card.pillText(), pill);
        QCOMPARE(testing::find<QLabel>(&card, QStringLiteral("billPill"))->text(), pill);
        QCOMPARE(testing::find<QLabel>(&card, QStringLiteral("billTotal"))->text(),
                 QString::fromUtf8("₹1,180.00"));
        auto *statusChip = card.findChild<StatusChip *>();
        QCOMPARE(statusChip != nullptr, chip);
        // The chip's own tone for "paid" is a different green from the card's strong tone for a
        // paid bill.
        if (statusChip && status == QLatin1String("paid"))
            QCOMPARE(statusChip->toneColor(), QColor(0xFF4CAF50));
    }

    void billCardTapAndFlatLook()
    {
        int taps = 0;
        auto *card = new BillCard({QStringLiteral("PB-7"),
                                   QStringLiteral("Shree Ganesh"),
                                   QStringLiteral("truck"),
                                   QStringLiteral("09 Jan 2025"),
                                   10,
                                   0,
                                   {},
                                   QStringLiteral("inventory")},
                                  [&] { ++taps; });
        testing::showInWindow(card, 412, 120);
        // A click inside the card calls the tap handler exactly once.
        QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(taps, 1);
        QCOMPARE(card->fill(), QColor(Qt::white));
        QCOMPARE(card->border(), QColor(0xFFD6DCE6));
        // With only a number set and the third argument true, the card is flat: its fill is fully
        // transparent and its border is an invalid colour.
        BillCard flat({QStringLiteral("PB-8")}, {}, true);
        QVERIFY(flat.isFlat());
        QCOMPARE(flat.fill().alpha(), 0);
        QVERIFY(!flat.border().isValid());
    }

    // A pill's figure stands inside its padding at every width it may be given: whole in its own
    // size while it has room, shrunk when short of it, never run into the padding or past the
    // pill's rounded edge.
    void aPillsFigureStaysInsideItsPadding()
    {
        const QString due = QString::fromUtf8("Due ₹1,19,900.00");
        auto *pill = new FitLabel(due, theme::Text::CaptionStrong, QColor());
        // The pill style gives the label side padding; the check just below relies on it.
        theme::pill(pill, QColor(theme::redDark));
        // Keeping it whole means the label shrinks its text to fit instead of eliding it, which
        // the text comparison in the loop checks.
        pill->setKeepsWhole(true);
        QWidget *host = atTheLeftOfARow(pill);
        QVERIFY(pill->contentsMargins().left() > 0 && pill->contentsMargins().right() > 0);
        const int natural = pill->sizeHint().width();
        const int least = pill->minimumSizeHint().width();
        // Without a gap between the two sizes the loop would test only one width.
        QVERIFY(least < natural);
        // Checks every width from the natural size down to the least size, one pixel at a time. At
        // each width exactly one whole text must be drawn, kept within the contents rectangle to 1
        // px, and the host must report no cut text.
        for (int w = natural; w >= least; --w) {
            pill->setFixedWidth(w);
            const QList<testing::DrawnText> drawn = testing::textsDrawn(pill);
            QCOMPARE(drawn.size(), 1);
            const QRect inside = pill->contentsRect();
            const QString at = QStringLiteral("%1 px").arg(w);
            QVERIFY2(drawn.first().text == due, qPrintable(at + u' ' + drawn.first().text));
            QVERIFY2(drawn.first().extent.left() >= inside.left() - 1 &&
                         drawn.first().extent.right() <= inside.left() + inside.width() + 1,
                     qPrintable(at));
            const QStringList cuts = testing::cutTexts(host);
            QVERIFY2(cuts.isEmpty(), qPrintable(at + u' ' + cuts.join(u'\n')));
        }
        // Short of room it shrinks; with room it keeps its own size.
        pill->setFixedWidth(least);
        const double small = testing::textsDrawn(pill).first().extent.width();
        pill->setFixedWidth(natural);
        QVERIFY(testing::textsDrawn(pill).first().extent.width() > small);
    }

    // The text check sees a label's text run into its padding, even where it stays inside the
    // widget: a plain label in a pill one "x" too narrow for its words.
    void aTextIntoAPillsPaddingIsCut()
    {
        // A plain QLabel in the pill style, which neither shrinks its text nor keeps it whole.
        auto *pill = new QLabel(QString::fromUtf8("Due ₹1,19,900.00"));
        theme::pill(pill, QColor(theme::redDark));
        QWidget *host = atTheLeftOfARow(pill);
        const int padding = pill->contentsMargins().right();
        QVERIFY(padding > 2);
        // Taking one right padding off the natural width moves the text's right end into the
        // padding.
        pill->setFixedWidth(pill->sizeHint().width() - padding);
        const QRectF drawn = testing::textsDrawn(pill).first().extent;
        // The text still ends inside the widget, so only a check against the padding, not the
        // widget's edge, can see the overrun.
        QVERIFY(drawn.right() <= pill->width());
        const QStringList cuts = testing::cutTexts(host);
        QCOMPARE(cuts.size(), 1);
        QVERIFY2(cuts.first().contains(QLatin1String("runs past its room")),
                 qPrintable(cuts.first()));
    }

    // A status chip keeps its whole word, and the text check tells a chip squeezed all the same
    // apart from a name cut short: "Pa…" could be Paid, Partial or Part returned.
    void aStatusChipKeepsItsWord()
    {
        auto *chip = new StatusChip(QStringLiteral("part_returned"));
        QWidget *host = atTheLeftOfARow(chip);
        // The least size equals the natural size, so a layout cannot squeeze the chip below its
        // whole word.
        QCOMPARE(chip->minimumSizeHint(), chip->sizeHint());
        // The status key "part_returned" is drawn as the words "Part returned".
        QCOMPARE(testing::textsDrawn(chip).first().text, QStringLiteral("Part returned"));
        QVERIFY(testing::cutTexts(host).isEmpty());
        // Halving the width by force overrides that minimum and makes the text check's
        // status-specific report appear.
        chip->setFixedWidth(chip->sizeHint().width() / 2);
        const QStringList cuts = testing::cutTexts(host);
        QCOMPARE(cuts.size(), 1);
        // The report names StatusChip in its status wording and must not also appear as the
        // general "is cut short" message.
        QVERIFY2(cuts.first().contains(QLatin1String("is a status cut short (StatusChip")) &&
                     !cuts.first().contains(QLatin1String(" is cut short (")),
                 qPrintable(cuts.first()));
    }

    // Under a page's scroll bar, or past the edge of a page that scrolls only up and down, is
    // no room: a figure that would stand there is drawn whole in the part the page shows.
    void aFigureKeepsToWhatThePageShows()
    {
        auto *scroll = new QScrollArea();
        // No horizontal bar, so content wider than the view is simply cut at the right edge; the
        // vertical bar is always on, taking width from the viewport.
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroll->setFrameShape(QFrame::NoFrame);
        auto *content = new QWidget();
        auto *figure = new FitLabel(QString::fromUtf8("₹1,19,900.00"), theme::Text::Item,
                                    QColor(theme::ink), content);
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        scroll->setWidget(content);
        testing::showInWindow(scroll, 200, 300);
        // The page laid out wider than its view: the figure at its right end lies partly under
        // the scroll bar.
        const int viewWidth = scroll->viewport()->width();
        // 30 px wider than the view, so the right end of the content, where the figure stands,
        // falls outside what is shown.
        content->setFixedSize(viewWidth + 30, 600);
        const int w = figure->sizeHint().width();
        figure->setGeometry(content->width() - w, 10, w, figure->sizeHint().height());
        // The width of the figure that lies inside the view. For example, a 185 px view, 215 px
        // content and an 80 px figure place it at x = 135, leaving 50 px shown; the next check
        // requires more than 30 and less than the figure's width.
        const int viewRight = viewWidth - figure->x();
        QVERIFY(viewRight > 30 && viewRight < w);
        const QList<testing::DrawnText> drawn = testing::textsDrawn(figure);
        QCOMPARE(drawn.size(), 1);
        QCOMPARE(drawn.first().text, QString::fromUtf8("₹1,19,900.00"));
        // The figure stays whole and its right edge, within 1 px, must not pass the visible part.
        QVERIFY2(
            drawn.first().extent.right() <= viewRight + 1,
            qPrintable(QStringLiteral("%1 > %2").arg(drawn.first().extent.right()).arg(viewRight)));
    }

    void gstSplitIcon_data()
    {
        QTest::addColumn<QByteArray>("item");
        QTest::addColumn<int>("flag"); // -1 none, 0 false, 1 true
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        // 18% with an IGST amount of 180 and a zero CGST.
        const QByteArray igstItem = "{\"gst_percent\":18,\"igst\":180,\"cgst\":0}";
        // With no flag given, an IGST amount makes the split interstate: swap icon, with rate and
        // amount.
        QTest::newRow("igst, no flag")
            << igstItem << -1 << "swap" << QString::fromUtf8("IGST 18% ₹180.00");
        // A false flag overrides the IGST amount: bank icon and only the total rate, with no
        // amounts.
        QTest::newRow("igst, flag false") << igstItem << 0 << "bank"
                                          << "GST 18%";
        // Rate and amounts given as strings are still read. The 5% is halved to 2.5% each for CGST
        // and SGST, with the two shares joined by a middle dot.
        QTest::newRow("halves") << QByteArray("{\"gst_percent\":\"5\",\"cgst\":\"25\",\"sgst\":25}")
                                << -1 << "bank"
                                << QString::fromUtf8("CGST 2.5% ₹25.00  ·  SGST 2.5% ₹25.00");
        // A true flag gives the swap icon even with no IGST amount, and then only the rate is
        // shown.
        QTest::newRow("flag true, no igst") << QByteArray("{\"gst_percent\":12}") << 1 << "swap"
                                            << "GST 12%";
        QTest::newRow("nothing") << QByteArray("{}") << -1 << "bank"
                                 << "No GST";
    }
    void gstSplitIcon()
    {
        QFETCH(QByteArray, item);
        QFETCH(int, flag);
        QFETCH(QString, icon);
        QFETCH(QString, text);
        // Column value -1 leaves the flag unset, 0 sets it false and 1 sets it true.
        std::optional<bool> igst;
        if (flag >= 0)
            igst = flag == 1;
        GstSplit split(json::parse(item).as_object(), igst);
        QCOMPARE(split.iconName(), icon);
        QCOMPARE(split.text(), text);
    }

    void deskPanelHeadLine()
    {
        auto *panel = new DeskPanel(QStringLiteral("Today's sales"), QStringLiteral("bar_chart"),
                                    QColor(0xFF2563EB), new QLabel(QStringLiteral("body")),
                                    QStringLiteral("12 Jan 2025"),
                                    new QPushButton(QStringLiteral("View all")));
        testing::showInWindow(panel, 600, 200);
        // At 600 px the title and date are joined by two spaces.
        QCOMPARE(panel->headText(), QStringLiteral("Today's sales  12 Jan 2025"));
        QCOMPARE(panel->radius(), 10.0);
        // At 170 px the head line no longer fits: it is elided with "…" and the date at its end is
        // dropped.
        panel->window()->resize(170, 200);
        QVERIFY(testing::waitUntil([&] { return panel->width() <= 170; }));
        QVERIFY(panel->headText().contains(QString::fromUtf8("…")));
        QVERIFY(!panel->headText().contains(QStringLiteral("2025")));
    }

    void stateDropOffersTheStates()
    {
        // One code is a string and the other a number; both are expected as list entries.
        Meta::data = json::object{
            {"states", json::array{json::object{{"code", "27"}, {"name", "Maharashtra"}},
                                   json::object{{"code", 29}, {"name", "Karnataka"}}}}};
        QStringList chosen;
        // Given "27", a handler for choices and an error text; the label is left at its default.
        std::unique_ptr<Drop> drop(common::stateDrop(
            QStringLiteral("27"), [&](const QString &code) { chosen << code; },
            QStringLiteral("Choose the state")));
        QCOMPARE(drop->labelText(), QStringLiteral("State"));
        QCOMPARE(drop->combo()->count(), 2);
        // Each entry reads "code - name" in the order of the list.
        QCOMPARE(drop->combo()->itemText(0), QStringLiteral("27 - Maharashtra"));
        QCOMPARE(drop->combo()->itemText(1), QStringLiteral("29 - Karnataka"));
        // The given code "27" selects the first entry.
        QCOMPARE(drop->combo()->currentIndex(), 0);
        QCOMPARE(drop->errorText(), QStringLiteral("Choose the state"));
        // Emitting activated directly, as a user's pick would, passes the chosen entry's code to
        // the handler as text.
        Q_EMIT drop->combo()->activated(1);
        QCOMPARE(chosen, QStringList{QStringLiteral("29")});
        // With no code given nothing is selected (-1), and the fourth argument replaces the
        // default "State" label.
        std::unique_ptr<Drop> other(common::stateDrop(QString(), {}, {}, QStringLiteral("Supply")));
        QCOMPARE(other->labelText(), QStringLiteral("Supply"));
        QCOMPARE(other->currentIndex(), -1);
    }

    void brandItemsCarryWholeNumberIds()
    {
        // Ids 1 and 2.0 are whole numbers, "x7" is text and the last brand has no name.
        Meta::data =
            json::object{{"brands", json::array{json::object{{"id", 1}, {"name", "Samsung"}},
                                                json::object{{"id", "x7"}, {"name", "Odd"}},
                                                json::object{{"id", 2.0}, {"name", "Apple"}},
                                                json::object{{"id", 4}}}}};
        const QList<DropItem> items = common::brandItems();
        // The text id is dropped, so three items remain; 2.0 is carried as the whole number 2, and
        // the brand with no name keeps an empty label.
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0).value, json::value(1));
        QCOMPARE(items.at(0).label, QStringLiteral("Samsung"));
        // An icon is present even though the brand has no logo address.
        QVERIFY(!items.at(0).icon.isNull());
        QCOMPARE(items.at(1).value, json::value(2));
        QCOMPARE(items.at(2).label, QString());
        // The current value 2 selects the item carrying that id.
        Drop drop(QStringLiteral("Brand"), items, json::value(2));
        QCOMPARE(drop.combo()->currentText(), QStringLiteral("Apple"));
    }

    void logoPickerHandsOverThePickedFile()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.png"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(png(Qt::blue));
        }
        QStringList picked;
        // Built with no current logo, a handler for picked paths and a required-field error text.
        auto *picker = new LogoPicker(
            std::nullopt, [&](const QString &p) { picked << p; },
            QStringLiteral("Logo is required"));
        testing::showInWindow(picker, 412, 200);
        QVERIFY(!picker->showsImage());
        QCOMPARE(picker->errorText(), QStringLiteral("Logo is required"));
        QCOMPARE(picker->button()->text(), QStringLiteral("Shop logo"));

        // Cancelled: nothing happens.
        picker->button()->click();
        QFileDialog *dialog = nullptr;
        QVERIFY(testing::waitUntil([&] {
            // The dialog is found by object name as a child of the picker's window and is opened
            // asynchronously, so the test waits for it to be visible.
            dialog = picker->window()->findChild<QFileDialog *>(QStringLiteral("logoFileDialog"));
            return dialog && dialog->isVisible();
        }));
        // Rejecting it must close the dialog and call nothing: the next wait needs the dialog gone
        // from the window, and no path may be handed over.
        dialog->reject();
        QVERIFY(testing::waitUntil([&] {
            return !picker->window()->findChild<QFileDialog *>(QStringLiteral("logoFileDialog"));
        }));
        QVERIFY(picked.isEmpty());

        picker->button()->click();
        QVERIFY(testing::waitUntil([&] {
            dialog = picker->window()->findChild<QFileDialog *>(QStringLiteral("logoFileDialog"));
            return dialog && dialog->isVisible();
        }));
        // The first name filter offers images.
        QVERIFY(dialog->nameFilters().first().startsWith(QStringLiteral("Images (")));
        dialog->selectFile(file);
        // QFileDialog keeps accept() protected, so the call goes through QDialog's public
        // accept(), which dispatches to the file dialog's own override.
        static_cast<QDialog *>(dialog)->accept();
        QVERIFY(testing::waitUntil([&] { return picked.size() == 1; }));
        // Paths are compared in canonical form, so a temporary directory reached through a
        // symbolic link still matches.
        QCOMPARE(QFileInfo(picked.first()).canonicalFilePath(),
                 QFileInfo(file).canonicalFilePath());
        // Once a file is picked the picker shows the image.
        QVERIFY(picker->showsImage());
    }
};

// Creates the application object and runs every private slot as a test. The moc file is included
// because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestDisplayParts)
#include "tst_display_parts.moc"
