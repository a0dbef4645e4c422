#pragma once
// The number of unread notifications for the whole run. It is fetched only on request (the
// desktop shell when it starts, the dashboards when they load); there is no polling. The bell
// of the desktop title bar and the badge of the phone dashboard follow it.

#include "base/json.h"

#include <QObject>
#include <qcoro/qcorotask.h>

namespace notifications {

class UnreadCount : public QObject {
    Q_OBJECT
public:
    static UnreadCount *instance();
    int value() const { return m_value; }
    // Observers are told each time the value changes.
    void set(int value);

Q_SIGNALS:
    void changed(int value);

private:
    UnreadCount() = default;
    int m_value = 0;
};

// The count now (0 at start).
int unreadNotifications();

// GET /notifications/unread-count into the count; every failure leaves it as it was.
QCoro::Task<void> refreshUnread();

// The count an answer gives: count, else unread, else data of a map; the answer itself
// otherwise; read as a number and truncated (0 for anything else).
int unreadOf(const json::value &reply);

} // namespace notifications
