#pragma once
// The one program-wide reaction to a sign-in the server no longer accepts: on 401, and on 403
// unless its message is about the owner, the token is cleared and the user goes back to
// "/login" with the screen stack cleared; a 403 first shows the "Shop blocked" dialog. A 403
// about the owner only shows its message. Whenever the sign-in ends, by this reaction or by
// logging out or deleting the account, every dialog, sheet and menu of it is closed.

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace nav {
class Navigator;
}

namespace sessionGuard {

// Connects the reaction to the REST client's reports (once; later calls do nothing).
void install();

// The application's top-level screen stack that the reaction clears to "/login".
extern QPointer<nav::Navigator> root;

// True while a sign-out is under way; further failures meanwhile change nothing.
extern bool _redirecting;

// The reaction to one failure (what install() connects).
QCoro::Task<void> _react(int status, QString message);

} // namespace sessionGuard
