#pragma once
// Private to the invoice detail (InvoiceScreen): the customer of a bill (or "Walk-in
// customer"): initials, name, mobile, GSTIN, address and state, and call and chat buttons
// when there is a mobile.

#include "base/json.h"

class QWidget;

namespace invoice_detail {

QWidget *customerCard(const json::object &customer);

} // namespace invoice_detail
