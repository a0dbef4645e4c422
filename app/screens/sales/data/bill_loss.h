#pragma once
// What leaving the counter would lose of the bill being made: "The 3 lines and the customer you
// typed will be lost." A bill as it opens (no line, no customer, no payment, no discount, no
// old phone taken in) loses nothing: "".

#include "screens/sales/data/pos_model.h"

#include <QString>

namespace sales {

QString billLoss(const Bill &bill);

} // namespace sales
