#pragma once
// The support desk's records as plain data: what a ticket and its messages show, the relative
// time of the lists and bubbles, the checks of a new request and the text parts it sends.

#include "base/json.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <utility>

namespace support {

// The label of a ticket status: "Waiting for support", "Support replied", "Closed", else the
// status humanised.
QString statusLabel(const QString &status);

// The empty text of the ticket list under a status filter (empty: all tickets).
QString emptyText(const QString &status);

// The number shown for a ticket: `number`, else `id`.
QString ticketNumber(const json::object &ticket);
// The latest message text of a ticket for the list: `last_message`, else `preview`.
QString preview(const json::object &ticket);
// The time of the latest activity: `updated_at`, else `last_reply_at`, else `created_at`.
const json::value *activityTime(const json::object &ticket);
// The category label and, when there is a priority, "<label> priority", joined by "  ·  ".
QString topicLine(const json::object &ticket);
// The priority label alone ("" when the ticket has none).
QString priorityLabel(const json::object &ticket);
QString categoryLabel(const json::object &ticket);
// True when the support team waits for the shop on a ticket that is still open.
bool actionNeeded(const json::object &ticket);

// The ticket of GET /tickets/<id>: "data" when that is a map, else the reply itself.
json::value ticketOf(json::value reply);
// The messages of a ticket that are maps, in order.
QList<json::object> messagesOf(const json::object &ticket);

// The relative time of a value read as date-time text: "just now" (also for future times),
// "<n> min ago", "<n> h ago" (same day of the month), else "dd MMM yyyy"; "" when it does not
// parse. `now` is the local time to measure from.
QString when(const json::value &value, const QDateTime &now);
QString when(const json::value *value, const QDateTime &now);

// One message.
bool isSupport(const json::object &message);
// "You", else the agent's name, else "Velmora Support".
QString sender(const json::object &message);
// The attachment's name as the message gives it ("" when none is named).
QString attachmentName(const json::object &message);
bool hasAttachment(const json::object &message);
bool isPdfName(const QString &name);

// The most characters a request's message or a reply takes.
inline constexpr int messageLimit = 5000;

// The largest file a ticket or a reply may carry.
inline constexpr qint64 maxAttachmentBytes = 4194304;

// A new support request as typed.
struct NewTicket {
    QString category; // key; empty when none chosen
    QString priority = QStringLiteral("normal");
    QString subject;
    QString message;
};
// The form's own checks, all collected: field key -> message (empty when it may be sent).
QMap<QString, QString> check(const NewTicket &t);
// The text parts of POST /tickets in the order they go out.
QList<std::pair<QString, QString>> fields(const NewTicket &t);

} // namespace support
