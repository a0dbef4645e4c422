#pragma once
// The demo shop's phones by IMEI (GET /stock/imeis) and the purchase bills they came in on, as
// the supplier's page lists them.

#include "base/json.h"

namespace demo::trace {

// A supplier's purchase bills as GET /purchases lists them, newest first.
json::array supplierPurchases(int supplierId);
// The sum of those bills' totals.
double supplierPurchased(int supplierId);

} // namespace demo::trace
