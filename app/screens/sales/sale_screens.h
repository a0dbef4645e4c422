#pragma once
// The counter and the invoice open each other: a saved bill shows its invoice, and the
// invoice's "New Bill" starts a new one. Each reaches the other through here, so neither
// screen's code depends on the other's.

#include "base/json.h"

class QWidget;

namespace sales {

// A new PosScreen.
QWidget *newBillScreen();
// An InvoiceScreen of the sale with the id; justCreated shows the "Bill created" banner.
QWidget *invoiceScreen(const json::value &id, bool justCreated);

} // namespace sales
