#pragma once
// What both shells, and screens that end the sign-in, share: asking who is signed in, forgetting
// the sign-in and logging out.

#include "base/json.h"

#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace home {

// GET /me into Shop when no shop record is held; a request still under way is not repeated.
// The answer is kept only while the asking screen is shown; failures are dropped.
QCoro::Task<void> loadShop(QWidget *context);

// Forgets the sign-in on this computer: the token (memory and credential store; a store that
// fails is ignored) and the shop record.
QCoro::Task<void> signOutLocally();
// "/login" on the stack that knows it (the program's, outside any inner stack of the desktop
// shell), with nothing to go back to.
void toLogin(QWidget *context);

// The log-out of both shells ("device" on the phone-style home, "computer" on the desktop):
// confirm, POST /auth/logout (failures ignored), forget the token and the shop, then "/login"
// with nothing to go back to.
QCoro::Task<void> logout(QWidget *context, QString where);

} // namespace home
