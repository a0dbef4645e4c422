#pragma once
// What leaving the counter would lose of the bill being made: "The 3 lines and the customer you
// typed will be lost." A bill as it opens (`opened`: no line, no customer, no payment, no
// discount, no old phone taken in, the day's date, prices with GST) loses nothing: "".

#include "screens/sales/data/pos_model.h"

#include <QString>

namespace sales {

QString billLoss(const Bill &bill, const Bill &opened = Bill());

} // namespace sales
