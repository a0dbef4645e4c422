#pragma once
// The sign-in routes and the moves between them: "/login", the registration page pushed over
// it, and the way to "/home" once signed in.

#include <QString>

class QWidget;

namespace auth {

// The screen behind "/login".
QWidget *loginRoute();
// A sign-in screen as the program shows it: in the desktop frame, passing back to the screen.
QWidget *framed(QWidget *screen);
// Replaces every screen of the top-level stack by "/home".
void goHome(QWidget *from);
// Pushes shop registration for a verified new number over the sign-in screen.
void openRegistration(QWidget *from, const QString &registrationToken, const QString &mobile);

} // namespace auth
