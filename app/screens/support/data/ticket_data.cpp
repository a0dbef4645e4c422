/*
 * Turns support-ticket and message JSON into display text and checks the new-ticket form. Many
 * readers try several key names in turn through json::first, so replies that name the same field
 * differently still work. Relative times are measured against a "now" the caller passes in. check
 * and fields both read the same NewTicket: check returns errors per field, and fields gives the
 * values to send.
 */
#include "screens/support/data/ticket_data.h"

#include "base/format.h"
#include "session/meta.h"

#include <QLocale>
#include <QRegularExpression>

namespace support {

QString statusLabel(const QString &status)
{
    if (status == QLatin1String("open"))
        return QStringLiteral("Waiting for support");
    if (status == QLatin1String("answered"))
        return QStringLiteral("Support replied");
    if (status == QLatin1String("closed"))
        return QStringLiteral("Closed");
    // Any other status is shown through common::humanize.
    return common::humanize(status);
}

QString emptyText(const QString &status)
{
    if (status.isEmpty())
        return QStringLiteral("You have not raised any tickets");
    // An empty status means no filter. Example: "answered" gives "No support replied tickets".
    return QStringLiteral("No ") + statusLabel(status).toLower() + QStringLiteral(" tickets");
}

QString ticketNumber(const json::object &ticket)
{
    return common::str(json::first(ticket, {"number", "id"}));
}

QString preview(const json::object &ticket)
{
    return common::str(json::first(ticket, {"last_message", "preview"}));
}

const json::value *activityTime(const json::object &ticket)
{
    // The most recent activity key present wins: updated_at, then last_reply_at, then created_at.
    return json::first(ticket, {"updated_at", "last_reply_at", "created_at"});
}

QString categoryLabel(const json::object &ticket)
{
    const json::value *key = json::at(ticket, "category");
    // A missing category passes a null value to Meta::label.
    return Meta::label(Meta::ticketCategories(), key ? *key : json::value());
}

QString priorityLabel(const json::object &ticket)
{
    const json::value *key = json::at(ticket, "priority");
    // A missing or empty priority yields no label, so the topic line shows only the category.
    if (common::str(key).isEmpty())
        return {};
    return Meta::label(Meta::ticketPriorities(), *key);
}

QString topicLine(const json::object &ticket)
{
    QString line = categoryLabel(ticket);
    const QString priority = priorityLabel(ticket);
    // Example: "Billing" with priority "High" gives "Billing  ·  High priority".
    if (!priority.isEmpty())
        line += QStringLiteral("  ·  ") + priority + QStringLiteral(" priority");
    return line;
}

bool actionNeeded(const json::object &ticket)
{
    // An action is needed only while the ticket waits on the shop and is not closed.
    return common::str(ticket, "awaiting") == QLatin1String("shop") &&
           common::str(ticket, "status") != QLatin1String("closed");
}

json::value ticketOf(json::value reply)
{
    // An object reply with an object "data" is unwrapped, and data is moved out of the by-value
    // copy. Any other reply comes back as it is.
    if (reply.is_object())
        if (json::value *data = reply.get_object().if_contains("data"); data && data->is_object())
            return std::move(*data);
    return reply;
}

QList<json::object> messagesOf(const json::object &ticket)
{
    QList<json::object> out;
    if (const json::array *list = json::arrayAt(ticket, "messages"))
        for (const json::value &m : *list)
            if (m.is_object())
                out << m.as_object();
    return out;
}

namespace {

QDateTime readTime(const QString &raw)
{
    return common::serverTime(raw);
}

} // namespace

QString when(const json::value &value, const QDateTime &now)
{
    const QDateTime parsed = readTime(common::str(value));
    // Empty or unreadable times give an empty string.
    if (!parsed.isValid())
        return {};
    const QDateTime local = parsed.toLocalTime();
    // A time in the future makes seconds negative, so minutes is below 1 and the text is "just
    // now".
    const qint64 seconds = local.secsTo(now);
    const qint64 minutes = seconds / 60;
    const qint64 hours = seconds / 3600;
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min ago");
    // Under 24 hours and on the same day of the month: 90 minutes earlier today gives "1 h ago".
    // Yesterday evening gives the date instead.
    if (hours < 24 && local.date().day() == now.date().day())
        return QString::number(hours) + QStringLiteral(" h ago");
    return common::niceDate(common::ymd(local.date()));
}

QString when(const json::value *value, const QDateTime &now)
{
    // A null pointer gives an empty string.
    return value ? when(*value, now) : QString();
}

bool isSupport(const json::object &message)
{
    return common::str(message, "from") == QLatin1String("support");
}

QString sender(const json::object &message)
{
    if (!isSupport(message))
        return QStringLiteral("You");
    const json::value *author = json::first(message, {"author"});
    // The message's "author" is used when present, otherwise the fixed support name.
    return author ? common::str(*author) : QStringLiteral("Velmora Support");
}

QString attachmentName(const json::object &message)
{
    const json::value *attachment = json::at(message, "attachment");
    // An attachment object gives its name or original_name, or "Attachment" if it has neither. A
    // non-empty string is the name itself. Otherwise attachment_name is read.
    if (attachment && attachment->is_object()) {
        const json::value *name = json::first(attachment->as_object(), {"name", "original_name"});
        return name ? common::str(*name) : QStringLiteral("Attachment");
    }
    if (attachment && attachment->is_string() && !attachment->as_string().empty())
        return common::str(*attachment);
    return common::str(message, "attachment_name");
}

bool hasAttachment(const json::object &message)
{
    const json::value *flag = json::at(message, "has_attachment");
    // True when any name was found, or when has_attachment is the boolean true.
    return !attachmentName(message).isEmpty() || (flag && flag->is_bool() && flag->get_bool());
}

bool isPdfName(const QString &name)
{
    // Compared in lower case, so "Invoice.PDF" counts.
    return name.toLower().endsWith(QLatin1String(".pdf"));
}

QMap<QString, QString> check(const NewTicket &t)
{
    // Keyed by field name; an empty map means the form can be sent.
    QMap<QString, QString> errors;
    if (t.category.isEmpty())
        errors.insert(QStringLiteral("category"), QStringLiteral("Choose a topic"));
    if (t.subject.trimmed().isEmpty())
        errors.insert(QStringLiteral("subject"), QStringLiteral("Enter a subject"));
    // Counted after trimming: " hi  " has 2 characters and fails.
    if (t.message.trimmed().size() < 5)
        errors.insert(QStringLiteral("message"),
                      QStringLiteral("Describe the issue in a few words"));
    return errors;
}

QList<std::pair<QString, QString>> fields(const NewTicket &t)
{
    // Subject and message are sent trimmed, category and priority as entered; check does not test
    // priority.
    return {{QStringLiteral("subject"), t.subject.trimmed()},
            {QStringLiteral("category"), t.category},
            {QStringLiteral("priority"), t.priority},
            {QStringLiteral("message"), t.message.trimmed()}};
}

} // namespace support
