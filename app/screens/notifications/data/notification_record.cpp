/*
 * Reads one notification map leniently into NotificationRecord and holds the list's small rules:
 * when a record counts as read, the time line under a card, where a tap leads, and the list's
 * query and empty text. of relies on isRead and parseTime, while timeLine and targetOf serve the
 * card and openNotificationTarget.
 */
#include "screens/notifications/data/notification_record.h"

#include "base/format.h"

#include <QLocale>
#include <QRegularExpression>

namespace notifications {

NotificationRecord NotificationRecord::of(const json::object &record)
{
    NotificationRecord n;
    // A missing id leaves n.id at its default value.
    if (const json::value *id = json::at(record, "id"))
        n.id = *id;
    n.type = common::str(record, "type");
    n.title = common::str(record, "title");
    n.body = common::str(record, "body");
    if (const json::object *data = json::objectAt(record, "data"))
        n.data = *data;
    // A top-level image comes first; the one inside data is tried only when the record gives none.
    const json::value *image = json::first(record, {"image"});
    if (!image)
        image = json::first(n.data, {"image"});
    n.image = common::str(image).trimmed();
    n.read = isRead(record);
    // Only a string is parsed; a number or any other value leaves createdAt empty.
    if (const json::value *created = json::first(record, {"created_at"});
        created && created->is_string())
        n.createdAt = parseTime(common::str(*created));
    return n;
}

bool isRead(const json::object &record)
{
    const json::value *read = json::at(record, "read");
    // A read of true decides at once. Otherwise read_at with any non-null value, even false or 0,
    // counts as read.
    if (read && read->is_bool() && read->get_bool())
        return true;
    const json::value *at = json::at(record, "read_at");
    return at && !at->is_null();
}

std::optional<QDateTime> parseTime(const QString &raw)
{
    const QDateTime t = common::serverTime(raw);
    if (!t.isValid())
        return std::nullopt;
    return t.toLocalTime();
}

QString timeLine(const QDateTime &created, const QDateTime &now)
{
    // Hours are whole and truncated, so 23 h 59 min gives 23. Both tests are needed: created at
    // 23:30 with now at 00:10 the next day gives 0 hours but a different date, so the date is
    // shown.
    const qint64 hours = created.secsTo(now) / 3600;
    if (hours < 24 && created.date() == now.date())
        return QLocale(QLocale::English).toString(created.time(), QStringLiteral("h:mm AP")) +
               QStringLiteral(" today");
    return common::niceDate(common::ymd(created.date()));
}

Target targetOf(const QString &type, const json::object &data)
{
    Target t;
    // A ticket reply returns here even without ticket_id, so it opens nothing and never falls back
    // to a link.
    if (type == QLatin1String("ticket_reply")) {
        if (const json::value *id = json::first(data, {"ticket_id"})) {
            t.kind = Target::Kind::Ticket;
            t.ticketId = *id;
        }
        return t;
    }
    if (type == QLatin1String("low_stock")) {
        t.kind = Target::Kind::StockSummary;
        return t;
    }
    // Any other type leads to data's link after trimming; an empty or blank link leaves Nothing.
    const QString link = common::str(data, "link").trimmed();
    if (!link.isEmpty()) {
        t.kind = Target::Kind::Link;
        t.link = link;
    }
    return t;
}

json::object listQuery(bool unreadOnly)
{
    return json::object{{"unread", unreadOnly ? json::value(1) : json::value(nullptr)}};
}

QString emptyText(bool unreadOnly)
{
    return unreadOnly ? QStringLiteral("You are all caught up")
                      : QStringLiteral("No notifications yet");
}

} // namespace notifications
