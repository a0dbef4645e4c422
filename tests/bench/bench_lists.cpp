// Times the long lists as a large shop's data arrives: one reply of 100,000 (and of 3,000)
// records for the notifications, the support tickets, one ticket's messages, the staff, the
// salary sheet and a paged list of bills, in a narrow and a wide window. For each: the time from
// the reply being let go to the first rows shown, the longest stall of the window while the list
// builds and then while it is scrolled from top to bottom, and the peak memory of the process.
// Goals: first rows within 1 s, no stall over 100 ms, under 300 MB with 100,000 rows; 3,000 staff
// within 0.3 s. Not part of the test run.
//
//   bench_lists                         every list at 3,000 and 100,000 rows, each in a process
//                                       of its own (the memory is that of one list)
//   bench_lists --case NAME --rows N --width W
//                                       one list: notifications, tickets, messages, staff,
//                                       salary or bills
//   ... --why                           also names each event the window thread spent over
//                                       40 ms on

#include "components/card_list.h"
#include "components/table_view.h"
#include "screens/notifications/notifications_screen.h"
#include "screens/sales/sales_list_screen.h"
#include "screens/staff/salary_screen.h"
#include "screens/staff/staff_list_screen.h"
#include "screens/support/support_screen.h"
#include "screens/support/ticket_screen.h"
#include "testing.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QScrollBar>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <functional>
#include <sys/resource.h>

namespace {

const char *const names[] = {"Amit Sharma", "Pooja Patil",    "Sandeep Jadhav", "Neha Kulkarni",
                             "Rohit Verma", "Priya Kulkarni", "Vikram Pawar",   "Anjali More",
                             "Sagar Patil", "Deepak Jadhav"};
const char *const kinds[] = {"ticket_reply", "low_stock", "offer", "welcome", "announcement"};
const char *const statuses[] = {"open", "answered", "closed"};

QString ago(int minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-60LL * minutes).toString(Qt::ISODate);
}

json::object notification(int i)
{
    return json::object{
        {"id", i + 1},
        {"type", kinds[i % 5]},
        {"title", json::js(QStringLiteral("Low stock: Redmi Note 13 5G, batch %1").arg(i))},
        {"body", json::js(QStringLiteral("Only %1 left, alert level 2. Restock before the weekend "
                                         "rush.")
                              .arg(i % 7))},
        {"read", i % 3 != 0},
        {"created_at", json::js(ago(i * 7))},
        {"data", json::object{}}};
}

json::object ticket(int i)
{
    return json::object{
        {"id", i + 1},
        {"number", json::js(QStringLiteral("VS-%1").arg(1000 + i))},
        {"subject", json::js(QStringLiteral("Invoice PDF shows the wrong GSTIN, case %1").arg(i))},
        {"status", statuses[i % 3]},
        {"category", "billing"},
        {"priority", i % 4 == 0 ? "high" : "normal"},
        {"last_message", "Thanks. The invoice keeps the settings it was made with."},
        {"updated_at", json::js(ago(i * 3))}};
}

json::object message(int i)
{
    const bool support = i % 2 == 1;
    return json::object{
        {"id", i + 1},
        {"from", support ? "support" : "shop"},
        {"author", support ? "Ananya (Velmora Support)" : names[i % 10]},
        {"message", json::js(i % 5 == 0 ? QStringLiteral("Thanks, that worked.")
                                        : QStringLiteral("Message %1: the invoice keeps the "
                                                         "settings it was made with. Could you "
                                                         "send a screenshot of the shop details?")
                                              .arg(i))},
        {"created_at", json::js(ago(i))}};
}

json::object member(int i)
{
    return json::object{
        {"id", i + 1},
        {"name", json::js(QStringLiteral("%1 %2").arg(QLatin1String(names[i % 10])).arg(i))},
        {"mobile", json::js(QString::number(9800000000LL + i))},
        {"designation", "Sales executive"},
        {"monthly_salary", 12000 + (i % 9) * 1000},
        {"joining_date", "2023-06-12"},
        {"can_login", i % 4 != 3},
        {"active", i % 5 != 4}};
}

json::object salaryRow(int i)
{
    const int salary = 12000 + (i % 9) * 1000;
    const int paid = i % 3 == 0 ? salary : salary / 2;
    return json::object{
        {"staff", member(i)}, {"payable", salary},        {"salary", salary},
        {"bonus", 0},         {"deductions", 0},          {"advances", 0},
        {"paid", paid},       {"balance", salary - paid}, {"entries", json::array{}}};
}

json::object bill(int i)
{
    const int total = 1299 + (i * 7919) % 150000;
    const int paid = i % 9 == 4 ? 0 : total;
    return json::object{
        {"id", i + 1},
        {"invoice_no", json::js(QStringLiteral("SMP/24-25/%1").arg(1000 + i))},
        {"invoice_date", "2024-11-20"},
        {"created_at", json::js(ago(i))},
        {"customer", json::object{{"name", names[i % 10]}, {"mobile", "9823012345"}}},
        {"total", total},
        {"paid", paid},
        {"due", total - paid},
        {"status", paid ? "paid" : "due"}};
}

struct Case {
    const char *name;
    QString path;
    std::function<QByteArray(int rows)> reply; // the body, as the server sends it
    std::function<QWidget *()> screen;
};

// A JSON list of rows, written one row at a time: the records are never all held as a tree, so
// the peak memory measured is the program's, not that of making the reply.
QByteArray list(int rows, json::object (*record)(int))
{
    QByteArray out("[");
    for (int i = 0; i < rows; ++i) {
        if (i > 0)
            out += ',';
        out += json::serialize(record(i));
    }
    out += ']';
    return out;
}

QByteArray page(int rows, json::object (*record)(int))
{
    return "{\"data\":" + list(rows, record) + ",\"current_page\":1,\"last_page\":1}";
}

const std::vector<Case> &cases()
{
    static const std::vector<Case> all{
        {"notifications", QStringLiteral("/notifications"),
         [](int n) { return page(n, notification); }, [] { return new NotificationsScreen(); }},
        {"tickets", QStringLiteral("/tickets"), [](int n) { return page(n, ticket); },
         [] { return new SupportScreen(); }},
        {"messages", QStringLiteral("/tickets/1"),
         [](int n) {
             // The ticket's own fields, then its messages as the last key.
             QByteArray t = json::serialize(ticket(0));
             t.chop(1);
             return "{\"data\":" + t + ",\"messages\":" + list(n, message) + "}}";
         },
         [] { return new TicketScreen(json::value(1)); }},
        {"staff", QStringLiteral("/staff"), [](int n) { return list(n, member); },
         [] { return new StaffListScreen(); }},
        {"salary", QStringLiteral("/salary"),
         [](int n) { return "{\"sheet\":" + list(n, salaryRow) + "}"; },
         [] { return new SalaryScreen(); }},
        {"bills", QStringLiteral("/sales"), [](int n) { return page(n, bill); },
         [] { return new SalesListScreen(); }},
    };
    return all;
}

// The shop's server is another machine: it writes its reply while the program's window thread
// does its own work. This one runs on a thread of its own, so the stalls measured are the
// program's and not those of a server writing 35 MB on the window's thread. It answers the
// list's path with the held body once released, and anything else with 404.
class FarServer : public QThread {
public:
    FarServer(QString path, QByteArray body) : m_path(std::move(path)), m_body(std::move(body))
    {
        start();
        m_ready.acquire();
    }
    ~FarServer() override
    {
        quit();
        wait();
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port.load())); }
    int arrived() const { return m_arrived.load(); }
    // Lets the held reply go (on the server's own thread).
    void release()
    {
        QMetaObject::invokeMethod(m_server, [this] {
            m_released = true;
            for (QTcpSocket *socket : std::as_const(m_waiting))
                answer(socket, 200, m_body);
            m_waiting.clear();
        });
    }

protected:
    void run() override
    {
        QTcpServer server;
        m_server = &server;
        server.listen(QHostAddress::LocalHost);
        m_port = server.serverPort();
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket *socket = server.nextPendingConnection())
                QObject::connect(socket, &QTcpSocket::readyRead, socket,
                                 [this, socket] { read(socket); });
        });
        m_ready.release();
        exec();
    }

private:
    void read(QTcpSocket *socket)
    {
        QByteArray &in = m_pending[socket];
        in += socket->readAll();
        for (qsizetype end; (end = in.indexOf("\r\n\r\n")) >= 0;) {
            const QByteArray head = in.left(end);
            qsizetype length = 0;
            for (const QByteArray &line : head.split('\n'))
                if (line.toLower().startsWith("content-length:"))
                    length = line.mid(15).trimmed().toLongLong();
            if (in.size() < end + 4 + length)
                return;
            in.remove(0, end + 4 + length);
            const QByteArray target = head.left(head.indexOf('\r')).split(' ').value(1);
            const QString path = QString::fromLatin1(target.split('?').first());
            if (!path.endsWith(m_path)) {
                answer(socket, 404, "{\"message\":\"Not found\"}");
            } else {
                ++m_arrived;
                if (m_released)
                    answer(socket, 200, m_body);
                else
                    m_waiting << socket;
            }
        }
    }
    static void answer(QTcpSocket *socket, int status, const QByteArray &body)
    {
        socket->write(QByteArray("HTTP/1.1 ") + QByteArray::number(status) +
                      (status == 200 ? " OK" : " Not Found") +
                      "\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(body.size()) + "\r\n\r\n");
        socket->write(body);
    }

    QString m_path;
    QByteArray m_body;
    QSemaphore m_ready;
    std::atomic<int> m_port{0};
    std::atomic<int> m_arrived{0};
    QTcpServer *m_server = nullptr;
    QHash<QTcpSocket *, QByteArray> m_pending; // the server's thread only
    QList<QTcpSocket *> m_waiting;
    bool m_released = false;
};

// With --why: each event the window thread spent over 40 ms on, with what received it.
class Watched : public QApplication {
public:
    using QApplication::QApplication;
    bool why = false;
    bool notify(QObject *receiver, QEvent *event) override
    {
        if (!why)
            return QApplication::notify(receiver, event);
        QElapsedTimer t;
        t.start();
        const int type = event->type();
        const QByteArray cls = receiver->metaObject()->className();
        const QString name = receiver->objectName();
        const bool done = QApplication::notify(receiver, event);
        if (t.elapsed() > 40)
            QTextStream(stderr) << "  " << t.elapsed() << " ms: event " << type << " to " << cls
                                << " " << name << "\n";
        return done;
    }
};

double peakMiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The scrolling part that shows the rows: a list of cards with cards made, or a table with rows.
QAbstractScrollArea *shownRows(QWidget *window)
{
    for (CardList *l : window->findChildren<CardList *>())
        if (l->isVisible() && !l->madeRows().isEmpty())
            return l;
    for (TableView *t : window->findChildren<TableView *>())
        if (t->isVisible() && t->model() && t->model()->rowCount() > 0)
            return t;
    return nullptr;
}

// Measures the longest time the event loop went without turning.
class StallMeter : public QObject {
public:
    StallMeter()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
    }
    void start()
    {
        m_longest = 0;
        m_clock.start();
        m_last = 0;
        m_timer.start();
    }
    double longestMs()
    {
        tick();
        return m_longest;
    }

private:
    void tick()
    {
        const double now = double(m_clock.nsecsElapsed()) / 1e6;
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    double m_last = 0;
    double m_longest = 0;
};

// Runs the event loop for a while (the stall meter keeps ticking).
void runFor(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Outside a running event loop, widgets let go of with deleteLater() would never go:
        // the program's own loop deletes them, so the bench does as well.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

int runOne(const QString &name, int rows, int width)
{
    const auto it = std::find_if(cases().begin(), cases().end(),
                                 [&](const Case &c) { return name == QLatin1String(c.name); });
    if (it == cases().end()) {
        QTextStream(stderr) << "no such list: " << name << "\n";
        return 2;
    }
    testing::Env env;
    env.reset();
    FarServer far(it->path, it->reply(rows));
    Api::setServer(far.url());
    QWidget *screen = it->screen();
    QWidget *window = testing::showInWindow(screen, width, width >= 1000 ? 820 : 915);
    QElapsedTimer asked;
    asked.start();
    while (far.arrived() == 0 && asked.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (far.arrived() == 0) {
        QTextStream(stderr) << name << ": the list asked for nothing\n";
        return 1;
    }
    StallMeter meter;
    runFor(50);
    meter.start();
    QElapsedTimer clock;
    clock.start();
    far.release();
    QAbstractScrollArea *shown = nullptr;
    while (!(shown = shownRows(window)) && clock.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents(); // painted
    const double first = double(clock.nsecsElapsed()) / 1e6;
    runFor(300);
    const double buildStall = meter.longestMs();

    // From the top to the bottom in twenty steps, as a user dragging the scroll bar.
    double scrollStall = 0;
    if (shown) {
        QScrollBar *bar = shown->verticalScrollBar();
        for (int step = 1; step <= 20; ++step) {
            meter.start();
            bar->setValue(int(qint64(bar->maximum()) * step / 20));
            runFor(20);
            scrollStall = std::max(scrollStall, meter.longestMs());
        }
    }
    QTextStream(stdout) << QStringLiteral("%1 | %2 | %3 | %4 ms | %5 ms | %6 ms | %7 MiB\n")
                               .arg(name, -13)
                               .arg(rows, 7)
                               .arg(width >= 1000 ? QStringLiteral("wide  ")
                                                  : QStringLiteral("narrow"))
                               .arg(first, 8, 'f', 0)
                               .arg(buildStall, 6, 'f', 0)
                               .arg(scrollStall, 6, 'f', 0)
                               .arg(peakMiB(), 5, 'f', 0);
    return shown ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    Watched app(argc, argv);
    const QStringList args = app.arguments();
    app.why = args.contains(QLatin1String("--why"));
    auto value = [&](const char *key) {
        const qsizetype at = args.indexOf(QLatin1String(key));
        return at > 0 && at + 1 < args.size() ? args.at(at + 1) : QString();
    };
    if (!value("--case").isEmpty())
        return runOne(value("--case"), value("--rows").toInt(), value("--width").toInt());

    QTextStream(stdout) << "list          |    rows | window | first rows | build stall | scroll "
                           "stall | peak memory\n";
    int failed = 0;
    for (const Case &c : cases()) {
        for (int rows : {3000, 100000}) {
            for (int width : {412, 1366}) {
                QProcess one;
                one.setProcessChannelMode(QProcess::ForwardedOutputChannel);
                one.start(QCoreApplication::applicationFilePath(),
                          {QStringLiteral("--case"), QLatin1String(c.name),
                           QStringLiteral("--rows"), QString::number(rows),
                           QStringLiteral("--width"), QString::number(width)});
                if (!one.waitForFinished(-1) || one.exitCode() != 0)
                    ++failed;
            }
        }
    }
    return failed ? 1 : 0;
}
