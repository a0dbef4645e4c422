#pragma once
// One shop's staff and what was paid to them.

#include "base/json.h"

#include <QDate>
#include <QString>
#include <optional>

namespace demo::staff {

// A member of the shop's staff by id, as GET /staff lists them; none when there is no such one.
std::optional<json::object> member(const QString &shop, qint64 id);
// What the shop paid its staff, salaries and advances, on the days from `from` to `to`.
double paidBetween(const QString &shop, const QDate &from, const QDate &to);

} // namespace demo::staff
