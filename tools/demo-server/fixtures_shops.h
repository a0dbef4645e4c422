#pragma once
// The shops the demo server knows: the demo shop (Sai Mobiles, with its stock and a history of
// bills) and every shop registered during the run, which starts with no data of its own.
// Requests are told apart by their bearer token.

#include "fake_server.h"

#include <QString>
#include <optional>

namespace demo {

// The shop a request speaks for: its bearer token, or the demo shop's when it carries none.
QString shopKey(const fake::Request &request);
bool isDemoShop(const QString &key);

// A shop registered with the mobile number; its token.
QString registerShop(const QString &mobile, json::object profile);
// The profile of a shop by its token: the demo shop's or a registered one; none for others.
std::optional<json::object> profileOf(const QString &key);
// The token of the shop registered with the mobile number; "" when none is.
QString tokenOfMobile(const QString &mobile);

} // namespace demo
