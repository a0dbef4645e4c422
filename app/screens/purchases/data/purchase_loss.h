#pragma once
// What leaving the purchase form would lose of the bill being entered: "The 2 lines, 1,000 IMEIs,
// the supplier and the bill number you typed will be lost." A bill as it opens (`opened`: no
// line, no supplier, no bill number, no discount or payment, the day's date) loses nothing: "".

#include "screens/purchases/data/purchase_bill.h"

#include <QString>

namespace purchases {

QString purchaseLoss(const PurchaseBill &bill, const PurchaseBill &opened = PurchaseBill());

} // namespace purchases
