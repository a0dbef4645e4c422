// The Velmora program: one top-level window that runs the application in it.
//
// The window comes up first, as the splash screen's white page, and the application library is
// loaded once that first frame is painted: the first window does not wait for the libraries the
// application needs only later (camera, PDF view, credential store, barcode decoding). The
// splash screen then takes the window over.

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

namespace {

using Start = int (*)(QApplication *, QMainWindow *);

// The application library: next to the program, else where the build put it.
QString appLibrary()
{
    const QString name = QStringLiteral(VELMORA_APP_LIBRARY);
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
    if (QFileInfo::exists(beside))
        return beside;
    return QDir(QStringLiteral(VELMORA_APP_BUILD_DIR)).filePath(name);
}

class Shell : public QMainWindow {
protected:
    void paintEvent(QPaintEvent *event) override
    {
        QMainWindow::paintEvent(event);
        if (m_started)
            return;
        m_started = true;
        // After this frame has reached the screen.
        QTimer::singleShot(0, this, [this] { start(); });
    }

private:
    void start()
    {
        QLibrary library(appLibrary());
        const auto entry = reinterpret_cast<Start>(library.resolve("velmora_start"));
        if (!entry) {
            const QString message =
                QStringLiteral("Velmora could not be started: %1").arg(library.errorString());
            std::fprintf(stderr, "%s\n", qUtf8Printable(message));
            std::fflush(stderr);
            hide();
            QMessageBox::critical(nullptr, QStringLiteral("Velmora"), message);
            QCoreApplication::exit(1);
            return;
        }
        if (const int code = entry(qApp, this); code != 0)
            QCoreApplication::exit(code);
    }

    bool m_started = false;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // No application display name: X11 window managers would be shown the title with it
    // appended ("Velmora - Billing & Stock — Velmora").

    Shell window;
    window.setWindowTitle(QStringLiteral("Velmora - Billing & Stock"));
    window.setObjectName(QStringLiteral("mainWindow"));
    QPalette page = window.palette();
    page.setColor(QPalette::Window, Qt::white);
    window.setPalette(page);
    window.setGeometry(10, 10, 1366, 820);
    window.show();
    return app.exec();
}
