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
// The customer a bill is made out to: the one it was sent for, by the name, mobile, state code,
// GSTIN and address sent. A mobile the shop knows says only whether this is a customer it has:
// under the same name, or with no name sent, it is that customer (its id, and its own name,
// address and state where none was sent); under another name it is another buyer with that
// number (a firm billed on its buyer's phone), a new customer. Never is the bill given another
// buyer than the one sent, nor another state or GSTIN, on which its tax depends. When `keep` is
// set, the shop keeps what it learnt: a known customer gains what its record lacked, a new one
// with a number is added; without it nothing changes.
json::value customerFor(const QString &shop, const json::object &sent, bool keep);

} // namespace demo::parties
