/*
 * Holds the fixed catalogue of reports the program describes itself and merges it with the report
 * tabs the server sends. catalogue builds its list once, on the first call. reportInfo scans it by
 * key, and reportList walks Meta::reportTabs in order, taking the catalogue entry for a known key
 * and otherwise a generic entry under the server's label.
 */
#include "screens/reports/data/report_info.h"

#include "base/format.h"
#include "session/meta.h"

namespace reports {

const QList<ReportInfo> &catalogue()
{
    // A function-local static, built once on first use and returned by reference, so every caller
    // shares the same list.
    static const QList<ReportInfo> all = {
        {QStringLiteral("sales"), QStringLiteral("Sales Register"),
         QStringLiteral("Every bill you made, with tax and payments"),
         QStringLiteral("Lists all sales invoices in the period. Use it to check how much you "
                        "sold, how much was collected and what is still pending from customers."),
         QStringLiteral("point_of_sale"), ReportAccent::Brand},
        {QStringLiteral("gst"), QStringLiteral("GST Summary"),
         QStringLiteral("Tax collected vs tax paid, for filing"),
         QStringLiteral("Output tax is GST you charged on sales. Input tax is GST you paid on "
                        "purchases. Net is what you owe the government (or credit carried "
                        "forward). Use this for GSTR-1 and GSTR-3B."),
         QStringLiteral("bank"), ReportAccent::Violet},
        {QStringLiteral("purchases"), QStringLiteral("Purchase Register"),
         QStringLiteral("Supplier bills, paid and still due"),
         QStringLiteral("Lists all purchase bills in the period with their tax. Use it to see "
                        "what you bought and how much you still owe suppliers."),
         QStringLiteral("boxes"), ReportAccent::Teal},
        {QStringLiteral("profit"), QStringLiteral("Profit Report"),
         QStringLiteral("What you earned on items sold"),
         QStringLiteral("Profit = sale value (before GST) minus purchase cost of the items sold. "
                        "Shows which sales made the most money."),
         QStringLiteral("trending_up"), ReportAccent::Green},
        {QStringLiteral("pnl"), QStringLiteral("Profit & Loss"),
         QStringLiteral("Income minus all costs and expenses"),
         QStringLiteral("Shows sales income, cost of goods sold and other costs for the period, "
                        "ending with your net profit or loss."),
         QStringLiteral("balance"), ReportAccent::Navy},
        {QStringLiteral("stock"), QStringLiteral("Stock Report"),
         QStringLiteral("Quantity and value of items on hand"),
         QStringLiteral("Shows each product with its current quantity and value at cost, so you "
                        "know what is in the shop and how much money is tied up in stock."),
         QStringLiteral("warehouse"), ReportAccent::Orange},
    };
    return all;
}

std::optional<ReportInfo> reportInfo(const QString &key)
{
    // A linear scan over the six entries; their keys are distinct, so at most one can match.
    for (const ReportInfo &info : catalogue())
        if (info.key == key)
            return info;
    return std::nullopt;
}

QList<ReportInfo> reportList()
{
    QList<ReportInfo> out;
    for (const json::value &entry : Meta::reportTabs()) {
        // Tabs that are not objects are skipped and produce no entry at all.
        if (!entry.is_object())
            continue;
        const json::object &tab = entry.get_object();
        const QString key = common::str(tab, "key");
        // A known key takes the catalogue entry as a whole, so the server's label is ignored for
        // it; e.g. a tab {key: "gst", label: "Tax"} still shows "GST Summary".
        if (std::optional<ReportInfo> known = reportInfo(key)) {
            out << *known;
            continue;
        }
        // An unknown key gets a generic subtitle and description, the "insights" icon and the Navy
        // accent, with the server's label as its title.
        out << ReportInfo{key,
                          common::str(tab, "label"),
                          QStringLiteral("Report"),
                          QStringLiteral("Figures for the selected period."),
                          QStringLiteral("insights"),
                          ReportAccent::Navy};
    }
    // The result follows the server's order, and a key the server lists twice appears twice.
    return out;
}

} // namespace reports
