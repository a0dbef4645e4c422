#pragma once
// The desktop table of the customers and suppliers lists.

#include "base/table_columns.h"

namespace parties {

// Name, Mobile ("+91 " and the number), GSTIN, Address (the city when there is no address),
// Balance (owed amounts in red).
const table::Columns &listColumns();

} // namespace parties
