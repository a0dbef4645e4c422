#include "screens/home/links.h"

#include "net/api.h"
#include "session/push.h"
#include "session/shop.h"
#include "ui/hold.h"
#include "ui/leave.h"
#include "ui/nav.h"
#include "ui/notices.h"
#include "ui/session_guard.h"

#include <QPointer>

namespace home {

namespace {

bool shopLoading = false;

// The stack that knows "/login": the nearest one that has the route, else the program's own.
nav::Navigator *loginStack(QWidget *from)
{
    for (nav::Navigator *n = nav::Navigator::of(from); n; n = nav::Navigator::of(n))
        if (n->hasRoute(QStringLiteral("/login")))
            return n;
    return sessionGuard::root;
}

} // namespace

QCoro::Task<void> loadShop(QWidget *context)
{
    if (!Shop::data.empty() || shopLoading)
        co_return;
    QPointer<QWidget> self = context;
    shopLoading = true;
    try {
        const json::value me = co_await Api::get(QStringLiteral("/me"));
        // After a log-out meanwhile the answer belongs to nobody.
        if (nav::isOpen(self))
            Shop::set(me);
    } catch (...) {
        // Without an answer the shells show empty shop fields and the owner's view.
    }
    shopLoading = false;
}

QCoro::Task<void> logout(QWidget *context, QString where)
{
    QPointer<QWidget> self = context;
    // The stack the sign-in goes back to, taken now: a window that crosses to its other layout
    // while the question is open takes the shell that asked away, and the answer still counts.
    QPointer<nav::Navigator> stack = loginStack(context);
    // An entry begun would be lost, and a save still on its way would reach the server after
    // the sign-out, or not at all: the user decides knowing it. The question follows the saves
    // while it is open: one answered meanwhile is no longer said to be on its way.
    const auto question = [self, where]() -> QString {
        QString text = QStringLiteral("Log out of Velmora on this %1?").arg(where);
        if (!self)
            return text;
        if (const std::optional<leave::Loss> loss = leave::lossWithin(self->window()))
            text += u' ' + loss->lost;
        if (const QStringList saves = save::savesUnderway(self); !saves.isEmpty())
            text += u'\n' + save::stillOnItsWay(saves);
        return text;
    };
    const bool atStake = context && (leave::lossWithin(context->window()) ||
                                     !save::savesUnderway(context).isEmpty());
    bool yes = false;
    if (atStake) {
        auto ask = leave::ask(context, QStringLiteral("Log out"), question(),
                              QStringLiteral("Log out"), question);
        yes = co_await ask;
    } else {
        common::Choice choice;
        choice.live = question;
        auto ask = common::confirm(context, QStringLiteral("Log out"), question(), choice);
        yes = co_await ask;
    }
    if (!yes)
        co_return;
    // Nothing more of this sign-in goes out: an upload not yet sent whole stops here.
    Api::abortChanges();
    json::object body;
    if (Push::token)
        body["fcm_token"] = json::js(*Push::token);
    try {
        co_await Api::post(QStringLiteral("/auth/logout"), body);
    } catch (...) {
        // Signing out here does not depend on the server.
    }
    co_await signOutLocally();
    // Unless the sign-in shows already (the session ended meanwhile).
    if (stack && nav::isOpen(stack) && stack->routeOf(stack->top()) != QLatin1String("/login"))
        stack->clearToByProgram(QStringLiteral("/login"));
}

QCoro::Task<void> signOutLocally()
{
    try {
        co_await Api::clearToken();
    } catch (...) {
    }
    Shop::clear();
}

void toLogin(QWidget *context)
{
    if (nav::Navigator *n = loginStack(context))
        n->clearToByProgram(QStringLiteral("/login"));
}

} // namespace home
