#pragma once
// A listed sale as the lists show it, and the desktop table of the sales list.

#include "base/json.h"
#include "base/table_columns.h"

#include <QString>

namespace sales {

// The customer name shown for a sale: the customer map's name (even when empty), else
// customer_name when not empty, else "Walk-in".
QString customerOf(const json::object &sale);
// The bill number shown for a sale: invoice_no, else number, else "#" and the id.
QString billNoOf(const json::object &sale);
// The customer's mobile: the customer map's mobile, else customer_mobile.
QString customerMobileOf(const json::object &sale);

// The sales list's table: Invoice No, Date, Customer (with the mobile under it), Status,
// Amount, Balance.
const table::Columns &listColumns();

} // namespace sales
