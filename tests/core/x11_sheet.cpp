// A sheet on an X11 desktop without a compositor, as scripts/run.sh shows the program under a
// bare virtual display: translucent windows would show their clear corners black there, so the
// sheet is cut to its rounded face instead. Read back from the X server's own pixels. It runs
// under Xvfb on the xcb platform (see tests/CMakeLists.txt).

#include "testing.h"
#include "ui/dialogs.h"
#include "ui/nav.h"

#include <QDialog>
#include <QScreen>
#include <QtTest>

// After the Qt headers: moc reads the standard coroutine headers only behind them.
#include "screens/purchases/pay_sheet.h"

namespace {

// The colour the X server shows at a point of the screen.
QColor onScreen(QPoint at)
{
    const QImage shot =
        QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage();
    return shot.isNull() ? QColor() : shot.pixelColor(0, 0);
}

QDialog *openSheet(QWidget *context, std::optional<bool> translucent)
{
    dialogs::setTranslucencyForTests(translucent);
    PaySheet::ask(context, 5000, 20000);
    QDialog *sheet = nullptr;
    testing::waitUntil([&] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("paySheet") && w->isVisible())
                sheet = qobject_cast<QDialog *>(w);
        return sheet && QTest::qWaitForWindowExposed(sheet);
    });
    return sheet;
}

} // namespace

class TestX11Sheet : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;
    nav::Navigator *navigator = nullptr;
    QWidget *screen = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs the xcb platform under Xvfb");
        env = std::make_unique<testing::Env>();
        navigator = new nav::Navigator();
        navigator->push(new QWidget());
        screen = new QWidget();
        navigator->push(screen);
        QWidget *window = testing::showInWindow(navigator, 1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void noCompositorIsSeen() { QVERIFY(!dialogs::windowsCanBeTranslucent()); }

    // The corner beside the rounded face shows the dimmed window behind it, not black.
    void theCornersShowWhatLiesBehind()
    {
        QDialog *sheet = openSheet(screen, std::nullopt);
        QVERIFY(sheet);
        QVERIFY(!sheet->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(testing::waitUntil([&] {
            const QColor corner = onScreen(sheet->mapToGlobal(QPoint(1, 1)));
            const QColor inside = onScreen(sheet->mapToGlobal(sheet->rect().center()));
            return corner.isValid() && qGray(corner.rgb()) > 60 && qGray(inside.rgb()) > 200;
        }));
        sheet->reject();
        QVERIFY(testing::waitUntil([&] { return !sheet->isVisible(); }));
    }

    // What the cut prevents: the same sheet left translucent shows a black corner here.
    void aTranslucentSheetWouldShowBlack()
    {
        QDialog *sheet = openSheet(screen, true);
        QVERIFY(sheet);
        QVERIFY(sheet->testAttribute(Qt::WA_TranslucentBackground));
        QVERIFY(testing::waitUntil([&] {
            const QColor corner = onScreen(sheet->mapToGlobal(QPoint(1, 1)));
            return corner.isValid() && qGray(corner.rgb()) < 20;
        }));
        sheet->reject();
        QVERIFY(testing::waitUntil([&] { return !sheet->isVisible(); }));
        dialogs::setTranslucencyForTests(std::nullopt);
    }

    void cleanupTestCase()
    {
        dialogs::setTranslucencyForTests(std::nullopt);
        env.reset();
    }
};

QTEST_MAIN(TestX11Sheet)
#include "x11_sheet.moc"
