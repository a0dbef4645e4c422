// The yardstick for the program's first window: a bare Qt Widgets window of the same size and
// title, shown the way the program shows its own.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Velmora - Billing & Stock"));
    window.setGeometry(10, 10, 1366, 820);
    window.show();
    return app.exec();
}
