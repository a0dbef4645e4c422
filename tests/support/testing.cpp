#include "testing.h"

#include "main.h"
#include "net/api.h"
#include "net/secret_store.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/notices.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSettings>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTimer>
#include <QVBoxLayout>

namespace testing {

namespace {

// Every notice shown, with the window it was shown in. A notice leaves after four seconds; a
// test that first waits for something slower (a reload on a loaded machine) still reads the
// notice it caused.
class ToastLog final : public QObject {
public:
    struct Shown {
        QPointer<QWidget> window;
        QString text;
        bool read = false;
    };
    std::vector<Shown> shown;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && watched->objectName() == QLatin1String("toast")) {
            if (auto *label = qobject_cast<QLabel *>(watched))
                shown.push_back({label->parentWidget(), label->text()});
        }
        return false;
    }

    // The latest notice of the window not read yet; all of the window's count as read then.
    std::optional<QString> take(const QWidget *window)
    {
        std::optional<QString> latest;
        for (Shown &s : shown) {
            if (s.window != window || s.read)
                continue;
            latest = s.text;
            s.read = true;
        }
        return latest;
    }
};

ToastLog &toastLog()
{
    static ToastLog *log = [] {
        auto *l = new ToastLog();
        QCoreApplication::instance()->installEventFilter(l);
        return l;
    }();
    return *log;
}

} // namespace

Env::Env() : secrets(std::make_unique<MemorySecretStore>())
{
    QStandardPaths::setTestModeEnabled(true);
    // Preferences of this test program only: test programs run side by side, and one writing
    // the shared file while another reads it fails either at random.
    if (!preferences.isValid())
        qFatal("no folder for the test's preferences");
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, preferences.path());
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        VelmoraApp::initialise(*app);
    Api::setSecretStore(secrets.get());
    if (!server.start())
        qFatal("fake server could not listen");
    Api::setServer(server.url());
    Api::resetForTests(QString::fromLatin1(testToken));
    toastLog();
}

Env::~Env()
{
    // No request outlives the tests: the program's replies are all in before it ends.
    server.endHeld();
    settle();
    // The client lets go of its kept-alive connections while the server still stands, so its
    // network thread ends here rather than during the application's teardown, busy with the
    // server closing them (that crashed in the network thread, rarely, on a loaded machine).
    for (auto *manager : QCoreApplication::instance()->findChildren<QNetworkAccessManager *>(
             Qt::FindDirectChildrenOnly))
        manager->clearConnectionCache();
    Api::setSecretStore(nullptr);
}

void Env::reset()
{
    // Nothing of the last test is still on its way when the next begins.
    server.endHeld();
    settle();
    server.clearRoutes();
    server.clearLog();
    // Screens are tried as a signed-in shop uses them; a test of signing in starts signed out
    // with Api::resetForTests().
    Api::resetForTests(QString::fromLatin1(testToken));
    Api::setServer(server.url());
    Api::setTimeouts(std::chrono::seconds(40), std::chrono::seconds(60));
    Api::setReplyLimits(Api::kJsonReplyLimit, Api::kDownloadLimit);
    secrets = std::make_unique<MemorySecretStore>();
    Api::setSecretStore(secrets.get());
    Shop::clear();
    Meta::data = {};
    toastLog().shown.clear();
    // The windows the tests showed. A drop-down's popup is a window too, but its drop-down's
    // to free: deleted first, it left the drop-down to hide a popup already gone as its own
    // window went (a crash now and then, by the order the windows were listed in).
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!w->parentWidget())
            w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void detail::runUntil(const bool &done, const char *what)
{
    if (done)
        return;
    QElapsedTimer timer;
    timer.start();
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (done)
            loop.quit();
        else if (timer.elapsed() > 60000)
            qFatal("%s did not finish within a minute", what);
    });
    tick.start(5);
    loop.exec();
}

QUrl refusedServer()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        qFatal("no free loopback port");
    const quint16 port = probe.serverPort();
    probe.close();
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

bool settle(int timeoutMs)
{
    QCoreApplication::processEvents();
    return waitUntil([] { return !fake::clientBusy(); }, timeoutMs);
}

bool waitUntil(const std::function<bool()> &predicate, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (!predicate()) {
        if (timer.elapsed() > timeoutMs)
            return predicate();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qWait(5);
    }
    return true;
}

void flushPostedEvents()
{
    for (int round = 0; round < 50; ++round)
        QCoreApplication::sendPostedEvents();
}

bool fire(QTimer *timer)
{
    if (!timer || !timer->isActive())
        return false;
    timer->stop();
    // timeout() is a private signal: raise it through the meta-object, as the timer would.
    return QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
}

QString toastText(const QWidget *anyWidgetInWindow)
{
    if (!anyWidgetInWindow)
        return {};
    const QWidget *window = anyWidgetInWindow->window();
    QString text;
    for (QObject *child : window->children()) {
        auto *label = qobject_cast<QLabel *>(child);
        if (label && label->objectName() == QLatin1String("toast"))
            text = label->text();
    }
    return text;
}

QString waitForToast(const QWidget *anyWidgetInWindow, int timeoutMs)
{
    if (!anyWidgetInWindow)
        return {};
    const QWidget *window = anyWidgetInWindow->window();
    std::optional<QString> text;
    waitUntil([&] { return (text = toastLog().take(window)).has_value(); }, timeoutMs);
    return text.value_or(QString());
}

QWidget *showInWindow(QWidget *content, int width, int height)
{
    auto *window = new QWidget();
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    window->resize(width, height);
    window->show();
    QCoreApplication::processEvents();
    return window;
}

QWidget *inLayoutFrame(QWidget *content)
{
    auto *frame = new QWidget();
    common::markLayoutFrame(frame, 0);
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return frame;
}

void type(QWidget *target, const QString &text)
{
    QTest::keyClicks(target, text);
}

} // namespace testing
