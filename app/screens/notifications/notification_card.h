#pragma once
// One notification in the list: the kind's icon on a tinted tile, the title (heavier and with a
// dot while unread), the body, an optional picture and the time line. Unread cards are light
// blue with an accent border, read ones white. A tap (click, Enter or Space) marks an unread
// notification read, opens what it points to and, when that has closed, runs the card's
// callback (the list reloads and the unread count is fetched again).

#include "components/surface.h"
#include "screens/notifications/data/notification_record.h"

#include <functional>
#include <qcoro/qcorotask.h>

class NetImage;

class NotificationCard : public Surface {
    Q_OBJECT
public:
    NotificationCard(const json::object &record, std::function<void()> onDone,
                     QWidget *parent = nullptr);

    const notifications::NotificationRecord &notification() const { return m_n; }
    bool isUnread() const { return !m_n.read; }
    NetImage *picture() const { return m_picture; }

    // What a tap does; a tap while one is still being handled is ignored.
    QCoro::Task<void> tap();

protected:
    void mouseReleaseEvent(QMouseEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void applyBorder(bool focused);

    notifications::NotificationRecord m_n;
    std::function<void()> m_onDone;
    NetImage *m_picture = nullptr;
    bool m_tapping = false;
};
