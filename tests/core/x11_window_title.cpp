// The main window's title as an X11 window manager reads it: exactly "Velmora - Billing &
// Stock". Qt appends the application's display name to window titles under X11 ("... —
// Velmora") when one is set, so the test reads the titles back from the X server. It runs under
// Xvfb on the xcb platform (see tests/CMakeLists.txt). A refused server address is shown there
// in a message box.

#include "main.h"
#include "testing.h"

#include <QDialog>
#include <QMainWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

extern "C" int velmora_start(QApplication *app, QMainWindow *window);

namespace {

const QString kTitle = QStringLiteral("Velmora - Billing & Stock");

// The window's name as the X server holds it.
QString xTitle(const QWidget *window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(window->winId()),
                                          QStringLiteral("_NET_WM_NAME")});
    if (!xprop.waitForFinished(30000))
        return QStringLiteral("<xprop did not answer>");
    // _NET_WM_NAME(UTF8_STRING) = "Velmora - Billing & Stock"
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const qsizetype quote = out.indexOf(u'"');
    return quote < 0 ? out : out.mid(quote + 1).chopped(1);
}

// The names of the top-level windows whose name starts with "Velmora".
QStringList velmoraWindows()
{
    QProcess tree;
    tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
    tree.waitForFinished(30000);
    QStringList names;
    static const QRegularExpression name(QStringLiteral("^\\s*0x[0-9a-f]+ \"(Velmora[^\"]*)\""));
    for (const QString &line : QString::fromUtf8(tree.readAllStandardOutput()).split(u'\n')) {
        const auto m = name.match(line);
        if (m.hasMatch())
            names << m.captured(1);
    }
    return names;
}

} // namespace

class TestWindowTitle : public QObject {
    Q_OBJECT
    std::unique_ptr<testing::Env> env;

private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
        env = std::make_unique<testing::Env>();
    }
    void cleanupTestCase() { env.reset(); }

    void theProgramsWindow()
    {
        // The program itself, started as the user starts it, against a server that refuses.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VELMORA_API_URL"),
                           testing::refusedServer().toString(QUrl::StripTrailingSlash));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QStringList names;
        QVERIFY(testing::waitUntil([&] { return !(names = velmoraWindows()).isEmpty(); }, 60000));
        program.kill();
        program.waitForFinished();
        QCOMPARE(names, QStringList{kTitle});
    }

    // Where a display is, a server address the program refuses is shown in a message box,
    // which waits for the user (tst_server_address: where none is, the program ends at once).
    void aRefusedAddressIsShownInABox()
    {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("VELMORA_VIRTUAL_DISPLAY"));
        environment.insert(QStringLiteral("VELMORA_API_URL"), QStringLiteral("http://example.com"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(VELMORA_PROGRAM), {});
        QVERIFY(program.waitForStarted());
        QVERIFY(testing::waitUntil(
            [&] { return velmoraWindows().contains(QStringLiteral("Velmora")); }, 60000));
        QCOMPARE(program.state(), QProcess::Running);
        program.kill();
        program.waitForFinished();
        QVERIFY(
            program.readAllStandardError().contains("Velmora: The server address must use https"));
    }

    void theWindowOnceTheApplicationRunsInIt()
    {
        // What the program does once its first frame is up: the application takes the window.
        auto *window = new QMainWindow();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setWindowTitle(kTitle);
        window->resize(1366, 820);
        window->show();
        SplashScreen::minimumMs = 0;
        qputenv("VELMORA_API_URL", env->server.url().toString(QUrl::StripTrailingSlash).toUtf8());
        QCOMPARE(velmora_start(qApp, window), 0);
        QCoreApplication::processEvents();
        QCOMPARE(window->windowTitle(), kTitle);
        QCOMPARE(xTitle(window), kTitle);
        // Dialogs keep their own titles too.
        auto *dialog = new QDialog(window);
        dialog->setWindowTitle(QStringLiteral("Collect payment"));
        dialog->show();
        QCoreApplication::processEvents();
        QCOMPARE(xTitle(dialog), QStringLiteral("Collect payment"));
        // The start-up runs to its end (the sign-in: no token) before the window goes.
        QVERIFY(testing::waitUntil(
            [&] { return window->findChild<QWidget *>(QStringLiteral("LoginScreen")); }));
        window->close();
    }
};

QTEST_MAIN(TestWindowTitle)
#include "x11_window_title.moc"
