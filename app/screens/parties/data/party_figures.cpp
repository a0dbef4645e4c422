/*
 * Turns a party detail reply into money figures. partyOf picks the party map; figuresOf copies and
 * sums its bills, then derives due, paid and the first stat. The rules for suppliers and for
 * customers differ.
 */
#include "screens/parties/data/party_figures.h"

#include "base/format.h"

namespace parties {

json::object partyOf(const json::value &reply)
{
    if (const json::object *data = json::objectAt(reply, "data"))
        return *data;
    // A reply that is neither gives an empty map, so every figure comes out as 0.
    return reply.is_object() ? reply.get_object() : json::object{};
}

PartyFigures figuresOf(const json::object &party, bool supplier)
{
    PartyFigures f;
    const char *nameKey = supplier ? "supplier_name" : "customer_name";
    const json::value name = json::js(common::str(party, "name"));
    // The first of the three lists the server sends wins, even when it is empty.
    if (const json::value *list = json::first(party, {"purchases", "sales", "bills"});
        list && list->is_array()) {
        for (const json::value &entry : list->get_array()) {
            if (!entry.is_object())
                continue;
            json::object bill = entry.get_object();
            // A bill that carries its own name under the key keeps it.
            if (!json::first(bill, {nameKey}))
                bill[nameKey] = name;
            f.billed += common::numOf(json::first(bill, {"total", "grand_total"}));
            f.billDues += common::numOf(json::first(bill, {"due", "balance_due"}));
            f.bills << std::move(bill);
        }
    }
    f.opening = common::numOf(party, "opening_balance");
    const double purchased = common::numOf(party, "purchased");
    // A purchased value of 0 or below falls back to the bills' total.
    f.purchased = purchased > 0 ? purchased : f.billed;
    // balance_due wins when present. Otherwise a supplier owes the opening balance plus the bill
    // dues, and a customer owes only the bill dues.
    if (const json::value *balance = json::first(party, {"balance_due"}))
        f.due = common::numOf(*balance);
    else
        f.due = supplier ? f.opening + f.billDues : f.billDues;
    const double owedInAll = supplier ? f.opening + f.purchased : f.billed;
    // Example for a supplier with opening 500, no purchased, bills totalling 2000 with 700 due and
    // no balance_due: purchased 2000, due 1200, paid 2500 − 1200 = 1300. A due larger than the
    // amount owed clamps paid to 0.
    f.paid = std::max(0.0, owedInAll - f.due);
    f.firstStat = supplier ? f.purchased : f.billed;
    return f;
}

} // namespace parties
