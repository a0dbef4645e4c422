// Times switching menu items in the desktop shell: for each item, from the click to the new
// page laid out and painted (open(), then a synchronous repaint of the window), the median of
// several runs. The goal is under 100 ms per switch. Not part of the test run.
//
//   bench_shell [--runs N]

#include "screens/desktop/desk_items.h"
#include "screens/desktop/desktop_shell.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/screen_registry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <algorithm>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int runs = 7;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--runs")); i >= 0 && i + 1 < args.size())
        runs = std::max(1, args.at(i + 1).toInt());

    testing::Env env;
    env.server.on("GET", "/dashboard", fake::Reply::json(json::object{}));
    for (const char *path : {"/sales", "/products", "/customers", "/suppliers"})
        env.server.on("GET", QString::fromLatin1(path),
                      fake::Reply::json(json::object{{"data", json::array{}}}));
    env.server.on("GET", "/pages", fake::Reply::json(json::array{}));
    Shop::set(
        json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}}, {"role", "owner"}});

    auto *shell = new DesktopShell();
    QWidget *window = testing::showInWindow(shell, 1366, 820);
    QTextStream out(stdout);
    out << "item            median ms   worst ms\n";
    double worst = 0;
    for (const desktop::Item &item : desktop::_all()) {
        QList<double> times;
        for (int r = 0; r < runs; ++r) {
            shell->open(QStringLiteral("dash"));
            QCoreApplication::processEvents();
            QElapsedTimer t;
            t.start();
            shell->open(item.id);
            window->repaint();
            times << t.nsecsElapsed() / 1e6;
            QCoreApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        const double median = times[times.size() / 2];
        worst = std::max(worst, times.back());
        out << item.id.leftJustified(16) << QString::number(median, 'f', 1).rightJustified(9)
            << QString::number(times.back(), 'f', 1).rightJustified(11) << "\n";
    }
    // The counter alone, in a plain window, for comparison.
    {
        QList<double> times;
        for (int r = 0; r < runs; ++r) {
            auto *holder = new QWidget();
            auto *w = testing::showInWindow(holder, 1366, 820);
            QElapsedTimer t;
            t.start();
            auto *pos = registry::screen(QStringLiteral("PosScreen"), {}, QString());
            pos->setParent(holder);
            pos->resize(900, 700);
            pos->show();
            w->repaint();
            times << t.nsecsElapsed() / 1e6;
            delete w;
            QCoreApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        out << "PosScreen alone "
            << QString::number(times[times.size() / 2], 'f', 1).rightJustified(9) << "\n";
    }
    out << "worst switch: " << QString::number(worst, 'f', 1) << " ms (goal: under 100 ms)\n";
    delete window;
    return 0;
}
