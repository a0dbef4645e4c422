#pragma once
// The number of unread notifications for the whole run. It is fetched only on request (the
// desktop shell when it starts, the dashboards when they load, the notification list after a
// tap); there is no polling. The bell of the desktop title bar and the badge of the phone
// dashboard follow it.
//
// Answers can overtake one another: an answer counts only when nothing newer has been written
// since its request went out (a later refresh that already answered, or "Read all"), so an old
// count never comes back over a newer one.

#include "base/json.h"

#include <QObject>
#include <qcoro/qcorotask.h>

namespace notifications {

class UnreadCount : public QObject {
    Q_OBJECT
public:
    static UnreadCount *instance();
    int value() const { return m_value; }
    // Writes the count now; answers to refreshes that went out before are dropped.
    void set(int value);

    // A refresh going out: its ticket.
    quint64 begin() { return ++m_issued; }
    // A refresh's answer; false (and nothing written) when something newer was written since
    // the refresh went out.
    bool answer(quint64 ticket, int value);

Q_SIGNALS:
    // Observers are told each time the value changes.
    void changed(int value);

private:
    UnreadCount() = default;
    void apply(int value);

    int m_value = 0;
    quint64 m_issued = 0;  // tickets handed out
    quint64 m_settled = 0; // answers of tickets up to here no longer count
};

// The count now (0 at start).
int unreadNotifications();

// GET /notifications/unread-count into the count; every failure leaves it as it was.
QCoro::Task<void> refreshUnread();

// "Read all" went through: the count is 0 at once, without asking the server.
void markAllRead();

// The count an answer gives: count, else unread, else data of a map; the answer itself
// otherwise; read as a number and truncated (0 for anything else).
int unreadOf(const json::value &reply);

} // namespace notifications
