#pragma once
// Private to the invoice detail (InvoiceScreen): one line of a bill: brand badge or icon,
// title, chips (IMEI, quantity × rate, discount, returned), the line's GST split, its amount
// and, for a phone line shown to the owner, a menu with "Replace phone".

#include "base/json.h"

#include <functional>

class QWidget;

namespace invoice_detail {

// replace: called with the item when "Replace phone" is chosen.
QWidget *itemTile(const json::object &item, int index,
                  std::function<void(const json::object &)> replace);

} // namespace invoice_detail
