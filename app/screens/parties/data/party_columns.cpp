/*
 * Builds, once, the column set of the parties table, where each column turns a party record into a
 * cell's text, tone and weight. The static set is created on the first call, and every later call
 * returns the same reference.
 */
#include "screens/parties/data/party_columns.h"

#include "base/format.h"

namespace parties {

const table::Columns &listColumns()
{
    using table::Cell;
    using table::Kind;
    using table::Record;
    using table::Tone;
    // The set is built on first use and shared by every caller.
    static const table::Columns cols = {
        {.key = QStringLiteral("name"),
         .title = QStringLiteral("Name"),
         .flex = 4,
         .cell = [](const Record &p) -> Cell {
             return {.text = common::str(p, "name"), .bold = true};
         }},
        {.key = QStringLiteral("mobile"),
         .title = QStringLiteral("Mobile"),
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             const QString mobile = common::str(p, "mobile");
             // An empty mobile stays empty instead of showing a bare prefix; "12345" shows as "+91
             // 12345".
             return {.text = mobile.isEmpty() ? QString() : QStringLiteral("+91 ") + mobile};
         },
         .foldInto = QStringLiteral("name")},
        {.key = QStringLiteral("gstin"),
         .title = QStringLiteral("GSTIN"),
         .flex = 3,
         .cell = [](const Record &p) -> Cell { return {.text = common::str(p, "gstin")}; },
         .foldInto = QStringLiteral("name")},
        {.key = QStringLiteral("address"),
         .title = QStringLiteral("Address"),
         .flex = 4,
         .cell = [](const Record &p) -> Cell {
             // The city stands in only when the address is absent or null.
             const json::value *address = json::first(p, {"address"});
             // An address that is present wins even when it is an empty string, and the city is
             // then not used.
             return {.text =
                         address ? common::str(*address) : common::str(json::first(p, {"city"}))};
         },
         .foldInto = QStringLiteral("name"),
         .freeText = true},
        {.key = QStringLiteral("balance"),
         .title = QStringLiteral("Balance"),
         .kind = Kind::Money,
         .flex = 2,
         .cell = [](const Record &p) -> Cell {
             // The same raw balance_due is what sortValue sorts by, so rows whose cell is empty
             // still order by their true balance.
             const double balance = common::numOf(p, "balance_due");
             // Only amounts that common::aboveZero accepts are shown, in red and bold; zero,
             // negative and tiny balances leave the cell empty.
             if (common::aboveZero(balance))
                 return {.text = common::money(balance), .tone = Tone::Red, .bold = true};
             return {.text = QString(), .tone = Tone::Slate};
         },
         .sortValue = [](const Record &p) -> QVariant { return common::numOf(p, "balance_due"); }},
    };
    return cols;
}

} // namespace parties
