// The Velmora program: one top-level window that runs the application in it.

#include "main.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>

#include "net/config.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    VelmoraApp::initialise(app);

    const config::ServerChoice server = config::server();
    if (!server.error.isEmpty()) {
        QMessageBox::critical(nullptr, QStringLiteral("Velmora"), server.error);
        return 2;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmora - Billing & Stock"));
    window.setObjectName(QStringLiteral("mainWindow"));
    window.setGeometry(10, 10, 1366, 820);
    auto *root = new VelmoraApp(&window);
    window.setCentralWidget(root);
    // Lay the first frame out before the window appears, so it never shows half-built.
    window.ensurePolished();
    root->adjustSize();
    QTimer::singleShot(0, &window, [&window] {
        window.move(10, 10);
        window.show();
    });
    return app.exec();
}
