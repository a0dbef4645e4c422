#pragma once
// What leaving the purchase form would lose of the bill being entered: "The 2 lines, 1,000 IMEIs,
// the supplier and the bill number you typed will be lost." A bill as it opens (no line, no
// supplier, no bill number, no discount or payment) loses nothing: "".

#include "screens/purchases/data/purchase_bill.h"

#include <QString>

namespace purchases {

QString purchaseLoss(const PurchaseBill &bill);

} // namespace purchases
