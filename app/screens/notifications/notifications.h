#pragma once
// What the kinds of notification look like and where a tap on one leads: a support ticket, the
// stock summary, or a link the server supplied (only web, telephone and mail links leave the
// program).

#include "base/json.h"

#include <QColor>
#include <QString>
#include <qcoro/qcorotask.h>

class QWidget;

namespace notifications {

struct Look {
    QString icon; // a name of the icon set
    QRgb colour;
};

// "ticket_reply": support agent, teal; "low_stock": warning, orange; "welcome": celebration,
// violet; anything else: megaphone, brand blue.
Look notificationLook(const QString &type);

// Opens what a notification points to from the screen of the context (screens go on its
// stack) and completes when that screen has closed or the link has been handed on. A ticket
// reply without a ticket, or a link that is empty, opens nothing.
QCoro::Task<void> openNotificationTarget(QWidget *context, QString type, json::object data);

} // namespace notifications
