#include "screens/auth/data/auth_result.h"

#include "base/format.h"

#include <algorithm>
#include <cmath>

int AuthResult::seconds(const json::value &v)
{
    const double n = std::trunc(common::numOf(v));
    // A day is far beyond any sensible resend wait; it also keeps the cast defined.
    return int(std::clamp(n, -86400.0, 86400.0));
}

QString AuthResult::sentMessage(const json::value &reply)
{
    const json::value *m = json::at(reply, "message");
    const QString text = common::str(m);
    return text.isEmpty() ? QStringLiteral("OTP sent") : text;
}

int AuthResult::resendAfter(const json::value &reply)
{
    const json::value *v = json::at(reply, "resend_after");
    if (!v || v->is_null())
        return 60;
    return seconds(*v);
}

std::optional<int> AuthResult::retryAfter(const json::value &body)
{
    if (!body.is_object())
        return std::nullopt;
    const json::value *v = json::at(body, "retry_after");
    if (!v)
        return std::nullopt;
    const int n = seconds(*v);
    if (n <= 0)
        return std::nullopt;
    return n;
}

AuthResult AuthResult::read(const json::value &reply)
{
    AuthResult r;
    r.status = common::str(json::at(reply, "status"));
    // Only text can be a bearer token; an object or a flag here is a broken reply, not a token.
    // A line break or another control character would let the token write headers of its own
    // into every request: such a reply carries no usable token either.
    if (const json::value *token = json::at(reply, "token");
        token && (token->is_string() || token->is_number()))
        r.token = common::str(*token).trimmed();
    if (common::hasControlChars(r.token))
        r.token.clear();
    r.role = common::str(json::at(reply, "role"));
    if (r.role.isEmpty())
        r.role = QStringLiteral("owner");
    if (const json::object *staff = json::objectAt(reply, "staff"))
        r.staff = *staff;
    if (const json::value *shop = json::at(reply, "shop"))
        r.shop = *shop;
    r.registrationToken = common::str(json::at(reply, "registration_token"));
    r.message = common::str(json::at(reply, "message"));
    return r;
}
