// Scanning: the IMEI test, the detection rules of the scanner screen, and decoding of barcode
// images generated here.

#include "components/v_app_bar.h"
#include "screens/scan/scan_screen.h"
#include "testing.h"
#include "ui/nav.h"

#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

using Detection = ScanScreen::Detection;

// A barcode image as a camera might see it: black bars on white with a quiet zone.
QImage barcode(ZXing::BarcodeFormat format, const std::string &text, int w, int h)
{
    // Encodes the text with ZXing, with a 20-module margin as the quiet zone. Set bits become
    // black (0) and clear bits white (255) in an 8-bit grey image. The size comes from the encoded
    // matrix, not directly from w and h.
    ZXing::MultiFormatWriter writer(format);
    writer.setMargin(20);
    const ZXing::BitMatrix bits = writer.encode(text, w, h);
    QImage img(bits.width(), bits.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < bits.height(); ++y) {
        uchar *line = img.scanLine(y);
        for (int x = 0; x < bits.width(); ++x)
            line[x] = bits.get(x, y) ? 0 : 255;
    }
    return img;
}

// Two codes side by side in one frame.
QImage sideBySide(const QImage &a, const QImage &b)
{
    // Leaves a 40 px gap between the two codes and takes the height of the taller one. Filling
    // with 255 first makes the gap and any uncovered area white.
    QImage out(a.width() + b.width() + 40, std::max(a.height(), b.height()),
               QImage::Format_Grayscale8);
    out.fill(255);
    QPainter p(&out);
    p.drawImage(0, 0, a);
    p.drawImage(a.width() + 40, 0, b);
    return out;
}

// Keeps the task returned by push, so a test can await what the scanner hands back.
struct Opened {
    nav::Navigator *navigator;
    ScanScreen *screen;
    std::optional<QCoro::Task<json::value>> result;
};

// Pushes a plain widget first, so the scanner sits at depth 2 and closing it leaves depth 1.
// processEvents lets the push take effect before the test acts.
Opened open(bool imeiOnly)
{
    auto *navigator = new nav::Navigator();
    testing::showInWindow(navigator, 412, 800);
    navigator->push(new QWidget());
    auto *screen = new ScanScreen(imeiOnly);
    Opened o{navigator, screen, navigator->push(screen)};
    QCoreApplication::processEvents();
    return o;
}

} // namespace

class TestScan : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    // Set once for the whole class, so no screen opens a camera; hasCamera is false in
    // hintAndNoCamera.
    void initTestCase() { ScanScreen::cameraAllowed = false; }
    void init() { env->reset(); }

    // An IMEI here is exactly 15 ASCII digits once surrounding whitespace is trimmed. A length of
    // 14 or 16, any inner character, and Arabic-Indic digits are all refused.
    void isImei_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("imei");
        QTest::newRow("15 digits") << "356938035643809" << true;
        QTest::newRow("blanks around") << "  356938035643809\t" << true;
        QTest::newRow("14 digits") << "35693803564380" << false;
        QTest::newRow("16 digits") << "3569380356438091" << false;
        QTest::newRow("letter") << "35693803564380A" << false;
        QTest::newRow("dash") << "356938-35643809" << false;
        QTest::newRow("inner blank") << "3569380 35643809" << false;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("٣٥٦٩٣٨٠٣٥٦٤٣٨٠٩") << false;
        QTest::newRow("empty") << "" << false;
    }
    void isImei()
    {
        QFETCH(QString, text);
        QFETCH(bool, imei);
        QCOMPARE(scan::isImei(text), imei);
    }

    // A 15-digit run inside a label string is accepted. A 13-digit box code is refused, and so are
    // 16 digits, which get the same box-barcode message. A later code in the same detection can
    // still be accepted; with two IMEIs, the first in the list wins.
    void imeiModeAcceptsOnlyTheFifteenDigits_data()
    {
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QString>("accepted"); // "" when refused
        QTest::addColumn<QString>("refusedCode");
        QTest::newRow("label around an IMEI")
            << QStringList{"IMEI1: 356938035643809 S/N R58N20ABC"} << "356938035643809"
            << "";
        QTest::newRow("box barcode refused") << QStringList{"8806094935721"} << ""
                                             << "8806094935721";
        QTest::newRow("16 digits refused") << QStringList{"3569380356438091"} << ""
                                           << "3569380356438091";
        QTest::newRow("box first, IMEI second")
            << QStringList{"8806094935721", " 356938035643809 "} << "356938035643809"
            << "";
        QTest::newRow("two IMEIs, first wins")
            << QStringList{"IMEI 861234567890123", "352099001761481"} << "861234567890123"
            << "";
    }
    // When refused, the message names the code, the scanMessage label shows the same text, and no
    // toast appears. The screen also stays on top without emitting codeAccepted. When accepted,
    // the awaited result is the code as a JSON string and the scanner has closed.
    void imeiModeAcceptsOnlyTheFifteenDigits()
    {
        QFETCH(QStringList, codes);
        QFETCH(QString, accepted);
        QFETCH(QString, refusedCode);
        Opened o = open(true);
        QCOMPARE(o.screen->title(), QStringLiteral("Scan IMEI"));
        Detection d;
        // A Detection is filled with optional strings, one per decoded code.
        for (const QString &c : codes)
            d << std::optional<QString>(c);
        if (accepted.isEmpty()) {
            QSignalSpy spy(o.screen, &ScanScreen::codeAccepted);
            o.screen->_onDetect(d);
            QVERIFY(!o.screen->isAccepted());
            QCOMPARE(o.screen->message(),
                     QStringLiteral("That is a box barcode (%1), not an IMEI. Point at the "
                                    "15-digit IMEI barcode.")
                         .arg(refusedCode));
            QCOMPARE(o.screen->findChild<QLabel *>(QStringLiteral("scanMessage"))->text(),
                     o.screen->message());
            // Refused on the screen only: no notice, the screen stays and keeps scanning.
            QVERIFY(testing::toastText(o.screen).isEmpty());
            QCOMPARE(o.navigator->top(), o.screen);
            QCOMPARE(spy.size(), 0);
        } else {
            o.screen->_onDetect(d);
            const json::value result = testing::await(std::move(*o.result));
            QCOMPARE(result, json::value(json::js(accepted)));
            QCOMPARE(o.navigator->depth(), 1);
        }
    }

    // Null entries are skipped and blanks trimmed. The first code is returned even though an IMEI
    // follows it, because plain mode takes any code.
    void plainModeReturnsTheFirstCode()
    {
        Opened o = open(false);
        QCOMPARE(o.screen->title(), QStringLiteral("Scan IMEI / barcode"));
        QCOMPARE(o.screen->message(), QStringLiteral("Point at the barcode"));
        o.screen->_onDetect(
            {std::nullopt, QStringLiteral("  8901234567890 "), QStringLiteral("356938035643809")});
        QCOMPARE(testing::await(std::move(*o.result)), json::value("8901234567890"));
    }

    // After the first acceptance, later detections emit nothing and do not change the accepted
    // code. The screen is held in a QPointer because accepting closes it.
    void laterDetectionsAreIgnored()
    {
        Opened o = open(false);
        QSignalSpy spy(o.screen, &ScanScreen::codeAccepted);
        QPointer<ScanScreen> screen = o.screen;
        screen->_onDetect({QStringLiteral("FIRST-1")});
        screen->_onDetect({QStringLiteral("SECOND-2")});
        QCOMPARE(spy.size(), 1);
        QCOMPARE(screen->accepted(), std::optional<QString>(QStringLiteral("FIRST-1")));
        QCOMPARE(testing::await(std::move(*o.result)), json::value("FIRST-1"));
        // Only the scanner closed; the screen under it stays.
        QCOMPARE(o.navigator->depth(), 1);
    }

    // A blank-only entry, a null entry and an empty detection all count as nothing. The refusal
    // message and the build count stay as they were.
    void emptyDetectionsChangeNothing()
    {
        Opened o = open(true);
        o.screen->_onDetect({QStringLiteral("8806094935721")});
        const QString refusal = o.screen->message();
        const int builds = o.screen->builds();
        o.screen->_onDetect({QStringLiteral("   "), std::nullopt});
        o.screen->_onDetect({});
        QCOMPARE(o.screen->message(), refusal);
        QCOMPARE(o.screen->builds(), builds);
        QVERIFY(!o.screen->isAccepted());
    }

    // builds counts rebuilds. The same refused code five times rebuilds once; a different refused
    // code rebuilds again, and the message then names it.
    void theSameRefusalRebuildsOnce()
    {
        Opened o = open(true);
        const int before = o.screen->builds();
        for (int i = 0; i < 5; ++i)
            o.screen->_onDetect({QStringLiteral("8806094935721")});
        QCOMPARE(o.screen->builds(), before + 1);
        o.screen->_onDetect({QStringLiteral("4006381333931")});
        QCOMPARE(o.screen->builds(), before + 2);
        QVERIFY(o.screen->message().contains(QStringLiteral("4006381333931")));
    }

    // Checks the starting IMEI hint. With no camera the screen is not refusing, and the torch
    // button still toggles on and off.
    void hintAndNoCamera()
    {
        Opened o = open(true);
        QCOMPARE(o.screen->message(),
                 QStringLiteral("Point at the IMEI barcode (15 digits) on the box label"));
        QVERIFY(!o.screen->hasCamera());
        QVERIFY(!o.screen->isRefusing());
        auto *torch = testing::find<QToolButton>(o.screen, QStringLiteral("torchButton"));
        QVERIFY(torch);
        torch->click();
        QVERIFY(o.screen->torchOn());
        torch->click();
        QVERIFY(!o.screen->torchOn());
    }

    // Back on an IMEI-only scanner resolves with an empty optional. The outer optional shows that
    // the coroutine did finish, as opposed to never assigning.
    void backReturnsNothing()
    {
        auto *navigator = new nav::Navigator();
        testing::showInWindow(navigator, 412, 800);
        navigator->push(new QWidget());
        auto *host = navigator->top();
        std::optional<std::optional<QString>> got;
        auto run = [&]() -> QCoro::Task<void> { got = co_await scan::scanCode(host, true); };
        auto task = run();
        QVERIFY(testing::waitUntil([&] { return navigator->depth() == 2; }));
        auto *screen = qobject_cast<ScanScreen *>(navigator->top());
        QVERIFY(screen);
        QVERIFY(screen->imeiOnly());
        screen->findChild<VAppBar *>()->backButton()->click();
        testing::await(std::move(task));
        QVERIFY(got.has_value());
        QVERIFY(!got->has_value());
    }

    // In the default mode, scanCode resolves with the text of the first detected code.
    void scanCodeHandsBackTheText()
    {
        auto *navigator = new nav::Navigator();
        testing::showInWindow(navigator, 412, 800);
        navigator->push(new QWidget());
        std::optional<QString> got;
        auto run = [&]() -> QCoro::Task<void> { got = co_await scan::scanCode(navigator->top()); };
        auto task = run();
        QVERIFY(testing::waitUntil([&] { return navigator->depth() == 2; }));
        qobject_cast<ScanScreen *>(navigator->top())->_onDetect({QStringLiteral("SKU-00912")});
        testing::await(std::move(task));
        QCOMPARE(got, std::optional<QString>(QStringLiteral("SKU-00912")));
    }

    // The format is stored as an int in the test column and cast back in the test.
    void decodesBarcodeImages_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("Code 128 IMEI") << int(ZXing::BarcodeFormat::Code128) << "356938035643809";
        QTest::newRow("EAN-13 box") << int(ZXing::BarcodeFormat::EAN13) << "8806094935721";
        QTest::newRow("QR") << int(ZXing::BarcodeFormat::QRCode) << "https://velmora.in/p/4411";
    }
    // QR codes are drawn square at 240 px; linear codes at 480 by 140. Each must decode to exactly
    // one entry equal to the text. value(0) yields an empty optional when nothing decodes, so a
    // miss fails the comparison instead of indexing out of range. A null image decodes to an empty
    // list.
    void decodesBarcodeImages()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        const auto f = ZXing::BarcodeFormat(format);
        const bool square = f == ZXing::BarcodeFormat::QRCode;
        const QImage img = barcode(f, text.toStdString(), square ? 240 : 480, square ? 240 : 140);
        const auto codes = scan::decode(img);
        QCOMPARE(codes.size(), 1);
        QCOMPARE(codes.first(), std::optional<QString>(text));
        // Larger colour frames decode too.
        QImage frame(1920, 1080, QImage::Format_RGB32);
        frame.fill(QColor(0xFFE9E4DA));
        // Pastes the code at (700, 400) on an off-white 1920 by 1080 colour frame.
        QPainter(&frame).drawImage(700, 400, img.convertToFormat(QImage::Format_RGB32));
        QCOMPARE(scan::decode(frame).value(0), std::optional<QString>(text));
        QVERIFY(scan::decode(QImage()).isEmpty());
    }

    // One frame holding both codes decodes to two entries, and feedFrame applies the IMEI rule, so
    // the IMEI is taken. A second scanner is fed the EAN alone and refuses it, naming the code in
    // parentheses. A blank frame then leaves its build count unchanged.
    void aCameraFrameFeedsTheRules()
    {
        Opened o = open(true);
        // A box label: the EAN first, the IMEI next to it. The IMEI is taken.
        const QImage label =
            sideBySide(barcode(ZXing::BarcodeFormat::EAN13, "8806094935721", 360, 120),
                       barcode(ZXing::BarcodeFormat::Code128, "356938035643809", 520, 120));
        const auto codes = scan::decode(label);
        QCOMPARE(codes.size(), 2);
        o.screen->feedFrame(label);
        QCOMPARE(testing::await(std::move(*o.result)), json::value("356938035643809"));

        // A frame with the box barcode alone is refused.
        Opened box = open(true);
        box.screen->feedFrame(barcode(ZXing::BarcodeFormat::EAN13, "8806094935721", 360, 120));
        QVERIFY(box.screen->isRefusing());
        QVERIFY(box.screen->message().contains(QStringLiteral("(8806094935721)")));
        // A frame without any code changes nothing.
        QImage blank(400, 200, QImage::Format_Grayscale8);
        blank.fill(255);
        const int builds = box.screen->builds();
        box.screen->feedFrame(blank);
        QCOMPARE(box.screen->builds(), builds);
    }
};

QTEST_MAIN(TestScan)
#include "tst_scan.moc"
