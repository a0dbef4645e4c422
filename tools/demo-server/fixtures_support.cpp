// The demo shop's support desk: tickets with their conversations, new tickets, replies (which
// reopen a closed ticket), closing, and the files attached to messages.

#include "fixtures.h"

#include "base/format.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <memory>

namespace {

QString ago(qint64 minutes)
{
    return QDateTime::currentDateTimeUtc().addSecs(-minutes * 60).toString(Qt::ISODate);
}

json::object message(int id, const char *from, const char *author, const char *text,
                     qint64 minutesAgo, json::value attachment = nullptr)
{
    json::object m{{"id", id},
                   {"from", from},
                   {"author", author ? json::value(author) : json::value()},
                   {"message", text},
                   {"created_at", json::js(ago(minutesAgo))}};
    if (!attachment.is_null())
        m["attachment"] = attachment;
    return m;
}

struct Desk {
    json::array tickets;
    int nextTicket = 1049;
    int nextMessage = 9100;
};

json::array seed()
{
    json::array out;
    out.push_back(json::object{
        {"id", 1048},
        {"number", "VS-1048"},
        {"subject", "Invoice PDF shows wrong GSTIN after changing shop settings"},
        {"status", "answered"},
        {"category", "billing"},
        {"priority", "high"},
        {"awaiting", "shop"},
        {"updated_at", json::js(ago(25))},
        {"messages",
         json::array{
             message(9001, "shop", nullptr,
                     "I updated our GSTIN to 27AAPFU0939F1ZV in Settings but the A4 invoice still "
                     "prints the old number. Bill SM/25-26/0142 attached.",
                     190, json::object{{"name", "SM_25-26_0142.pdf"}}),
             message(9002, "support", "Ananya (Velmora Support)",
                     "Thanks Ravi. The invoice keeps the settings it was made with. Could you "
                     "send a screenshot of Settings > Shop details so we can check the saved "
                     "value?",
                     25)}}});
    out.push_back(json::object{
        {"id", 1047},
        {"number", "VS-1047"},
        {"subject", "Barcode scanner adds the IMEI twice on the billing screen"},
        {"status", "open"},
        {"category", "technical"},
        {"priority", "normal"},
        {"updated_at", json::js(ago(200))},
        {"messages",
         json::array{message(9003, "shop", nullptr,
                             "Our USB scanner (TVS BS-i201) enters the same IMEI two times when "
                             "I scan a Galaxy A15 box. Screenshot attached.",
                             200, json::object{{"name", "scanner_twice.png"}})}}});
    out.push_back(json::object{
        {"id", 1046},
        {"number", "VS-1046"},
        {"subject", "How do I record an exchange of an old phone?"},
        {"status", "closed"},
        {"category", "account"},
        {"priority", "low"},
        {"updated_at", json::js(ago(60 * 50))},
        {"messages",
         json::array{message(9004, "shop", nullptr,
                             "A customer gave his old Redmi 9 worth ₹3,500 against a new Vivo "
                             "Y28. Where do I enter it?",
                             60 * 52),
                     message(9005, "support", nullptr,
                             "On the bill screen, open Exchange, enter the old phone's IMEI and "
                             "value; the amount is taken off the bill total.",
                             60 * 51),
                     message(9006, "shop", nullptr, "Got it, thank you!", 60 * 50)}}});
    out.push_back(json::object{
        {"id", 1045},
        {"subject", "Please add Paytm as a payment mode"},
        {"status", "answered"},
        {"category", "feature"},
        {"priority", ""},
        {"last_message", "We have noted it for the next update."},
        {"updated_at", json::js(ago(60 * 24 * 6))},
        {"messages",
         json::array{message(9007, "shop", nullptr,
                             "Many customers pay by Paytm. Can it be its own payment mode?",
                             60 * 24 * 7),
                     message(9008, "support", "Rahul", "We have noted it for the next update.",
                             60 * 24 * 6)}}});
    return out;
}

json::object listEntry(const json::object &t)
{
    json::object row = t;
    row.erase("messages");
    if (!row.contains("last_message")) {
        if (const json::array *msgs = json::arrayAt(t, "messages"); msgs && !msgs->empty())
            row["last_message"] = msgs->back().as_object().at("message");
    }
    return row;
}

QByteArray picture()
{
    QImage image(720, 480, QImage::Format_RGB32);
    image.fill(QColor(0xFFF4F6FC));
    QPainter p(&image);
    p.fillRect(QRect(0, 0, 720, 64), QColor(0xFF0A1A44));
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(24);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(24, 0, 680, 64), Qt::AlignVCenter, QStringLiteral("New Bill"));
    p.setPen(QColor(0xFF15203B));
    f.setPixelSize(20);
    p.setFont(f);
    p.drawText(QRect(24, 100, 680, 40), Qt::AlignVCenter, QStringLiteral("IMEI 356789104512347"));
    p.drawText(QRect(24, 150, 680, 40), Qt::AlignVCenter, QStringLiteral("IMEI 356789104512347"));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray pdf()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter p(&writer);
    QFont f = p.font();
    f.setPointSize(18);
    p.setFont(f);
    p.drawText(QRect(0, 0, writer.width(), 800), Qt::AlignCenter,
               QStringLiteral("TAX INVOICE SM/25-26/0142"));
    p.end();
    return bytes;
}

json::object *find(Desk &desk, const QString &id)
{
    for (json::value &t : desk.tickets)
        if (json::text(t.as_object().at("id")) == id)
            return &t.as_object();
    return nullptr;
}

json::value partsMessage(const fake::Request &r, int id, json::object *attachment)
{
    QString text;
    for (const fake::Part &part : r.parts()) {
        if (part.name == QLatin1String("message"))
            text = QString::fromUtf8(part.body);
        if (part.name == QLatin1String("attachment") && attachment)
            *attachment = json::object{{"name", json::js(part.fileName)}};
    }
    return json::object{{"id", id},
                        {"from", "shop"},
                        {"author", nullptr},
                        {"message", json::js(text)},
                        {"created_at", json::js(ago(0))}};
}

const demo::Registrar supportDesk(40, [](fake::FakeServer &server) {
    auto desk = std::make_shared<Desk>();
    desk->tickets = seed();

    server.on("GET", "/tickets", [desk](const fake::Request &r) {
        const QString status = r.queryValue(QStringLiteral("status"));
        json::array rows;
        for (const json::value &t : desk->tickets)
            if (status.isEmpty() || common::str(t.as_object(), "status") == status)
                rows.push_back(listEntry(t.as_object()));
        return fake::Reply::json(
            json::object{{"data", rows}, {"current_page", 1}, {"last_page", 1}});
    });
    server.on("GET", "/tickets/*", [desk](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        if (json::object *t = find(*desk, id))
            return fake::Reply::json(json::object{{"data", *t}});
        return fake::Reply::error(404, QStringLiteral("Ticket not found."));
    });
    server.on("POST", "/tickets", [desk](const fake::Request &r) {
        json::object ticket{{"id", desk->nextTicket},
                            {"number", json::js(QStringLiteral("VS-%1").arg(desk->nextTicket))},
                            {"status", "open"},
                            {"updated_at", json::js(ago(0))}};
        ++desk->nextTicket;
        QString subject, message;
        json::object attachment;
        for (const fake::Part &part : r.parts()) {
            const QString value = QString::fromUtf8(part.body);
            if (part.name == QLatin1String("subject"))
                subject = value;
            else if (part.name == QLatin1String("category") ||
                     part.name == QLatin1String("priority"))
                ticket[json::ss(part.name)] = json::js(value);
            else if (part.name == QLatin1String("message"))
                message = value;
            else if (part.name == QLatin1String("attachment"))
                attachment = json::object{{"name", json::js(part.fileName)}};
        }
        if (subject.trimmed().isEmpty())
            return fake::Reply::json(
                json::object{{"message", "The subject field is required."},
                             {"errors", json::object{{"subject", json::array{"Enter a subject"}}}}},
                422);
        ticket["subject"] = json::js(subject);
        json::object first{{"id", desk->nextMessage++},
                           {"from", "shop"},
                           {"author", nullptr},
                           {"message", json::js(message)},
                           {"created_at", json::js(ago(0))}};
        if (!attachment.empty())
            first["attachment"] = attachment;
        ticket["messages"] = json::array{first};
        desk->tickets.insert(desk->tickets.begin(), ticket);
        return fake::Reply::json(json::object{{"data", ticket}}, 201);
    });
    server.on("POST", "/tickets/*", [desk](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        const QString action = r.path.section(u'/', 3, 3);
        json::object *t = find(*desk, id);
        if (!t)
            return fake::Reply::error(404, QStringLiteral("Ticket not found."));
        if (action == QLatin1String("close")) {
            (*t)["status"] = "closed";
            (*t)["awaiting"] = nullptr;
            return fake::Reply::json(json::object{{"message", "Ticket closed"}});
        }
        if (action == QLatin1String("reply")) {
            json::object attachment;
            json::value m = partsMessage(r, desk->nextMessage++, &attachment);
            if (!attachment.empty())
                m.as_object()["attachment"] = attachment;
            (*t)["messages"].as_array().push_back(m);
            (*t)["status"] = "open";
            (*t)["awaiting"] = nullptr;
            (*t)["updated_at"] = json::js(ago(0));
            return fake::Reply::json(json::object{{"data", m}}, 201);
        }
        return fake::Reply::error(404, QStringLiteral("Not found."));
    });
    server.on("GET", "/ticket-files/*", [desk](const fake::Request &r) {
        const QString id = r.path.section(u'/', 2, 2);
        for (const json::value &t : desk->tickets)
            for (const json::value &m : t.as_object().at("messages").as_array()) {
                if (json::text(m.as_object().at("id")) != id)
                    continue;
                const json::object *file = json::objectAt(m, "attachment");
                const QString name = file ? common::str(*file, "name") : QString();
                if (name.toLower().endsWith(QLatin1String(".pdf")))
                    return fake::Reply::raw(200, pdf(), "application/pdf");
                return fake::Reply::raw(200, picture(), "image/png");
            }
        return fake::Reply::raw(404, "Not found", "text/plain");
    });
});

} // namespace
