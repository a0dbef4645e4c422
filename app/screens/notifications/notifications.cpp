/*
 * Gives each notification type its icon and colour, and carries out what a tap leads to. targetOf
 * picks the kind of target; this code then pushes the matching registered screen onto the
 * context's stack or hands a link to sales::openUrl.
 */
#include "screens/notifications/notifications.h"

#include "screens/notifications/data/notification_record.h"
#include "screens/sales/links.h"
#include "ui/nav.h"
#include "ui/screen_registry.h"
#include "ui/theme.h"

#include <QPointer>
#include <QWidget>

namespace notifications {

Look notificationLook(const QString &type)
{
    // Types are matched exactly; unknown or empty types get the general look.
    if (type == QLatin1String("ticket_reply"))
        return {QStringLiteral("support_agent"), theme::teal};
    if (type == QLatin1String("low_stock"))
        return {QStringLiteral("warning"), theme::collect};
    if (type == QLatin1String("welcome"))
        return {QStringLiteral("celebration"), theme::violet};
    return {QStringLiteral("campaign"), theme::brand};
}

// type and data are taken by value, so they stay alive in the coroutine frame across the awaits.
QCoro::Task<void> openNotificationTarget(QWidget *context, QString type, json::object data)
{
    QPointer<QWidget> from = context;
    // A context that has already been destroyed opens nothing.
    if (!from)
        co_return;
    const Target target = targetOf(type, data);
    switch (target.kind) {
    case Target::Kind::Ticket: {
        // The ticket id goes to the screen unchanged, as the server gave it.
        QWidget *page =
            registry::screen(QStringLiteral("TicketScreen"), json::object{{"id", target.ticketId}},
                             QStringLiteral("Support ticket"));
        co_await nav::push(from, page);
        break;
    }
    case Target::Kind::StockSummary: {
        QWidget *page = registry::screen(QStringLiteral("StockSummaryScreen"), {},
                                         QStringLiteral("Stock Summary"));
        co_await nav::push(from, page);
        break;
    }
    case Target::Kind::Link:
        // Web, telephone and mail links only; anything else is refused with a notice.
        sales::openUrl(from, target.link);
        break;
    case Target::Kind::Nothing:
        break;
    }
}

} // namespace notifications
