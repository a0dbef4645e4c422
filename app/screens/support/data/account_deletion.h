#pragma once
// The account-deletion request as plain data: the request body, the words of the warning for
// the owner and for a staff member, and the message shown once the server has answered.

#include "base/json.h"

#include <QString>

namespace support {

// POST /account/delete: "confirm" true, then "reason" (trimmed) only when it is not empty.
json::object deletionBody(const QString &reason);

// The server's "message" when the reply is a map that has one (not null), else
// "Your account deletion request has been received."
QString deletionMessage(const json::value &reply);

// The warning box: the owner's title carries the shop's name after a dash when it has one.
QString deletionTitle(bool owner, const QString &shopName);
QString deletionText(bool owner);

// The reason's most characters.
inline constexpr int reasonLimit = 500;

} // namespace support
