// What a screen costs while nobody touches it: for a few seconds at rest, the repaints per
// second and the CPU the process uses, as a share of one core. The goal: under 2 % at rest.
// The sign-in header floats; it may repaint a few times a second, the rest not at all.
// Also shows that the sign-in stands still while its window is minimised.
// Usage: bench_idle [seconds per screen]. Not part of the test run.

#include "screens/auth/auth_routes.h"
#include "screens/home/home_screen.h"
#include "screens/sales/invoice_screen.h"
#include "screens/sales/pos_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>
#include <functional>
#include <sys/resource.h>

using fake::Reply;

namespace {

// Paint events delivered to any widget.
class PaintCounter final : public QObject {
public:
    int paints = 0;

protected:
    // Installed on the application, this filter sees every event of every object, but counts only
    // paint events aimed at widgets, and returns false so each event still reaches its target.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType())
            ++paints;
        return false;
    }
};

// The user and system time the process has used so far, in seconds; the microsecond fields are
// added first and divided once.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A nested event loop that runs for `ms` milliseconds, so that timers, paints and replies are
// handled while the benchmark waits.
void runFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Rest {
    double paintsPerSecond;
    double cpuPercent;
};

Rest measure(PaintCounter &counter, int seconds)
{
    counter.paints = 0;
    const double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runFor(seconds * 1000);
    const double elapsed = double(wall.elapsed()) / 1000;
    return {counter.paints / elapsed, 100 * (cpuSeconds() - cpu) / elapsed};
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display the screens still lay out and paint, on the offscreen platform, unless
    // another platform is set.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A value that does not parse as a number gives 0 from atoi and is raised to 1 second; with no
    // argument each screen rests for 5 seconds.
    const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 5;
    testing::Env env;
    env.reset();
    // The fake server's reply for the code request, which the "sign-in, code" step needs.
    env.server.on("POST", "/auth/send-otp",
                  Reply::json(json::object{{"message", "Code sent"}, {"resend_after", 30}}));
    // The invoice screen is made for bill 7, so the fake server must answer for that id.
    env.server.on("GET", "/sales/7",
                  Reply::json(json::object{{"data", json::object{{"id", 7},
                                                                 {"invoice_no", "SM/25-26/0142"},
                                                                 {"items", json::array{}},
                                                                 {"total", 17999},
                                                                 {"paid", 17999},
                                                                 {"due", 0}}}}));
    Shop::set(
        json::object{{"data", json::object{{"shop_name", "Sai Mobiles"}}}, {"role", "owner"}});
    Meta::data = json::object{
        {"payment_modes", json::array{json::object{{"key", "cash"}, {"label", "Cash"}}}}};

    PaintCounter counter;
    // Filtering at the application counts paints in every window.
    app.installEventFilter(&counter);
    QTextStream out(stdout);
    out << "At rest for " << seconds << " s each (goal: under 2 % of one core)\n";
    // A negative field width pads on the right, so the screen names line up to the left.
    out << QStringLiteral("%1 %2 %3\n")
               .arg(QStringLiteral("screen"), -34)
               .arg(QStringLiteral("paints/s"), 9)
               .arg(QStringLiteral("CPU %"), 7);

    auto report = [&](const QString &name, const Rest &rest) {
        out << QStringLiteral("%1 %2 %3\n")
                   .arg(name, -34)
                   .arg(rest.paintsPerSecond, 9, 'f', 1)
                   .arg(rest.cpuPercent, 7, 'f', 2);
        out.flush();
    };

    // `make` builds each screen's page; `then`, when set, acts on it after it has been pushed.
    const struct {
        const char *name;
        std::function<QWidget *()> make;
        std::function<void(QWidget *)> then;
    } screens[] = {
        {"sign-in, number", [] { return auth::loginRoute(); }, {}},
        {"sign-in, code", [] { return auth::loginRoute(); },
         [](QWidget *page) {
             // The page must hold a QLineEdit named "mobileField"; the number is typed and sent
             // with Return.
             auto *mobile = page->findChild<QLineEdit *>(QStringLiteral("mobileField"));
             mobile->setText(QStringLiteral("9876543210"));
             QTest::keyClick(mobile, Qt::Key_Return);
         }},
        {"new bill", [] { return new PosScreen(); }, {}},
        {"invoice", [] { return new InvoiceScreen(json::value(7), false); }, {}},
        {"home", [] { return new HomeScreen(); }, {}},
    };
    for (const auto &s : screens) {
        auto *navigator = new nav::Navigator();
        QWidget *window = testing::showInWindow(navigator, 1366, 820);
        QWidget *page = s.make();
        navigator->push(page);
        if (s.then)
            s.then(page);
        // The settling time keeps loading and first paints out of the figures at rest.
        runFor(1500); // loads, first paints, the step's change
        report(QString::fromLatin1(s.name), measure(counter, seconds));
        // Only the number screen is also measured while its window is minimised.
        if (QLatin1String(s.name) == QLatin1String("sign-in, number")) {
            window->showMinimized();
            runFor(200);
            report(QStringLiteral("sign-in, window minimised"), measure(counter, seconds));
        }
        // The short run after close lets the close be handled before the next screen opens.
        window->close();
        runFor(100);
    }
    return 0;
}
