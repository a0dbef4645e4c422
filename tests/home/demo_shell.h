// The desktop shell as the owner sees it, signed in to the demo shop: one window per size, made
// on first use and kept for every row of a test. For the tests that look at screens inside the
// shell; each links the demo shop's fixtures.
#pragma once

#include "fixtures.h"
#include "net/api.h"
#include "screens/desktop/desktop_shell.h"
#include "screens/home/home_screen.h"
#include "session/meta.h"
#include "session/shop.h"
#include "testing.h"
#include "ui/nav.h"

#include <QDialog>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

namespace testing {

class DemoShells {
public:
    // Installs the demo shop's routes on the test's server and signs in as its owner.
    void signIn(Env &env)
    {
        env->reset();
        demo::install(env->server);
        testing::await(Api::saveToken(QString::fromLatin1(demo::demoToken)));
        testing::await(Meta::load());
        Shop::set(testing::await(Api::get(QStringLiteral("/me"))));
        QVERIFY(Shop::isOwner());
    }

    // The shell in a window of the size.
    DesktopShell *at(QSize size)
    {
        QPointer<QWidget> &window = m_windows[size.width()];
        if (!window) {
            auto *app = new nav::Navigator();
            app->push(new HomeScreen());
            window = testing::showInWindow(app, size.width(), size.height());
        }
        return window->findChild<DesktopShell *>();
    }

    // The question the program asks (before leaving, logging out or closing) while it shows.
    static QDialog *shownQuestion()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *d = qobject_cast<QDialog *>(w);
                d && d->isVisible() && d->objectName() == QLatin1String("confirmDialog"))
                return d;
        return nullptr;
    }
    // The question, once it shows.
    static QDialog *question()
    {
        QDialog *found = nullptr;
        testing::waitUntil([&] { return (found = shownQuestion()) != nullptr; });
        return found;
    }

    // Opens the item in the shell; where a page an earlier row left holds an entry (a bill rung
    // up), the question before it is lost is answered "Leave".
    static bool open(DesktopShell *shell, const QString &id)
    {
        if (shell->open(id))
            return true;
        QDialog *ask = question();
        if (!ask)
            return false;
        if (auto *leave = ask->findChild<QPushButton *>(QStringLiteral("yesButton")))
            leave->click();
        return testing::waitUntil([&] { return shell->currentId() == id; });
    }

    // Lets every load of the screen end, and the layouts that follow.
    static void settle()
    {
        for (int round = 0; round < 4; ++round) {
            QVERIFY(testing::settle());
            testing::flushPostedEvents();
        }
    }

    void closeAll()
    {
        for (QPointer<QWidget> &w : m_windows)
            delete w;
        QVERIFY(testing::settle());
    }

private:
    QHash<int, QPointer<QWidget>> m_windows;
};

} // namespace testing
