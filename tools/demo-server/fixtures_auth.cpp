// Sign-in by mobile number and code, shop registration, and the information pages.
//
// The demo number 9876543210 with the code 123456 signs in to the demo shop. Any other valid
// number with 123456 goes on to registration, once; a registered number signs in to its own
// shop, which starts empty.

#include "fixtures.h"
#include "fixtures_gstin.h"
#include "fixtures_shops.h"

#include <QRegularExpression>

namespace {

// Ten digits whose first is 6 to 9: "9123456789" passes, while "0123456789" and a 9-digit number
// fail.
bool validMobile(const QString &m)
{
    static const QRegularExpression re(QStringLiteral("^[6-9]\\d{9}$"));
    return re.match(m).hasMatch();
}

// A missing key or a JSON null yields an empty string, so the checks treat it as absent. Any other
// value goes through json::text.
QString textAt(const json::object &body, std::string_view key)
{
    const json::value *v = json::at(body, key);
    return v && !v->is_null() ? json::text(*v) : QString();
}

// Unlike the account file's helper, the top-level message here is chosen by each caller.
fake::Reply invalid(const QString &message, const json::object &errors)
{
    return fake::Reply::json(json::object{{"message", json::js(message)}, {"errors", errors}}, 422);
}

json::array list(const char *message)
{
    return json::array{message};
}

// Only validates the number; nothing is sent and no code is stored. verifyOtp accepts the fixed
// demo code for any valid number, and resend_after tells the client to wait 30 before asking
// again.
fake::Reply sendOtp(const fake::Request &r)
{
    const QString mobile = textAt(r.object(), "mobile");
    if (!validMobile(mobile))
        return invalid(QStringLiteral("The mobile number is invalid."),
                       {{"mobile", list("Enter a valid 10-digit mobile number")}});
    return fake::Reply::json(
        json::object{{"message", json::js(QStringLiteral("OTP sent to +91 %1").arg(mobile))},
                     {"resend_after", 30}});
}

fake::Reply verifyOtp(const fake::Request &r)
{
    const json::object &body = r.object();
    const QString mobile = textAt(body, "mobile");
    const QString otp = textAt(body, "otp");
    if (!validMobile(mobile))
        return invalid(QStringLiteral("The mobile number is invalid."),
                       {{"mobile", list("Enter a valid 10-digit mobile number")}});
    // The code is checked after the number, so a request with both wrong reports only the mobile
    // error.
    if (otp != QLatin1String(demo::demoCode))
        return invalid(QStringLiteral("The OTP is incorrect."),
                       {{"otp", list("Incorrect code. Check the SMS and try again.")}});
    QString token;
    // The demo number always gets the fixed demo token. Any other number gets its token from
    // tokenOfMobile, and an empty token means the number has no shop yet, which leads to
    // registration.
    if (mobile == QLatin1String(demo::demoMobile))
        token = QString::fromLatin1(demo::demoToken);
    else
        token = demo::tokenOfMobile(mobile);
    if (!token.isEmpty())
        return fake::Reply::json(
            json::object{{"status", "logged_in"},
                         {"token", json::js(token)},
                         {"role", "owner"},
                         {"staff", nullptr},
                         {"shop", json::object{{"data", *demo::profileOf(token)}}}});
    // The registration token is "reg-" followed by the number, for example reg-9123456789.
    // registerShop recovers the number from it, so no state is kept between the two calls.
    return fake::Reply::json(
        json::object{{"status", "registration_required"},
                     {"registration_token", json::js(QStringLiteral("reg-") + mobile)},
                     {"message", "Verified. Create your shop to continue."}});
}

// Reads only the text parts of the multipart form. It checks the token, the fields and the GSTIN,
// refuses numbers that already have a shop, and then creates a new shop through
// demo::registerShop.
fake::Reply registerShop(const fake::Request &r)
{
    QHash<QString, QString> fields;
    for (const fake::Part &p : r.parts()) {
        if (p.fileName.isEmpty())
            fields.insert(p.name, QString::fromUtf8(p.body));
    }
    // Only the "reg-" prefix is checked, so any token of that shape passes this step.
    if (!fields.value(QStringLiteral("registration_token")).startsWith(QLatin1String("reg-")))
        return invalid(
            QStringLiteral("Your verification has expired."),
            {{"registration_token", list("Verification expired. Go back and request a new OTP.")}});
    json::object errors;
    const std::pair<const char *, const char *> required[] = {
        {"shop_name", "Enter the shop name."},     {"owner_name", "Enter the owner's name."},
        {"address", "Enter the shop address."},    {"city", "Enter the city."},
        {"pincode", "Enter the 6-digit pincode."}, {"state_code", "Choose the state."}};
    for (const auto &[key, message] : required) {
        // Trimming means a whitespace-only value counts as missing here.
        if (fields.value(QString::fromLatin1(key)).trimmed().isEmpty())
            errors[key] = list(message);
    }
    const QString pincode = fields.value(QStringLiteral("pincode"));
    // The pattern is applied to the untrimmed value, so "12345" or a pincode with a leading space
    // fails with the 6-digit message.
    if (!pincode.isEmpty() &&
        !QRegularExpression(QStringLiteral("^\\d{6}$")).match(pincode).hasMatch())
        errors["pincode"] = list("The pincode must be 6 digits.");
    const QString gstin = fields.value(QStringLiteral("gstin"));
    const QString state = fields.value(QStringLiteral("state_code"));
    if (const gstin::Refusal wrong = gstin::judge(gstin, state); !wrong.message.isEmpty())
        errors[wrong.atState ? "state_code" : "gstin"] = json::array{json::js(wrong.message)};
    if (!errors.empty())
        return invalid(QStringLiteral("Please check the highlighted fields."), errors);

    // mid(4) strips the "reg-" prefix: "reg-9123456789" becomes "9123456789".
    const QString mobile = fields.value(QStringLiteral("registration_token")).mid(4);
    // The duplicate check runs only after field validation passes. It refuses the demo number and
    // any number tokenOfMobile already knows.
    if (mobile == QLatin1String(demo::demoMobile) || !demo::tokenOfMobile(mobile).isEmpty())
        return invalid(QStringLiteral("This mobile number already has a shop."),
                       {{"registration_token", list("This number already has a shop: sign in.")}});
    json::object shop{{"mobile", json::js(mobile)},
                      {"logo_url", ""}, // the demo keeps no uploaded files
                      {"invoice_prefix", "INV"}};
    // All nine keys are written even when not sent, as empty strings. alt_mobile and email are
    // stored here without any format check.
    for (const char *key : {"shop_name", "owner_name", "address", "city", "pincode", "state_code",
                            "alt_mobile", "email", "gstin"})
        shop[key] = json::js(fields.value(QString::fromLatin1(key)));
    // A shop of its own: its bills, customers and stock start empty.
    const QString token = demo::registerShop(mobile, shop);
    return fake::Reply::json(json::object{{"message", "Welcome to Velmora!"},
                                          {"token", json::js(token)},
                                          {"shop", *demo::profileOf(token)}});
}

// One information page: updated is sent as updated_at, and html is sent unchanged.
struct Page {
    const char *slug;
    const char *title;
    const char *updated;
    const char *html;
};

// The array order is the order GET /pages lists the pages in.
const Page kPages[] = {
    {"about", "About Velmora", "2025-01-06T10:00:00Z",
     "<p><b>Velmora</b> is billing and stock software made for mobile-phone shops in India. "
     "Make GST bills in seconds, track every handset by IMEI and know your profit every day.</p>"
     "<h3>Made for your counter</h3><ul><li>GST invoices with CGST / SGST / IGST</li>"
     "<li>IMEI-wise stock, purchases and returns</li><li>Staff logins and salary sheet</li></ul>"},
    {"terms", "Terms & conditions", "2025-01-10T09:30:00Z",
     "<p>These terms apply to every shop that uses Velmora on phone or desktop.</p>"
     "<h3>1. Your account</h3><p>You sign in with your mobile number and a one-time password. "
     "Keep your phone safe; anyone who receives your OTP can open your shop.</p>"
     "<h3>2. Your data</h3><p>Bills, stock and customer details belong to your shop. You may "
     "export or delete them at any time from <i>Settings</i>.</p>"
     "<h3>3. Fees</h3><p>Plans and prices are listed on "
     "<a href=\"https://velmora.in/pricing\">velmora.in/pricing</a>. GST at 18% applies.</p>"
     "<h3>4. Fair use</h3><p>Do not use Velmora to record stolen handsets or fake IMEIs.</p>"},
    {"privacy", "Privacy policy", "2024-12-18T12:00:00Z",
     "<p>We collect only what we need to run your shop's account.</p>"
     "<h3>What we store</h3><ul><li>Your mobile number, shop name, address and GSTIN</li>"
     "<li>Bills, purchases, stock and customer records you enter</li></ul>"
     "<h3>What we never do</h3><p>We never sell your data or your customers' numbers. "
     "We do not send marketing SMS to your customers.</p>"
     "<h3>Questions</h3><p>Write to <a href=\"mailto:privacy@velmora.in\">privacy@velmora.in</a>."
     "</p>"},
    {"refund-policy", "Refund policy", "2024-11-02T08:00:00Z",
     "<p>Unhappy within 7 days of your first payment? Ask for a full refund, no questions "
     "asked.</p><p>Refunds reach your UPI or bank account within 5 working days.</p>"},
    {"contact", "Contact us", "2025-01-02T11:15:00Z",
     "<p>We are here Monday to Saturday, 9:30 am to 7:00 pm IST.</p>"
     "<h3>Call or WhatsApp</h3><p><a href=\"tel:+919000000001\">+91 90000 00001</a></p>"
     "<h3>Email</h3><p><a href=\"mailto:help@velmora.in\">help@velmora.in</a></p>"
     "<h3>Office</h3><p>Velmora Software, 4th floor, Baner Road, Pune 411045</p>"},
    {"faq", "Frequently asked questions", "2025-01-08T10:30:00Z",
     "<h3>How do I bill a phone by its IMEI?</h3><p>Open <i>New Bill</i>, scan the box or type "
     "the 15-digit IMEI in the search, and the phone is added with its price.</p>"
     "<h3>Can I give a discount on the whole bill?</h3><p>Yes. Enter it in rupees or as a "
     "percentage under <i>Bill discount</i>; it is shared across the items before GST.</p>"
     "<h3>How do I take back a phone?</h3><p>Open the bill and press <i>Return</i>. The phone "
     "goes back into stock and a credit note is made for the GST return.</p>"
     "<h3>Where do I file my GST numbers from?</h3><p><i>Reports</i> &rarr; <i>GST Summary</i> "
     "shows the output tax, credit notes and input tax of the period, by rate and by HSN "
     "code.</p>"
     "<h3>Can my staff see my profit?</h3><p>No. Staff logins bill and check stock; reports, "
     "purchases and expenses are the owner's alone.</p>"},
};

const demo::Registrar auth(10, [](fake::FakeServer &server) {
    server.on("POST", "/auth/send-otp", sendOtp);
    server.on("POST", "/auth/verify-otp", verifyOtp);
    server.on("POST", "/auth/register", registerShop);
    // The index carries only slug and title. A client fetches a page's body by its slug.
    server.on("GET", "/pages", [](const fake::Request &) {
        json::array data;
        for (const Page &p : kPages)
            data.push_back(json::object{{"slug", p.slug}, {"title", p.title}});
        return fake::Reply::json(json::object{{"data", data}});
    });
    server.on("GET", "/pages/*", [](const fake::Request &r) {
        // "/pages/terms" gives the slug "terms". An unknown slug gets 404, and markdown and url
        // are always empty strings.
        const QString slug = r.path.section(u'/', 2);
        for (const Page &p : kPages) {
            if (slug == QLatin1String(p.slug))
                return fake::Reply::json(
                    json::object{{"data", json::object{{"slug", p.slug},
                                                       {"title", p.title},
                                                       {"updated_at", p.updated},
                                                       {"html", p.html},
                                                       {"markdown", ""},
                                                       {"url", ""}}}});
        }
        return fake::Reply::error(404, QStringLiteral("Page not found."));
    });
});

} // namespace
