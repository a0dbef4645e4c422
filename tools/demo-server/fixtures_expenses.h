#pragma once
// One shop's expenses, as GET /expenses lists them.

#include "base/json.h"

#include <QString>
#include <vector>

namespace demo::expenses {

// Every expense of the shop, newest first.
std::vector<json::object> all(const QString &shop);

} // namespace demo::expenses
