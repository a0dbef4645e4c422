#pragma once
// The replies of the three sign-in endpoints (send a code, verify it, register a shop), read
// leniently: the server has sent numbers as text, roles as numbers and shops bare or wrapped.

#include "base/json.h"

#include <QString>
#include <optional>

struct AuthResult {
    QString status; // "logged_in" for a known number
    QString token;  // bearer token (trimmed); empty when the reply carries none
    QString role;   // "owner" when absent or empty
    std::optional<json::object> staff;
    json::value shop;          // the shop record as sent (bare or in "data")
    QString registrationToken; // for a new number
    QString message;           // the server's own words, "" when none

    static AuthResult read(const json::value &reply);
    bool loggedIn() const { return status == QLatin1String("logged_in"); }

    // The send reply's notice: its "message", else "OTP sent".
    static QString sentMessage(const json::value &reply);
    // Seconds until a resend is offered: "resend_after", 60 when absent or null.
    static int resendAfter(const json::value &reply);
    // The countdown of a 429 answer: "retry_after" when the body is an object and it is above
    // 0, else nothing.
    static std::optional<int> retryAfter(const json::value &body);
    // Whole seconds from a lenient number, kept within what a countdown can show.
    static int seconds(const json::value &v);
};
