// gallery OUT_DIR [NAME...]: renders every registered screen with the demo shop's data.

#include "main.h"
#include "fake_server.h"
#include "fixtures.h"
#include "gallery.h"
#include "net/api.h"
#include "net/secret_store.h"
#include "session/meta.h"
#include "session/shop.h"
#include "ui/nav.h"
#include "ui/notices.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QPainter>
#include <QPixmap>
#include <QStandardPaths>
#include <QTextStream>
#include <QVBoxLayout>
#include <qcoro/qcorotask.h>

namespace gallery {

// A function-local static, so that `Registrar` objects at namespace scope in other files can
// append to it before `main` runs, whatever order those files are initialised in. Shots are
// rendered in the order they were registered.
static std::vector<Shot> &shots()
{
    static std::vector<Shot> s;
    return s;
}

// Runs during static initialisation for each `Registrar` defined at namespace scope.
Registrar::Registrar(Shot shot)
{
    shots().push_back(std::move(shot));
}

// Unlike `settle`, this never waits on the client being busy. It runs events in slices of up to 20
// ms until `ms` have passed.
void wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

QWidget *inNavigator(QWidget *screen)
{
    auto *navigator = new nav::Navigator();
    navigator->push(screen);
    return navigator;
}

namespace {

// Signs a staff member in for the life of the shot, and the owner back in after it.
class StaffSession final : public QObject {
public:
    // Saves the current role and staff record before overwriting them, so the destructor can put
    // back exactly what was there.
    explicit StaffSession(QObject *parent)
        : QObject(parent), m_role(Shop::role), m_staff(Shop::staff)
    {
        Shop::role = QStringLiteral("staff");
        Shop::staff = json::object{{"id", 7}, {"name", "Amit Sharma"}, {"designation", "Sales"}};
    }
    ~StaffSession() override
    {
        Shop::role = m_role;
        Shop::staff = m_staff;
    }

private:
    QString m_role;
    json::object m_staff;
};

} // namespace

// The staff member is signed in before `make()` runs, so the screen is built as staff. The guard
// is then reparented to the returned widget, so deleting that widget destroys `StaffSession` and
// signs the owner back in.
QWidget *asStaff(const std::function<QWidget *()> &make)
{
    auto *guard = new QObject();
    new StaffSession(guard);
    QWidget *w = make();
    guard->setParent(w);
    return w;
}

} // namespace gallery

// The window with the dialogs open over it (a bottom sheet, a question), each where it stands.
static QPixmap capture(QWidget *window)
{
    // `grab()` leaves out dialogs, which are top-level windows of their own. Each visible dialog
    // belonging to this window is painted at its offset from the window: a window at (40, 40) with
    // a dialog at (140, 340) draws it at (100, 300).
    QPixmap shot = window->grab();
    QPainter p(&shot);
    for (QWidget *w : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(w);
        if (!dialog || !dialog->isVisible() || !dialog->parentWidget() ||
            dialog->parentWidget()->window() != window)
            continue;
        p.drawPixmap(dialog->geometry().topLeft() - window->geometry().topLeft(), dialog->grab());
    }
    return shot;
}

// Lets the screen load: at least the given time, then until the demo server has answered every
// request under way (a loaded machine answers late; a bound keeps a stuck shot from hanging).
static void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    // Always waits `ms`, and beyond that only while a request is under way and for at most 10 s
    // more. With 700, it returns somewhere between 700 and 10 700 ms.
    while (t.elapsed() < ms || (fake::clientBusy() && t.elapsed() < ms + 10000))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

int main(int argc, char **argv)
{
    // Runs without a display unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Keeps settings and data away from the user's real locations.
    QStandardPaths::setTestModeEnabled(true);
    VelmoraApp::initialise(app);
    const QStringList args = app.arguments().mid(1);
    // Exit status 2 means bad usage, and 1 means the server failed to start or a file was not
    // written.
    if (args.isEmpty()) {
        QTextStream(stderr) << "usage: gallery OUT_DIR [NAME...]\n";
        return 2;
    }
    const QString out = args.first();
    const QStringList only = args.mid(1);
    QDir().mkpath(out);

    // Routes go in before the server listens. The secret store and server address must be set
    // before the token is saved and the meta and shop data are loaded, because every shot reads
    // `Shop`.
    fake::FakeServer server;
    demo::install(server);
    if (!server.start()) {
        QTextStream(stderr) << "gallery: the demo server could not listen\n";
        return 1;
    }
    MemorySecretStore secrets;
    Api::setSecretStore(&secrets);
    Api::setServer(server.url());
    QCoro::waitFor(Api::saveToken(QString::fromLatin1(demo::demoToken)));
    QCoro::waitFor(Meta::load());
    Shop::set(QCoro::waitFor(Api::get(QStringLiteral("/me"))));

    int failures = 0;
    for (const gallery::Shot &shot : gallery::shots()) {
        // Names given on the command line that match no shot are skipped without a message.
        if (!only.isEmpty() && !only.contains(shot.name))
            continue;
        const std::vector<QSize> sizes =
            shot.sizes.empty() ? std::vector<QSize>{QSize(1366, 820), QSize(412, 915)} : shot.sizes;
        for (QSize size : sizes) {
            // A fresh window and fresh content for each size, so no state carries over from the
            // previous size.
            auto *window = new QWidget();
            window->setObjectName(QStringLiteral("galleryWindow"));
            common::markLayoutFrame(window);
            auto *layout = new QVBoxLayout(window);
            layout->setContentsMargins(0, 0, 0, 0);
            QWidget *content = shot.make();
            layout->addWidget(content);
            window->resize(size);
            window->show();
            settle(shot.settleMs);
            // The second settle waits for whatever the driving step sent, such as a save.
            if (shot.before) {
                shot.before(content);
                settle(300);
            }
            // Only the width goes into the name, so two custom sizes of equal width write the same
            // file, for example "out/SettingsScreen-1366.png".
            const QString file =
                QStringLiteral("%1/%2-%3.png").arg(out, shot.name).arg(size.width());
            if (!capture(window).save(file)) {
                QTextStream(stderr) << "gallery: could not write " << file << "\n";
                ++failures;
            } else {
                QTextStream(stdout) << file << "\n";
            }
            // Deleting the window also deletes objects parented under its content, such as a staff
            // guard or an `EmptyServer`. The short settle lets the resulting events run before the
            // next shot is built.
            delete window;
            settle(50);
        }
    }
    return failures == 0 ? 0 : 1;
}
