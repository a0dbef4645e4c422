// The desktop frame of the sign-in screens, the sign-in header and the desktop theme.

#include "components/surface.h"
#include "components/v_app_bar.h"
#include "screens/auth/desktop_auth_frame.h"
#include "screens/auth/login_hero.h"
#include "testing.h"
#include "ui/desktop.h"
#include "ui/notices.h"

#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtTest>

namespace {

// Stands in for the sign-in screen: an app bar and a field with the user's input.
QWidget *signInLike()
{
    // Built without a parent; each test passes it straight into a DesktopAuthFrame and later
    // compares frame->child() with this same pointer.
    auto *screen = new QWidget();
    screen->setObjectName(QStringLiteral("SignInStandIn"));
    auto *l = new QVBoxLayout(screen);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(new VAppBar(QStringLiteral("Register shop")));
    auto *edit = new QLineEdit(screen);
    // This object name is how resizingKeepsTheSameScreenAndItsInput finds the edit to type into,
    // and how it proves the same edit is still there after each layout switch.
    edit->setObjectName(QStringLiteral("mobile"));
    l->addWidget(edit);
    l->addStretch();
    return screen;
}

} // namespace

class TestAuthFrame : public QObject {
    Q_OBJECT
    testing::Env env;

private Q_SLOTS:
    void init() { env->reset(); }

    // The rows bracket the switch: 999 stays narrow, 1000 is the first wide width, and 1366 is
    // well inside the wide range.
    void switchesAtOneThousandPixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("999") << 999 << false;
        QTest::newRow("1000") << 1000 << true;
        QTest::newRow("1366") << 1366 << true;
    }
    void switchesAtOneThousandPixels()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QWidget *screen = signInLike();
        auto *frame = new DesktopAuthFrame(screen);
        testing::showInWindow(frame, width, 820);
        QCOMPARE(frame->isWideLayout(), wide);
        QCOMPARE(frame->child(), screen);
        QVERIFY(screen->isVisible());
        // The screen always lays itself out as on a phone.
        QVERIFY(!common::isWide(screen));
        QVERIFY(!screen->findChild<VAppBar *>()->isWideLook());
        if (wide) {
            QVERIFY(frame->card()->isAncestorOf(screen));
            // The card is 440 wide in every wide case, and 700 is cardHeight(820) for the
            // 820-pixel window used here.
            QCOMPARE(frame->card()->width(), 440);
            QCOMPARE(frame->card()->height(), 700);
            QVERIFY(frame->findChild<QWidget *>(QStringLiteral("authTopBar"))->isVisible());
        } else {
            QVERIFY(!frame->card() || !frame->card()->isVisible());
            // In the narrow form there is no visible card and the screen takes the whole window
            // width.
            QCOMPARE(screen->width(), width);
        }
    }

    void cardHeightFollowsTheWindow_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<int>("cardHeight");
        // Worked rows: a window of 820 gives a card of 700, 1000 gives 740, and 600 gives 520.
        QTest::newRow("820") << 820 << 700;
        QTest::newRow("1000") << 1000 << 740;
        QTest::newRow("600") << 600 << 520;
    }
    void cardHeightFollowsTheWindow()
    {
        QFETCH(int, windowHeight);
        QFETCH(int, cardHeight);
        QCOMPARE(DesktopAuthFrame::cardHeight(windowHeight), cardHeight);
        auto *frame = new DesktopAuthFrame(signInLike());
        QWidget *window = testing::showInWindow(frame, 1366, windowHeight);
        QCOMPARE(frame->card()->height(), cardHeight);
        // Growing the window by 10 pixels checks that the card follows it live; the expected value
        // comes from cardHeight itself rather than a fixed number.
        window->resize(1366, windowHeight + 10);
        QVERIFY(testing::waitUntil([&] {
            return frame->card()->height() == DesktopAuthFrame::cardHeight(windowHeight + 10);
        }));
    }

    void resizingKeepsTheSameScreenAndItsInput()
    {
        QWidget *screen = signInLike();
        auto *frame = new DesktopAuthFrame(screen);
        QWidget *window = testing::showInWindow(frame, 1366, 820);
        // The typed digits are the evidence that the screen is moved between the two layouts and
        // not rebuilt, since a new edit would start empty.
        auto *edit = testing::find<QLineEdit>(screen, QStringLiteral("mobile"));
        QTest::keyClicks(edit, QStringLiteral("98765"));
        // 800 is below the 1000-pixel switch; waitUntil is needed because the layout changes only
        // once the resize has been handled.
        window->resize(800, 820);
        QVERIFY(testing::waitUntil([&] { return !frame->isWideLayout(); }));
        QCOMPARE(frame->child(), screen);
        QCOMPARE(edit->text(), QStringLiteral("98765"));
        QVERIFY(!frame->card()->isAncestorOf(screen));
        window->resize(1200, 820);
        QVERIFY(testing::waitUntil([&] { return frame->isWideLayout(); }));
        QVERIFY(frame->card()->isAncestorOf(screen));
        QCOMPARE(testing::find<QLineEdit>(screen, QStringLiteral("mobile")), edit);
        QCOMPARE(edit->text(), QStringLiteral("98765"));
    }

    void desktopThemeIsACopyWithTheDesktopSurfaces()
    {
        const theme::Theme base = theme::buildTheme();
        const theme::Theme &desk = desktop::desktopTheme();
        // The same address on two calls shows there is one stored theme rather than one built per
        // call.
        QCOMPARE(&desk, &desktop::desktopTheme()); // built once
        // The desktop sheet begins with the whole base sheet and adds its own rules after it.
        QVERIFY(desk.styleSheet.startsWith(base.styleSheet));
        QCOMPARE(desk.pageBackground, QColor(0xFFF4F7FB));
        QCOMPARE(desk.bodyText, QColor(0xFF0F172A));
        QVERIFY(desk.styleSheet.contains(QStringLiteral("border-radius: 10px")));
        QVERIFY(desk.styleSheet.contains(QStringLiteral("#E2E8F0")));
        // The wide form of the frame carries it; the narrow form does not.
        auto *frame = new DesktopAuthFrame(signInLike());
        QWidget *window = testing::showInWindow(frame, 1366, 820);
        auto *page = frame->findChild<QWidget *>(QStringLiteral("widePage"));
        QVERIFY(page);
        QVERIFY(page->styleSheet().startsWith(desk.styleSheet));
        window->resize(900, 820);
        QVERIFY(testing::waitUntil([&] { return !frame->isWideLayout(); }));
        // The narrow page sets no sheet of its own, so it keeps whatever it inherits.
        QVERIFY(frame->findChild<QWidget *>(QStringLiteral("narrowPage"))->styleSheet().isEmpty());
    }

    void heroBackButtonOnlyOnTheOtpStep()
    {
        int backs = 0;
        // The callback only counts clicks, so the test can check that one press of back reaches it
        // exactly once.
        auto *hero = new LoginHero(0, false, [&] { ++backs; });
        testing::showInWindow(hero, 412, 500);
        QVERIFY(!hero->backButton()->isVisible());
        QVERIFY(hero->isMoving());
        // 6000 ms is a full cycle: the rows of heroFloatGoesThereAndBack reach 1 at 3000 and come
        // back down after it.
        QCOMPARE(hero->_float()->duration(), 6000);
        hero->setOtpStep(true);
        QVERIFY(hero->backButton()->isVisible());
        hero->backButton()->click();
        QCOMPARE(backs, 1);
        const double t = hero->floatValue();
        QVERIFY(t >= 0.0 && t <= 1.0);
    }

    void heroStandsStillWhileItCannotBeSeen()
    {
        auto *hero = new LoginHero(0, false, {});
        QWidget *window = testing::showInWindow(hero, 412, 500);
        QVERIFY(hero->isMoving());
        // Minimised: still shown as far as the widgets know, yet nobody sees it.
        window->showMinimized();
        QVERIFY(testing::waitUntil([&] { return !hero->isMoving(); }));
        window->showNormal();
        QVERIFY(testing::waitUntil([&] { return hero->isMoving(); }));
        window->hide();
        // Unlike minimising, hiding and showing the window take effect at once, so no wait is
        // needed.
        QVERIFY(!hero->isMoving());
        window->show();
        QVERIFY(hero->isMoving());
        // Covered by another screen of the stack.
        hero->hide();
        // Hiding only the hero while its window stays shown also stops it.
        QVERIFY(!hero->isMoving());
    }

    void heroFloatGoesThereAndBack_data()
    {
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("t");
        // The rows trace a there-and-back curve over 6000 ms: 0 at 0 ms, 0.5 at 1500, 1 at 3000
        // and 0.5 again at 4500.
        QTest::newRow("start") << 0 << 0.0;
        QTest::newRow("half way there") << 1500 << 0.5;
        QTest::newRow("there") << 3000 << 1.0;
        QTest::newRow("half way back") << 4500 << 0.5;
    }
    void heroFloatGoesThereAndBack()
    {
        QFETCH(int, ms);
        QFETCH(double, t);
        LoginHero hero(0, false, {});
        // Setting the time directly drives the animation without a window or real time passing.
        hero._float()->setCurrentTime(ms);
        QCOMPARE(hero.floatValue(), t);
    }

    void wavesPaintTwoLayersOverTheLowerHalf()
    {
        QImage img(200, 100, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        {
            QPainter p(&img);
            HeaderWaves().paint(p, QSizeF(200, 100));
        }
        // Two default wave painters compare as needing no repaint.
        QVERIFY(!HeaderWaves().shouldRepaint(HeaderWaves()));
        // Column x=2 is sampled at three heights of the 100-pixel image: 20 lies in the upper half
        // and stays empty, 60 has one layer over it and 90 has two.
        const int none = qAlpha(img.pixel(2, 20));
        const int one = qAlpha(img.pixel(2, 60));
        const int two = qAlpha(img.pixel(2, 90));
        QCOMPARE(none, 0);
        // One layer gives an alpha near 0.07 × 255 = 17.85, which rounds to 18, with a tolerance
        // of 2.
        QVERIFY(qAbs(one - qRound(0.07 * 255)) <= 2);
        // The second layer must add more than 10 of alpha on top of the first.
        QVERIFY(two > one + 10);
    }
};

QTEST_MAIN(TestAuthFrame)
#include "tst_auth_frame.moc"
