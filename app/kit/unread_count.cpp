/*
 * Keeps the one unread count and lets only the newest write reach it. Each refresh takes a
 * numbered ticket before its request, and set() or an accepted answer settles every ticket up to
 * its own, so a later answer to an older ticket is dropped.
 */
#include "kit/unread_count.h"

#include "base/format.h"
#include "net/api.h"

#include <QCoreApplication>
#include <QPointer>
#include <cmath>

namespace notifications {

UnreadCount *UnreadCount::instance()
{
    // Owned by the application object, so it goes with it.
    static QPointer<UnreadCount> count;
    // Null at first, and again after the application object deleted the count; a new one is made
    // then.
    if (!count) {
        count = new UnreadCount();
        count->setParent(QCoreApplication::instance());
    }
    return count;
}

void UnreadCount::set(int value)
{
    m_settled = m_issued;
    apply(value);
}

bool UnreadCount::answer(quint64 ticket, int value)
{
    // With tickets 1 and 2 out and 2 answering first, settled becomes 2 and the answer to 1 is
    // then dropped.
    if (ticket <= m_settled)
        return false;
    m_settled = ticket;
    apply(value);
    return true;
}

void UnreadCount::apply(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT changed(value);
}

int unreadNotifications()
{
    return UnreadCount::instance()->value();
}

void markAllRead()
{
    UnreadCount::instance()->set(0);
}

int unreadOf(const json::value &reply)
{
    const json::value *v = &reply;
    if (const json::object *o = reply.if_object())
        v = json::first(*o, {"count", "unread", "data"});
    const double n = common::numOf(v);
    // Values that are not finite or exceed 1e9 in magnitude read as 0, which keeps the int
    // conversion in range.
    if (!std::isfinite(n) || std::fabs(n) > 1e9)
        return 0;
    return int(std::trunc(n));
}

QCoro::Task<void> refreshUnread()
{
    const quint64 ticket = UnreadCount::instance()->begin();
    json::value reply;
    try {
        reply = co_await Api::get(QStringLiteral("/notifications/unread-count"));
    } catch (...) {
        // The bell keeps the count it showed.
        co_return;
    }
    UnreadCount::instance()->answer(ticket, unreadOf(reply));
}

} // namespace notifications
