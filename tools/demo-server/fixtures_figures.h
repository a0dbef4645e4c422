#pragma once
// The figures a request sends (amounts, rates, discounts, pieces, GST), read as a real server
// reads them before it stores anything: a figure no shop could send (text that is no number,
// NaN or infinity, a negative amount, more money than any input of the program takes, pieces
// that are not whole or more than any shelf holds) is refused with the message for its field,
// and a route that meets one answers 422 and keeps nothing.

#include "base/amount_limit.h"
#include "base/json.h"

#include <QString>
#include <QtGlobal>
#include <optional>
#include <string_view>

namespace demo::figures {

enum class Unit { Rupees, Pieces, Percent };

// What a figure may be.
struct Bounds {
    Unit unit = Unit::Rupees;
    double least = 0;
    bool aboveLeast = false; // the least itself is refused ("greater than 0")
    double most = common::mostRupees;
};

// A sum of money of 0 or more, a price above 0, a sum that may be below 0 (an opening balance
// the party owes the other way, a stock correction), pieces, and a percentage.
inline constexpr Bounds money{};
inline constexpr Bounds price{Unit::Rupees, 0, true};
inline constexpr Bounds signedMoney{Unit::Rupees, -common::mostRupees};
inline constexpr Bounds pieces{Unit::Pieces, 1, false, 100000};
inline constexpr Bounds signedPieces{Unit::Pieces, -100000, false, 100000};
inline constexpr Bounds percent{Unit::Percent, 0, false, 100};
// A discount's percentage, which the counter counts as 0 below 0 and as 100 above 100: any
// finite number, clamped where it is used.
inline constexpr Bounds clampedPercent{Unit::Percent, -1e15, false, 1e15};

// A figure read: its value, or why it is refused.
struct Figure {
    double value = 0;
    QString problem; // the message for the field; empty when the figure is taken
    explicit operator bool() const { return problem.isEmpty(); }
};

// Reads a sent figure, a number or numeric text, within its bounds. `what` names it in a
// message ("rate", "paid amount"). One absent, null or blank reads as `absent`, or is refused
// as required when there is none.
Figure read(const json::value *sent, const Bounds &bounds, const QString &what,
            std::optional<double> absent = 0.0);

// The record id a request names (a number or numeric text): 0, which no record has, for
// anything that is not a whole number a record could have, so that a huge or broken id finds
// nothing rather than wrapping round to another record's.
qint64 idOf(const json::value *sent);
inline qint64 idOf(const json::value &sent)
{
    return idOf(&sent);
}
inline qint64 idOf(const json::object &rec, std::string_view key)
{
    return idOf(json::at(rec, key));
}

} // namespace demo::figures
