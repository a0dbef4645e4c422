#pragma once
// The desktop table of purchase bills: Bill No, Date, Supplier, Items, Amount, Balance.

#include "base/table_columns.h"

namespace purchases {

const table::Columns &listColumns();

} // namespace purchases
