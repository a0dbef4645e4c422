#pragma once
// What a customer's or supplier's page says about the money: the party's bills and how much is
// owed. The server's balance_due wins when it sends one; otherwise the figure is worked out
// from the bills (and, for a supplier, the opening balance). Widget-free.

#include "base/format.h"
#include "base/json.h"

#include <QList>
#include <optional>

namespace parties {

struct PartyFigures {
    // The maps of the party's purchases, else sales, else bills, in order; each a copy that
    // carries the party's name as supplier_name / customer_name unless it has its own.
    QList<json::object> bills;
    double billed = 0;    // sum of the bills' total (else grand_total)
    double billDues = 0;  // sum of the bills' due (else balance_due)
    double opening = 0;   // opening_balance
    double purchased = 0; // purchased when above 0, else billed
    double due = 0;       // owed now
    double paid = 0;      // what was paid of it, never below 0
    double firstStat = 0; // suppliers: purchased; customers: billed
    // Judged as shown: a due of 0.004 is ₹0.00, nothing owed.
    bool settled() const { return !common::aboveZero(due); }
};

// The party of a detail reply: its "data" when that is a map, else the reply when it is one.
json::object partyOf(const json::value &reply);

PartyFigures figuresOf(const json::object &party, bool supplier);

} // namespace parties
