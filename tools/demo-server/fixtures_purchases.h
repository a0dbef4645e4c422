#pragma once
// One shop's purchase bills: what each brought into its stock (fixtures_stock.h), the supplier,
// the totals and what was paid.

#include "base/json.h"

#include <QString>
#include <vector>

namespace demo::purchases {

// Every purchase bill of the shop, newest first, as GET /purchases/{id} answers (without the
// envelope).
std::vector<json::object> all(const QString &shop);
// A supplier's purchase bills as GET /purchases lists them, newest first.
json::array ofSupplier(const QString &shop, qint64 supplierId);
// The purchase as a phone's record carries it: the bill's id, number, date and supplier, and
// the rate of the phone; empty when the shop has no such bill.
json::object forPhone(const QString &shop, qint64 billId, double rate);

} // namespace demo::purchases
