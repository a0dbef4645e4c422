#pragma once
// One shop's customers and suppliers. The demo shop has its regulars; a shop registered in the
// run starts with none.

#include "base/json.h"

#include <QString>
#include <optional>

namespace demo::parties {

// A customer ("customers") or a supplier ("suppliers") of the shop by id; none when the shop
// has no such party.
std::optional<json::object> find(const QString &shop, const QString &kind, qint64 id);
// The customer of a bill: the shop's customer with the mobile number sent, else a new one. When
// `keep` is set, a new customer with a number is kept for the shop, as the real server keeps the
// customers it is sent; without it nothing changes.
json::value customerFor(const QString &shop, const json::object &sent, bool keep);

} // namespace demo::parties
