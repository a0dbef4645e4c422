#include "screens/auth/auth_routes.h"
#include "ui/session_guard.h"

#include "net/api.h"
#include "screens/auth/desktop_auth_frame.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/register_screen.h"
#include "ui/nav.h"

namespace auth {

namespace {

// The desktop frame around a sign-in screen, letting the screen answer the system back (the
// code step goes back to the number instead of closing).
class AuthPage final : public DesktopAuthFrame, public nav::BackHandler {
public:
    explicit AuthPage(QWidget *screen) : DesktopAuthFrame(screen), m_screen(screen)
    {
        setObjectName(QStringLiteral("authPage"));
    }
    bool handleBack() override
    {
        auto *handler = dynamic_cast<nav::BackHandler *>(m_screen.data());
        return handler && handler->handleBack();
    }

private:
    QPointer<QWidget> m_screen;
};

// The stack that knows "/home": the nearest one that has the route, else the program's own.
nav::Navigator *homeStack(QWidget *from)
{
    for (nav::Navigator *n = nav::Navigator::of(from); n; n = nav::Navigator::of(n)) {
        if (n->hasRoute(QStringLiteral("/home")))
            return n;
    }
    return sessionGuard::root;
}

} // namespace

QWidget *framed(QWidget *screen)
{
    return new AuthPage(screen);
}

QWidget *loginRoute()
{
    return framed(new LoginScreen());
}

void goHome(QWidget *from)
{
    if (nav::Navigator *n = homeStack(from))
        n->clearToByProgram(QStringLiteral("/home"));
}

void openRegistration(QWidget *from, const QString &registrationToken, const QString &mobile)
{
    if (nav::Navigator *n = nav::Navigator::of(from))
        n->push(framed(new RegisterScreen(registrationToken, mobile)));
}

} // namespace auth
