#pragma once
// One notification as the server sends it (NotificationRecord), read leniently, and the rules
// of the list: read or unread, the time line under a card, where a tap leads, the list query.

#include "base/json.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace notifications {

// What a tap on a notification opens.
struct Target {
    enum class Kind { Nothing, Ticket, StockSummary, Link };
    Kind kind = Kind::Nothing;
    json::value ticketId; // Ticket: the ticket's id as the server gave it
    QString link;         // Link: the address as text (not yet checked)
};

struct NotificationRecord {
    json::value id;
    QString type;  // "ticket_reply", "low_stock", "welcome", or anything else (a general notice)
    QString title; // "" when absent
    QString body;  // shown only when not empty
    QString image; // "image", else "data.image"; "" for none
    bool read = false;
    std::optional<QDateTime> createdAt; // local time; none when absent or unreadable
    json::object data;                  // target details; anything but a map is empty

    static NotificationRecord of(const json::object &record);
};

// Read when "read" is the boolean true or "read_at" is present and not null.
bool isRead(const json::object &record);

// A date-time text read leniently ("2024-05-01T09:05:00Z", "2024-05-01 09:05:00", with or
// without fractions or an offset, or a bare date) in local time; none when it does not read.
std::optional<QDateTime> parseTime(const QString &text);

// The line under a card: the time of day and " today" ("9:05 AM today") when the notification
// is less than 24 whole hours old and from today's date; otherwise its date ("05 Mar 2024").
QString timeLine(const QDateTime &created, const QDateTime &now);

// Where a tap on a notification of this kind with these details leads.
Target targetOf(const QString &type, const json::object &data);

// The query of GET /notifications: "unread" = 1 for unread only, else none (null is not sent).
json::object listQuery(bool unreadOnly);
// The text of an empty list.
QString emptyText(bool unreadOnly);

} // namespace notifications
