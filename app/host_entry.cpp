// The program's way into the application library. The velmora program puts its window on the
// screen first and loads this library once that first frame is painted, so the first window
// waits for nothing the application needs only later (camera, PDF view, credential store,
// barcode decoding): see host/main.cpp. The Windows program links the application in and
// enters it through its engine adapter instead (host/win32/qt), so there this file is unused.

#include "main.h"
#include "net/config.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <cstdio>

namespace {

// Whether a message box would be seen by anyone: not on a platform that draws nowhere, nor on
// the virtual display that scripts/run.sh starts on a machine without one (it says so in
// VELMORA_VIRTUAL_DISPLAY). There the box would wait for ever for an answer nobody can give.
bool hostBoxIsSeen()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return false;
    return qEnvironmentVariableIsEmpty("VELMORA_VIRTUAL_DISPLAY");
}

} // namespace

// Sets the application up and runs it in the window; 0, or the exit code when it cannot run.
extern "C" Q_DECL_EXPORT int velmora_start(QApplication *app, QMainWindow *window)
{
    VelmoraApp::initialise(*app);
    const config::ServerChoice server = config::server();
    if (!server.error.isEmpty()) {
        // Also on the terminal: under a virtual display (scripts/run.sh without a desktop) nobody
        // sees the message box, and the program ends at once rather than wait on it.
        std::fprintf(stderr, "Velmora: %s\n", qUtf8Printable(server.error));
        std::fflush(stderr);
        window->hide();
        if (hostBoxIsSeen())
            QMessageBox::critical(nullptr, QStringLiteral("Velmora"), server.error);
        return 2;
    }
    window->setWindowTitle(QString::fromUtf8(VelmoraApp::title));
    auto *root = new VelmoraApp(window);
    window->setCentralWidget(root);
    root->show();
    return 0;
}
