// The account pages: each shop's settings (GET and multipart POST /settings, with the checks
// the server makes and an uploaded logo served back), the notifications with their read state
// and unread count, and the account-deletion request.

#include "fixtures.h"
#include "fixtures_gstin.h"
#include "fixtures_shops.h"
#include "net/api.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <vector>

namespace {

// Wraps a field-to-messages object in the 422 validation reply. Every failed check in this file
// shares the one fixed top-level message.
fake::Reply invalid(const json::object &errors)
{
    return fake::Reply::json(
        json::object{{"message", "The given data was invalid."}, {"errors", errors}}, 422);
}

// ---- Settings ----

struct Upload {
    QByteArray body;
    // The content type the client sent with the part. An empty type is served as image/png.
    QByteArray type;
};

// In-memory store of uploaded logos, keyed by their generated file name. The static map lasts as
// long as the process, so a saved logo_url can be fetched for the rest of the run but not after a
// restart.
QHash<QString, Upload> &uploads()
{
    static QHash<QString, Upload> files;
    return files;
}

QString fileUrl(const fake::FakeServer &server, const QString &name)
{
    return server.url().toString() + QLatin1String(api::basePath) + QStringLiteral("/files/") +
           name;
}

// Answers 401 when profileOf finds no record for the request's shop key. Otherwise it returns the
// shop's current record, including any earlier POST /settings changes.
fake::Reply getSettings(const fake::Request &r)
{
    const std::optional<json::object> shop = demo::profileOf(demo::shopKey(r));
    if (!shop)
        return fake::Reply::error(401, QStringLiteral("Unauthenticated."));
    return fake::Reply::json(json::object{{"data", *shop}});
}

// Returns a field-to-messages object, where an empty object means the form passed. A required
// field fails only when it is absent or exactly empty, so whitespace passes here, unlike
// registration, which trims. Pincode, email and alt_mobile are checked only when they are sent
// non-empty.
json::object checkSettings(const QHash<QString, QString> &f)
{
    json::object errors;
    const std::pair<const char *, const char *> required[] = {
        {"shop_name", "The shop name field is required."},
        {"owner_name", "The owner name field is required."},
        {"address", "The address field is required."},
        {"city", "The city field is required."},
        {"state_code", "Please choose the state."}};
    for (const auto &[key, message] : required)
        if (f.value(QString::fromLatin1(key)).isEmpty())
            errors[key] = json::array{message};
    const QString gstin = f.value(QStringLiteral("gstin"));
    const QString state = f.value(QStringLiteral("state_code"));
    // gstin::judge weighs the GSTIN against the chosen state. A non-empty message is a refusal,
    // filed under state_code when atState is set and under gstin otherwise.
    if (const gstin::Refusal wrong = gstin::judge(gstin, state); !wrong.message.isEmpty())
        errors[wrong.atState ? "state_code" : "gstin"] = json::array{json::js(wrong.message)};
    static const QRegularExpression pin(QStringLiteral("^\\d{6}$"));
    const QString pincode = f.value(QStringLiteral("pincode"));
    if (!pincode.isEmpty() && !pin.match(pincode).hasMatch())
        errors["pincode"] = json::array{"The pincode must be 6 digits."};
    static const QRegularExpression mail(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString email = f.value(QStringLiteral("email"));
    if (!email.isEmpty() && !mail.match(email).hasMatch())
        errors["email"] = json::array{"The email must be a valid email address."};
    // Ten digits starting with 6 to 9: "9876543210" passes and "5876543210" fails.
    static const QRegularExpression mobile(QStringLiteral("^[6-9]\\d{9}$"));
    const QString alt = f.value(QStringLiteral("alt_mobile"));
    if (!alt.isEmpty() && !mobile.match(alt).hasMatch())
        errors["alt_mobile"] = json::array{"Enter a valid 10-digit mobile number."};
    return errors;
}

// Reads the multipart form, validates it, merges it into the caller's shop record and stores any
// logo under a new file name.
fake::Reply postSettings(const fake::FakeServer &server, const fake::Request &r)
{
    QHash<QString, QString> fields;
    // Points into parts, which lives until the function returns, so the pointer stays valid
    // through the upload store below. If several logo file parts arrive, the last one wins.
    const fake::Part *logo = nullptr;
    const QList<fake::Part> parts = r.parts();
    for (const fake::Part &p : parts) {
        // Only a file part named logo is kept. Other file parts are dropped, and only non-file
        // parts become text fields.
        if (p.name == QLatin1String("logo") && !p.fileName.isEmpty())
            logo = &p;
        else if (p.fileName.isEmpty())
            fields.insert(p.name, QString::fromUtf8(p.body));
    }
    json::object errors = checkSettings(fields);
    // The limit is 2 * 1024 * 1024 = 2097152 bytes. It is checked together with the field checks,
    // so a single 422 lists every problem.
    if (logo && logo->body.size() > 2 * 1024 * 1024)
        errors["logo"] = json::array{"The logo must not be larger than 2 MB."};
    if (!errors.empty())
        return invalid(errors);

    // Validation runs before the shop lookup, so an invalid form sent without a known key gets 422
    // rather than 401.
    const QString key = demo::shopKey(r);
    const std::optional<json::object> profile = demo::profileOf(key);
    if (!profile)
        return fake::Reply::error(401, QStringLiteral("Unauthenticated."));
    json::object shop = *profile;
    // Every text field sent is written into the record, including names the checks don't know.
    // Fields left out of the form keep their stored values.
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        if (it.key() != QLatin1String("remove_logo"))
            shop[json::ss(it.key())] = json::js(it.value());
    }
    // Removal is applied before the upload, so a request that both removes and uploads ends with
    // the new logo.
    if (fields.value(QStringLiteral("remove_logo")) == QLatin1String("1"))
        shop["logo_url"] = "";
    if (logo) {
        // One counter serves every shop and request, so names never repeat. A first upload of
        // "Logo.PNG" becomes logo-1.png, and the next upload gets logo-2 with its own extension.
        static int uploaded = 0;
        const QString ext = logo->fileName.section(u'.', -1).toLower();
        const QString name = QStringLiteral("logo-%1.%2").arg(++uploaded).arg(ext);
        uploads().insert(name, Upload{logo->body, logo->contentType});
        shop["logo_url"] = json::js(fileUrl(server, name));
    }
    demo::saveProfile(key, shop);
    // The record is re-read after saveProfile, so the reply shows what a later GET /settings or
    // GET /me will answer.
    return fake::Reply::json(
        json::object{{"message", "Settings updated"}, {"data", *demo::profileOf(key)}});
}

// ---- Notifications ----

// A festive banner for the offer notification, drawn by the client from vector graphics.
const char *const kOfferBanner =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 720 280" width="720" height="280">)"
    R"(<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">)"
    R"(<stop offset="0" stop-color="#F97316"/><stop offset="1" stop-color="#B91C1C"/>)"
    R"svg(</linearGradient></defs><rect width="720" height="280" fill="url(#g)"/>)svg"
    R"(<circle cx="620" cy="60" r="90" fill="#FBBF24" opacity="0.35"/>)"
    R"(<circle cx="90" cy="250" r="70" fill="#FDE68A" opacity="0.25"/>)"
    R"(<text x="48" y="120" font-family="Noto Sans" font-size="54" font-weight="800" )"
    R"(fill="#FFFFFF">Diwali Offer</text>)"
    R"(<text x="50" y="176" font-family="Noto Sans" font-size="28" fill="#FFF7ED">)"
    R"(3 months of free SMS bills</text>)"
    R"(<text x="50" y="224" font-family="Noto Sans" font-size="22" fill="#FED7AA">)"
    R"(Till 15 November</text></svg>)";

struct Note {
    int id;
    const char *type;
    const char *title;
    const char *body;
    // The age is measured from the moment of each listing, so a note keeps the same apparent age
    // however long the server runs.
    int hoursAgo;
    bool read;
    // Passed through unchanged as the record's data object, for example a ticket_id or a link.
    json::object data;
    bool banner = false;
};

// The list is static, and the mark-read routes change its read flags in place, so read state lasts
// for the process run. Ids are unique and start at 1, which lets markRead use 0 to mean a
// malformed path.
std::vector<Note> &notes()
{
    static std::vector<Note> list = {
        {1, "ticket_reply", "Reply on ticket #1042",
         "Our team answered: the GST summary export now includes the HSN-wise table. Tap to read "
         "the full reply.",
         2, false, json::object{{"ticket_id", 1042}}},
        {2, "low_stock", "Low stock: Redmi Note 13 5G (8GB/256GB)",
         "Only 1 left, alert level 2. Restock before the weekend rush.", 5, false,
         json::object{{"product_id", 12}}},
        {3, "offer", "Diwali offer: 3 months of free SMS bills",
         "Send bill links to customers by SMS at no cost till 15 November.", 27, false,
         json::object{{"link", "https://velmora.in/offers/diwali"}}, true},
        {4, "welcome", "Welcome to Velmora, Sai Mobiles!",
         "Add your stock with a purchase bill, then make your first GST bill with F2.", 24 * 12,
         true, json::object{{"link", "https://velmora.in/getting-started"}}},
        {5, "announcement", "Scheduled maintenance on Sunday",
         "Billing stays available. Reports may be slow between 2 and 3 AM.", 24 * 19, true,
         json::object{}},
        {6, "ticket_reply", "Ticket #1031 closed",
         "We closed your ticket about the thermal printer margin. Reply to open it again.", 24 * 25,
         true, json::object{{"ticket_id", 1031}}},
        {7, "low_stock", "Low stock: boAt Airdopes 141", "2 left, alert level 3.", 24 * 31, true,
         json::object{}},
        {8, "announcement", "Need help setting up?",
         "Call our onboarding team, Monday to Saturday, 10 AM to 7 PM.", 24 * 40, true,
         json::object{{"link", "tel:+919000000001"}}},
    };
    return list;
}

// Counted from the list on every call, so it reflects any marks already made. It starts at 3,
// because notes 1 to 3 are unread.
int unreadCount()
{
    int n = 0;
    for (const Note &note : notes())
        n += note.read ? 0 : 1;
    return n;
}

// created is now minus hoursAgo hours minus 17 minutes: hoursAgo 2 gives 2 h 17 min ago. read_at
// is 10 minutes after created, or null for unread notes. Both are recomputed on every call.
json::object toRecord(const fake::FakeServer &server, const Note &n)
{
    const QDateTime created =
        QDateTime::currentDateTimeUtc().addSecs(-qint64(n.hoursAgo) * 3600 - 17 * 60);
    json::object r{
        {"id", n.id},
        {"type", n.type},
        {"title", n.title},
        {"body", n.body},
        {"read", n.read},
        {"read_at", n.read ? json::value(json::js(created.addSecs(600).toString(Qt::ISODate)))
                           : json::value(nullptr)},
        {"created_at", json::js(created.toString(Qt::ISODate))},
        {"data", n.data}};
    if (n.banner)
        r["image"] = json::js(fileUrl(server, QStringLiteral("diwali-offer.svg")));
    return r;
}

// Filters first and pages second, so page numbers count only the notes that are kept.
fake::Reply listNotes(const fake::FakeServer &server, const fake::Request &r)
{
    const bool unreadOnly = r.queryValue(QStringLiteral("unread")) == QLatin1String("1");
    json::array rows;
    for (const Note &n : notes())
        if (!unreadOnly || !n.read)
            rows.push_back(toRecord(server, n));
    constexpr int perPage = 6;
    // A missing or non-numeric page gives toInt 0, which is raised to 1.
    const int page = std::max(1, r.queryValue(QStringLiteral("page")).toInt());
    // Ceiling division: 8 notes give (8 + 5) / 6 = 2 pages. An empty result still reports one
    // page.
    const int last = std::max(1, int((rows.size() + perPage - 1) / perPage));
    json::array slice;
    // Page 2 of 8 notes covers indices 6 and 7. A page past the last yields an empty slice but
    // still echoes the requested page number.
    for (std::size_t i = std::size_t(page - 1) * perPage;
         i < rows.size() && i < std::size_t(page) * perPage; ++i)
        slice.push_back(rows[i]);
    return fake::Reply::json(
        json::object{{"data", slice}, {"current_page", page}, {"last_page", last}});
}

fake::Reply markRead(const fake::Request &r)
{
    // "/notifications/<id>/read"
    const QStringList segments = r.path.split(u'/', Qt::SkipEmptyParts);
    // "/notifications/4/read" splits into notifications, 4, read, which gives id 4. Any other
    // shape, or a non-numeric id, gives 0, which no note has, so the reply is 404.
    const int id = segments.size() == 3 ? segments.at(1).toInt() : 0;
    for (Note &n : notes()) {
        if (n.id == id) {
            n.read = true;
            return fake::Reply::json(json::object{{"message", "Marked as read"}});
        }
    }
    return fake::Reply::error(404, QStringLiteral("Notification not found."));
}

// The handlers capture the server by reference, so the server must outlive the routes installed on
// it.
const demo::Registrar account(7, [](fake::FakeServer &server) {
    server.on("GET", "/settings", getSettings);
    server.on("POST", "/settings",
              [&server](const fake::Request &r) { return postSettings(server, r); });
    server.on("GET", "/files/*", [](const fake::Request &r) {
        // Takes everything from the third '/'-section onward: "/files/logo-1.png" gives
        // "logo-1.png". The banner name is served from the constant rather than from the uploads
        // map.
        const QString name = r.path.section(u'/', 2);
        if (name == QLatin1String("diwali-offer.svg"))
            return fake::Reply::raw(200, QByteArray(kOfferBanner), "image/svg+xml");
        const auto it = uploads().constFind(name);
        if (it == uploads().cend())
            return fake::Reply::error(404, QStringLiteral("File not found."));
        return fake::Reply::raw(200, it->body,
                                it->type.isEmpty() ? QByteArray("image/png") : it->type);
    });

    server.on("GET", "/notifications",
              [&server](const fake::Request &r) { return listNotes(server, r); });
    server.on("GET", "/notifications/unread-count", [](const fake::Request &) {
        return fake::Reply::json(json::object{{"count", unreadCount()}});
    });
    // read-all is matched inside the wildcard handler and marks every note. Any other path falls
    // through to markRead.
    server.on("POST", "/notifications/*", [](const fake::Request &r) {
        if (r.path == QLatin1String("/notifications/read-all")) {
            for (Note &n : notes())
                n.read = true;
            return fake::Reply::json(json::object{{"message", "All notifications marked read"}});
        }
        return markRead(r);
    });

    // confirm must be the JSON boolean true; the string "true" or the number 1 gets a 422. A
    // confirmed request only answers with a message and changes no stored state.
    server.on("POST", "/account/delete", [](const fake::Request &r) {
        const json::object &body = r.object();
        const json::value *confirm = json::at(body, "confirm");
        if (!confirm || !confirm->is_bool() || !confirm->get_bool())
            return invalid(json::object{{"confirm", json::array{"Please confirm the deletion."}}});
        return fake::Reply::json(json::object{
            {"message", "Your account deletion request has been received. Your data will be "
                        "removed within 30 days."}});
    });
});

} // namespace
