// Loaded into a Qt Widgets program with LD_PRELOAD: when the program's first window has been
// exposed and painted, writes the monotonic clock (nanoseconds) to the file named by
// FIRST_WINDOW_OUT and ends the process at once. The program itself is not changed.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMetaObject>
#include <QWindow>
#include <ctime>
#include <unistd.h>

namespace {

class Probe : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_seen && event->type() == QEvent::Expose) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isVisible() && window->isExposed()) {
                m_seen = true;
                // Queued: runs once the expose (and the paint it brings) has been handled.
                QMetaObject::invokeMethod(
                    this, [] { report(); }, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    static void report()
    {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        QFile out(qEnvironmentVariable("FIRST_WINDOW_OUT"));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray::number(qint64(now.tv_sec) * 1000000000 + now.tv_nsec));
        out.close();
        _exit(0);
    }
    bool m_seen = false;
};

void install()
{
    if (qEnvironmentVariableIsEmpty("FIRST_WINDOW_OUT"))
        return;
    QCoreApplication::instance()->installEventFilter(new Probe(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(install)
