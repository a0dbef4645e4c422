#pragma once
// The stock of a shop at the counter: phones by IMEI and accessories by barcode. The demo shop
// has some; a shop registered in the run has none.

#include "base/json.h"

#include <QString>

namespace demo::stock {

// The shop's phones in stock, each as GET /lookup lists a phone.
json::array phonesInStock(const QString &shop);
// A phone leaves the stock (sold, or given as a replacement) or comes back (returned).
void sell(const QString &shop, int imeiId);
void restock(const QString &shop, int imeiId);

} // namespace demo::stock
