#pragma once
// The most a money input takes (a rate, an amount, a discount, a payment, an opening balance, a
// salary): ₹99,99,99,999.99, far above any bill of a phone shop. A code scanned into an amount by
// mistake (an IMEI is fifteen digits) is refused, not taken as a price.

#include <QString>

namespace common {

inline constexpr double mostRupees = 999999999.99;

// What an amount above it answers.
inline QString aboveMostRupees()
{
    return QStringLiteral("Enter at most ₹99,99,99,999.99");
}

} // namespace common
